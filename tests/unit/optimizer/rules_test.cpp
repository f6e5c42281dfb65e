// The rewrite rules one at a time: each case switches every rule off but
// the one it names, optimizes a small function and compares the lines. A
// case whose output equals its input shows a guard that stops the rule.
// That the rewrites keep what the code computes is checked by running the
// lit inputs before and after on the simulator (tests/sim/equiv8.py).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chunk_fixture.h"
#include "optimizer/optimizer.h"

namespace optimizer {
namespace {

using testing::lines_of;

// One row of the tables below. Rows for the same rule are often near twins: one shows the rewrite,
// the next adds a single line that reads a register or flag the rewrite would spoil. When a rule
// is loosened, the twin is the row that should fail.
struct RuleCase {
  // A letter and one digit. The letter's case makes no difference to which rule is switched on, so
  // "t1" sits in the same table row as "T0" and differs from it only in the bit.
  const char* rule;
  // Most rows end by storing their result in a named variable, because a ret uses only SP and a
  // register that is merely loaded before it counts as dead. A row of just "inc a" and "ret"
  // shrinks to "ret" under A3, and under L1 a last "ld a,_u" before the ret disappears. A new row
  // that leaves its result in a register would therefore test the removal of dead code and not the
  // rewrite it is meant for.
  std::vector<std::string> input;      // the function's lines, short form
  // Must list everything left, in order, as the comparison is exact. A label that nothing jumps to
  // any more is gone too: in the A2 row jrnc and incw x give way to rlcw x, which shifts the carry
  // into the cleared X, and L1 disappears with the jump. The markers FL: and VL: are not listed
  // either.
  std::vector<std::string> expected;   // what remains, short form
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase. It gives a failing row a readable name, the rule and its first line, where the default
// would dump the object's bytes. The check for an empty input is needed because front() on an
// empty vector is undefined.
void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.rule << ": " << (c.input.empty() ? "" : c.input.front()); }

// Builds the assembler text the reader expects from the short lines of a row. For the lines "clr
// a" and "ret" it yields "_f:", "FL:", tab "clr a", tab "ret" and "FL:", each on its own line. The
// blank between mnemonic and operands may stay, since the parser takes blanks as well as tabs
// there.
std::string text_of(const std::vector<std::string>& lines) {
  // The function's name stands before the opening marker, so it lies outside the function and its
  // line is kept as it is. The lines of the row have to come after the marker, because lines
  // before it are marked to be kept and no rewrite would show.
  std::string text = "_f:\nFL:\n";
  // Labels and comments start in the first column, all other lines get a tab. The test is on the
  // last character, so "OFST:\tset\t2" is indented as well. It still sets the frame size, but as a
  // text line it keeps that tab, which is why the expected lines of those rows begin with
  // "\tOFST:". "VL:" passes as a label and so can mark the load above it.
  for (const std::string& line : lines)
    text += (line.ends_with(':') || line.starts_with(';') ? "" : "\t") + line + "\n";
  // The closing marker ends the chunk, so that a single read takes in the whole function.
  return text + "FL:\n";
}

// Runs one row: allow a single rule, read the text as one chunk, optimize it and give the
// remaining lines as a string. Switching the other rules off keeps a row from passing or failing
// through the work of a neighbour, and lets the expected lines show intermediate forms that a full
// run would simplify further.
std::string optimized(const RuleCase& c) {
  // A new object for each row, so the frame size of one row cannot reach the next. The S6 rows
  // have no OFST line and work out with a frame of 0. There X is SP+1 when pushw y lowers SP by 2;
  // the address wanted is then the new SP, which is X-3, and the reload becomes "subw x,#3".
  Optimizer optimizer;
  // A set bit switches a rule off. Filling the table first means that a rule added later is off
  // here as well, without any change to this test.
  optimizer.rule_disable_table.fill(0xff);
  std::string id = c.rule;
  // The letter selects the byte and the digit the bit. For "B6" that is index 1 and 1 << 6 = 0x40,
  // which turns 0xff into 0xbf and leaves only this rule on. The digit has to be 0 to 7: with 8
  // the shifted bit falls outside the byte, the cast drops it, no rule would be switched on and
  // every row that expects a rewrite would fail.
  optimizer.rule_disable_table[static_cast<std::size_t>(std::tolower(id[0]) - 'a')] &=
      static_cast<std::uint8_t>(~(1u << (id[1] - '0')));
  LineReader input(text_of(c.input));
  // One call is enough, as the row holds one function and the chunk runs through its closing
  // marker. The parser's state is set up on the way, so a frame line at the head of a row is known
  // before any rule runs.
  optimizer.read_function_chunk(input);
  // The one rule may work on its own results: in A3 "subw sp,#4" and two "addw sp,#2" add up to 0
  // and all three lines go. What another rule would clean up stays visible. B7 turns a btjt on a
  // bit just set into "jra L1", yet the unreachable "inc _w" behind it remains, because removing
  // it is the work of B2.
  optimizer.optimize_chunk();
  // Gives the lines back in the short form of the tables, with one blank after the mnemonic, so
  // rows can be written alike on both sides.
  return lines_of(optimizer);
}

// Joins the expected lines in the form that optimized() returns. The label "_f:" is put in front
// because it belongs to the chunk, although it lies outside the function and no row mentions it.
// The rows themselves contain neither it nor the opening and closing markers.
std::string expected(const RuleCase& c) {
  std::string text = "_f:\n";
  for (const std::string& line : c.expected) text += line + "\n";
  return text;
}

// Shared by all the tables; it needs no members, since each row builds what it uses. The B0 rows
// show how the guards are meant: "and a,#8" with jreq tests bit 3, as 8 is 1 << 3, so "btjf
// _f,#3,L1" can do the work of load, mask and jump. But then A is no longer loaded, and C holds
// the tested bit. One row therefore reads A after the label and another reads C there, and both
// must come out unchanged.
class RuleTest : public ::testing::TestWithParam<RuleCase> {};

// Compares whole strings, so a lost, surplus or misplaced line fails. In the A3 row "add a,#200"
// and "add a,#100" must become "add a,#44", as 300 wraps to 44 in eight bits. The sum is the same
// but the carry is not: starting from 0, the two additions end with C set and the single one with
// C clear. That is why the row with "rlc _u" behind it expects no change.
TEST_P(RuleTest, Rewrites) { EXPECT_EQ(optimized(GetParam()), expected(GetParam())); }

// clang-format off
const RuleCase ARITHMETIC_CASES[] = {
  {"A0", {"ld a,_v", "and a,#3", "and a,#6", "ld _w,a", "ret"}, {"ld a,_v", "and a,#2", "ld _w,a", "ret"}},
  {"A0", {"ld a,_v", "and a,#0", "ld _w,a", "ret"}, {"clr a", "ld _w,a", "ret"}},
  {"A0", {"ld a,_v", "and a,#12", "or a,#29", "ld _w,a", "ret"}, {"ld a,_v", "ld a,#29", "ld _w,a", "ret"}},
  {"A0", {"ld a,_v", "and a,#255", "jrmi L1", "inc _w", "L1:", "ret"}, {"ld a,_v", "tnz a", "jrmi L1", "inc _w", "L1:", "ret"}},
  {"O0", {"ld a,_v", "or a,#1", "or a,#4", "ld _w,a", "ret"}, {"ld a,_v", "or a,#5", "ld _w,a", "ret"}},
  {"O0", {"ld a,_v", "or a,#15", "and a,#5", "ld _w,a", "ret"}, {"ld a,_v", "ld a,#5", "ld _w,a", "ret"}},
  {"O0", {"ld a,_v", "or a,#3", "and a,#7", "ld _w,a", "ret"}, {"ld a,_v", "and a,#7", "or a,#3", "ld _w,a", "ret"}},
  {"E0", {"ld a,_v", "xor a,#255", "ld _w,a", "ret"}, {"ld a,_v", "cpl a", "ld _w,a", "ret"}},
  // cpl sets C, which the rlc reads.
  {"E0", {"ld a,_v", "xor a,#255", "rlc a", "ld _w,a", "ret"}, {"ld a,_v", "xor a,#255", "rlc a", "ld _w,a", "ret"}},
  {"E0", {"ld a,_v", "xor a,#0", "ld _w,a", "ret"}, {"ld a,_v", "ld _w,a", "ret"}},
  {"A3", {"ld a,_v", "add a,#200", "add a,#100", "ld _w,a", "ret"}, {"ld a,_v", "add a,#44", "ld _w,a", "ret"}},
  {"A3", {"ldw x,_p", "addw x,#3", "subw x,#3", "ldw _p,x", "ret"}, {"ldw x,_p", "ldw _p,x", "ret"}},
  {"A3", {"clrw x", "addw x,#300", "ldw _p,x", "ret"}, {"ldw x,#300", "ldw _p,x", "ret"}},
  {"A3", {"subw sp,#4", "addw sp,#2", "addw sp,#2", "ret"}, {"ret"}},
  // The folded line would leave C otherwise.
  {"A3", {"ld a,_v", "add a,#200", "add a,#100", "ld _w,a", "rlc _u", "ret"},
         {"ld a,_v", "add a,#200", "add a,#100", "ld _w,a", "rlc _u", "ret"}},
  {"A3", {"inc a", "ret"}, {"ret"}},
  {"A3", {"ld a,_v", "add a,#1", "ld _w,a", "ret"}, {"ld a,_v", "inc a", "ld _w,a", "ret"}},
  {"S6", {"ldw x,sp", "incw x", "ld a,(x)", "ld _w,a", "ldw x,sp", "addw x,#OFST+2", "ld a,(x)", "ld _w,a", "ret"},
         {"ldw x,sp", "incw x", "ld a,(x)", "ld _w,a", "incw x", "ld a,(x)", "ld _w,a", "ret"}},
  {"S6", {"ldw x,sp", "incw x", "pushw y", "ldw x,sp", "addw x,#OFST+0", "ld a,(x)", "ld _w,a", "popw y", "ret"},
         {"ldw x,sp", "incw x", "pushw y", "subw x,#3", "ld a,(x)", "ld _w,a", "popw y", "ret"}},
  {"B0", {"ld a,_f", "and a,#8", "jreq L1", "inc _u", "L1:", "ret"}, {"btjf _f,#3,L1", "inc _u", "L1:", "ret"}},
  {"B0", {"ld _f,a", "bcp a,#2", "jrne L1", "inc _u", "L1:", "ret"}, {"ld _f,a", "btjt _f,#1,L1", "inc _u", "L1:", "ret"}},
  {"B0", {"ld a,_f", "and a,#16", "cp a,#16", "jreq L1", "inc _u", "L1:", "ret"}, {"btjt _f,#4,L1", "inc _u", "L1:", "ret"}},
  // A is read after the branch; the flags are read after the branch.
  {"B0", {"ld a,_f", "and a,#8", "jreq L1", "inc _u", "L1:", "ld _w,a", "ret"},
         {"ld a,_f", "and a,#8", "jreq L1", "inc _u", "L1:", "ld _w,a", "ret"}},
  {"B0", {"ld a,_f", "and a,#8", "jreq L1", "inc _u", "L1:", "jrc L2", "inc _u", "L2:", "ret"},
         {"ld a,_f", "and a,#8", "jreq L1", "inc _u", "L1:", "jrc L2", "inc _u", "L2:", "ret"}},
  {"B0", {"ld a,(x)", "bcp a,#128", "jreq L1", "inc _u", "L1:", "ret"}, {"ld a,(x)", "jrpl L1", "inc _u", "L1:", "ret"}},
  {"S1", {"tnz _v", "jrmi L1", "inc _w", "L1:", "ret"}, {"btjt _v,#7,L1", "inc _w", "L1:", "ret"}},
  {"S1", {"tnz (x)", "jreq L1", "inc _w", "L1:", "ret"}, {"ld a,(x)", "jreq L1", "inc _w", "L1:", "ret"}},
  {"S3", {"ld a,_v", "srl a", "sll a", "ld _w,a", "ret"}, {"ld a,_v", "and a,#254", "ld _w,a", "ret"}},
  {"S3", {"ld a,_v", "sra a", "and a,#15", "ld _w,a", "ret"}, {"ld a,_v", "and a,#30", "sra a", "ld _w,a", "ret"}},
  // Bits 7 and 6 of the mask differ after an arithmetic shift; C is read.
  {"S3", {"ld a,_v", "sra a", "and a,#64", "ld _w,a", "ret"}, {"ld a,_v", "sra a", "and a,#64", "ld _w,a", "ret"}},
  {"S3", {"ld a,_v", "srl a", "sll a", "ld _w,a", "rlc _u", "ret"}, {"ld a,_v", "srl a", "sll a", "ld _w,a", "rlc _u", "ret"}},
  {"R0", {"ld a,_v", "sub a,_u", "rvf", "jrslt L1", "inc _w", "L1:", "ret"},
         {"ld a,_v", "sub a,_u", "jrmi L1", "inc _w", "L1:", "ret"}},
  {"R0", {"rvf", "ld _w,a", "ret"}, {"ld _w,a", "ret"}},
  {"B7", {"bset _f,#3", "btjt _f,#3,L1", "inc _w", "L1:", "ret"}, {"bset _f,#3", "jra L1", "inc _w", "L1:", "ret"}},
  {"B7", {"bres _f,#2", "btjt _f,#2,L1", "inc _w", "L1:", "ret"}, {"bres _f,#2", "inc _w", "ret"}},
  {"B3", {"bset _p,#0", "bset _p,#1", "bres _p,#1", "bset _p,#2", "bset _p,#3", "ret"},
         {"ld a,_p", "and a,#253", "or a,#13", "ld _p,a", "ret"}},
  {"B3", {"bres _p,#0", "bres _p,#1", "bres _p,#2", "bres _p,#3", "bres _p,#4", "bres _p,#5", "bres _p,#6", "bres _p,#7", "ret"},
         {"clr _p", "ret"}},
  // The new store would write N and Z, which the branch reads.
  {"B3", {"bres _p,#0", "bres _p,#1", "bres _p,#2", "bres _p,#3", "bres _p,#4", "bres _p,#5", "bres _p,#6", "bres _p,#7",
          "jreq L1", "inc _w", "L1:", "ret"},
         {"bres _p,#0", "bres _p,#1", "bres _p,#2", "bres _p,#3", "bres _p,#4", "bres _p,#5", "bres _p,#6", "bres _p,#7",
          "jreq L1", "inc _w", "L1:", "ret"}},
  {"I2", {"ld a,_v", "bcp a,#1", "jrne L1", "bcp a,#2", "jreq L1", "bcp a,#4", "jrne L1", "bcp a,#16", "jreq L1", "inc _w", "L1:", "ret"},
         {"ld a,_v", "and a,#23", "cp a,#18", "jrne L1", "inc _w", "L1:", "ret"}},
  // A bit tested twice is no run.
  {"I2", {"ld a,_v", "bcp a,#1", "jrne L1", "bcp a,#1", "jreq L1", "bcp a,#4", "jrne L1", "bcp a,#16", "jreq L1", "inc _w", "L1:", "ret"},
         {"ld a,_v", "bcp a,#1", "jrne L1", "bcp a,#1", "jreq L1", "bcp a,#4", "jrne L1", "bcp a,#16", "jreq L1", "inc _w", "L1:", "ret"}},
  {"W0", {"ldw x,_p", "swapw x", "incw y", "swapw x", "ldw _p,x", "ldw _q,y", "ret"}, {"ldw x,_p", "incw y", "ldw _p,x", "ldw _q,y", "ret"}},
  {"W0", {"clrw x", "swapw x", "ldw _p,x", "ret"}, {"clrw x", "ldw _p,x", "ret"}},
  {"W1", {"ldw x,_p", "incw x", "rrwa x,a", "ld _w,a", "ret"}, {"ldw x,_p", "rrwa x,a", "inc a", "ld _w,a", "ret"}},
  // A right shift brings a bit of the high byte into the low one.
  {"W1", {"ldw x,_p", "srlw x", "rrwa x,a", "ld _w,a", "ret"}, {"ldw x,_p", "srlw x", "rrwa x,a", "ld _w,a", "ret"}},
  {"B4", {"ld a,_v", "and a,#240", "swap a", "ld _w,a", "ret"}, {"ld a,_v", "swap a", "and a,#15", "ld _w,a", "ret"}},
  {"B4", {"ld a,_v", "srl a", "srl a", "and a,#15", "sll a", "sll a", "sll a", "ld _w,a", "ret"},
         {"ld a,_v", "sll a", "and a,#120", "ld _w,a", "ret"}},
  // The last shift leaves C, which is read.
  {"B4", {"ld a,_v", "srl a", "and a,#15", "sll a", "ld _w,a", "rlc _u", "ret"}, {"ld a,_v", "srl a", "and a,#15", "sll a", "ld _w,a", "rlc _u", "ret"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Arithmetic, RuleTest, ::testing::ValuesIn(ARITHMETIC_CASES));

// clang-format off
const RuleCase BRANCH_CASES[] = {
  {"B6", {"ld a,_v", "jra L1", "L1:", "ld _w,a", "ret"}, {"ld a,_v", "ld _w,a", "ret"}},
  {"B2", {"jra L1", "inc _w", "L1:", "ret"}, {"jra L1", "L1:", "ret"}},
  {"B1", {"ld a,_v", "jrne L1", "jra L2", "L1:", "inc _w", "L2:", "ret"}, {"ld a,_v", "jreq L2", "inc _w", "L2:", "ret"}},
  // After an addition Z and C may both be set (0x80 + 0x80): the jreq stays.
  {"B1", {"ld a,_v", "add a,_u", "jruge L1", "jreq L2", "inc _w", "L1:", "inc _u", "L2:", "ret"},
         {"ld a,_v", "add a,_u", "jruge L1", "jreq L2", "inc _w", "L1:", "inc _u", "L2:", "ret"}},
  {"J2", {"call _g", "ret"}, {"jp _g"}},
  {"Z0", {"ld a,_v", "jrne L1", "ld a,#1", "ld _w,a", "L1:", "ret"}, {"ld a,_v", "jrne L1", "inc a", "ld _w,a", "L1:", "ret"}},
  // inc would set V, which is read.
  {"Z0", {"ld a,_v", "jrne L1", "ld a,#1", "jrv L1", "ld _w,a", "L1:", "ret"},
         {"ld a,_v", "jrne L1", "ld a,#1", "jrv L1", "ld _w,a", "L1:", "ret"}},
  {"A2", {"clrw x", "ld a,_v", "cp a,_u", "jrnc L1", "incw x", "L1:", "ldw _p,x", "ret"},
         {"clrw x", "ld a,_v", "cp a,_u", "rlcw x", "ldw _p,x", "ret"}},
  // The carry is read at the label.
  {"A2", {"clrw x", "ld a,_v", "cp a,_u", "jrnc L1", "incw x", "L1:", "ldw _p,x", "rlc a", "ld _w,a", "ret"},
         {"clrw x", "ld a,_v", "cp a,_u", "jrnc L1", "incw x", "L1:", "ldw _p,x", "rlc a", "ld _w,a", "ret"}},
  {"B5", {"sci", "jrnc L1", "inc _w", "L1:", "ret"}, {"jril L1", "inc _w", "L1:", "ret"}},
  // The carry is read at the label.
  {"B5", {"sci", "jrnc L1", "inc _w", "L1:", "rlc a", "ld _w,a", "ret"},
         {"sci", "jrnc L1", "inc _w", "L1:", "rlc a", "ld _w,a", "ret"}},
  {"T7", {"btst _f,#3", "jrc L1", "inc _w", "L1:", "ret"}, {"btjt _f,#3,L1", "inc _w", "L1:", "ret"}},
  {"F0", {"ld a,_v", "jreq L1", "ld a,#1", "ld _w,a", "jra L2", "L1:", "ld a,#2", "ld _w,a", "L2:", "ret"},
         {"ld a,_v", "jreq L1", "ld a,#1", "jra L2", "L1:", "ld a,#2", "L2:", "ld _w,a", "ret"}},
  {"M2", {"ld a,_v", "cp a,_u", "jrult L1", "inc a", "ld _w,a", "ret", "L1:", "inc a", "ld _p,a", "ret"},
         {"ld a,_v", "cp a,_u", "inc a", "jrult L1", "ld _w,a", "ret", "L1:", "ld _p,a", "ret"}},
};

// Compares, tests and arithmetic around a store. In C3 "dec a" gives zero exactly when A was 1, so
// it can replace "cp a,#1" if only Z is wanted and A is not read again. In S4 both ways begin with
// the subtraction that the compare already made, so the sub moves above the branch and leaves the
// borrow that jrult reads. In I4 storing the unchanged word first saves adding the 2 back, but the
// two stores change places, so a read of _q between them forbids it.
const RuleCase COMPARE_CASES[] = {
  {"C1", {"ld a,_v", "cp a,_u", "ld _w,a", "ret"}, {"ld a,_v", "ld _w,a", "ret"}},
  {"C2", {"ld a,_v", "cp a,#0", "jreq L1", "inc _w", "L1:", "ret"}, {"ld a,_v", "jreq L1", "inc _w", "L1:", "ret"}},
  // The flags before describe X, not A: the compare becomes a test of A.
  {"C2", {"ld a,_v", "ldw x,_p", "cp a,#0", "jrmi L1", "inc _w", "L1:", "ret"},
         {"ld a,_v", "ldw x,_p", "tnz a", "jrmi L1", "inc _w", "L1:", "ret"}},
  {"C3", {"ld a,_v", "cp a,#1", "jreq L1", "inc _w", "L1:", "ret"}, {"ld a,_v", "dec a", "jreq L1", "inc _w", "L1:", "ret"}},
  {"T0", {"ld a,_v", "tnz a", "jreq L1", "inc _w", "L1:", "ret"}, {"ld a,_v", "jreq L1", "inc _w", "L1:", "ret"}},
  // A run-time routine's flags are its own.
  {"T0", {"ldw x,_p", "call c_getyfx", "tnzw y", "jreq L1", "inc _w", "L1:", "ret"},
         {"ldw x,_p", "call c_getyfx", "tnzw y", "jreq L1", "inc _w", "L1:", "ret"}},
  {"t1", {"inc _v", "tnz _v", "jreq L1", "inc _w", "L1:", "ret"}, {"inc _v", "jreq L1", "inc _w", "L1:", "ret"}},
  {"T6", {"clr a", "ld _w,a", "tnz a", "jreq L1", "inc _w", "L1:", "ret"}, {"clr a", "ld _w,a", "jra L1", "inc _w", "L1:", "ret"}},
  {"S4", {"ld a,_v", "cp a,_u", "jrult L1", "sub a,_u", "ld _w,a", "ret", "L1:", "sub a,_u", "ld _p,a", "ret"},
         {"ld a,_v", "sub a,_u", "jrult L1", "ld _w,a", "ret", "L1:", "ld _p,a", "ret"}},
  {"M0", {"ld _v,a", "inc _v", "ret"}, {"inc a", "ld _v,a", "ret"}},
  // V is read after the increment.
  {"M0", {"ld _v,a", "inc _v", "jrv L1", "inc _w", "L1:", "ret"}, {"ld _v,a", "inc _v", "jrv L1", "inc _w", "L1:", "ret"}},
  {"M1", {"ld _v,a", "ld a,_u", "add a,_v", "ld _w,a", "ret"}, {"ld _v,a", "add a,_u", "ld _w,a", "ret"}},
  {"I4", {"ldw x,_p", "subw x,#2", "ldw _q,x", "addw x,#2", "ldw _r,x", "ldw x,_s", "ldw _p,x", "ret"},
         {"ldw x,_p", "ldw _r,x", "subw x,#2", "ldw _q,x", "ldw x,_s", "ldw _p,x", "ret"}},
  // The stored word is read before X's last reader.
  {"I4", {"ldw x,_p", "subw x,#2", "ldw _q,x", "addw x,#2", "ldw y,_q", "ldw _r,x", "ldw x,_s", "ldw _p,y", "ret"},
         {"ldw x,_p", "subw x,#2", "ldw _q,x", "addw x,#2", "ldw y,_q", "ldw _r,x", "ldw x,_s", "ldw _p,y", "ret"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Branch, RuleTest, ::testing::ValuesIn(BRANCH_CASES));
// The prefix goes into the test names, as in Compare/RuleTest.Rewrites/0. The number at the end is
// the row's place in its table, so a row inserted in the middle renumbers those after it; a filter
// that picks a single row has to be adjusted then.
INSTANTIATE_TEST_SUITE_P(Compare, RuleTest, ::testing::ValuesIn(COMPARE_CASES));
// Loads, stores and clears, where most guards ask whether memory or a register may have changed in
// between. L0 derives a constant from the one already in A: 4, then inc for 5, then sll for 10; as
// sll also writes C, a later rlc forbids it. In C4 "rlwa y,a" moves the cleared high byte of Y
// into A, so the clrw may go only if A is not read afterwards. In P0 the increment moves behind
// the use of the old value, and A then holds the new one without a second load.
const RuleCase LOAD_STORE_CASES[] = {
  {"L0", {"ld a,#0", "ld _w,a", "ldw x,#0", "ldw _p,x", "ret"}, {"clr a", "ld _w,a", "clrw x", "ldw _p,x", "ret"}},
  {"L0", {"clr _v", "ld a,_v", "ld _w,a", "ret"}, {"clr a", "ld _v,a", "ld _w,a", "ret"}},
  {"L0", {"ld a,#5", "jreq L1", "ld _w,a", "L1:", "ret"}, {"ld a,#5", "ld _w,a", "ret"}},
  {"L0", {"ld a,#4", "ld _w,a", "ld a,#5", "ld _u,a", "ld a,#10", "ld _t,a", "ld a,#5", "ld _w,a", "ret"},
         {"ld a,#4", "ld _w,a", "inc a", "ld _u,a", "sll a", "ld _t,a", "ld a,#5", "ld _w,a", "ret"}},
  {"L0", {"ld a,#8", "ld _w,a", "ld a,#4", "ld _u,a", "ret"}, {"ld a,#8", "ld _w,a", "srl a", "ld _u,a", "ret"}},
  // sll sets C, which rlc reads; the test between writes N and Z.
  {"L0", {"ld a,#4", "ld _w,a", "ld a,#8", "ld _u,a", "rlc _t", "ret"}, {"ld a,#4", "ld _w,a", "ld a,#8", "ld _u,a", "rlc _t", "ret"}},
  {"L0", {"ld a,#4", "ld _w,a", "tnz _u", "ld a,#4", "jrne L1", "ld _w,a", "L1:", "ret"},
         {"ld a,#4", "ld _w,a", "tnz _u", "ld a,#4", "jrne L1", "ld _w,a", "L1:", "ret"}},
  {"I3", {"ldw y,#7", "decw y", "ldw _q,y", "ret"}, {"ldw y,#6", "ldw _q,y", "ret"}},
  {"I3", {"ld a,#255", "inc a", "ld _w,a", "ret"}, {"ld a,#0", "ld _w,a", "ret"}},
  // An increment after a jump, with no label, is never reached: the load
  // before the jump stays.
  {"I3", {"ld a,#1", "jra L1", "inc a", "L1:", "inc a", "ld _w,a", "ret"}, {"ld a,#1", "jra L1", "inc a", "L1:", "inc a", "ld _w,a", "ret"}},
  // The flags of the step are read.
  {"I3", {"ld a,#4", "inc a", "jreq L1", "ld _w,a", "L1:", "ret"}, {"ld a,#4", "inc a", "jreq L1", "ld _w,a", "L1:", "ret"}},
  {"L1", {"ld a,_v", "ld _w,a", "ld a,_v", "ld _u,a", "ret"}, {"ld a,_v", "ld _w,a", "ld _u,a", "ret"}},
  {"L1", {"ld _u,a", "ld a,_u", "ld _w,a", "ret"}, {"ld _u,a", "ld _w,a", "ret"}},
  {"L1", {"ld a,_v", "ld _w,a", "ld a,_u", "ret"}, {"ld a,_v", "ld _w,a", "ret"}},
  {"L1", {"ld a,_v", "tnz _u", "jreq L1", "ld _w,a", "jra L2", "L1:", "ld _t,a", "L2:", "ld a,_v", "ld _w,a", "ret"},
         {"ld a,_v", "tnz _u", "jreq L1", "ld _w,a", "jra L2", "L1:", "ld _t,a", "L2:", "ld _w,a", "ret"}},
  // A store through a pointer or a call may change the source; so may a
  // store on one of the paths.
  {"L1", {"ld a,_v", "ld _w,a", "ld (x),a", "ld a,_v", "ld _u,a", "ret"}, {"ld a,_v", "ld _w,a", "ld (x),a", "ld a,_v", "ld _u,a", "ret"}},
  {"L1", {"ld a,_v", "ld _w,a", "ld [_p.w],a", "ld a,_v", "ld _u,a", "ret"}, {"ld a,_v", "ld _w,a", "ld [_p.w],a", "ld a,_v", "ld _u,a", "ret"}},
  {"L1", {"ldw x,_p", "ldw _q,x", "call c_itolx", "ldw x,_p", "ldw _q,x", "ret"}, {"ldw x,_p", "ldw _q,x", "call c_itolx", "ldw x,_p", "ldw _q,x", "ret"}},
  {"L1", {"ld a,_v", "tnz _u", "jreq L1", "inc _v", "L1:", "ld a,_v", "ld _w,a", "ret"}, {"tnz _u", "jreq L1", "inc _v", "L1:", "ld a,_v", "ld _w,a", "ret"}},
  {"L1", {"ldw x,#_t", "ld a,(1,x)", "ld _w,a", "ld _t+1,a", "ld a,(1,x)", "ld _u,a", "ret"},
         {"ldw x,#_t", "ld a,(1,x)", "ld _w,a", "ld _t+1,a", "ld a,(1,x)", "ld _u,a", "ret"}},
  {"S2", {"ld a,_v", "ld _w,a", "ld a,_u", "ld _w,a", "ret"}, {"ld a,_u", "ld _w,a", "ret"}},
  // Dead on both ways of the branch, whose test reads its flags.
  {"S2", {"ld _w,a", "jreq L1", "ld a,_u", "L1:", "ld _w,a", "ret"}, {"tnz a", "jreq L1", "ld a,_u", "L1:", "ld _w,a", "ret"}},
  // Stored again before the label: the store moves after the label, where
  // A still holds what the first stored on the taken way...
  {"S2", {"ld _w,a", "tnz _u", "jreq L1", "ld a,_t", "ld _w,a", "L1:", "ret"}, {"tnz _u", "jreq L1", "ld a,_t", "L1:", "ld _w,a", "ret"}},
  // ... but not when A changed before the branch, or a second branch shares the label.
  {"S2", {"ld _w,a", "ld a,_s", "tnz _u", "jreq L1", "ld a,_t", "ld _w,a", "L1:", "ld _v,a", "ret"},
         {"ld _w,a", "ld a,_s", "tnz _u", "jreq L1", "ld a,_t", "ld _w,a", "L1:", "ld _v,a", "ret"}},
  {"S2", {"ld _w,a", "jreq L1", "tnz _u", "jreq L1", "ld _w,a", "L1:", "ret"}, {"ld _w,a", "jreq L1", "tnz _u", "jreq L1", "ld _w,a", "L1:", "ret"}},
  {"S2", {"ldw _q,x", "ld a,_q+1", "ldw _q,x", "ld _u,a", "ret"}, {"ldw _q,x", "ld a,_q+1", "ldw _q,x", "ld _u,a", "ret"}},
  {"S2", {"ld _w,a", "ld a,(x)", "ld _w,a", "ret"}, {"ld _w,a", "ld a,(x)", "ld _w,a", "ret"}},
  {"S2", {"subw sp,#2", "ld (1,sp),a", "ld _w,a", "addw sp,#2", "ret"}, {"subw sp,#2", "ld _w,a", "addw sp,#2", "ret"}},
  // The function takes a slot's address; the slot is a parameter's.
  {"S2", {"subw sp,#2", "ldw x,sp", "ldw _p,x", "ld (1,sp),a", "addw sp,#2", "ret"}, {"subw sp,#2", "ldw x,sp", "ldw _p,x", "ld (1,sp),a", "addw sp,#2", "ret"}},
  {"S2", {"subw sp,#2", "ld (5,sp),a", "addw sp,#2", "ret"}, {"subw sp,#2", "ld (5,sp),a", "addw sp,#2", "ret"}},
  {"C0", {"clr a", "ld _w,a", "clr a", "ld _u,a", "ret"}, {"clr a", "ld _w,a", "ld _u,a", "ret"}},
  {"C0", {"clr a", "ld _w,a", "ret"}, {"clr a", "ld _w,a", "ret"}},
  {"C0", {"clr a", "ldw x,_p", "or a,_v", "ld _w,a", "ret"}, {"ldw x,_p", "ld a,_v", "ld _w,a", "ret"}},
  {"C0", {"clr a", "and a,_v", "ld _w,a", "ret"}, {"clr a", "ld _w,a", "ret"}},
  // The flags of the and are read, and a line between wrote them.
  {"C0", {"clr a", "tnz _u", "and a,_v", "jreq L1", "ld _w,a", "L1:", "ret"}, {"clr a", "tnz _u", "and a,_v", "jreq L1", "ld _w,a", "L1:", "ret"}},
  // A test of the source where A is free becomes the load; a mov of the
  // source is split; a load whose value nobody reads goes.
  {"L1", {"tnz _v", "jreq L1", "ld a,_v", "ld _w,a", "L1:", "ret"}, {"ld a,_v", "jreq L1", "ld _w,a", "L1:", "ret"}},
  {"L1", {"tnz _v", "jreq L1", "ld _w,a", "L1:", "ld a,_v", "ld _u,a", "ret"}, {"tnz _v", "jreq L1", "ld _w,a", "L1:", "ld a,_v", "ld _u,a", "ret"}},
  {"L1", {"mov _w,_v", "ld a,_w", "ld _u,a", "ret"}, {"ld a,_v", "ld _w,a", "ld _u,a", "ret"}},
  {"L1", {"ld a,_v", "ld _w,a", "ld a,_t", "ld a,_v", "ld _u,a", "ret"}, {"ld a,_v", "ld _w,a", "ld _u,a", "ret"}},
  // One stack slot written in two ways; a slot written through its address.
  {"L1", {"OFST:\tset\t2", "ld a,(OFST-1,sp)", "ld _w,a", "clr (1,sp)", "ld a,(OFST-1,sp)", "ld _u,a", "ret"},
         {"\tOFST:\tset\t2", "ld a,(OFST-1,sp)", "ld _w,a", "clr (1,sp)", "ld a,(OFST-1,sp)", "ld _u,a", "ret"}},
  {"L1", {"OFST:\tset\t2", "ld a,(OFST-1,sp)", "ld _w,a", "clr (2,sp)", "ld a,(OFST-1,sp)", "ld _u,a", "ret"},
         {"\tOFST:\tset\t2", "ld a,(OFST-1,sp)", "ld _w,a", "clr (2,sp)", "ld _u,a", "ret"}},
  {"L1", {"ld a,(2,sp)", "ld _w,a", "ldw x,sp", "incw x", "incw x", "clr (x)", "ld a,(2,sp)", "ld _u,a", "ret"},
         {"ld a,(2,sp)", "ld _w,a", "ldw x,sp", "incw x", "incw x", "clr (x)", "ld a,(2,sp)", "ld _u,a", "ret"}},
  // A read through a pointer, a call and the address taken keep the store.
  {"S2", {"ld _w,a", "ld a,[_p.w]", "ld _u,a", "ld _w,a", "ret"}, {"ld _w,a", "ld a,[_p.w]", "ld _u,a", "ld _w,a", "ret"}},
  {"S2", {"ld _w,a", "call _f", "ld _w,a", "ret"}, {"ld _w,a", "call _f", "ld _w,a", "ret"}},
  {"S2", {"ld _w,a", "ldw x,#_w", "ldw _p,x", "ld _w,a", "ret"}, {"ld _w,a", "ldw x,#_w", "ldw _p,x", "ld _w,a", "ret"}},
  {"S2", {"ld (x),a", "ld a,#5", "ld (x),a", "ret"}, {"ld a,#5", "ld (x),a", "ret"}},
  {"S2", {"ld (x),a", "ld a,_v", "ld (x),a", "ret"}, {"ld (x),a", "ld a,_v", "ld (x),a", "ret"}},
  {"S2", {"ld (x),a", "ld a,(y)", "ld (x),a", "ret"}, {"ld (x),a", "ld a,(y)", "ld (x),a", "ret"}},
  {"C0", {"clrw x", "ldw y,x", "ldw _w,y", "ldw _u,x", "ret"}, {"clrw x", "clrw y", "ldw _w,y", "ldw _u,x", "ret"}},
  {"C0", {"clrw y", "ld a,yl", "ld _w,a", "ldw _u,y", "ret"}, {"clrw y", "clr a", "ld _w,a", "ldw _u,y", "ret"}},
  {"C0", {"clr a", "ld c_x,a", "ld a,_u", "ld _w,a", "ret"}, {"clr c_x", "ld a,_u", "ld _w,a", "ret"}},
  {"C0", {"clr a", "ld _t,a", "ld a,_u", "ld _w,a", "ret"}, {"clr a", "ld _t,a", "ld a,_u", "ld _w,a", "ret"}},
  {"C0", {"clrw y", "ld a,_u", "ldw y,_v", "ldw _w,y", "ret"}, {"ld a,_u", "ldw y,_v", "ldw _w,y", "ret"}},
  {"C0", {"clr a", "tnz _u", "jreq L1", "ld a,_t", "L1:", "or a,_v", "ld _w,a", "ret"},
         {"clr a", "tnz _u", "jreq L1", "ld a,_t", "L1:", "or a,_v", "ld _w,a", "ret"}},
  {"C4", {"clrw x", "ld xl,a", "ld a,_u", "clrw x", "ld xl,a", "ldw _w,x", "ret"}, {"clrw x", "ld xl,a", "ld a,_u", "ld xl,a", "ldw _w,x", "ret"}},
  {"C4", {"clrw x", "ld xl,a", "ld a,_u", "clrw x", "ld xh,a", "ldw _w,x", "ret"}, {"clrw x", "ld xl,a", "ld a,_u", "clrw x", "ld xh,a", "ldw _w,x", "ret"}},
  {"C4", {"clrw x", "ld xl,a", "ldw _t,x", "clrw x", "ld xl,a", "ldw _w,x", "ret"}, {"clrw x", "ld xl,a", "ldw _t,x", "clrw x", "ld xl,a", "ldw _w,x", "ret"}},
  {"C4", {"clrw y", "ld yl,a", "rlwa y,a", "ldw _w,y", "ret"}, {"ld yl,a", "rlwa y,a", "ldw _w,y", "ret"}},
  {"C4", {"clrw y", "ld yl,a", "rlwa y,a", "ldw _w,y", "ld _u,a", "ret"}, {"clrw y", "ld yl,a", "rlwa y,a", "ldw _w,y", "ld _u,a", "ret"}},
  {"C4", {"clrw y", "rlwa y,a", "rlwa y,a", "ldw _w,y", "ret"}, {"clrw y", "rlwa y,a", "rlwa y,a", "ldw _w,y", "ret"}},
  {"L4", {"ldw x,_v", "ld a,_u", "ldw c_x+1,x", "ld _w,a", "ret"}, {"ldw x,_v", "ldw c_x+1,x", "ld a,_u", "ld _w,a", "ret"}},
  {"L4", {"ldw x,_v", "ld a,c_x+2", "ldw c_x+1,x", "ld _w,a", "ret"}, {"ldw x,_v", "ld a,c_x+2", "ldw c_x+1,x", "ld _w,a", "ret"}},
  {"L4", {"ldw c_x+1,x", "ld _w,a", "ldw c_x+1,x", "ret"}, {"ldw c_x+1,x", "ld _w,a", "ret"}},
  {"L4", {"ldw c_x+1,x", "ld c_x+2,a", "ldw c_x+1,x", "ret"}, {"ldw c_x+1,x", "ld c_x+2,a", "ldw c_x+1,x", "ret"}},
  {"L4", {"ldw c_x+1,x", "clr (1,y)", "ldw c_x+1,x", "ret"}, {"ldw c_x+1,x", "clr (1,y)", "ldw c_x+1,x", "ret"}},
  {"L4", {"ldw c_x+1,x", "call c_getwfx", "ldw c_x+1,x", "ret"}, {"ldw c_x+1,x", "call c_getwfx", "ldw c_x+1,x", "ret"}},
  {"L4", {"ldw y,_v", "ldw c_y+1,y", "ld a,c_y", "ldw y,_v", "ldw c_y+1,y", "ld _w,a", "ret"}, {"ldw y,_v", "ldw c_y+1,y", "ld a,c_y", "ld _w,a", "ret"}},
  {"L4", {"ldw y,_v", "ldw c_y+1,y", "ld _v,a", "ldw y,_v", "ldw c_y+1,y", "ret"}, {"ldw y,_v", "ldw c_y+1,y", "ld _v,a", "ldw y,_v", "ldw c_y+1,y", "ret"}},
  {"L4", {"ldw x,(1,sp)", "ldw x,(x)", "ldw c_x+1,x", "ld a,c_x", "ldw x,(1,sp)", "ldw x,(x)", "ldw c_x+1,x", "ld _w,a", "ret"},
         {"ldw x,(1,sp)", "ldw x,(x)", "ldw c_x+1,x", "ld a,c_x", "ldw x,(1,sp)", "ld _w,a", "ret"}},
  {"L4", {"ldw x,(1,sp)", "ldw x,(x)", "ldw c_x+1,x", "ld a,_w", "ld (y),a", "ldw x,(1,sp)", "ldw x,(x)", "ldw c_x+1,x", "ret"},
         {"ldw x,(1,sp)", "ldw x,(x)", "ldw c_x+1,x", "ld a,_w", "ld (y),a", "ldw x,(1,sp)", "ldw x,(x)", "ldw c_x+1,x", "ret"}},
  {"M5", {"ldw x,_v", "ld a,_u", "ld _w,a", "ldw c_x+1,x", "ret"}, {"ldw x,_v", "ldw c_x+1,x", "ld a,_u", "ld _w,a", "ret"}},
  {"M5", {"ldw x,_v", "ld a,c_x+2", "ld _w,a", "ldw c_x+1,x", "ret"}, {"ldw x,_v", "ld a,c_x+2", "ld _w,a", "ldw c_x+1,x", "ret"}},
  {"M5", {"ldw x,_v", "ld a,xl", "ld _w,a", "ldw c_x+1,x", "ret"}, {"ldw x,_v", "ld a,xl", "ld _w,a", "ldw c_x+1,x", "ret"}},
  {"M5", {"incw x", "ld _w,a", "ldw c_x+1,x", "ret"}, {"incw x", "ld _w,a", "ldw c_x+1,x", "ret"}},
  {"P0", {"ld a,(x)", "inc (x)", "ld yl,a", "ld a,(x)", "ld _u,a", "ret"}, {"ld a,(x)", "ld yl,a", "inc a", "ld (x),a", "ld _u,a", "ret"}},
  {"P0", {"ld a,(1,sp)", "sll (1,sp)", "ld _w,a", "ld a,(1,sp)", "ld _u,a", "ret"}, {"ld a,(1,sp)", "ld _w,a", "sll a", "ld (1,sp),a", "ld _u,a", "ret"}},
  {"P0", {"ld a,(x)", "inc (x)", "incw x", "ld a,(x)", "ld _u,a", "ret"}, {"ld a,(x)", "inc (x)", "incw x", "ld a,(x)", "ld _u,a", "ret"}},
  {"P0", {"ld a,(x)", "inc (x)", "ld _w,a", "ld (y),a", "ld a,(x)", "ld _u,a", "ret"}, {"ld a,(x)", "inc (x)", "ld _w,a", "ld (y),a", "ld a,(x)", "ld _u,a", "ret"}},
  {"P0", {"ld a,_v", "inc _v", "ld _w,a", "jra L1", "L2:", "ret", "L1:", "ld a,_v", "ld _u,a", "jra L2"},
         {"ld a,_v", "ld _w,a", "jra L1", "L2:", "ret", "L1:", "inc a", "ld _v,a", "ld _u,a", "jra L2"}},
  {"P0", {"ld a,_v", "inc _v", "ld _w,a", "L1:", "ld a,_v", "ld _u,a", "dec _t", "jrne L1", "ret"},
         {"ld a,_v", "inc _v", "ld _w,a", "L1:", "ld a,_v", "ld _u,a", "dec _t", "jrne L1", "ret"}},
  {"L3", {"ldw x,_p", "ldw _q,x", "ldw y,x", "ldw x,_u", "ldw _t,x", "ldw x,_q", "ldw _r,x", "ldw _s,y", "ret"},
         {"ldw x,_p", "ldw _q,x", "ldw y,x", "ldw x,_u", "ldw _t,x", "ldw x,y", "ldw _r,x", "ldw _s,y", "ret"}},
  {"L3", {"ldw x,_p", "ldw _q,x", "ldw y,x", "ldw x,_u", "ldw _q,x", "ldw x,_q", "ldw _r,x", "ldw _s,y", "ret"},
         {"ldw x,_p", "ldw _q,x", "ldw y,x", "ldw x,_u", "ldw _q,x", "ldw x,_q", "ldw _r,x", "ldw _s,y", "ret"}},
  // A load marked volatile is never replaced by a copy.
  {"L3", {"ldw x,_p", "ldw _q,x", "ldw y,_p", "VL:", "ldw _r,y", "ret"}, {"ldw x,_p", "ldw _q,x", "ldw y,_p", "ldw _r,y", "ret"}},
  {"L3", {"ldw x,_p", "ldw _q,x", "ldw y,_p", "ldw _r,y", "ret"}, {"ldw x,_p", "ldw _q,x", "ldw y,x", "ldw _r,y", "ret"}},
  {"L3", {"ldw x,_p", "incw x", "ldw y,_p", "ldw _r,y", "ldw _q,x", "ret"}, {"ldw x,_p", "incw x", "ldw y,_p", "ldw _r,y", "ldw _q,x", "ret"}},
  {"L3", {"ldw x,_p", "ld (y),a", "ldw y,_p", "ldw _r,y", "ldw _q,x", "ret"}, {"ldw x,_p", "ld (y),a", "ldw y,_p", "ldw _r,y", "ldw _q,x", "ret"}},
  {"L3", {"ldw x,_p", "ld a,_v", "ld _w,a", "ldw _p,x", "ret"}, {"ldw x,_p", "ld a,_v", "ld _w,a", "ret"}},
  {"S0", {"ldw x,_p", "sllw x", "ldw _q,x", "ldw x,_p", "sllw x", "ldw _r,x", "ret"}, {"ldw x,_p", "sllw x", "ldw _q,x", "ldw _r,x", "ret"}},
  {"S0", {"ldw x,_p", "sllw x", "ldw _p,y", "ldw x,_p", "sllw x", "ldw _r,x", "ret"}, {"ldw x,_p", "sllw x", "ldw _p,y", "ldw x,_p", "sllw x", "ldw _r,x", "ret"}},
  {"M6", {"mov _w,#0", "ret"}, {"clr _w", "ret"}},
  {"M6", {"mov _u,#1", "mov _u,#2", "ret"}, {"mov _u,#2", "ret"}},
  {"M6", {"mov _t,#3", "mov _t,_t", "ret"}, {"mov _t,#3", "mov _t,_t", "ret"}},
  {"M6", {"mov _t,_v", "ld a,_t", "ld _w,a", "ret"}, {"ld a,_v", "ld _t,a", "ld _w,a", "ret"}},
  {"M7", {"ld a,_v", "ld _w,a", "ret"}, {"mov _w,_v", "ret"}},
  {"M7", {"ld a,_v", "ld _v,a", "ret"}, {"ret"}},
  {"M7", {"ld a,(1,sp)", "ld _w,a", "ret"}, {"ld a,(1,sp)", "ld _w,a", "ret"}},
  {"P0", {"ld a,_v", "inc _v", "ld _w,a", "ld a,_v", "ld _u,a", "ret"}, {"ld a,_v", "ld _w,a", "inc a", "ld _v,a", "ld _u,a", "ret"}},
  {"P0", {"ld a,_v", "inc _v", "ld a,(x)", "ld a,_v", "ld _u,a", "ret"}, {"ld a,_v", "inc _v", "ld a,(x)", "ld a,_v", "ld _u,a", "ret"}},
};

// Pushes, pops, copies and exchanges of registers. In P4 the last push lies nearest to SP: after
// "push a" and "pushw x" the word at (1,sp) is X and the byte at (3,sp) is the pushed A, so "ldw
// y,(1,sp)" becomes "ldw y,x". R1 treats X and A as a ring of three bytes: two rotations to the
// left equal one to the right, and a left and a right one cancel. An instruction that changes A
// between them, such as "ld a,#5", breaks the pair.
const RuleCase STACK_CASES[] = {
  {"P2", {"pushw x", "ldw y,_p", "ldw _q,y", "popw y", "ldw _q,y", "ret"}, {"ldw y,_p", "ldw _q,y", "ldw y,x", "ldw _q,y", "ret"}},
  {"P2", {"push a", "mov _w,_v", "pop a", "ld _u,a", "ret"}, {"mov _w,_v", "ld _u,a", "ret"}},
  {"P2", {"push a", "ld a,_v", "ld _w,a", "pop a", "ld _u,a", "ret"}, {"push a", "ld a,_v", "ld _w,a", "pop a", "ld _u,a", "ret"}},
  {"P2", {"push #5", "pop a", "ld _w,a", "ret"}, {"ld a,#5", "ld _w,a", "ret"}},
  {"P2", {"push _t", "ld (x),a", "pop _t", "ret"}, {"push _t", "ld (x),a", "pop _t", "ret"}},
  {"P2", {"push a", "call _g", "pop a", "ld _w,a", "ret"}, {"push a", "call _g", "pop a", "ld _w,a", "ret"}},
  {"P2", {"pushw x", "call _g", "popw x", "ldw y,#3", "ldw _q,y", "pushw x", "call _g", "popw x", "ret"},
         {"pushw x", "call _g", "ldw y,#3", "ldw _q,y", "call _g", "popw x", "ret"}},
  // X is read between the pop and the push.
  {"P2", {"pushw x", "call _g", "popw x", "ldw _q,x", "pushw x", "call _g", "popw x", "ret"},
         {"pushw x", "call _g", "popw x", "ldw _q,x", "pushw x", "call _g", "popw x", "ret"}},
  {"P1", {"push a", "call _g", "pop _t", "ld a,_t", "ld _w,a", "ret"}, {"push a", "call _g", "pop a", "ld _t,a", "ld _w,a", "ret"}},
  {"P1", {"pushw x", "call _g", "popw y", "ret"}, {"pushw x", "call _g", "popw x", "ret"}},
  {"P1", {"pushw x", "call _g", "popw x", "ldw y,x", "ldw _p,y", "ret"}, {"pushw x", "call _g", "popw y", "ldw _p,y", "ret"}},
  {"P3", {"ldw x,y", "pushw x", "call _g", "popw x", "ldw _p,x", "ret"}, {"ldw x,y", "pushw y", "call _g", "popw x", "ldw _p,x", "ret"}},
  {"P4", {"push a", "ld a,(1,sp)", "ld _w,a", "pop a", "ret"}, {"push a", "ld _w,a", "pop a", "ret"}},
  {"P4", {"push a", "pushw x", "ldw y,(1,sp)", "ldw _p,y", "ld a,(3,sp)", "ld _w,a", "addw sp,#3", "ret"},
         {"push a", "pushw x", "ldw y,x", "ldw _p,y", "ld a,(3,sp)", "ld _w,a", "addw sp,#3", "ret"}},
  {"P4", {"push a", "ld a,(1,sp)", "jreq L1", "ld _w,a", "L1:", "pop a", "ret"}, {"push a", "ld a,(1,sp)", "jreq L1", "ld _w,a", "L1:", "pop a", "ret"}},
  {"T3", {"ldw x,_p", "ldw y,x", "ldw _q,y", "ret"}, {"ldw y,_p", "ldw _q,y", "ret"}},
  {"T3", {"ldw x,_p", "ldw y,#_t", "ldw _q,y", "ldw y,x", "ldw _q,y", "ret"}, {"ldw x,_p", "ldw y,#_t", "ldw _q,y", "ldw y,x", "ldw _q,y", "ret"}},
  {"T3", {"ldw (x),y", "ldw y,x", "ldw y,(y)", "ldw _q,y", "ret"}, {"ldw (x),y", "ldw _q,y", "ret"}},
  {"T4", {"ld a,xl", "ld xl,a", "ld _w,a", "ret"}, {"ld a,xl", "ld _w,a", "ret"}},
  {"T4", {"ldw y,x", "ldw _q,y", "ret"}, {"ldw _q,x", "ret"}},
  {"T4", {"ldw y,x", "tnzw y", "jreq L1", "inc _w", "L1:", "ret"}, {"tnzw x", "jreq L1", "inc _w", "L1:", "ret"}},
  {"T4", {"ldw x,y", "ldw (y),x", "ret"}, {"ldw x,y", "ldw (y),x", "ret"}},
  {"T5", {"ldw y,x", "ld a,_v", "ld _w,a", "ldw x,y", "ldw _p,x", "ldw _q,y", "ret"}, {"ldw y,x", "ld a,_v", "ld _w,a", "ldw _p,x", "ldw _q,y", "ret"}},
  {"E1", {"exgw x,y", "ld a,_v", "ld _w,a", "exgw x,y", "ldw _p,x", "ldw _q,y", "ret"}, {"ld a,_v", "ld _w,a", "ldw _p,x", "ldw _q,y", "ret"}},
  {"E1", {"ld a,xl", "exg a,xl", "ld _w,a", "ldw _p,x", "ret"}, {"ld a,xl", "ld _w,a", "ldw _p,x", "ret"}},
  {"E1", {"exgw x,y", "jreq L1", "exgw x,y", "L1:", "ldw _p,x", "ret"}, {"exgw x,y", "jreq L1", "exgw x,y", "L1:", "ldw _p,x", "ret"}},
  {"E2", {"exgw x,y", "ret"}, {"ret"}},
  {"E2", {"exgw x,y", "ldw _p,x", "ret"}, {"ldw x,y", "ldw _p,x", "ret"}},
  {"E3", {"incw y", "exgw x,y", "ldw _p,x", "ldw _q,y", "ret"}, {"exgw x,y", "incw x", "ldw _p,x", "ldw _q,y", "ret"}},
  {"E3", {"exgw x,y", "ld a,(y)", "ldw _p,x", "ldw _q,y", "ld _w,a", "ret"}, {"ld a,(x)", "exgw x,y", "ldw _p,x", "ldw _q,y", "ld _w,a", "ret"}},
  // Names that hold a "y" are no register; a call of a routine stays.
  {"E3", {"ld a,_y", "exgw x,y", "ldw _p,x", "ld _w,a", "ret"}, {"ld a,_y", "exgw x,y", "ldw _p,x", "ld _w,a", "ret"}},
  {"E3", {"call c_itoly", "exgw x,y", "ldw _p,x", "ret"}, {"call c_itoly", "exgw x,y", "ldw _p,x", "ret"}},
  {"E3", {"ldw _p,x", "exgw x,y", "ret"}, {"ldw _p,x", "exgw x,y", "ret"}},
  {"R1", {"rlwa x,a", "rlwa x,a", "ld _w,a", "ldw _p,x", "ret"}, {"rrwa x,a", "ld _w,a", "ldw _p,x", "ret"}},
  {"R1", {"rlwa x,a", "rrwa x,a", "ld _w,a", "ldw _p,x", "ret"}, {"ld _w,a", "ldw _p,x", "ret"}},
  {"R1", {"rlwa x,a", "ld a,#5", "rlwa x,a", "ld _w,a", "ldw _p,x", "ret"}, {"rlwa x,a", "ld a,#5", "rlwa x,a", "ld _w,a", "ldw _p,x", "ret"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(LoadStore, RuleTest, ::testing::ValuesIn(LOAD_STORE_CASES));
// A table takes part only through a line like this one. Rows added to an existing table run
// without further steps, while a new table needs its own instantiation with a prefix not yet used
// for RuleTest.
INSTANTIATE_TEST_SUITE_P(Stack, RuleTest, ::testing::ValuesIn(STACK_CASES));

}  // namespace
}  // namespace optimizer
