/*
 * Writes the opening and closing lines of the assembler output. The header identifies the parser
 * and this generator, each with its options; the end part depends on state gathered while code was
 * generated, so it must run after the last function and data.
 */
#include "codegen/output/assembly_text.h"

#include <array>
#include <utility>

#include "codegen/generator.h"
#include "codegen/output/external_lists.h"
#include "codegen/output/formatter.h"
#include "codegen/reader/space_modifiers.h"
#include "include/asm_text.h"
#include "support/options.h"
#include "support/tool_info.h"

namespace codegen {

namespace {

// The text is not used as an asm_printf format, so a percent sign in an option word is not taken
// for a conversion.
void write_line(Generator& g, std::string_view text) {
  write_chars(g, text);
  put_out_char(g, '\n');
}

}  // namespace

void write_text_header(Generator& g, const ParserIdentification& parser) {
  using namespace asm_text;
  const support::ToolInfo& self = support::CG8_TOOL;
  // Texts from the intermediate code are written as they are.
  write_line(g, COMPILER_HEADER);
  write_line(g, std::string(PARSER_HEADER) + parser.version + std::string(HEADER_SEPARATOR) + parser.date);
  write_line(g, std::string(GENERATOR_HEADER) + std::string(self.version) + std::string(HEADER_SEPARATOR) +
                    std::string(self.date));
  write_line(g, MACRO_FILE_LINE);

  write_line(g, info_title(parser.name, parser.version));
  for (const std::string& word : parser.option_words) write_line(g, info_option(word));
  write_line(g, INFO_LINE);

  write_line(g, info_title(support::tool_name(), self.version));
  const Options& o = g.options;
  // Lines follow the order of this table, not of the command line: -nc -bss gives bss, then nc.
  // Options left out here do not show in the output.
  const std::array<std::pair<int, std::string_view>, 6> listed{{
      {o.asm_unmarked, "a"},
      {o.no_bss, "bss"},
      {o.inline_long, "i"},
      {o.no_alias_xdef, "na"},
      {o.no_cross, "nc"},
      {o.split_sections, "sf"},
  }};
  for (const auto& [given, name] : listed)
    if (given != 0) write_line(g, info_option(name));
  write_line(g, INFO_LINE);
}

void write_text_end(Generator& g) {
  const std::array<std::pair<unsigned, std::string_view>, 3> pseudo{{
      {PSEUDO_C_LREG, asm_text::PSEUDO_LONG},
      {PSEUDO_C_X, asm_text::PSEUDO_X},
      {PSEUDO_C_Y, asm_text::PSEUDO_Y},
  }};
  // Each bit is tested separately: a mask of 0x5 gives the lines for c_lreg and c_x, and none for
  // c_y.
  for (const auto& [bit, name] : pseudo)
    if ((g.run.pseudo_registers_used & bit) != 0) asm_printf(g, " xref.b %p;", {name});
  if (g.run.debug_level != 0) emit_space_table_debug(g, {});
  // The external lists must come before the end directive, which closes the assembler source.
  write_external_lists(g);
  asm_printf(g, " end;");
}

}  // namespace codegen
