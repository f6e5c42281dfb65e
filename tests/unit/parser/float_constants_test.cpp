// Floating constants: the bits of the double that each text gives, with
// the rounding of every step pinned, and the messages.
#include "parser/float_constants.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "parser/diagnostics.h"
#include "support/options.h"

namespace {

class FloatConstantsTest : public testing::Test {
 protected:
  void SetUp() override {
    support::set_tool_name("cp8");
    diagnostics_.configure(false, 0, "m.c");
  }

  // The bits of the converted value and the message text, if any.
  std::pair<std::uint64_t, std::string> convert(const std::string& text) {
    testing::internal::CaptureStderr();
    const double value = parser::convert_floating_constant(text, diagnostics_);
    std::string message = testing::internal::GetCapturedStderr();
    const std::string prefix = "#error cp8 m.c:0 ";
    if (message.rfind(prefix, 0) == 0) message = message.substr(prefix.size());
    if (!message.empty() && message.back() == '\n') message.pop_back();
    return {std::bit_cast<std::uint64_t>(value), message};
  }

  parser::Diagnostics diagnostics_;
};

TEST_F(FloatConstantsTest, ValuesMessagesAndRounding) {
  struct Case {
    const char* text;
    std::uint64_t bits;
    const char* message;
  };
  // Where the value is not the double nearest to the decimal text, the
  // steps of the conversion decide it: the integer digits and the fraction
  // digits are accumulated apart and joined by one division, and the
  // exponent is applied one power of ten at a time.
  const Case cases[] = {
      {"1.5", 0x3ff8000000000000, ""},
      {"0.1", 0x3fb999999999999a, ""},
      {".5", 0x3fe0000000000000, ""},
      {"1.", 0x3ff0000000000000, ""},
      {"0777.5", 0x40884c0000000000, ""},  // decimal, not octal
      {"2.5f", 0x4004000000000000, ""},
      {"2.5F", 0x4004000000000000, ""},
      {"2.5l", 0x4004000000000000, ""},
      {"2.5L", 0x4004000000000000, ""},
      {"1e23", 0x44b52d02c7e14af6, ""},
      {"1e-5", 0x3ee4f8b588e368f1, ""},
      {"6.02214076e23", 0x44dfe185ca57c517, ""},
      {"1e308", 0x7fe1ccf385ebc8a0, ""},
      {"9007199254740993.0", 0x4340000000000000, ""},  // the tie goes to even
      // One above the nearest double.
      {"3.4028235e38", 0x47efffffe54daff9, ""},
      {"191.82490e-3", 0x3fc88db7e4077bf6, ""},
      // One below the nearest double.
      {"1.17549435e-38", 0x380fffffff9fdba7, ""},
      {"123456789012345678901234567890.0", 0x45f8ee90ff6c373d, ""},
      {"138.74606e-32", 0x39bc241b78fa406a, ""},
      {"1e-300", 0x01a56e1fc2f8f358, ""},
      // An exponent of magnitude 310 is still applied; the result is
      // subnormal.
      {"1e-310", 0x000012688b70e62b, ""},
      // Beyond 310 the exponent is not applied.
      {"1.5e400", 0x3ff8000000000000, "exponent overflow in real"},
      {"1e-311", 0x3ff0000000000000, "exponent overflow in real"},
      {"0e999", 0x0000000000000000, "exponent overflow in real"},
      {"1e99999999999999999999", 0x3ff0000000000000, "exponent overflow in real"},
      // A value past the largest double is reported and kept finite.
      {"1e310", 0x7fefffffffffffff, "exponent overflow in real"},
      {"1.7976931348623157e308", 0x7fefffffffffffff, "exponent overflow in real"},
      {"1e", 0x3ff0000000000000, "missing exponent in real"},
      {"1e+", 0x3ff0000000000000, "missing exponent in real"},
      {"1e-f", 0x3ff0000000000000, "missing exponent in real"},
      {"2.5fl", 0x4004000000000000, "bad real constant 2.5fl"},
      {"1.2.3", 0x3ff3333333333333, "bad real constant 1.2.3"},
      {"1e5e5", 0x40f86a0000000000, "bad real constant 1e5e5"},
      {"1.5x", 0x3ff8000000000000, "bad real constant 1.5x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto [bits, message] = convert(c.text);
    EXPECT_EQ(bits, c.bits) << std::hex << bits;
    EXPECT_EQ(message, c.message);
  }
}

TEST_F(FloatConstantsTest, VeryLongDigitStringsStayFinite) {
  // 400 fraction digits: the digits past the 308th are below what a double
  // holds, and the value stays a third.
  auto [bits, message] = convert("0." + std::string(400, '3'));
  EXPECT_EQ(bits, 0x3fd5555555555554u);
  EXPECT_EQ(message, "");
  // 401 integer digits pass the largest double.
  std::tie(bits, message) = convert("1" + std::string(400, '0') + ".0");
  EXPECT_EQ(bits, 0x7fefffffffffffffu);
  EXPECT_EQ(message, "exponent overflow in real");
}

TEST_F(FloatConstantsTest, PowersOfTenAndScaling) {
  // The table holds the doubles nearest to the powers of ten.
  const double powers[] = {1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256};
  for (std::size_t i = 0; i < parser::POWER_OF_TEN_TABLE.size(); ++i)
    EXPECT_EQ(parser::POWER_OF_TEN_TABLE[i], powers[i]) << i;

  EXPECT_EQ(parser::scale_by_power_of_ten(0.0, 300), 0.0);
  EXPECT_EQ(parser::scale_by_power_of_ten(1.5, 0), 1.5);
  EXPECT_EQ(parser::scale_by_power_of_ten(3.0, 3), 3000.0);
  EXPECT_EQ(parser::scale_by_power_of_ten(3000.0, -3), 3.0);
  // 300 = 256 + 32 + 8 + 4: the bits from the lowest, then 1e256.
  EXPECT_EQ(parser::scale_by_power_of_ten(1.0, 300), 1.0 * 1e4 * 1e8 * 1e32 * 1e256);
  EXPECT_EQ(parser::scale_by_power_of_ten(1.0, -300), 1.0 / 1e4 / 1e8 / 1e32 / 1e256);
}

}  // namespace
