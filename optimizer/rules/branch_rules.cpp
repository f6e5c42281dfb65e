// Branch rules: jumps to the next line, jumps over nothing, branch chains,
// tail calls, branches whose outcome a clear or a test decides, and the
// compare-and-branch pairs that the STM8 has single instructions for.
#include "optimizer/rules/rule_walks.h"
#include "optimizer/rules/rules.h"

namespace optimizer {

using namespace rules;

namespace {

constexpr std::uint16_t ROW_BTST = opcode_index("btst");
constexpr std::uint16_t ROW_JRC = opcode_index("jrc");
constexpr std::uint16_t ROW_JRNC = opcode_index("jrnc");
constexpr std::uint16_t ROW_JRSLE = opcode_index("jrsle");
constexpr std::uint16_t ROW_JRUGE = opcode_index("jruge");
constexpr std::uint16_t ROW_JRULE = opcode_index("jrule");
constexpr std::uint16_t ROW_JRULT = opcode_index("jrult");
constexpr std::uint16_t ROW_SCI = opcode_index("sci");

// The mnemonic of the branch that tests the opposite condition.
std::string_view inverse_mnemonic(const LineNode& branch) {
  int condition = condition_code(branch.row());
  int inverse = INVERSE_CONDITION_TABLE[static_cast<std::size_t>(condition)];
  return condition == 0 || inverse == 0 ? std::string_view() : OPTIMIZER_OPCODE_TABLE[static_cast<std::size_t>(condition_row(inverse))].mnemonic;
}

// The flags (and interrupt bits) a branch tests.
std::uint32_t tested_flags(const LineNode& line) { return line.uses & MASK_CC; }

// Whether control can only reach the label through its references: the
// line before it (text lines passed over) cannot fall through.
bool entered_only_by_branches(const LineNode* label) {
  const LineNode* before = label->prev;
  while (before != nullptr && before->is_text()) before = before->prev;
  return before != nullptr && before->is_instruction() && !before->falls_through();
}

// Carry tests that a test of one bit or of the interrupt state feeds:
// jrc/jrult branch when the carry is set, jrnc/jruge when it is clear.
enum class CarryTest { none, set, clear };
CarryTest carry_test(const LineNode& branch) {
  std::uint16_t row = branch.row();
  if (row == ROW_JRC || row == ROW_JRULT) return CarryTest::set;
  if (row == ROW_JRNC || row == ROW_JRUGE) return CarryTest::clear;
  return CarryTest::none;
}

// Branch chaining after the target: X goes straight to where the first
// instruction at its label sends it. Answers whether it changed X.
bool chain_through_target(Optimizer& o, LineNode* x) {
  LineNode* label = x->link;
  LineNode* t = o.next_in_flow(label, Optimizer::FLOW_NOT_OWN_JUMP);
  if (t == nullptr || t == x) return false;
  if (!(t->defs & MASK_END) && ((t->uses & (MASK_A | MASK_X)) || (t->defs & MASK_MEMORY))) return false;
  const int condition = condition_code(x->row());
  // Only a jump to a label of the chunk; "jp (x)" and jumps out of the
  // function do not chain.
  if (t->is_branch() && t->link != nullptr &&
      (t->is_unconditional_branch() ||
       (tested_flags(*t) != 0 && condition != 0 && condition_code(t->row()) == condition))) {
    if (t->link == label) return false;
    o.remake_line(x, instruction_text(x->mnemonic(), t->text));
    ++o.modifications;
    return true;
  }
  if (t->is_conditional_branch() && t->link != nullptr && condition != 0 &&
      INVERSE_CONDITION_TABLE[static_cast<std::size_t>(condition)] == condition_code(t->row()) &&
      tested_flags(*t) == tested_flags(*x)) {
    LineNode* after_t = o.insert_new_label(t->next, 1);
    o.remake_line(x, instruction_text(x->mnemonic(), after_t->label_name()));
    ++o.modifications;
    return true;
  }
  if ((t->defs & MASK_END) && (t->uses & MASK_SP) && x->is_unconditional_branch()) {
    // A jump to a return becomes the return.
    if (!o.late_phase_or_request()) return false;
    LineNode* first_quit = t;
    while (first_quit->prev != nullptr && first_quit->prev->is_text()) first_quit = first_quit->prev;
    LineNode* at = x->prev;
    for (LineNode* line = first_quit; line != t; line = line->next)
      if (line->text.starts_with("\t.dquit")) at = o.insert_line_after(at, o.parse_line(line->text));
    LineNode* ret = o.insert_line_after(at, o.parse_line(t->mnemonic()));
    ret->uses |= t->uses;
    o.delete_line(x);
    ++o.modifications;
    return true;
  }
  return false;
}

// Branch chaining after the branch: X and the branch N right behind it.
bool merge_with_next_branch(Optimizer& o, LineNode* x) {
  LineNode* n = next_instruction(o, x);
  if (n == nullptr || !n->is_branch() || n->link == nullptr) return false;
  LineNode* label = x->link;
  if (n->is_unconditional_branch()) {
    if (n->link == label) {
      o.delete_line(x);
      ++o.destructions;
      return true;
    }
    // "jrne L1 / jra L2 / L1:" is "jreq L2 / L1:".
    std::string_view inverse = inverse_mnemonic(*x);
    LineNode* after = o.next_in_flow(n, Optimizer::FLOW_NOT_OWN_JUMP | Optimizer::FLOW_RETURN_LABEL);
    if (after != label || n->keep() || inverse.empty()) return false;
    o.remake_line(n, instruction_text(inverse, n->text));
    o.delete_line(x);
    ++o.destructions;
    return true;
  }
  // A second test of the same flags. Interrupt lines are no flags: their
  // state may change between the two tests.
  if (tested_flags(*n) == tested_flags(*x) && !(tested_flags(*x) & MASK_I)) {
    if (n->row() == x->row()) {
      o.delete_line(n);
      ++o.destructions;
      return true;
    }
    if (inverse_mnemonic(*x) == n->mnemonic()) {
      bool same_label = n->link == label;
      o.remake_line(n, instruction_text(o.scross_far ? "jpf" : "jp", n->text));
      if (same_label) o.delete_line(x);
      ++o.destructions;
      return true;
    }
  }
  // A jreq behind a branch that is always taken when Z is set.
  const std::uint16_t row = x->row();
  if (n->row() != ROW_JREQ ||
      !(row == ROW_JRPL || row == ROW_JRSGE || row == ROW_JRSLE || row == ROW_JRUGE || row == ROW_JRULE))
    return false;
  const std::uint32_t read = (tested_flags(*x) | tested_flags(*n)) & MASK_FLAGS;
  LineNode* setter = previous_writer(o, x, read);
  if (setter == nullptr || (setter->defs & read) != read) return false;
  // With C or V in the test, only a subtraction leaves them so that Z set
  // means the branch is taken: after an addition, "add" of 0x80 to 0x80
  // gives 0 with V and C set.
  if (row == ROW_JRUGE || row == ROW_JRSGE) {
    std::string_view m = setter->mnemonic();
    if (!(m == "cp" || m == "cpw" || m == "sub" || m == "subw" || m == "neg" || m == "negw")) return false;
  }
  o.delete_line(n);
  ++o.destructions;
  return true;
}

}  // namespace

bool rule_b6(Optimizer& o, RuleCall& call) {
  LineNode* label = call.line;
  LineNode* branch = label->prev;
  while (branch != nullptr && !branch->is_instruction()) branch = branch->prev;
  if (branch == nullptr || !branch->is_branch() || branch->link != label || branch->keep()) return false;
  if ((branch->defs & MASK_C) && !o.registers_dead_after(label, MASK_C)) return false;
  LineNode* before = (branch->uses & (MASK_A | MASK_X | MASK_Y | MASK_FLAGS)) ? previous_instruction(o, branch) : nullptr;
  o.delete_line(branch);
  ++o.destructions;
  if (before != nullptr) o.delete_dead_predecessors(before);
  return true;
}

bool rule_b2(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  if ((x->row() == ROW_JP || x->row() == ROW_JPF) && x->next != nullptr && x->next->is_text() &&
      x->next->text.starts_with('L'))
    return false;
  LineNode* after = o.next_in_flow(x, Optimizer::FLOW_NOT_OWN_JUMP | Optimizer::FLOW_RETURN_LABEL);
  if (after == nullptr) return false;
  if (after->is_instruction()) {
    // Nothing leads to a line behind a jump but a label.
    if (after->keep()) return false;
    o.delete_line(after);
    ++o.destructions;
    return true;
  }
  LineNode* target = o.next_in_flow(after, Optimizer::FLOW_NOT_OWN_JUMP);
  if (target == nullptr || target->falls_through() || (target->uses & (MASK_FLOW | MASK_CC))) return false;
  bool same = false;
  if (x->defs & MASK_END)
    same = target->row() == x->row() && (target->text.empty() || target->text == x->text);
  else if (x->is_branch())
    same = target->text == x->text;
  if (!same) return false;
  // What X's path kept live (a returned register) stays live at the
  // transfer that now ends it.
  target->uses |= x->uses;
  o.delete_line(x);
  ++o.destructions;
  return true;
}

bool rule_b1(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  if (x->link == nullptr || !x->is_branch()) return false;
  if (chain_through_target(o, x)) return true;
  return x->is_conditional_branch() && merge_with_next_branch(o, x);
}

bool rule_j2(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  LineNode* p = previous_instruction(o, x);
  if (p == nullptr || p->keep() || p->is_bare_call()) return false;
  if (!(p->defs & MASK_SP) || !(p->defs & MASK_FLAGS) || (p->uses & MASK_SP)) return false;
  const bool far = x->row() == ROW_RETF;
  if ((p->row() == ROW_CALLF) != far) return false;
  if (!o.late_phase_or_request()) return false;
  LineNode* jump = o.insert_line_after(x, o.parse_line(instruction_text(far ? "jpf" : "jp", p->text)));
  // It leaves the function and takes what the call took.
  jump->defs ^= MASK_LABEL_BRANCH | MASK_END;
  jump->uses |= p->uses;
  o.delete_line(p);
  o.delete_line(x);
  ++o.destructions;
  return true;
}

bool rule_z0(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  if (tested_flags(*x) != MASK_Z || x->link == nullptr) return false;
  LineNode* p = previous_instruction(o, x);
  if (p == nullptr || !(p->defs & MASK_Z) || (p->defs & MASK_SP)) return false;
  std::uint32_t zero = flags_register(*p);
  if (zero == 0) return false;
  const bool jrne = x->row() == ROW_JRNE;
  if (p->row() == ROW_CLR || p->row() == ROW_CLRW) {
    if (jrne) {
      o.delete_line(x);
      ++o.destructions;
    } else {
      o.remake_line(x, instruction_text("jra", x->text));
      ++o.modifications;
    }
    return true;
  }
  // The path on which the register is zero.
  LineNode* start = x;
  if (!jrne) {
    start = x->link;
    if (start->refs->count() > 1 || !entered_only_by_branches(start)) return false;
  }
  for (LineNode* line = next_in_text(o, start); line != nullptr; line = next_in_text(o, line)) {
    if (line->is_unconditional_branch() || (line->defs & MASK_END)) break;
    const std::uint16_t row = line->row();
    std::string_view first = first_operand(line->text), second = second_operand(line->text);
    if ((row == ROW_CLR || row == ROW_CLRW) && register_operand(line->text) == zero && !line->keep()) {
      if (dead_after(o, line, MASK_N | MASK_Z)) {
        o.delete_line(line);
        ++o.destructions;
        return true;
      }
    } else if (row == ROW_CLR && zero == MASK_A && (line->defs & MASK_MEMORY)) {
      LineNode* store = o.remake_line(line, instruction_text("ld", line->text + ",a"));
      store->flags |= line->flags & LINE_KEEP;
      store->marked_volatile = line->marked_volatile;
      ++o.modifications;
      return true;
    } else if ((row == ROW_LD || row == ROW_LDW) && register_operand(first) == zero && !line->keep() &&
               dead_after(o, line, MASK_V)) {
      // inc and dec leave N and Z as the load of 1 or -1 would, and C alone.
      const bool byte = zero == MASK_A;
      const bool one = second == "#1";
      const bool minus_one = second == "#-1" || (byte ? second == "#255" : second == "#65535");
      if (one || minus_one) {
        std::string op = one ? "inc" : "dec";
        if (!byte) op += 'w';
        o.remake_line(line, instruction_text(op, register_letter(zero)));
        ++o.modifications;
        return true;
      }
    }
    zero &= ~line->defs;
    if (zero == 0) break;
  }
  return false;
}

bool rule_a2(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  if (x->row() != ROW_JRNC || x->link == nullptr) return false;
  LineNode* n = next_instruction(o, x);
  if (n == nullptr || n->row() != ROW_INCW || n->keep()) return false;
  const std::uint32_t reg = register_operand(n->text);
  if (reg == 0) return false;
  if (o.next_in_flow(n, Optimizer::FLOW_NOT_OWN_JUMP | Optimizer::FLOW_RETURN_LABEL) != x->link) return false;
  // rlcw leaves C, N and Z, incw leaves N, Z and V otherwise than before.
  if (!o.registers_dead_after(x->link, MASK_C | MASK_N | MASK_Z | MASK_V)) return false;
  LineNode* writer = previous_writer(o, x, reg);
  if (writer == nullptr || writer->row() != ROW_CLRW || register_operand(writer->text) != reg) return false;
  o.remake_line(n, instruction_text("rlcw", n->text));
  o.delete_line(x);
  ++o.destructions;
  ++o.modifications;
  return true;
}

bool rule_b5(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  LineNode* n = next_instruction(o, x);
  if (n == nullptr || !n->is_conditional_branch() || n->link == nullptr) return false;
  const bool interrupt_line = x->row() == ROW_SCI;
  std::string_view branch;
  switch (carry_test(*n)) {
    case CarryTest::set: branch = interrupt_line ? "jrih" : "jrm"; break;
    case CarryTest::clear: branch = interrupt_line ? "jril" : "jrnm"; break;
    case CarryTest::none: return false;
  }
  // The carry that the test left is gone on both ways on.
  if (!dead_after(o, n, MASK_C) || !o.registers_dead_after(n->link, MASK_C)) return false;
  o.remake_line(n, instruction_text(branch, n->text));
  o.delete_line(x);
  ++o.modifications;
  return true;
}

bool rule_t7(Optimizer& o, RuleCall& call) {
  LineNode *test = nullptr, *branch = nullptr;
  if (call.line->row() == ROW_BTST) {
    test = call.line;
    branch = next_instruction(o, test);
    if (branch == nullptr || !branch->is_branch() || !(branch->uses & MASK_C)) return false;
  } else {
    branch = call.line;
    if (!(branch->uses & MASK_C)) return false;
    test = previous_instruction(o, branch);
    // A test of a volatile bit: the driver does not start from it.
    if (test == nullptr || test->row() != ROW_BTST || !(test->defs & MASK_C) || !test->keep()) return false;
  }
  std::string_view bit_branch;
  switch (carry_test(*branch)) {
    case CarryTest::set: bit_branch = "btjt"; break;
    case CarryTest::clear: bit_branch = "btjf"; break;
    case CarryTest::none: return false;
  }
  // The bit is read once, as before; a volatile bit's test stays kept.
  LineNode* joined = insert_after(o, branch, instruction_text(bit_branch, test->text + "," + branch->text));
  joined->flags |= test->flags & LINE_KEEP;
  o.delete_line(branch);
  o.delete_line(test);
  ++o.destructions;
  ++o.modifications;
  return true;
}

}  // namespace optimizer
