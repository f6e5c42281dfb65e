// Rules on arithmetic and bits: constants folded in logical and arithmetic
// instructions, runs of bit operations merged, one-bit tests turned into bit
// branches, shifts combined with masks, stack addresses computed from OFST.
//
// Every rewrite keeps what the code computes: where the new instructions
// write the flags differently from the old ones, the flags that differ must
// be dead afterwards.
#include <bit>
#include <string>
#include <vector>

#include "optimizer/operand_text.h"
#include "optimizer/rules/rule_support.h"
#include "optimizer/rules/rules.h"
#include "support/options.h"

namespace optimizer {

using namespace rules;

namespace {


constexpr std::uint32_t NZ = MASK_N | MASK_Z;

// "OP a,#k" with a numeric k: k as a byte, else nothing.
std::optional<std::int32_t> a_immediate(const LineNode* line, std::uint16_t row) {
  if (line == nullptr || !line->is_instruction() || line->row() != row) return std::nullopt;
  if (register_operand_mask(first_operand(*line)) != MASK_A) return std::nullopt;
  std::optional<std::int32_t> k = immediate_value(second_operand(*line));
  if (!k) return std::nullopt;
  return *k & 0xff;
}

std::string a_text(std::string_view mnemonic, std::int32_t k) {
  return std::string(mnemonic) + " a,#" + std::to_string(k);
}

// The bit number of a byte with exactly one bit set, else -1.
int single_bit(std::int32_t k) { return k > 0 && k < 256 && std::has_single_bit(static_cast<unsigned>(k)) ? std::countr_zero(static_cast<unsigned>(k)) : -1; }

// The label operand of a branch: the text after its last ",".
std::string_view branch_target(const LineNode& branch) {
  std::string_view text = branch.text;
  std::size_t comma = text.rfind(',');
  return comma == std::string_view::npos ? text : text.substr(comma + 1);
}

// "xor a,#0" and "or a,#0" change nothing but N and Z, which "tnz a" sets
// the same way.
bool test_or_delete(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (dead_after(optimizer, x, NZ))
    destroy(optimizer, x);
  else
    call.cursor = replace(optimizer, x, "tnz a");
  return true;
}

}  // namespace

// xor with a constant: all ones is a complement, nothing a test.
bool rule_e0(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::optional<std::int32_t> k = a_immediate(x, ROW_XOR);
  if (!k) return false;
  if (*k == 0) return test_or_delete(optimizer, call);
  // cpl also sets C.
  if (*k != 0xff || !dead_after(optimizer, x, MASK_C)) return false;
  call.cursor = replace(optimizer, x, "cpl a");
  return true;
}

// or with a constant, against the next or or and with a constant.
bool rule_o0(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::optional<std::int32_t> m = a_immediate(x, ROW_OR);
  if (!m) return false;
  if (*m == 0) return test_or_delete(optimizer, call);
  LineNode* y = next_straight(optimizer, x);
  if (y == nullptr || y->keep()) return false;
  if (std::optional<std::int32_t> k = a_immediate(y, ROW_OR)) {
    replace(optimizer, y, a_text("or", *m | *k));
    destroy(optimizer, x);
    return true;
  }
  std::optional<std::int32_t> k = a_immediate(y, ROW_AND);
  if (!k) return false;
  if ((*k & ~*m) == 0) {   // every bit the mask keeps is set
    replace(optimizer, y, "ld a,#" + std::to_string(*k));
    destroy(optimizer, x);
  } else if ((*m & *k) == 0) {   // the mask clears every bit set
    destroy(optimizer, x);
  } else if ((*m & ~*k) == 0) {   // (a | m) & k == (a & k) | m
    optimizer.move_line_after(y, x->prev);
  } else {
    return false;
  }
  return true;
}

// and with a constant: nothing, everything, or against the next use of A.
bool rule_a0(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (x->row() != ROW_AND || register_operand_mask(first_operand(*x)) != MASK_A) return false;
  std::optional<std::int32_t> m = a_immediate(x, ROW_AND);
  if (m && *m == 0) {
    LineNode* p = previous_straight(x);
    if (p != nullptr && p->row() == opcode_index("ld") && !p->keep() && register_operand_mask(first_operand(*p)) == MASK_A &&
        (p->uses & (MASK_IMMEDIATE | MASK_MEMORY)) && (p->defs & MASK_MEMORY) == 0)
      destroy(optimizer, p);
    call.cursor = replace(optimizer, x, "clr a");
    return true;
  }
  if (m && *m == 0xff) return test_or_delete(optimizer, call);
  if (!m) return false;
  // The first line after X that reads A or a flag or writes A.
  LineNode* y = x;
  for (;;) {
    y = optimizer.next_in_flow(y, Optimizer::FLOW_RETURN_LABEL);
    if (y == nullptr || y->is_label()) return false;
    if (y->row() == ROW_BTJF || y->row() == ROW_BTJT) return false;
    if ((y->uses & (MASK_A | MASK_FLAGS | MASK_FLOW)) || (y->defs & (MASK_A | MASK_FLOW | MASK_END))) break;
  }
  if (y->keep()) return false;
  if (std::optional<std::int32_t> k = a_immediate(y, ROW_AND)) {
    replace(optimizer, y, a_text("and", *m & *k));
    destroy(optimizer, x);
    return true;
  }
  if (y->row() == ROW_XOR && register_operand_mask(first_operand(*y)) == MASK_A) {
    // ((a & m) ^ s) & k == (a ^ s) & k when k lies inside m.
    std::optional<std::int32_t> k = a_immediate(next_straight(optimizer, y), ROW_AND);
    if (!k || (*k & ~*m) != 0) return false;
    destroy(optimizer, x);
    return true;
  }
  if (std::optional<std::int32_t> k = a_immediate(y, ROW_OR)) {
    if ((*m & ~*k) == 0) {   // (a & m) | k == k
      replace(optimizer, y, "ld a,#" + std::to_string(*k));
      destroy(optimizer, x);
      return true;
    }
    if ((*m | *k) == 0xff) {   // every bit the mask clears is set again
      destroy(optimizer, x);
      return true;
    }
  }
  return false;
}

// rvf: gone when V is dead; a signed branch after it needs only N.
bool rule_r0(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (dead_after(optimizer, x, MASK_V)) {
    destroy(optimizer, x);
    return true;
  }
  for (LineNode* p = next_straight(optimizer, x); p != nullptr && !p->keep(); p = next_straight(optimizer, p)) {
    if (p->uses & MASK_V) {
      std::string_view mnemonic = p->row() == ROW_JRSGE ? "jrpl " : p->row() == ROW_JRSLT ? "jrmi " : "";
      if (mnemonic.empty()) break;
      call.cursor = replace(optimizer, p, std::string(mnemonic) + p->text);
      return true;
    }
    if (p->defs & MASK_V) break;
  }
  // An rvf before with nothing writing V since has cleared V already.
  optimizer.path_guard = true;
  for (LineNode* p = previous_in_path(optimizer, x); p != nullptr; p = previous_in_path(optimizer, p)) {
    if ((p->defs & MASK_V) == 0) continue;
    if (p->row() != ROW_RVF) return false;
    destroy(optimizer, x);
    return true;
  }
  return false;
}

// A bit set or cleared and tested right after: the test is known.
bool rule_b7(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  LineNode* n = next_straight(optimizer, x);
  if (n == nullptr || n->keep() || (n->row() != ROW_BTJT && n->row() != ROW_BTJF) || n->link == nullptr) return false;
  std::string_view tested = std::string_view(n->text).substr(0, n->text.size() - branch_target(*n).size());
  if (tested != x->text + ",") return false;
  bool taken = (x->row() == ROW_BSET) == (n->row() == ROW_BTJT);
  // The bit test leaves the bit in C; "jra" and nothing leave C as it was.
  if (taken) {
    if (!optimizer.registers_dead_after(n->link, MASK_C)) return false;
    replace(optimizer, n, "jra " + std::string(branch_target(*n)));
  } else {
    if (!optimizer.registers_dead_after(n->next, MASK_C)) return false;
    destroy(optimizer, n);
  }
  return true;
}

// A right shift of A and then a left shift or a mask.
bool rule_s3(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (register_operand_mask(first_operand(*x)) != MASK_A) return false;
  bool flags_written = false;
  LineNode* y = x;
  for (;;) {
    y = next_straight(optimizer, y);
    if (y == nullptr) return false;
    if ((y->uses & (MASK_A | MASK_FLAGS)) ||
        (y->defs & (REGISTER_BITS | MASK_FLOW | MASK_LABEL_BRANCH | MASK_END)))
      break;
    if (y->defs & MASK_FLAGS) flags_written = true;
  }
  // Both forms leave C otherwise than the shift.
  if (y->keep() || !dead_after(optimizer, y, MASK_C)) return false;
  if (y->row() == ROW_SLL && register_operand_mask(first_operand(*y)) == MASK_A) {
    insert_after(optimizer, y, "and a,#254");
    optimizer.delete_line(y);
    destroy(optimizer, x);
    return true;
  }
  std::optional<std::int32_t> k = a_immediate(y, ROW_AND);
  if (!k || flags_written) return false;
  // An arithmetic shift copies bit 7 into bit 6: the mask must treat both alike.
  if (x->row() == ROW_SRA && ((*k >> 7) & 1) != ((*k >> 6) & 1)) return false;
  insert_before(optimizer, x, a_text("and", (*k & 0x7f) << 1));
  ++optimizer.modifications;
  optimizer.delete_line(y);
  return true;
}

// swapw: dead, undone by an earlier swapw, or of a cleared register.
bool rule_w0(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t reg = register_operand_mask(first_operand(*x));
  if (reg != MASK_X && reg != MASK_Y) return false;
  if (dead_after(optimizer, x, reg | NZ)) {
    destroy(optimizer, x);
    return true;
  }
  bool read = false, flags_written = false;
  optimizer.path_guard = true;
  for (LineNode* p = previous_in_path(optimizer, x); p != nullptr; p = previous_in_path(optimizer, p)) {
    if (p->is_conditional_branch()) return false;
    if (p->defs & reg) {
      if (p->row() == ROW_SWAPW && p->text == x->text && !p->keep() && !read && dead_after(optimizer, x, NZ)) {
        destroy(optimizer, p);
        destroy(optimizer, x);
        return true;
      }
      // The halves of zero are zero; swapw sets N and Z as clrw did.
      if (p->row() == ROW_CLRW && p->text == x->text && (!flags_written || dead_after(optimizer, x, NZ))) {
        destroy(optimizer, x);
        return true;
      }
      return false;
    }
    if (p->uses & (reg | NZ)) read = true;
    if (p->defs & NZ) flags_written = true;
  }
  return false;
}

// A word operation whose low byte alone goes on to A through rrwa is done
// on A after the rotation. Right shifts bring a bit of the high byte into
// the low one and are left alone.
bool rule_w1(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::string_view mnemonic = x->mnemonic();
  if (mnemonic.size() != 4 || mnemonic[3] != 'w' || mnemonic[1] == 'r' || mnemonic == "sraw" || mnemonic == "srlw")
    return false;
  std::uint32_t reg = register_operand_mask(x->text);
  if (reg != MASK_X && reg != MASK_Y) return false;
  LineNode* n = next_straight(optimizer, x);
  if (n == nullptr || n->row() != ROW_RRWA || register_operand_mask(first_operand(*n)) != reg) return false;
  std::string byte_form = std::string(mnemonic.substr(0, 3)) + " a";
  LineNode* made = optimizer.parse_line(byte_form);
  if (!dead_after(optimizer, n, x->defs | (made->defs & MASK_FLAGS))) return false;
  optimizer.insert_line_after(n, made);
  ++optimizer.modifications;
  optimizer.delete_line(x);
  return true;
}

namespace {

// The amount that an add, sub, inc or dec of a register adds to it: +1, -1,
// the immediate or its negation; nothing for other lines.
std::optional<std::int32_t> added_amount(const LineNode& line) {
  switch (line.row()) {
    case ROW_INC: case ROW_INCW: return 1;
    case ROW_DEC: case ROW_DECW: return -1;
    case ROW_ADD: case ROW_ADDW: return immediate_value(second_operand(line));
    case ROW_SUB: case ROW_SUBW: {
      std::optional<std::int32_t> k = immediate_value(second_operand(line));
      if (k) return -*k;
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

// "inc a", "decw y", "add a,#5", "subw x,#300" for adding v (already
// reduced to the register's width) to the register.
std::string add_text(std::uint32_t reg, std::int32_t v, std::int32_t width_mask) {
  std::string r(register_letter(reg));
  bool word = reg != MASK_A;
  std::string w = word ? "w " : " ";
  if (v == 1) return "inc" + w + r;
  if (v == width_mask) return "dec" + w + r;
  if (v > width_mask / 2) return "sub" + w + r + ",#" + std::to_string(width_mask + 1 - v);
  return "add" + w + r + ",#" + std::to_string(v);
}

}  // namespace

// Additions of constants to a register or SP: dead ones go, neighbours fold.
bool rule_a3(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t reg = register_operand_mask(first_operand(*x));
  if (reg != MASK_A && reg != MASK_X && reg != MASK_Y && reg != MASK_SP) return false;
  if (reg != MASK_SP && dead_after(optimizer, x, x->defs & (REGISTER_BITS | MASK_FLAGS))) {
    LineNode* before = optimizer.previous_in_flow(x, false);
    destroy(optimizer, x);
    optimizer.delete_dead_predecessors(before);
    return true;
  }
  std::optional<std::int32_t> v = added_amount(*x);
  if (!v) return false;
  const std::int32_t width_mask = reg == MASK_A ? 0xff : 0xffff;
  LineNode* p = previous_straight(x);
  bool combinable = p != nullptr && !p->keep() && first_operand(*p) == first_operand(*x) &&
                    (p->defs & reg) && (p->uses & reg) && ((p->uses | p->defs) & MASK_MEMORY) == 0 &&
                    (p->defs & (MASK_LABEL_BRANCH | MASK_END)) == 0 && (p->uses & MASK_C) == 0 &&
                    added_amount(*p).has_value() && p->width == x->width;
  if (combinable && reg == MASK_SP) {
    std::int32_t total = *v + *added_amount(*p);
    if (total < -255 || total > 255) return false;
    destroy(optimizer, p);
    if (total == 0)
      destroy(optimizer, x);
    else
      call.cursor = replace(optimizer, x, std::string(total > 0 ? "addw" : "subw") + " sp,#" + std::to_string(total > 0 ? total : -total));
    return true;
  }
  if (reg == MASK_SP) return false;
  // The folded line sets N and Z of the same result; C, H and V differ.
  constexpr std::uint32_t CHV = MASK_C | MASK_H | MASK_V;
  std::string r(register_letter(reg));
  if (combinable) {
    std::int32_t total = (*v + *added_amount(*p)) & width_mask;
    if (total == 0 && dead_after(optimizer, x, MASK_FLAGS)) {
      destroy(optimizer, p);
      destroy(optimizer, x);
      return true;
    }
    if (!dead_after(optimizer, x, CHV)) return false;
    destroy(optimizer, p);
    call.cursor = replace(optimizer, x, total == 0 ? (reg == MASK_A ? "tnz a" : "tnzw " + r) : add_text(reg, total, width_mask));
    return true;
  }
  if (p != nullptr && p->row() == ROW_CLRW && p->text == r && !p->keep()) {
    if (!dead_after(optimizer, x, CHV)) return false;
    destroy(optimizer, p);
    call.cursor = replace(optimizer, x, "ldw " + r + ",#" + std::to_string(*v & width_mask));
    return true;
  }
  std::int32_t amount = *v & width_mask;
  bool step = x->row() == ROW_INC || x->row() == ROW_DEC || x->row() == ROW_INCW || x->row() == ROW_DECW;
  if (step || (amount != 1 && amount != width_mask)) return false;
  if (!optimizer.late_phase_or_request()) return false;
  // inc and dec leave C and H alone; their V is that of adding 1 or -1.
  if (!dead_after(optimizer, x, MASK_C | MASK_H)) return false;
  call.cursor = replace(optimizer, x, add_text(reg, amount, width_mask));
  return true;
}

namespace {

// The value of an immediate "#OFST", "#OFST-2", "#OFST+0x10" with the
// frame offset in force; nothing for other texts.
std::optional<std::int32_t> frame_offset(std::string_view operand, std::int32_t ofst) {
  if (!operand.starts_with("#OFST")) return std::nullopt;
  std::string_view rest = operand.substr(5);
  if (rest.empty()) return ofst;
  if (rest[0] != '+' && rest[0] != '-') return std::nullopt;
  std::int32_t value = 0;
  if (rest.size() < 2 || support::parse_number(rest.substr(1), value) != rest.size() - 1) return std::nullopt;
  return ofst + (rest[0] == '-' ? -value : value);
}

bool is_stack_copy(const LineNode* line, std::string_view r) {
  return line != nullptr && line->row() == opcode_index("ldw") && first_operand(*line) == r &&
         register_operand_mask(second_operand(*line)) == MASK_SP;
}

}  // namespace

// A stack address computed again from an earlier one.
bool rule_s6(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t reg = register_operand_mask(first_operand(*x));
  if (reg != MASK_X && reg != MASK_Y) return false;
  std::optional<std::int32_t> k = frame_offset(second_operand(*x), optimizer.ofst_value);
  if (!k) return false;
  std::string r(register_letter(reg));
  LineNode* p = previous_straight(x);
  if (!is_stack_copy(p, r) || p->keep()) return false;
  // The new code at P adds to the register what the target, SP at P plus k,
  // lies above the register's value there.
  std::int32_t d = *k;
  bool found = false;
  optimizer.path_guard = true;
  for (LineNode* q = previous_in_path(optimizer, p); q != nullptr; q = previous_in_path(optimizer, q)) {
    if (is_stack_copy(q, r)) {
      found = true;
      break;
    }
    bool writes_sp = (q->defs & MASK_SP) != 0, writes_reg = (q->defs & reg) != 0;
    if (!writes_sp && !writes_reg) continue;
    std::string_view mnemonic = q->mnemonic();
    std::uint32_t target = register_operand_mask(first_operand(*q));
    if (writes_sp && !writes_reg && (mnemonic == "push" || mnemonic == "pushw" || mnemonic == "pop" || mnemonic == "popw")) {
      d += mnemonic == "push" ? -1 : mnemonic == "pushw" ? -2 : mnemonic == "pop" ? 1 : 2;
      continue;
    }
    std::optional<std::int32_t> amount;
    if (q->row() == ROW_ADDW || q->row() == ROW_SUBW) {
      std::string_view operand = second_operand(*q);
      amount = target == MASK_SP ? immediate_value(operand) : frame_offset(operand, optimizer.ofst_value);
      if (!amount) amount = immediate_value(operand);
      if (amount && q->row() == ROW_SUBW) amount = -*amount;
    } else if (q->row() == ROW_INCW || q->row() == ROW_DECW) {
      amount = q->row() == ROW_INCW ? 1 : -1;
    }
    if (!amount || (target != MASK_SP && target != reg)) return false;
    d += target == MASK_SP ? *amount : -*amount;
  }
  constexpr std::uint32_t CH = MASK_C | MASK_H;
  if (found) {
    if (!dead_after(optimizer, x, MASK_FLAGS)) return false;
    destroy(optimizer, p);
    d = static_cast<std::int16_t>(d);
    if (d == 0)
      destroy(optimizer, x);
    else
      call.cursor = replace(optimizer, x, d == 1 ? "incw " + r : d == -1 ? "decw " + r : d < 0 ? "subw " + r + ",#" + std::to_string(-d) : "addw " + r + ",#" + std::to_string(d));
    return true;
  }
  if (*k != 1 && *k != -1) return false;
  if (!optimizer.late_phase_or_request() || !dead_after(optimizer, x, CH)) return false;
  call.cursor = replace(optimizer, x, (*k == 1 ? "incw " : "decw ") + r);
  return true;
}

namespace {

// A direct operand that a bit branch can take: no index, pointer,
// immediate or register.
bool plain_direct(std::string_view m) {
  return !m.empty() && m[0] != '(' && m[0] != '#' && m.find('[') == std::string_view::npos &&
         register_operand_mask(m) == 0;
}

}  // namespace

// A one-bit test of A that was just loaded or stored: a bit branch on memory.
bool rule_b0(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  bool is_and = x->row() == ROW_AND;
  std::optional<std::int32_t> b = a_immediate(x, x->row());
  if (!b || single_bit(*b) < 0) return false;
  LineNode* p = previous_straight(x);
  bool load = false, store = false;
  std::string_view m;
  if (p != nullptr && p->row() == opcode_index("ld") && !p->keep()) {
    if (register_operand_mask(first_operand(*p)) == MASK_A && (p->uses & MASK_MEMORY)) {
      load = true;
      m = second_operand(*p);
    } else if (register_operand_mask(second_operand(*p)) == MASK_A && (p->defs & MASK_MEMORY)) {
      store = true;
      m = first_operand(*p);
    }
  }
  LineNode* cp = nullptr;
  LineNode* n = next_straight(optimizer, x);
  if (n != nullptr && n->row() == ROW_CP && register_operand_mask(first_operand(*n)) == MASK_A &&
      second_operand(*n) == second_operand(*x) && !n->keep()) {
    cp = n;
    n = next_straight(optimizer, cp);
  }
  if (n == nullptr || n->keep() || (n->row() != ROW_JREQ && n->row() != ROW_JRNE) || n->link == nullptr) return false;
  // The bit branches and the rewritten branch leave the flags otherwise.
  if (!dead_after(optimizer, n, MASK_FLAGS)) return false;
  std::string label(branch_target(*n));
  if ((load || store) && plain_direct(m)) {
    if (cp != nullptr && !is_and) return false;
    if ((load || is_and) && !dead_after(optimizer, n, MASK_A)) return false;
    bool bit_clear = (n->row() == ROW_JREQ) != (cp != nullptr);
    insert_after(optimizer, p, std::string(bit_clear ? "btjf " : "btjt ") + std::string(m) + ",#" +
                                   std::to_string(single_bit(*b)) + "," + label);
    if (cp != nullptr) destroy(optimizer, cp);
    if (load) destroy(optimizer, p);
    ++optimizer.modifications;
    optimizer.delete_line(n);
    optimizer.delete_line(x);
    return true;
  }
  if ((load || store) && !is_and && *b == 0x80 && cp == nullptr) {
    if (!optimizer.late_phase_or_request()) return false;
    // The load or store set N from bit 7 of A already.
    replace(optimizer, n, std::string(n->row() == ROW_JREQ ? "jrpl " : "jrmi ") + label);
    destroy(optimizer, x);
    return true;
  }
  if (is_and && cp != nullptr) {
    replace(optimizer, n, std::string(n->row() == ROW_JREQ ? "jrne " : "jreq ") + label);
    destroy(optimizer, cp);
    return true;
  }
  return false;
}

// A test of memory before a sign branch: a branch on bit 7, or a load.
bool rule_s1(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if ((x->uses & MASK_MEMORY) == 0) return false;
  LineNode* n = next_straight(optimizer, x);
  if (n == nullptr || !n->is_conditional_branch() || n->keep()) return false;
  std::string_view m = x->text;
  if ((n->row() == ROW_JRMI || n->row() == ROW_JRPL) && plain_direct(m) && n->link != nullptr &&
      dead_after(optimizer, n, MASK_N | MASK_Z | MASK_C)) {
    insert_after(optimizer, n, std::string(n->row() == ROW_JRMI ? "btjt " : "btjf ") + std::string(m) + ",#7," +
                                   std::string(branch_target(*n)));
    destroy(optimizer, x);
    optimizer.delete_line(n);
    return true;
  }
  if (!optimizer.registers_dead_after(n, MASK_A)) return false;
  call.cursor = replace(optimizer, x, "ld a," + std::string(m));
  return true;
}

// A run of one-bit tests of A that all branch to one label: one mask, one
// compare and one branch.
bool rule_i2(Optimizer& optimizer, RuleCall& call) {
  std::vector<LineNode*> run;
  std::int32_t all = 0, equal = 0;
  LineNode* label = nullptr;
  LineNode* last = nullptr;
  LineNode* after = call.line;
  while (after != nullptr && after->row() == ROW_BCP && !after->keep()) {
    std::optional<std::int32_t> b = a_immediate(after, ROW_BCP);
    if (!b || single_bit(*b) < 0 || (all & *b)) break;   // a bit tested twice is left alone
    LineNode* branch = next_straight(optimizer, after);
    if (branch == nullptr || branch->keep() || (branch->row() != ROW_JREQ && branch->row() != ROW_JRNE) ||
        branch->link == nullptr || (label != nullptr && branch->link != label))
      break;
    label = branch->link;
    all |= *b;
    if (branch->row() == ROW_JREQ) equal |= *b;
    run.push_back(after);
    run.push_back(branch);
    last = branch;
    after = next_straight(optimizer, branch);
  }
  std::size_t pairs = run.size() / 2;
  std::size_t limit = (all == 0xff || equal == 0) ? 2 : 3;
  if (pairs <= limit || after == nullptr) return false;
  if (!optimizer.late_phase_or_request()) return false;
  if (!dead_after(optimizer, last, MASK_A | MASK_FLAGS)) return false;
  LineNode* at = call.line->prev;
  if (all != 0xff) at = insert_after(optimizer, at, a_text("and", all));
  if (equal != 0) at = insert_after(optimizer, at, a_text("cp", equal));
  if (all == 0xff && equal == 0) at = insert_after(optimizer, at, "tnz a");
  insert_after(optimizer, at, "jrne " + std::string(label->label_name()));
  for (LineNode* line : run) destroy(optimizer, line);
  call.cursor = after;
  return true;
}

// A run of bset and bres on one byte: one store, or one load, mask and store.
bool rule_b3(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::string_view text = x->text;
  if (text.size() < 3 || text[text.size() - 1] < '0' || text[text.size() - 1] > '7' ||
      (text[text.size() - 2] != '#' && text[text.size() - 2] != ','))
    return false;
  std::string_view prefix = text.substr(0, text.size() - 1);
  std::vector<LineNode*> run;
  unsigned set = 0, cleared = 0;
  LineNode* z = x;
  while (z != nullptr && (z->row() == ROW_BSET || z->row() == ROW_BRES) && !z->keep() &&
         z->text.size() == text.size() && std::string_view(z->text).substr(0, prefix.size()) == prefix) {
    char digit = z->text.back();
    if (digit < '0' || digit > '7') break;
    unsigned bit = 1u << (digit - '0');
    (z->row() == ROW_BSET ? set : cleared) |= bit;
    (z->row() == ROW_BSET ? cleared : set) &= ~bit;
    run.push_back(z);
    z = next_straight(optimizer, z);
  }
  if (z == nullptr) return false;
  std::string m(first_operand(*x));
  // The new loads and stores set N and Z, which bit operations leave alone.
  LineNode* at = run.back();
  if ((set | cleared) == 0xff) {
    if (set == 0) {
      if (!optimizer.registers_dead_after(z, NZ)) return false;
      insert_after(optimizer, at, "clr " + m);
    } else {
      if (!optimizer.registers_dead_after(z, MASK_A | NZ)) return false;
      at = insert_after(optimizer, at, a_text("ld", static_cast<std::int32_t>(set)));
      insert_after(optimizer, at, "ld " + m + ",a");
    }
  } else {
    if (run.size() < 4 || !optimizer.registers_dead_after(z, MASK_A | NZ)) return false;
    if (!optimizer.late_phase_or_request()) return false;
    at = insert_after(optimizer, at, "ld a," + m);
    if (cleared != 0) at = insert_after(optimizer, at, a_text("and", static_cast<std::int32_t>(~cleared & 0xff)));
    if (set != 0) at = insert_after(optimizer, at, a_text("or", static_cast<std::int32_t>(set)));
    insert_after(optimizer, at, "ld " + m + ",a");
  }
  for (LineNode* line : run) destroy(optimizer, line);
  call.cursor = z;
  return true;
}

namespace {

constexpr std::uint16_t ROW_SWAP = opcode_index("swap");
constexpr std::uint16_t ROW_RLC = opcode_index("rlc");
constexpr std::uint16_t ROW_RRC = opcode_index("rrc");

// A run of shifts of A next to a line: "swap a" (four places) mixed with
// one kind of single shift, or rotations through the carry alone. `count`
// is how far the run moves the bits of A; `garbage` tells that the places
// the run moves bits away from are not zero but hold rotated bits (or the
// carry).
struct ShiftRun {
  std::vector<LineNode*> lines;
  int count = 0;
  bool garbage = false;
};

// `shift` is the single shift that goes with swaps, `rotate` the rotation
// through the carry that stands alone; rotations by r count 9 - r, the
// other way round.
ShiftRun shifts_of_a(Optimizer& optimizer, LineNode* from, std::uint16_t shift, std::uint16_t rotate, bool backward) {
  ShiftRun run;
  int rotations = 0;
  for (LineNode* p = backward ? previous_straight(from) : next_straight(optimizer, from);
       p != nullptr && !p->keep() && register_operand_mask(p->text) == MASK_A;
       p = backward ? previous_straight(p) : next_straight(optimizer, p)) {
    if (p->row() == ROW_SWAP && rotations == 0) {
      run.count += 4;
      run.garbage = true;
    } else if (p->row() == shift && rotations == 0) {
      ++run.count;
    } else if (p->row() == rotate && run.count == rotations) {
      ++rotations;
      ++run.count;
    } else {
      break;
    }
    run.lines.push_back(p);
  }
  if (rotations != 0) {
    // Nine rotations through the carry give A back; a longer run is no
    // shift by a count in 0..7 and is left alone (an empty run).
    if (rotations > 8) return ShiftRun{};
    run.count = 9 - rotations;
    run.garbage = true;
  }
  return run;
}

}  // namespace

// A mask between right shifts and left shifts of A, or before a swap: the
// shifts that cancel go, and the mask moves after the rest.
bool rule_b4(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::optional<std::int32_t> k = a_immediate(x, ROW_AND);
  if (!k) return false;
  LineNode* previous = previous_straight(x);
  // "rlc a / and a,#1" keeps the carry that came in: "clr a / rlc a",
  // which leaves the carry clear instead of bit 7.
  if (*k == 1 && previous != nullptr && previous->row() == ROW_RLC && !previous->keep() &&
      register_operand_mask(previous->text) == MASK_A && dead_after(optimizer, x, MASK_C)) {
    insert_before(optimizer, previous, "clr a");
    ++optimizer.modifications;
    optimizer.delete_line(x);
    return true;
  }
  LineNode* next = next_straight(optimizer, x);
  // "and a,#k" / "swap a": "swap a" / "and a,#k'", k with its nibbles exchanged.
  if (next != nullptr && next->row() == ROW_SWAP && register_operand_mask(next->text) == MASK_A && !next->keep()) {
    LineNode* after = next_straight(optimizer, next);
    if (after != nullptr && after->row() == ROW_SWAP) return false;   // a longer run: left alone
    insert_after(optimizer, next, a_text("and", ((*k << 4) | (*k >> 4)) & 0xff));
    optimizer.delete_line(x);
    return true;
  }
  // Right shifts, the mask, left shifts: ((a >> m) & k) << c is
  // (a shifted by c - m) & (k << c), the bits shifted out either way being
  // those the mask clears. Rotations and swaps bring other bits in where
  // shifts bring zeros: the mask must clear those places.
  ShiftRun right = shifts_of_a(optimizer, x, ROW_SRL, ROW_RLC, true);
  ShiftRun left = shifts_of_a(optimizer, x, ROW_SLL, ROW_RRC, false);
  const int m = right.count, c = left.count;
  if (c == 0 || m > 7 || c > 7) return false;
  // Rotating right through the carry brings the carry into the low byte,
  // which no mask before it clears.
  if (!left.lines.empty() && left.lines.front()->row() == ROW_RRC) return false;
  const std::int32_t low_bits = 0xff >> m;
  if (right.garbage && (*k & ~low_bits)) return false;
  const std::int32_t kept = *k & low_bits;
  if (left.garbage && (kept & ~(0xff >> c))) return false;
  std::int32_t mask = (kept << c) & 0xff;
  LineNode* last = left.lines.back();
  // The shifts leave C otherwise; no mask is no change.
  if (mask == 0 || next_straight(optimizer, last) == nullptr || !dead_after(optimizer, last, MASK_C)) return false;
  const int d = c - m;
  std::vector<std::string> shifts;
  if (d >= 7) {
    shifts.assign(static_cast<std::size_t>(9 - d), "rrc a");
  } else if (d > 0) {
    if (d > 3) shifts.push_back("swap a");
    shifts.insert(shifts.end(), static_cast<std::size_t>(d > 3 ? d - 4 : d), "sll a");
  } else if (d < -6) {
    shifts.assign(static_cast<std::size_t>(d + 9), "rlc a");
  } else if (d < 0) {
    if (d < -3) shifts.push_back("swap a");
    shifts.insert(shifts.end(), static_cast<std::size_t>(d < -3 ? -d - 4 : -d), "srl a");
  }
  // Never longer than before.
  if (shifts.size() > right.lines.size() + left.lines.size()) return false;
  LineNode* at = last;
  for (const std::string& text : shifts) at = insert_after(optimizer, at, text);
  insert_after(optimizer, at, a_text("and", mask));
  const int removed = static_cast<int>(right.lines.size() + left.lines.size() + 1) - static_cast<int>(shifts.size() + 1);
  for (LineNode* line : right.lines) optimizer.delete_line(line);
  for (LineNode* line : left.lines) optimizer.delete_line(line);
  optimizer.delete_line(x);
  optimizer.destructions += removed;
  return true;
}

}  // namespace optimizer
