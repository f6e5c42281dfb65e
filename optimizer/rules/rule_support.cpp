/*
 * Splits operand text, reads register and immediate operands, finds neighbouring instructions in
 * control flow, and edits lines on behalf of rules. The flow queries answer null or false where
 * they cannot establish a path, so a caller must test the result before it edits. Edits go through
 * the Optimizer, whose modifications and destructions counters are raised only by replace and
 * destroy, not by the two insert functions.
 */
#include "optimizer/rules/rule_support.h"

#include "optimizer/operand_text.h"
#include "optimizer/tables.h"
#include "optimizer/text_scan.h"
#include "support/options.h"

namespace optimizer::rules {

std::string_view first_operand(std::string_view text) {
  // Position 0 means that no separator was found. For "a,#2" the comma is at 1, giving "a" here
  // and "#2" from second_operand.
  std::size_t comma = find_operand_separator(text, 0);
  return comma == 0 ? text : text.substr(0, comma);
}

std::string_view second_operand(std::string_view text) {
  std::size_t comma = find_operand_separator(text, 0);
  return comma == 0 ? std::string_view() : text.substr(comma + 1);
}

std::uint32_t register_operand_mask(std::string_view operand) {
  std::optional<std::uint32_t> mask = find_register_name(operand);
  return mask ? *mask : 0;
}

std::string_view register_letter(std::uint32_t mask) {
  if (mask == MASK_A) return "a";
  if (mask == MASK_X) return "x";
  if (mask == MASK_Y) return "y";
  return {};
}

std::optional<std::int32_t> immediate_value(std::string_view operand) {
  if (!is_numeric_immediate(operand)) return std::nullopt;
  std::string_view number = operand.substr(1);
  bool negative = false;
  // The sign is taken off before parsing and applied at the end: "#-1" leaves "1" to parse and
  // returns -1.
  if (number.starts_with('+') || number.starts_with('-')) {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  std::int32_t value = 0;
  // Nothing may follow the number ("#1+_k" is no number).
  if (support::parse_number(number, value) != number.size()) return std::nullopt;
  return negative ? -value : value;
}

LineNode* next_straight(Optimizer& optimizer, LineNode* line) {
  if (!line->falls_through()) return nullptr;
  return optimizer.next_in_flow(line, Optimizer::FLOW_STOP_AT_LABEL | Optimizer::FLOW_NOT_OWN_JUMP);
}

LineNode* previous_straight(LineNode* line) {
  for (LineNode* p = line->prev; p != nullptr; p = p->prev) {
    if (p->is_label() || p->hand_jump) return nullptr;   // an in-line "jrt" never falls through
    if (p->is_instruction()) return p->falls_through() ? p : nullptr;
  }
  return nullptr;
}

LineNode* previous_in_path(Optimizer& optimizer, LineNode* line) {
  LineNode* p = optimizer.previous_in_flow(line, false);
  if (p == nullptr || p->falls_through()) return p;
  LineNode* before = line->prev;
  while (before != nullptr && before->is_text()) before = before->prev;
  // A predecessor that does not fall through counts only if control jumps from it. If it is also
  // the nearest non-text line above, there is no label between them to jump to, so the result is
  // null.
  return before == p ? nullptr : p;
}

bool dead_after(Optimizer& optimizer, LineNode* line, std::uint32_t mask) {
  if (mask == 0) return true;
  if (line->is_branch()) {
    // A branch without a known target gives false, since what its destination reads cannot be
    // checked. A conditional branch goes on to the fall-through check below.
    if (line->link == nullptr || !optimizer.registers_dead_after(line->link, mask)) return false;
    if (line->is_unconditional_branch()) return true;
  } else if (line->defs & MASK_END) {
    // A return writes every register and flag; a jump out of the function
    // leaves them live.
    return (line->defs & mask) == mask && (line->uses & mask) == 0;
  }
  return optimizer.registers_dead_after(line->next, mask);
}

LineNode* insert_after(Optimizer& optimizer, LineNode* after, std::string_view text) {
  LineNode* line = optimizer.insert_line_after(after, optimizer.parse_line(text));
  // Registers the new branch with its label, so later flow queries can count it among the label's
  // references.
  if (line->is_branch()) optimizer.add_label_reference(line);
  return line;
}

LineNode* insert_before(Optimizer& optimizer, LineNode* before, std::string_view text) {
  return insert_after(optimizer, before->prev, text);
}

LineNode* replace(Optimizer& optimizer, LineNode* old, std::string_view text) {
  ++optimizer.modifications;
  return optimizer.remake_line(old, text);
}

void destroy(Optimizer& optimizer, LineNode* line) {
  ++optimizer.destructions;
  optimizer.delete_line(line);
}

}  // namespace optimizer::rules
