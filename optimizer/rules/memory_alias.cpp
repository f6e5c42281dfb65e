/*
 * Answers whether a line, or an operand text, may touch a given piece of memory, and says yes when
 * the text does not settle it. One family works with an SP offset: may_write and may_read pick the
 * operands that matter by operand class and pass them to may_overlap, which sorts them into
 * pointer, stack slot or name before comparing. The other family, may_write_place and
 * may_touch_place, takes no OFST value and so treats stack slots like pointer accesses. The
 * functions keep no state, so a caller must itself stop relying on slot offsets once SP moves.
 */
#include "optimizer/rules/memory_alias.h"

#include "optimizer/operand_text.h"
#include "optimizer/rules/rule_support.h"
#include "support/options.h"

namespace optimizer::rules {

// The text after the last comma is taken as the index, or the whole inside when there is no comma.
// An index that names no register at all also counts as a pointer, so unknown forms fall on the
// cautious side.
bool through_pointer(std::string_view operand) {
  if (operand.find('[') != std::string_view::npos) return true;
  if (!operand.starts_with('(')) return false;
  std::size_t close = operand.find(')');
  std::string_view inside = operand.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
  std::size_t comma = inside.rfind(',');
  std::string_view index = comma == std::string_view::npos ? inside : inside.substr(comma + 1);
  // "(x)", "(3,y)", "(_t,x)"; a slot "(3,sp)" is not reached through a
  // register that a rule could have loaded with any address.
  return (register_operand_mask(index) & (MASK_X | MASK_Y)) != 0 || (register_operand_mask(index) & MASK_SP) == 0;
}

bool on_stack(std::string_view operand) {
  if (!operand.starts_with('(') || !operand.ends_with(')')) return false;
  std::size_t comma = operand.rfind(',');
  return comma != std::string_view::npos &&
         register_operand_mask(operand.substr(comma + 1, operand.size() - comma - 2)) == MASK_SP;
}

// With ofst 5, "(OFST-1,sp)" gives base 5, sign minus and value 1, hence 4, the same slot as
// "(4,sp)".
std::optional<std::int32_t> stack_slot(std::string_view operand, std::int32_t ofst) {
  if (!on_stack(operand)) return std::nullopt;
  std::string_view inside = operand.substr(1, operand.rfind(',') - 1);
  std::int32_t base = 0;
  if (inside.starts_with("OFST")) {
    base = ofst;
    inside.remove_prefix(4);
    if (inside.empty()) return base;
    // Without a sign here, OFST is only the start of a longer name, and its value must not be
    // used.
    if (inside[0] != '+' && inside[0] != '-') return std::nullopt;
  }
  bool negative = !inside.empty() && inside[0] == '-';
  if (!inside.empty() && (inside[0] == '+' || inside[0] == '-')) inside.remove_prefix(1);
  std::int32_t value = 0;
  // The number has to fill the rest of the text. A partly read offset would name the wrong slot,
  // so nothing is returned and may_overlap then assumes an overlap.
  if (inside.empty() || support::parse_number(inside, value) != inside.size()) return std::nullopt;
  return base + (negative ? -value : value);
}

bool is_memory_operand(std::string_view operand) {
  return !operand.empty() && !operand.starts_with('#') && register_operand_mask(operand) == 0;
}

bool may_overlap(std::string_view operand1, int width1, std::string_view operand2, int width2, std::int32_t ofst) {
  // This test comes first because a pointer may lead to a slot as well as to a named object, which
  // the stack comparison below would otherwise rule out.
  if (through_pointer(operand1) || through_pointer(operand2)) return true;
  const bool stack1 = on_stack(operand1), stack2 = on_stack(operand2);
  if (stack1 != stack2) return false;
  if (stack1) {
    // The same slot may be written "(1,sp)" and "(OFST-1,sp)": compare the
    // offsets, and an offset that cannot be read overlaps everything.
    std::optional<std::int32_t> slot1 = stack_slot(operand1, ofst), slot2 = stack_slot(operand2, ofst);
    if (!slot1 || !slot2) return true;
    // Both ranges exclude their end: a word at 3 covers 3 and 4, so it meets a byte at 4 (3 < 5
    // and 4 < 5) but not one at 5 (5 < 5 fails).
    return *slot1 < *slot2 + width2 && *slot2 < *slot1 + width1;
  }
  // Names that differ are different objects; one object's bytes overlap
  // unless one range ends where the other begins.
  int relation = compare_operand_offsets(operand1, width1, operand2, width2);
  return relation != OFFSETS_APART && relation != OFFSETS_SECOND_FOLLOWS && relation != OFFSETS_FIRST_FOLLOWS;
}

bool is_call(const LineNode& line) {
  if (!line.is_instruction()) return false;
  if (line.is_bare_call() || (line.defs & MASK_ROUTINE) != 0) return true;
  const std::string_view mnemonic = line.mnemonic();
  return mnemonic == "call" || mnemonic == "callf" || mnemonic == "callr" || mnemonic == "trap";
}

namespace {

// Lines that move SP also read or write the stack: pushes and calls below
// SP, pops and returns at it.
bool touches_stack(const LineNode& line, std::string_view m) {
  // For an m that is a plain name this is false, and the callers go on to judge the line by its
  // operands.
  return (line.defs & MASK_SP) != 0 && (on_stack(m) || through_pointer(m));
}

// Whether one of the operands (a text split at its first comma) may overlap m.
bool operand_overlaps(std::string_view operand, int line_width, std::string_view m, int width, std::int32_t ofst) {
  return is_memory_operand(operand) && may_overlap(operand, line_width, m, width, ofst);
}

}  // namespace

bool may_write(const LineNode& line, std::string_view m, int width, std::int32_t ofst) {
  if (!line.is_instruction()) return false;
  // Asked before the operands are looked at, because the stack bytes that a push or call writes do
  // not appear in its text.
  if (is_call(line) || touches_stack(line, m)) return true;
  if ((line.defs & MASK_MEMORY) == 0) return false;
  const int w = width_of(line);
  std::string_view first = first_operand(line), second = second_operand(line);
  switch (line.opcode().operand_class) {
    // An exchange stores into both sides, so either operand can hit m; in the classes below only
    // the first is the destination.
    case CLASS_EXCHANGE:
      return operand_overlaps(first, w, m, width, ofst) || operand_overlaps(second, w, m, width, ofst);
    case CLASS_LOAD:
    case CLASS_MODIFY:
    case CLASS_WRITE:
      return operand_overlaps(first, w, m, width, ofst);
    default:
      return true;   // memory written where the operands do not say
  }
}

bool may_read(const LineNode& line, std::string_view m, int width, std::int32_t ofst) {
  if (!line.is_instruction()) return false;
  if (is_call(line) || touches_stack(line, m)) return true;
  if (((line.uses | line.defs) & MASK_MEMORY) == 0) return false;
  const int w = width_of(line);
  std::string_view first = first_operand(line), second = second_operand(line);
  // A destination is written only, but the pointer of "[p.w]" is read.
  const bool pointer_read = first.find('[') != std::string_view::npos;
  // The pointer's own location is not compared with m, so a destination with '[' counts as a read
  // of m wherever m lies.
  switch (line.opcode().operand_class) {
    case CLASS_LOAD:
      return pointer_read || operand_overlaps(second, w, m, width, ofst);
    case CLASS_WRITE:
      return pointer_read;
    default:
      // Here the first operand may be a source too, as when a value is modified in place, so both
      // are compared.
      return (line.uses & MASK_MEMORY) != 0 &&
             (operand_overlaps(first, w, m, width, ofst) || operand_overlaps(second, w, m, width, ofst));
  }
}

bool indexed_or_indirect(const LineNode& line, bool stack) {
  if (((line.uses | line.defs) & MASK_MEMORY) == 0) return false;
  std::string_view text = line.text;
  if (text.find('[') != std::string_view::npos) return true;
  // Each '(' in the whole line text is tried, so an indexed second operand is found even when the
  // first is a stack slot that does not count.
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

bool may_touch_unnamed_memory(const LineNode& line) { return is_call(line) || indexed_or_indirect(line, true); }

namespace {

bool names_place(const LineNode& line, std::string_view place, int width) {
  const int line_width = line.width != 0 ? 2 : 1;
  // Both operands are compared without asking which is the destination, so for may_write_place
  // "mov _a,_v" also counts as a write of _v. Neighbouring ranges, which may_overlap treats as
  // separate, count as a hit here.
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
  // The second operand wins when both name memory. Otherwise the first is returned unchecked, so a
  // line without a memory operand yields a register, an immediate or an empty text; callers should
  // ask only about lines that access memory by name.
  if (!second.empty() && register_operand_mask(second) == 0 && !second.starts_with('#')) return second;
  return first;
}

}  // namespace optimizer::rules
