// Compare and memory-operation rules: compares and tests whose flags are
// dead or already known, compares with small constants, operations on
// memory that a register holds, and operands put the other way round.
#include <vector>

#include "optimizer/operand_text.h"
#include "optimizer/rules/rule_walks.h"
#include "optimizer/rules/memory_alias.h"
#include "optimizer/rules/rule_support.h"
#include "optimizer/rules/rules.h"

namespace optimizer {

using namespace rules;

namespace {

constexpr std::uint16_t ROW_CPW = opcode_index("cpw");

constexpr std::uint32_t FLAG_BITS[] = {MASK_C, MASK_N, MASK_Z, MASK_H, MASK_V};

// The flags of mask that some path after the line reads before writing.
std::uint32_t live_flags_after(Optimizer& o, LineNode* line, std::uint32_t mask) {
  std::uint32_t live = 0;
  for (std::uint32_t flag : FLAG_BITS)
    if ((mask & flag) && !dead_after(o, line, flag)) live |= flag;
  return live;
}

// What a line writes that a rule may find unread after it: registers, the
// stack pointer, flags and the pseudo registers.
constexpr std::uint32_t RESULT_BITS = MASK_A | MASK_X | MASK_Y | MASK_SP | MASK_FLAGS | MASK_C_X | MASK_C_Y;

}  // namespace

bool rule_c1(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  if (dead_after(o, x, x->defs & MASK_FLAGS)) {
    LineNode* before = previous_instruction(o, x);
    o.delete_line(x);
    ++o.destructions;
    if (before != nullptr) o.delete_dead_predecessors(before);
    return true;
  }
  // The same compare again, with nothing between that changes its inputs
  // or its flags.
  const std::uint32_t touched = (x->uses | x->defs) & ~MASK_FLOW;
  for (LineNode* line = o.next_in_flow(x, Optimizer::FLOW_RETURN_LABEL); line != nullptr && line->is_instruction();
       line = o.next_in_flow(line, Optimizer::FLOW_RETURN_LABEL)) {
    if (line->row() == x->row() && line->text == x->text) {
      if (line->keep()) return false;
      o.delete_line(line);
      ++o.destructions;
      return true;
    }
    if (line->defs & touched) return false;
  }
  return false;
}

bool rule_c2(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  const std::uint32_t reg = register_operand(first_operand(x->text));
  if (reg == 0 || second_operand(x->text) != "#0") return false;
  // The flags that are read after the compare, on any path.
  const std::uint32_t read = live_flags_after(o, x, MASK_FLAGS);
  LineNode* p = previous_instruction(o, x);
  if (p == nullptr) return false;
  const std::uint32_t described = flags_register(*p);
  if ((described == MASK_X && (p->defs & MASK_C_X)) || (described == MASK_Y && (p->defs & MASK_C_Y))) return false;
  // A compare with zero leaves N and Z as a load of the register does; its
  // C, V (and H) are its own.
  if (described == reg && (read & ~(MASK_N | MASK_Z)) == 0 && (p->defs & read) == read) {
    o.delete_line(x);
    ++o.destructions;
    return true;
  }
  if (read & (MASK_C | MASK_H)) return false;
  LineNode* at = x;
  if (read & MASK_V) at = insert_after(o, at, "rvf");
  insert_after(o, at, reg == MASK_A ? "tnz a" : instruction_text("tnzw", register_letter(reg)));
  o.delete_line(x);
  ++o.modifications;
  return true;
}

bool rule_c3(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  const std::uint32_t reg = register_operand(first_operand(x->text));
  std::optional<std::int32_t> value = immediate_value(second_operand(x->text));
  if (reg == 0 || !value) return false;
  const bool word = x->row() == ROW_CPW;
  const std::uint32_t constant = static_cast<std::uint32_t>(*value) & (word ? 0xffffu : 0xffu);
  const std::uint32_t minus_one = word ? 0xffffu : 0xffu;
  if (constant != 1 && constant != minus_one) return false;
  // dec and inc leave N, Z and V as the compare does, but change the
  // register and leave C (and H) alone.
  if (!dead_after(o, x, reg | MASK_C | MASK_H)) return false;
  std::string op = constant == 1 ? "dec" : "inc";
  if (word) op += 'w';
  o.remake_line(x, instruction_text(op, register_letter(reg)));
  ++o.modifications;
  return true;
}

bool rule_t0(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  const std::uint32_t reg = register_operand(x->text);
  if (reg == 0) return false;
  o.path_guard = true;
  for (LineNode* w = previous_instruction(o, x); w != nullptr; w = previous_instruction(o, w)) {
    const std::uint32_t d = w->defs;
    const bool writes_a = d & MASK_A, writes_x = d & MASK_X, writes_y = d & MASK_Y;
    if ((writes_a && writes_x) || (writes_a && writes_y) || (writes_x && writes_y) || (writes_x && (d & MASK_C_X)) ||
        (writes_y && (d & MASK_C_Y)))
      return false;
    if (!(d & (reg | MASK_N | MASK_Z))) continue;
    // The first line that writes the register or the flags: its N and Z
    // must be those of the register's whole value.
    if ((d & (MASK_N | MASK_Z)) != (MASK_N | MASK_Z) || flags_register(*w) != reg) return false;
    o.delete_line(x);
    ++o.destructions;
    return true;
  }
  return false;
}

bool rule_t1(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  if (x->row() != ROW_TNZ || !(x->uses & MASK_MEMORY)) return false;
  enum class Cover { none, flags, a };
  Cover first = Cover::none;
  o.pop_pending_path(true);
  o.path_guard = true;
  // What covers a path: an operation on the same byte that set N and Z
  // from it, or a load or store through A, with nothing that writes A, N,
  // Z or memory since (so no flag of the covering line was overwritten).
  auto cover = [&](const LineNode* line) {
    if ((line->uses & MASK_MEMORY) && (line->defs & MASK_MEMORY) && line->text == x->text &&
        line->width == x->width && (line->defs & (MASK_N | MASK_Z)) == (MASK_N | MASK_Z))
      return Cover::flags;
    if (line->row() == ROW_LD && ((first_operand(line->text) == "a" && second_operand(line->text) == x->text) ||
                                  (second_operand(line->text) == "a" && first_operand(line->text) == x->text)))
      return first == Cover::flags ? Cover::flags : Cover::a;
    return Cover::none;
  };
  LineNode* line = o.previous_in_flow(x, true);
  while (true) {
    if (line == nullptr) return false;
    Cover covered = cover(line);
    if (covered != Cover::none) {
      if (first == Cover::none) first = covered;
      if (covered != first) return false;
      line = o.pop_pending_path(false);
      if (line == nullptr) break;
      continue;
    }
    if (line->defs & (MASK_A | MASK_N | MASK_Z | MASK_MEMORY | (x->uses & ~MASK_MEMORY))) return false;
    line = o.previous_in_flow(line, true);
  }
  if (first == Cover::flags) {
    o.delete_line(x);
    ++o.destructions;
  } else {
    o.remake_line(x, "tnz a");
    ++o.modifications;
  }
  return true;
}

bool rule_t6(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  const std::uint32_t reg = register_operand(x->text);
  if (reg == 0) return false;
  LineNode* writer = previous_writer(o, x, reg);
  if (writer == nullptr || (writer->row() != ROW_CLR && writer->row() != ROW_CLRW) ||
      register_operand(writer->text) != reg)
    return false;
  o.reset_path_walk();
  bool changed = false;
  // The register is zero: Z is set.
  LineNode* branch = next_instruction(o, x);
  if (branch != nullptr && branch->is_conditional_branch() && (branch->uses & MASK_CC) == MASK_Z) {
    if (branch->row() == opcode_index("jreq")) {
      o.remake_line(branch, instruction_text("jra", branch->text));
    } else {
      o.delete_line(branch);
      ++o.destructions;
    }
    changed = true;
  }
  if (dead_after(o, x, x->defs & MASK_FLAGS)) {
    o.delete_line(x);
    ++o.destructions;
    changed = true;
  }
  return changed;
}

bool rule_s4(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  if (register_operand(first_operand(x->text)) != MASK_A) return false;
  LineNode* last_a = previous_writer(o, x, MASK_A);
  if (last_a == nullptr) return false;
  o.reset_path_walk();
  LineNode* branch = next_instruction(o, x);
  if (branch == nullptr || !branch->is_conditional_branch() || (branch->defs & MASK_C) || branch->link == nullptr)
    return false;
  LineNode* label = branch->link;
  LineNode* fall = next_instruction(o, branch);
  LineNode* taken = next_instruction(o, label);
  auto is_sub = [&](const LineNode* line) {
    return line != nullptr && line->row() == ROW_SUB && line->text == x->text && !line->keep();
  };
  const bool only_through_branch =
      label->refs->count() == 1 && label->refs->refs.front() == branch && !label->prev->falls_through();
  LineNode* remove = nullptr;
  if (is_sub(fall) && is_sub(taken)) {
    if (taken == last_a || !only_through_branch) return false;
    o.delete_line(fall);
    ++o.destructions;
    remove = taken;
  } else if (is_sub(fall)) {
    if (taken == nullptr || !o.registers_dead_after(taken, MASK_A)) return false;
    remove = fall;
  } else if (is_sub(taken)) {
    // The subtraction at the label runs only after the branch; one that
    // also runs before the compare (a loop) must stay.
    if (!only_through_branch || taken == last_a || fall == nullptr || !o.registers_dead_after(fall, MASK_A))
      return false;
    remove = taken;
  } else {
    return false;
  }
  // The compare becomes the subtraction: the same flags, and A as the
  // removed subtraction left it.
  x->flags = static_cast<std::uint16_t>((x->flags & ~LINE_ROW_BITS) | ROW_SUB);
  x->defs |= MASK_A | OPTIMIZER_OPCODE_TABLE[ROW_SUB].defs;
  o.delete_line(remove);
  ++o.destructions;
  return true;
}

bool rule_m0(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  const bool clear = x->row() == ROW_CLR || x->row() == ROW_CLRW;
  LineNode* p = previous_instruction(o, x);
  if (clear && p != nullptr && p->row() == x->row() && p->text == x->text && !p->keep()) {
    o.delete_line(p);
    ++o.destructions;
    return true;
  }
  // "ld m,a / inc m" with A dead is "inc a / ld m,a".
  if (p != nullptr && !p->keep() && p->row() == ROW_LD && (p->defs & MASK_MEMORY) &&
      !(p->uses & (MASK_IMMEDIATE | MASK_MEMORY)) && register_operand(second_operand(p->text)) == MASK_A &&
      first_operand(p->text) == x->text && (x->defs & MASK_MEMORY) && x->width == 0 &&
      dead_after(o, x, MASK_A | MASK_V)) {
    insert_after(o, p->prev, instruction_text(x->mnemonic(), "a"));
    o.delete_line(x);
    ++o.modifications;
    return true;
  }
  if (!(x->defs & MASK_MEMORY)) {
    if (!dead_after(o, x, x->defs & RESULT_BITS)) return false;
    LineNode* before = previous_instruction(o, x);
    o.delete_line(x);
    ++o.destructions;
    if (before != nullptr) o.delete_dead_predecessors(before);
    return true;
  }
  // A second clear of c_x or c_y that nothing has written since the first.
  const std::uint32_t pseudo = x->defs & (MASK_C_X | MASK_C_Y);
  if (x->row() != ROW_CLR || pseudo == 0) return false;
  o.path_guard = true;
  for (LineNode* w = previous_instruction(o, x); w != nullptr; w = previous_instruction(o, w)) {
    if ((w->defs & MASK_SP) && !(w->uses & MASK_SP)) return false;
    if (w->defs & pseudo) {
      if (w->row() != x->row() || w->text != x->text) return false;
      o.delete_line(x);
      ++o.destructions;
      return true;
    }
    // A store through a pointer may reach the pseudo register too.
    if ((w->defs & (MASK_END | MASK_X | MASK_Y)) || indexed_or_indirect(*w, true) || operands_overlap(w->text, x->text))
      return false;
  }
  return false;
}

bool rule_m1(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  std::string_view memory = second_operand(x->text);
  if (register_operand(first_operand(x->text)) != MASK_A || !(x->uses & MASK_MEMORY) || memory.empty()) return false;
  LineNode* p = previous_instruction(o, x);
  if (p == nullptr || p->row() != ROW_LD || register_operand(first_operand(p->text)) != MASK_A ||
      !(p->uses & (MASK_IMMEDIATE | MASK_MEMORY)))
    return false;
  std::string_view source = second_operand(p->text);
  if (source == memory) return false;
  // Before the load, past branches only, A is stored into m or loaded from it.
  LineNode* z = p->prev;
  while (z != nullptr && (z->is_text() || z->is_branch())) z = z->prev;
  if (z == nullptr || !z->is_instruction() || z->row() != ROW_LD) return false;
  if (swap_operands(z->text) != x->text && z->text != x->text) return false;
  insert_after(o, x, instruction_text(x->mnemonic(), "a," + std::string(source)));
  o.delete_line(p);
  o.delete_line(x);
  ++o.destructions;
  return true;
}

namespace {

constexpr std::uint16_t ROW_ADDW = opcode_index("addw");
constexpr std::uint16_t ROW_SUBW = opcode_index("subw");
constexpr std::uint16_t ROW_INCW = opcode_index("incw");
constexpr std::uint16_t ROW_DECW = opcode_index("decw");

// The word operation that undoes X's, by X's mnemonic; -1 when none does.
int inverse_word_row(std::string_view mnemonic) {
  if (mnemonic == "add" || mnemonic == "addw") return ROW_SUBW;
  if (mnemonic == "sub" || mnemonic == "subw") return ROW_ADDW;
  if (mnemonic == "inc" || mnemonic == "incw") return ROW_DECW;
  if (mnemonic == "dec" || mnemonic == "decw") return ROW_INCW;
  return -1;
}

}  // namespace

bool rule_i4(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  const int inverse = inverse_word_row(x->mnemonic());
  const std::uint32_t reg = register_operand(first_operand(x->text));
  if ((x->defs & MASK_SP) || inverse < 0 || (reg != MASK_X && reg != MASK_Y)) return false;
  LineNode* store = previous_instruction(o, x);
  if (store == nullptr || store->keep() || !(store->defs & MASK_MEMORY) ||
      (store->uses & (MASK_IMMEDIATE | MASK_MEMORY | MASK_A)) ||
      ((store->uses & MASK_X) && (store->uses & MASK_Y)) || register_operand(second_operand(store->text)) != reg)
    return false;
  LineNode* undone = previous_instruction(o, store);
  // The undone operation moves behind the readers: it may read no memory
  // that they could change.
  if (undone == nullptr || undone->keep() || undone->row() != inverse || undone->text != x->text ||
      (undone->uses & MASK_MEMORY))
    return false;
  o.reset_walk_state();

  // Forward: the last reader of the register before its value is dropped.
  const std::string_view place = first_operand(store->text);
  std::uint32_t live_flags = x->defs & MASK_FLAGS;
  LineNode* reader = nullptr;
  LineNode* drop = nullptr;
  bool joined = false;     // a label or a followed jump was passed
  bool branched = false;   // a conditional branch was passed
  auto finish = [&](bool result) {
    o.clear_label_marks(LINE_MARK_RULE | LINE_MARK_PATH);
    return result;
  };
  for (LineNode* line = x->next; line != nullptr;) {
    if (line->is_text()) {
      line = line->next;
      continue;
    }
    if (line->is_label()) {
      if (line->flags & LINE_MARK_PATH) {
        drop = line;
        break;
      }
      if (line->flags & LINE_MARK_RULE) return finish(false);
      o.mark_label(line, LINE_MARK_RULE);
      joined = true;
      line = line->next;
      continue;
    }
    if (line->uses & live_flags) return finish(false);
    if ((line->defs & reg) == reg && !(line->uses & reg)) {
      drop = line;
      break;
    }
    // The store moves behind the reader: nothing on the way may touch the
    // place it writes, by name or through a pointer, nor the stack when
    // the place is on it.
    if (may_touch_unnamed_memory(*line) || operands_overlap(line->text, place)) return finish(false);
    if ((store->uses & MASK_SP) && (line->defs & MASK_SP)) return finish(false);
    if (line->uses & reg) {
      // A reader past a join, or past a branch whose way misses the moved
      // store, cannot have it after itself.
      if (joined || branched) return finish(false);
      reader = line;
    }
    if (line->defs & (reg | MASK_END)) return finish(false);
    live_flags &= ~line->defs;
    if (line->is_conditional_branch()) {
      // The way the branch takes needs neither the register nor X's flags.
      if (line->link == nullptr || !o.registers_dead_after(line->link, reg | live_flags)) return finish(false);
      o.mark_label(line->link, LINE_MARK_PATH);
      branched = true;
    } else if (line->is_unconditional_branch()) {
      LineNode* target = line->link;
      if (target == nullptr || (target->flags & LINE_MARK_RULE)) return finish(false);
      joined = true;
      line = target;
      continue;
    } else if (line->is_branch() || !line->falls_through()) {
      return finish(false);
    }
    line = line->next;
  }
  // X's flags must not be read after the value is dropped either.
  if (drop == nullptr || (live_flags && !o.registers_dead_after(drop, live_flags))) return finish(false);
  if (reader != nullptr) {
    // After the reader the operation and the store run as before; their
    // flags replace those after the reader.
    if (!dead_after(o, reader, (undone->defs | store->defs) & MASK_FLAGS)) return finish(false);
    insert_after(o, reader, instruction_text(store->mnemonic(), store->text));
    o.move_line_after(undone, reader);
    o.delete_line(store);
  }
  finish(true);
  o.delete_line(x);
  ++o.destructions;
  return true;
}

}  // namespace optimizer

namespace optimizer {

using namespace rules;

namespace {

// How far M4 looks back: a recomputation further away is not worth the
// walk.
constexpr std::size_t RECOMPUTATION_REACH = 64;

// What M4 follows through the paired lines: registers, pseudo registers
// and flags.
constexpr std::uint32_t TRACKED_BITS = MASK_A | MASK_X | MASK_Y | MASK_C_X | MASK_C_Y | MASK_FLAGS;

}  // namespace

// "ld a,_i / clrw x / ld xl,a / sllw x / addw x,#_t" computed a second time
// with nothing between that changes its inputs or X: the second run goes.
// Walking back from both runs in step pairs equal lines until every
// register the second run reads is accounted for; the lines of the second
// run are then deleted. A store on the first side paired with a load of
// the same place on the second counts as equal, and a load on one side
// only pairs with nothing when the other side's register already holds
// what it loads.
namespace {

// "ld r,src" into a register.
bool is_register_load(const LineNode& line) {
  return (line.row() == ROW_LD || line.row() == ROW_LDW) && !(line.defs & MASK_MEMORY) &&
         (line.defs & (MASK_A | MASK_X | MASK_Y)) != 0;
}

}  // namespace

bool rule_m4(Optimizer& o, RuleCall& call) {
  LineNode* x = call.line;
  const std::uint32_t reg = x->defs & (MASK_X | MASK_Y);
  if (reg == 0 || (reg != MASK_X && reg != MASK_Y)) return false;
  if ((x->defs & MASK_C) && !dead_after(o, x, MASK_C)) return false;
  std::uint32_t needed = x->uses & TRACKED_BITS;
  if (x->defs & MASK_A) {
    if (x->row() != ROW_RLWA || !dead_after(o, x, MASK_A)) return false;
    needed = MASK_A | MASK_XL | MASK_YL;
  }
  bool stack = (x->uses & MASK_SP) != 0;
  if (x->defs & MASK_SP) return false;

  // 1. The same line earlier on the only path into X. `back` holds the
  // lines from the one before X backwards: the lines between, then Y, then
  // the lines before Y as the second walker meets them.
  std::vector<LineNode*> back;
  o.path_guard = true;
  LineNode* y = nullptr;
  for (LineNode* p = previous_instruction(o, x); p != nullptr; p = previous_instruction(o, p)) {
    if (p->row() == x->row() && p->text == x->text) {
      y = p;
      break;
    }
    if (back.size() == RECOMPUTATION_REACH) return false;
    back.push_back(p);
  }
  if (y == nullptr) return false;
  const std::size_t y_index = back.size();
  back.push_back(y);
  bool memory_written = false;   // a store by name between Y and X
  for (std::size_t i = 0; i < y_index; ++i) {
    std::string_view first = first_operand(*back[i]);
    if ((back[i]->defs & MASK_MEMORY) && !first.starts_with('(') && !first.starts_with('[')) memory_written = true;
  }

  // Whether the place that `reader` reads keeps its value over the lines
  // back[from .. to-1].
  auto place_kept = [&](const LineNode* reader, std::size_t from, std::size_t to) {
    std::string_view place = memory_operand(*reader);
    const int width = reader->width != 0 ? 2 : 1;
    for (std::size_t i = from; i < to; ++i)
      if (may_write_place(*back[i], place, width)) return false;
    return true;
  };

  // The line before back[from], extending the walk back; null at its end.
  auto line_at = [&](std::size_t index) -> LineNode* {
    if (index < back.size()) return back[index];
    if (back.size() == 2 * RECOMPUTATION_REACH) return nullptr;
    LineNode* p = previous_instruction(o, back.back());
    if (p != nullptr) back.push_back(p);
    return p;
  };
  // Whether, walking back from back[from], the register that `load` loads
  // was last loaded the same way, or stored into the place it loads from,
  // with neither the register, the place nor its inputs written since.
  auto holds_loaded_value = [&](const LineNode* load, std::size_t from) {
    std::string_view place = memory_operand(*load);
    const bool reads_memory = (load->uses & MASK_MEMORY) != 0;
    const std::uint32_t touched = (load->defs | load->uses) & TRACKED_BITS & ~MASK_FLAGS;
    for (std::size_t i = from;; ++i) {
      const LineNode* line = line_at(i);
      if (line == nullptr || (line->defs & MASK_SP)) return false;
      if (line->row() == load->row() && line->text == load->text) return true;
      if (reads_memory && line->row() == load->row() && (line->defs & MASK_MEMORY) &&
          swap_operands(load->text) == line->text)
        return true;
      if ((line->defs & touched) || (reads_memory && may_write_place(*line, place, load->width != 0 ? 2 : 1)))
        return false;
    }
  };

  // 2. Two walkers in step: side A back from X, side B back from Y.
  std::size_t side_a = 0, side_b = y_index + 1;
  LineNode* after_a = x;
  while (needed != 0) {
    if (side_a >= y_index) return false;   // side A ran into Y
    LineNode* a = back[side_a];
    // Side A is a straight run before X; the lines it pairs are deleted and
    // must write only registers and flags, none of them volatile.
    if (previous_straight(after_a) != a || a->is_branch()) return false;
    const bool deletable = !a->keep() && !(a->uses & MASK_I) &&
                           !(a->defs & (MASK_MEMORY | MASK_SP | MASK_END | MASK_FLOW | MASK_I | MASK_ROUTINE));
    LineNode* b = line_at(side_b);
    if (b == nullptr) return false;
    if ((b->defs & MASK_SP) && !(b->uses & MASK_SP)) return false;
    if (memory_written && (b->uses & MASK_MEMORY) && b->text.size() > 2 && b->text[2] == '[') return false;
    if (b->defs & MASK_SP) return false;
    const bool same = a->row() == b->row() && a->text == b->text;
    // "ld m,r" on side B, "ld r,m" on side A: r is what m holds.
    const bool store_load = !same && a->row() == b->row() && (a->row() == ROW_LD || a->row() == ROW_LDW) &&
                            (b->defs & MASK_MEMORY) && !(a->defs & MASK_MEMORY) && swap_operands(a->text) == b->text;
    if (!same && !store_load) {
      // A load on one side only, where the other side's register already
      // holds what it loads.
      const bool a_load = is_register_load(*a), b_load = is_register_load(*b);
      if (a->row() == b->row() || a_load == b_load || (needed & (a_load ? a : b)->defs & MASK_FLAGS)) return false;
      if (a_load) {
        if (!deletable || indexed_or_indirect(*a, true) || !place_kept(a, side_a + 1, side_b) || !holds_loaded_value(a, side_b))
          return false;
        needed = (needed & ~a->defs) | (a->uses & TRACKED_BITS);
        after_a = a;
        ++side_a;   // side B stays where it is
      } else {
        const std::uint32_t loaded = b->defs & TRACKED_BITS & ~MASK_FLAGS;
        for (std::size_t i = side_a; i < side_b; ++i)
          if (back[i]->defs & loaded) return false;
        needed = (needed & ~b->defs) | (b->uses & TRACKED_BITS);
        ++side_b;   // side A stays where it is
      }
      continue;
    }
    if (!deletable) return false;
    if ((same && (b->uses & MASK_MEMORY)) || store_load)
      if (!place_kept(b, side_a + 1, side_b)) return false;
    if ((a->uses | b->uses) & MASK_SP) stack = true;
    needed = ((a->uses | b->uses) & TRACKED_BITS) | (needed & ~a->defs) | (a->uses & a->defs & MASK_C);
    after_a = a;
    ++side_a;
    ++side_b;
  }

  // 3. Between Y and side A's first line nothing may change X's register
  // (nor the stack that a paired line reads); and whatever else side A
  // writes must be unchanged there too, or dead after X.
  std::uint32_t others = x->defs;
  for (std::size_t i = 0; i < side_a; ++i) others |= back[i]->defs;
  others &= TRACKED_BITS & ~reg;
  std::uint32_t changed = 0;
  for (std::size_t i = side_a; i < y_index; ++i) {
    if ((back[i]->defs & reg) || (stack && (back[i]->defs & MASK_SP))) return false;
    changed |= back[i]->defs;
  }
  if ((changed & others) && !dead_after(o, x, changed & others)) return false;

  // 4. Side A goes, X with it.
  for (std::size_t i = 0; i < side_a; ++i) destroy(o, back[i]);
  destroy(o, x);
  return true;
}

}  // namespace optimizer
