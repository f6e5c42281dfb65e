// One line of the chunk being optimized, the records that tie labels to the
// lines naming them, and the chunk that owns both.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "optimizer/masks.h"
#include "optimizer/opcode_table.h"

namespace optimizer {

struct LineNode;
struct SequenceGroup;   // a record of code factorization

// The references of a label of the chain: every line that names it, in the
// order of the lines. Branches, nsa hints and jrf point back through their
// link; jump-table lines ("\tdc.w\tL..." and "\tdc.l\tL...") and in-line
// "jrt" lines, which are text lines, do not. No limit on their number.
struct LabelRefs {
  std::vector<LineNode*> refs;
  // The registers and flags that the dead-register walk has already followed
  // from this label since its marks were last cleared.
  std::uint32_t dead_walked = 0;
  std::size_t count() const { return refs.size(); }
  // Appends a reference. Use this rather than refs.push_back: the line
  // remembers its place, so that removing it costs no search.
  void add(LineNode* line);
  // Removes a reference: the last one takes its place. Answers whether the
  // line was a reference.
  bool remove(LineNode* line);
};

struct LineNode {
  LineNode* next = nullptr;   // neighbours in the chunk (none at the ends)
  LineNode* prev = nullptr;
  // A branch, jrf or nsa hint: the label it names. The instruction that
  // follows an nsa hint and writes SP and flags: the first instruction after
  // the hint's label that writes SP. Otherwise none.
  LineNode* link = nullptr;
  // A label of the chain: its references, once they are built; none for a
  // label outside the chain (before a function's first marker).
  std::unique_ptr<LabelRefs> refs;
  // The label chain: the labels of the function part, in order.
  LineNode* chain_next = nullptr;
  LineNode* chain_prev = nullptr;
  // A line taken out of the list: the line that followed it then, so that a
  // walk standing on it can go on (see Chunk::resume_point).
  LineNode* resume = nullptr;
  // A reference of a label: its place in the label's references (a hint
  // only: a reference stored without LabelRefs::add is searched for).
  std::uint32_t ref_slot = 0;
  SequenceGroup* group = nullptr;   // code factorization: the instruction's level-1 group
  std::uint32_t seq = 0;            // code factorization: running number
  std::uint16_t flags = 0;          // LINE_* kind and marks; an instruction's row
  std::uint16_t width = 0;          // 1 for a word instruction
  std::uint32_t uses = 0;           // what the line reads (instructions only)
  std::uint32_t defs = 0;           // what the line writes (instructions only)
  // A "VL:" marker followed the line: it must not be changed, moved or
  // deleted, and keeps its LINE_KEEP whatever follows it.
  bool marked_volatile = false;
  // A text line of in-line assembly that always jumps ("jrt", which co8
  // does not parse as an instruction): control never goes on to the next
  // line. Set when the label references are built.
  bool hand_jump = false;
  // An instruction: its operand text in canonical form; a bare call: the call
  // text; a label: its name and ":"; any other line: the line as read, less
  // its line end and trailing blanks.
  std::string text;

  bool is_label() const { return (flags & LINE_LABEL) != 0; }
  bool is_instruction() const { return (flags & LINE_INSTRUCTION) != 0; }
  bool is_text() const { return (flags & LINE_TEXT) != 0; }
  bool keep() const { return (flags & LINE_KEEP) != 0; }
  bool is_bare_call() const { return (flags & LINE_BARE_CALL) != 0; }
  // The opcode row of an instruction.
  std::uint16_t row() const { return flags & LINE_ROW_BITS; }
  const OpcodeRow& opcode() const { return opcode_row(flags); }
  std::string_view mnemonic() const { return opcode().mnemonic; }
  // A label's name: its text less the ":".
  std::string_view label_name() const {
    std::string_view t = text;
    return t.ends_with(':') ? t.substr(0, t.size() - 1) : t;
  }
  // A branch to a label, whatever its condition.
  bool is_branch() const { return is_instruction() && (defs & MASK_LABEL_BRANCH) != 0; }
  // A branch that may also fall through.
  bool is_conditional_branch() const { return is_branch() && (uses & MASK_FLOW) != 0; }
  bool is_hint() const { return is_instruction() && (uses & MASK_HINT) != 0; }
  // A branch that never falls through.
  bool is_unconditional_branch() const { return is_branch() && (uses & MASK_FLOW) == 0; }
  // Control may go on to the next line: no end of flow, and no branch other
  // than a conditional one.
  bool falls_through() const {
    if (!is_instruction()) return !hand_jump;
    return is_conditional_branch() || (defs & (MASK_LABEL_BRANCH | MASK_END)) == 0;
  }
};

// The lines of one chunk: a doubly linked list with head and tail, and the
// label chain through the labels of the function part. The chunk owns every
// line made for it, also the ones taken out of the list, until clear(): so a
// line that was deleted stays readable while the chunk is worked on.
class Chunk {
 public:
  Chunk() = default;
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;

  LineNode* head() const { return head_; }
  LineNode* tail() const { return tail_; }
  bool empty() const { return head_ == nullptr; }

  // A fresh line, not yet in the list.
  LineNode* make_line();
  void append(LineNode* line);
  // Links line after `after`, or at the head when `after` is null.
  void insert_after(LineNode* after, LineNode* line);
  // Takes the line out of the list; it stays owned by the chunk.
  void unlink(LineNode* line);
  // Whether the line is in the list.
  bool contains(const LineNode* line) const { return line->prev != nullptr || head_ == line; }
  // The line itself when it is in the list; else the first line in the list
  // that followed it when it was taken out (following lines taken out since);
  // null at the end.
  LineNode* resume_point(LineNode* line) const;

  LineNode* first_label() const { return chain_head_; }
  LineNode* last_label() const { return chain_tail_; }
  bool in_chain(const LineNode* label) const { return label == chain_head_ || label->chain_prev != nullptr; }
  void chain_append(LineNode* label);
  // Links label into the chain after `after`, or at its head when null.
  void chain_insert_after(LineNode* after, LineNode* label);
  void chain_unlink(LineNode* label);
  // The label of the chain with that name (its text less the ":"), or null.
  LineNode* find_label(std::string_view name) const;

  // Frees every line and empties the list, the chain and the walk marks.
  void clear();

  // The labels that carry walk marks (LINE_MARK_*), and which kinds of mark
  // were set since they were last cleared: the flow walks clear marks
  // through these instead of going through every label.
  std::vector<LineNode*> marked_labels;
  std::uint16_t marks_set = 0;

 private:
  LineNode* head_ = nullptr;
  LineNode* tail_ = nullptr;
  LineNode* chain_head_ = nullptr;
  LineNode* chain_tail_ = nullptr;
  // The labels of the chain by name; keys view the labels' own texts, which
  // do not change while a label is in the chain.
  std::unordered_map<std::string_view, LineNode*> label_index_;
  std::deque<LineNode> storage_;
};

}  // namespace optimizer
