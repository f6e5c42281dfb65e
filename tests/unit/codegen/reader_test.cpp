// The reader's pieces that lit tests see only in part: the type tables and
// their invariants, float repacking against the host's IEEE conversion, the
// mapping of space words, and internal name texts.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "codegen/generator.h"
#include "codegen/reader/data_items.h"
#include "codegen/reader/names.h"
#include "codegen/reader/space_modifiers.h"
#include "codegen/tables/type_tables.h"
#include "include/ir_io.h"
#include "support/options.h"

namespace codegen {
namespace {

// Checks properties that have to hold for whole tables or ranges of values, and pins single
// results where a rule has exceptions. The type tables are tested both as built and after
// keep_char_arguments, which patches them in place. Float constants are repacked into four bytes
// and compared with what the host's own conversion gives when it rounds toward zero. Space words
// are mapped to flags by a generator that has first been told of two modifiers, since the order of
// those declarations decides which bit belongs to which. Internal names are built from scope
// number, flags and spelling and compared in their displayed form.
TEST(TypeTables, RepresentationsAreFixedPointsOfTheSameSize) {
  for (const TypeTables& tables : {TypeTables{}, [] {
                                     TypeTables patched;
                                     patched.keep_char_arguments();
                                     return patched;
                                   }()}) {
    for (std::uint8_t code = 0; code < TYPE_CODES; ++code) {
      SCOPED_TRACE(static_cast<int>(code));
      std::uint8_t rep = tables.representation[code];
      EXPECT_EQ(tables.representation[rep], rep);
      EXPECT_EQ(tables.size[rep], tables.size[code]);
      // Promotion lands on a promoted type and never narrows.
      std::uint8_t promoted = tables.promotion[code];
      EXPECT_EQ(tables.promotion[promoted], promoted);
      EXPECT_GE(tables.size[promoted], tables.size[code]);
    }
  }
}

TEST(TypeTables, CharArgumentsPatchExactlyTheCharTypes) {
  TypeTables tables;
  tables.keep_char_arguments();
  for (std::uint8_t code = 0; code < TYPE_CODES; ++code) {
    bool char_type = code == TYPE_CHAR || code == TYPE_UCHAR || code == TYPE_BITS8;
    EXPECT_EQ(tables.size[code], char_type ? 1 : TYPE_SIZE_TABLE[code]) << static_cast<int>(code);
    // Comparing two truth values checks both directions: a char type has to differ from the
    // built-in table, and another type must not.
    EXPECT_EQ(tables.promotion[code] != PROMOTION_TABLE[code], char_type) << static_cast<int>(code);
  }
  EXPECT_EQ(tables.promotion[TYPE_CHAR], TYPE_CHAR);
  // A bit field does not promote to itself but to the plain unsigned type of the same size,
  // whereas TYPE_CHAR stays as it is.
  EXPECT_EQ(tables.promotion[TYPE_BITS8], TYPE_UCHAR);
  // Double is the float everywhere.
  EXPECT_EQ(tables.size[TYPE_DOUBLE], tables.size[TYPE_FLOAT]);
  EXPECT_EQ(tables.representation[TYPE_DOUBLE], TYPE_FLOAT);
  EXPECT_EQ(tables.promotion[TYPE_DOUBLE], TYPE_FLOAT);
}

TEST(TypeTables, WideLongBitFieldsAreMaterialisedAsLongs) {
  TypeTables tables;
  // The last argument is the field's width. 16 bits still fit into a two-byte unsigned int, and 17
  // bits are the first width that needs the four-byte long.
  EXPECT_EQ(tables.promote(make_type_word(TYPE_BITS32, 3, 16)), TYPE_UINT);
  EXPECT_EQ(tables.size_of(make_type_word(TYPE_BITS32, 3, 16)), 2u);
  EXPECT_EQ(tables.promote(make_type_word(TYPE_BITS32, 3, 17)), TYPE_ULONG);
  EXPECT_EQ(tables.size_of(make_type_word(TYPE_BITS32, 0, 32)), 4u);
  EXPECT_EQ(tables.size_of(make_type_word(TYPE_BITS16, 0, 16)), 2u);
}

// The host's IEEE conversion with the rounding the generator uses: toward zero.
std::uint32_t host_single(double value) {
  std::fesetround(FE_TOWARDZERO);
  // The volatile variables keep the compiler from working out the conversion beforehand or moving
  // it past the fesetround calls, where another rounding mode would apply.
  volatile double in = value;
  volatile float out = static_cast<float>(in);
  // The rounding mode belongs to the whole thread, so it goes back to nearest before other code
  // computes with floats.
  std::fesetround(FE_TONEAREST);
  return std::bit_cast<std::uint32_t>(static_cast<float>(out));
}

std::uint32_t repacked_single(double value) {
  auto image = repack_float_constant(ir::double_bytes(value), false);
  EXPECT_EQ(image.size(), 4u);
  // The image has its most significant byte first: 1.0 arrives as 3F 80 00 00 and becomes
  // 0x3F800000.
  return (std::uint32_t{image[0]} << 24) | (std::uint32_t{image[1]} << 16) | (std::uint32_t{image[2]} << 8) | image[3];
}

TEST(FloatRepacking, MatchesTheHostConversionBitForBit) {
  // The edges sit where formats change. Rounded toward zero, 1e39 becomes the largest finite float
  // and not infinity, 1e-40 becomes a subnormal, 1.5e-45 falls to the smallest subnormal of about
  // 1.4e-45, and 1e-45 falls to zero. The infinities stay infinite.
  const double edges[] = {0.0, -0.0, 1.0, -1.5, 1.1, -1.1, 3.14159265358979, 1e38, 3.4028235677973366e38,
                          1e39, -1e39, std::numeric_limits<double>::max(), 1.1754943508222875e-38,
                          1.1754942e-38, 1e-40, -1e-40, 1.5e-45, 1e-45, 1e-300, 4.9e-324,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double d : edges) EXPECT_EQ(repacked_single(d), host_single(d)) << d;
  // Every exponent, with mantissas from a fixed generator.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  // The fixed start value makes a failure repeatable. An exponent has 11 bits, so 20000 values
  // give about ten for each of the 2048 exponents.
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    double d = std::bit_cast<double>(state);
    // NaNs are left out because their payload bits need not agree with the host's; the next test
    // checks them by sign and by being NaN.
    if (std::isnan(d)) continue;
    ASSERT_EQ(repacked_single(d), host_single(d)) << std::hexfloat << d;
  }
}

TEST(FloatRepacking, NaNsStayNaNsAndDoublesStayWhole) {
  // A float keeps 23 of the 52 mantissa bits, so the low 29 are cut off. The second value has just
  // the lowest bit set, and plain cutting would turn it into an infinity; the third has bit 29
  // set, the lowest one that survives.
  for (std::uint64_t bits : {0x7FF8000000000000ull, 0xFFF0000000000001ull, 0x7FF0000020000000ull}) {
    std::uint32_t single = repacked_single(std::bit_cast<double>(bits));
    EXPECT_TRUE(std::isnan(std::bit_cast<float>(single))) << std::hex << bits;
    EXPECT_EQ(single >> 31, bits >> 63);
  }
  auto image = repack_float_constant(ir::double_bytes(-2.5), true);
  // -2.5 is -1.25 times 2, so the sign and the exponent 0x400 give C00 and the fraction .25 gives
  // 4. All eight bytes are kept.
  EXPECT_EQ(image, (std::vector<std::uint8_t>{0xC0, 0x04, 0, 0, 0, 0, 0, 0}));
}

class SpaceWords : public ::testing::Test {
 protected:
  void SetUp() override {
    support::set_tool_name("cg8");
    // Bits are handed out downwards in the order of these calls, so swapping them would swap the
    // meaning of 0x80 and 0x40 in the cases below.
    declare_space_modifier(g_, "eeprom");     // 0x80
    declare_space_modifier(g_, "interrupt");  // 0x40
  }
  Generator g_;
};

TEST_F(SpaceWords, MapToFlagsWithTheDroppingRules) {
  struct Case {
    std::uint16_t word;
    SymbolFlags flags;
  };
  // The bits 0x3000 are read as one field: 0x3000 means far, not page zero and near together. So
  // 0xB000, which is 0x8000 plus 0x3000, gives far and const.
  const Case cases[] = {
      {0x0000, 0},
      {0x8000, SYM_CONST},
      {0x1000, SYM_TINY},
      {0x9000, SYM_TINY},                    // const is dropped in page zero
      {0x2000, 0},                           // near is the default: dropped
      {0x3000, SYM_FAR},
      {0xB000, SYM_FAR | SYM_CONST},
      {0x8080, SYM_EEPROM},                  // eeprom data are not const
      {0x1080, SYM_EEPROM},                  // nor in page zero
      {0xC000, SYM_VOLATILE},
      {0x8800, SYM_CONST | SYM_FUNCTION},    // a function keeps const
      {0x0840, SYM_FUNCTION | SYM_INTERRUPT},
      {0x0600, SYM_NOSTACK | SYM_BUILTIN},
  };
  for (const Case& c : cases) EXPECT_EQ(map_space_flags(g_, c.word), c.flags) << std::hex << c.word;
  EXPECT_FALSE(g_.run.error_flag);
  testing::internal::CaptureStderr();
  // The unknown bit adds no flag and is reported on standard error. It comes after the error flag
  // check, which is meant for the valid words only.
  EXPECT_EQ(map_space_flags(g_, 0x0020), 0);  // a bit nobody announced
  EXPECT_NE(testing::internal::GetCapturedStderr().find("!unknown space modifier"), std::string::npos);
}

TEST_F(SpaceWords, SectionKindsAndPointerClasses) {
  EXPECT_EQ(data_section_kind(SYM_CONST | SYM_FAR), SECTION_FCONST);
  EXPECT_EQ(data_section_kind(SYM_CONST), SECTION_CONST);
  EXPECT_EQ(data_section_kind(SYM_EEPROM), SECTION_EEPROM);
  EXPECT_EQ(data_section_kind(SYM_FAR), SECTION_FDATA);
  EXPECT_EQ(data_section_kind(SYM_TINY), SECTION_BSCT);
  EXPECT_EQ(data_section_kind(0), SECTION_DATA);
  EXPECT_EQ(pointer_size_class(SYM_TINY), 2);
  EXPECT_EQ(pointer_size_class(SYM_FAR), 12);
  EXPECT_EQ(pointer_size_class(0), 5);
  // Page zero and far are dropped beside interrupt, but both pass through when they stand without
  // it.
  EXPECT_EQ(filter_space_flags(SYM_INTERRUPT | SYM_TINY | SYM_FAR), SYM_INTERRUPT);
  EXPECT_EQ(filter_space_flags(SYM_TINY | SYM_FAR), SYM_TINY | SYM_FAR);
}

TEST(InternalNames, CarryScopeSpaceAndKind) {
  struct Case {
    bool named;
    std::uint16_t number;
    std::uint8_t flags;
    const char* chars;
    const char* shown;
  };
  // The scope number is shown in octal with the lowest digit first: 9 is 11 either way round, and
  // 8, which is 10 in octal, appears as 01. A dot becomes $ with flags 0x81 but stays a dot with
  // flags 0.
  const Case cases[] = {
      {true, 0, 0x84, "main", "<@main"},
      {true, 0, 0x8E, "big", "f<&big"},
      {true, 0, 0x85, "d", "<^d"},
      {true, 0, 0x89, "x", "f<x"},
      {true, 9, 0x81, "s", ">11<s"},
      {true, 0, 0xA1, "b", "<!b"},
      {true, 0, 0x81, "f.L", "<f$L"},
      {true, 0, 0x00, "a.c", "<a.c"},
      {false, 8, 0x00, "", ">01"},
      {false, 0, 0x00, "", ""},
  };
  for (const Case& c : cases) {
    IrName name = internal_name(c.named, c.number, c.flags, c.chars);
    EXPECT_EQ(display_text(name.text), c.shown);
    EXPECT_EQ(name.raw, c.named ? c.chars : "");
  }
  EXPECT_TRUE(is_function_name(internal_name(true, 0, 0x84, "f").text));
  EXPECT_TRUE(is_bit_symbol(internal_name(true, 3, 0xA1, "@b").text));
  // The spelling starts with @, the same sign that marks a function in the displayed form, yet the
  // name does not count as one, since its flags are not those of a function.
  EXPECT_FALSE(is_function_name(internal_name(true, 0, 0x81, "@x").text));
}

}  // namespace
}  // namespace codegen
