/*
 * Pins the contents of the optimizer's constant tables and checks the lookups that read them. Row
 * position carries meaning: find_opcode returns an index into the opcode table, and condition
 * numbers and the inverse-condition table are derived from distances between rows, so inserting or
 * moving a mnemonic affects several tests at once. The later tests cover register names, runtime
 * routines and the rule lists. No state passes between tests; those that need an Optimizer build
 * their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "optimizer/opcode_table.h"
#include "optimizer/optimizer.h"
#include "optimizer/tables.h"

namespace optimizer {
namespace {

TEST(OpcodeTable, MnemonicsInSearchOrder) {
  const std::string expected =
      "adc add addw and bccm bcp bcpl bkpt bres bset btjf btjt btst call callf callr ccf clr clrw cp cpl cplw cpw "
      "dec decw div divw exg exgw halt inc incw iret jp jpf jra jrc jreq jrf jrh jrih jril jrm jrmi jrnc jrne jrnh "
      "jrnm jrnv jrpl jrsge jrsgt jrsle jrslt jruge jrugt jrule jrult jrv ld ldf ldw mov mul neg negw noa nop nox "
      "nsa or pop popw push pushw rcf ret retf rim rlc rlcw rlwa rrc rrcw rrwa rvf sbc scf sci scm sim sla slaw sll "
      "sllw sra sraw srl srlw sub subw swap swapw tnz tnzw trap wfe wfi xor";
  std::istringstream words(expected);
  std::size_t row = 0;
  for (std::string word; words >> word; ++row) {
    // Must be an ASSERT: the next line indexes the table with row, and an EXPECT would carry on
    // past the end.
    ASSERT_LT(row, OPTIMIZER_OPCODE_TABLE.size());
    EXPECT_EQ(OPTIMIZER_OPCODE_TABLE[row].mnemonic, word);
    EXPECT_EQ(find_opcode(word), static_cast<int>(row));
  }
  // row ends as the number of words read, so a mnemonic dropped from the string above is noticed
  // even though the remaining rows are compared one by one.
  EXPECT_EQ(row, 109u);
}

TEST(OpcodeTable, LookupIgnoresCaseButNeedsTheWholeWord) {
  EXPECT_EQ(find_opcode("LD"), ROW_LD);
  EXPECT_EQ(find_opcode("Ld"), ROW_LD);
  EXPECT_EQ(find_opcode("lDW"), ROW_LDW);
  // Near misses on both sides: "ldx" and "nopx" extend a real mnemonic, "l" is only a prefix of
  // one, and "abcdefgh" is longer than any in the table.
  for (const char* word : {"ldx", "l", "", "jrt", "xref", "nopx", "abcdefgh"}) EXPECT_EQ(find_opcode(word), -1) << word;
}

TEST(OpcodeTable, RowsAgreeWithTheirGroups) {
  // Rows whose every column but the mnemonic agree, sampled across families.
  const char* groups[][3] = {
      {"adc", "sbc", nullptr},  {"addw", "negw", "subw"}, {"btjf", "btjt", nullptr}, {"call", "callf", "callr"},
      {"iret", "ret", "retf"},  {"jrsgt", "jrsle", nullptr}, {"halt", "wfe", "wfi"}, {"sci", "scm", nullptr},
  };
  for (auto& group : groups) {
    // The cast turns a -1 from find_opcode into a huge index, so every name put in groups has to
    // be a mnemonic the table holds.
    const OpcodeRow& first = OPTIMIZER_OPCODE_TABLE[static_cast<std::size_t>(find_opcode(group[0]))];
    for (const char* other : {group[1], group[2]}) {
      // Two-member groups are padded with nullptr to fill the three columns.
      if (other == nullptr) continue;
      const OpcodeRow& row = OPTIMIZER_OPCODE_TABLE[static_cast<std::size_t>(find_opcode(other))];
      EXPECT_EQ(row.uses, first.uses) << other;
      EXPECT_EQ(row.defs, first.defs) << other;
      EXPECT_EQ(row.width, first.width) << other;
      EXPECT_EQ(row.operand_class, first.operand_class) << other;
    }
  }
  // Every branch to a label writes MASK_FLOW; only the conditional ones read it.
  for (const OpcodeRow& row : OPTIMIZER_OPCODE_TABLE) {
    if (row.defs & MASK_LABEL_BRANCH) {
      EXPECT_TRUE(row.defs & MASK_FLOW) << row.mnemonic;
    }
    // jra and jrf are left out because their outcome is fixed, so they have no flag to read. jp
    // and jpf don't start with "jr" and never get here.
    if (row.mnemonic.starts_with("jr") && row.mnemonic != "jra" && row.mnemonic != "jrf") {
      EXPECT_TRUE(row.rules == RuleList::branch && (row.uses & MASK_FLOW)) << row.mnemonic;
    }
  }
}

TEST(OpcodeTable, ConditionNumbersAndOpposites) {
  const char* order[] = {"jp",   "jpf",  "jra",  "jrc",  "jreq",  "jrf",   "jrh",   "jrih",  "jril",
                         "jrm",  "jrmi", "jrnc", "jrne", "jrnh",  "jrnm",  "jrnv",  "jrpl",  "jrsge",
                         "jrsgt", "jrsle", "jrslt", "jruge", "jrugt", "jrule", "jrult", "jrv"};
  // Numbering starts at 1 because 0 is the answer for "no condition".
  int number = 1;
  for (const char* mnemonic : order) {
    int row = find_opcode(mnemonic);
    EXPECT_EQ(condition_row(number), row) << mnemonic;
    // The mapping is not a full round trip: condition_row(6) gives the jrf row, but condition_code
    // of that row gives 0, not 6.
    EXPECT_EQ(condition_code(row), std::string_view(mnemonic) == "jrf" ? 0 : number) << mnemonic;
    ++number;
  }
  // btjf and btjt do branch, but on a tested bit, so they get 0 like the non-branches.
  for (const char* none : {"btjf", "btjt", "call", "ret", "ld"}) EXPECT_EQ(condition_code(find_opcode(none)), 0);

  // The condition rows directly follow iret, so the distance from it is the condition number: iret
  // is row 32 and jp row 33, which makes jp 1, jrc 4 and jrnc 12.
  auto number_of = [](const char* m) { return find_opcode(m) - ROW_IRET; };
  const char* pairs[][2] = {{"jrc", "jrnc"},   {"jreq", "jrne"},   {"jrh", "jrnh"},   {"jrih", "jril"},
                            {"jrm", "jrnm"},   {"jrmi", "jrpl"},   {"jrnv", "jrv"},   {"jrsge", "jrslt"},
                            {"jrsgt", "jrsle"}, {"jruge", "jrult"}, {"jrugt", "jrule"}};
  // Each pair is checked in both directions, so inverting twice must return the starting
  // condition: jrc 4 goes to 12, and 12 goes back to 4.
  for (auto& pair : pairs) {
    EXPECT_EQ(INVERSE_CONDITION_TABLE[number_of(pair[0])], number_of(pair[1])) << pair[0];
    EXPECT_EQ(INVERSE_CONDITION_TABLE[number_of(pair[1])], number_of(pair[0])) << pair[1];
  }
  // Here inversion is not symmetric. Numbers 1, 2 and 3 all become jrf, 6, while 6 goes back only
  // to jra, 3, so a jp inverted twice comes out as jra.
  for (const char* always : {"jp", "jpf", "jra"}) EXPECT_EQ(INVERSE_CONDITION_TABLE[number_of(always)], number_of("jrf"));
  EXPECT_EQ(INVERSE_CONDITION_TABLE[number_of("jrf")], number_of("jra"));
  EXPECT_EQ(INVERSE_CONDITION_TABLE[0], 0);
  // Conditions run from 1 to 26; the slots on either side, 0 and 27, hold 0.
  EXPECT_EQ(INVERSE_CONDITION_TABLE[27], 0);
}

TEST(RegisterNames, EveryNameInBothCases) {
  // Ten names, each in lower and upper case, make the 20 entries.
  EXPECT_EQ(OPTIMIZER_REGISTER_NAMES.size(), 20u);
  const std::pair<const char*, std::uint32_t> names[] = {
      {"a", MASK_A},   {"x", MASK_X},   {"y", MASK_Y},   {"s", MASK_SP},  {"sp", MASK_SP},
      {"xh", MASK_XH}, {"xl", MASK_XL}, {"yh", MASK_YH}, {"yl", MASK_YL}, {"cc", 0x1f80u},
  };
  for (auto [name, mask] : names) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    EXPECT_EQ(find_register_name(name), mask) << name;
    EXPECT_EQ(find_register_name(upper), mask) << upper;
  }
  // Unlike find_opcode, this lookup takes only all-lower or all-upper spellings, so "Sp" and "xH"
  // must not match.
  for (const char* other : {"Sp", "xH", "b", "c_x", ""}) EXPECT_FALSE(find_register_name(other)) << other;
}

TEST(RuntimeRoutines, SortedWithTheirRegisters) {
  EXPECT_EQ(RUNTIME_ROUTINE_TABLE.size(), 166u);
  // A new routine has to go in at its place by name, and the count above must change with it.
  EXPECT_TRUE(std::is_sorted(RUNTIME_ROUTINE_TABLE.begin(), RUNTIME_ROUTINE_TABLE.end(),
                             [](const RuntimeRoutine& a, const RuntimeRoutine& b) { return a.name < b.name; }));
  struct Expected {
    const char* name;
    std::uint32_t uses, defs;
  };
  const Expected samples[] = {
      {"lmul", MASK_X, MASK_A | MASK_X | MASK_Y | MASK_SP},
      {"jctab", MASK_A, MASK_A | MASK_X | MASK_Y | MASK_END},
      {"lneg", 0, MASK_SP},
      {"getyfx", MASK_X, MASK_Y | MASK_C_X},
      {"xymov", MASK_A | MASK_X | MASK_Y, MASK_A | MASK_Y | MASK_SP},
      {"eewstrl", MASK_A | MASK_X | MASK_Y, MASK_A | MASK_X | MASK_Y | MASK_SP},
  };
  for (const Expected& e : samples) {
    const RuntimeRoutine* r = find_runtime_routine(e.name);
    // ASSERT stops the test before a null result is dereferenced below.
    ASSERT_NE(r, nullptr) << e.name;
    EXPECT_EQ(r->uses, e.uses) << e.name;
    EXPECT_EQ(r->defs, e.defs) << e.name;
  }
  // Routines the generator calls beyond the documented ones read and write
  // every register and pseudo register, so no value feeding them looks dead.
  const std::uint32_t all = MASK_A | MASK_X | MASK_Y | MASK_SP | MASK_C_X | MASK_C_Y;
  for (const char* name : {"getwx", "getwy", "eewrcf", "eewrwf", "eewrpf", "eewrlf"}) {
    const RuntimeRoutine* r = find_runtime_routine(name);
    ASSERT_NE(r, nullptr) << name;
    // Masking with all ignores any other bits a row may set, whereas the samples above must match
    // exactly.
    EXPECT_EQ(r->uses & all, all) << name;
    EXPECT_EQ(r->defs & all, all) << name;
  }
  // Names match exactly and by case, so "LMUL", the prefix "lmu" and the longer "lmull" all give
  // nullptr.
  for (const char* missing : {"unknown", "LMUL", "lmu", "lmull", ""}) EXPECT_EQ(find_runtime_routine(missing), nullptr);
}

}  // namespace
}  // namespace optimizer

namespace optimizer {
namespace {

// Every rule of the tables can be switched off by its identifier, each list
// but the empty one holds rules, and the lines that hold a late rule back
// are those of its patterns.
TEST(RuleTable, EveryRuleAnswersToItsName) {
  std::vector<const Rule*> rules(STANDARD_RULES.label_rules.begin(), STANDARD_RULES.label_rules.end());
  rules.push_back(STANDARD_RULES.indirect);
  for (std::size_t list = 0; list < RULE_LIST_COUNT; ++list) {
    // The list index is the RuleList value, so only the slot for RuleList::none may be empty.
    EXPECT_EQ(STANDARD_RULES.lists[list].empty(), list == static_cast<std::size_t>(RuleList::none)) << list;
    rules.insert(rules.end(), STANDARD_RULES.lists[list].begin(), STANDARD_RULES.lists[list].end());
  }
  for (const Rule* rule : rules) {
    // A fresh Optimizer for each rule shows that the rule starts enabled, unaffected by the ones
    // switched off before it.
    Optimizer optimizer;
    EXPECT_FALSE(optimizer.rule_disabled(rule->id)) << rule->id;
    optimizer.parse_disable_option(rule->id);
    EXPECT_TRUE(optimizer.rule_disabled(rule->id)) << rule->id;
  }
}

TEST(RuleTable, LateLines) {
  struct Case {
    LateLines lines;
    const char* line;
    bool late;
  };
  // Each predicate gets lines on both sides of its boundary. late_copy_memory takes a word load
  // from a plain symbol but not a byte load, an indirect operand or a register copy.
  // late_pointer_word takes loads and stores alike, but not stack-relative, immediate or indirect
  // operands.
  const Case cases[] = {
      {late_compare_immediate, "cp a,#1", true},   {late_compare_immediate, "cpw x,_v", false},
      {late_test_memory, "tnz _v", true},          {late_test_memory, "tnz a", false},
      {late_shift_a, "srl a", true},               {late_shift_a, "srl _v", false},
      {late_copy_memory, "ldw x,_v", true},        {late_copy_memory, "ld a,_v", false},
      {late_copy_memory, "ldw x,[_p.w]", false},   {late_copy_memory, "ldw x,y", false},
      {late_pointer_word, "ldw x,_p", true},       {late_pointer_word, "ldw _p,y", true},
      {late_pointer_word, "ldw x,(3,sp)", false},  {late_pointer_word, "ldw x,#_p", false},
      {late_pointer_word, "ld a,_p", false},       {late_pointer_word, "ldw x,[_p.w]", false},
  };
  Optimizer optimizer;
  // The parse result is dereferenced unchecked, so every line in the table must be one that
  // parse_line accepts.
  for (const Case& c : cases) EXPECT_EQ(c.lines(*optimizer.parse_line(c.line)), c.late) << c.line;
}

}  // namespace
}  // namespace optimizer
