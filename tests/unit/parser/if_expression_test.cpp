// "#if" operands: the target's arithmetic (int 16 bits, long 32 bits),
// names, sizeof, and the messages of bad operands.
#include <gtest/gtest.h>

#include "preprocess_fixture.h"

namespace {

class IfExpressionTest : public parser_test::PreprocessFixture {
 protected:
  // "yes" or "no" as the operand decides, and the messages.
  std::string decide(const std::string& operand, const std::vector<std::string>& options = {}) {
    start("#define X 1\n#if " + operand + "\nyes\n#else\nno\n#endif\n", options);
    parser_->spaces.init_space_modifiers();
    std::string result;
    const std::string errors = messages([&] { result = lines(); });
    return errors.empty() ? result : result + " " + errors;
  }
};

TEST_F(IfExpressionTest, Values) {
  struct Case {
    const char* operand;
    const char* result;
  };
  const Case cases[] = {
      {"1", "yes"},
      {"0", "no"},
      // int is 16 bits and wraps; 0x8000 is unsigned, decimal 32768 long.
      {"32767 + 1 < 0", "yes"},
      {"0x8000 > 0", "yes"},
      {"32768 > 0", "yes"},
      {"-32768 < 0", "yes"},
      // Constants written in the source compare by their mathematical
      // values (without -sa).
      {"-1 < 0u", "yes"},
      {"4294967295 == -1", "no"},
      {"-1L < 0u", "yes"},
      {"65535u + 1 == 0", "yes"},
      {"65536 == 0x10000", "yes"},
      {"2147483647 + 1 < 0", "yes"},
      {"(unsigned)-1 == 65535u && (unsigned long)-1 == 4294967295", "yes"},
      // Casts: integer widths and floating constants.
      {"(char)300 == 44 && (char)0x1ff == -1 && (unsigned char)-1 == 255", "yes"},
      {"(char)300.0 == 44 && (int)3.9 == 3 && (long)-3.9 == -3", "yes"},
      {"(long)1 << 20 == 0x100000L && (int)65536L == 0", "yes"},
      {"0x7fffffffL + 1 > 0", "no"},
      // Shifts keep the left operand's type.
      {"1 << 16 == 0", "yes"},
      {"1L << 16 == 65536", "yes"},
      {"-8 >> 1 == -4", "yes"},
      {"0x8000 >> 15 == 1", "yes"},
      {"7 / 2 == 3 && -7 / 2 == -3 && -7 % 2 == -1", "yes"},
      {"(2 + 3) * 4 == 20 && 2 + 3 * 4 == 14", "yes"},
      {"1 ? 0 : 1", "no"},
      {"0 ? 0 : 1 ? 2 : 0", "yes"},
      {"~0 == -1 && !5 == 0 && +3 == 3", "yes"},
      {"(1 | 6) == 7 && (6 & 3) == 2 && (5 ^ 1) == 4", "yes"},
      {"'a' == 97 && 'ab' == 0x6162", "yes"},
      {"'\\377' < 0", "yes"},
      {"sizeof(int) == 2 && sizeof(long) == 4 && sizeof(char) == 1", "yes"},
      {"sizeof(unsigned short) == 2 && sizeof(double) == 4", "yes"},
      {"sizeof(char *) == 2 && sizeof(char @far *) == 3 && sizeof(char @tiny *) == 1", "yes"},
      {"sizeof(1L) == 4 && sizeof(1) == 2", "yes"},
      {"sizeof(int) - 3 > 0", "yes"},  // unsigned
      // Names are 0, macros are expanded, "defined" is replaced first.
      {"UNKNOWN", "no"},
      {"X && defined X && defined(X) && !defined(Y)", "yes"},
      {"0 && 1 / 0", "no"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operand);
    EXPECT_EQ(decide(c.operand), c.result);
  }
}

TEST_F(IfExpressionTest, Messages) {
  struct Case {
    const char* operand;
    const char* result;
  };
  // The expression parser reads the operand: its own messages stand at
  // the tokens of the directive line.
  const Case cases[] = {
      {"", "no #error cp8 m.c:2 missing expression\n#error cp8 m.c:2 bad #if expression\n"},
      {"(1", "yes #error cp8 m.c:2(5) missing )\n"},
      {"1 +", "yes #error cp8 m.c:2(6) missing expression\n"},
      {"1.5", "no #error cp8 m.c:2(4+3) invalid constant expression\n"},
      {"\"s\"", "no #error cp8 m.c:2(4+3) invalid constant expression\n"},
      // The value read decides also when the operand goes on.
      {"1 2", "yes #error cp8 m.c:2 incomplete #if expression\n"},
      {"1, 0", "yes #error cp8 m.c:2 incomplete #if expression\n"},
      // The zero divisor is reported at its place; the constant-expression
      // message that follows at the same place is a repeat.
      {"1 / 0", "no #error cp8 m.c:2(8) zero divide\n"},
      {"1 % 0", "no #error cp8 m.c:2(8) zero modulus\n"},
      {"08", "no #error cp8 m.c:2(4+2) bad integer constant 08\n"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.operand);
    EXPECT_EQ(decide(c.operand), c.result);
  }
}

TEST_F(IfExpressionTest, Options) {
  // Plain char unsigned: '\377' is 255.
  EXPECT_EQ(decide("'\\377' < 0", {"-u"}), "no");
  // Strict ANSI: sizeof is a name like any other, so 0.
  EXPECT_EQ(decide("sizeof(int) == 2", {"-sa"}),
            "no #error cp8 m.c:2(10) invalid function type\n#error cp8 m.c:2 incomplete #if expression\n");
}

TEST_F(IfExpressionTest, ShiftCountWarning) {
  EXPECT_EQ(decide("1 << 16", {"-w1"}), "no #warning cp8 m.c:2(9+2) shift count out of range\n");
  EXPECT_EQ(decide("0 && 1 << 16", {"-w1"}), "no");
}

TEST_F(IfExpressionTest, EnumerationConstants) {
  enumeration_hook_ = [](std::string_view name) -> std::optional<std::int32_t> {
    if (name == "RED") return 3;
    if (name == "LOW") return -2147483647 - 1;
    return std::nullopt;
  };
  EXPECT_EQ(decide("RED == 3 && LOW < 0 && -LOW < 0"), "yes");
}

TEST_F(IfExpressionTest, EnumerationConstantsStrict) {
  enumeration_hook_ = [](std::string_view) -> std::optional<std::int32_t> { return 3; };
  EXPECT_EQ(decide("RED", {"-sa"}), "no");
}

TEST_F(IfExpressionTest, DeepOperandIsBadNotACrash) {
  EXPECT_EQ(decide(std::string(5000, '(') + "1" + std::string(5000, ')')), "no #error cp8 m.c:2 bad #if expression\n");
  EXPECT_EQ(decide([] {
              std::string minuses;
              for (int i = 0; i < 5000; ++i) minuses += "- ";
              return minuses + "1";
            }()),
            "no #error cp8 m.c:2 bad #if expression\n");
}

}  // namespace
