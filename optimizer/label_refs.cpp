#include <algorithm>
#include <unordered_map>

#include "include/asm_text.h"

#include "optimizer/optimizer.h"
#include "optimizer/text_scan.h"
#include "support/format.h"

namespace optimizer {

namespace {

// The last operand of an instruction: the text after its last ",".
std::string_view last_operand(std::string_view text) {
  std::size_t comma = text.rfind(',');
  return comma == std::string_view::npos ? text : text.substr(comma + 1);
}

// A jump-table line "\tdc.w\tL..." or "\tdc.l\tL...": the label right after
// the first six characters, followed by the end or "-".
std::string_view table_reference(std::string_view text) {
  if (!(text.starts_with("\tdc.w\tL") || text.starts_with("\tdc.l\tL"))) return {};
  std::string_view name = text.substr(6);
  return name.substr(0, name.find('-'));
}

// An in-line "jrt" line, which the optimizer keeps as text: its target.
std::string_view jrt_reference(std::string_view text) {
  std::size_t i = skip_blanks(text, 0);
  if (i + 3 >= text.size() || to_lower_ascii(text[i]) != 'j' || to_lower_ascii(text[i + 1]) != 'r' ||
      to_lower_ascii(text[i + 2]) != 't' || !is_blank(text[i + 3]))
    return {};
  i = skip_blanks(text, i + 3);
  std::size_t end = i;
  while (end < text.size() && !is_blank(text[end]) && text[end] != ';') ++end;
  return last_operand(text.substr(i, end - i));
}

// The name of the label that a line names, or empty: a view into the line's
// text. Branches, nsa hints and jrf name it as their last operand.
std::string_view referenced_name(const LineNode& line) {
  if (line.is_instruction()) {
    bool names_label = line.is_branch() || (line.is_hint() && (line.defs & MASK_SP)) || line.row() == ROW_JRF;
    return names_label ? last_operand(line.text) : std::string_view();
  }
  if (line.is_text()) {
    std::string_view name = table_reference(line.text);
    return name.empty() ? jrt_reference(line.text) : name;
  }
  return {};
}

// Replaces the label name that a reference holds (see referenced_name).
void rename_reference(LineNode& line, std::string_view name) {
  std::string_view old = referenced_name(line);
  line.text.replace(static_cast<std::size_t>(old.data() - line.text.data()), old.size(), name);
}

// An ".sfile" line with a place opens a block of in-line assembly, a bare
// one closes it. Answers whether the text is such a line, and which.
bool sfile_line(std::string_view text, bool& opens) {
  std::size_t i = skip_blanks(text, 0);
  if (!text.substr(i).starts_with(".sfile")) return false;
  i += 6;
  if (i < text.size() && !is_blank(text[i])) return false;
  opens = skip_blanks(text, i) < text.size();
  return true;
}

}  // namespace

void Optimizer::build_label_references() {
  std::unordered_map<std::string_view, std::vector<LineNode*>> by_name;
  for (LineNode* line = chunk.head(); line != nullptr; line = line->next) {
    std::string_view name = referenced_name(*line);
    if (!name.empty()) by_name[name].push_back(line);
    line->hand_jump = line->is_text() && !jrt_reference(line->text).empty();
  }

  for (LineNode* label = chunk.first_label(); label != nullptr;) {
    LineNode* next = label->chain_next;
    label->refs = std::make_unique<LabelRefs>();
    auto found = by_name.find(label->label_name());
    if (found != by_name.end()) {
      label->refs->refs = std::move(found->second);
      by_name.erase(found);   // a second label of the same name gets none
    }
    for (std::size_t slot = 0; slot < label->refs->count(); ++slot) {
      LineNode* ref = label->refs->refs[slot];
      ref->ref_slot = static_cast<std::uint32_t>(slot);
      if (ref->is_instruction()) ref->link = label;
    }
    if (label->refs->refs.empty()) drop_unreferenced_label(label);
    label = next;
  }

  // Branches whose target is no label of the function part.
  bool in_inline_assembly = false;
  for (LineNode* line = chunk.head(); line != nullptr; line = line->next) {
    bool opens = false;
    if (line->is_text() && sfile_line(line->text, opens)) in_inline_assembly = opens;
    if (!line->is_branch() || line->link != nullptr) continue;
    if (line->is_conditional_branch()) fatal_error("bad branch label ", line->text);
    // An unconditional one leaves the function. A jump that the generator
    // made leaves nothing live in A, X and Y; a kept one, or one written by
    // hand in in-line assembly, may carry values in them to where it goes.
    line->defs = MASK_FLOW | MASK_END;
    if (!line->keep() && !in_inline_assembly) line->defs |= MASK_A | MASK_X | MASK_Y;
    LineNode* after = line->next;
    while (after != nullptr && !after->is_instruction()) after = after->next;
    if (after != nullptr && !after->keep() && !line->marked_volatile)
      line->flags &= static_cast<std::uint16_t>(~LINE_KEEP);
  }
}

LineNode* Optimizer::hand_jump_target(const LineNode& line) const {
  if (!line.hand_jump) return nullptr;
  LineNode* label = chunk.find_label(jrt_reference(line.text));
  return label != nullptr && label->refs != nullptr ? label : nullptr;
}

void Optimizer::merge_adjacent_labels() {
  for (LineNode* label = chunk.first_label(); label != nullptr;) {
    LineNode* next = label->next;
    while (next != nullptr && next->is_text() && !next->hand_jump) next = next->next;
    if (label->keep() || label->refs == nullptr || next == nullptr || !next->is_label() || next->keep() ||
        next->refs == nullptr) {
      label = label->chain_next;
      continue;
    }
    // The later label's references turn to this one, after its own.
    std::vector<LineNode*> moved = std::move(next->refs->refs);
    next->refs->refs.clear();
    for (LineNode* ref : moved) {
      rename_reference(*ref, label->label_name());
      if (ref->is_instruction()) ref->link = label;
      label->refs->add(ref);
    }
    delete_line(next);   // the label is tried again with its new neighbour
  }
}

void Optimizer::add_label_reference(LineNode* branch) {
  LineNode* label = chunk.find_label(last_operand(branch->text));
  if (label == nullptr || label->refs == nullptr) return;
  label->refs->add(branch);
  branch->link = label;
}

LineNode* Optimizer::insert_new_label(LineNode* before, std::size_t room) {
  LineNode* label = parse_line(support::format(asm_text::MADE_LABEL_FORMAT, ++labels_made));
  insert_line_after(before != nullptr ? before->prev : chunk.tail(), label);
  label->refs = std::make_unique<LabelRefs>();
  label->refs->refs.reserve(room);
  LineNode* chain_before = label->prev;
  while (chain_before != nullptr && !(chain_before->is_label() && chunk.in_chain(chain_before)))
    chain_before = chain_before->prev;
  chunk.chain_insert_after(chain_before, label);
  return label;
}

void Optimizer::retarget_branch(LineNode* branch, LineNode* label) {
  if (branch->link == label) return;
  forget_reference(branch);
  rename_reference(*branch, label->label_name());
  label->refs->add(branch);
  branch->link = label;
}

LineNode* Optimizer::remake_line(LineNode* old, std::string_view text) {
  LineNode* line = insert_line_after(old, parse_line(text));
  // Recorded before the old line goes, which may have been the label's last
  // reference.
  if (line->is_branch()) add_label_reference(line);
  delete_line(old);
  return line;
}

void Optimizer::drop_unreferenced_label(LineNode* label) {
  if (!label->keep()) {
    delete_line(label);
    return;
  }
  label->flags = static_cast<std::uint16_t>((label->flags & ~LINE_LABEL) | LINE_TEXT);
  label->refs.reset();
  chunk.chain_unlink(label);
}

void Optimizer::forget_reference(LineNode* line) {
  LineNode* label = line->link;
  if (label == nullptr || !label->is_label() || label->refs == nullptr) return;
  label->refs->remove(line);
  line->link = nullptr;
  if (label->refs->count() == 0) drop_unreferenced_label(label);
}

LineNode* Optimizer::delete_line(LineNode* line) {
  if (line->is_label()) {
    chunk.chain_unlink(line);
    line->refs.reset();
  } else {
    forget_reference(line);
  }

  if (options.keep_comments && line->is_instruction() && !line->is_hint()) {
    std::string comment = ";***** ";
    comment += line->mnemonic();
    comment += ' ';
    comment += line->text;
    if (!rule_id.empty()) {
      comment += " ***** ";
      comment += rule_id;
    }
    line->text = std::move(comment);
    line->flags = LINE_TEXT;
    line->uses = line->defs = 0;
    line->link = nullptr;
    return line;
  }

  LineNode* result = line->next != nullptr ? line->next : line->prev;
  chunk.unlink(line);
  return result;
}

LineNode* Optimizer::insert_line_after(LineNode* after, LineNode* line) {
  chunk.insert_after(after, line);
  return line;
}

LineNode* Optimizer::move_line_after(LineNode* line, LineNode* after) {
  LineNode* result = line->next != nullptr ? line->next : line->prev;
  chunk.unlink(line);
  chunk.insert_after(after, line);
  return result;
}

}  // namespace optimizer
