// Pointer rules: a memory-indirect operand "[p.w]" or a short-pointer
// operand "[m]" traded for an index register that holds the pointer, so
// that the access goes through "(x)" or "(y)".
#include <string>
#include <string_view>

#include "optimizer/operand_text.h"
#include "optimizer/rules/memory_alias.h"
#include "optimizer/rules/rule_support.h"
#include "optimizer/rules/rule_walks.h"
#include "optimizer/rules/rules.h"

namespace optimizer {

using namespace rules;

namespace {

constexpr std::uint32_t INDEX_REGISTERS = MASK_X | MASK_Y;
constexpr std::uint32_t NZ = MASK_N | MASK_Z;

// Which operand of a line is `pattern`: 0 the first, 1 the second, -1
// neither.
int operand_position(const LineNode& line, std::string_view pattern) {
  if (first_operand(line) == pattern) return 0;
  if (second_operand(line) == pattern) return 1;
  return -1;
}

// The pointer p of a memory-indirect operand "[p.w]" at the first or the
// second operand of a line, or empty.
std::string_view long_pointer(const LineNode& line) {
  for (std::string_view operand : {first_operand(line), second_operand(line)})
    if (operand.size() > 4 && operand.front() == '[' && operand.ends_with(".w]") &&
        operand.find_first_of("[]", 1) == operand.size() - 1)
      return operand.substr(1, operand.size() - 4);
  return {};
}

// Whether the line still encodes with "(x)" or "(y)" (by `index`) in
// place of its operand at `position`: byte operations, calls and jumps
// do; of the word operations only "ldw x,(x)", "ldw y,(y)", "ldw (x),y"
// and "ldw (y),x"; the bit operations, mov and the far forms never.
bool takes_index(const LineNode& line, int position, std::uint32_t index) {
  std::string_view m = line.mnemonic();
  if (m == "btjt" || m == "btjf" || m == "bset" || m == "bres" || m == "bcpl" || m == "bccm" || m == "mov" ||
      m == "ldf" || m == "callf" || m == "jpf" || m == "int")
    return false;
  if (line.row() == ROW_LDW) {
    std::uint32_t other = register_operand_mask(position == 0 ? second_operand(line) : first_operand(line));
    if ((other & INDEX_REGISTERS) != other || other == 0) return false;
    return position == 1 ? other == index : other != index;
  }
  return line.width == 0;
}

// The line's text with "(x)" or "(y)" at `position`.
std::string indexed_text(const LineNode& line, int position, std::uint32_t index) {
  std::string text(line.mnemonic());
  std::string operand = "(" + std::string(register_letter(index)) + ")";
  if (position == 0) {
    text += " " + operand;
    if (!second_operand(line).empty()) text += "," + std::string(second_operand(line));
  } else {
    text += " " + std::string(first_operand(line)) + "," + operand;
  }
  return text;
}

// Rewrites the line to go through the index register; the new line keeps
// what the old one was kept for and, for a call, what it passed on.
LineNode* rewrite_indexed(Optimizer& o, LineNode* line, int position, std::uint32_t index) {
  const std::uint32_t passed = (line->defs & MASK_SP) ? line->uses & (MASK_A | MASK_XL | MASK_XH) : 0;
  const bool kept = line->keep(), volatile_line = line->marked_volatile;
  LineNode* made = replace(o, line, indexed_text(*line, position, index));
  made->uses |= passed;
  if (kept) made->flags |= LINE_KEEP;
  made->marked_volatile = volatile_line;
  return made;
}

// Whether the flags that a load inserted before `line` sets are harmless:
// the line sets N and Z itself, or they are dead after it.
bool load_flags_hidden(Optimizer& o, LineNode* line) {
  return (line->defs & NZ) == NZ || dead_after(o, line, NZ);
}

// "ldw r,p" for r = X or Y: the register, else 0.
std::uint32_t pointer_load(const LineNode& line, std::string_view pointer) {
  if (line.row() != ROW_LDW || second_operand(line) != pointer) return 0;
  std::uint32_t reg = register_operand_mask(first_operand(line));
  return (reg == MASK_X || reg == MASK_Y) ? reg : 0;
}

// "ldw p,r" for r = X or Y: the register, else 0.
std::uint32_t pointer_store(const LineNode& line, std::string_view pointer) {
  if (line.row() != ROW_LDW || first_operand(line) != pointer) return 0;
  std::uint32_t reg = register_operand_mask(second_operand(line));
  return (reg == MASK_X || reg == MASK_Y) ? reg : 0;
}

// The index register that every path back from `line` reaches holding the
// pointer (loaded from it or stored into it, and neither the register nor
// the pointer written since), among `free`; 0 when the paths do not agree.
std::uint32_t register_holding_pointer(Optimizer& o, LineNode* line, std::string_view pointer, std::uint32_t free) {
  std::uint32_t chosen = 0, written = 0;
  o.pop_pending_path(true);
  o.path_guard = true;
  for (LineNode* p = o.previous_in_flow(line, true); true;) {
    if (p == nullptr) return 0;
    std::uint32_t reg = pointer_load(*p, pointer);
    if (reg == 0) reg = pointer_store(*p, pointer);
    if (reg != 0) {
      if ((chosen != 0 && reg != chosen) || (written & reg) || !(free & reg)) return 0;
      chosen = reg;
      p = o.pop_pending_path(false);
      if (p == nullptr) return chosen;
      continue;
    }
    if (may_write_place(*p, pointer, 2)) return 0;
    written |= p->defs;
    p = o.previous_in_flow(p, true);
  }
}

}  // namespace

// "ld a,[_p.w] / inc a / ld [_p.w],a": "ldw x,_p / ld a,(x) / inc a /
// ld (x),a" when X is free; or an index register that holds the pointer
// already, or is loaded with it a little later, serves the access.
bool rule_i0(Optimizer& o, RuleCall& call) {
  LineNode* line = call.line;
  const std::string_view pointer = long_pointer(*line);
  if (pointer.empty()) return false;
  const std::string pattern = "[" + std::string(pointer) + ".w]";
  const int position = operand_position(*line, pattern);
  if (position < 0) return false;

  // The index registers the line leaves free: a call or other writer of
  // SP takes those it reads; a load into a register leaves that register
  // free ("ldw x,(x)") and takes the other; a store takes what it stores;
  // any other line whatever it touches.
  std::uint32_t free = INDEX_REGISTERS;
  const bool writes_sp = (line->defs & MASK_SP) != 0;
  const std::uint32_t loaded = line->defs & INDEX_REGISTERS;
  if (writes_sp || (line->defs & MASK_MEMORY))
    free &= ~line->uses;
  else if (position == 1 && loaded != 0 && register_operand_mask(first_operand(*line)) == loaded)
    free &= ~(loaded == MASK_X ? MASK_Y : MASK_X);
  else
    free &= ~(line->uses | line->defs);
  if (free == 0) return false;

  if (!writes_sp) {
    // Forward to the next label: a second use of the same pointer, or a
    // later load of the pointer into a register the walk leaves alone.
    LineNode* partner = nullptr;
    LineNode* later_load = nullptr;
    std::uint32_t walk_free = free;
    for (LineNode* q = line->next; q != nullptr && walk_free != 0 && !q->is_label(); q = q->next) {
      if (!q->is_instruction()) {
        if (q->hand_jump) break;
        continue;
      }
      if (operand_position(*q, pattern) >= 0) {
        partner = q;
        break;
      }
      if (may_write_place(*q, pointer, 2)) break;
      std::uint32_t reg = pointer_load(*q, pointer);
      if (later_load == nullptr && reg != 0 && (walk_free & reg)) later_load = q;
      walk_free &= ~(q->uses | q->defs);
      if (!q->falls_through()) break;
    }
    if (partner != nullptr) {
      const int partner_position = operand_position(*partner, pattern);
      for (std::uint32_t reg : {MASK_X, MASK_Y}) {
        const std::uint32_t other = reg == MASK_X ? MASK_Y : MASK_X;
        if (!(walk_free & reg) || ((partner->uses | partner->defs) & other) || (partner->uses & reg) ||
            (line->defs & reg) || !takes_index(*line, position, reg) ||
            !takes_index(*partner, partner_position, reg) || !dead_after(o, line, reg) || !load_flags_hidden(o, line))
          continue;
        insert_before(o, line, "ldw " + std::string(register_letter(reg)) + "," + std::string(pointer));
        LineNode* made = rewrite_indexed(o, line, position, reg);
        rewrite_indexed(o, partner, partner_position, reg);
        call.cursor = made;
        return true;
      }
    } else if (later_load != nullptr) {
      const std::uint32_t reg = pointer_load(*later_load, pointer);
      if (!(line->defs & reg) && !(later_load->keep()) && takes_index(*line, position, reg) &&
          dead_after(o, line, reg) && dead_after(o, later_load, NZ) && load_flags_hidden(o, line)) {
        o.move_line_after(later_load, line->prev);
        // The load is the same line, moved: only the access changes.
        call.cursor = rewrite_indexed(o, line, position, reg);
        return true;
      }
    }
  }
  // An index register that holds the pointer on every way in.
  for (std::uint32_t reg : {MASK_X, MASK_Y})
    if ((free & reg) && takes_index(*line, position, reg)) {
      std::uint32_t held = register_holding_pointer(o, line, pointer, free & reg);
      if (held == 0) continue;
      call.cursor = rewrite_indexed(o, line, position, held);
      return true;
    }
  return false;
}

// "ldw x,_p / ... / ld a,[_p]": the access goes through "(x)", which
// holds what _p holds. When the way forward ends before such an access,
// an access just before the load takes the load in front of it instead.
bool rule_i1(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  if (!late_pointer_word(*x)) return false;
  const bool load = !(x->defs & MASK_MEMORY);
  const std::string_view m = load ? second_operand(*x) : first_operand(*x);
  const std::uint32_t reg = register_operand_mask(load ? first_operand(*x) : second_operand(*x));
  const std::uint32_t other = reg == MASK_X ? MASK_Y : MASK_X;
  const std::string pattern = "[" + std::string(m) + "]";
  bool joined = false;        // a label was passed
  bool ended = false;         // a line ended the way forward
  bool flags_read = false;    // a line read flags that X set
  std::uint32_t live_flags = x->defs & MASK_FLAGS;
  for (LineNode* q = o.next_in_flow(x, Optimizer::FLOW_RETURN_LABEL); q != nullptr;
       q = o.next_in_flow(q, Optimizer::FLOW_RETURN_LABEL)) {
    if (q->is_label()) {
      joined = true;
      continue;
    }
    if (q->uses & live_flags) flags_read = true;
    live_flags &= ~q->defs;
    const int position = operand_position(*q, pattern);
    if (position >= 0) {
      if (((q->uses | q->defs) & other) || !takes_index(*q, position, reg)) {
        ended = true;
        break;
      }
      if (!joined) {
        call.cursor = rewrite_indexed(o, q, position, reg);
        return true;
      }
      // Past a label the register may hold anything: X is loaded again
      // right before the line, when nothing needs it there.
      if (reg != MASK_X || !o.registers_dead_after(q, MASK_X) || !load_flags_hidden(o, q)) return false;
      insert_before(o, q, "ldw x," + std::string(m));
      rewrite_indexed(o, q, position, reg);
      return true;
    }
    if (may_write_place(*q, m, 2) || (q->defs & reg)) {
      ended = true;
      break;
    }
  }
  if (!load || !ended || flags_read || x->marked_volatile) return false;
  // Back from the load, on its only way in: an access through the pointer
  // that the load may precede, with nothing between that touches the
  // register or the pointer, nor a branch whose other way needs the
  // register.
  for (LineNode* p = previous_straight(x); p != nullptr; p = previous_straight(p)) {
    const int position = operand_position(*p, pattern);
    if (position >= 0) {
      if ((p->uses & MASK_FLAGS) || ((p->uses | p->defs) & (reg | other)) || !takes_index(*p, position, reg) ||
          !load_flags_hidden(o, p))
        return false;
      o.move_line_after(x, p->prev);
      call.cursor = rewrite_indexed(o, p, position, reg);
      return true;
    }
    if (((p->uses | p->defs) & reg) || may_write_place(*p, m, 2)) return false;
    if (p->is_conditional_branch() && (p->link == nullptr || !o.registers_dead_after(p->link, reg))) return false;
  }
  return false;
}

}  // namespace optimizer
