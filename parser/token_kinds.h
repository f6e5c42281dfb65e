// The parser's token codes. Preprocessing tokens, parser tokens, keywords
// and the operator codes of expression trees share these numbers, so the
// values are fixed: a compound assignment is 0x50 plus the low four bits of
// its binary operator, and an operator's code below 128 has bit 0x40 set.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace parser {

enum class TokenKind : std::uint16_t {
  parameter = 0,  // a parameter reference in a macro body
  comma = 1,
  colon = 2,
  semicolon = 3,
  string = 4,  // string literal, also with L
  at = 5,
  dot = 6,
  ellipsis = 7,
  arrow = 8,
  question = 9,
  left_paren = 10,
  right_paren = 11,
  left_bracket = 12,
  right_bracket = 13,
  increment = 14,
  decrement = 15,
  left_brace = 16,
  right_brace = 17,
  identifier = 18,
  number = 19,  // preprocessing number
  hash = 20,
  hash_hash = 21,
  character = 22,     // character constant, also with L
  end_of_line = 23,   // ends every line; a pasted "//" is one with a text
  other = 24,         // any character no other kind takes
  context_end = 25,   // where a macro's expansion ends; never leaves the expander
  assembly = 31,      // text of an #asm block line
  escaped_hash = 52,  // "\#"
  logical_not = 61,
  complement = 62,
  slash = 68,
  percent = 69,
  shift_left = 70,
  shift_right = 71,
  caret = 73,
  bar = 74,
  less = 75,
  greater_equal = 76,
  greater = 77,
  less_equal = 78,
  equal_equal = 79,
  not_equal = 80,
  plus_assign = 81,
  minus_assign = 82,
  star_assign = 83,
  slash_assign = 84,
  percent_assign = 85,
  shift_left_assign = 86,
  shift_right_assign = 87,
  and_assign = 88,
  caret_assign = 89,
  bar_assign = 90,
  and_and = 91,
  bar_bar = 92,
  keyword_inline = 93,  // a keyword with -c99 only
  keyword_bool = 94,    // _Bool
  assign = 95,
  plus = 97,
  minus = 98,
  star = 99,
  ampersand = 104,
  // The keywords, KEYWORD_TABLE[kind - 128].
  first_keyword = 128,
  keyword_auto = 128,
  keyword_break = 129,
  keyword_case = 130,
  keyword_char = 131,
  keyword_const = 132,
  keyword_continue = 133,
  keyword_default = 134,
  keyword_do = 135,
  keyword_double = 136,
  keyword_else = 137,
  keyword_enum = 138,
  keyword_extern = 139,
  keyword_float = 140,
  keyword_for = 141,
  keyword_goto = 142,
  keyword_if = 143,
  keyword_int = 144,
  keyword_long = 145,
  keyword_register = 146,
  keyword_return = 147,
  keyword_short = 148,
  keyword_signed = 149,
  keyword_sizeof = 150,
  keyword_static = 151,
  keyword_struct = 152,
  keyword_switch = 153,
  keyword_typedef = 154,
  keyword_union = 155,
  keyword_unsigned = 156,
  keyword_void = 157,
  keyword_volatile = 158,
  keyword_while = 159,
  last_keyword = 159,
  int_constant = 160,
  unsigned_constant = 161,
  long_constant = 162,
  unsigned_long_constant = 163,
  float_constant = 166,
  double_constant = 167,
  end_of_input = 255,
};

constexpr std::uint16_t code_of(TokenKind kind) { return static_cast<std::uint16_t>(kind); }

// The keywords in alphabetical order; the keyword at index i has the code
// 128 + i.
inline constexpr std::array<std::string_view, 32> KEYWORD_TABLE{
    "auto",   "break",  "case",     "char",   "const",    "continue", "default",  "do",
    "double", "else",   "enum",     "extern", "float",    "for",      "goto",     "if",
    "int",    "long",   "register", "return", "short",    "signed",   "sizeof",   "static",
    "struct", "switch", "typedef",  "union",  "unsigned", "void",     "volatile", "while",
};

}  // namespace parser
