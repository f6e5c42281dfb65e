/*
 * Keeps two doubly linked lists through the same nodes, the chunk's lines and the label chain,
 * together with the name index and the label references. Each insertion or removal mends both
 * neighbours, or the head or tail where there is none. The chain and the index change together, so
 * a label's text must stay the same from chain_insert_after to chain_unlink.
 */
#include <algorithm>

#include "optimizer/line.h"

namespace optimizer {

void LabelRefs::add(LineNode* line) {
  line->ref_slot = static_cast<std::uint32_t>(refs.size());
  refs.push_back(line);
}

bool LabelRefs::remove(LineNode* line) {
  std::size_t slot = line->ref_slot;
  if (slot >= refs.size() || refs[slot] != line) {
    auto found = std::find(refs.begin(), refs.end(), line);
    if (found == refs.end()) return false;
    slot = static_cast<std::size_t>(found - refs.begin());
  }
  // Of the references A, B, C, removing A leaves C, B with C's slot set to 0, so the order
  // changes. Removing the last one copies it onto itself first.
  refs[slot] = refs.back();
  refs[slot]->ref_slot = static_cast<std::uint32_t>(slot);
  refs.pop_back();
  return true;
}

// A deque does not move its elements when it grows at the end, so pointers to earlier lines stay
// valid.
LineNode* Chunk::make_line() { return &storage_.emplace_back(); }

void Chunk::append(LineNode* line) { insert_after(tail_, line); }

void Chunk::insert_after(LineNode* after, LineNode* line) {
  line->prev = after;
  line->next = after != nullptr ? after->next : head_;
  if (line->next != nullptr)
    line->next->prev = line;
  else
    tail_ = line;
  if (after != nullptr)
    after->next = line;
  else
    head_ = line;
}

void Chunk::unlink(LineNode* line) {
  if (line->prev != nullptr)
    line->prev->next = line->next;
  else if (head_ == line)
    head_ = line->next;
  if (line->next != nullptr)
    line->next->prev = line->prev;
  else if (tail_ == line)
    tail_ = line->prev;
  // Must be taken before next is cleared; it stays null for the last line. The null prev is what
  // makes contains() answer false afterwards.
  line->resume = line->next;
  line->next = line->prev = nullptr;
}

LineNode* Chunk::resume_point(LineNode* line) const {
  // Each line taken out points to a line that was in the list at that time;
  // a line taken out later points further, so the walk ends.
  while (line != nullptr && !contains(line)) line = line->resume;
  return line;
}

void Chunk::chain_append(LineNode* label) { chain_insert_after(chain_tail_, label); }

void Chunk::chain_insert_after(LineNode* after, LineNode* label) {
  label->chain_prev = after;
  label->chain_next = after != nullptr ? after->chain_next : chain_head_;
  if (label->chain_next != nullptr)
    label->chain_next->chain_prev = label;
  else
    chain_tail_ = label;
  if (after != nullptr)
    after->chain_next = label;
  else
    chain_head_ = label;
  label_index_.emplace(label->label_name(), label);   // a second label of one name is not found
}

void Chunk::chain_unlink(LineNode* label) {
  if (!in_chain(label)) return;
  if (label->chain_prev != nullptr)
    label->chain_prev->chain_next = label->chain_next;
  else
    chain_head_ = label->chain_next;
  if (label->chain_next != nullptr)
    label->chain_next->chain_prev = label->chain_prev;
  else
    chain_tail_ = label->chain_prev;
  label->chain_next = label->chain_prev = nullptr;
  auto found = label_index_.find(label->label_name());
  // With two labels of one name the index holds the first; taking out the second must not erase
  // that entry.
  if (found != label_index_.end() && found->second == label) label_index_.erase(found);
}

LineNode* Chunk::find_label(std::string_view name) const {
  auto found = label_index_.find(name);
  return found == label_index_.end() ? nullptr : found->second;
}

void Chunk::clear() {
  head_ = tail_ = chain_head_ = chain_tail_ = nullptr;
  label_index_.clear();
  marked_labels.clear();
  marks_set = 0;
  storage_.clear();
}

}  // namespace optimizer
