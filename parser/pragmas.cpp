// "#pragma": the first operand names the pragma, matched exactly; a line
// without a name and an unknown pragma are ignored.
#include <array>

#include "parser/parser.h"
#include "parser/preprocessor.h"

namespace parser {

namespace {

enum class Pragma { space, asm_block, end_asm_block, section, message, attribute };

struct PragmaEntry {
  std::string_view name;
  Pragma pragma;
};

// Columns: name, pragma.
constexpr std::array<PragmaEntry, 6> PRAGMA_TABLE{{
    {"space", Pragma::space},
    {"asm", Pragma::asm_block},
    {"endasm", Pragma::end_asm_block},
    {"section", Pragma::section},
    {"message", Pragma::message},
    {"attribute", Pragma::attribute},
}};

std::optional<Pragma> find_pragma(const PpToken& name) {
  if (!name.is(TokenKind::identifier)) return std::nullopt;
  for (const PragmaEntry& entry : PRAGMA_TABLE)
    if (entry.name == name.text) return entry.pragma;
  return std::nullopt;
}

}  // namespace

bool Preprocessor::is_block_pragma(TokenList::const_iterator operand) {
  const std::optional<Pragma> pragma = find_pragma(*operand);
  return pragma == Pragma::asm_block || pragma == Pragma::end_asm_block;
}

void Preprocessor::run_pragma(TokenList& line, TokenList::iterator operand) {
  const std::optional<Pragma> pragma = find_pragma(*operand);
  if (!pragma) return;
  TokenList operands = take_operands(line, std::next(operand));
  Diagnostics& diagnostics = parser_.diagnostics;
  switch (*pragma) {
    case Pragma::asm_block:
      open_assembly_block();
      return;
    case Pragma::end_asm_block:
      close_assembly_block();
      return;
    case Pragma::message:
      expander_.expand(operands);
      diagnostics.note("#message " + joined_text(operands.begin(), operands.end()) + "\n");
      return;
    case Pragma::space:
    case Pragma::section:
    case Pragma::attribute:
      break;
  }
  if (placement_pragmas == nullptr) return;
  // The handler reads the operands as they stand, with a ";" for the end
  // of the line, and must consume them up to it.
  PpToken& end = operands.back();
  end.kind = TokenKind::semicolon;
  end.text = ";";
  switch (*pragma) {
    case Pragma::space:
      if (!placement_pragmas->pragma_space(operands)) diagnostics.report("bad #pragma space directive");
      break;
    case Pragma::section:
      if (!placement_pragmas->pragma_section(operands)) diagnostics.report("bad #pragma section directive");
      if (placement_pragmas->inside_function_body()) diagnostics.report("misplaced #pragma section directive");
      break;
    case Pragma::attribute:
      if (!placement_pragmas->pragma_attribute(operands)) diagnostics.report("bad #pragma attribute directive");
      break;
    default:
      break;
  }
}

}  // namespace parser
