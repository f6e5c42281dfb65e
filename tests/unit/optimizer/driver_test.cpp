// The driver with rule tables of the tests' own: switching rules off, the
// late phase, where the driver looks after a change, and the hints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chunk_fixture.h"
#include "optimizer/optimizer.h"

namespace optimizer {
namespace {

using testing::assembly;
using testing::describe;
using testing::find_line;
using testing::lines_of;
using testing::read_chunk;

// What the test rules saw: the line, and whether the late phase was on.
std::vector<std::string> seen;

void see(const Optimizer& optimizer, const LineNode& line, std::string_view note = {}) {
  std::string entry = describe(line);
  if (optimizer.late_phase == Optimizer::LatePhase::on) entry += " (late)";
  seen.push_back(entry + std::string(note));
}

// Deletes a nop, and the nop after it.
bool delete_nops(Optimizer& optimizer, RuleCall& call) {
  if (call.line->row() != opcode_index("nop")) return false;
  see(optimizer, *call.line);
  LineNode* next = call.line->next;
  optimizer.delete_line(call.line);
  ++optimizer.destructions;
  if (next != nullptr && next->is_instruction() && next->row() == opcode_index("nop")) {
    optimizer.delete_line(next);
    ++optimizer.destructions;
  }
  return true;   // the cursor stays on the deleted line
}

bool notice(Optimizer& optimizer, RuleCall& call) {
  see(optimizer, *call.line);
  return false;
}

// Deletes a jump to the label right after it: with the last reference the
// label goes too, while the label phase stands on it.
bool jump_to_next_line(Optimizer& optimizer, RuleCall& call) {
  LineNode* before = call.line->prev;
  if (before == nullptr || !before->is_unconditional_branch() || before->link != call.line) return false;
  optimizer.delete_line(before);
  return true;
}

constexpr Rule DELETE_NOPS{"Q1", delete_nops};
constexpr Rule NOTICE{"Q2", notice};
constexpr Rule NOTICE_LATE{"Q3", notice, late_on_every_line};
constexpr Rule NOTICE_IMMEDIATE{"Q4", notice, late_compare_immediate};
constexpr Rule INDIRECT{"Q5", notice};
constexpr Rule JUMP_TO_NEXT_LINE{"Q6", jump_to_next_line};

// A rule set with one list for the mnemonics without rules (nop, rcf, ...)
// and one for cp and cpw.
struct TestRules {
  TestRules(std::vector<const Rule*> label, std::vector<const Rule*> plain_rules,
            std::vector<const Rule*> compare_rules = {})
      : label_rules(std::move(label)), plain(std::move(plain_rules)), compare(std::move(compare_rules)) {}

  std::vector<const Rule*> label_rules;
  std::vector<const Rule*> plain;
  std::vector<const Rule*> compare;
  RuleSet set{};

  const RuleSet* get() {
    set.label_rules = label_rules;
    set.lists[static_cast<std::size_t>(RuleList::none)] = plain;
    set.lists[static_cast<std::size_t>(RuleList::compare)] = compare;
    set.indirect = &INDIRECT;
    return &set;
  }
};

std::string optimized(Optimizer& optimizer, const std::string& text) {
  seen.clear();
  LineReader input(text);
  EXPECT_GT(optimizer.read_function_chunk(input), 0u);
  optimizer.optimize_chunk();
  return lines_of(optimizer);
}

const std::string NOPS = assembly({"FL:", "ld a,#1", "nop", "nop", "nop", "rcf", "nop", "ret", "FL:"});

TEST(Driver, RulesComeFromTheTablesAndSwitchOffByName) {
  TestRules rules{{}, {&DELETE_NOPS}};
  Optimizer optimizer;
  optimizer.rules = rules.get();
  // A rule that deletes the line it stands on leaves the driver at the line
  // that followed the deleted ones.
  EXPECT_EQ(optimized(optimizer, NOPS), "ld a,#1\nrcf\nret\n");
  EXPECT_EQ(seen, (std::vector<std::string>{"nop", "nop", "nop"}));
  EXPECT_EQ(optimizer.destructions, 4);

  Optimizer disabled;
  disabled.rules = rules.get();
  disabled.parse_disable_option("q1");
  EXPECT_EQ(optimized(disabled, NOPS), "ld a,#1\nnop\nnop\nnop\nrcf\nnop\nret\n");

  Optimizer comments;
  comments.rules = rules.get();
  comments.options.keep_comments = 1;
  EXPECT_EQ(optimized(comments, assembly({"FL:", "nop", "ret", "FL:"})), ";***** nop  ***** Q1\nret\n");
  EXPECT_EQ(comments.rule_id, "");
}

TEST(Driver, LatePhase) {
  // Early rules see every line in the early phase; a late rule only once
  // the late phase is on, and a line-bound late rule holds back only on its
  // lines. Rule Q5 stands for I0 on the memory-indirect operand.
  TestRules rules{{}, {&NOTICE, &NOTICE_LATE}, {&NOTICE_IMMEDIATE, &NOTICE}};
  Optimizer optimizer;
  optimizer.rules = rules.get();
  optimized(optimizer, assembly({"FL:", "nop", "cp a,_v", "cp a,#1", "FL:"}));
  EXPECT_EQ(optimizer.late_phase, Optimizer::LatePhase::on);
  EXPECT_EQ(seen, (std::vector<std::string>{"nop", "cp a,_v", "cp a,_v", "cp a,#1",   // early pass
                                            "nop (late)", "nop (late)", "cp a,_v (late)", "cp a,_v (late)",
                                            "cp a,#1 (late)", "cp a,#1 (late)"}));

  // Without a late pattern the late phase never comes.
  TestRules early{{}, {&NOTICE}, {&NOTICE_IMMEDIATE, &NOTICE}};
  Optimizer plain;
  plain.rules = early.get();
  optimized(plain, assembly({"FL:", "nop", "cp a,_v", "FL:"}));
  EXPECT_EQ(plain.late_phase, Optimizer::LatePhase::off);
  EXPECT_EQ(seen, (std::vector<std::string>{"nop", "cp a,_v", "cp a,_v"}));

  // A memory-indirect operand asks for the late phase; then I0 comes first.
  Optimizer indirect;
  indirect.rules = early.get();
  optimized(indirect, assembly({"FL:", "cp a,[_p.w]", "FL:"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"cp a,[_p.w]", "cp a,[_p.w]", "cp a,[_p.w] (late)",
                                            "cp a,[_p.w] (late)", "cp a,[_p.w] (late)"}));
}

// Applies twice in all to the nops it is given, changing nothing but its count.
int applications = 0;
bool twice_per_nop(Optimizer& optimizer, RuleCall& call) {
  if (call.line->row() != opcode_index("nop")) return false;
  see(optimizer, *call.line, call.line == optimizer.chunk.head() ? " first" : "");
  return ++applications <= 2;
}
constexpr Rule TWICE{"Q7", twice_per_nop};

TEST(Driver, AfterAChangeTheDriverLooksAgainExceptAtTheFirstLine) {
  TestRules rules{{}, {&TWICE}};
  Optimizer optimizer;
  optimizer.rules = rules.get();
  applications = 0;
  optimized(optimizer, assembly({"FL:", "nop", "ret", "FL:"}));
  // The first line is looked at once per pass: three passes until it stops.
  EXPECT_EQ(seen, (std::vector<std::string>{"nop first", "nop first", "nop first"}));

  applications = 0;
  optimized(optimizer, assembly({"FL:", "rcf", "nop", "ret", "FL:"}));
  // Any other line is looked at again at once: three times in the first
  // pass, once in the second.
  EXPECT_EQ(seen, (std::vector<std::string>{"nop", "nop", "nop", "nop"}));
}

bool to_scf(Optimizer& optimizer, RuleCall& call) {
  if (call.line->row() != opcode_index("rcf")) return false;
  call.cursor = optimizer.remake_line(call.line, "scf");
  return true;
}
bool to_rcf(Optimizer& optimizer, RuleCall& call) {
  if (call.line->row() != opcode_index("scf")) return false;
  call.cursor = optimizer.remake_line(call.line, "rcf");
  return true;
}
constexpr Rule TO_SCF{"Q8", to_scf};
constexpr Rule TO_RCF{"Q9", to_rcf};

TEST(Driver, RulesThatUndoEachOtherStop) {
  TestRules rules{{}, {&TO_SCF, &TO_RCF}};
  Optimizer optimizer;
  optimizer.rules = rules.get();
  std::string out = optimized(optimizer, assembly({"FL:", "rcf", "ret", "FL:"}));
  EXPECT_TRUE(out == "rcf\nret\n" || out == "scf\nret\n") << out;
}

TEST(Driver, ALabelRuleMayDeleteItsLabel) {
  TestRules rules({&JUMP_TO_NEXT_LINE}, {});
  Optimizer optimizer;
  optimizer.rules = rules.get();
  EXPECT_EQ(optimized(optimizer, assembly({"FL:", "jra L2", "L2:", "jra L4", "L4:", "jrne L6", "L6:", "ret", "FL:"})),
            "jrne L6\nL6:\nret\n");
  EXPECT_EQ(optimizer.chunk.first_label(), find_line(optimizer, "L6:"));
}

TEST(Driver, WalkStateEndsWithItsChunk) {
  // The scheduling pass walks through L2 to see the flags dead; the next
  // chunk starts without its marks. No rule runs (one would take the jump
  // to the next line away).
  TestRules rules{{}, {}};
  Optimizer optimizer;
  optimizer.rules = rules.get();
  std::string text;
  for (const char* name : {"_f:", "_g:", "_k:"})
    text += assembly({name, "FL:", "call _h", "ldw x,#_t", "ld a,(2,x)", "ldw y,#3", "jra L2", "L2:", "ld _v,a",
                      "ret", "FL:"});
  LineReader input(text);
  std::string out;
  while (optimizer.read_function_chunk(input) > 0) {
    optimizer.optimize_chunk();
    optimizer.schedule_index_loads();
    EXPECT_FALSE(optimizer.chunk.marked_labels.empty());
    optimizer.write_chunk(out);
    EXPECT_TRUE(optimizer.chunk.marked_labels.empty());   // the lines they named are gone
    EXPECT_EQ(optimizer.pending_mask, 0);
  }
  EXPECT_NE(out.find("_k:\n\tcall\t_h\n\tldw\tx,#_t\n\tldw\ty,#3\n\tld\ta,(2,x)\n"), std::string::npos) << out;
}

TEST(Hints, TheyMakeRegistersLiveAndGo) {
  Optimizer optimizer;
  read_chunk(optimizer, assembly({"FL:", "L2:", "ldw x,#5", "ld a,#1", "push a", "nsa L2", "nox", "call _f",
                                  "pop a", "ld a,#2", "noa", "jra L4", "L4:", "ret", "FL:"}));
  LineNode* load = find_line(optimizer, "ldw x,#5");
  EXPECT_TRUE(optimizer.registers_dead_after(load->next, MASK_X));
  optimizer.apply_hints();
  EXPECT_EQ(lines_of(optimizer), "ldw x,#5\nld a,#1\npush a\ncall _f\npop a\nld a,#2\njra L4\nL4:\nret\n");
  EXPECT_FALSE(optimizer.registers_dead_after(load->next, MASK_X));   // X goes into the call
  EXPECT_NE(find_line(optimizer, "ret")->uses & MASK_A, 0u);   // noa reaches the return through the jump
  // nsa ties the call to the first line after its label that writes SP.
  EXPECT_EQ(find_line(optimizer, "call _f")->link, find_line(optimizer, "push a"));
  EXPECT_EQ(find_line(optimizer, "L2:"), nullptr);   // its only reference was the hint
}

}  // namespace
}  // namespace optimizer
