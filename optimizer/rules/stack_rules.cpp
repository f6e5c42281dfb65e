// Rules on the stack, register transfers and exchanges: push and pop
// pairs, reloads of a value just pushed, copies between registers that
// forward or undo each other, exchanges and word rotations that cancel or
// act on dead registers.
#include <cctype>
#include <string>

#include "optimizer/operand_text.h"
#include "optimizer/rules/memory_alias.h"
#include "optimizer/rules/rule_support.h"
#include "optimizer/rules/rules.h"

namespace optimizer {

using namespace rules;

namespace {


constexpr std::uint32_t NZ = MASK_N | MASK_Z;
constexpr std::uint32_t WORD_REGISTERS = MASK_X | MASK_Y;

// A copy between registers: no immediate, memory or SP read, no memory or
// SP written.
bool is_register_copy(const LineNode& line) {
  return (line.row() == ROW_LD || line.row() == ROW_LDW) &&
         (line.uses & (MASK_IMMEDIATE | MASK_MEMORY | MASK_SP)) == 0 && (line.defs & (MASK_MEMORY | MASK_SP)) == 0 &&
         register_operand_mask(first_operand(line)) != 0 && register_operand_mask(second_operand(line)) != 0;
}

// A word copy "ldw x,y" or "ldw y,x".
bool is_word_copy(const LineNode& line) { return line.row() == ROW_LDW && is_register_copy(line); }

bool is_push(const LineNode& line) { return line.row() == ROW_PUSH || line.row() == ROW_PUSHW; }
bool is_pop(const LineNode& line) { return line.row() == ROW_POP || line.row() == ROW_POPW; }

// The register that a push or pop names (A, X, Y), else 0.
std::uint32_t stack_register(const LineNode& line) {
  std::uint32_t reg = register_operand_mask(line.text);
  return (reg == MASK_A || reg == MASK_X || reg == MASK_Y) ? reg : 0;
}

std::string copy_text(std::uint32_t to, std::uint32_t from) {
  bool word = to != MASK_A && from != MASK_A && (to & WORD_REGISTERS) == to && (from & WORD_REGISTERS) == from;
  return std::string(word ? "ldw " : "ld ") + std::string(mask_register_name(to)) + "," + std::string(mask_register_name(from));
}

}  // namespace

namespace {

// "push a / ... / pop a / ld m,a": the store goes right after the push,
// where the register holds the value the pop gives back, and the push and
// the pop go. With another register pushed ("pushw x ... popw y / ldw m,y")
// a copy into the popped register goes before the store. Nothing between
// may need the stack, change what the store reads, or touch m.
bool store_after_push(Optimizer& optimizer, LineNode* pop, LineNode* store, std::uint32_t popped) {
  if (store->marked_volatile || (store->row() != ROW_LD && store->row() != ROW_LDW) || !(store->defs & MASK_MEMORY) ||
      register_operand_mask(second_operand(*store)) != popped || store->text.starts_with('[') ||
      (store->text.size() > 1 && store->text[1] == '['))
    return false;
  const std::uint32_t flags = store->defs & MASK_FLAGS;
  if (!dead_after(optimizer, store, flags | popped)) return false;
  const std::uint16_t push_row = pop->row() == ROW_POP ? ROW_PUSH : ROW_PUSHW;
  const std::string_view place = first_operand(*store);
  const int width = store->width != 0 ? 2 : 1;
  const std::uint32_t read = store->uses & (MASK_A | MASK_X | MASK_Y);
  for (LineNode* p = previous_straight(pop); p != nullptr; p = previous_straight(p)) {
    if (p->row() == push_row) {
      const std::uint32_t pushed = stack_register(*p);
      // The store's flags now come right after the push.
      if (pushed == 0 || p->keep() || !dead_after(optimizer, p, flags)) return false;
      if (pushed == popped) {
        optimizer.move_line_after(store, p);
        optimizer.destructions += 2;
      } else {
        if (!dead_after(optimizer, p, popped)) return false;
        LineNode* copy = insert_after(optimizer, p, copy_text(popped, pushed));
        optimizer.move_line_after(store, copy);
        optimizer.destructions += 1;
      }
      optimizer.delete_line(p);
      optimizer.delete_line(pop);
      ++optimizer.modifications;
      return true;
    }
    if ((p->defs & (MASK_SP | read)) || (p->uses & MASK_SP) || p->is_branch() || may_touch_place(*p, place, width) ||
        (store->keep() && p->keep() && (p->defs & MASK_MEMORY)))
      return false;
  }
  return false;
}

}  // namespace

// Pops: into memory that is loaded at once, into a dead Y, stored right
// after their push, moved after a line that does not need them, or into a
// register copied at once.
bool rule_p1(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (x->defs & MASK_I) return false;   // pop cc
  std::uint32_t reg = stack_register(*x);
  LineNode* y = next_straight(optimizer, x);
  if (reg == 0 && x->row() == ROW_POP && y != nullptr && y->row() == ROW_LD && !y->keep() &&
      register_operand_mask(first_operand(*y)) == MASK_A && (y->uses & REGISTER_BITS) == 0 &&
      second_operand(*y) == x->text) {
    // "pop m" / "ld a,m": "pop a" / "ld m,a", the same value and flags.
    insert_after(optimizer, y, "ld " + x->text + ",a");
    insert_after(optimizer, x, "pop a");
    optimizer.delete_line(x);
    ++optimizer.modifications;
    optimizer.delete_line(y);
    return true;
  }
  if (reg == MASK_Y && dead_after(optimizer, x, MASK_X | MASK_Y)) {
    call.cursor = replace(optimizer, x, "popw x");
    return true;
  }
  if (y == nullptr || y->keep()) return false;
  if (reg != 0 && store_after_push(optimizer, x, y, reg)) return true;
  // Not a line that writes memory: a pointer may reach the slot the pop reads.
  if ((y->uses & x->defs) == 0 && (y->defs & (x->defs | MASK_MEMORY | MASK_FLOW | MASK_END | MASK_LABEL_BRANCH)) == 0 &&
      (y->uses & (MASK_SP | MASK_FLOW)) == 0 && !y->is_bare_call()) {
    optimizer.move_line_after(y, x->prev);
    call.cursor = x;
    return true;
  }
  if (x->row() == ROW_POPW && reg != 0 && is_word_copy(*y) && register_operand_mask(second_operand(*y)) == reg &&
      dead_after(optimizer, y, reg)) {
    std::uint32_t to = register_operand_mask(first_operand(*y));
    replace(optimizer, x, "popw " + std::string(register_letter(to)));
    destroy(optimizer, y);
    return true;
  }
  return false;
}

namespace {

// "ld m,a / ... / push m": "push a", when A still holds what m holds.
bool push_stored_register(Optimizer& optimizer, LineNode* x, RuleCall& call) {
  const std::string_view place = x->text;
  std::uint32_t written = 0;
  for (LineNode* p = previous_straight(x); p != nullptr; p = previous_straight(p)) {
    if (p->row() == ROW_LD && (p->defs & MASK_MEMORY) && !(p->uses & (MASK_MEMORY | MASK_IMMEDIATE)) &&
        first_operand(*p) == place && register_operand_mask(second_operand(*p)) == MASK_A) {
      if (written & MASK_A) return false;
      call.cursor = replace(optimizer, x, "push a");
      return true;
    }
    // The pseudo registers change under routines and calls as well.
    if (may_write_place(*p, place, 1) || p->is_conditional_branch() ||
        ((p->defs & MASK_C_X) && place.starts_with("c_x")) || ((p->defs & MASK_C_Y) && place.starts_with("c_y")) ||
        ((p->defs & MASK_SP) && place.starts_with("c_lreg")))
      return false;
    written |= p->defs;
  }
  return false;
}

}  // namespace

// A push and the pop that takes the value back with nothing between that
// needs the stack: both go, or the pop becomes a copy.
bool rule_p2(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (x->uses & MASK_FLAGS) return false;   // push cc
  std::uint32_t pushed = stack_register(*x);
  const bool memory = (x->uses & MASK_MEMORY) != 0;
  if (memory && (x->text.find('[') != std::string::npos || x->text.starts_with('('))) return false;
  std::uint32_t written = 0;
  LineNode* pop = nullptr;
  // One loop may lie between: its label, with the loop's back branch as
  // its only reference, and that branch.
  bool label_met = false;
  LineNode* loop = nullptr;
  for (LineNode* p = optimizer.next_in_flow(x, Optimizer::FLOW_RETURN_LABEL); p != nullptr;
       p = optimizer.next_in_flow(p, Optimizer::FLOW_RETURN_LABEL)) {
    if (p->is_label()) {
      if (label_met || p->refs == nullptr || p->refs->count() != 1) break;
      label_met = true;
      loop = p;
      continue;
    }
    if (is_pop(*p)) {
      if (loop == nullptr) pop = p;
      break;
    }
    if (p->is_conditional_branch() && loop != nullptr && p->link == loop) {
      loop = nullptr;
      continue;
    }
    if (((p->uses | p->defs) & (MASK_SP | MASK_FLOW)) || p->is_bare_call() || (p->defs & (MASK_END | MASK_LABEL_BRANCH)))
      break;
    if (memory && (p->defs & (MASK_MEMORY | MASK_ROUTINE))) break;
    written |= p->defs;
  }
  if (pop == nullptr || pop->keep() || pop->width != x->width || (pop->defs & MASK_I)) {
    // A pop of the same register just before, with nothing between that
    // touches the register or the stack, or writes through a pointer: the
    // push puts back what the pop took.
    for (LineNode* p = previous_straight(x); pushed != 0 && p != nullptr; p = previous_straight(p)) {
      if (p->is_conditional_branch() || ((p->defs & MASK_MEMORY) && indexed_or_indirect(*p, true)) || p->is_bare_call())
        break;
      if ((p->uses | p->defs) & MASK_SP) {
        if (!is_pop(*p) || p->width != x->width || stack_register(*p) != pushed || p->keep() ||
            !dead_after(optimizer, x, pushed))
          break;
        destroy(optimizer, p);
        destroy(optimizer, x);
        return true;
      }
      if ((p->uses | p->defs) & pushed) break;
    }
    return memory && push_stored_register(optimizer, x, call);
  }
  std::uint32_t popped = stack_register(*pop);
  if (popped != 0 && dead_after(optimizer, pop, popped)) {
    destroy(optimizer, pop);
    destroy(optimizer, x);
    return true;
  }
  if (popped == 0) {
    if (!memory || pop->text != x->text) return false;
    destroy(optimizer, pop);
    destroy(optimizer, x);
    return true;
  }
  if (pushed != 0) {
    if (written & pushed) return false;
    if (pushed != popped) insert_after(optimizer, pop, copy_text(popped, pushed));
    destroy(optimizer, pop);
    destroy(optimizer, x);
    return true;
  }
  // An immediate pushed: the pop loads it, which sets N and Z.
  if (!x->text.starts_with('#') || popped != MASK_A || !dead_after(optimizer, pop, NZ)) return false;
  insert_after(optimizer, pop, "ld a," + x->text);
  destroy(optimizer, pop);
  destroy(optimizer, x);
  return true;
}

// "ldw x,y" / "pushw x": "pushw y".
// Speed group E: "ldw x,#k / pushw x" with X and the flags of the load dead
// after the push becomes "push #low / push #high" (the same bytes on the
// stack, high byte at the lower address; the same size, fewer cycles).
bool push_of_loaded_constant(Optimizer& optimizer, RuleCall& call, LineNode* p, std::uint32_t pushed) {
  if (p->row() != ROW_LDW || p->keep() || call.line->keep() || register_operand_mask(first_operand(*p)) != pushed)
    return false;
  std::optional<std::int32_t> value = immediate_value(second_operand(*p));
  if (!value || !dead_after(optimizer, call.line, pushed | NZ)) return false;
  const unsigned word = static_cast<unsigned>(*value) & 0xFFFFu;
  call.cursor = replace(optimizer, p, "push #" + std::to_string(word & 0xFFu));
  replace(optimizer, call.line, "push #" + std::to_string(word >> 8));
  return true;
}

// Speed group E: "clrw x / ld xl,a / pushw x" (A widened to a word and
// pushed) with X and the flags of the clear dead after the push becomes
// "push a / push #0": the same bytes on the stack, A as it was.
bool push_of_widened_a(Optimizer& optimizer, RuleCall& call, LineNode* p, std::uint32_t pushed) {
  const std::uint32_t low = pushed == MASK_X ? MASK_XL : MASK_YL;
  if (p->row() != ROW_LD || p->keep() || call.line->keep() || register_operand_mask(first_operand(*p)) != low ||
      register_operand_mask(second_operand(*p)) != MASK_A)
    return false;
  LineNode* clear = previous_straight(p);
  if (clear == nullptr || clear->row() != ROW_CLRW || clear->keep() || register_operand_mask(clear->text) != pushed)
    return false;
  if (!dead_after(optimizer, call.line, pushed | NZ)) return false;
  call.cursor = replace(optimizer, clear, "push a");
  replace(optimizer, p, "push #0");
  destroy(optimizer, call.line);
  return true;
}

bool rule_p3(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t pushed = stack_register(*x);
  if (x->row() != ROW_PUSHW || pushed == 0) return false;
  LineNode* p = previous_straight(x);
  if (p != nullptr && push_of_loaded_constant(optimizer, call, p, pushed)) return true;
  if (p != nullptr && push_of_widened_a(optimizer, call, p, pushed)) return true;
  if (p == nullptr || !is_word_copy(*p) || register_operand_mask(first_operand(*p)) != pushed) return false;
  call.cursor = replace(optimizer, x, "pushw " + std::string(second_operand(*p)));
  return true;
}

// A load of what the pushes just before it put on the stack.
bool rule_p4(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t reg = register_operand_mask(first_operand(*x));
  std::string_view source = second_operand(*x);
  if ((reg != MASK_A || x->row() != ROW_LD) && ((reg != MASK_X && reg != MASK_Y) || x->row() != ROW_LDW)) return false;
  if (source.size() != 6 || !source.starts_with('(') || !source.ends_with(",sp)") || source[1] < '1' || source[1] > '3')
    return false;
  int n = source[1] - '0';
  // The load sets N and Z; a copy or nothing does not.
  if (!dead_after(optimizer, x, NZ)) return false;
  for (LineNode* p = previous_straight(x); p != nullptr && is_push(*p) && !p->keep(); p = previous_straight(p)) {
    int size = p->row() == ROW_PUSHW ? 2 : 1;
    if (n == 1) {
      if (p->width != x->width) return false;
      std::uint32_t pushed = stack_register(*p);
      if (pushed == reg) {
        destroy(optimizer, x);
      } else if (pushed != 0) {
        call.cursor = replace(optimizer, x, copy_text(reg, pushed));
      } else {
        if (p->uses & MASK_MEMORY) return false;   // memory may have changed since
        call.cursor = replace(optimizer, x, "ld a," + p->text);
      }
      return true;
    }
    if (n - size < 1) return false;
    n -= size;
  }
  return false;
}

// A copy of a register loaded from memory just before: the load goes
// straight into the copy's register.
bool rule_t3_copy(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (!is_word_copy(*x)) return false;
  std::uint32_t to = register_operand_mask(first_operand(*x)), from = register_operand_mask(second_operand(*x));
  if (!dead_after(optimizer, x, from)) return false;
  optimizer.path_guard = true;
  for (LineNode* p = previous_in_path(optimizer, x); p != nullptr; p = previous_in_path(optimizer, p)) {
    if (p->is_conditional_branch()) return false;
    if ((p->defs & from) == 0) {
      if ((p->uses | p->defs) & WORD_REGISTERS) return false;
      continue;
    }
    // "ldw x,m" with m direct or on the stack: the forms that Y takes too.
    std::string_view m = second_operand(*p);
    bool plain = m.find('[') == std::string_view::npos && (!m.starts_with('(') || m.ends_with(",sp)"));
    if (p->row() != ROW_LDW || (p->uses & MASK_MEMORY) == 0 || (p->uses & from) || (p->defs & MASK_MEMORY) ||
        register_operand_mask(first_operand(*p)) != from || !plain)
      return false;
    bool kept = p->keep();
    LineNode* made = optimizer.remake_line(p, "ldw " + std::string(register_letter(to)) + "," + std::string(m));
    if (kept) made->flags |= LINE_KEEP;
    destroy(optimizer, x);
    return true;
  }
  return false;
}

// "ldw (x),y" / "ldw y,x" / "ldw y,(y)": Y takes back the value it stored.
bool rule_t3_pair(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (!is_word_copy(*x)) return false;
  std::string_view to = first_operand(*x), from = second_operand(*x);
  LineNode* p = previous_straight(x);
  LineNode* n = next_straight(optimizer, x);
  if (p == nullptr || n == nullptr || n->keep() || p->row() != ROW_LDW || n->row() != ROW_LDW) return false;
  if ((p->defs & MASK_MEMORY) == 0 || (p->uses & WORD_REGISTERS) != WORD_REGISTERS) return false;
  if (first_operand(*n) != to || (n->uses & register_operand_mask(to)) == 0) return false;
  // N's operands swapped, its index register taken for X's source.
  std::string swapped = swap_operands(n->text);
  std::string expected = "(" + std::string(from) + ")," + std::string(to);
  std::string indexed = "(" + std::string(to) + ")," + std::string(to);
  if (swapped != indexed || p->text != expected || !dead_after(optimizer, n, NZ)) return false;
  destroy(optimizer, n);
  destroy(optimizer, x);
  return true;
}

// Transfers forwarded: a dead one goes, one undone at once loses the undoing
// copy, and a word copy used once by a test or store is used from its source.
bool rule_t4(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (x->defs & (MASK_MEMORY | MASK_SP)) return false;
  LineNode* n = next_straight(optimizer, x);
  if (n == nullptr) return false;
  if (dead_after(optimizer, x, x->defs & (MASK_A | MASK_X | MASK_Y | MASK_FLAGS | MASK_C_X | MASK_C_Y))) {
    LineNode* before = optimizer.previous_in_flow(x, false);
    destroy(optimizer, x);
    optimizer.delete_dead_predecessors(before);
    return true;
  }
  if (!is_register_copy(*x) || n->keep()) return false;
  if (n->row() == x->row() && is_register_copy(*n) && n->text == swap_operands(x->text)) {
    destroy(optimizer, n);
    return true;
  }
  if (!is_word_copy(*x)) return false;
  std::string_view to = first_operand(*x), from = second_operand(*x);
  std::uint32_t to_mask = register_operand_mask(to);
  if (!dead_after(optimizer, n, to_mask)) return false;
  std::string made;
  if (n->row() == opcode_index("tnzw") && n->text == to) {
    made = "tnzw " + std::string(from);
  } else if (n->row() == ROW_LDW && (n->defs & MASK_MEMORY) && second_operand(*n) == to) {
    std::string_view m = first_operand(*n);
    // The store must be one that the source register can make: direct or
    // on the stack, or indexed by the other register.
    if (m.find('[') != std::string_view::npos) return false;
    if (m.starts_with('(') && !m.ends_with(",sp)") && register_operand_mask(m.substr(m.rfind(',') == std::string_view::npos ? 1 : m.rfind(',') + 1, 1)) == register_operand_mask(from))
      return false;
    if (m == "(" + std::string(from) + ")") return false;
    made = "ldw " + std::string(m) + "," + std::string(from);
  } else {
    return false;
  }
  bool kept = n->keep();
  LineNode* line = replace(optimizer, n, made);
  if (kept) line->flags |= LINE_KEEP;
  destroy(optimizer, x);
  return true;
}

// A copy that undoes the last copy between the same registers.
bool rule_t5(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (!is_register_copy(*x)) return false;
  const std::uint32_t touched = (x->uses | x->defs) & (MASK_A | MASK_X | MASK_Y);
  optimizer.path_guard = true;
  for (LineNode* p = previous_in_path(optimizer, x); p != nullptr; p = previous_in_path(optimizer, p)) {
    if ((p->defs & touched) == 0) continue;
    if (p->row() == x->row() && is_register_copy(*p) && p->text == swap_operands(x->text)) {
      destroy(optimizer, x);
      return true;
    }
    return false;
  }
  return false;
}

namespace {

// The registers that an exchange of registers swaps ("exg a,xl", "exgw x,y"),
// or 0 when an operand is memory.
std::uint32_t exchanged(const LineNode& line) {
  std::uint32_t r1 = register_operand_mask(first_operand(line)), r2 = register_operand_mask(second_operand(line));
  return r1 != 0 && r2 != 0 && (r1 & MASK_SP) == 0 && (r2 & MASK_SP) == 0 ? r1 | r2 : 0;
}

}  // namespace

// An exchange undone by the same exchange, or of registers that are equal;
// "exg a,xl / ... / rlwa x" with A dead after is "ld xh,a".
bool rule_e1(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t pair = exchanged(*x);
  if (pair == 0) return false;
  optimizer.path_guard = true;
  for (LineNode* p = previous_in_path(optimizer, x); p != nullptr; p = previous_in_path(optimizer, p)) {
    if (p->is_conditional_branch()) break;
    if (p->row() == x->row() && exchanged(*p) == pair && !p->keep()) {
      destroy(optimizer, p);
      destroy(optimizer, x);
      return true;
    }
    if (((p->uses | p->defs) & pair) == 0) continue;
    // A copy from one register of the pair into the other: both are equal.
    if (is_register_copy(*p) && ((p->uses | p->defs) & (MASK_A | MASK_X | MASK_Y)) == pair) {
      destroy(optimizer, x);
      return true;
    }
    // A copy of one register of the pair into a third would have to take
    // the other as its source, which no byte transfer of the STM8 can
    // (only A moves to and from the byte registers): the walk ends here.
    break;
  }
  // The rotation moves XL to XH and A to XL: after the exchange that is A
  // into XH, with XL as it was.
  const std::uint32_t index = pair == (MASK_A | MASK_XL) ? MASK_X : pair == (MASK_A | MASK_YL) ? MASK_Y : 0;
  if (x->row() != ROW_EXG || index == 0) return false;
  for (LineNode* n = next_straight(optimizer, x); n != nullptr; n = next_straight(optimizer, n)) {
    if (n->is_branch()) return false;
    if (((n->uses | n->defs) & pair) == 0) continue;
    if (n->row() != ROW_RLWA || register_operand_mask(first_operand(*n)) != index || n->keep() ||
        !dead_after(optimizer, n, MASK_A | NZ))
      return false;
    optimizer.remake_line(n, index == MASK_X ? "ld xh,a" : "ld yh,a");
    destroy(optimizer, x);
    return true;
  }
  return false;
}

// An exchange of registers of which one or both are dead.
bool rule_e2(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (exchanged(*x) == 0) return false;
  std::uint32_t r1 = register_operand_mask(first_operand(*x)), r2 = register_operand_mask(second_operand(*x));
  bool dead1 = dead_after(optimizer, x, r1), dead2 = dead_after(optimizer, x, r2);
  if (dead1 && dead2) {
    LineNode* before = optimizer.previous_in_flow(x, false);
    destroy(optimizer, x);
    optimizer.delete_dead_predecessors(before);
    return true;
  }
  if (!dead1 && !dead2) {
    // "ldw x,m / exgw x,y" is "exgw x,y / ldw y,m": the loaded value goes
    // straight to where the exchange puts it, with the same flags.
    if (x->row() != ROW_EXGW) return false;
    LineNode* load = previous_straight(x);
    if (load == nullptr || load->row() != ROW_LDW || load->marked_volatile || (load->defs & MASK_MEMORY) ||
        !(load->uses & MASK_MEMORY) || (load->uses & WORD_REGISTERS) || second_operand(*load).find('[') != std::string_view::npos)
      return false;
    const std::uint32_t loaded = register_operand_mask(first_operand(*load));
    if (loaded != MASK_X && loaded != MASK_Y) return false;
    if (!optimizer.late_phase_or_request()) return false;
    const bool kept = load->keep();
    LineNode* made = insert_after(optimizer, x, "ldw " + std::string(register_letter(loaded == MASK_X ? MASK_Y : MASK_X)) + "," +
                                                    std::string(second_operand(*load)));
    if (kept) made->flags |= LINE_KEEP;
    optimizer.delete_line(load);
    call.cursor = made;
    return true;
  }
  if (x->row() == ROW_EXG && !optimizer.late_phase_or_request()) return false;
  call.cursor = replace(optimizer, x, dead1 ? copy_text(r2, r1) : copy_text(r1, r2));
  return true;
}

namespace {

// The line with every register operand Y written as X ("(y)", "yl", "y"):
// names such as "_y1" stay. Empty when no operand names Y.
std::string rename_y_to_x(std::string_view text) {
  std::string out;
  bool renamed = false;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    bool word_char = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
    if (!word_char) {
      out += c;
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_' ||
                                 text[end] == '.' || text[end] == '$'))
      ++end;
    std::string_view word = text.substr(i, end - i);
    std::uint32_t mask = register_operand_mask(word);
    bool after_hash = i > 0 && text[i - 1] == '#';
    if (!after_hash && mask != 0 && (mask & ~MASK_Y) == 0) {
      std::string changed(word);
      changed[0] = changed[0] == 'Y' ? 'X' : 'x';
      out += changed;
      renamed = true;
    } else {
      out += word;
    }
    i = end;
  }
  return renamed ? out : std::string();
}

// What a line uses and writes of Y, moved to X.
std::uint32_t y_to_x(std::uint32_t mask) {
  return (mask & ~(MASK_X | MASK_Y)) | ((mask & MASK_YL) ? MASK_XL : 0) | ((mask & MASK_YH) ? MASK_XH : 0);
}

// A line that works on Y only, rewritten for X; null when it does not fit.
LineNode* renamed_for_x(Optimizer& optimizer, const LineNode& line) {
  if (line.keep() || line.is_bare_call() || ((line.uses | line.defs) & (MASK_X | MASK_FLOW | MASK_C_Y)) ||
      (line.defs & MASK_SP) ||
      (line.defs & (MASK_ROUTINE | MASK_END | MASK_LABEL_BRANCH)) || ((line.uses | line.defs) & MASK_Y) == 0)
    return nullptr;
  std::string text = rename_y_to_x(line.text);
  if (text.empty()) return nullptr;
  LineNode* made = optimizer.parse_line(std::string(line.mnemonic()) + " " + text);
  // The operands must have said all that the line does with Y.
  if (made->uses != y_to_x(line.uses) || made->defs != y_to_x(line.defs)) return nullptr;
  return made;
}

}  // namespace

// "exgw x,y" moved past a neighbour that works on Y only, which then works on X.
bool rule_e3(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (x->row() != ROW_EXGW || exchanged(*x) != WORD_REGISTERS) return false;
  LineNode* p = previous_straight(x);
  if (p != nullptr) {
    if (LineNode* made = renamed_for_x(optimizer, *p)) {
      optimizer.insert_line_after(x, made);
      ++optimizer.modifications;
      optimizer.delete_line(p);
      return true;
    }
  }
  LineNode* n = next_straight(optimizer, x);
  if (n != nullptr && std::string_view(n->text).find("_get") != 1) {
    if (LineNode* made = renamed_for_x(optimizer, *n)) {
      optimizer.insert_line_after(x->prev, made);
      ++optimizer.modifications;
      optimizer.delete_line(n);
      call.cursor = x;
      return true;
    }
  }
  return false;
}

// Word rotations through A that undo or repeat each other, or are dead.
bool rule_r1(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t reg = register_operand_mask(first_operand(*x));
  if (reg != MASK_X && reg != MASK_Y) return false;
  const std::uint32_t touched = MASK_A | reg;
  optimizer.path_guard = true;
  for (LineNode* p = previous_in_path(optimizer, x); p != nullptr; p = previous_in_path(optimizer, p)) {
    if (p->is_conditional_branch()) break;
    if (((p->uses | p->defs) & (touched | NZ)) == 0) continue;
    if ((p->row() != ROW_RLWA && p->row() != ROW_RRWA) || p->text != x->text || p->keep()) break;
    // Three rotations of A:XH:XL give it back: two of one kind are one of
    // the other, one of each none. Both set N and Z from the same result.
    if (p->row() == x->row())
      replace(optimizer, p, std::string(x->row() == ROW_RLWA ? "rrwa " : "rlwa ") + x->text);
    else
      destroy(optimizer, p);
    destroy(optimizer, x);
    return true;
  }
  if (dead_after(optimizer, x, x->defs & (MASK_A | MASK_X | MASK_Y | MASK_FLAGS))) {
    destroy(optimizer, x);
    return true;
  }
  if (!dead_after(optimizer, x, MASK_A | NZ)) return false;
  // Only the byte that goes on to A is not needed.
  std::uint32_t unused = x->row() == ROW_RLWA ? (MASK_XH | MASK_YH) : (MASK_XL | MASK_YL);
  if ((x->uses & unused & reg) == 0) return false;
  x->uses &= ~(unused & reg);
  return true;
}

// "ld xl,a / rrwa x ... rlwa x" where only X goes on (A is dead, so the
// rlwa no longer reads XH): the rotations cancel, and X ends as it was
// with A in its low byte, which "ld xl,a" at the rlwa's place gives.
// Speed group E: a word plus an unsigned byte through a rotation of the
// word register,
//     ldw x,M / rrwa x,a / add a,N / jrnc L / incw x / L: rlwa x,a
// (which keeps A), becomes, with A and every flag dead after the rlwa,
//     clrw x / ld a,N / ld xl,a / addw x,M
// (the same sum, shorter and faster). M is an immediate, memory or a stack
// slot that does not go through the register; N reads neither the register
// nor A. The label must have the jrnc as its only reference.
bool word_plus_byte(Optimizer& optimizer, RuleCall& call, std::uint32_t reg) {
  LineNode* x = call.line;
  auto previous = [](LineNode* line, bool label) {
    LineNode* p = line->prev;
    while (p != nullptr && !p->is_instruction() && !(label && p->is_label())) p = p->prev;
    return p;
  };
  LineNode* label = previous(x, true);
  if (label == nullptr || !label->is_label() || label->refs == nullptr || label->refs->count() != 1) return false;
  LineNode* step = previous(label, false);
  LineNode* branch = step != nullptr ? previous(step, false) : nullptr;
  LineNode* add = branch != nullptr ? previous(branch, false) : nullptr;
  LineNode* rotate = add != nullptr ? previous(add, false) : nullptr;
  LineNode* load = rotate != nullptr ? previous(rotate, false) : nullptr;
  if (load == nullptr || step->row() != ROW_INCW || step->text != x->text.substr(0, 1) ||
      branch->mnemonic() != "jrnc" || branch->link != label || label->refs->refs[0] != branch ||
      add->row() != ROW_ADD || first_operand(*add) != "a" || rotate->row() != ROW_RRWA || rotate->text != x->text ||
      load->row() != ROW_LDW || register_operand_mask(first_operand(*load)) != reg)
    return false;
  for (LineNode* line : {load, rotate, add, branch, step, x})
    if (line->keep() || line->marked_volatile) return false;
  // Nothing else may lie between the lines (labels, hints, text).
  for (LineNode* p = load->next; p != x; p = p->next)
    if (p != rotate && p != add && p != branch && p != step && p != label) return false;
  std::string_view m = second_operand(*load), n = second_operand(*add);
  if (m.empty() || m.find('[') != std::string_view::npos || register_operand_mask(m) != 0 ||
      (load->uses & (MASK_X | MASK_Y | MASK_A)) != 0 || (add->uses & (reg | MASK_Y | MASK_X)) != 0 ||
      n.find('[') != std::string_view::npos)
    return false;
  if (!dead_after(optimizer, x, MASK_A | MASK_FLAGS)) return false;
  const std::string r(register_letter(reg));
  const std::string sum = "addw " + r + "," + std::string(m);
  LineNode* first = replace(optimizer, load, "clrw " + r);
  replace(optimizer, rotate, "ld a," + std::string(n));
  replace(optimizer, add, "ld " + r + "l,a");
  destroy(optimizer, branch);   // drops the label with its last reference
  destroy(optimizer, step);
  replace(optimizer, x, sum);
  call.cursor = first;
  return true;
}

bool rule_r2(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  const std::uint32_t reg = register_operand_mask(first_operand(*x));
  if (x->row() == ROW_RLWA && (reg == MASK_X || reg == MASK_Y) && word_plus_byte(optimizer, call, reg)) return true;
  if (x->row() != ROW_RLWA || (reg != MASK_X && reg != MASK_Y) || (x->uses & (MASK_XH | MASK_YH))) return false;
  const std::uint32_t low = reg == MASK_X ? MASK_XL : MASK_YL;
  // The writer of the register, with nothing between that reads it: the
  // lines between see the register as it was before the rotation.
  LineNode* w = previous_straight(x);
  while (w != nullptr && !(w->defs & reg)) {
    if ((w->uses & reg) || w->is_branch()) return false;
    w = previous_straight(w);
  }
  if (w == nullptr || w->row() != ROW_RRWA || w->text != x->text || w->keep()) return false;
  LineNode* load = previous_straight(w);
  if (load == nullptr || load->row() != ROW_LD || load->keep() || register_operand_mask(first_operand(*load)) != low ||
      register_operand_mask(second_operand(*load)) != MASK_A)
    return false;
  // N and Z come from other values now.
  if (!dead_after(optimizer, w, NZ) || !dead_after(optimizer, x, NZ)) return false;
  optimizer.move_line_after(load, x);
  destroy(optimizer, w);
  destroy(optimizer, x);
  call.cursor = load;
  return true;
}

}  // namespace optimizer
