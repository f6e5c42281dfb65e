// Scheduling pass P5: an instruction that depends on neither is moved in
// between an index-register load and the instruction that uses the index,
// or between a store and a following read of memory.
#include "optimizer/optimizer.h"

namespace optimizer {

namespace {

// The next instruction after `line` (text lines passed over), or null.
LineNode* next_instruction(LineNode* line) {
  for (line = line->next; line != nullptr; line = line->next)
    if (line->is_instruction()) return line;
  return nullptr;
}

LineNode* first_instruction(LineNode* line) {
  while (line != nullptr && !line->is_instruction()) line = line->next;
  return line;
}

// A label, or an in-line jump, between two instructions: control may come
// in, or leave, between them.
bool label_between(const LineNode* first, const LineNode* last) {
  for (const LineNode* line = first->next; line != nullptr && line != last; line = line->next)
    if (line->is_label() || line->hand_jump) return true;
  return false;
}

// Whether C uses as its index the register that B has just loaded: its
// memory operand (first, or second after a one-letter register) is
// "(...)" without "[", with the register before ")" or after the first ","
// inside: "x" when B wrote X, else "y".
bool uses_loaded_index(const LineNode& c, std::uint32_t loaded) {
  std::string_view text = c.text;
  if (!text.starts_with('(')) text = text.size() > 2 ? text.substr(2) : std::string_view();
  if (!text.starts_with('(') || text.substr(1).starts_with('[')) return false;
  std::size_t close = text.find(')');
  if (close == std::string_view::npos) return false;
  std::string_view inside = text.substr(1, close - 1);
  std::size_t comma = inside.find(',');
  std::string_view index = comma == std::string_view::npos ? inside : inside.substr(comma + 1);
  return index == ((loaded & MASK_X) ? "x" : "y");
}

// What a line reads and writes, with the stack memory that pushes write and
// pops read counted as memory.
std::uint32_t effective_uses(const LineNode& line) {
  bool pop = line.row() == ROW_POP || line.row() == ROW_POPW;
  return line.uses | (pop ? MASK_MEMORY : 0);
}
std::uint32_t effective_defs(const LineNode& line) {
  bool push = line.row() == ROW_PUSH || line.row() == ROW_PUSHW;
  return line.defs | (push ? MASK_MEMORY : 0);
}

constexpr std::uint32_t REGISTER_BITS = MASK_A | MASK_X | MASK_Y;

}  // namespace

bool Optimizer::schedulable(const LineNode* line) const {
  if (line == nullptr || line == chunk.head()) return false;
  if (line->defs & (MASK_LABEL_BRANCH | MASK_ROUTINE | MASK_FLOW)) return false;
  if ((line->uses | line->defs) & MASK_I) return false;
  return !((line->defs & MASK_SP) && !(line->uses & MASK_SP));
}

// Whether two neighbouring instructions may change places: neither reads
// what the other writes; they write no common register, and not both
// memory; the flags that both write are dead after the pair; and two reads
// of memory are never exchanged when either is volatile.
bool Optimizer::may_swap(const LineNode* earlier, const LineNode* later) {
  std::uint32_t earlier_uses = effective_uses(*earlier), earlier_defs = effective_defs(*earlier);
  std::uint32_t later_uses = effective_uses(*later), later_defs = effective_defs(*later);
  if ((earlier_defs & later_uses) || (earlier_uses & later_defs)) return false;
  if (earlier_defs & later_defs & (REGISTER_BITS | MASK_MEMORY)) return false;
  if ((earlier_uses & later_uses & MASK_MEMORY) && (earlier->marked_volatile || later->marked_volatile)) return false;
  std::uint32_t flags = earlier_defs & later_defs & MASK_FLAGS;
  return flags == 0 || registers_dead_after(later->next, flags);
}

// A window of four instructions A, B, C, D slides over the chunk. When B
// loads an index register that C uses (kind 1), or B writes memory that C
// may read (kind 2), A or else D is moved to between B and C when it is free
// to move there. Lines with LINE_KEEP never move.
void Optimizer::schedule_index_loads() {
  if (rule_disabled("P5")) return;
  rule_id = "P5";
  LineNode* a = first_instruction(chunk.head());
  LineNode* b = a != nullptr ? next_instruction(a) : nullptr;
  LineNode* c = b != nullptr ? next_instruction(b) : nullptr;
  while (c != nullptr) {
    LineNode* d = next_instruction(c);
    int kind = 0;
    std::uint32_t loaded = b->defs & (MASK_X | MASK_Y);
    if (schedulable(b) && schedulable(c) && !label_between(b, c)) {
      if (loaded != 0 && (c->uses & loaded) && ((c->uses | c->defs) & MASK_MEMORY) && uses_loaded_index(*c, loaded))
        kind = 1;
      else if ((b->defs & MASK_MEMORY) && (c->uses & MASK_MEMORY))
        kind = 2;
    }
    if (kind != 0 && schedulable(a) && !a->keep() && !label_between(a, b) && !(kind == 2 && (a->defs & MASK_MEMORY)) &&
        !(kind == 1 && (a->defs & loaded)) && may_swap(a, b)) {
      move_line_after(a, b);   // B A C D: the window goes on with A C D
      b = c;
      c = d;
    } else if (kind != 0 && schedulable(d) && !d->keep() && !label_between(c, d) && may_swap(c, d)) {
      move_line_after(d, b);   // A B D C: the window goes on with B D C
      a = b;
      b = d;
    } else {
      a = b;
      b = c;
      c = d;
    }
  }
  rule_id = {};
}

}  // namespace optimizer
