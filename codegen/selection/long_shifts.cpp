#include "codegen/selection/long_shifts.h"

#include <optional>
#include <string>

#include "codegen/generator.h"
#include "codegen/selection/gen_state.h"
#include "codegen/selection/selection.h"
#include "codegen/selection/special_patterns.h"
#include "codegen/selection/templates.h"
#include "codegen/trees/operators.h"

namespace codegen {

namespace {

// Template pieces over a long with its high word in X and its low word in
// Y. A is free to use.
//
// One bit: the word shifts chained through the carry.
constexpr const char* LEFT_1 = "D4Wy;D5Wx";           // sllw y; rlcw x
constexpr const char* RIGHT_1 = "D2Wx;D3Wy";          // srlw x; rrcw y
constexpr const char* SIGNED_RIGHT_1 = "D1Wx;D3Wy";   // sraw x; rrcw y
// A rotate takes the bit that leaves one end into the carry first.
constexpr const char* ROTATE_LEFT_1 = "MBa,xh;D5Ba;D5Wy;D5Wx";
constexpr const char* ROTATE_RIGHT_1 = "MBa,yl;D3Ba;D3Wx;D3Wy";
// A byte: rlwa/rrwa pass each byte to its neighbour through A, so A's byte
// enters at one end and the byte that leaves the other end stays in A.
constexpr const char* LEFT_8 = "QBa;Aly,a;Alx,a";
constexpr const char* RIGHT_8 = "QBa;Arx,a;Ary,a";
constexpr const char* ROTATE_LEFT_8 = "MBa,xh;Aly,a;Alx,a";
constexpr const char* ROTATE_RIGHT_8 = "MBa,yl;Arx,a;Ary,a";
// A holding a byte whose top bit is the sign becomes 0 or 0xFF (clr keeps
// the carry that sll took from the sign).
constexpr const char* SIGN_OF_A = "D4Ba;QBa; sbc a,#I0";

// More bit steps than this run as a loop counted in A (except the rotate,
// which needs A in each step; its steps are at most four by the choice of
// byte moves).
constexpr int UNROLLED_STEPS = 3;

std::string repeat(const char* step, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) {
    if (!text.empty()) text += ';';
    text += step;
  }
  return text;
}

std::string join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + ";" + b;
}

// n bit steps, unrolled or as a loop counted in A.
std::string bit_steps(const char* step, int n, int unrolled) {
  if (n <= unrolled) return repeat(step, n);
  return "MBa,#I" + std::to_string(n) + ";T:" + step + ";F4Ba; jrne T";
}

std::string shift_left_steps(int count) {
  if (count >= 16) {
    // The low word becomes the high one; then X alone shifts (sllw x is one
    // byte, so a few more steps stay unrolled).
    std::string text = "MWx,y;QWy";
    int rest = count - 16;
    if (rest >= 8) {
      text += ";Z2Wx;QBa;MBxl,a";  // swapw x; clr a; ld xl,a
      rest -= 8;
    }
    return join(text, bit_steps("D4Wx", rest, 5));
  }
  std::string text;
  int rest = count;
  if (rest >= 8) {
    text = LEFT_8;
    rest -= 8;
  }
  return join(text, bit_steps(LEFT_1, rest, UNROLLED_STEPS));
}

std::string shift_right_steps(bool is_signed, int count) {
  if (count >= 16) {
    std::string text = "MWy,x";
    int rest = count - 16;
    if (is_signed) {
      // X becomes the sign word; later steps need Y alone, since sraw y keeps
      // the sign that X repeats.
      text += ";MBa,xh;" + std::string(SIGN_OF_A) + ";MBxl,a;MBxh,a";
      if (rest >= 8) {
        text += ";MBa,yh;MByl,a;MBa,xl;MByh,a";
        rest -= 8;
      }
      return join(text, bit_steps("D1Wy", rest, UNROLLED_STEPS));
    }
    text += ";QWx";
    if (rest >= 8) {
      text += ";Z2Wy;QBa;MByh,a";  // swapw y; clr a; ld yh,a
      rest -= 8;
    }
    return join(text, bit_steps("D2Wy", rest, UNROLLED_STEPS));
  }
  std::string text;
  int rest = count;
  if (rest >= 8) {
    text = is_signed ? "MBa,xh;" + std::string(SIGN_OF_A) + ";Arx,a;Ary,a" : RIGHT_8;
    rest -= 8;
  }
  return join(text, bit_steps(is_signed ? SIGNED_RIGHT_1 : RIGHT_1, rest, UNROLLED_STEPS));
}

// Left by count: the byte rotation nearest to count (0, 8, 16, 24 or 32
// bits, by the bytes it takes), then single bits the rest of the way in
// either direction.
std::string rotate_steps(int count) {
  struct Base {
    int bits;
    int bytes;
    const char* text;
  };
  static constexpr Base BASES[] = {
      {0, 0, ""}, {8, 4, ROTATE_LEFT_8}, {16, 1, "AWx,y"}, {24, 5, ROTATE_RIGHT_8}, {32, 0, ""}};
  const Base* best = nullptr;
  int best_cost = 0;
  for (const Base& base : BASES) {
    int rest = count - base.bits;
    int cost = base.bytes + (rest >= 0 ? 5 * rest : -6 * rest);
    if (best == nullptr || cost < best_cost) {
      best = &base;
      best_cost = cost;
    }
  }
  int rest = count - best->bits;
  return join(best->text, rest >= 0 ? repeat(ROTATE_LEFT_1, rest) : repeat(ROTATE_RIGHT_1, -rest));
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

// What gen_in_xy does: load value into X:Y, run steps, then combine other
// (a long in near memory or a stack slot) byte by byte with and, or or xor
// (N digit '1', '3', '4').
struct XyPlan {
  TreeNode* value = nullptr;
  std::string steps;
  TreeNode* other = nullptr;
  char digit = 0;
};

std::optional<XyPlan> plan_shift(const TreeNode& node) {
  if (node.op != OP_SHL && node.op != OP_SHR) return std::nullopt;
  TreeNode& value = *node.left;
  int count = constant_count(*node.right);
  if (count == 0 || !is_long_code(type_code(node.source.type)) || !is_long_code(type_code(value.source.type)))
    return std::nullopt;
  // By one bit c_lreg shifts in place in fewer bytes than through X and Y.
  if (count == 1 && !plain_memory_leaf(value)) return std::nullopt;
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
  return XyPlan{&value, rotate_steps(count)};
}

// A shift or rotate, or one of them combined with a long in memory.
std::optional<XyPlan> plan_xy(const Generator& g, const TreeNode& node) {
  if (auto plan = plan_rotate(g, node)) return plan;
  if (auto plan = plan_shift(node)) return plan;
  char digit = node.op == OP_AND ? '1' : node.op == OP_OR ? '3' : node.op == OP_XOR ? '4' : 0;
  if (digit == 0 || !is_long_code(type_code(node.source.type))) return std::nullopt;
  for (TreeNode* other : {node.right, node.left}) {
    TreeNode* inner = other == node.right ? node.left : node.right;
    if (!plain_memory_leaf(*other) || !is_long_code(type_code(other->source.type))) continue;
    auto plan = plan_rotate(g, *inner);
    if (!plan) plan = plan_shift(*inner);
    if (!plan) continue;
    plan->other = other;
    plan->digit = digit;
    return plan;
  }
  return std::nullopt;
}

// The text that combines the word in X (high) and Y (low) with other (the
// right operand of the template) byte by byte.
std::string combine_text(char digit) {
  std::string n = std::string("N") + digit + "BB";
  return "MBa,xl;" + n + "VR;MBxl,a;MBa,xh;" + n + "R;MBxh,a;MBa,yl;" + n + "UVR;MByl,a;MBa,yh;" + n +
         "UR;MByh,a";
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
  std::string text = "MWx,L;MWy,UL";
  if (!plan.steps.empty()) text += ";" + plan.steps;
  if (plan.other != nullptr) {
    place.right = plan.other;
    text += ";" + combine_text(plan.digit);
  }
  if (!expand_template(g, place, text, after)) return fail();
  if (destination != nullptr) {
    place.right = destination;
    if (!expand_template(g, place, "MWR,x;MWUR,y", after)) return fail();
  } else if (!expand_template(g, place, "MWc~lreg,x;MWc~lreg+2,y", after)) {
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
  return plan ? gen_in_xy(g, node, *plan, nullptr, want, free) : 0;
}

RegisterSet gen_long_assign_xy(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  TreeNode& destination = *node.left;
  if ((want & WANT_VOID) == 0 || !is_long_code(type_code(node.source.type)) || !plain_memory_leaf(destination) ||
      !is_long_code(type_code(destination.source.type)) || (destination.source.flags & SYM_EEPROM) != 0)
    return 0;
  auto plan = plan_xy(g, *node.right);
  return plan ? gen_in_xy(g, node, *plan, &destination, want, free) : 0;
}

}  // namespace codegen
