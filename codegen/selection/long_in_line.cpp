#include "codegen/selection/long_in_line.h"

#include <optional>
#include <string>

#include "codegen/generator.h"
#include "codegen/selection/gen_state.h"
#include "codegen/tables/code_table.h"
#include "codegen/selection/selection.h"
#include "codegen/selection/special_patterns.h"
#include "codegen/selection/templates.h"
#include "codegen/trees/operators.h"

namespace codegen {

namespace {

// Template pieces over a long held in X and Y, each with its size in bytes
// (a Y instruction takes a prefix byte). Most pieces hold the high word in
// X; the rotates may hold it in Y instead, where their right steps are
// shorter.
struct Steps {
  std::string text;
  int bytes = 0;
  bool high_in_y = false;

  Steps& then(const std::string& more, int more_bytes) {
    if (!more.empty()) text += text.empty() ? more : ";" + more;
    bytes += more_bytes;
    return *this;
  }
  Steps& times(const std::string& step, int step_bytes, int n) {
    for (int i = 0; i < n; ++i) then(step, step_bytes);
    return *this;
  }
  // n steps unrolled, or as a loop counted in A when that is shorter by
  // more than a step (a loop costs three jumps' worth of cycles a step).
  Steps& steps(const std::string& step, int step_bytes, int n) {
    constexpr int LOOP_BYTES = 5;  // ld a,#n; dec a; jrne
    if (n * step_bytes <= step_bytes + LOOP_BYTES + step_bytes) return times(step, step_bytes, n);
    return then("MBa,#I" + std::to_string(n) + ";T:" + step + ";F4Ba; jrne T", step_bytes + LOOP_BYTES);
  }
};

// One bit: the word shifts chained through the carry (high word in X).
constexpr const char* LEFT_1 = "D4Wy;D5Wx";          // sllw y; rlcw x
constexpr const char* RIGHT_1 = "D2Wx;D3Wy";         // srlw x; rrcw y
constexpr const char* SIGNED_RIGHT_1 = "D1Wx;D3Wy";  // sraw x; rrcw y
// A byte: rlwa/rrwa pass each byte to its neighbour through A, so A's byte
// enters at one end and the byte that leaves the other end stays in A.
constexpr const char* LEFT_8 = "QBa;Aly,a;Alx,a";
constexpr const char* RIGHT_8 = "QBa;Arx,a;Ary,a";
// A holding a byte whose top bit is the sign becomes 0 or 0xFF (clr keeps
// the carry that sll took from the sign).
constexpr const char* SIGN_OF_A = "D4Ba;QBa; sbc a,#I0";
constexpr int SIGN_OF_A_BYTES = 4;

Steps shift_left_steps(int count) {
  Steps s;
  if (count >= 16) {
    // The low word becomes the high one; then X alone shifts.
    s.then("MWx,y;QWy", 3);
    int rest = count - 16;
    if (rest >= 8) {
      s.then("Z2Wx;QBa;MBxl,a", 3);  // swapw x; clr a; ld xl,a
      rest -= 8;
    }
    return s.steps("D4Wx", 1, rest);
  }
  int rest = count;
  if (rest >= 8) {
    s.then(LEFT_8, 4);
    rest -= 8;
  }
  return s.steps(LEFT_1, 3, rest);
}

Steps shift_right_steps(bool is_signed, int count) {
  Steps s;
  if (count >= 16) {
    s.then("MWy,x", 2);
    int rest = count - 16;
    if (is_signed) {
      // X becomes the sign word; later steps need Y alone, since sraw y keeps
      // the sign that X repeats.
      s.then("MBa,xh;" + std::string(SIGN_OF_A) + ";MBxl,a;MBxh,a", 3 + SIGN_OF_A_BYTES);
      return s.steps("D1Wy", 2, rest);
    }
    s.then("QWx", 1);
    if (rest >= 8) {
      s.then("Z2Wy;QBa;MByh,a", 5);  // swapw y; clr a; ld yh,a
      rest -= 8;
    }
    return s.steps("D2Wy", 2, rest);
  }
  int rest = count;
  if (rest >= 8) {
    if (is_signed) s.then("MBa,xh;" + std::string(SIGN_OF_A) + ";Arx,a;Ary,a", 4 + SIGN_OF_A_BYTES);
    else s.then(RIGHT_8, 4);
    rest -= 8;
  }
  return s.steps(is_signed ? SIGNED_RIGHT_1 : RIGHT_1, 3, rest);
}

// Left by count: the byte rotation nearest to count (0, 8, 16, 24 or 32
// bits), then single bits the rest of the way in either direction, with
// the high word in X or in Y, whichever is shorter. A rotate takes the bit
// that leaves one end into the carry first.
Steps rotate_steps(int count) {
  struct Layout {
    bool high_in_y;
    const char* left_8;
    int left_8_bytes;
    const char* right_8;
    int right_8_bytes;
    const char* left_1;
    int left_1_bytes;
    const char* right_1;
    int right_1_bytes;
  };
  static constexpr Layout LAYOUTS[] = {
      {false, "MBa,xh;Aly,a;Alx,a", 4, "MBa,yl;Arx,a;Ary,a", 5, "MBa,xh;D5Ba;D5Wy;D5Wx", 5,
       "MBa,yl;D3Ba;D3Wx;D3Wy", 6},
      {true, "MBa,yh;Alx,a;Aly,a", 5, "MBa,xl;Ary,a;Arx,a", 4, "MBa,yh;D5Ba;D5Wx;D5Wy", 6,
       "MBa,xl;D3Ba;D3Wy;D3Wx", 5},
  };
  Steps best;
  bool found = false;
  for (const Layout& layout : LAYOUTS) {
    struct Base {
      int bits;
      const char* text;
      int bytes;
    };
    const Base bases[] = {{0, "", 0},
                          {8, layout.left_8, layout.left_8_bytes},
                          {16, "AWx,y", 1},
                          {24, layout.right_8, layout.right_8_bytes},
                          {32, "", 0}};
    for (const Base& base : bases) {
      int rest = count - base.bits;
      Steps s;
      s.high_in_y = layout.high_in_y;
      s.then(base.text, base.bytes);
      if (rest >= 0) s.times(layout.left_1, layout.left_1_bytes, rest);
      else s.times(layout.right_1, layout.right_1_bytes, -rest);
      if (!found || s.bytes < best.bytes) best = s;
      found = true;
    }
  }
  return best;
}

bool is_long_code(unsigned code) { return code == TYPE_LONG || code == TYPE_ULONG; }

// A count from 1 to 31.
int constant_count(const TreeNode& node) {
  if (!is_constant_node(node) || node.source.offset < 1 || node.source.offset > 31) return 0;
  return node.source.offset;
}

// A long that the words of X and Y can be loaded from directly: near memory
// at a fixed address or a stack slot.
bool loadable_in_place(const Location& at) {
  return at.indirection == IND_MEMORY && (at.reg == REG_NONE || at.reg == REG_STACK_SLOT) &&
         (at.flags & (LOC_FAR | LOC_BIT)) == 0;
}

bool plain_memory_leaf(const TreeNode& node) {
  return node.is_leaf() && loadable_in_place(node.source) && (node.source.flags & LOC_ARG_REGISTER) == 0 &&
         !is_bitfield_type(node.source.type);
}

constexpr RegisterSet WORK_REGISTERS = SET_A | SET_X | SET_Y;

// What gen_in_xy does: load value into X and Y, run steps, then combine
// other (a long in near memory or a stack slot) byte by byte with and, or
// or xor (N digit '1', '3', '4'), or word by word with add ('+').
struct XyPlan {
  TreeNode* value = nullptr;
  Steps steps;
  bool rotate = false;
  TreeNode* other = nullptr;
  char digit = 0;
};

std::optional<XyPlan> plan_shift(const TreeNode& node) {
  if (node.op != OP_SHL && node.op != OP_SHR) return std::nullopt;
  TreeNode& value = *node.left;
  int count = constant_count(*node.right);
  if (count == 0 || !is_long_code(type_code(node.source.type)) || !is_long_code(type_code(value.source.type)))
    return std::nullopt;
  bool is_signed = type_code(value.source.type) == TYPE_LONG;
  return XyPlan{&value, node.op == OP_SHL ? shift_left_steps(count) : shift_right_steps(is_signed, count)};
}

std::optional<XyPlan> plan_rotate(const Generator& g, const TreeNode& node) {
  if ((node.op != OP_OR && node.op != OP_XOR) || type_code(node.source.type) != TYPE_ULONG) return std::nullopt;
  TreeNode* up = node.left;
  TreeNode* down = node.right;
  if (up->op != OP_SHL) std::swap(up, down);
  if (up->op != OP_SHL || down->op != OP_SHR) return std::nullopt;
  int count = constant_count(*up->right);
  if (count == 0 || constant_count(*down->right) != 32 - count) return std::nullopt;
  TreeNode& value = *up->left;
  if (type_code(value.source.type) != TYPE_ULONG || type_code(down->left->source.type) != TYPE_ULONG ||
      !value.is_leaf() || !same_tree(g, value, *down->left) || (value.source.flags & SYM_VOLATILE) != 0)
    return std::nullopt;
  return XyPlan{&value, rotate_steps(count), true};
}

char combine_digit(std::uint8_t op) {
  switch (op) {
    case OP_AND:
    case OP_AND_ASSIGN: return '1';
    case OP_OR:
    case OP_OR_ASSIGN: return '3';
    case OP_XOR:
    case OP_XOR_ASSIGN: return '4';
    case OP_ADD:
    case OP_ADD_ASSIGN: return '+';
    default: return 0;
  }
}

// Casts between the two long types looked through: the bits are the same.
const TreeNode& under_long_casts(const TreeNode& node) {
  const TreeNode* n = &node;
  while (n->op == OP_CAST && is_long_code(type_code(n->source.type)) && is_long_code(type_code(n->left->source.type)))
    n = n->left;
  return *n;
}

// A shift or rotate, or one of them combined with a long in memory.
std::optional<XyPlan> plan_xy(const Generator& g, const TreeNode& whole) {
  const TreeNode& node = under_long_casts(whole);
  if (auto plan = plan_rotate(g, node)) return plan;
  if (auto plan = plan_shift(node)) return plan;
  char digit = combine_digit(node.op);
  if (digit == 0 || !is_long_code(type_code(node.source.type))) return std::nullopt;
  for (TreeNode* other : {node.right, node.left}) {
    TreeNode* inner = other == node.right ? node.left : node.right;
    if (!plain_memory_leaf(*other) || !is_long_code(type_code(other->source.type))) continue;
    auto plan = plan_rotate(g, under_long_casts(*inner));
    if (!plan) plan = plan_shift(under_long_casts(*inner));
    if (!plan) continue;
    plan->other = other;
    plan->digit = digit;
    return plan;
  }
  return std::nullopt;
}

// Sizes of the two ways of doing a plan. In line: a long leaf's words
// loaded into or stored from X and Y (c_lreg's when there is no leaf).
// Through the run-time routines: the value brought to c_lreg (c_ltor with
// its address, a stack slot's words through X), the routine called with
// the count in A, the other operand's address given to its routine (ldw
// x,#name, or ldw x,sp and addw x,#offset), and the result stored (c_rtol,
// or through X into a stack slot).
bool on_stack(const TreeNode& leaf) { return leaf.source.reg == REG_STACK_SLOT; }
int words_bytes(const TreeNode* leaf) {
  if (leaf == nullptr) return 5;
  if (on_stack(*leaf)) return 4;
  return (leaf->source.flags & LOC_TINY) != 0 ? 5 : 7;
}
constexpr int CALL_BYTES = 3;
int to_lreg_bytes(const TreeNode& leaf) { return on_stack(leaf) ? 9 : 3 + CALL_BYTES; }
int operand_call_bytes(const TreeNode& leaf) { return (on_stack(leaf) ? 4 : 3) + CALL_BYTES; }
int from_lreg_bytes(const TreeNode& leaf) { return on_stack(leaf) ? 8 : 3 + CALL_BYTES; }
int combine_bytes(const XyPlan& plan) {
  if (plan.digit != '+') return 17;  // eight in X, exgw, eight in X again
  return 2 * (on_stack(*plan.other) ? 3 : 4) + 3;
}

// Written out only when that is no longer than the run-time calls it
// replaces (the rotate always is): the code's size is what is short. A
// compound assignment's routine stores the result itself.
bool pays_in_line(const XyPlan& plan, const TreeNode* destination, bool compound) {
  if (plan.rotate) return true;
  bool in_memory = plain_memory_leaf(*plan.value);
  int in_line = (in_memory ? words_bytes(plan.value) : 5) + plan.steps.bytes + words_bytes(destination);
  int calls = (in_memory ? to_lreg_bytes(*plan.value) : 0) + 2 + CALL_BYTES;
  if (plan.other != nullptr) {
    in_line += combine_bytes(plan);
    // c_lreg is added to a stack slot in line, byte by byte.
    calls += plan.digit == '+' && on_stack(*plan.other) ? 18 : operand_call_bytes(*plan.other);
  }
  if (destination != nullptr && !compound) calls += from_lreg_bytes(*destination);
  return in_line <= calls;
}

// The text that combines the long in X and Y with other (the right operand
// of the template): for and, or and xor byte by byte, X's word, then Y's
// through exgw, which leaves the words exchanged; for add word by word.
std::string combine_text(char digit, bool high_in_y) {
  // The high words first: the carry of the low words then comes last.
  if (digit == '+') return high_in_y ? "F1Wy,R;F1Wx,UR; jrnc $$;F3Wy" : "F1Wx,R;F1Wy,UR; jrnc $$;F3Wx";
  std::string n = std::string("N") + digit + "BB";
  auto word = [&](const char* high, const char* low) {
    return "MBa,xl;" + n + low + "R;MBxl,a;MBa,xh;" + n + high + "R;MBxh,a";
  };
  return high_in_y ? word("U", "UV") + ";AWx,y;" + word("", "V") : word("", "V") + ";AWx,y;" + word("U", "UV");
}

// Runs plan and stores the result in destination (a long leaf in near
// memory or a stack slot) or, without one, in c_lreg.
RegisterSet gen_in_xy(Generator& g, TreeNode& node, const XyPlan& plan, TreeNode* destination, std::uint16_t want,
                      RegisterSet free) {
  if ((free & WORK_REGISTERS) != WORK_REGISTERS) return 0;
  TreeNode& value = *plan.value;
  bool is_signed = type_code(value.source.type) == TYPE_LONG;
  TreeNode count;
  count.op = OP_LEAF;
  count.source.type = TYPE_INT;
  count.source.offset = 1;
  TreeNode place;
  place.op = OP_SHL;
  place.source = node.source;
  place.left = &value;
  place.right = &count;
  bool in_memory = plain_memory_leaf(value);
  CodeRow row = make_row(in_memory ? (is_signed ? 0x86 : 0x88) : (is_signed ? 0x46 : 0x48), 0x0F, 0x00, "");
  GenState snapshot;
  save_gen_state(g, snapshot);
  auto fail = [&] {
    restore_gen_state(g, snapshot);
    return RegisterSet{0};
  };
  RegisterSet after = gen_by_table(g, place, static_cast<std::uint16_t>(want & WANT_CONSUMABLE), free, &row);
  if (after == 0) return fail();
  const Location& at = value.result;
  bool in_lreg = at.reg == REG_C_LREG && at.indirection == IND_VALUE;
  if ((after & WORK_REGISTERS) != WORK_REGISTERS || !(in_lreg || loadable_in_place(at)) ||
      (destination == nullptr && !in_lreg && (after & SET_C_LREG) == 0))
    return fail();
  // The other operand and the destination are plain leaves: generating them
  // only sets their places.
  for (TreeNode* leaf : {plan.other, destination}) {
    if (leaf == nullptr) continue;
    if (gen_node(g, *leaf, static_cast<std::uint16_t>(MODE_DIRECT | MODE_STACK), after, 0) != after ||
        !loadable_in_place(leaf->result))
      return fail();
  }
  bool high_in_y = plan.steps.high_in_y;
  std::string text = high_in_y ? "MWy,L;MWx,UL" : "MWx,L;MWy,UL";
  if (!plan.steps.text.empty()) text += ";" + plan.steps.text;
  if (plan.other != nullptr) {
    place.right = plan.other;
    text += ";" + combine_text(plan.digit, high_in_y);
    if (plan.digit != '+') high_in_y = !high_in_y;
  }
  if (!expand_template(g, place, text, after)) return fail();
  if (destination != nullptr) {
    place.right = destination;
    if (!expand_template(g, place, high_in_y ? "MWR,y;MWUR,x" : "MWR,x;MWUR,y", after)) return fail();
  } else if (!expand_template(g, place, high_in_y ? "MWc~lreg,y;MWc~lreg+2,x" : "MWc~lreg,x;MWc~lreg+2,y",
                              after)) {
    return fail();
  }
  CurrentFunction& f = g.function;
  f.intact_registers &= static_cast<RegisterSet>(~WORK_REGISTERS);
  if (destination != nullptr) {
    node.result = destination->result;
    return static_cast<RegisterSet>(in_lreg ? after | SET_C_LREG : after);
  }
  f.intact_registers &= static_cast<RegisterSet>(~SET_C_LREG);
  g.run.pseudo_registers_used |= PSEUDO_C_LREG;
  node.result = Location{};
  node.result.type = node.source.type;
  node.result.reg = REG_C_LREG;
  node.need |= NEED_HOLDS_RESULT;
  return static_cast<RegisterSet>(after & ~SET_C_LREG);
}

}  // namespace

RegisterSet gen_long_xy(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  auto plan = plan_xy(g, node);
  return plan && pays_in_line(*plan, nullptr, false) ? gen_in_xy(g, node, *plan, nullptr, want, free) : 0;
}

RegisterSet gen_long_assign_xy(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  TreeNode& destination = *node.left;
  if ((want & WANT_VOID) == 0 || !is_long_code(type_code(node.source.type)) || !plain_memory_leaf(destination) ||
      !is_long_code(type_code(destination.source.type)) || (destination.source.flags & SYM_EEPROM) != 0)
    return 0;
  auto plan = plan_xy(g, *node.right);
  return plan && pays_in_line(*plan, &destination, false) ? gen_in_xy(g, node, *plan, &destination, want, free)
                                                          : 0;
}

RegisterSet gen_long_compound_xy(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  TreeNode& destination = *node.left;
  char digit = combine_digit(node.op);
  if (digit == 0 || (want & WANT_VOID) == 0 || !is_long_code(type_code(node.source.type)) ||
      !plain_memory_leaf(destination) || !is_long_code(type_code(destination.source.type)) ||
      (destination.source.flags & (SYM_EEPROM | SYM_VOLATILE)) != 0)
    return 0;
  const TreeNode& right = under_long_casts(*node.right);
  auto plan = plan_rotate(g, right);
  if (!plan) plan = plan_shift(right);
  if (!plan) return 0;
  plan->other = &destination;
  plan->digit = digit;
  return pays_in_line(*plan, &destination, true) ? gen_in_xy(g, node, *plan, &destination, want, free) : 0;
}

namespace {

// A long leaf that the instructions reach where it is and that may be read
// in parts (not volatile).
bool long_in_place(const TreeNode& node) {
  return plain_memory_leaf(node) && is_long_code(type_code(node.source.type)) &&
         (node.source.flags & SYM_VOLATILE) == 0;
}

}  // namespace

RegisterSet gen_long_compare_in_place(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  TreeNode& left = *node.left;
  TreeNode& right = *node.right;
  bool constant = is_constant_node(right) && right.source.offset != 0;
  if (!is_long_code(type_code(node.source.type)) || (free & SET_A) == 0 || !long_in_place(left) ||
      !(constant || long_in_place(right)))
    return 0;
  // The handler of the compare with c_lreg takes the left operand in place
  // too, and fails rather than call c_lcmp with it.
  CodeRow row{0x88, static_cast<std::uint8_t>(constant ? 0x0F : 0x88), 0xBC, H_LONG_COMPARE_CALL, {}};
  GenState snapshot;
  save_gen_state(g, snapshot);
  RegisterSet after = gen_by_table(g, node, want, free, &row);
  if (after == 0) restore_gen_state(g, snapshot);
  return after;
}

RegisterSet gen_long_update_in_place(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  TreeNode& left = *node.left;
  TreeNode& right = *node.right;
  const char* word_op = node.op == OP_ADD_ASSIGN ? "F1" : node.op == OP_SUB_ASSIGN ? "F2" : nullptr;
  char digit = node.op == OP_AND_ASSIGN ? '1' : node.op == OP_OR_ASSIGN ? '3' : node.op == OP_XOR_ASSIGN ? '4' : 0;
  // Through c_lreg a long in a stack slot is updated in line at a cost
  // that the words through X (or the bytes through A) undercut; a long at
  // a fixed address is updated by a shorter call.
  if ((word_op == nullptr && digit == 0) || (want & WANT_VOID) == 0 || !is_long_code(type_code(node.source.type)) ||
      !long_in_place(left) || !on_stack(left) || !long_in_place(right))
    return 0;
  RegisterSet needed = word_op != nullptr ? SET_X : SET_A;
  if ((free & needed) == 0) return 0;
  GenState snapshot;
  save_gen_state(g, snapshot);
  for (TreeNode* leaf : {&left, &right}) {
    if (gen_node(g, *leaf, static_cast<std::uint16_t>(MODE_DIRECT | MODE_STACK), free, 0) != free ||
        !loadable_in_place(leaf->result)) {
      restore_gen_state(g, snapshot);
      return 0;
    }
  }
  std::string text;
  if (word_op != nullptr) {
    // The low words, then the high words with the carry: inc or dec of
    // the high word first, which ldw leaves alone.
    std::string op(word_op);
    text = "MWx,UL;" + op + "Wx,UR;MWUL,x;MWx,L; jrnc T;" + (node.op == OP_ADD_ASSIGN ? "F3" : "F4") + "Wx;T:" + op +
           "Wx,SR;MWL,x";
  } else {
    std::string n = std::string("N") + digit + "BB";
    for (const char* byte : {"UV", "UH", "V", "H"}) {
      if (!text.empty()) text += ';';
      text += std::string("MBa,") + byte + "L;" + n + byte + "R;MB" + byte + "L,a";
    }
  }
  if (!expand_template(g, node, text, free)) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  g.function.intact_registers &= static_cast<RegisterSet>(~needed);
  node.result = left.result;
  return free;
}

}  // namespace codegen
