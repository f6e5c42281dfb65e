// Label rules that reshape the flow around a label: cross-jumping (the
// same instruction before every way into a label goes after it), loads
// that every way into a label has done already, hoisting an instruction
// that both successors of a branch begin with, and stores sunk out of a
// loop.
#include <vector>

#include "optimizer/operand_text.h"
#include "optimizer/rules/memory_alias.h"
#include "optimizer/rules/rule_support.h"
#include "optimizer/rules/rule_walks.h"
#include "optimizer/rules/rules.h"

namespace optimizer {

using namespace rules;

namespace {

// Instructions that do the same: equal flags (kind, row, kept) and equal
// text. The walk marks live only on labels: in an instruction's flags the
// same bits are part of its row ("swap" and "tnz" differ there alone).
bool same_instruction(const LineNode* a, const LineNode* b) { return a->flags == b->flags && a->text == b->text; }

// A way into a label by a jump: the jump, and the instruction right before
// it (text lines passed over), when no label stands between them.
struct JumpIn {
  LineNode* jump;
  LineNode* before;
};

// A predecessor that may move behind the label: it neither branches nor
// ends the flow.
bool movable(const LineNode* line) {
  return line != nullptr && line->is_instruction() && !line->is_branch() && !(line->defs & MASK_END);
}

// Moves the ".dline" text lines that stand right before `line` to after
// `after`.
void move_line_records(Optimizer& o, LineNode* line, LineNode* after) {
  LineNode* first = line;
  while (first->prev != nullptr && first->prev->is_text() && first->prev->text.starts_with("\t.dline")) first = first->prev;
  for (LineNode* record = first; record != line;) {
    LineNode* next = record->next;
    o.move_line_after(record, after);
    after = record;
    record = next;
  }
}

}  // namespace

bool rule_f0(Optimizer& o, RuleCall& call) {
  LineNode* label = call.line;
  LineNode* last = label->prev;
  while (last != nullptr && !last->is_instruction()) last = last->prev;
  if (last == nullptr) return false;
  LineNode* fall = last->falls_through() ? last : nullptr;

  // Every way in: jumps with the instruction before them, and the others
  // (tables, conditional branches, jumps right after a label).
  std::vector<JumpIn> jumps;
  std::size_t others = 0;
  const std::vector<LineNode*>& refs = label->refs->refs;
  for (auto ref = refs.rbegin(); ref != refs.rend(); ++ref) {
    LineNode* r = *ref;
    LineNode* before = nullptr;
    if (r->is_unconditional_branch()) {
      before = r->prev;
      while (before != nullptr && before->is_text()) before = before->prev;
      if (before != nullptr && !before->is_instruction()) before = nullptr;
    }
    if (before == nullptr)
      ++others;
    else
      jumps.push_back({r, before});
  }

  // The instruction to share: the one that falls into the label, or else
  // the first movable one before a jump; the other candidate next.
  LineNode* first_movable = nullptr;
  for (const JumpIn& in : jumps)
    if (movable(in.before)) {
      first_movable = in.before;
      break;
    }
  LineNode* shared = nullptr;
  std::vector<JumpIn> matched;
  std::size_t different = 0;
  for (LineNode* candidate : {fall, first_movable}) {
    // A branch to the label itself would loop once behind it.
    if (candidate == nullptr || (candidate->is_branch() && candidate->link == label)) continue;
    std::vector<JumpIn> same;
    std::size_t apart = others + ((fall != nullptr && candidate != fall) ? 1 : 0);
    for (const JumpIn& in : jumps)
      if (same_instruction(in.before, candidate))
        same.push_back(in);
      else
        ++apart;
    // Two ways in at least must share it.
    std::size_t ways = same.size() + (candidate == fall ? 1 : 0);
    if (ways >= 2) {
      shared = candidate;
      matched = std::move(same);
      different = apart;
      break;
    }
  }
  if (shared == nullptr) return false;
  if (!o.late_phase_or_request()) return false;

  // What every copy kept live (returned registers, arguments) stays live.
  std::uint32_t uses = shared->uses;
  for (const JumpIn& in : matched) uses |= in.before->uses;

  if (different == 0) {
    // Every way in runs the instruction last: it goes behind the label.
    std::string text = shared->is_bare_call() ? shared->text : instruction_text(shared->mnemonic(), shared->text);
    LineNode* copy = o.insert_line_after(label, o.parse_line(text));
    if (copy->is_branch())
      o.add_label_reference(copy);
    else
      copy->link = shared->link;
    copy->flags |= shared->flags & LINE_KEEP;
    copy->marked_volatile = shared->marked_volatile;
    copy->uses |= uses;
    for (const JumpIn& in : matched) {
      move_line_records(o, in.before, label);
      if (in.before == shared) continue;
      o.delete_line(in.before);
      ++o.destructions;
    }
    if (shared == fall) move_line_records(o, shared, label);
    o.delete_line(shared);
    return true;
  }
  // Other ways in differ: the jumps that ran the same instruction go to a
  // new label before the shared one instead.
  LineNode* merged = o.insert_new_label(shared, matched.size());
  shared->uses |= uses;
  for (const JumpIn& in : matched) {
    if (in.before == shared) continue;
    move_line_records(o, in.before, merged);
    o.remake_line(in.jump, instruction_text(o.scross_far ? "jpf" : "jp", merged->label_name()));
    o.delete_line(in.before);
    ++o.destructions;
  }
  return true;
}

bool rule_m2(Optimizer& o, RuleCall& call) {
  LineNode* label = call.line;
  LineNode* before = label->prev;
  while (before != nullptr && before->is_text()) before = before->prev;
  if (before == nullptr || !before->is_instruction() || before->falls_through()) return false;
  if (label->refs->count() != 1) return false;
  LineNode* branch = label->refs->refs.front();
  if (!branch->is_conditional_branch()) return false;
  LineNode* taken = next_instruction(o, label);
  LineNode* fall = next_instruction(o, branch);
  if (taken == nullptr || fall == nullptr || taken == fall || taken->keep() || fall->keep() ||
      taken->row() != fall->row() || taken->text != fall->text)
    return false;
  // The hoisted line must leave the branch's test as it was, and read
  // nothing the branch writes (a bit test writes C).
  if (taken->defs & (branch->uses | MASK_MEMORY | MASK_LABEL_BRANCH | MASK_END | MASK_SP | MASK_FLOW)) return false;
  if (taken->uses & branch->defs & ~MASK_FLOW) return false;
  if ((taken->defs & MASK_C) && (branch->defs & MASK_C) &&
      (!dead_after(o, taken, MASK_C) || !dead_after(o, fall, MASK_C)))
    return false;
  if (!o.late_phase_or_request()) return false;
  taken->uses |= fall->uses;
  o.move_line_after(taken, branch->prev);
  o.delete_line(fall);
  return true;
}

namespace {

constexpr std::uint32_t INDEX_AND_A = MASK_A | MASK_X | MASK_Y;

// Whether every path back from `from` (the line itself first) reaches a
// line that leaves `load`'s register holding what `load` would load: the
// same load, or a store of that register into the place. A path that
// meets a write of the register, of anything the load reads or of the
// place first, or that cannot be followed back, does not provide.
bool every_path_provides(Optimizer& o, LineNode* from, const LineNode* load) {
  const std::uint32_t reg = load->defs & INDEX_AND_A;
  const std::uint32_t inputs = load->uses & ~(MASK_MEMORY | MASK_IMMEDIATE);
  const bool memory = (load->uses & MASK_MEMORY) != 0;
  const std::string_view place = memory ? memory_operand(*load) : std::string_view();
  const int width = load->width != 0 ? 2 : 1;
  const std::string swapped = swap_operands(load->text);
  o.pop_pending_path(true);
  o.path_guard = true;
  for (LineNode* p = from; true;) {
    if (p == nullptr) return false;
    const bool same = p->row() == load->row() && p->text == load->text && p->uses == load->uses && p->defs == load->defs;
    const bool store = p->row() == load->row() && (p->defs & MASK_MEMORY) && p->text == swapped;
    if (same || store) {
      p = o.pop_pending_path(false);
      if (p == nullptr) return true;
      continue;
    }
    if ((p->defs & (reg | inputs)) || (memory && may_write_place(*p, place, width))) return false;
    p = o.previous_in_flow(p, true);
  }
}

}  // namespace

bool rule_m3(Optimizer& o, RuleCall& call) {
  LineNode* label = call.line;
  // Control falls into the label, or it starts the list.
  LineNode* before = label->prev;
  while (before != nullptr && before->is_text() && !before->hand_jump) before = before->prev;
  if (before != nullptr && (!before->is_instruction() || !before->falls_through())) return false;
  const std::vector<LineNode*>& refs = label->refs->refs;
  if (refs.empty()) return false;
  for (const LineNode* ref : refs)
    if (!ref->is_branch()) return false;

  std::uint32_t mask = INDEX_AND_A;
  std::uint32_t touched = 0;   // registers that the lines walked so far read or write
  bool sp_changed = false;
  bool flags_read = false;     // a line walked so far reads a flag
  for (LineNode* x = next_instruction(o, label); x != nullptr && mask != 0; x = next_instruction(o, x)) {
    if (x->defs & (MASK_MEMORY | MASK_FLOW)) break;
    LineNode* next = next_instruction(o, x);
    const std::uint32_t writes = x->defs & INDEX_AND_A;
    // A load that nothing before it after the label depends on or feeds:
    // it may run before the label instead. Its flags go with it, so no
    // line on the way may read flags and its own must be dead.
    const bool candidate = (x->uses & (MASK_IMMEDIATE | MASK_MEMORY)) && writes != 0 && (writes & ~mask) == 0 &&
                           (x->defs & ~(INDEX_AND_A | MASK_FLAGS)) == 0 && !(x->uses & writes) &&
                           !(x->uses & touched & INDEX_AND_A) && !x->keep() && !x->marked_volatile && next != nullptr &&
                           !(next->uses & MASK_FLAGS) && !(sp_changed && (x->uses & MASK_SP)) && !flags_read &&
                           dead_after(o, x, x->defs & MASK_FLAGS);
    if (candidate) {
      LineNode* failed = nullptr;
      std::size_t failures = 0;
      for (LineNode* ref : refs)
        if (!every_path_provides(o, ref, x)) {
          failed = ref;
          if (++failures > 1) break;
        }
      LineNode* at = nullptr;
      if (failures == 0) {
        at = label;
      } else if (failures == 1 && failed->is_unconditional_branch() && before != nullptr &&
                 every_path_provides(o, before, x)) {
        at = failed;
      }
      if (at != nullptr) {
        LineNode* copy = insert_before(o, at, instruction_text(x->mnemonic(), x->text));
        copy->link = x->link;
        o.delete_line(x);
        return true;
      }
    }
    if (x->defs & MASK_SP) sp_changed = true;
    if (x->uses & MASK_FLAGS) flags_read = true;
    touched |= (x->uses | x->defs) & INDEX_AND_A;
    mask &= ~touched;
  }
  return false;
}

bool rule_s5(Optimizer& o, RuleCall& call) {
  LineNode* label = call.line;
  if (label->refs->count() != 1) return false;
  LineNode* back_branch = label->refs->refs.front();
  if (!back_branch->is_conditional_branch()) return false;
  // The loop: the lines from the label to its back branch, with no other
  // label among them, so that every iteration runs them in order. Its only
  // ways out are the back branch falling through and branches to the exit
  // label right after it.
  std::vector<LineNode*> body;
  for (LineNode* p = label->next; p != back_branch; p = p->next) {
    if (p == nullptr || p->is_label() || p->hand_jump) return false;
    if (p->is_instruction()) body.push_back(p);
  }
  if (body.empty()) return false;
  LineNode* after = o.next_in_flow(back_branch, Optimizer::FLOW_NOT_OWN_JUMP | Optimizer::FLOW_RETURN_LABEL);
  if (after == nullptr) return false;
  LineNode* exit = after->is_label() ? after : nullptr;
  std::vector<LineNode*> exits;
  for (LineNode* line : body) {
    if (line->is_branch()) {
      if (!line->is_conditional_branch() || exit == nullptr || line->link != exit) return false;
      exits.push_back(line);
    } else if ((line->defs & MASK_END) || may_touch_unnamed_memory(*line) || line->keep()) {
      // A call or an access through a pointer may read the stored place.
      return false;
    }
  }

  // The candidate: a store by name of A, X or Y whose register nothing
  // changes before the loop is left, with no exit before it, and whose
  // place nothing else in the loop reads or writes.
  std::uint32_t written_after = 0;
  for (std::size_t i = body.size(); i-- > 0;) {
    LineNode* store = body[i];
    const std::uint32_t written_here = store->defs;
    const std::string_view place = first_operand(*store);
    const std::uint32_t reg = register_operand(second_operand(*store));
    const bool candidate = (store->row() == ROW_LD || store->row() == ROW_LDW) && (store->defs & MASK_MEMORY) &&
                           !(store->uses & (MASK_IMMEDIATE | MASK_MEMORY)) && reg != 0 &&
                           (store->uses & ~reg) == 0 && !(written_after & reg) && !place.starts_with('(') &&
                           !place.starts_with('[') && !store->marked_volatile;
    written_after |= written_here;
    if (!candidate) continue;
    bool exit_before = false, place_touched = false;
    const int width = store->width != 0 ? 2 : 1;
    for (std::size_t j = 0; j < body.size(); ++j) {
      if (j == i) continue;
      // An exit before the store leaves the loop before the store ran in
      // that iteration.
      if (j < i && body[j]->is_branch()) exit_before = true;
      if (may_touch_place(*body[j], place, width)) place_touched = true;
    }
    if (exit_before || place_touched) continue;
    const std::uint32_t flags = store->defs & MASK_FLAGS;
    if (!dead_after(o, store, flags) || !o.registers_dead_after(back_branch->next, flags)) continue;
    o.move_line_after(store, back_branch);
    if (!exits.empty()) {
      LineNode* sunk = o.insert_new_label(store, exits.size());
      for (LineNode* line : exits) o.retarget_branch(line, sunk);
    }
    return true;
  }
  return false;
}

}  // namespace optimizer
