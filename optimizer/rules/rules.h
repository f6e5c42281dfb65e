// The rewrite rules of co8 and the tables through which the driver finds
// them.
//
// A rule is a function that looks at one line (a label for the label rules,
// an instruction for the others) and either changes the chunk and answers
// true, or changes nothing and answers false. The driver switches rules off
// that "-d" names, sets the identifier that "-c" writes, resets the walk
// state and holds back late rules; the rule itself only looks and rewrites.
//
// Adding a rule: write its function in the file of its family
// (rules/<family>.cpp), declare it below, and put it into its row of
// rule_table.cpp in place of the null function. Its position in the lists
// is already there.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "optimizer/opcode_table.h"

namespace optimizer {

class Optimizer;
struct LineNode;

// What the driver hands to a rule.
struct RuleCall {
  // The label (label rules) or the instruction (instruction rules).
  LineNode* line;
  // Where the driver looks next when the rule changed the chunk; it starts
  // at `line`. A rule that moves lines may point it elsewhere. When the line
  // it points to has been deleted, the driver goes on at the line that
  // followed it.
  LineNode* cursor;
};

using RuleFunction = bool (*)(Optimizer&, RuleCall&);

// Which lines hold a late rule back until the late phase: tried on such a
// line before the late phase is on, the rule is not run and the late phase
// is asked for instead.
using LateLines = bool (*)(const LineNode&);

struct Rule {
  std::string_view id;             // "B6", "t1": what "-d" switches off and "-c" writes
  RuleFunction function;           // null while the rule is not written
  LateLines late_lines = nullptr;  // null: never held back
};

inline constexpr std::size_t RULE_LIST_COUNT = static_cast<std::size_t>(RuleList::count);

// The rules the driver tries: on labels, on the instructions of each rule
// list, and on memory-indirect operands in the late phase.
struct RuleSet {
  std::span<const Rule* const> label_rules;
  std::array<std::span<const Rule* const>, RULE_LIST_COUNT> lists;
  const Rule* indirect;
};

// The rules of co8 (rule_table.cpp).
extern const RuleSet STANDARD_RULES;

// Late lines used by the tables: every line (a rule that is late whenever it
// is tried), and the lines of the rules that are late only on some lines.
bool late_on_every_line(const LineNode& line);
bool late_compare_immediate(const LineNode& line);   // C3: cp, cpw with an immediate
bool late_test_memory(const LineNode& line);         // S1: tnz of memory
bool late_shift_a(const LineNode& line);             // S3: sra, srl of A
bool late_copy_memory(const LineNode& line);         // L3: ld, ldw of memory, not A, no "[" early
bool late_pointer_word(const LineNode& line);        // I1: ldw of X or Y from or to a plain address
bool late_push_loaded(const LineNode& line);         // P3: pushw right after a load of a constant or of A

// --- Rule functions, by family ------------------------------------------
// Arithmetic and bits (arithmetic_rules.cpp).
bool rule_a0(Optimizer&, RuleCall&);
bool rule_a3(Optimizer&, RuleCall&);
bool rule_b0(Optimizer&, RuleCall&);
bool rule_b3(Optimizer&, RuleCall&);
bool rule_b4(Optimizer&, RuleCall&);
bool rule_b7(Optimizer&, RuleCall&);
bool rule_e0(Optimizer&, RuleCall&);
bool rule_i2(Optimizer&, RuleCall&);
bool rule_o0(Optimizer&, RuleCall&);
bool rule_r0(Optimizer&, RuleCall&);
bool rule_s1(Optimizer&, RuleCall&);
bool rule_s3(Optimizer&, RuleCall&);
bool rule_s6(Optimizer&, RuleCall&);
bool rule_w0(Optimizer&, RuleCall&);
bool rule_w1(Optimizer&, RuleCall&);
// Branch and label rules (rules/branch_rules.cpp).
bool rule_b6(Optimizer&, RuleCall&);   // jump to the next line
bool rule_b1(Optimizer&, RuleCall&);   // branch chaining
bool rule_b2(Optimizer&, RuleCall&);   // unreachable code and duplicate jumps
bool rule_j2(Optimizer&, RuleCall&);   // tail call
bool rule_z0(Optimizer&, RuleCall&);   // a register known to be zero
bool rule_a2(Optimizer&, RuleCall&);   // clear and conditional increment
bool rule_b5(Optimizer&, RuleCall&);   // interrupt tests
bool rule_t7(Optimizer&, RuleCall&);   // bit test into carry
// Compare and memory-operation rules (rules/compare_rules.cpp).
bool rule_c1(Optimizer&, RuleCall&);   // dead and repeated compares
bool rule_c2(Optimizer&, RuleCall&);   // compares with zero
bool rule_c3(Optimizer&, RuleCall&);   // compares with one and minus one
bool rule_t0(Optimizer&, RuleCall&);   // tests of registers
bool rule_t1(Optimizer&, RuleCall&);   // tests of memory
bool rule_t6(Optimizer&, RuleCall&);   // test after a clear
bool rule_s4(Optimizer&, RuleCall&);   // compare turned into subtraction
bool rule_m0(Optimizer&, RuleCall&);   // operations on memory and dead operations
bool rule_m1(Optimizer&, RuleCall&);   // reordered operands
bool rule_i4(Optimizer&, RuleCall&);   // arithmetic undone after a store
bool rule_m4(Optimizer&, RuleCall&);   // repeated computation of X or Y
// Label rules (rules/label_rules.cpp).
bool rule_f0(Optimizer&, RuleCall&);   // cross-jumping
bool rule_m3(Optimizer&, RuleCall&);   // loads that every way into a label provides
bool rule_m2(Optimizer&, RuleCall&);   // hoisting a common successor
bool rule_s5(Optimizer&, RuleCall&);   // sinking a store out of a loop
// Loads and stores (load_store_rules.cpp).
bool rule_c0(Optimizer&, RuleCall&);
bool rule_c4(Optimizer&, RuleCall&);   // a second clear of a word register
bool rule_i3(Optimizer&, RuleCall&);
bool rule_l0(Optimizer&, RuleCall&);
bool rule_l1(Optimizer&, RuleCall&);
bool rule_l3(Optimizer&, RuleCall&);
bool rule_l4(Optimizer&, RuleCall&);   // stores into the pseudo registers
bool rule_m5(Optimizer&, RuleCall&);   // early stores into the pseudo registers
bool rule_m6(Optimizer&, RuleCall&);
bool rule_m7(Optimizer&, RuleCall&);
bool rule_p0(Optimizer&, RuleCall&);
bool rule_s0(Optimizer&, RuleCall&);   // a reloaded word shifted again
bool rule_s2(Optimizer&, RuleCall&);
// Pointers (pointer_rules.cpp).
bool rule_i0(Optimizer&, RuleCall&);   // an index register for a memory-indirect operand
bool rule_i1(Optimizer&, RuleCall&);   // an index register for a short-pointer operand
// Stack, transfers and exchanges (stack_rules.cpp).
bool rule_e1(Optimizer&, RuleCall&);
bool rule_e2(Optimizer&, RuleCall&);
bool rule_e3(Optimizer&, RuleCall&);
bool rule_p1(Optimizer&, RuleCall&);
bool rule_p2(Optimizer&, RuleCall&);
bool rule_p3(Optimizer&, RuleCall&);
bool rule_p4(Optimizer&, RuleCall&);
bool rule_r1(Optimizer&, RuleCall&);
bool rule_r2(Optimizer&, RuleCall&);
bool rule_t3_copy(Optimizer&, RuleCall&);
bool rule_t3_pair(Optimizer&, RuleCall&);
bool rule_t4(Optimizer&, RuleCall&);
bool rule_t5(Optimizer&, RuleCall&);

}  // namespace optimizer
