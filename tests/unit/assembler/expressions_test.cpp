// Expression values, kinds and messages, as a table of cases over a small
// set of symbols.
#include <climits>

#include "assembler_fixture.h"

namespace assembler_test {
namespace {

// It lies above every kind used in the table, the largest being 0x81, so it cannot be taken for a
// real one.
constexpr int ERROR = 1000;  // kind column of a case that only checks the message

// The value column is not looked at when kind is ERROR. A case without an error text expects that
// nothing was latched.
struct Case {
  const char* text;
  std::int32_t value;
  int kind;
  const char* error = "";
  int base = 10;
};

// Arithmetic is on 32 bits and wraps: 4294967297 gives 1. Right shift and remainder treat operands
// as unsigned, so -1 >> 28 is 15, 7 % -2 is 7 and -7 % 2 is 1, yet division is signed, with 7 / -2
// being -3. A shift by 33 acts as a shift by 1. In base 16 a final B or D still marks the base, so
// "1B" is 1 and "12D" is 12. On an absolute value high() computes the byte at once; on lab1 it
// keeps 0x10 and adds 0x40 to the kind.
const Case CASES[] = {
    // Number notations.
    {"0FFh", 255, 0},
    {"0x0FF", 255, 0},
    {"$FF", 255, 0},
    {"$ ff", 255, 0},
    {"255", 255, 0},
    {"377q", 255, 0},
    {"@377", 255, 0},
    {"101b", 5, 0},
    {"%101", 5, 0},
    {"12", 18, 0, "", 16},
    {"1B", 1, 0, "", 16},
    {"1Bh", 27, 0, "", 16},
    {"12D", 12, 0, "", 16},
    {"0B", 0, 0, "", 16},
    {"4294967297", 1, 0},
    {"19b", 0, ERROR, "bad constant"},
    {"18q", 0, ERROR, "bad constant"},
    {"12k", 0, ERROR, "bad constant"},
    {"0x", 0, ERROR, "bad constant"},
    {"$", 0, ERROR, "bad constant"},
    {"%102", 0, ERROR, "bad constant"},
    // Character constants.
    {"'AB'", 0x4142, 0},
    {"\"A\"", 0x41, 0},
    {"'ABCD'", 0x41424344, 0},
    {"'ABCDE'", 0, ERROR, "bad character constant"},
    {"'AB", 0, ERROR, "bad string constant"},
    // Operators, precedence and grouping.
    {"1 + 2 * 3", 7, 0},
    {"8 - 2 - 1", 5, 0},
    {"(1 + 2) * 3", 9, 0},
    {"-1 >> 28", 15, 0},
    {"1 << 33", 2, 0},
    {"7 / -2", -3, 0},
    {"7 % -2", 7, 0},
    {"-7 % 2", 1, 0},
    {"0x80000000 / -1", INT_MIN, 0},
    {"0x7fffffff + 1", INT_MIN, 0},
    {"65536 * 65536", 0, 0},
    {"6 & 3 | 8 ^ 1", 11, 0},
    {"3 <> 4", 1, 0},
    {"3 != 3", 0, 0},
    {"3 = 3", 1, 0},
    {"3 == 4", 0, 0},
    {"-1 < 0", 1, 0},
    {"2 <= 2 && 3 >= 4", 0, 0},
    {"0 || 5", 1, 0},
    {"!0 + !7", 1, 0},
    {"~0", -1, 0},
    {"-3 * 2", -6, 0},
    {"5 / 0", 0, ERROR, "zero divide"},
    {"5 % 0", 0, ERROR, "zero divide"},
    // Byte operators of absolute values.
    {"high(0x1234)", 0x12, 0},
    {"HIGH(0x1234)", 0x12, 0},
    {"low(0x1234)", 0x34, 0},
    {"<0x1234", 0x34, 0},
    {"<0x1234 + 1", 0x35, 0},
    {">0x1234", 0x1234, 0},
    {"page(0x123456)", 0x12, 0},
    {"page(-1)", 0xFFFF, 0},
    {"strlen(\"abc\")", 3, 0},
    {"strlen(5)", 0, ERROR, "syntax error"},
    {"phigh(5)", 0, ERROR, "bad relocatable expression"},
    // Symbols: lab1/lab2 in .text (section 1), dat in .data (2), zp in
    // .bsct, far in a long section, ext external, abs5 absolute.
    {"lab2 - lab1", 0x20, 0},
    {"lab1 + 2", 0x12, 1},
    {"2 + lab1", 0x12, 1},
    {"lab1 - 1", 0x0F, 1},
    {"abs5 * 2", 10, 0},
    {"zp", 2, 2},
    {"zp + 1", 3, 2},
    {"far", 8, 3},
    {"ext + 4", 4, 1},
    {"undef", 0, 1},
    {"*", 0x40, 1},
    {"lab2 - *", -0x10, 0},
    {"lit1 * 2", 8, 0},
    {"lab1 - ext", 0, ERROR, "bad relocatable expression"},
    {"undef - lab1", 0, ERROR, "bad relocatable expression"},
    {"lab1 - dat", 0, ERROR, "bad relocatable expression"},
    {"lab1 + lab2", 0, ERROR, "bad relocatable expression"},
    {"(lab1 + 1) * 2", 0, ERROR, "bad relocatable expression"},
    {"lab1 / 0", 0, ERROR, "bad relocatable expression"},
    {"-lab1", 0, ERROR, "bad relocatable expression"},
    {"+lab1", 0, ERROR, "bad relocatable expression"},
    // Address operators on relocatable values.
    {"high(lab1)", 0x10, 0x41},
    {"page(ext)", 0, 0x81},
    {"phigh(lab1)", 0x10, 0x51},
    {"plow(lab1)", 0x10, 0x11},
    {"plow(lab1) + 1", 0x11, 0x11},
    {"low(lab1)", 0x10, 2},
    {"<lab1", 0x10, 2},
    {"low(plow(lab1))", 0x10, 2},
    {"high(lab1) + 1", 0, ERROR, "bad relocatable expression"},
    {"high(high(lab1))", 0, ERROR, "bad relocatable expression"},
    {"high(plow(lab1))", 0, ERROR, "bad relocatable expression"},
    {"low(page(lab1))", 0, ERROR, "bad relocatable expression"},
    {"phigh(plow(lab1))", 0, ERROR, "bad relocatable expression"},
    {"high(lab2) - high(lab1)", 0, ERROR, "bad relocatable expression"},
    // Malformed.
    {"(1", 0, ERROR, "syntax error"},
    {")", 0, ERROR, "syntax error"},
    {"", 0, ERROR, "syntax error"},
    {"1 +", 0, ERROR, "syntax error"},
};

// Defines the symbols that the cases name. The offsets differ from one another, so a result shows
// which symbol it came from.
class ExpressionTest : public AssemblerTest {
 protected:
  ExpressionTest() {
    SectionEntry& text = *a.sections.text;
    label("lab1", 0x10, &text);
    label("lab2", 0x30, &text);
    label("dat", 4, &section_named(".data"));
    label("zp", 2, &section_named(".bsct"));
    SectionEntry& far_section = a.sections.create("fardata", section_attribute::LONG, 0);
    label("far", 8, &far_section);
    external("ext");
    absolute_symbol("abs5", 5);
    // A literal symbol stands for its text, not for a computed value: "lit1 * 2" is read as 2+3*2
    // and gives 8, where a value of 5 would give 10.
    SymbolEntry& literal = lookup_symbol(a, "lit1");
    literal.flags |= symbol_flag::LITERAL;
    literal.object_flags |= object_flag::DEFINED;
    literal.text = "2+3";
    // Gives "*" a value of its own, so that "lab2 - *" is 0x30 - 0x40 = -0x10. The labels above
    // have explicit values and do not depend on it.
    text.location = 0x40;
  }
};

TEST_F(ExpressionTest, ValuesKindsAndMessages) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.text);
    // Set for every case, so that a case in base 16 does not change how the next one reads its
    // numbers.
    a.lexer.default_base = c.base;
    ExpressionValue value = evaluate(c.text);
    // Taking the message also empties the latch, so an expected error does not hide that of the
    // next case.
    std::string error = latched();
    EXPECT_EQ(error, c.error);
    if (c.kind == ERROR) continue;
    EXPECT_EQ(value.value, c.value);
    EXPECT_EQ(value.kind, c.kind);
    // A parser that stopped early could still give the right value, so the next token must be the
    // end of the statement.
    EXPECT_EQ(asm_next_token(a).code, TokenCode::End) << "expression not read to its end";
  }
}

// An external is known by its symbol and has section 0, whereas "*" has a section but no symbol.
// The encoder needs one or the other to say what the offset is relative to.
TEST_F(ExpressionTest, RelocatableValuesKeepTheirSymbolAndSection) {
  ExpressionValue offset = evaluate("4 + ext");
  EXPECT_EQ(offset.symbol, a.symbols.find("ext", 0));
  EXPECT_EQ(offset.section, 0);
  ExpressionValue here = evaluate("*");
  EXPECT_EQ(here.symbol, nullptr);
  EXPECT_EQ(here.section, a.sections.text->number);
  ExpressionValue data = evaluate("dat + 1");
  EXPECT_EQ(data.section, section_named(".data").number);
  EXPECT_TRUE(evaluate("abs5").symbol != nullptr) << "absolute symbols stay visible to the encoder";
}

// The division fails first and takes the latch; the product of a relocatable value, an error by
// itself, then leaves the message as it is.
TEST_F(ExpressionTest, OnlyTheFirstErrorOfALineIsKept) {
  evaluate("5 / 0 + lab1 * 2");
  EXPECT_EQ(latched(), "zero divide");
}

TEST_F(ExpressionTest, FirstPassLatchesNothing) {
  a.pass = 0;
  evaluate("5 / 0");
  EXPECT_EQ(latched(), "");
}

// The chain runs from alias over middle to ext, and the result must name ext, not a symbol on the
// way. The value is alias's own 2 plus 1. The use must also mark alias as referenced, although the
// result no longer names it.
TEST_F(ExpressionTest, SymbolStandingForAnotherRefersToItsFinalTarget) {
  SymbolEntry& ext = lookup_symbol(a, "ext");
  SymbolEntry& middle = lookup_symbol(a, "middle");
  middle.flags |= symbol_flag::STANDS_FOR;
  middle.object_flags |= object_flag::DEFINED;
  middle.target = &ext;
  SymbolEntry& alias = lookup_symbol(a, "alias");
  alias.flags |= symbol_flag::STANDS_FOR;
  alias.object_flags |= object_flag::DEFINED;
  alias.target = &middle;
  alias.value = 2;
  ExpressionValue value = evaluate("alias + 1");
  EXPECT_EQ(value.symbol, &ext);
  EXPECT_EQ(value.value, 3);
  EXPECT_EQ(value.kind, value_kind::RELOCATABLE);
  EXPECT_TRUE(alias.is_referenced());

  // A cycle of symbols standing for each other ends.
  ext.flags |= symbol_flag::STANDS_FOR;
  ext.target = &alias;
  // This closes the ring alias, middle, ext, alias. No result is checked: the test passes by
  // returning from the call.
  evaluate("alias");
}

// With the option set, a name neither defined nor declared is an error where it is used. ext is
// declared public and so is accepted, and pass 0 stays silent because a definition may still
// follow.
TEST_F(ExpressionTest, UndefinedSymbolsAtEachUseWithU) {
  a.options.undefined_each_use = 1;
  evaluate("undef + 1");
  EXPECT_EQ(latched(), "symbol undef not defined");
  evaluate("ext + 1");
  EXPECT_EQ(latched(), "");
  a.pass = 0;
  evaluate("undef");
  EXPECT_EQ(latched(), "");
}

TEST_F(ExpressionTest, FirstReferenceRecordsThePosition) {
  a.position = {a.file_names.intern("main.s"), 12};
  evaluate("undef");
  a.position.line = 20;
  evaluate("undef");
  const SymbolEntry& undef = *a.symbols.find("undef", 0);
  EXPECT_EQ(undef.first_reference, 12);
  EXPECT_EQ(a.file_names.name(undef.file), "main.s");
  EXPECT_TRUE(undef.is_referenced());
}

// For absolute values the signed test reaches down to -256, not -128, and both tests end at 255.
// For relocatable ones the kind decides: 0 in an ordinary section is refused because its final
// address is open, while 0x1234 passes under HIGH, PHIGH or PAGE, which each select a single byte.
// PLOW does not pass.
TEST(ByteFit, OnePredicateForEncoderAndExpressions) {
  using assembler::ExpressionValue;
  namespace kind = assembler::value_kind;
  struct FitCase {
    ExpressionValue value;
    bool signed_fit;
    bool unsigned_fit;
  };
  const FitCase cases[] = {
      {{-256, nullptr, 0, kind::ABSOLUTE}, true, false},
      {{-257, nullptr, 0, kind::ABSOLUTE}, false, false},
      {{255, nullptr, 0, kind::ABSOLUTE}, true, true},
      {{256, nullptr, 0, kind::ABSOLUTE}, false, false},
      {{0, nullptr, 1, kind::RELOCATABLE}, false, false},
      {{0, nullptr, 1, kind::ZERO_PAGE}, true, true},
      {{0, nullptr, 1, kind::LONG}, false, false},
      {{0x1234, nullptr, 1, kind::RELOCATABLE | kind::HIGH}, true, true},
      {{0x1234, nullptr, 1, kind::RELOCATABLE | kind::PHIGH}, true, true},
      {{0x1234, nullptr, 1, kind::RELOCATABLE | kind::PAGE}, true, true},
      {{0x1234, nullptr, 1, kind::RELOCATABLE | kind::PLOW}, false, false},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value.value << " kind " << int(c.value.kind));
    EXPECT_EQ(assembler::fits_signed_byte(c.value), c.signed_fit);
    EXPECT_EQ(assembler::fits_unsigned_byte(c.value), c.unsigned_fit);
  }
}

// funa_helper reads from the current statement, so statement() must come first. It takes a number,
// a symbol or "*", but no parenthesis: "(1)" returns 0 and latches a syntax error. For lab2 and
// "*" the result is the plain offset, with no kind or section beside it.
TEST_F(ExpressionTest, FunaTakesOneTerm) {
  struct FunaCase {
    const char* text;
    std::int32_t value;
    const char* error;
  };
  const FunaCase cases[] = {
      {"$1f", 0x1f, ""}, {"@17", 15, ""}, {"%11", 3, ""}, {"42", 42, ""},
      {"lab2", 0x30, ""}, {"*", 0x40, ""}, {"(1)", 0, "syntax error"},
  };
  for (const FunaCase& c : cases) {
    SCOPED_TRACE(c.text);
    statement(c.text);
    EXPECT_EQ(funa_helper(a), c.value);
    EXPECT_EQ(latched(), c.error);
  }
}

}  // namespace
}  // namespace assembler_test
