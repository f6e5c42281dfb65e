// An interim evaluator of "#if" operands, until the parser's expression
// parser exists to evaluate them as constant expressions (with the ordinary
// scope, casts and every message of the expression checks). It covers
// integer constant expressions with the target's arithmetic: int and
// unsigned int of 16 bits, long and unsigned long of 32 bits, the usual
// conversions, and sizeof of the basic types and of pointers.
#include <cstdint>
#include <vector>

#include "parser/if_expression.h"
#include "parser/integer_constants.h"
#include "parser/parser.h"

namespace parser {

namespace {

// Computes the value of one prepared "#if" operand while reading it, by precedence climbing and
// without building a tree. An Evaluator made for the operand goes from conditional through binary
// to unary, and a parenthesis or sizeof leads from unary back to conditional. Parts that
// short-circuiting or "?:" leaves unevaluated are still parsed, with a live flag turned off that
// silences the shift and zero-divide messages. Errors set failed_, which is never cleared, so
// run() gives up the result only after the reading.
enum class Type { int_, unsigned_int, long_, unsigned_long };

bool is_unsigned(Type t) { return t == Type::unsigned_int || t == Type::unsigned_long; }
int size_of(Type t) { return t == Type::int_ || t == Type::unsigned_int ? 2 : 4; }

// A value of a type; the value is kept as read and cut to its type where
// an operator uses it.
struct Value {
  std::int64_t raw = 0;
  Type type = Type::int_;
};

// Wraps a value into the range of a target type through the unsigned type of the same width: 40000
// as int becomes 40000 - 65536 = -25536, and -1 as unsigned int becomes 65535.
std::int64_t cut(std::int64_t v, Type t) {
  switch (t) {
    case Type::int_:
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    case Type::unsigned_int:
      return static_cast<std::uint16_t>(v);
    case Type::long_:
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    case Type::unsigned_long:
      return static_cast<std::uint32_t>(v);
  }
  return v;
}

// The usual arithmetic conversions, tested from the widest type down. A long with an unsigned int
// stays long, since 32 bits hold every 16-bit value, so -1L < 1u is true, while -1 < 1u compares
// 65535 with 1 and is false.
Type common_type(Type a, Type b) {
  if (a == Type::unsigned_long || b == Type::unsigned_long) return Type::unsigned_long;
  if (a == Type::long_ || b == Type::long_) return Type::long_;
  if (a == Type::unsigned_int || b == Type::unsigned_int) return Type::unsigned_int;
  return Type::int_;
}

Type type_of(TokenKind kind) {
  switch (kind) {
    case TokenKind::unsigned_constant:
      return Type::unsigned_int;
    case TokenKind::long_constant:
      return Type::long_;
    case TokenKind::unsigned_long_constant:
      return Type::unsigned_long;
    default:
      return Type::int_;
  }
}

// Binding strength of the binary operators, higher binds tighter.
int precedence(TokenKind kind) {
  switch (kind) {
    case TokenKind::star:
    case TokenKind::slash:
    case TokenKind::percent:
      return 12;
    case TokenKind::plus:
    case TokenKind::minus:
      return 11;
    case TokenKind::shift_left:
    case TokenKind::shift_right:
      return 10;
    case TokenKind::less:
    case TokenKind::greater_equal:
    case TokenKind::greater:
    case TokenKind::less_equal:
      return 9;
    case TokenKind::equal_equal:
    case TokenKind::not_equal:
      return 8;
    case TokenKind::ampersand:
      return 7;
    case TokenKind::caret:
      return 6;
    case TokenKind::bar:
      return 5;
    case TokenKind::and_and:
      return 4;
    case TokenKind::bar_bar:
      return 3;
    // 0 marks a token that is no binary operator and ends the loop in binary(). An operator added
    // here needs a case in apply() too, or its use fails the operand.
    default:
      return 0;
  }
}

class Evaluator {
 public:
  // The operand is copied so that it can be indexed; the copy does not change afterwards, which
  // keeps the references from peek() and take() valid. It must not be empty, as peek() subtracts 1
  // from its size.
  Evaluator(Parser& parser, const TokenList& operand) : parser_(parser), tokens_(operand.begin(), operand.end()) {}

  IfEvaluation run() {
    IfEvaluation result;
    if (peek().is(TokenKind::semicolon)) return result;
    const Value value = conditional(true);
    if (failed_) return result;
    result.nonzero = value.raw != 0;
    // Anything left before the ";" makes the operand incomplete but keeps its value: "1 2" gives
    // incomplete with nonzero true.
    result.status = peek().is(TokenKind::semicolon) ? IfEvaluation::Status::value : IfEvaluation::Status::incomplete;
    return result;
  }

 private:
  const PpToken& peek() const { return tokens_[std::min(pos_, tokens_.size() - 1)]; }
  // The last token is never passed: at the end take() returns the ";" again and again, so a
  // truncated operand such as "(1" fails in expect() and does not read past the tokens.
  const PpToken& take() {
    const PpToken& token = peek();
    if (pos_ < tokens_.size() - 1) ++pos_;
    return token;
  }
  void expect(TokenKind kind) {
    if (!take().is(kind)) failed_ = true;
  }
  // After a failure the evaluation runs on to the ";" with values of 0.
  Value fail() {
    failed_ = true;
    return Value{};
  }

  // Operands nest no deeper than MAX_DEPTH, so no operand exhausts the stack.
  struct Nesting {
    Evaluator& evaluator;
    // Both conditional() and unary() count, so a pair of parentheses costs two levels: 499 nested
    // pairs around a number reach 1000 and pass, 500 fail. The destructor gives the level back on
    // every return.
    explicit Nesting(Evaluator& e) : evaluator(e) { ++evaluator.depth_; }
    ~Nesting() { --evaluator.depth_; }
    bool too_deep() const { return evaluator.depth_ > MAX_DEPTH; }
  };

  Value conditional(bool live) {
    const Nesting nesting(*this);
    if (nesting.too_deep()) return fail();
    Value test = binary(0, live);
    if (!peek().is(TokenKind::question)) return test;
    take();
    const bool taken = cut(test.raw, test.type) != 0;
    Value yes = conditional(live && taken);
    expect(TokenKind::colon);
    Value no = conditional(live && !taken);
    // The arm not taken still counts for the type: "1 ? -1 : 0u" is unsigned int, so its value is
    // 65535.
    const Type type = common_type(yes.type, no.type);
    return Value{cut(taken ? yes.raw : no.raw, type), type};
  }

  // Reads operators that bind tighter than floor. The right operand is read with the operator's
  // own level as floor, so equal levels group to the left: in "8 - 3 - 2" the inner call returns 3
  // at the second "-", and the loop goes on with 5 - 2.
  Value binary(int floor, bool live) {
    Value left = unary(live);
    for (;;) {
      const TokenKind op = peek().kind;
      const int level = precedence(op);
      if (level == 0 || level <= floor) return left;
      take();
      bool right_live = live;
      // The right side of "&&" matters only after a nonzero left, that of "||" only after a zero
      // one; "0 && 1 / 0" therefore gives 0 with no message.
      if (op == TokenKind::and_and) right_live = live && left.raw != 0;
      if (op == TokenKind::bar_bar) right_live = live && left.raw == 0;
      const Value right = binary(level, right_live);
      left = apply(op, left, right, live);
    }
  }

  Value apply(TokenKind op, Value left, Value right, bool live) {
    if (op == TokenKind::and_and) return Value{left.raw != 0 && right.raw != 0, Type::int_};
    if (op == TokenKind::bar_bar) return Value{left.raw != 0 || right.raw != 0, Type::int_};
    if (op == TokenKind::shift_left || op == TokenKind::shift_right) {
      const Type type = left.type;
      const std::int64_t count = right.raw;
      if (live && (count < 0 || count >= 8 * size_of(type))) parser_.diagnostics.report("W2shift count out of range");
      // The count is cut to a byte.
      const std::int64_t bits = count & 0xFF;
      const std::int64_t l = cut(left.raw, type);
      // Counts of 64 or more are answered directly, because C++ leaves such a shift of a 64-bit
      // value undefined.
      std::int64_t result;
      if (op == TokenKind::shift_left)
        result = bits >= 64 ? 0 : static_cast<std::int64_t>(static_cast<std::uint64_t>(l) << bits);
      else if (is_unsigned(type))
        result = bits >= 64 ? 0 : static_cast<std::int64_t>(static_cast<std::uint64_t>(l) >> bits);
      else
        result = bits >= 64 ? (l < 0 ? -1 : 0) : l >> bits;
      return Value{cut(result, type), type};
    }
    const Type type = common_type(left.type, right.type);
    const std::int64_t l = cut(left.raw, type);
    const std::int64_t r = cut(right.raw, type);
    switch (op) {
      case TokenKind::less:
        return Value{l < r, Type::int_};
      case TokenKind::greater_equal:
        return Value{l >= r, Type::int_};
      case TokenKind::greater:
        return Value{l > r, Type::int_};
      case TokenKind::less_equal:
        return Value{l <= r, Type::int_};
      case TokenKind::equal_equal:
        return Value{l == r, Type::int_};
      case TokenKind::not_equal:
        return Value{l != r, Type::int_};
      default:
        break;
    }
    std::int64_t result = 0;
    switch (op) {
      case TokenKind::star:
        result = l * r;
        break;
      case TokenKind::slash:
      case TokenKind::percent:
        // A zero divisor must be caught in dead parts too, since the division would still be
        // carried out; it gives 0, with messages only when live.
        if (r == 0) {
          if (live) {
            parser_.diagnostics.report(op == TokenKind::slash ? "zero divide" : "zero modulus");
            parser_.diagnostics.report("invalid constant expression");
          }
          return Value{0, type};
        }
        // In 64 bits the lowest value divided by -1 does not overflow: for int, -32768 / -1 is
        // 32768, which the cut below turns back into -32768.
        result = op == TokenKind::slash ? l / r : l % r;
        break;
      case TokenKind::plus:
        result = l + r;
        break;
      case TokenKind::minus:
        result = l - r;
        break;
      case TokenKind::ampersand:
        result = l & r;
        break;
      case TokenKind::caret:
        result = l ^ r;
        break;
      case TokenKind::bar:
        result = l | r;
        break;
      default:
        return fail();
    }
    return Value{cut(result, type), type};
  }

  Value unary(bool live) {
    const Nesting nesting(*this);
    if (nesting.too_deep()) return fail();
    const PpToken& token = take();
    switch (token.kind) {
      case TokenKind::minus: {
        // A number right after the minus is taken here, past unary(), so that number() knows of
        // the sign: an int constant 32768 stays int and gives -32768, while in "-(32768)" it has
        // become long first.
        const Value operand = peek().is(TokenKind::number) ? number(take(), true) : unary(live);
        return Value{cut(-cut(operand.raw, operand.type), operand.type), operand.type};
      }
      case TokenKind::plus:
        return unary(live);
      case TokenKind::complement: {
        const Value operand = unary(live);
        return Value{cut(~cut(operand.raw, operand.type), operand.type), operand.type};
      }
      case TokenKind::logical_not:
        return Value{unary(live).raw == 0, Type::int_};
      case TokenKind::number:
        return number(token, false);
      case TokenKind::character:
        return Value{convert_char_constant(token.text, parser_.options.unsigned_char != 0, parser_.diagnostics),
                     Type::int_};
      case TokenKind::left_paren: {
        const Value value = conditional(live);
        expect(TokenKind::right_paren);
        return value;
      }
      case TokenKind::identifier:
        if (token.text == "sizeof") return size_of_operand(live);
        break;
      default:
        break;
    }
    return fail();
  }

  Value number(const PpToken& token, bool after_minus) {
    if (is_floating_number(token.text)) return fail();
    const IntegerConstant constant = convert_integer_constant(token.text, parser_.diagnostics);
    Type type = type_of(constant.kind);
    // Read without a minus before them, these two do not fit their type.
    if (!after_minus && type == Type::int_ && constant.value == 0x8000) type = Type::long_;
    if (!after_minus && type == Type::long_ && constant.value == 0x80000000u) type = Type::unsigned_long;
    return Value{constant.value, type};
  }

  // sizeof ( type name ) or sizeof ( expression ); the result is unsigned int.
  Value size_of_operand(bool live) {
    expect(TokenKind::left_paren);
    int size = 0;
    if (is_type_word(peek())) {
      size = type_name_size();
    } else {
      size = size_of(conditional(live).type);
    }
    expect(TokenKind::right_paren);
    return Value{size, Type::unsigned_int};
  }

  static bool is_type_word(const PpToken& token) {
    static constexpr std::string_view WORDS[] = {"char",   "short",  "int",      "long",  "float",
                                                 "double", "signed", "unsigned", "const", "volatile"};
    if (!token.is(TokenKind::identifier)) return false;
    for (std::string_view word : WORDS)
      if (token.text == word) return true;
    return false;
  }

  // The size of a basic type, or of a pointer whose size the memory space
  // of what it points to gives (@tiny 1, @far 3, otherwise 2).
  int type_name_size() {
    int size = 2;
    int pointee_space = 2;
    bool any = false;
    for (;;) {
      const PpToken& token = peek();
      if (is_type_word(token)) {
        take();
        any = true;
        if (token.text == "char")
          size = 1;
        else if (token.text == "long" || token.text == "float" || token.text == "double")
          size = 4;
      } else if (token.is(TokenKind::at)) {
        take();
        const PpToken& space = take();
        if (!space.is(TokenKind::identifier)) failed_ = true;
        if (space.text == "tiny") pointee_space = 1;
        if (space.text == "near") pointee_space = 2;
        if (space.text == "far") pointee_space = 3;
      } else if (token.is(TokenKind::star)) {
        take();
        // The space word before a star gives that pointer's size and holds for one star only:
        // "char @far *" is 3, and "char @far * *" is 2.
        size = pointee_space;
        pointee_space = 2;
      } else {
        break;
      }
    }
    if (!any) failed_ = true;
    return size;
  }

  static constexpr int MAX_DEPTH = 1000;

  Parser& parser_;
  std::vector<PpToken> tokens_;  // ends with the ";"
  std::size_t pos_ = 0;
  int depth_ = 0;
  bool failed_ = false;
};

}  // namespace

IfEvaluation evaluate_if_expression(Parser& parser, const TokenList& operand) {
  return Evaluator(parser, operand).run();
}

}  // namespace parser
