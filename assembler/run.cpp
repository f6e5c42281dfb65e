/*
 * Runs the assembler over the command line: it parses and completes the options, defines the -d
 * symbols once, then takes each operand through its passes and turns the error counts into an exit
 * status. The Assembler object carries all state between the steps, and its pass number tells the
 * other modules whether sizes are being found or code is being made. For one operand, the first
 * pass fills symbols and sections, merging and numbering follow in that order, and further passes
 * repeat until one asks for no successor. The object is built from what the last pass left in the
 * sections.
 */
#include "assembler/run.h"

#include <array>

#include "assembler/assembler.h"
#include "assembler/debug_records.h"
#include "assembler/emission.h"
#include "assembler/expressions.h"
#include "assembler/object_writer.h"
#include "assembler/options.h"
#include "assembler/statements.h"
#include "assembler/target.h"
#include "platform/platform.h"
#include "support/dependency_line.h"
#include "support/format.h"
#include "support/output_file.h"
#include "support/tool_info.h"

namespace assembler {

namespace {

constexpr std::array<const char*, 12> MONTHS{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string current_date_text() {
  std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // A failed conversion gives the text of a zeroed time, " 0 Jan 1900 00:00", instead of reading
  // through a null pointer.
  return local != nullptr ? format_date_text(*local) : format_date_text(std::tm{});
}

// With 256 sections or more after the first pass, groups of k consecutive
// "new" declarations share one section; k is the smallest from 2 on that
// leaves enough numbers. Returns 0 when merging cannot help.
int merge_group_size(std::size_t sections, int new_declarations) {
  auto total = static_cast<std::int64_t>(sections);
  std::int64_t fresh = new_declarations;
  std::int64_t limit = static_cast<std::int64_t>(OBJECT_SECTION_LIMIT);
  // The sections not declared with "new" fill the limit by themselves here, so even one shared
  // section would not fit. Past this test, left is at least 1.
  if (fresh <= total - limit) return 0;
  std::int64_t left = limit - (total - fresh);
  // With a limit of 255, 300 sections and 70 new declarations, 230 others leave 25 numbers. 70 / 2
  // = 35 is too many, 70 / 3 = 23 is below 25, so k is 3. The strict comparison leaves room for a
  // last, partly filled group: 70 declarations in threes need 24 sections. As left is at least 1,
  // the loop ends by k = fresh + 1 at the latest.
  std::int64_t k = 2;
  while (!(k > fresh || fresh / k < left)) ++k;
  return static_cast<int>(k);
}

// Leaves the symbols alone: whoever starts a first pass must call reset_symbols before this, as
// the operand loop and merge_sections do.
void reset_for_first_pass(Assembler& assembler) {
  reset_input_for_operand(assembler);
  reset_macro_state(assembler);
  reset_sections(assembler);
  ListingState& listing = assembler.listing_state;
  listing = ListingState{};
  listing.paging = assembler.options.force_title != 0;
}

// Sections beyond what the object file can number: merge new-attribute
// sections and run the first pass again.
void merge_sections(Assembler& assembler, bool& remembered_listing_pass) {
  if (assembler.sections.list.size() <= OBJECT_SECTION_LIMIT) return;
  int group = merge_group_size(assembler.sections.list.size(), assembler.sections.new_declarations);
  if (group != 0) {
    // The repeated pass defines every label again, so the definitions of the abandoned one have to
    // go first.
    reset_symbols(assembler);
    reset_for_first_pass(assembler);
    // Must follow the reset, which clears the section table and sets merge_group_size back to 0.
    assembler.sections.merge_group_size = group;
    // run_pass has already advanced the pass number; back at 0, the repeated run counts as a first
    // pass again.
    assembler.pass = 0;
    run_pass(assembler, remembered_listing_pass);
  }
  // Tested again because merging may not have been possible or enough: a declaration joins a group
  // only when a section of its own name is open.
  if (assembler.sections.list.size() > OBJECT_SECTION_LIMIT)
    report_error_at(assembler, assembler.file_names.name(assembler.position.file), assembler.position.line,
                    AsmError::TooManySections);
}

// An output named like a source, which creating it would destroy: the
// file-level prefix and the message on standard error. True when it is.
bool overwrites_source(const Assembler& assembler, const std::string& source, const std::string& output) {
  if (!support::same_file(output, source)) return false;
  print_file_error_prefix(assembler, source);
  platform::write_stderr("can't overwrite source file " + source + "\n");
  return true;
}

// Whether an output of the operand (object, listing, Verilog file) would
// replace its source.
bool outputs_overwrite_source(const Assembler& assembler) {
  const AssemblerOptions& options = assembler.options;
  const std::string& source = assembler.source_name;
  // With -md the operand ends after its first pass, before an object is written, and run_pass
  // opens no listing.
  if (options.make_dependencies) return false;
  // The first match ends the chain, so one message at most is printed for an operand.
  return overwrites_source(assembler, source, assembler.object_name) ||
         (options.listing && overwrites_source(assembler, source, assembler.listing_name)) ||
         (options.verilog && overwrites_source(assembler, source, *options.verilog));
}

// A failed operand leaves no object behind, not even one of an earlier run:
// a build must never link it as the result of this source. Only a regular
// file is removed (a device named as output stays).
void remove_stale_object(const Assembler& assembler) {
  if (platform::file_status(assembler.object_name).kind == platform::FileKind::regular)
    platform::remove_file(assembler.object_name.c_str());
}

}  // namespace

std::string_view name_stem(std::string_view name) {
  std::size_t separator = support::last_path_separator(name);
  std::size_t dot = name.rfind('.');
  // A dot before the last separator belongs to a directory: "src.d/main" stays whole, while
  // "src/main.s" gives "src/main".
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) return name;
  return name.substr(0, dot);
}

std::string format_date_text(const std::tm& time) {
  // Keeps the index inside MONTHS when the month is out of range; such a time is shown as January.
  int month = time.tm_mon >= 0 && time.tm_mon < 12 ? time.tm_mon : 0;
  return support::format("%2d %s %04d %02d:%02d", time.tm_mday, MONTHS[static_cast<std::size_t>(month)],
                         time.tm_year + 1900, time.tm_hour, time.tm_min);
}

std::string info_identification(const Assembler& assembler) {
  const AssemblerOptions& o = assembler.options;
  std::string text = support::tool_name();
  text += ' ';
  text += support::CA8_TOOL.version;
  text += ':';
  if (o.absolute) text += " -a";
  if (o.no_branch_optimization) text += " -b";
  if (o.header) text += " -h " + *o.header;
  for (const std::string& definition : o.definitions) text += " -d " + definition;
  if (o.keep_locals) text += " -pl";
  if (o.no_debug_path) text += " -xp";
  // Full debug switches line debug on as well, so testing it first keeps both options from being
  // listed.
  if (o.full_debug)
    text += " -xx";
  else if (o.line_debug)
    text += " -x";
  text += '\n';
  return text;
}

bool define_command_line_symbols(Assembler& assembler) {
  // Errors latch only in a pass after the first.
  assembler.pass = 1;
  // These definitions come from no source line, so their errors have no file to name.
  assembler.position = {NO_FILE, 0};
  bool good = true;
  for (const std::string& definition : assembler.options.definitions) {
    std::string text = definition;
    start_statement(assembler, text);
    std::string name(scan_identifier(assembler));
    // A name without "=" gets the value 1: "-d TEST" defines TEST as 1, and "-d SIZE=16" defines
    // SIZE as 16.
    ExpressionValue value{1, nullptr, 0, value_kind::ABSOLUTE};
    if (name.empty()) {
      record_line_error(assembler, AsmError::SyntaxError);
    } else if (current_char(assembler) == '=') {
      advance_char(assembler);
      value = parse_expression(assembler);
      if (!statement_ended(assembler)) record_line_error(assembler, AsmError::BadCommentDelimiter);
      if (value.is_relocatable()) record_line_error(assembler, AsmError::RelocatableNotAllowed);
    } else if (!statement_ended(assembler)) {
      record_line_error(assembler, AsmError::BadCommentDelimiter);
    }
    // Nothing is entered for a faulty definition, so the lookup cannot leave a half-made symbol
    // under its name.
    if (!assembler.diagnostics.has_latched()) {
      SymbolEntry& symbol = lookup_symbol(assembler, name);
      if (symbol.is_defined()) {
        record_line_error(assembler, AsmError::MultiplyDefined, name);
      } else {
        // Marks where the symbol came from, since -d symbols have to outlast the reset of symbols
        // before each operand.
        symbol.flags |= symbol_flag::FROM_COMMAND_LINE;
        symbol.object_flags |= object_flag::DEFINED | object_flag::ABSOLUTE;
        symbol.value = value.value;
        symbol.section = 0;
      }
    }
    // The first faulty definition ends the work; later ones are not examined.
    if (assembler.diagnostics.has_latched()) {
      flush_line_error(assembler);
      good = false;
      break;
    }
  }
  // Replaces the last definition's text as the current statement before the passes begin.
  start_statement(assembler, {});
  assembler.pass = 0;
  return good;
}

bool run_pass(Assembler& assembler, bool& remembered_listing_pass) {
  AssemblerOptions& options = assembler.options;
  ListingState& listing = assembler.listing_state;

  // Raised while statements are processed when a further pass is needed; cleared here so that the
  // result speaks for this pass alone.
  assembler.another_pass = false;
  assembler.listing = nullptr;
  listing.bits = 0;
  listing.clist = listing.dlist = listing.mlist = false;
  assembler.local_scope = 0;
  assembler.last_label = nullptr;
  assembler.lexer.default_base = 10;
  assembler.conditionals.entries.clear();
  // Empties the sections but keeps them and their numbers, so that later passes find what the
  // first one declared.
  reset_sections_for_pass(assembler);

  reset_input_for_pass(assembler);
  assembler.global_line = 0;
  debug_pass_start(assembler);
  // Has to follow the section reset, which empties ".info."; the line therefore appears once in
  // the object, however many passes run.
  info_append(assembler, "> " + assembler.object_name + ": " + assembler.date_text + "\n");
  reset_macro_state(assembler);
  stm8_pass_hook(assembler);

  if (!open_input_file(assembler, assembler.source_name)) {
    // Drops the error latched by the failed open, because the message for a missing source is
    // written directly below.
    assembler.diagnostics.take_latched();
    // The first pass ends silently; a later one reports (so does -md, whose
    // only pass is the first).
    if (assembler.pass != 0 || options.make_dependencies) {
      assembler.diagnostics.write("can't open " + assembler.source_name + "\n");
      assembler.diagnostics.count_error();
    }
    // Forgetting the postponed listing pass keeps the caller from running it on a missing source
    // and reporting the same failure again.
    if (remembered_listing_pass) {
      remembered_listing_pass = false;
      options.listing = 1;
    }
    // Advanced on failure too: after a silent first pass, the next call has a nonzero number and
    // reports the missing file.
    ++assembler.pass;
    return false;
  }
  InputState& input = assembler.input;
  // Taken before the header is opened, while the top of the input stack is still the source
  // itself.
  input.source_record = input.stack.back().record;
  assembler.position = {input.records[input.source_record].file, 0};

  if (options.listing && !options.make_dependencies) open_listing(assembler);
  // A header that cannot be opened is reported, but the pass goes on with the source.
  if (options.header && !open_input_file(assembler, *options.header)) flush_line_error(assembler);
  play_debug_header(assembler);

  while (read_asm_line(assembler)) parse_statement(assembler);

  assembler.source_lines_read = source_lines_read(assembler);
  check_unclosed_body(assembler);
  // Errors found at the end of the input have no following statement to bring them out, so they
  // are flushed here and again after the conditionals are closed.
  flush_line_error(assembler);
  if (options.line_debug) leave_offset_section(assembler);
  debug_pass_end(assembler);
  // Waits for the last statement because the padding depends on each section's final length.
  if (assembler.pass != 0) pad_even_sections(assembler);
  close_conditionals(assembler);
  flush_line_error(assembler);
  ++assembler.pass;
  return assembler.another_pass;
}

int assemble_operand(Assembler& assembler, const std::string& operand) {
  AssemblerOptions& options = assembler.options;
  assembler.source_name = operand;
  std::string_view stem = name_stem(operand);
  // Without -o the object goes beside the source: "dir/a.s" gives "dir/a.o".
  assembler.object_name = options.output ? *options.output : std::string(stem) + ".o";
  // The driver's temporaries carry the compiler's own debug information.
  if (std::string_view(operand).substr(stem.size()).starts_with(".kz")) options.line_debug = 0;
  support::DependencyLine* dependencies = assembler.input.dependencies;
  if (options.make_dependencies && dependencies != nullptr) dependencies->start(assembler.object_name);
  // The default listing name follows the object, not the source: with "-o out/x.o" it is
  // "out/x.ls".
  assembler.listing_name =
      options.listing_name ? *options.listing_name : std::string(name_stem(assembler.object_name)) + ".ls";
  // Read once and kept, so every pass and every operand of the run carries the same time.
  if (assembler.date_text.empty()) assembler.date_text = current_date_text();

  // Files are read afresh for each operand; a repeated first pass (section
  // merging) reads what this one read.
  assembler.input.texts.clear();
  reset_for_first_pass(assembler);
  assembler.diagnostics.begin_operand();
  // This return must stay ahead of the cleanup at the end: the object name may be the source's own
  // name, and remove_stale_object would then delete the source.
  if (outputs_overwrite_source(assembler)) {
    assembler.diagnostics.count_error();
    return assembler.diagnostics.error_count();
  }
  assembler.pass = 0;
  // The listing is held back until addresses have settled and then gets a pass of its own. With -b
  // it stays on during the ordinary passes instead.
  bool remembered_listing_pass = options.listing && !options.no_branch_optimization;
  if (remembered_listing_pass) options.listing = 0;

  run_pass(assembler, remembered_listing_pass);
  if (options.make_dependencies) {
    if (dependencies != nullptr) dependencies->finish();
    // Puts the option back for the next operand, as this one had it switched off only for its
    // passes.
    if (remembered_listing_pass) options.listing = 1;
    return assembler.diagnostics.error_count();
  }
  // Merging may clear symbols and sections and fill them anew, so numbering has to wait for it.
  merge_sections(assembler, remembered_listing_pass);
  number_symbols(assembler);

  int passes = 0;
  bool another;
  // At most PASS_LIMIT passes run here. If the hundredth still asks for another, the loop stops
  // with another set, and that is reported as an error.
  do {
    another = run_pass(assembler, remembered_listing_pass);
  } while (another && ++passes < PASS_LIMIT);
  if (another)
    report_error_at(assembler, assembler.source_name, 0, "branch relaxation does not converge");

  if (remembered_listing_pass) {
    options.listing = 1;
    // This pass empties and fills the sections once more, so with a listing its contents are what
    // the object is built from.
    run_pass(assembler, remembered_listing_pass);
  }
  if (assembler.diagnostics.error_count() == 0) {
    // Added after the last pass, since each pass starts by emptying ".info.".
    info_append(assembler, info_identification(assembler));
    write_object_file(assembler, assembler.object_name);
  }
  // Tested separately from the branch above because writing the object can itself add an error.
  if (assembler.diagnostics.error_count() != 0) remove_stale_object(assembler);
  finish_listing(assembler);
  return assembler.diagnostics.error_count();
}

int assembler_main(Assembler& assembler, std::span<const std::string> arguments) {
  AssemblerOptions& options = assembler.options;
  std::vector<std::string> operands =
      parse_assembler_options(options, arguments.empty() ? "ca8" : arguments.front(),
                              arguments.empty() ? arguments : arguments.subspan(1));
  // One fixed name cannot serve several operands: each would replace the output of the one before.
  if (operands.size() > 1 && (options.output || options.listing_name)) {
    print_file_error_prefix(assembler, operands.front());
    platform::write_stderr(options.output ? "only one source file with -o option\n"
                                          : "only one source file with +l option\n");
    return 1;
  }

  apply_early_implications(options);
  // Every operand is compared before the error file is opened, because opening it for writing
  // would already have destroyed a source of that name.
  if (options.error_file) {
    for (const std::string& operand : operands)
      if (overwrites_source(assembler, operand, *options.error_file)) return 1;
  }
  if (options.error_file && !assembler.diagnostics.output().open(*options.error_file)) {
    platform::write_stderr("can't create " + *options.error_file + "\n");
    return 1;
  }
  // Done before the directory list is built, so that the directories named in KZLIB are part of
  // it.
  support::add_env_paths(options.include_paths, "KZLIB");
  assembler.input.include_directories = support::build_directory_list(options.include_paths, ASSEMBLER_LIST_CAPACITY);
  apply_late_implications(options);

  // Keywords and target are set up first because the -d texts go through the same scanner and
  // expression parser as source lines.
  install_keywords(assembler);
  stm8_init(assembler);
  if (!define_command_line_symbols(assembler)) return assembler.diagnostics.output().finish(true);
  start_debug_records(assembler);

  support::DependencyLine dependencies(stdout);
  if (options.make_dependencies) assembler.input.dependencies = &dependencies;

  bool failed = false;
  for (const std::string& operand : operands) {
    if (options.verbose && !options.make_dependencies) platform::write_stderr(operand + ":\n");
    // Only the -d symbols and the register names carry over.
    reset_symbols(assembler);
    // A failed operand does not stop the run; the rest are still assembled, and the failure shows
    // in the exit status.
    if (assemble_operand(assembler, operand) != 0) failed = true;
  }
  // The line object lives in this function, so the pointer to it is dropped before it goes out of
  // scope.
  assembler.input.dependencies = nullptr;
  return assembler.diagnostics.output().finish(failed);
}

}  // namespace assembler
