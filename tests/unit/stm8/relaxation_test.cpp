// Branch relaxation over passes: widening, the opposite branch over a jump,
// reuse of an earlier jump, shortening of jp and call, and the relocation
// entries of jumps to places only the linker knows.
#include <fstream>
#include <iterator>

#include "assembler/stm8/encoder.h"
#include "tests/unit/stm8/stm8_fixture.h"

namespace {

using namespace stm8_test;
using assembler::stm8::RELAXATION_PASS_LIMIT;
using Messages = std::vector<std::string>;

struct RelaxCase {
  const char* name;
  std::vector<std::string> program;
  const char* bytes;  // of .text up to the ds, which fills with zeros
};

// name, program, expected start of .text
const RelaxCase RELAXED[] = {
    {"forward jra in reach", {"jra l", "ds 125", "l:"}, "20 7D"},
    // Forward targets are judged by the previous pass, which saw the wide form.
    {"forward jra stays wide", {"jra l", "ds 126", "l:"}, "AC 82 00 82"},
    {"forward jra widens to jpf", {"jra l", "ds 200", "l:"}, "AC CC 00 CC"},
    {"forward jra widens to jp", {"scross off", "jra l", "ds 200", "l:"}, "CC 00 CB"},
    {"backward jra at the edge", {"l:", "ds 126", "jra l"}, "<126> 20 80"},
    {"backward jra widens", {"l:", "ds 127", "jra l"}, "<127> AC 00 00 00"},
    {"conditional over jp", {"scross off", "jrne l", "ds 200", "l:"}, "27 03 CC 00 CD"},
    {"conditional over jpf", {"jrne l", "ds 200", "l:"}, "27 04 AC CE 00 CE"},
    {"prefixed conditional", {"scross off", "jrh l", "ds 200", "l:"}, "90 28 03 CC 00 CE"},
    {"callr widens to call", {"callr l", "ds 200", "l:"}, "CD 00 CB"},
    {"jrf never widens", {"jrf l", "ds 20", "l:"}, "21 14"},
    {"second branch reuses the jump",
     {"scross off", "jrne l", "nop", "jreq l", "ds 200", "l:"}, "27 03 CC 00 D0 9D 27 FA"},
    {"explicit jp is reused", {"scross off", "jp l", "jrne l", "ds 200", "l:"}, "CC 00 CD 26 FB"},
    {"jp is not reused with scross", {"jp l", "jrne l", "ds 200", "l:"}, "CC 00 D1 27 04 AC D1 00 D1"},
    {"jp shortens", {"jp l", "ds 10", "l:"}, "20 0A"},
    {"call shortens", {"call l", "ds 10", "l:"}, "AD 0A"},
    {"jpf shortens", {"jpf l", "ds 10", "l:"}, "20 0A"},
    {"jp stays long", {"jp l", "ds 200", "l:"}, "CC 00 CB"},
    {"btjt over jpf", {"btjt $5000,#3,l", "ds 200", "l:"}, "72 07 50 00 04 AC D1 00 D1"},
    {"btjt in reach", {"btjf $5000,#3,l", "ds 10", "l:"}, "72 07 50 00 0A"},
    // Sizes settle over passes: the jp is short once the branch is.
    {"chain settles", {"jp m", "jra l", "ds 120", "m:", "ds 100", "l:"}, "20 7C AC E2 00 E2"},
};

std::string expected_bytes(const char* text) {
  // "<n> rest": n zero bytes of a leading ds, then the rest.
  std::string out = text;
  if (out.empty() || out[0] != '<') return out;
  std::size_t close = out.find('>');
  int zeros = std::stoi(out.substr(1, close - 1));
  std::string prefix;
  for (int i = 0; i < zeros; ++i) prefix += "00 ";
  return prefix + out.substr(close + 2);
}

TEST_F(Stm8Test, RelaxesBranches) {
  for (const RelaxCase& c : RELAXED) {
    // A clean operand per case.
    reset_symbols(a);
    reset_sections(a);
    a.diagnostics.begin_operand();
    a.target.scross = true;
    EXPECT_EQ(run(c.program), Messages{}) << c.name;
    std::string expected = expected_bytes(c.bytes);
    EXPECT_EQ(text().substr(0, expected.size()), expected) << c.name;
  }
}

TEST_F(Stm8Test, WithoutRelaxationBranchesKeepTheirForm) {
  a.options.no_branch_optimization = 1;
  EXPECT_EQ(run({"jp l", "jra l", "ds 200", "l:"}), Messages{"2: value too large"});
  EXPECT_EQ(text().substr(0, 11), "CC 00 CD 20");
}

TEST_F(Stm8Test, BranchToAnotherSectionIsRefused) {
  EXPECT_EQ(run({"switch .data", "d:", "nop", "switch .text", "jra d"}), Messages{"5: bad relocatable expression"});
}

TEST_F(Stm8Test, BranchToExternalWidensWithRelocations) {
  external("ext");
  EXPECT_EQ(run({"scross off", "jrne ext", "call ext", "jra ext"}), Messages{});
  EXPECT_EQ(text(), "27 03 CC 00 00 CD 00 00 CC 00 00");
  // ext is symbol 2 (after .text): at each operand a marker (type 15, flag
  // 0) and a word (type 1).
  EXPECT_EQ(relocations(), "03 8F 02 00 81 02 01 8F 02 00 81 02 01 8F 02 00 81 02");
}

TEST_F(Stm8Test, FarJumpToExternalTakesPageAndWord) {
  external("ext");
  EXPECT_EQ(run({"jra ext"}), Messages{});
  EXPECT_EQ(text(), "AC 00 00 00");
  // A page() byte (type 6 with the value's upper three bytes), then a word.
  EXPECT_EQ(relocations(), "01 86 02 00 00 00 81 02");
}

TEST_F(Stm8Test, ExternalTargetOfBranchWithoutRelaxation) {
  a.options.no_branch_optimization = 1;
  external("ext");
  EXPECT_EQ(run({"jra ext"}), Messages{"1: bad relocatable expression"});
}

TEST_F(Stm8Test, AbsoluteTargetFromRelocatableCodeIsNotADisplacement) {
  // The distance to an absolute address is known only once the code is
  // placed: the branch becomes a jump.
  EXPECT_EQ(run({"jra $20"}), Messages{});
  EXPECT_EQ(text(), "AC 00 00 20");
}

TEST_F(Stm8Test, BitInstructionOnXbitSymbol) {
  SymbolEntry& flag = external("flag");
  flag.object_flags |= object_flag::BIT;
  EXPECT_EQ(run({"bset flag", "btjt flag,l", "l:"}), Messages{});
  EXPECT_EQ(text(), "72 10 00 00 72 00 00 00 00");
  // Type 9 at each opcode, covering the opcode and the address, with the
  // value's upper two bytes.
  EXPECT_EQ(relocations(), "01 89 02 00 00 01 89 02 00 00");
}

TEST_F(Stm8Test, BitOfAnExternalByte) {
  SymbolEntry& byte = external("port");
  byte.object_flags |= object_flag::REFERENCED;  // by the equ that made ready
  SymbolEntry& flag = lookup_symbol(a, "ready");
  flag.flags |= symbol_flag::BIT | symbol_flag::STANDS_FOR;
  flag.object_flags |= object_flag::DEFINED;
  flag.target = &byte;
  flag.value = 5;  // port * 8 + 5
  EXPECT_EQ(run({"bres ready"}), Messages{});
  EXPECT_EQ(text(), "72 1B 00 00");
  EXPECT_EQ(relocations(), "02 81 02");
}

TEST_F(Stm8Test, SchecksMarkWithoutBytes) {
  external("f");
  EXPECT_EQ(run({"nop", ".scheck f+2", "nop"}), Messages{});
  EXPECT_EQ(text(), "9D 9D");
  EXPECT_EQ(relocations(), "01 8F 02 01 00 00 00 02");
}

TEST_F(Stm8Test, ScrossOnOffAndPassStart) {
  EXPECT_EQ(run({"scross OFF", "jra l", "scross on", "jra l", "scross of", "ds 200", "l:"}), Messages{});
  EXPECT_EQ(text().substr(0, 20), "CC 00 CF AC CF 00 CF");
  EXPECT_TRUE(!a.target.scross);
  stm8_pass_hook(a);
  EXPECT_TRUE(a.target.scross);
}

// Every forward branch starts wide in the first pass; once they shrink, the
// code before each later branch has moved while its target still has the
// value of the previous pass. Judged in the previous layout, all of them
// shorten at once instead of a few more with every pass.
TEST_F(Stm8Test, ForwardBranchesSettleInFewPassesHoweverMany) {
  std::vector<std::string> program;
  for (int i = 0; i < 400; ++i) {
    std::string label = std::to_string(i);
    program.push_back(std::string("jrne l").append(label));
    program.push_back("nop");
    program.push_back(std::string("l").append(label).append(":"));
  }
  EXPECT_EQ(run(program), Messages{});
  EXPECT_LE(passes, 4);
  std::string expected;
  for (int i = 0; i < 400; ++i) expected.append(i == 0 ? "" : " ").append("26 01 9D");
  EXPECT_EQ(text(), expected);
}

// A jump whose shortening makes a later branch lose the jump it reused:
// the code alternates between two layouts and never settles.
TEST_F(Stm8Test, RelaxationThatNeverSettlesEndsWithAnError) {
  std::string path = ::testing::TempDir() + "stm8_never_settles.err";
  ASSERT_TRUE(a.diagnostics.output().open(path));
  std::vector<std::string> program = {"scross off", "f:", "ds 3", "jp g", "ds 121", "jra f", "jrne f", "g:", "nop"};
  EXPECT_EQ(run(program, 1000), Messages{});
  std::fflush(a.diagnostics.output().stream());
  std::ifstream file(path);
  std::string output{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(output, "#error ca8 t.s:9\tbranch relaxation does not converge\n");
  EXPECT_EQ(a.diagnostics.error_count(), 1);
  EXPECT_EQ(passes, RELAXATION_PASS_LIMIT + 2);
  a.diagnostics.output().finish(false);  // removes the file
}

}  // namespace
