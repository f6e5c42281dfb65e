/*
 * Calls the conversion functions for integer, character and string constants directly, with no
 * parser or token stream around them, and compares values, kinds and messages. A conversion gives
 * a result even for bad text, so the rows check value and message side by side. The messages go
 * through one Diagnostics object to the error output, where they are captured for each call.
 */
#include "parser/integer_constants.h"

#include <gtest/gtest.h>

#include <string>

#include "parser/diagnostics.h"
#include "scratch.h"
#include "support/options.h"

namespace {

using parser::TokenKind;

// Holds the Diagnostics object that the conversions report to.
class IntegerConstantsTest : public testing::Test {
 protected:
  // Tool name and file name form the prefix "#error cp8 m.c:0 " that the tests put before each
  // expected message; with other names here every row with a message would fail.
  void SetUp() override {
    support::set_tool_name("cp8");
    diagnostics_.configure(false, 0, "m.c");
  }

  template <typename Body>
  std::string messages(Body body) { return parser_test::captured_stderr(body); }

  parser::Diagnostics diagnostics_;
};

TEST_F(IntegerConstantsTest, ValuesAndKinds) {
  struct Case {
    const char* text;
    std::uint32_t value;
    TokenKind kind;
    const char* message;  // after the position prefix
  };
  // Decimal 32768 stays int with the bits 0x8000 and 32769 is the first long, while 0x8000 is
  // unsigned. In the same way 0x80000000 is long and 0x80000001 unsigned long. A value that is too
  // large keeps its low 32 bits, and the kind follows from those: 99999999999 is 0x174876E7FF and
  // leaves 0x4876E7FF, a long; 4294967296 leaves 0, an int.
  const Case cases[] = {
      {"32767", 32767, TokenKind::int_constant, ""},
      {"32768", 0x8000, TokenKind::int_constant, ""},
      {"32769", 32769, TokenKind::long_constant, ""},
      {"0x8000", 0x8000, TokenKind::unsigned_constant, ""},
      {"0xFFFF", 0xFFFF, TokenKind::unsigned_constant, ""},
      {"65536", 65536, TokenKind::long_constant, ""},
      {"0x80000000", 0x80000000u, TokenKind::long_constant, ""},
      {"0x80000001", 0x80000001u, TokenKind::unsigned_long_constant, ""},
      {"4294967295", 0xFFFFFFFFu, TokenKind::unsigned_long_constant, ""},
      {"037777777777", 0xFFFFFFFFu, TokenKind::unsigned_long_constant, ""},
      {"0b101", 5, TokenKind::int_constant, ""},
      {"0B11111111111111111", 0x1FFFF, TokenKind::long_constant, ""},
      {"10u", 10, TokenKind::unsigned_constant, ""},
      {"70000U", 70000, TokenKind::unsigned_long_constant, ""},
      {"10l", 10, TokenKind::long_constant, ""},
      {"0xFFFFFFFFL", 0xFFFFFFFFu, TokenKind::unsigned_long_constant, ""},
      {"10ul", 10, TokenKind::unsigned_long_constant, ""},
      {"10LU", 10, TokenKind::unsigned_long_constant, ""},
      {"08", 0, TokenKind::int_constant, "bad integer constant 08"},
      {"0x", 0, TokenKind::int_constant, "bad integer constant 0x"},
      {"10uu", 10, TokenKind::unsigned_constant, "bad integer constant 10uu"},
      {"10lL", 10, TokenKind::long_constant, "bad integer constant 10lL"},
      {"12abc", 12, TokenKind::int_constant, "bad integer constant 12abc"},
      {"4294967296", 0, TokenKind::int_constant, "integer constant too large"},
      {"99999999999", 0x4876E7FFu, TokenKind::long_constant, "integer constant too large"},
      {"0x123456789", 0x23456789u, TokenKind::long_constant, "integer constant too large"},
      {"040000000000", 0, TokenKind::int_constant, "integer constant too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    parser::IntegerConstant constant;
    const std::string seen = messages([&] { constant = parser::convert_integer_constant(c.text, diagnostics_); });
    EXPECT_EQ(constant.value, c.value);
    EXPECT_EQ(constant.kind, c.kind);
    // The whole output is compared, so a second message or one in a row without any fails too.
    EXPECT_EQ(seen, *c.message ? std::string("#error cp8 m.c:0 ") + c.message + "\n" : "");
  }
}

TEST_F(IntegerConstantsTest, FloatingForms) {
  // A point or exponent decides even after digits that are no octal number, as in 08.5. After 0x
  // the letter e is a digit, so 0x1e5 is an integer.
  for (const char* text : {"1.5", ".5", "1e5", "1E+5", "0.", "08.5"})
    EXPECT_TRUE(parser::is_floating_number(text)) << text;
  for (const char* text : {"15", "0x1e5", "0X1E", "0b1", "0", "1u"})
    EXPECT_FALSE(parser::is_floating_number(text)) << text;
}

TEST_F(IntegerConstantsTest, CharacterConstants) {
  struct Case {
    const char* text;
    bool unsigned_char;
    std::int32_t value;
    const char* message;
  };
  // Each further character shifts the value by 8 bits: 'ab' is 0x61 * 256 + 0x62. A single
  // character takes the sign of plain char, so \377 is -1 or 255. An overlong hexadecimal escape
  // keeps its last byte, 0x89, which is -0x77 as signed.
  const Case cases[] = {
      {"'a'", false, 97, ""},
      {"L'a'", false, 97, ""},
      {"'\\377'", false, -1, ""},
      {"'\\377'", true, 255, ""},
      {"'ab'", false, 0x6162, ""},
      {"'\\x41'", false, 65, ""},
      {"'\\101\\n'", false, 0x410A, ""},
      {"'\\q'", false, 0x5C71, ""},  // the backslash stands alone
      {"'\\x'", false, 0, "invalid hexadecimal character"},
      {"'\\x123456789'", false, -0x77, "hexadecimal constant too large"},
      {"'\\''", false, '\'', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int32_t value = 0;
    const std::string seen =
        messages([&] { value = parser::convert_char_constant(c.text, c.unsigned_char, diagnostics_); });
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(seen, *c.message ? std::string("#error cp8 m.c:0 ") + c.message + "\n" : "");
  }
}

TEST_F(IntegerConstantsTest, StringLiterals) {
  // The length 8 is given because the text contains a zero byte, at which a string built from the
  // pointer alone would end.
  EXPECT_EQ(parser::decode_string_literal(R"("a\tb\0c\\d\"")", diagnostics_), std::string("a\tb\0c\\d\"", 8));
  EXPECT_EQ(parser::decode_string_literal(R"(L"x\x41")", diagnostics_), "xA");
  // An unclosed literal: what there is.
  EXPECT_EQ(parser::decode_string_literal(R"("ab\")", diagnostics_), "ab\"");
}

}  // namespace
