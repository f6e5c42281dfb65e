// Label rules that reshape the flow around a label: cross-jumping (the
// same instruction before every way into a label goes after it) and
// hoisting an instruction that both successors of a branch begin with.
#include <vector>

#include "optimizer/rules/rule_support.h"
#include "optimizer/rules/rule_walks.h"
#include "optimizer/rules/rules.h"

namespace optimizer {

using namespace rules;

namespace {

// Instructions that do the same: equal kind, row and marks, and equal text.
bool same_instruction(const LineNode* a, const LineNode* b) {
  return ((a->flags ^ b->flags) & ~LINE_MARKS) == 0 && a->text == b->text;
}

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

}  // namespace optimizer
