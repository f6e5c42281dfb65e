// Integer and character constants of the target (int 16 bits, long 32
// bits) and the escapes of character constants and string literals, with
// their messages. "#line" and "#if" read their numbers here; the token
// stream converts its constants with the same functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "parser/token_kinds.h"

namespace parser {

class Diagnostics;

// A converted integer constant: its 32-bit value and its kind, one of
// int_constant, unsigned_constant, long_constant, unsigned_long_constant.
struct IntegerConstant {
  std::uint32_t value = 0;
  TokenKind kind = TokenKind::int_constant;
};

// True for a preprocessing number that is a floating constant: no 0x or 0b
// prefix (with at least one more character) and a ".", "e" or "E" in it.
bool is_floating_number(std::string_view text);

// Converts a preprocessing number that is no floating constant. Reports
// "integer constant too large" when the value does not fit 32 bits and
// "bad integer constant %.*s" for a bad suffix or digit; the constant is
// still delivered with what was read.
IntegerConstant convert_integer_constant(std::string_view text, Diagnostics& diagnostics);

// Decodes the escape after a backslash at the front of text, advancing text
// past it. Reports "hexadecimal constant too large" and "invalid
// hexadecimal character". Before a character that starts no escape the
// result is the backslash itself and text does not advance.
std::uint32_t decode_escape(std::string_view& text, Diagnostics& diagnostics);

// The value of a character constant (an optional L, the quotes and what is
// between them): each character or escape, as a byte, shifted in from the
// right. A single byte with bit 7 set is sign-extended unless plain char is
// unsigned.
std::int32_t convert_char_constant(std::string_view text, bool unsigned_char, Diagnostics& diagnostics);

// The bytes of a string literal (an optional L, the quotes and what is
// between them) with its escapes decoded. The token's text is not changed.
std::string decode_string_literal(std::string_view text, Diagnostics& diagnostics);

}  // namespace parser
