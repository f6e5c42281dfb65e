// The lexer: cuts the rest of the current statement into tokens.
//
// The scan position is shared with the statement level, which reads labels
// and keywords itself (scan_identifier, skip_blanks) before the operands are
// read as tokens. Tokens pushed back have already been scanned past, so raw
// scanning must not resume while any are pending.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assembler {

struct Assembler;
struct SymbolEntry;

// Token codes: a code with 0x40 set is a binary operator, one with 0x20 set
// can also be unary.
enum class TokenCode : std::uint8_t {
  Nothing = 0,  // nothing recognisable
  Comma = 1,
  Colon = 2,
  Register = 3,
  String = 5,   // string or character constant
  Page = 6,     // the operator names, each directly followed by "("
  High = 7,
  Low = 8,
  Strlen = 9,
  Phigh = 10,
  Plow = 11,
  At = 21,
  Dot = 22,     // only while "." does not belong to names
  Hash = 23,
  LeftParen = 24,
  RightParen = 25,
  LeftBracket = 26,
  RightBracket = 27,
  Symbol = 28,
  Number = 29,
  End = 30,     // end of line, ";" or "//"
  Dollar = 31,
  Not = 51,
  Complement = 52,
  Multiply = 65,
  Divide = 66,
  Modulo = 67,
  ShiftLeft = 70,
  ShiftRight = 71,
  Less = 72,
  LessEqual = 73,
  Greater = 74,
  GreaterEqual = 75,
  Equal = 76,      // "=" or "=="
  NotEqual = 77,   // "!=" or "<>"
  And = 78,
  Xor = 79,
  Or = 80,
  LogicalAnd = 81,
  LogicalOr = 82,
  Plus = 100,
  Minus = 101,
};

constexpr bool is_binary_operator(TokenCode code) { return (static_cast<unsigned>(code) & 0x40) != 0; }
constexpr bool can_be_unary(TokenCode code) { return (static_cast<unsigned>(code) & 0x20) != 0; }

struct OperatorPrecedence {
  TokenCode code;
  std::uint8_t precedence;  // higher binds tighter; equal ones group from the left
};

// operator, precedence
inline constexpr std::array<OperatorPrecedence, 18> OPERATOR_PRECEDENCE{{
    {TokenCode::Multiply, 14},   {TokenCode::Divide, 14},       {TokenCode::Modulo, 14},
    {TokenCode::Plus, 13},       {TokenCode::Minus, 13},        {TokenCode::ShiftLeft, 12},
    {TokenCode::ShiftRight, 12}, {TokenCode::Less, 11},         {TokenCode::LessEqual, 11},
    {TokenCode::Greater, 11},    {TokenCode::GreaterEqual, 11}, {TokenCode::Equal, 10},
    {TokenCode::NotEqual, 10},   {TokenCode::And, 9},           {TokenCode::Xor, 8},
    {TokenCode::Or, 7},          {TokenCode::LogicalAnd, 6},    {TokenCode::LogicalOr, 5},
}};

// 0 for a token that is no binary operator.
int operator_precedence(TokenCode code);

struct Token {
  TokenCode code = TokenCode::Nothing;
  std::int32_t number = 0;         // Number: the value; Register: the register code
  SymbolEntry* symbol = nullptr;   // Symbol and Register
};

inline constexpr std::size_t PUSHBACK_LIMIT = 5;
inline constexpr std::size_t LITERAL_NESTING_LIMIT = 5;
inline constexpr std::size_t STRING_LIMIT = 255;

struct LexerState {
  // The text being scanned: the statement, or the text of an open literal.
  // The statement's owner keeps it alive until the statement is done.
  std::string_view text;
  std::size_t pos = 0;
  struct Resume {
    std::string_view text;
    std::size_t pos;
  };
  std::vector<Resume> literals;  // where each open literal was entered from
  std::vector<Token> pushed;     // pushed-back tokens, last on top
  std::string string;            // the last string or character constant
  int default_base = 10;         // set by the base directive
  bool dot_in_names = true;      // off inside the brackets of an indirect operand
  bool define_line = false;      // C suffixes after numbers are skipped (#define)
};

// Starts scanning a statement: no pushed-back tokens, no open literals.
void start_statement(Assembler& assembler, std::string_view text, std::size_t pos = 0);

Token asm_next_token(Assembler& assembler);
// At most PUSHBACK_LIMIT tokens wait; one more is "too many back tokens".
void push_back_token(Assembler& assembler, const Token& token);
// Reads a token; when it is not the expected one, "syntax error", the token
// is pushed back and the result is false.
bool asm_expect_token(Assembler& assembler, TokenCode expected);

// The character at the scan position, '\0' at the end of the text.
char current_char(const Assembler& assembler);
void advance_char(Assembler& assembler, std::size_t count = 1);
void skip_blanks(Assembler& assembler);
// End of text, newline, carriage return, ";" or "//" at the scan position.
bool at_statement_end(const Assembler& assembler);

// The name at the scan position (the scan position moves past it), or an
// empty view. A name is a letter, "_" or (when allowed) "." followed by
// those, digits and "$"; a local label (digits and "$") is a name too. With
// escapes, the macro escapes "\@", "\\", "\#", a backslash and a letter or
// digit, and a backslash with "(" up to the next ")" are name characters.
std::string_view scan_identifier(Assembler& assembler, bool escapes = false);

// The operand of a switch directive (clist, dlist, mlist, scross): "on", or
// "off" ("of" is enough), in either case. Other text stays unread and gives
// nothing.
std::optional<bool> scan_on_off(Assembler& assembler);

// A number at the scan position (which holds a digit): "0x" hexadecimal, or
// digits and letters up to "q" whose last letter may choose the base (b
// binary, d decimal, h hexadecimal, q octal), else the default base.
std::int32_t parse_numeric_constant(Assembler& assembler);
// The digits after a "$" (16), "@" (8) or "%" (2) token; blanks may come
// first. No digits, or a character that is no digit of the base, is "bad
// constant".
std::int32_t parse_based_constant(Assembler& assembler, int base);

}  // namespace assembler
