// The generator's hints, and the long-pointer operands indexed by Y that
// the assembler cannot take: both are dealt with once, before the rules.
#include "optimizer/optimizer.h"
#include "optimizer/text_scan.h"

namespace optimizer {

namespace {

// A call, a return or a stack adjustment through a routine: what a hint
// speaks of.
bool writes_stack_and_flags(const LineNode& line) {
  return (line.defs & MASK_SP) != 0 && (line.defs & MASK_FLAGS) != 0;
}

// The mask with its X and Y bits exchanged.
std::uint32_t exchange_x_y(std::uint32_t mask) {
  return (mask & ~(MASK_X | MASK_Y)) | ((mask & MASK_X) << 2) | ((mask & MASK_Y) >> 2);
}
static_assert(MASK_X << 2 == MASK_Y);

// "x", "xl", "xh", "y", "yl", "yh" in either case.
bool is_index_register_name(std::string_view operand) {
  if (operand.empty() || operand.size() > 2) return false;
  char first = to_lower_ascii(operand[0]);
  if (first != 'x' && first != 'y') return false;
  return operand.size() == 1 || to_lower_ascii(operand[1]) == 'l' || to_lower_ascii(operand[1]) == 'h';
}

// The pointer of "[name.w]": the name without its ".w" or ".b" and without a
// trailing signed number. Nothing for a far pointer ".e".
std::optional<std::string_view> long_pointer_name(std::string_view inside) {
  if (inside.ends_with(".e")) return std::nullopt;
  if (inside.ends_with(".w") || inside.ends_with(".b")) inside.remove_suffix(2);
  std::size_t end = inside.size();
  while (end > 0 && is_digit(inside[end - 1])) --end;
  if (end < inside.size() && end > 0 && (inside[end - 1] == '+' || inside[end - 1] == '-'))
    inside = inside.substr(0, end - 1);
  return inside;
}

}  // namespace

// Each hint looks forward in flow (unconditional jumps followed, labels
// stopping it) for the call or return it speaks of. "noa" and "nox" make A
// or X live into it; "nsa" ties it to the first instruction that writes SP
// after the hint's label, where the call's argument code begins. The hint
// itself is deleted, found or not.
void Optimizer::apply_hints() {
  for (LineNode* line = chunk.head(); line != nullptr;) {
    if (!line->is_hint()) {
      if ((line->uses & MASK_Y) && ((line->uses | line->defs) & MASK_MEMORY)) fix_long_pointer_y_index(line);
      line = line->next;
      continue;
    }
    reset_path_walk();
    LineNode* target = next_in_flow(line, FLOW_STOP_AT_LABEL);
    while (target != nullptr && !writes_stack_and_flags(*target)) target = next_in_flow(target, FLOW_STOP_AT_LABEL);
    if (target != nullptr) {
      if (line->row() == ROW_NOA) target->uses |= MASK_A;
      if (line->row() == ROW_NOX) target->uses |= MASK_X;
      if (line->row() == ROW_NSA) {
        LineNode* argument = nullptr;
        if (line->link != nullptr) {
          reset_path_walk();
          argument = next_in_flow(line->link, 0);
          while (argument != nullptr && !(argument->defs & MASK_SP)) argument = next_in_flow(argument, 0);
        }
        target->link = argument;
      }
    }
    LineNode* next = line->next;
    delete_line(line);   // may take the hint's label along; the walk goes on after it
    line = chunk.resume_point(next);
  }
  reset_path_walk();
}

// The STM8 indexes a long pointer with Y only when the pointer is in page
// zero. Elsewhere the line exchanges X and Y around itself: the index and
// every register operand X or Y change letters, and so do the line's masks.
// A call or jump keeps its form: registers exchanged around it would reach
// its target exchanged.
void Optimizer::fix_long_pointer_y_index(LineNode* line) {
  std::string_view text = line->text;
  std::size_t open = 0;
  if (text.starts_with("([")) {
    open = 0;
  } else if (text.size() > 3 && text[1] == ',' && text[2] == '(' && text[3] == '[') {
    open = 2;
  } else {
    return;
  }
  std::size_t close = text.find(']', open + 2);
  if (close == std::string_view::npos || !text.substr(close + 1).starts_with(",y")) return;
  std::optional<std::string_view> pointer = long_pointer_name(text.substr(open + 2, close - open - 2));
  if (!pointer || page_zero_names.contains(std::string(*pointer))) return;
  if (line->opcode().operand_class == CLASS_JUMP) return;

  // The operands, split at commas outside parentheses and brackets.
  std::string rewritten;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    char c = i < text.size() ? text[i] : ',';
    if (c == '(' || c == '[') ++depth;
    if (c == ')' || c == ']') --depth;
    if (c != ',' || depth > 0) continue;
    std::string operand(text.substr(start, i - start));
    if (start == open) {
      operand[close - open + 2] = 'x';   // "([p.w],y)": the index
    } else if (is_index_register_name(operand)) {
      operand[0] = operand[0] == 'x' ? 'y' : operand[0] == 'y' ? 'x' : operand[0] == 'X' ? 'Y' : 'X';
    }
    if (start != 0) rewritten += ',';
    rewritten += operand;
    start = i + 1;
  }
  line->text = std::move(rewritten);
  line->uses = exchange_x_y(line->uses);
  line->defs = exchange_x_y(line->defs);

  LineNode* before = insert_line_after(line->prev, parse_line("exgw\tx,y"));
  LineNode* after = insert_line_after(line, parse_line("exgw\tx,y"));
  if (line->keep()) {
    before->flags |= LINE_KEEP;
    after->flags |= LINE_KEEP;
  }
}

}  // namespace optimizer
