// The output stage of cg8: the formatter's notation, sections and their
// directives, the external lists and the label counter.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "codegen/output/external_lists.h"
#include "codegen/output/formatter.h"
#include "codegen/output/sections.h"
#include "support/fatal.h"
#include "support/options.h"
#include "tests/unit/codegen/captured_output.h"

namespace codegen {
namespace {

// A generator whose output text() reads back.
class OutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::set_tool_name("cg8");
    init_default_sections(g_);
  }

  // Everything written since the last call.
  std::string text() { return output_.take(); }
  void reset_sections() { init_default_sections(g_); }

  Generator g_;
  CapturedOutput output_{g_};
};

TEST_F(OutputTest, NotationBecomesAssemblerLines) {
  const std::string odd_bytes = verbatim(std::string("a b;$<~%\x06`\0z", 12));
  struct Case {
    std::string format;
    std::vector<FormatArg> args;
    std::string expected;
  };
  const Case cases[] = {
      {" ld a,(L1,x);", {}, "\tld\ta,(L1,x)\n"},
      {"/ a comment; b c;", {}, "; a comment\n\tb\tc\n"},
      {"%p %p %p;", {"<@main", "f<x", "<!flag"}, "_main\tf_x\t_flag\n"},
      {"%p:;", {">21<obj"}, "L21_obj:\n"},
      {" jra %n;", {10}, "\tjra\tL21\n"},
      {" jra %n;", {64}, "\tjra\tL001\n"},
      {"$ { ~ >;", {}, "*\t~\t_\tL\n"},
      {"%i %u %o %l;", {0xFFFF, 0xFFFF, 8, -70000}, "-1\t65535\t10\t-70000\n"},
      {"%% %~ %x;", {}, "%\t~\t%x\n"},
      {"%I%O;", {}, "\t.dline\t\t.dopt\t\n"},
      {"\x0b a,#1;\x18#2;", {}, "\tld\ta,#1\n\tand\ta,#2\n"},
      {"\x07" "c~f;", {}, "\tcall\tc_f\n"},
      {"\x01\x01;", {}, "\n"},
      {"%p;", {odd_bytes}, std::string("a b;$<~%\x06`\0z\n", 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_TRUE(asm_printf(g_, c.format, std::span<const FormatArg>(c.args)));
    EXPECT_EQ(text(), c.expected);
  }
}

TEST_F(OutputTest, StateCarriesAcrossCalls) {
  // A "%" at the end of one text takes its specifier from the next, and the
  // argument from the next call.
  asm_printf(g_, " ld a,#%");
  asm_printf(g_, "u;", {300});
  EXPECT_EQ(text(), "\tld\ta,#300\n");
  // A fragment end stops the text; the rest is not written.
  EXPECT_FALSE(asm_printf(g_, " nop;` ld a,x;"));
  EXPECT_EQ(text(), "\tnop\n");
  // Nested texts take their arguments from the caller's list, in order.
  asm_printf(g_, "%p %u;", {"#%u,", 1, 2});
  EXPECT_EQ(text(), "#1,\t2\n");
}

TEST_F(OutputTest, LongBranchMakesItsLabelAndDefinesItAtTheLineEnd) {
  asm_printf(g_, " jrne\x05 %n;", {7});
  EXPECT_EQ(text(), "\tjrne\tL2\n\tjpf\tL7\nL2:\n");
  g_.run.scross_off = true;
  asm_printf(g_, " jreq\x05 %n;", {7});
  EXPECT_EQ(text(), "\tjreq\tL4\n\tjp\tL7\nL4:\n");
  g_.options.far_library = 1;
  asm_printf(g_, "\x07" "d~f;");
  EXPECT_EQ(text(), "\tcallf\td_f\n");
}

TEST_F(OutputTest, ArgumentsOfTheWrongKindAreAnInternalError) {
  EXPECT_THROW(asm_printf(g_, "%u", {"text"}), support::FatalError);
  EXPECT_TRUE(g_.run.error_flag);
  EXPECT_THROW(asm_printf(g_, "%p"), support::FatalError);
}

TEST_F(OutputTest, LabelsAreEvenAndTheCounterNeverWraps) {
  EXPECT_EQ(new_label(g_), 2);
  EXPECT_EQ(new_label(g_), 4);
  g_.labels.last = 0xFFFC;
  EXPECT_EQ(new_label(g_), 0xFFFE);
  EXPECT_THROW(new_label(g_), support::FatalError);
  EXPECT_TRUE(g_.run.error_flag);
}

TEST_F(OutputTest, SectionsAreDeclaredOnceAndSwitchedToAfterwards) {
  switch_section(g_, SECTION_TEXT);  // current at the start: nothing
  switch_section(g_, SECTION_CONST);
  switch_section(g_, SECTION_DATA);
  switch_section(g_, SECTION_CONST);
  switch_section(g_, SECTION_BSCT);
  switch_section(g_, SECTION_EEPROM);
  switch_section(g_, SECTION_BIT);
  switch_section(g_, SECTION_FBSS);
  switch_section(g_, SECTION_UBSCT);
  switch_section(g_, SECTION_DEBUG);
  EXPECT_EQ(text(),
            ".const:\tsection\t.text\n"
            "\tswitch\t.data\n"
            "\tswitch\t.const\n"
            "\tbsct\n"
            ".eeprom:\tsection\t.data\n"
            ".bit:\tsection\t.data,bit\n"
            ".fbss:\tsection\t.bss\n"
            "\tswitch\t.ubsct\n"
            "\tswitch\t.debug\n");
  // A negative identifier asks for a new instance.
  g_.sections.current = -1;
  switch_section(g_, SECTION_TEXT);
  EXPECT_EQ(text(), ".text:\tsection\t.text,new\n");
}

TEST_F(OutputTest, OptionsBindKindsToOtherSections) {
  g_.options.constants_in_code = 1;
  g_.options.no_bss = 1;
  reset_sections();
  switch_section(g_, SECTION_CONST);   // the text section: already current
  switch_section(g_, SECTION_FCONST);
  switch_section(g_, SECTION_DATA);
  switch_section(g_, SECTION_BSS);     // the data section: already current
  switch_section(g_, SECTION_FBSS);
  switch_section(g_, SECTION_FDATA);
  EXPECT_EQ(text(), "\tswitch\t.data\n.fdata:\tsection\t.data\n");
  // A const section record is ignored with -ct.
  select_user_section(g_, SYM_CONST, "rom");
  switch_section(g_, SECTION_CONST);
  EXPECT_EQ(text(), "\tswitch\t.text\n");
}

TEST_F(OutputTest, UserSectionsAreFoundByNameAndChecked) {
  select_user_section(g_, 0, "mydata");
  switch_section(g_, SECTION_DATA);
  select_user_section(g_, SECTION_UNINITIALISED | SYM_TINY, "zp");
  switch_section(g_, SECTION_UBSCT);
  select_user_section(g_, SYM_FUNCTION, "code");
  switch_section(g_, SECTION_TEXT);
  select_user_section(g_, 0, "");  // back to the default data section
  switch_section(g_, SECTION_DATA);
  select_user_section(g_, 0, "mydata");  // the current kind: written again
  switch_section(g_, SECTION_DATA);
  select_user_section(g_, SECTION_BIT_REQUEST, "flags");
  switch_section(g_, SECTION_BIT);
  EXPECT_EQ(text(),
            ".mydata:\tsection\t.data\n"
            ".zp:\tsection\t.ubsct\n"
            ".code:\tsection\t.text\n"
            "\tswitch\t.data\n"
            "\tswitch\t.mydata\n"
            ".flags:\tsection\t.data,bit\n");
  EXPECT_FALSE(g_.run.error_flag);

  testing::internal::CaptureStderr();
  select_user_section(g_, SYM_CONST | SYM_FAR, "a_very_long_section");
  select_user_section(g_, SYM_FUNCTION, "mydata");
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(messages,
            "#error cg8:0\tsection name too long: a_very_long_section\n"
            "#error cg8:0\tsection type conflict: mydata\n");
  switch_section(g_, SECTION_FCONST);
  EXPECT_EQ(text(), ".a_very_long_s:\tsection\t.text\n");
}

TEST_F(OutputTest, ExternalListsKeepEachNameOnceNewestFirst) {
  emit_runtime_call(g_, "lmul");
  asm_printf(g_, ";");
  note_runtime_routine(g_, "ladd;");
  note_runtime_routine(g_, "lmul?x");
  note_external_symbol(g_, "<f\x06$\x06L");
  note_external_symbol(g_, "<g\x06$\x06L");
  note_external_symbol(g_, "<f\x06$\x06L");
  write_external_lists(g_);
  EXPECT_EQ(text(),
            "\tcall\tc_lmul\n"
            "\txref\tc_ladd\n"
            "\txref\tc_lmul\n"
            "\txref\t_g$L\n"
            "\txref\t_f$L\n");
  g_.options.far_library = 1;
  write_external_lists(g_);
  EXPECT_EQ(text().substr(0, 14), "\txref\td_ladd\n\t");
  // The text of a call, as code in the function's buffer holds it.
  asm_printf(g_, routine_call_text(g_, "ldiv") + ";");
  EXPECT_EQ(text(), "\tcallf\td_ldiv\n");
  EXPECT_EQ(g_.externals.routines.back(), "ldiv");
}

}  // namespace
}  // namespace codegen
