// The run of cp8: start-up (options, include search, outputs, command-line
// definitions, the source and the "-h" files), the pass over the input, and
// the end of the unit.
#include "parser/parser.h"
#include "parser/stages.h"
#include "platform/platform.h"
#include "support/format.h"
#include "support/output_file.h"

namespace parser {

namespace {

// Messages of the start-up, before the message stream may exist, go to
// standard error with the prefix of a message without position.
void start_up_error(const Parser& parser, const std::string& text) {
  platform::write_stderr(parser.diagnostics.prefix_without_position(parser.source_name, true) + text + "\n");
}

// The source's directory joins the include search after the "-i"
// directories and the environment's.
void add_source_directory(Parser& parser) {
  std::string& name = parser.source_name;
  const std::size_t cut = support::last_path_separator(name);
  if (cut == std::string::npos || parser.options.include_paths.full()) return;
  // A source in the root directory keeps the separator that names the root.
  parser.options.include_paths.append(name.substr(0, cut == 0 ? 1 : cut));
  // From here on the source is named with "\\" before its file name where
  // that is the host's separator. A POSIX host keeps the name as given: there
  // a "\\" may belong to the file's name, and the file must still open.
  if constexpr (platform::PATH_SEPARATOR == '\\') name[cut] = platform::PATH_SEPARATOR;
}

// Creates the message stream and the output. No output is ever the source
// itself. False when one cannot be created (the message is on standard
// error).
bool open_output_files(Parser& parser) {
  const ParserOptions& options = parser.options;
  const bool output_file = options.output && !options.make_dependencies;
  for (const auto* name : {&options.error_file, output_file ? &options.output : nullptr}) {
    if (name != nullptr && *name && support::same_file(**name, parser.source_name)) {
      start_up_error(parser, support::format("can't overwrite source file %s", (*name)->c_str()));
      return false;
    }
  }
  if (options.error_file && !parser.diagnostics.open_error_file(*options.error_file)) {
    start_up_error(parser, support::format("can't create %s", options.error_file->c_str()));
    return false;
  }
  if (!output_file) {
    if (!options.preprocess_only) {
      start_up_error(parser, "missing output file name");
      return false;
    }
    parser.output.use_standard_output();
    if (options.make_dependencies) {
      parser.dependencies.emplace(stdout, options.debug_without_path != 0);
      if (options.output) parser.dependencies->start(*options.output);
      parser.input.set_dependency_line(&*parser.dependencies);
    }
    return true;
  }
  if (!parser.output.create(*options.output, !options.preprocess_only)) {
    start_up_error(parser, support::format("can't create %s", options.output->c_str()));
    return false;
  }
  return true;
}

// "-d" texts are applied the last given first, before any file is open, so
// their messages carry no position; the current line is -1 meanwhile.
void apply_command_line_definitions(Parser& parser) {
  parser.input.set_applying_definitions(true);
  const auto& texts = parser.options.definitions.entries();
  for (auto it = texts.rbegin(); it != texts.rend(); ++it) {
    if (std::optional<CommandLineDefinition> definition = split_definition(*it))
      define_command_line_symbol(parser, definition->name, definition->value);
    else
      parser.diagnostics.report("bad symbol definition");
  }
  parser.input.set_applying_definitions(false);
}

int end_unit(Parser& parser) {
  check_open_conditionals(parser);
  if (!parser.options.preprocess_only) finish_translation(parser);
  if (parser.dependencies) parser.dependencies->finish();
  if (!parser.output.finish()) parser.diagnostics.report("can't write %s", parser.output.name().c_str());
  return parser.diagnostics.finish();
}

}  // namespace

int run_parser(Parser& parser, std::span<const std::string> arguments) {
  ParserOptions& options = parser.options;
  std::vector<std::string> operands = parse_parser_options(options, arguments.front(), arguments.subspan(1));
  // Options without a source: nothing to do. Operands after the first are
  // ignored.
  if (operands.empty()) return 0;
  parser.source_name = operands.front();

  support::add_env_paths(options.include_paths, include_variable_name(support::tool_name()).c_str());
  settle_options(options);
  parser.diagnostics.configure(options.gnu_messages != 0, options.warning_level, parser.source_name);
  add_source_directory(parser);
  parser.input.set_include_directories(support::build_directory_list(options.include_paths, PARSER_LIST_CAPACITY));

  // The source is opened before any output is created, so that no output
  // can replace it.
  std::unique_ptr<InputStream> source = InputStream::open(parser.source_name);
  if (!open_output_files(parser)) return 1;
  // However the run ends, a started dependency line gets its line end, so
  // that the line of a later run never joins it.
  struct DependencyLineEnd {
    Parser& parser;
    ~DependencyLineEnd() {
      if (parser.dependencies) parser.dependencies->finish();
    }
  } dependency_line_end{parser};
  apply_command_line_definitions(parser);
  if (!source) {
    parser.diagnostics.report("can't open %s", parser.source_name.c_str());
    return parser.diagnostics.finish();
  }
  parser.input.enter_file(std::move(source), parser.source_name);
  // The "-h" files are opened the last given first, each pushing the one
  // before, so they are read in command-line order before the source.
  const auto& headers = options.headers.entries();
  for (auto it = headers.rbegin(); it != headers.rend(); ++it)
    if (!parser.input.open_source_file(*it, true)) return parser.diagnostics.finish();
  register_space_modifiers(parser);

  if (options.preprocess_only)
    write_preprocessed_output(parser);
  else
    translate_unit(parser);
  return end_unit(parser);
}

}  // namespace parser
