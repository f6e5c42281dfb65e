/*
 * Checks string joining, character search, number formatting, the unpacking of a double and the
 * partial freeing of a list against literal results. Each test builds its own data, and the calls
 * work in place on buffers the test owns. Number texts are read through the returned length, since
 * a full buffer leaves no room for a zero behind the digits.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "codegen/strlib/strlib.h"
#include "support/alloc.h"

namespace {

TEST(ConcatStrings, JoinsAndReturnsTheZeroSoCallsChain) {
  char buffer[32];
  std::memset(buffer, 'x', sizeof buffer);
  char* end = strlib::concat_strings(buffer, {"ld", " ", "a,#", "5"});
  EXPECT_STREQ(buffer, "ld a,#5");
  EXPECT_EQ(end, buffer + 7);
  // The second call starts on the zero at offset 7 and overwrites it. Its span is the 25 bytes
  // still left; passing the full 32 again would let it run past the buffer.
  end = strlib::concat_strings(std::span(end, buffer + sizeof buffer), {";", "x"});
  EXPECT_STREQ(buffer, "ld a,#5;x");
  EXPECT_EQ(*end, '\0');

  EXPECT_EQ(strlib::concat_strings(buffer, {}), buffer);   // only the zero byte
  EXPECT_EQ(buffer[0], '\0');
}

TEST(ConcatStrings, NeverWritesPastTheBuffer) {
  std::array<char, 8> buffer;
  buffer.fill('g');
  // Six bytes hold five characters and the zero, so "defgh" is cut after "de".
  char* end = strlib::concat_strings(std::span(buffer).first(6), {"abc", "defgh"});
  EXPECT_STREQ(buffer.data(), "abcde");
  EXPECT_EQ(end, buffer.data() + 5);
  EXPECT_EQ(buffer[6], 'g');   // the bytes behind the buffer stay
  EXPECT_EQ(buffer[7], 'g');
  // An empty span has no room even for the zero, so nothing is written and its null start comes
  // back.
  EXPECT_EQ(strlib::concat_strings(std::span<char>(), {"a"}), nullptr);
}

TEST(CharIndex, FirstOccurrenceOrLength) {
  EXPECT_EQ(strlib::char_index("L5:\tld", ':'), 2u);
  EXPECT_EQ(strlib::char_index("a,b,c", ','), 1u);
  EXPECT_EQ(strlib::char_index("abc", 'z'), 3u);
  EXPECT_EQ(strlib::char_index("abc", '\0'), 3u);
  EXPECT_EQ(strlib::char_index("", 'a'), 0u);
}

// The value is a bit pattern that the width and the sign of the base interpret: 0xFFFF as SHORT is
// "-1" in base -10 but "65535" in base 10. Base 0 means signed decimal.
struct NumberCase {
  enum Width { LONG, SHORT } width;
  std::uint32_t value;
  int base;
  const char* text;
};

TEST(NumberToText, SignBaseAndWidth) {
  const NumberCase cases[] = {
      {NumberCase::SHORT, 0xFFFF, -10, "-1"},
      {NumberCase::SHORT, 0xFFFF, 16, "ffff"},
      {NumberCase::SHORT, 0xFFFF, 0, "-1"},
      {NumberCase::SHORT, 0xFFFF, 10, "65535"},
      {NumberCase::SHORT, 0x8000, -10, "-32768"},
      {NumberCase::SHORT, 64, 8, "100"},
      {NumberCase::SHORT, 35, 36, "z"},
      {NumberCase::LONG, 0, -10, "0"},
      {NumberCase::LONG, 0, 2, "0"},
      {NumberCase::LONG, 0xFFFFFFFF, -10, "-1"},
      {NumberCase::LONG, 0xFFFFFFFF, 10, "4294967295"},
      {NumberCase::LONG, 0x80000000, 0, "-2147483648"},
      {NumberCase::LONG, 0x80000000, -16, "-80000000"},
      {NumberCase::LONG, 0xFFFFFFFF, 2, "11111111111111111111111111111111"},
      {NumberCase::LONG, 0xFFFFFFFF, -2, "-1"},
      {NumberCase::LONG, 1234, 1, "1234"},     // a base of one counts as ten
      {NumberCase::LONG, 255, -16, "ff"},      // signed base, positive value: no sign
  };
  for (const NumberCase& c : cases) {
    std::array<char, strlib::NUMBER_TEXT_MAX> out{};
    std::size_t n = c.width == NumberCase::SHORT
                        ? strlib::short_to_base(out, static_cast<std::uint16_t>(c.value), static_cast<std::int16_t>(c.base))
                        : strlib::long_to_base(out, static_cast<std::int32_t>(c.value), c.base);
    EXPECT_EQ(std::string(out.data(), n), c.text) << c.value << " base " << c.base;
  }
  std::array<char, strlib::NUMBER_TEXT_MAX> out{};
  EXPECT_EQ(std::string(out.data(), strlib::int_to_base(out, -300, 0)), "-300");
  // The leading digits are kept, and the count is what was stored, not the six digits the number
  // needs.
  std::array<char, 3> small{};
  EXPECT_EQ(strlib::long_to_base(small, 123456, 10), 3u);   // cut, never overrun
  EXPECT_EQ(std::string(small.data(), 3), "123");
}

std::array<std::uint8_t, 8> host_bytes(double value) { return std::bit_cast<std::array<std::uint8_t, 8>>(value); }

TEST(UnpackDouble, ExponentAndMantissaWithHiddenBit) {
  auto one = host_bytes(1.0);
  EXPECT_EQ(strlib::unpack_double(one), 1);
  EXPECT_EQ(one, (std::array<std::uint8_t, 8>{0x00, 0x80, 0, 0, 0, 0, 0, 0}));

  auto minus_three = host_bytes(-3.0);   // -1.5 * 2^1
  EXPECT_EQ(strlib::unpack_double(minus_three), 2);
  EXPECT_EQ(minus_three, (std::array<std::uint8_t, 8>{0x80, 0xC0, 0, 0, 0, 0, 0, 0}));

  // The lowest mantissa bits travel across byte borders.
  auto fine = host_bytes(std::bit_cast<double>(std::uint64_t{0x3FF00000000000FFu}));
  EXPECT_EQ(strlib::unpack_double(fine), 1);
  // The 53 mantissa bits sit at the top of 56, a shift by three: 0xFF becomes 0x7F8, split into 07
  // and F8.
  EXPECT_EQ(fine, (std::array<std::uint8_t, 8>{0x00, 0x80, 0, 0, 0, 0, 0x07, 0xF8}));

  // Zero has no hidden bit to add, so exponent and bytes all stay zero.
  auto zero = host_bytes(0.0);
  EXPECT_EQ(strlib::unpack_double(zero), 0);
  EXPECT_EQ(zero, (std::array<std::uint8_t, 8>{}));
}

// The link has to be the first member, because checked_alloc stores it in the first word of the
// block.
struct Block {
  Block* next;
};

TEST(FreeListUntil, StopsAtTheMarkOrAtTheEnd) {
  Block* chain = nullptr;
  Block* mark = nullptr;
  for (int i = 0; i < 4; ++i) {
    chain = static_cast<Block*>(support::checked_alloc(sizeof(Block), chain));
    if (i == 1) mark = chain;
  }
  // chain: 3 -> 2 -> 1 (mark) -> 0
  EXPECT_EQ(strlib::free_list_until(chain, mark), mark);
  // The mark was returned unfreed, so it can head a second call that releases the remaining two
  // blocks.
  EXPECT_EQ(strlib::free_list_until(mark, nullptr), nullptr);
  Block* lone = static_cast<Block*>(support::checked_alloc(sizeof(Block), nullptr));
  EXPECT_EQ(strlib::free_list_until(lone, reinterpret_cast<void*>(&chain)), nullptr);   // stop never met
}

}  // namespace
