#include "assembler/stm8/operands.h"

#include "assembler/assembler.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"
#include "assembler/stm8/instruction_set.h"

namespace assembler::stm8 {

namespace {

Operand bad() { return Operand{mode::BAD, ExpressionValue{}}; }

// An address: 24-bit when absolute and beyond 16 bits (as an unsigned
// value), else the shortest that holds it. A relocatable address is never
// taken as 24-bit here; the row decides.
Operand address(const ExpressionValue& value) {
  if (!value.is_relocatable() && static_cast<std::uint32_t>(value.value) >= 0x10000) return {mode::EXT, value};
  return {fits_unsigned_byte(value) ? mode::SHORT : mode::LONG, value};
}

// The pointer of an indirect operand, after its "[": the expression, an
// optional size suffix ".w" or ".e" (either case, ignored), and "]". Inside
// the brackets "." does not continue a name, so that "p.w" is p and a
// suffix.
ExpressionValue indirect_pointer(Assembler& assembler) {
  LexerState& lexer = assembler.lexer;
  bool dot_in_names = lexer.dot_in_names;
  lexer.dot_in_names = false;
  ExpressionValue pointer = parse_expression(assembler);
  Token token = asm_next_token(assembler);
  if (token.code == TokenCode::Dot) {
    // The suffix is read as raw text: looking it up as a name would make
    // a symbol of it.
    std::string_view suffix = lexer.pushed.empty() ? scan_identifier(assembler) : std::string_view{};
    if (suffix != "w" && suffix != "W" && suffix != "e" && suffix != "E")
      record_line_error(assembler, "bad size extension");
  } else {
    push_back_token(assembler, token);
  }
  lexer.dot_in_names = dot_in_names;
  asm_expect_token(assembler, TokenCode::RightBracket);
  return pointer;
}

// After "(": "X)" or "Y)", or an offset (nothing, an expression, or an
// indirect pointer in brackets), ",", an index register and ")".
Operand indexed(Assembler& assembler) {
  Token token = asm_next_token(assembler);
  if (token.code == TokenCode::Register) {
    if (token.number != mode::X && token.number != mode::Y) {
      record_line_error(assembler, AsmError::BadIndexRegister);
      return bad();
    }
    if (!asm_expect_token(assembler, TokenCode::RightParen)) return bad();
    return {token.number == mode::X ? mode::X_INDEX : mode::Y_INDEX, ExpressionValue{}};
  }

  ExpressionValue offset;
  bool indirect = false;
  if (token.code == TokenCode::LeftBracket) {
    offset = indirect_pointer(assembler);
    indirect = true;
  } else if (token.code != TokenCode::Comma) {
    push_back_token(assembler, token);
    offset = parse_expression(assembler);
  }
  if (token.code != TokenCode::Comma && !asm_expect_token(assembler, TokenCode::Comma)) return bad();

  Token index = asm_next_token(assembler);
  if (index.code != TokenCode::Register) {
    record_line_error(assembler, AsmError::SyntaxError);
    push_back_token(assembler, index);
    return bad();
  }
  if (index.number != mode::X && index.number != mode::Y && index.number != mode::SP) {
    record_line_error(assembler, AsmError::BadIndexRegister);
    return bad();
  }
  if (!asm_expect_token(assembler, TokenCode::RightParen)) return bad();

  if (index.number == mode::SP) {
    if (indirect) {
      record_line_error(assembler, AsmError::BadAddressingMode);
      return bad();
    }
    if (!fits_unsigned_byte(offset)) record_line_error(assembler, AsmError::ValueTooLarge);
    return {mode::SHORT_SP, offset};
  }
  bool x = index.number == mode::X;
  if (indirect) {
    if (fits_unsigned_byte(offset)) return {x ? mode::SHORT_PTR_X : mode::SHORT_PTR_Y, offset};
    return {x ? mode::LONG_PTR_X : mode::LONG_PTR_Y, offset};
  }
  if (!offset.is_relocatable() && offset.value == 0) return {x ? mode::X_INDEX : mode::Y_INDEX, offset};
  if (fits_unsigned_byte(offset)) return {x ? mode::SHORT_X : mode::SHORT_Y, offset};
  return {x ? mode::LONG_X : mode::LONG_Y, offset};
}

}  // namespace

Operand parse_operand(Assembler& assembler) {
  Token token = asm_next_token(assembler);
  switch (token.code) {
    case TokenCode::Register: return {static_cast<std::uint8_t>(token.number), ExpressionValue{}};
    case TokenCode::Hash: {
      ExpressionValue value = parse_expression(assembler);
      return {fits_signed_byte(value) ? mode::BYTE : mode::WORD, value};
    }
    case TokenCode::LeftParen: return indexed(assembler);
    case TokenCode::LeftBracket: {
      ExpressionValue pointer = indirect_pointer(assembler);
      return {fits_unsigned_byte(pointer) ? mode::SHORT_PTR : mode::LONG_PTR, pointer};
    }
    case TokenCode::End:
      record_line_error(assembler, AsmError::SyntaxError);
      push_back_token(assembler, token);
      return bad();
    default:
      push_back_token(assembler, token);
      return address(parse_expression(assembler));
  }
}

}  // namespace assembler::stm8
