// The records of code factorization: runs of identical instructions,
// grouped by length, and the pools they are taken from.
#pragma once

#include <cstdint>
#include <deque>

namespace optimizer {

struct LineNode;

// Marks of an occurrence.
inline constexpr std::uint16_t OCCURRENCE_TAKEN = 0x1;        // extended into a run of the next level
inline constexpr std::uint16_t OCCURRENCE_DEAD = 0x2;         // overlaps a replaced run; no longer counts
inline constexpr std::uint16_t OCCURRENCE_BODY = 0x4;         // its lines became the subroutine
inline constexpr std::uint16_t OCCURRENCE_STACK_UNDER = 0x8;  // the running stack effect falls below zero
inline constexpr std::uint16_t OCCURRENCE_LINKED_CALL = 0x10; // holds a call whose link is set
// Kept while the runs grow: a linked call whose link lies before the run,
// and a call without link (whose stacked arguments the run may not hold).
inline constexpr std::uint16_t OCCURRENCE_LINK_OUTSIDE = 0x20;
inline constexpr std::uint16_t OCCURRENCE_UNLINKED_CALL = 0x40;

struct SequenceGroup;

// One run in the chunk: its first and last instruction (text lines between
// them belong to it, labels never do).
struct SequenceOccurrence {
  SequenceOccurrence* next = nullptr;
  LineNode* first = nullptr;
  LineNode* last = nullptr;
  SequenceGroup* group = nullptr;   // the group that holds it
  std::uint16_t flags = 0;
};

// Level-1 groups: the kind of the instruction, beside its size in bytes.
inline constexpr std::uint32_t SIZE_BYTES = 0x0f;
inline constexpr std::uint32_t SIZE_PUSH = 0x10;
inline constexpr std::uint32_t SIZE_POP = 0x20;
inline constexpr std::uint32_t SIZE_CALL = 0x40;

// One set of identical runs.
struct SequenceGroup {
  SequenceGroup* next = nullptr;
  SequenceOccurrence* occurrences = nullptr;   // a new one goes to the front
  std::int32_t count = 0;                      // occurrences still counted; 0 once dropped or extracted
  // Level 1: the instruction's estimated size (SIZE_BYTES) and its kind;
  // 0 until computed. Longer levels: the run's estimated size in bytes.
  std::uint32_t size = 0;
  // Level 1: the bytes that a push or pop kind moves. Longer levels: the net
  // bytes that the run leaves pushed.
  std::int32_t stack_effect = 0;
  // Kept while the runs grow (every level): the run's bytes, its net stack
  // effect and the lowest running stack effect inside it.
  std::uint32_t run_bytes = 0;
  std::int32_t run_effect = 0;
  std::int32_t lowest_effect = 0;
  std::uint32_t rank = 0;   // the order in which the choice meets the group
};

// All runs of one length; the list of levels is headed by the longest.
struct SequenceLevel {
  SequenceLevel* next = nullptr;            // the next shorter level
  SequenceGroup* groups = nullptr;          // in the order they were made
  SequenceGroup* last_group = nullptr;
  std::uint32_t length = 0;
};

// Records taken for one chunk and given back at its end, to be taken again
// by the next: they are never freed while the run lasts.
template <class Record>
class RecordPool {
 public:
  Record* take() {
    if (used_ == storage_.size()) storage_.emplace_back();
    Record* record = &storage_[used_++];
    *record = Record{};
    return record;
  }
  void release_all() { used_ = 0; }

 private:
  std::deque<Record> storage_;
  std::size_t used_ = 0;
};

struct FactorRecords {
  RecordPool<SequenceLevel> levels;
  RecordPool<SequenceGroup> groups;
  RecordPool<SequenceOccurrence> occurrences;
};

}  // namespace optimizer
