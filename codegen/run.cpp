#include "codegen/run.h"

#include <cstdio>

#include "codegen/function/function_loop.h"
#include "codegen/generator.h"
#include "codegen/output/assembly_text.h"
#include "codegen/reader/declarations.h"
#include "include/ir_format.h"
#include "platform/platform.h"
#include "support/fatal.h"
#include "support/format.h"
#include "support/output_file.h"

namespace codegen {

namespace {

// The fixed bytes of the header. False when the file is no intermediate code
// for this target: the run then ends with status 1 and writes nothing.
bool read_header_bytes(Generator& g) {
  int magic = get_ir_byte(g);
  if (magic != ir::IR_FILE_MAGIC) {
    report_error(g, "bad intermediate file ", g.input_name);
    return false;
  }
  std::uint8_t target = read_ir_u8(g);
  if ((target & ir::IR_TARGET_REJECTED) != 0) {
    report_error(g, "bad flags for STM8 target ", g.input_name);
    return false;
  }
  std::uint8_t options = read_ir_u8(g);
  std::uint8_t version = read_ir_u8(g);
  std::uint8_t configuration = read_ir_u8(g);

  RunState& run = g.run;
  run.char_args_not_widened = (options & ir::IR_OPT_CHAR_ARGS) != 0;
  if (run.char_args_not_widened) g.types.keep_char_arguments();
  if ((options & ir::IR_OPT_DEBUG) != 0) run.debug_level = (options & ir::IR_OPT_DEBUG_DATA) != 0 ? 2 : 1;
  // Debug information in the input outranks -dl; -dl alone asks for lines.
  if (run.debug_level != 0) g.options.line_information = 0;
  if (g.options.line_information != 0) run.debug_level = 1;
  if (version != ir::IR_VERSION_MARK) report_error(g, "incompatible parser version ", g.input_name);
  if (configuration > ir::IR_CONFIG_MAX) report_error(g, "bad parser configuration ", g.input_name);
  return true;
}

// The parser's name, version and date, then its option words; a zero length
// ends the strings (a header that stops short of three has no option words).
ParserIdentification read_header_strings(Generator& g) {
  ParserIdentification parser;
  for (std::string* field : {&parser.name, &parser.version, &parser.date}) {
    *field = read_ir_counted_string(g);
    if (field->empty()) return parser;
  }
  for (;;) {
    std::string word = read_ir_counted_string(g);
    if (word.empty()) return parser;
    parser.option_words.push_back(std::move(word));
  }
}

// Returns false when the header was rejected and nothing was written.
bool generate(Generator& g) {
  if (!read_header_bytes(g)) return false;
  write_text_header(g, read_header_strings(g));
  switch_section(g, SECTION_TEXT);
  int tag = process_declarations(g, false);
  while (tag > 0) {
    if (tag != ir::byte_of(ir::Tag::IR_FUNCTION_BEGIN)) internal_error(g, "NO FUNC");
    tag = generate_function(g);
  }
  write_text_end(g);
  return true;
}

}  // namespace

int generator_main(Generator& g, std::span<const std::string> arguments) {
  std::vector<std::string> operands = parse_generator_options(g.options, arguments);
  init_default_sections(g);
  if (operands.empty()) support::fail_with("missing input file\n");
  g.input_name = operands.front();

  // A directory opens for reading on some hosts and then reads as nothing.
  std::FILE* input = platform::file_status(g.input_name).kind == platform::FileKind::directory
                         ? nullptr
                         : std::fopen(g.input_name.c_str(), "rb");
  if (input == nullptr) support::fail_with(support::format("can't open input file %s\n", g.input_name.c_str()));
  g.input = std::make_unique<IrInput>(input);

  // The output disappears again unless the run reaches its end.
  support::OutputFile output_file;
  g.output.sink = stdout;
  if (g.options.output) {
    if (!output_file.create(*g.options.output))
      support::fail_with(support::format("can't create output file %s\n", g.options.output->c_str()));
    g.output.sink = output_file.file();
  }
  if (g.options.error_file && !g.error_file.open(*g.options.error_file))
    support::fail_with(support::format("can't create error file %s\n", g.options.error_file->c_str()));

  bool written = false;
  try {
    written = generate(g);
  } catch (const ir::ReadError& e) {
    internal_error(g, e.text());
  }
  if (!written) {
    // A rejected header leaves no output file behind.
    output_file.discard();
  } else {
    flush_output(g);
    // A text with reported errors is complete and stays; the status says 1.
    if (output_file.is_open() && !output_file.keep()) internal_error(g, "can't write!");
  }
  return g.error_file.finish(g.run.error_flag);
}

}  // namespace codegen
