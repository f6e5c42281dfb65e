// The pass over the unit for intermediate code: the header, one top-level
// declaration or #asm block at a time, and what the unit owes at its end.
#include "parser/parser.h"
#include "parser/stages.h"
#include "parser/unit/external_declarations.h"

namespace parser {

void translate_unit(Parser& parser) {
  if (parser.options.debug) {
    // Each file's debug block closes at its end, after the space modifiers
    // its declarations may name.
    parser.input.on_file_end = [&parser](SourceFile&) {
      parser.ir.write_space_declarations();
      parser.debug.end_file();
    };
  }
  parser.spaces.section_output = &parser.unit;
  parser.lowering.output = &parser.ir;
  parser.initialisers.output = &parser.ir;
  IrWriter& writer = parser.ir;
  writer.write_ir_header();
  TokenStream& tokens = parser.tokens;
  for (;;) {
    const Token& token = tokens.next_token();
    if (token.is(TokenKind::end_of_input)) break;
    if (token.is(TokenKind::assembly)) {
      writer.write_file_and_line(token.line);
      writer.write_asm_text(token.text);
      continue;
    }
    tokens.unget_token();
    parser.unit.parse_external_declaration();
  }
}

void finish_translation(Parser& parser) {
  IrWriter& writer = parser.ir;
  writer.write_space_declarations();
  parser.unit.emit_file_scope_objects(true);
  if (parser.options.strict_ansi && !parser.unit.declared_something)
    parser.diagnostics.report("missing object declaration");
  writer.flush_constant_pool();
  writer.flush();
}

// "#pragma section" ------------------------------------------------------------

void ExternalDeclarations::announce_space_modifiers() { parser_.ir.write_space_declarations(); }

void ExternalDeclarations::write_pending_objects() { emit_file_scope_objects(false); }

void ExternalDeclarations::flush_constant_pool() { parser_.ir.flush_constant_pool(); }

void ExternalDeclarations::write_section_record(std::uint16_t word, std::string_view name) {
  parser_.ir.write_section_record(parser_.input.current_line(), word, name);
}

}  // namespace parser
