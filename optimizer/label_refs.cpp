#include <algorithm>
#include <unordered_map>

#include "optimizer/optimizer.h"
#include "optimizer/text_scan.h"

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

// The name of the label that a line names, or empty. Branches, nsa hints and
// jrf name it as their last operand.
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

}  // namespace

void Optimizer::build_label_references() {
  std::unordered_map<std::string_view, std::vector<LineNode*>> by_name;
  for (LineNode* line = chunk.head(); line != nullptr; line = line->next) {
    std::string_view name = referenced_name(*line);
    if (!name.empty()) by_name[name].push_back(line);
  }

  for (LineNode* label = chunk.first_label(); label != nullptr;) {
    LineNode* next = label->chain_next;
    label->refs = std::make_unique<LabelRefs>();
    auto found = by_name.find(label->label_name());
    if (found != by_name.end()) {
      label->refs->refs = std::move(found->second);
      by_name.erase(found);   // a second label of the same name gets none
    }
    for (LineNode* ref : label->refs->refs)
      if (ref->is_instruction()) ref->link = label;
    if (label->refs->refs.empty()) drop_unreferenced_label(label);
    label = next;
  }

  // Branches whose target is no label of the function part.
  for (LineNode* line = chunk.head(); line != nullptr; line = line->next) {
    if (!line->is_branch() || line->link != nullptr) continue;
    if (line->is_conditional_branch()) fatal_error("bad branch label ", line->text);
    // An unconditional one leaves the function.
    line->defs = MASK_A | MASK_X | MASK_Y | MASK_FLOW | MASK_END;
    LineNode* after = line->next;
    while (after != nullptr && !after->is_instruction()) after = after->next;
    if (after != nullptr && !after->keep()) line->flags &= static_cast<std::uint16_t>(~LINE_KEEP);
  }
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

LineNode* Optimizer::delete_line(LineNode* line) {
  if (line->is_label()) {
    chunk.chain_unlink(line);
    line->refs.reset();
  } else if (line->link != nullptr && line->link->is_label() && line->link->refs != nullptr) {
    LineNode* label = line->link;
    std::vector<LineNode*>& refs = label->refs->refs;
    auto found = std::find(refs.begin(), refs.end(), line);
    if (found != refs.end()) {
      *found = refs.back();   // the last reference takes its place
      refs.pop_back();
    }
    line->link = nullptr;
    if (refs.empty()) drop_unreferenced_label(label);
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
