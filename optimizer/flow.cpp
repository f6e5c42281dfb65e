// Walks over the control flow of a chunk: the previous and the next
// instruction in flow, the pending paths of a backward walk over all paths,
// and the question whether registers are dead.
//
// Marks on labels make every walk finish on loops. They are remembered as
// they are set, so clearing them costs only the labels that carry some.
#include <algorithm>
#include <bit>

#include "optimizer/optimizer.h"

namespace optimizer {

namespace {

// What a predecessor may write and still be deleted when nobody reads it:
// registers and flags only (no stack pointer, memory, pseudo register,
// control transfer or interrupt mask).
constexpr std::uint32_t DELETABLE_DEFS = MASK_A | MASK_X | MASK_Y | MASK_FLAGS;

// The first line before `line` that is no text line, or null. `jumped`
// tells whether an in-line jump stands between them: control cannot fall
// past it.
LineNode* previous_non_text(LineNode* line, bool& jumped) {
  jumped = false;
  LineNode* p = line->prev;
  for (; p != nullptr && p->is_text(); p = p->prev) jumped = jumped || p->hand_jump;
  return p;
}

}  // namespace

void Optimizer::mark_label(LineNode* label, std::uint16_t mark) {
  if ((label->flags & LINE_MARKS) == 0) chunk.marked_labels.push_back(label);
  label->flags |= mark;
  chunk.marks_set |= mark;
}

void Optimizer::clear_label_marks(std::uint16_t marks) {
  if ((chunk.marks_set & marks) == 0) return;
  std::erase_if(chunk.marked_labels, [marks](LineNode* label) {
    label->flags &= static_cast<std::uint16_t>(~marks);
    if ((marks & LINE_MARK_DEAD) && label->refs != nullptr) label->refs->dead_walked = 0;
    return (label->flags & LINE_MARKS) == 0;
  });
  chunk.marks_set &= static_cast<std::uint16_t>(~marks);
}

void Optimizer::reset_path_walk() {
  clear_label_marks(LINE_MARK_PATH);
  path_guard = false;
}

void Optimizer::reset_walk_state() {
  clear_label_marks(LINE_MARKS);
  path_guard = false;
  pending_mask = 0;
}

bool Optimizer::push_label_predecessors(LineNode* line) {
  if (!line->is_label()) {
    for (std::size_t slot = 0; slot < PENDING_SLOTS; ++slot)
      if ((pending_mask >> slot & 1) && pending_paths[slot] == line) {
        pending_mask &= static_cast<std::uint16_t>(~(1u << slot));
        return true;
      }
    return false;
  }
  if (line->flags & LINE_MARK_PATH) return true;   // queued already in this walk
  mark_label(line, LINE_MARK_PATH);
  if (line->refs == nullptr) return false;
  // Only branches lead back to an instruction: control that comes through a
  // jump table or a hand-written line cannot be followed.
  const std::vector<LineNode*>& refs = line->refs->refs;
  if (!std::all_of(refs.begin(), refs.end(), [](const LineNode* ref) { return ref->is_branch(); })) return false;
  if (refs.size() > static_cast<std::size_t>(PENDING_SLOTS - std::popcount(pending_mask))) return false;
  std::size_t slot = 0;
  for (auto ref = refs.rbegin(); ref != refs.rend(); ++ref) {
    while (pending_mask >> slot & 1) ++slot;
    pending_paths[slot] = *ref;
    pending_mask |= static_cast<std::uint16_t>(1u << slot);
  }
  return true;
}

LineNode* Optimizer::pop_pending_path(bool reset) {
  if (reset) {
    clear_label_marks(LINE_MARK_PATH);
    pending_mask = 0;
    return nullptr;
  }
  if (pending_mask == 0) return nullptr;
  std::size_t slot = static_cast<std::size_t>(std::countr_zero(pending_mask));
  pending_mask &= static_cast<std::uint16_t>(~(1u << slot));
  return pending_paths[slot];
}

// Backward flow. The line before is the result when it is an instruction.
// At a label P: the instruction I before it is the result when control can
// fall from I into P, but only when `follow` is on and P's other
// predecessors could be queued; when I cannot fall through, P's single
// reference is the result (the path guard marks P, and a P met twice ends
// the walk); with several references, one of them taken back from the
// pending paths once all were queued.
LineNode* Optimizer::previous_in_flow(LineNode* line, bool follow) {
  bool jumped = false;
  LineNode* p = previous_non_text(line, jumped);
  if (p == nullptr || jumped) return nullptr;
  LineNode* result = nullptr;
  if (p->is_instruction()) {
    result = p;
  } else {
    if (p->refs == nullptr) return nullptr;
    LineNode* before = previous_non_text(p, jumped);
    if (!jumped && (before == nullptr || before->is_label())) return nullptr;
    if (!jumped && before->falls_through()) {
      if (!follow || !push_label_predecessors(p)) return nullptr;
      result = before;
    } else {
      if (p->refs->count() == 1) {
        if (path_guard) {
          if (p->flags & LINE_MARK_PATH) return nullptr;
          mark_label(p, LINE_MARK_PATH);
        }
        result = p->refs->refs.front();
      } else {
        if (!follow || !push_label_predecessors(p)) return nullptr;
        result = pop_pending_path(false);
      }
      // Control that comes through a jump table or a hand-written line
      // cannot be followed back.
      if (result == nullptr || !result->is_branch()) return nullptr;
    }
  }
  // The walk stands on this line now: it is no longer a path to take later.
  if (follow) push_label_predecessors(result);
  return result;
}

// Forward flow: unless the mode says otherwise, a line that ends the flow
// has no successor and an unconditional branch goes on at its label (marked,
// so that a loop of jumps ends); then the next instruction is the result,
// text lines passed over and labels passed, returned or ending the walk as
// the mode says.
LineNode* Optimizer::next_in_flow(LineNode* line, unsigned mode) {
  LineNode* p = line;
  if (!(mode & FLOW_NOT_OWN_JUMP) && line->is_instruction()) {
    if (line->defs & MASK_END) return nullptr;
    if (line->is_unconditional_branch()) {
      LineNode* label = line->link;
      if (label == nullptr || (label->flags & LINE_MARK_PATH)) return nullptr;
      mark_label(label, LINE_MARK_PATH);
      if (mode & FLOW_RETURN_LABEL) return label;
      p = label;
    }
  }
  for (p = p->next; p != nullptr; p = p->next) {
    if (p->is_label()) {
      if (mode & FLOW_RETURN_LABEL) return p;
      if (mode & FLOW_STOP_AT_LABEL) return nullptr;
    } else if (p->is_instruction()) {
      return p;
    } else if (p->hand_jump) {
      return nullptr;   // control goes elsewhere, where this walk does not follow
    }
  }
  return nullptr;
}

bool Optimizer::registers_dead_after(LineNode* line, std::uint32_t mask) {
  clear_label_marks(LINE_MARK_DEAD);
  return registers_dead_walk(line, mask);
}

// Every path from `line` is followed until all bits of the mask have been
// written on it; a read of a bit still in the mask answers no, and so does
// running off the chunk or out of the function with bits left. A label
// remembers the bits already followed from it: a path that reaches it with
// only those is done, one that brings others goes on with them alone.
bool Optimizer::registers_dead_walk(LineNode* line, std::uint32_t mask) {
  struct Path {
    LineNode* line;
    std::uint32_t mask;
  };
  std::vector<Path> paths{{line, mask}};
  while (!paths.empty()) {
    auto [p, live] = paths.back();
    paths.pop_back();
    while (live != 0) {
      if (p == nullptr) return false;
      if (p->is_label()) {
        if (p->refs != nullptr) {
          live &= ~p->refs->dead_walked;
          if (live == 0) break;
          p->refs->dead_walked |= live;
          mark_label(p, LINE_MARK_DEAD);
        }
      } else if (p->is_instruction()) {
        if (p->uses & live) return false;
        live &= ~p->defs;
        if (p->is_branch()) {
          if (p->link == nullptr) {   // a target the walk cannot see
            if (live != 0) return false;
            break;
          }
          if (p->is_unconditional_branch()) {
            p = p->link;
            continue;
          }
          if (live != 0) paths.push_back({p->link, live});
        } else if (p->defs & MASK_END) {
          if (live != 0) return false;
          break;
        }
      } else if (p->hand_jump) {   // an in-line "jrt": on at its label
        LineNode* target = hand_jump_target(*p);
        if (target == nullptr) return false;
        p = target;
        continue;
      }
      p = p->next;
    }
  }
  return true;
}

void Optimizer::delete_dead_predecessors(LineNode* line) {
  while (line != nullptr && line->is_instruction() && !line->keep() && line->defs != 0 &&
         (line->defs & ~DELETABLE_DEFS) == 0 && (line->uses & MASK_I) == 0 &&
         registers_dead_after(line->next, line->defs)) {
    LineNode* before = previous_in_flow(line, false);
    delete_line(line);
    ++destructions;
    line = before;
  }
}

}  // namespace optimizer
