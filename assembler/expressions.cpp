/*
 * Reads an expression from the token stream and folds it while parsing, without building a tree.
 * ExpressionParser takes operands in primary and joins them in expression, where combine either
 * computes a number or checks that the result can still be relocated. A token that does not belong
 * to the expression is pushed back, so the caller finds it next. Errors are recorded on the line
 * and a usable value is still returned, which lets the rest of the statement be parsed. The
 * byte-range tests at the top judge finished values by kind first and by number second.
 */
#include "assembler/expressions.h"

#include <limits>

#include "assembler/assembler.h"
#include "assembler/lexer.h"

namespace assembler {

bool relocatable_fits_byte(const ExpressionValue& value) {
  // The kind is compared whole, operator bits included: zero page under plow() is 0x12 and fails
  // the first test, and 0x10 is not among the byte operators, so it fails the second.
  return value.kind == value_kind::ZERO_PAGE || value.has_byte_operator();
}

bool fits_signed_byte(const ExpressionValue& value) {
  // The number of a relocatable value is not final until linking, so its kind decides instead of
  // its range.
  if (value.is_relocatable()) return relocatable_fits_byte(value);
  return value.value >= -256 && value.value <= 255;
}

bool fits_unsigned_byte(const ExpressionValue& value) {
  if (value.is_relocatable()) return relocatable_fits_byte(value);
  return value.value >= 0 && value.value <= 255;
}

namespace {

// The result carries neither symbol nor section, so arithmetic on an absolute symbol drops the
// link to that symbol; only a bare use keeps it.
ExpressionValue absolute(std::int32_t value) { return ExpressionValue{value, nullptr, 0, value_kind::ABSOLUTE}; }

// Sums are done unsigned and turned back here because signed overflow is undefined in C++, while
// unsigned arithmetic wraps modulo 2^32.
std::int32_t wrap(std::uint32_t value) { return static_cast<std::int32_t>(value); }

class ExpressionParser {
 public:
  explicit ExpressionParser(Assembler& assembler) : assembler_(assembler) {}

  // Operators of at least min_precedence, grouped from the left.
  ExpressionValue expression(int min_precedence) {
    // For 10-4-3 the first minus asks for a right side of higher precedence, which reads 4 and
    // pushes the second minus back. The loop joins 10 and 4 to 6, reads that minus again and ends
    // with 3.
    ExpressionValue left = primary();
    for (;;) {
      Token token = asm_next_token(assembler_);
      int precedence = operator_precedence(token.code);
      // Precedence 0 ends the expression. An operator that binds too loosely is pushed back as
      // well, for the outer call that is waiting for it.
      if (precedence == 0 || precedence < min_precedence) {
        push_back_token(assembler_, token);
        return left;
      }
      ExpressionValue right = expression(precedence + 1);
      left = combine(token.code, left, right);
    }
  }

 private:
  void error(AsmError error) { record_line_error(assembler_, error); }

  ExpressionValue whole_expression() { return expression(1); }

  // The expression of an operator name whose "(" is already read, and its ")".
  ExpressionValue parenthesised() {
    ExpressionValue value = whole_expression();
    asm_expect_token(assembler_, TokenCode::RightParen);
    return value;
  }

  // Some tokens mean something else where an operand is expected: the multiply sign is the current
  // location and the modulo sign opens a binary constant.
  ExpressionValue primary() {
    Token token = asm_next_token(assembler_);
    switch (token.code) {
      case TokenCode::Number: return absolute(token.number);
      case TokenCode::Dollar: return absolute(parse_based_constant(assembler_, 16));
      case TokenCode::At: return absolute(parse_based_constant(assembler_, 8));
      case TokenCode::Modulo: return absolute(parse_based_constant(assembler_, 2));
      case TokenCode::String: return character_constant();
      case TokenCode::Symbol: return symbol_value(*token.symbol);
      case TokenCode::Multiply: return location();
      case TokenCode::LeftParen: return parenthesised();
      case TokenCode::Minus:
      case TokenCode::Complement:
      case TokenCode::Not:
      // The operand is a single primary, so a sign binds tighter than any binary operator: -2+5 is
      // 3.
      case TokenCode::Plus: return unary(token.code, primary());
      // A leading "<" takes the whole expression after it, not just the next operand: <300+1 is
      // the low byte of 301, which is 45.
      case TokenCode::Less: return low(whole_expression());
      case TokenCode::Low: return low(parenthesised());
      case TokenCode::Greater: return whole_expression();
      case TokenCode::High: return high(parenthesised());
      case TokenCode::Page: return page(parenthesised());
      case TokenCode::Phigh: return phigh_or_plow(parenthesised(), value_kind::PHIGH);
      case TokenCode::Plow: return phigh_or_plow(parenthesised(), value_kind::PLOW);
      case TokenCode::Strlen: return string_length();
      default:
        error(AsmError::SyntaxError);
        // The unexpected token stays available to the caller, and 0 stands in for the missing
        // operand.
        push_back_token(assembler_, token);
        return absolute(0);
    }
  }

  // At most four characters, the first in the highest byte used.
  ExpressionValue character_constant() {
    const std::string& text = assembler_.lexer.string;
    // Longer text is reported and its first four characters are used. "ab" gives 0x6162, and an
    // empty string gives 0.
    if (text.size() > 4) record_line_error(assembler_, "bad character constant");
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < text.size() && i < 4; ++i)
      value = (value << 8) | static_cast<unsigned char>(text[i]);
    return absolute(wrap(value));
  }

  ExpressionValue symbol_value(SymbolEntry& symbol) {
    symbol.object_flags |= object_flag::REFERENCED;
    if (symbol.first_reference == 0) {
      symbol.first_reference = assembler_.position.line;
      if (symbol.file == NO_FILE) symbol.file = assembler_.position.file;
    }
    // The first pass is left out because a name defined further down is still undefined there.
    if (assembler_.options.undefined_each_use && assembler_.pass > 0 && !symbol.is_defined() &&
        !symbol.is_public())
      record_line_error(assembler_, AsmError::NotDefined, symbol.name);

    // The number comes from the symbol as written, but the section and the kind come from the
    // symbol it finally stands for. A bit symbol is kept as it is, so that the encoder can
    // recognise it.
    SymbolEntry& target =
        symbol.has(symbol_flag::STANDS_FOR) && !symbol.has(symbol_flag::BIT) ? final_target(symbol) : symbol;
    ExpressionValue value{symbol.value, &target, target.section, value_kind::RELOCATABLE};
    // A symbol neither defined nor public stays plainly relocatable, since its flags are not
    // consulted. Of the flags, ABSOLUTE wins over ZERO_PAGE, and that over LONG.
    if (target.is_defined() || target.is_public()) {
      if (target.object_flags & object_flag::ABSOLUTE)
        value.kind = value_kind::ABSOLUTE;
      else if (target.object_flags & object_flag::ZERO_PAGE)
        value.kind = value_kind::ZERO_PAGE;
      else if (target.object_flags & object_flag::LONG)
        value.kind = value_kind::LONG;
    }
    return value;
  }

  ExpressionValue location() {
    const SectionEntry& section = *assembler_.sections.current;
    // There is no symbol for "*", so its relocation can only go by the section number.
    ExpressionValue value{current_address(assembler_), nullptr, section.number, value_kind::RELOCATABLE};
    if (section.has(section_attribute::ABS))
      value.kind = value_kind::ABSOLUTE;
    else if (section.has(section_attribute::LONG))
      value.kind = value_kind::LONG;
    return value;
  }

  ExpressionValue unary(TokenCode op, const ExpressionValue& operand) {
    // A negated or complemented address cannot be relocated. The error applies to unary plus too,
    // and the result is absolute either way.
    if (operand.is_relocatable()) error(AsmError::BadRelocatable);
    std::uint32_t v = static_cast<std::uint32_t>(operand.value);
    switch (op) {
      case TokenCode::Minus: return absolute(wrap(0u - v));
      case TokenCode::Complement: return absolute(wrap(~v));
      case TokenCode::Not: return absolute(v == 0 ? 1 : 0);
      default: return absolute(operand.value);
    }
  }

  ExpressionValue low(ExpressionValue value) {
    if (!value.is_relocatable()) return absolute(value.value & 0xFF);
    // plow() is not a byte operator, so it gets through and its flag is overwritten: the low byte
    // is the same with or without it. The number is left unmasked; a byte field takes only its low
    // byte when it is emitted.
    if (value.has_byte_operator())
      error(AsmError::BadRelocatable);
    else
      value.kind = value_kind::ZERO_PAGE;  // a byte relocation
    return value;
  }

  // high() and page() of a relocatable value add their operator; one that
  // already carries an operator cannot take another.
  ExpressionValue with_operator(ExpressionValue value, std::uint8_t op) {
    if (value.operator_flags() != 0)
      error(AsmError::BadRelocatable);
    else
      value.kind |= op;
    return value;
  }

  ExpressionValue high(const ExpressionValue& value) {
    // An absolute value is reduced at once, 0x1234 to 0x12. A relocatable one keeps its full
    // number, as the byte can be picked only after the address is final.
    if (!value.is_relocatable()) return absolute((value.value >> 8) & 0xFF);
    return with_operator(value, value_kind::HIGH);
  }

  ExpressionValue page(const ExpressionValue& value) {
    if (!value.is_relocatable())
      return absolute(wrap(static_cast<std::uint32_t>(value.value) / assembler_.target.page_divisor));
    return with_operator(value, value_kind::PAGE);
  }

  ExpressionValue phigh_or_plow(const ExpressionValue& value, std::uint8_t op) {
    if (!value.is_relocatable()) {
      // Unlike high() and page(), these two have no absolute form; the operand comes back
      // unchanged after the error.
      error(AsmError::BadRelocatable);
      return value;
    }
    return with_operator(value, op);
  }

  ExpressionValue string_length() {
    Token token = asm_next_token(assembler_);
    if (token.code != TokenCode::String) {
      error(AsmError::SyntaxError);
      push_back_token(assembler_, token);
      return absolute(0);
    }
    // The length is taken before the ")" is read, while the lexer still holds this string.
    ExpressionValue value = absolute(static_cast<std::int32_t>(assembler_.lexer.string.size()));
    asm_expect_token(assembler_, TokenCode::RightParen);
    return value;
  }

  std::int32_t arithmetic(TokenCode op, std::int32_t left, std::int32_t right) {
    std::uint32_t x = static_cast<std::uint32_t>(left);
    std::uint32_t y = static_cast<std::uint32_t>(right);
    switch (op) {
      case TokenCode::Multiply: return wrap(x * y);
      case TokenCode::Divide:
        if (right == 0) {
          error(AsmError::ZeroDivide);
          return 0;
        }
        // This quotient, 2^31, does not fit 32 bits and the division would be undefined in C++;
        // the left operand is what it wraps to.
        if (left == std::numeric_limits<std::int32_t>::min() && right == -1) return left;
        return left / right;
      case TokenCode::Modulo:
        if (right == 0) {
          error(AsmError::ZeroDivide);
          return 0;
        }
        // The remainder is unsigned while the division above is signed: -1 % 10 is 4294967295 %
        // 10, which is 5, but -7 / 2 is -3.
        return wrap(x % y);
      // Only the low five bits of the count are used, as C++ leaves shifts by 32 or more
      // undefined: a shift by 33 moves by 1.
      case TokenCode::ShiftLeft: return wrap(x << (y & 31));
      // Shifts in zeros even for a negative number: -1 >> 28 is 15.
      case TokenCode::ShiftRight: return wrap(x >> (y & 31));
      // Comparisons and logical operators give 1 or 0. Both sides have been evaluated by now, so
      // errors in the right one count even when the left one decides.
      case TokenCode::Less: return left < right;
      case TokenCode::LessEqual: return left <= right;
      case TokenCode::Greater: return left > right;
      case TokenCode::GreaterEqual: return left >= right;
      case TokenCode::Equal: return left == right;
      case TokenCode::NotEqual: return left != right;
      case TokenCode::And: return wrap(x & y);
      case TokenCode::Xor: return wrap(x ^ y);
      case TokenCode::Or: return wrap(x | y);
      case TokenCode::LogicalAnd: return left != 0 && right != 0;
      case TokenCode::LogicalOr: return left != 0 || right != 0;
      case TokenCode::Plus: return wrap(x + y);
      case TokenCode::Minus: return wrap(x - y);
      default: return left;
    }
  }

  // A value without a symbol, such as "*", counts as defined.
  static bool refers_to_undefined(const ExpressionValue& value) {
    return value.symbol != nullptr && !value.symbol->is_defined();
  }

  ExpressionValue combine(TokenCode op, ExpressionValue left, const ExpressionValue& right) {
    if (!left.is_relocatable() && !right.is_relocatable())
      return absolute(arithmetic(op, left.value, right.value));

    // With a relocatable operand only sums and differences are computed.
    std::int32_t sum = left.value;
    if (op == TokenCode::Plus || op == TokenCode::Minus) sum = arithmetic(op, left.value, right.value);
    if (op == TokenCode::Plus && left.is_relocatable() != right.is_relocatable()) {
      // The relocatable side supplies symbol, section and kind, whichever side it is on, so
      // 4+label equals label+4.
      ExpressionValue result = left.is_relocatable() ? left : right;
      // Under high() the number is still the full address, so adding to it would come before the
      // byte is taken: with x at 0x1200, high(x)+1 would yield 0x12 and not 0x13.
      if (result.has_byte_operator()) error(AsmError::BadRelocatable);
      result.value = sum;
      return result;
    }
    if (op == TokenCode::Minus && left.is_relocatable() && !right.is_relocatable()) {
      if (left.has_byte_operator()) error(AsmError::BadRelocatable);
      left.value = sum;
      return left;
    }
    // The distance between two places of one section. Values under an
    // address operator are not addresses any more: no distance between them.
    if (op == TokenCode::Minus && left.is_relocatable() && right.is_relocatable() &&
        left.section == right.section && !refers_to_undefined(left) && !refers_to_undefined(right) &&
        left.operator_flags() == 0 && right.operator_flags() == 0)
      return absolute(sum);

    error(AsmError::BadRelocatable);
    left.value = sum;
    return left;
  }

  Assembler& assembler_;
};

}  // namespace

// Starting at precedence 1 accepts every binary operator.
ExpressionValue parse_expression(Assembler& assembler) { return ExpressionParser(assembler).expression(1); }

std::int32_t funa_helper(Assembler& assembler) {
  Token token = asm_next_token(assembler);
  switch (token.code) {
    case TokenCode::Dollar: return parse_based_constant(assembler, 16);
    case TokenCode::At: return parse_based_constant(assembler, 8);
    case TokenCode::Modulo: return parse_based_constant(assembler, 2);
    case TokenCode::Number: return token.number;
    // Takes the bare number: unlike symbol_value it does not mark the symbol as referenced, follow
    // what it stands for or report it as undefined.
    case TokenCode::Symbol: return token.symbol->value;
    case TokenCode::Multiply: return current_address(assembler);
    default:
      record_line_error(assembler, AsmError::SyntaxError);
      push_back_token(assembler, token);
      return 0;
  }
}

}  // namespace assembler
