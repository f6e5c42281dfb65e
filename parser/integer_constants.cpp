/*
 * Turns the spelling of numeric, character and string tokens into values. An integer is read in
 * three steps over one position: prefix, digits, suffix; the value, base and suffix then choose
 * its kind. Character constants and strings share one path: the quotes are stripped, then the body
 * is walked byte by byte, with decode_escape called after each backslash. Nothing is kept between
 * calls, and bad input is reported while a value is still returned.
 */
#include "parser/integer_constants.h"

#include "parser/diagnostics.h"

namespace parser {

namespace {

// The 99 for a non-digit is above every base used here, so a single "less than base" test both
// accepts digits and ends a scan.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// A bare "0x" is too short to count as a prefix: it is read as octal 0, and the x is then reported
// as a bad suffix.
bool has_prefix(std::string_view text, char lower) {
  return text.size() >= 3 && text[0] == '0' && (text[1] == lower || text[1] == lower - ('a' - 'A'));
}

// The text between the quotes of a literal, without an L before them and
// without a closing quote that may be missing.
std::string_view literal_body(std::string_view text) {
  if (!text.empty() && text.front() == 'L') text.remove_prefix(1);
  if (text.empty()) return text;
  const char quote = text.front();
  text.remove_prefix(1);
  if (!text.empty() && text.back() == quote) {
    // A closing quote is one that no backslash escapes.
    std::size_t backslashes = 0;
    for (std::size_t i = text.size() - 1; i > 0 && text[i - 1] == '\\'; --i) ++backslashes;
    // An even count means the backslashes escape each other: in 'a\\' the last quote closes, in
    // 'a\' it is escaped and stays in the body.
    if (backslashes % 2 == 0) text.remove_suffix(1);
  }
  return text;
}

// Each character or escape of a literal's body, in order.
template <typename Sink>
void for_each_byte(std::string_view body, Diagnostics& diagnostics, Sink sink) {
  while (!body.empty()) {
    if (body.front() == '\\') {
      // Removing the backslash here guarantees progress even when decode_escape consumes nothing:
      // \q yields a backslash, then q on the next round.
      body.remove_prefix(1);
      sink(decode_escape(body, diagnostics));
    } else {
      sink(static_cast<unsigned char>(body.front()));
      body.remove_prefix(1);
    }
  }
}

}  // namespace

bool is_floating_number(std::string_view text) {
  // Hexadecimal digits include e, so 0x1E must be ruled out before the search for an exponent.
  if (has_prefix(text, 'x') || has_prefix(text, 'b')) return false;
  return text.find_first_of(".eE") != std::string_view::npos;
}

IntegerConstant convert_integer_constant(std::string_view text, Diagnostics& diagnostics) {
  int base = 10;
  std::size_t pos = 0;
  if (has_prefix(text, 'x')) {
    base = 16;
    pos = 2;
  } else if (has_prefix(text, 'b')) {
    base = 2;
    pos = 2;
  } else if (!text.empty() && text[0] == '0') {
    // The leading 0 is left in place as an octal digit, so a plain 0 still converts. In 089 the
    // scan stops at the 8, and both 8 and 9 fall to the suffix loop as errors.
    base = 8;
  }

  // The value is accumulated in 64 bits so that no overflow goes unseen.
  std::uint64_t value = 0;
  bool too_large = false;
  for (; pos < text.size() && digit_value(text[pos]) < base; ++pos) {
    value = value * base + digit_value(text[pos]);
    if (value > 0xFFFFFFFFu) {
      too_large = true;
      // Cutting back to 32 bits at each step keeps the next multiplication within 64 bits;
      // 0x123456789 ends as 0x23456789.
      value &= 0xFFFFFFFFu;
    }
  }
  if (too_large) diagnostics.report("integer constant too large");

  bool is_unsigned = false;
  bool is_long = false;
  bool bad_suffix = false;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    // Either letter may come first, but a repeated one is bad, so 1ll is reported.
    if ((c == 'u' || c == 'U') && !is_unsigned)
      is_unsigned = true;
    else if ((c == 'l' || c == 'L') && !is_long)
      is_long = true;
    else
      bad_suffix = true;
  }
  if (bad_suffix) diagnostics.report("bad integer constant %.*s", static_cast<int>(text.size()), text.data());

  const auto v = static_cast<std::uint32_t>(value);
  const bool top_bit = (v & 0x80000000u) != 0;
  IntegerConstant constant{v, TokenKind::int_constant};
  // Without a suffix the base matters: 40000 becomes long, while 0x9C40, the same value, becomes
  // unsigned. Decimal 32768 is still an int constant, and 0x80000000 is long although its top bit
  // is set.
  if (is_unsigned && is_long)
    constant.kind = TokenKind::unsigned_long_constant;
  else if (is_unsigned)
    constant.kind = v <= 0xFFFF ? TokenKind::unsigned_constant : TokenKind::unsigned_long_constant;
  else if (is_long)
    constant.kind = top_bit ? TokenKind::unsigned_long_constant : TokenKind::long_constant;
  else if (v <= 0x7FFF || (base == 10 && v == 0x8000))
    constant.kind = TokenKind::int_constant;
  else if (base != 10 && v < 0x10000)
    constant.kind = TokenKind::unsigned_constant;
  else if (v == 0x80000000u)
    constant.kind = TokenKind::long_constant;
  else
    constant.kind = top_bit ? TokenKind::unsigned_long_constant : TokenKind::long_constant;
  return constant;
}

std::uint32_t decode_escape(std::string_view& text, Diagnostics& diagnostics) {
  if (text.empty()) return '\\';
  const char c = text.front();
  if (c == 'x' || c == 'X') {
    text.remove_prefix(1);
    if (text.empty() || digit_value(text.front()) >= 16) {
      diagnostics.report("invalid hexadecimal character");
      return 0;
    }
    std::uint32_t value = 0;
    bool too_large = false;
    while (!text.empty() && digit_value(text.front()) < 16) {
      // Tested before the multiplication, since a value above 0x0FFFFFFF would lose its top digit
      // when shifted by four bits.
      if (value > 0x0FFFFFFF) too_large = true;
      value = value * 16 + static_cast<std::uint32_t>(digit_value(text.front()));
      text.remove_prefix(1);
    }
    if (too_large) diagnostics.report("hexadecimal constant too large");
    return value;
  }
  if (c >= '0' && c <= '7') {
    std::uint32_t value = 0;
    // At most three digits belong to the escape, so \1234 is the byte 0123 followed by the
    // character 4.
    for (int n = 0; n < 3 && !text.empty() && text.front() >= '0' && text.front() <= '7'; ++n) {
      value = value * 8 + static_cast<std::uint32_t>(text.front() - '0');
      text.remove_prefix(1);
    }
    return value;
  }
  // Columns: the character after the backslash, the byte it stands for.
  constexpr std::string_view SIMPLE = "\"'?\\abfnrtv";
  // Matched to SIMPLE by index, so both must change together: n is at index 7, which holds 10.
  constexpr std::uint8_t SIMPLE_VALUE[] = {'"', '\'', '?', '\\', 7, 8, 12, 10, 13, 9, 11};
  const std::size_t index = SIMPLE.find(c);
  if (index == std::string_view::npos) return '\\';
  text.remove_prefix(1);
  return SIMPLE_VALUE[index];
}

std::int32_t convert_char_constant(std::string_view text, bool unsigned_char, Diagnostics& diagnostics) {
  std::uint32_t value = 0;
  // The mask keeps the low byte of an oversized escape; 'AB' gives 0x4142, and beyond four bytes
  // the earliest are shifted out.
  for_each_byte(literal_body(text), diagnostics, [&](std::uint32_t byte) { value = value * 256 + (byte & 0xFF); });
  // '\xFF' becomes -1 with signed plain char and stays 255 otherwise.
  if (value < 256 && (value & 0x80) != 0 && !unsigned_char) value |= 0xFFFFFF00u;
  return static_cast<std::int32_t>(value);
}

std::string decode_string_literal(std::string_view text, Diagnostics& diagnostics) {
  std::string bytes;
  // Zero bytes from escapes are kept, and no terminating zero is added to the data.
  for_each_byte(literal_body(text), diagnostics, [&](std::uint32_t byte) { bytes.push_back(static_cast<char>(byte)); });
  return bytes;
}

}  // namespace parser
