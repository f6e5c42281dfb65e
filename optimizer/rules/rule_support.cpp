#include "optimizer/rules/rule_support.h"

#include "optimizer/operand_text.h"
#include "optimizer/tables.h"
#include "optimizer/text_scan.h"
#include "support/options.h"

namespace optimizer::rules {

std::string_view first_operand(std::string_view text) {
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
  return before == p ? nullptr : p;
}

bool dead_after(Optimizer& optimizer, LineNode* line, std::uint32_t mask) {
  if (mask == 0) return true;
  if (line->is_branch()) {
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

bool indexed_or_indirect(const LineNode& line, bool stack) {
  if (((line.uses | line.defs) & MASK_MEMORY) == 0) return false;
  std::string_view text = line.text;
  if (text.find('[') != std::string_view::npos) return true;
  for (std::size_t open = text.find('('); open != std::string_view::npos; open = text.find('(', open + 1)) {
    std::size_t close = text.find(')', open);
    std::string_view inside = text.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
    std::size_t comma = inside.rfind(',');
    std::string_view index = comma == std::string_view::npos ? inside : inside.substr(comma + 1);
    std::uint32_t mask = register_operand_mask(index);
    if (mask & (MASK_X | MASK_Y)) return true;
    if ((mask & MASK_SP) && stack) return true;
  }
  return false;
}

bool may_touch_unnamed_memory(const LineNode& line) {
  return line.row() == ROW_CALL || line.row() == ROW_CALLF || line.is_bare_call() || (line.defs & MASK_ROUTINE) ||
         indexed_or_indirect(line, true);
}

namespace {

bool names_place(const LineNode& line, std::string_view place, int width) {
  const int line_width = line.width != 0 ? 2 : 1;
  for (std::string_view operand : {first_operand(line), second_operand(line)})
    if (!operand.empty() && compare_operand_offsets(operand, line_width, place, width) != OFFSETS_APART) return true;
  return false;
}

}  // namespace

bool may_write_place(const LineNode& line, std::string_view place, int width) {
  if (!(line.defs & MASK_MEMORY)) return false;
  return may_touch_unnamed_memory(line) || names_place(line, place, width);
}

bool may_touch_place(const LineNode& line, std::string_view place, int width) {
  if (!((line.uses | line.defs) & MASK_MEMORY)) return false;
  return may_touch_unnamed_memory(line) || names_place(line, place, width);
}

std::string_view memory_operand(const LineNode& line) {
  std::string_view first = first_operand(line), second = second_operand(line);
  if (!second.empty() && register_operand_mask(second) == 0 && !second.starts_with('#')) return second;
  return first;
}

}  // namespace optimizer::rules
