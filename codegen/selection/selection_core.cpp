// gen_node and gen_by_table: the dispatch on operators and the table-driven
// generation of an operation in up to five evaluation orders.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <string_view>
#include <utility>

#include "codegen/function/code_buffer.h"
#include "codegen/generator.h"
#include "codegen/selection/assignments.h"
#include "codegen/selection/calls.h"
#include "codegen/selection/code_rows.h"
#include "codegen/selection/conditions.h"
#include "codegen/selection/gen_state.h"
#include "codegen/selection/selection.h"
#include "codegen/selection/selection_hooks.h"
#include "codegen/selection/long_in_line.h"
#include "codegen/selection/special_patterns.h"
#include "codegen/selection/templates.h"
#include "codegen/trees/operators.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

// The marks that generation sets on a node; a node generated again starts
// without them.
constexpr std::uint16_t GENERATION_MARKS = NEED_POPPED | NEED_HOLDS_RESULT | NEED_RELEASED | NEED_FLAGS_VALID;

// The used-once mark in a pointer's type flags: the indirection over it may
// consume the pointer's register.
constexpr SymbolFlags POINTER_USED_ONCE = 0x0800;

unsigned code_of(TypeWord type) { return type_code(type); }

bool same_representation(const Generator& g, TypeWord a, TypeWord b) {
  return g.types.representation[type_code(a)] == g.types.representation[type_code(b)];
}

bool in_x(const Location& at) { return at.reg == REG_X || at.reg == REG_X_EXT; }

// A bit operand of arithmetic with an int or long result: C works on the
// bit promoted to int, and the result keeps the bits above the low byte
// (~1 is -2, 1 << 9 is 512, 1 * 300 is 300, 1 / -1 is -1), while the rows
// for a bit operand work on it as an unsigned byte and widen the byte
// afterwards. The operand is made a cast to the result's type, once; the
// cast reads the bit as 0 or 1. "&" and ">>" of a bit stay within bit 0
// and keep the byte rows.
void widen_bit_operand(Generator& g, TreeNode& node) {
  constexpr std::array<std::uint8_t, 10> WIDE_OPERATORS{OP_COMPL, OP_NEGATION, OP_SHL, OP_ADD, OP_SUB,
                                                      OP_MUL,   OP_DIV,      OP_MOD, OP_OR,  OP_XOR};
  if (std::find(WIDE_OPERATORS.begin(), WIDE_OPERATORS.end(), node.op) == WIDE_OPERATORS.end())
    return;
  if (node.left == nullptr || type_code(node.left->source.type) != TYPE_BIT) return;
  unsigned result = type_code(node.source.type);
  if (result != TYPE_INT && result != TYPE_UINT && result != TYPE_LONG && result != TYPE_ULONG) return;
  TreeNode* cast = new_tree_node(g);
  set_tree_node(*cast, OP_CAST, static_cast<TypeWord>(result), 0, node.left, g.trees.empty_node());
  node.left = cast;
}

bool is_relation(std::uint8_t op) {
  switch (op) {
    case OP_LT:
    case OP_GE:
    case OP_GT:
    case OP_LE:
    case OP_EQ:
    case OP_NE:
    case OP_LOGAND:
    case OP_LOGOR:
    case OP_NOT:
    case OP_COND: return true;
    default: return false;
  }
}

// The operators of gen_assign: x = -x, x = ~x and the compound assignments
// that are not and-assign or or-assign.
bool is_computed_assignment(std::uint8_t op) {
  switch (op) {
    case OP_NEG_SELF:
    case OP_COMPL_SELF:
    case OP_DIV_ASSIGN:
    case OP_SHL_ASSIGN:
    case OP_SHR_ASSIGN:
    case OP_SUB_ASSIGN:
    case OP_MOD_ASSIGN:
    case OP_ADD_ASSIGN:
    case OP_MUL_ASSIGN:
    case OP_XOR_ASSIGN: return true;
    default: return false;
  }
}

// A leaf that is a register variable (its class byte named a register).
bool is_register_variable(const TreeNode& node) { return node.is_leaf() && in_register(node.source); }

// ---------------------------------------------------------------------------
// gen_by_table

struct Attempt {
  Generator& g;
  TreeNode& node;
  TreeNode& left;
  TreeNode& right;
  const CodeRow& row;
  std::uint16_t want;
  std::uint16_t left_want;
  std::uint16_t right_want;
  TypeWord left_type;
  TypeWord right_type;
};

enum class Outcome { ready, failed, give_up };

// Generates a first and a second operand in order.
Outcome in_order(Attempt& a, RegisterSet& free, bool left_first, bool first_ends_search) {
  Generator& g = a.g;
  TreeNode& first = left_first ? a.left : a.right;
  TreeNode& second = left_first ? a.right : a.left;
  RegisterSet f =
      gen_node(g, first, left_first ? a.left_want : a.right_want, free, left_first ? a.left_type : a.right_type);
  if (f == 0) return first_ends_search ? Outcome::give_up : Outcome::failed;
  bool x_intact = (g.function.intact_registers & SET_X) != 0;
  f = gen_node(g, second, left_first ? a.right_want : a.left_want, f, left_first ? a.right_type : a.left_type);
  if (f == 0) return Outcome::failed;
  if (in_x(first.result) && x_intact && (g.function.intact_registers & SET_X) == 0) return Outcome::failed;
  free = f;
  return Outcome::ready;
}

// Strategy 2: the right operand into a register or an immediate, kept safe,
// then the left.
Outcome right_spilled_first(Attempt& a, RegisterSet& free) {
  Generator& g = a.g;
  RegisterSet f = gen_node(g, a.right, static_cast<std::uint16_t>(a.right_want | 0x94), free, a.right_type);
  if (f == 0) return Outcome::give_up;
  if (is_pushed_register(a.right.result.reg)) {
    RegisterSet mask = register_code_mask(unpushed_register(a.right.result.reg));
    if (mask != 0 && (f & mask) == mask) {
      f = restore_spilled(g, a.right, f, true, &a.node);
      if (f == 0) return Outcome::failed;
    }
  }
  std::uint16_t spill_want = a.right_want;
  if (!a.left.is_leaf() && a.right.result.reg == REG_X)
    spill_want = static_cast<std::uint16_t>((spill_want & ~MODE_INDEXED) | WANT_REGISTER);
  f = spill_operand(g, a.right, spill_want, f);
  if (f == 0) return Outcome::failed;
  if (!(is_pushed_register(a.right.result.reg) && is_pushed_register(a.left.result.reg))) {
    f = gen_node(g, a.left, a.left_want, f, a.left_type);
    if (f == 0) return Outcome::failed;
  }
  if (location_mode(g, a.right, f) == MODE_POINTER) {
    f = force_location(g, a.right, a.right_want, f, a.right_type);
    if (f == 0) return Outcome::failed;
  }
  free = f;
  return Outcome::ready;
}

// The left operand first, kept safe while the right one is generated.
Outcome left_spilled_first(Attempt& a, RegisterSet& free) {
  Generator& g = a.g;
  RegisterSet f = gen_node(g, a.left, a.left_want, free, a.left_type);
  if (f == 0) return Outcome::give_up;
  f = spill_operand(g, a.left, pattern_class_bits(a.row.left, a.node.op), f);
  if (f == 0) return Outcome::failed;
  Location& l = a.left.result;
  if ((a.right_want & (MODE_INDEX_REGISTER | MODE_INDEXED)) != 0) {
    if (l.reg == (REG_XA | REG_PUSHED)) g.function.prefer_y = SET_Y;
    if (l.reg == (REG_X_EXT | REG_PUSHED) && l.indirection > 0) {
      l.reg = REG_PUSHED_POINTER;
      l.aux = 1;
    }
  }
  f = gen_node(g, a.right, a.right_want, f, a.right_type);
  if (f == 0) return Outcome::failed;
  const Location& r = a.right.result;
  if ((l.reg == (REG_X | REG_PUSHED) && r.reg == REG_X) || (l.reg == (REG_X_EXT | REG_PUSHED) && r.reg == REG_X_EXT)) {
    if ((f & SET_Y) == 0) return Outcome::failed;
    l.reg = static_cast<std::uint8_t>((l.reg == (REG_X | REG_PUSHED) ? REG_Y : REG_Y_EXT) | REG_PUSHED);
  }
  if (location_mode(g, a.left, f) == MODE_POINTER) {
    f = force_location(g, a.left, a.left_want, f, a.left_type);
    if (f == 0) return Outcome::failed;
  }
  free = f;
  return Outcome::ready;
}

// The right operand first, kept safe while the left one is generated.
Outcome right_kept_first(Attempt& a, RegisterSet& free) {
  Generator& g = a.g;
  RegisterSet f = gen_node(g, a.right, a.right_want, free, a.right_type);
  if (f == 0) return Outcome::give_up;
  f = spill_operand(g, a.right, a.right_want, f);
  if (f == 0) return Outcome::failed;
  Location& r = a.right.result;
  if (is_pushed_register(r.reg) && a.left.is_leaf() && a.left.source.reg == REG_STACK_SLOT) return Outcome::give_up;
  f = gen_node(g, a.left, a.left_want, f, a.left_type);
  if (f == 0) return Outcome::failed;
  if (location_mode(g, a.right, f) == MODE_POINTER) {
    f = force_location(g, a.right, a.right_want, f, a.right_type);
    if (f == 0) return Outcome::failed;
  }
  const Location& l = a.left.result;
  if ((l.reg == REG_XA || l.reg == REG_X_EXT) && r.reg == (REG_X_EXT | REG_PUSHED)) {
    r.reg = REG_PUSHED_POINTER;
    r.aux = 1;
  }
  if (l.reg == REG_X && r.reg == (REG_X | REG_PUSHED) && (f & SET_Y) != 0) r.reg = REG_Y | REG_PUSHED;
  free = f;
  return Outcome::ready;
}

}  // namespace

// How many low bits a 16-bit index value can use, 16 when unknown: an
// index known to stay below 0x8000 is never negative and never wraps.
unsigned index_bits(const TreeNode& node) {
  constexpr unsigned UNKNOWN = 16;
  auto bits_of = [](std::uint32_t v) { return static_cast<unsigned>(std::bit_width(v)); };
  if (is_constant_node(node)) {
    std::int32_t v = node.source.offset;
    return v >= 0 && v < 0x8000 ? bits_of(static_cast<std::uint32_t>(v)) : UNKNOWN;
  }
  unsigned code = code_of(node.source.type);
  if (node.is_leaf() || node.op == OP_INDIRECTION)
    return code == TYPE_UCHAR || code == TYPE_BIT || code == TYPE_BITS8 ? 8 : UNKNOWN;
  auto capped = [](unsigned bits) { return bits < 16 ? bits : 16u; };
  const TreeNode* l = node.left;
  const TreeNode* r = ir::op_has_right(node.op) ? node.right : nullptr;
  if (node.op == OP_CAST) {
    unsigned from = code_of(l->source.type);
    if (from == TYPE_UCHAR || from == TYPE_BIT || from == TYPE_BITS8) return 8;
    bool word = (from == TYPE_INT || from == TYPE_UINT) && (code == TYPE_INT || code == TYPE_UINT);
    return word ? index_bits(*l) : UNKNOWN;
  }
  if (r == nullptr) return UNKNOWN;
  switch (node.op) {
    case OP_AND: return std::min(index_bits(*l), index_bits(*r));
    case OP_OR:
    case OP_XOR: return std::max(index_bits(*l), index_bits(*r));
    case OP_ADD: return capped(std::max(index_bits(*l), index_bits(*r)) + 1);
    case OP_MUL: return capped(index_bits(*l) + index_bits(*r));
    case OP_SHL:
      return is_constant_node(*r) && r->source.offset >= 0 && r->source.offset < 16
                 ? capped(index_bits(*l) + static_cast<unsigned>(r->source.offset))
                 : UNKNOWN;
    case OP_SHR:
    case OP_DIV:
    case OP_MOD: return index_bits(*l);
    default: return UNKNOWN;
  }
}

CodeRow make_row(std::uint8_t left, std::uint8_t right, std::uint8_t flags, std::string_view text) {
  CodeRow row{left, right, flags, NO_HANDLER, {}};
  for (char c : text) {
    if (row.text.size == TemplateText::CAPACITY) break;
    row.text.chars[row.text.size++] = c;
  }
  return row;
}

RegisterSet gen_by_table(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free, const CodeRow* given) {
  GenState snapshot;
  save_gen_state(g, snapshot);
  TreeNode& left = *node.left;
  TreeNode& right = *node.right;
  bool assign = node.op == OP_ASSIGN;
  const CodeRow* row = given;
  std::uint16_t left_want = 0;
  if (row == nullptr) {
    row = find_code_row(g, node, false, free);
    if (row == nullptr) internal_error(g, "MISSING ENTRY");
    left_want = pattern_class_bits(row->left, node.op);
    if (node.op != OP_COMPARE && node.op != OP_STRUCT_COPY && (row->flags & ROW_VOID) == 0)
      left_want &= WANT_REGISTER;
    left_want = register_set_or_default(want, left_want);
    if (assign) left_want |= WANT_DESTINATION;
  } else {
    left_want = register_set_or_default(want, pattern_class_bits(row->left, node.op));
    if (assign && left.result.indirection > 0)
      left_want &= static_cast<std::uint16_t>(~(MODE_INDEX_REGISTER | MODE_ACCUMULATOR));
    if (left_want == 0) left_want = pattern_class_bits(row->left, node.op);
  }
  std::uint16_t right_want =
      static_cast<std::uint16_t>(pattern_class_bits(row->right, node.op) | WANT_RELEASE | (want & WANT_CONSUMABLE));
  if ((want & WANT_VOID) != 0) left_want |= WANT_RELEASE;
  if (!row->is_special() && row->text.size >= 2 && row->text.chars[0] == '&') {
    if (row->text.chars[1] == 'L') right_want &= static_cast<std::uint16_t>(~MODE_INDEXED);
    else left_want &= static_cast<std::uint16_t>(~MODE_INDEXED);
  }
  unsigned lt = pattern_type(row->left);
  unsigned rt = pattern_type(row->right);
  auto wide_runtime = [](unsigned t) { return t == TYPE_LONG || t == TYPE_ULONG || t == TYPE_FLOAT; };
  if (row->is_special() && !row->is_guard() && row->handler == H_RUNTIME_OP_CALL && !is_constant_pattern(row->right) &&
      (free & SET_A) == 0 && wide_runtime(lt) && wide_runtime(rt))
    return 0;
  TypeWord left_type = static_cast<TypeWord>(lt);
  TypeWord right_type = pattern_class_bits(row->right, node.op) == MODE_CONSTANT ? 0 : static_cast<TypeWord>(rt);

  bool right_first_assign =
      assign && !(right.is_leaf() && right.source.reg == REG_NONE);
  bool long_by_char = (lt == TYPE_LONG || lt == TYPE_ULONG) && (rt == TYPE_CHAR || rt == TYPE_UCHAR);

  Attempt a{g, node, left, right, *row, want, left_want, right_want, left_type, right_type};
  RegisterSet saved_prefer_y = g.function.prefer_y;
  for (int strategy = 0; strategy < 5; ++strategy) {
    RegisterSet f = free;
    Outcome outcome = Outcome::failed;
    switch (strategy) {
      case 0: outcome = in_order(a, f, !right_first_assign, !right_first_assign); break;
      case 1: outcome = in_order(a, f, right_first_assign, right_first_assign); break;
      case 2:
        if ((right_want & (MODE_DIRECT | MODE_INDEXED)) == 0) continue;
        outcome = right_spilled_first(a, f);
        break;
      case 3: outcome = long_by_char ? right_kept_first(a, f) : left_spilled_first(a, f); break;
      case 4: outcome = long_by_char ? left_spilled_first(a, f) : right_kept_first(a, f); break;
      default: break;
    }
    if (outcome == Outcome::ready) {
      if ((want & WANT_CONSUMABLE) != 0) right.need |= NEED_HOLDS_RESULT;
      RegisterSet after = apply_row(g, node, *row, f);
      if (after != 0) {
        g.function.prefer_y = saved_prefer_y;
        if (left.is_leaf() && (left.source.flags & LOC_ARG_REGISTER) != 0 && node.op != OP_COMPARE)
          g.function.intact_registers &= static_cast<RegisterSet>(~(SET_A | SET_X));
        return after;
      }
    }
    g.function.prefer_y = saved_prefer_y;
    restore_gen_state(g, snapshot);
    if (outcome == Outcome::give_up) return 0;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// gen_node

namespace {

// A leaf: its location as read, or the first argument from its register.
RegisterSet gen_leaf(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  CurrentFunction& f = g.function;
  const Location& s = node.source;
  node.result = s;
  if ((want & WANT_VOID) != 0 && s.indirection > 0 && (s.flags & SYM_VOLATILE) != 0) {
    TypeWord type = is_bitfield_type(s.type) ? g.types.promote(s.type) : s.type;
    RegisterSet after = force_location(g, node, WANT_REGISTER, free, type);
    if (after == 0) return 0;
    return static_cast<RegisterSet>(after | register_mask(node));
  }
  if ((want & WANT_CONSUMABLE) != 0) node.need |= NEED_HOLDS_RESULT;
  if ((s.flags & LOC_ARG_REGISTER) != 0) {
    unsigned code = code_of(s.type);
    bool plain = s.indirection == IND_MEMORY && !is_bitfield_type(s.type);
    bool usable = plain && argument_register_intact(g) && (free & SET_A) != 0 &&
                  (f.first_arg_class != 3 || code == TYPE_FAR_POINTER) &&
                  (!f.nostack || (want & MODE_ADDRESS) == 0 || (want & MODE_DIRECT) == 0 ||
                   ((want & MODE_INDEX_REGISTER) != 0 && (free & SET_X) != 0));
    std::string text;
    std::uint8_t reg = REG_NONE;
    if (usable) {
      if (code == TYPE_FAR_POINTER) {
        if ((free & SET_X) != 0) {
          reg = REG_X_EXT;
        } else if ((free & SET_Y) != 0) {
          text = " ldw y,x; mov c~y,c~x;";
          reg = REG_Y_EXT;
          g.run.pseudo_registers_used |= PSEUDO_C_X | PSEUDO_C_Y;
          f.gen_flags |= GEN_C_X | GEN_C_Y;
        }
      } else if (code <= TYPE_UCHAR || code == TYPE_BIT) {
        reg = REG_A;
        if (f.first_arg_class == 2) {
          std::int32_t low = f.struct_result_size > 2 ? 3 : 1;
          text = s.offset == low ? " ld a,xl;" : " ld a,xh;";
        }
      } else if (g.types.size_of(s.type) == 2) {
        if ((free & SET_X) != 0) {
          reg = REG_X;
        } else if ((free & SET_Y) != 0) {
          text = " ldw y,x;";
          reg = REG_Y;
        }
      }
    }
    if (reg != REG_NONE) {
      if (!text.empty()) {
        append_code_text(g, text);
        f.code_size += static_cast<std::uint32_t>(text.size() / 4 + 1);
      }
      take_argument_register(g, node.result, reg);
      node.need |= NEED_HOLDS_RESULT;
      return static_cast<RegisterSet>(free & ~register_code_mask(reg));
    }
    f.gen_flags |= GEN_ARG_IN_FRAME;
    node.result.flags &= static_cast<std::uint16_t>(~LOC_ARG_REGISTER);
    if (f.nostack) {
      node.result.name = f.static_frame_name;
      node.result.reg = REG_NONE;
    }
  }
  if (s.reg == REG_STRUCT_TEMP) {
    Location& r = node.result;
    if (f.nostack) {
      r.reg = REG_NONE;
      r.name = f.static_frame_name;
    } else {
      r.reg = REG_STACK_SLOT;
    }
    node.need |= NEED_HOLDS_RESULT;
  }
  return free;
}

RegisterSet gen_cast(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free, TypeWord type) {
  TreeNode& operand = *node.left;
  TypeWord cast_type = node.source.type;
  TypeWord wanted = type != 0 ? type : cast_type;
  unsigned cast_code = code_of(cast_type);
  unsigned operand_code = code_of(operand.source.type);
  bool widens = g.types.size_of(cast_type) > g.types.size_of(operand.source.type);
  TypeWord operand_type = cast_type;
  TypeWord node_type = cast_type;
  bool no_push = false;
  if (code_of(wanted) < TYPE_LONG || !widens) {
    no_push = !same_representation(g, wanted, cast_type);
  } else if (operand.is_leaf() && operand.source.reg == REG_STACK_SLOT && operand.source.indirection == IND_VALUE) {
    operand_type = operand.source.type;
    no_push = true;
  } else if (operand_code == TYPE_FAR_POINTER) {
    // A far pointer as a long: loaded as the pointer it is (no register
    // holds a long of X or Y), widened by the conversion after the cast.
    operand_type = operand.source.type;
    node_type = operand.source.type;
    no_push = true;
  } else {
    node_type = wanted;
    operand_type = (want & MODE_SP) != 0 ? wanted : cast_type;
  }
  std::uint16_t operand_want = want;
  if (cast_code <= TYPE_UCHAR) {
    operand_want = static_cast<std::uint16_t>(MODE_ACCUMULATOR | (want & MODE_CONSTANT));
  } else if ((cast_code == TYPE_FAR_POINTER || operand_code == TYPE_FAR_POINTER) && operand_code != TYPE_LONG &&
             operand_code != TYPE_ULONG) {
    operand_want = static_cast<std::uint16_t>(MODE_INDEX_REGISTER | (want & MODE_CONSTANT));
  } else if ((want & (WANT_REGISTER | MODE_SP)) == 0) {
    operand_want |= WANT_REGISTER;
  }
  if (no_push) operand_want &= static_cast<std::uint16_t>(~MODE_SP);
  if ((operand_want & static_cast<std::uint16_t>(~(WANT_RELEASE | WANT_CONSUMABLE | WANT_VOID))) == 0)
    operand_want |= WANT_REGISTER;
  RegisterSet f = gen_node(g, operand, operand_want, free, operand_type);
  if (f == 0) return 0;
  node.result = operand.result;
  // A value generated in the cast's type for a wider wanted type keeps its
  // own type: the caller's conversion widens it from there (an int held
  // in XA is no long).
  if (same_representation(g, operand.result.type, node_type) || node_type == cast_type) node.result.type = node_type;
  node.result.space = node.source.space;
  node.need |= static_cast<std::uint16_t>(operand.need & (NEED_HOLDS_RESULT | NEED_RELEASED));
  return f;
}

// A near pointer variable at a fixed address: a named leaf read from memory.
bool is_pointer_variable(const TreeNode& node) {
  const Location& at = node.source;
  return node.is_leaf() && at.indirection == IND_MEMORY && at.reg == REG_NONE && !at.name.empty() &&
         code_of(at.type) == TYPE_UINT && (at.flags & (LOC_FAR | LOC_BIT | SYM_VOLATILE)) == 0;
}

// A byte read or written through a pointer variable plus an index, p[i]:
// only the index is brought into X and the byte is reached as ([p.w],x),
// the processor adding the word stored at p to X. Y serves only a pointer
// in page zero, the one Y form. The processor forms that sum beyond 64 K,
// so only an index known to be below 0x8000 qualifies (a negative index
// would not wrap to the byte below p). Returns 0 when the form does not
// apply, with nothing generated.
RegisterSet gen_pointer_indexed(Generator& g, TreeNode& node, RegisterSet free) {
  TreeNode& pointer = *node.left;
  unsigned pointed = code_of(node.source.type);
  if ((pointed != TYPE_CHAR && pointed != TYPE_UCHAR) || pointer.op != OP_ADD) return 0;
  if ((pointer.source.space & (SYM_EEPROM | SYM_FAR | SYM_FUNCTION)) != 0 || code_of(pointer.source.type) != TYPE_UINT)
    return 0;
  TreeNode* variable = pointer.left;
  TreeNode* index = pointer.right;
  if (!is_pointer_variable(*variable)) std::swap(variable, index);
  if (!is_pointer_variable(*variable) || is_constant_node(*index) || is_address_leaf(*index) ||
      code_of(index->source.type) > TYPE_UINT || index_bits(*index) >= 16)
    return 0;
  bool page_zero = (variable->source.flags & LOC_TINY) != 0;
  GenState snapshot;
  save_gen_state(g, snapshot);
  RegisterSet after = gen_node(g, *index, MODE_INDEX_REGISTER, free, TYPE_UINT);
  const Location& in = index->result;
  bool usable = in.indirection == IND_VALUE && in.name.empty() && in.offset == 0 &&
                (in.reg == REG_X || (in.reg == REG_Y && page_zero));
  if (after == 0 || !usable) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  Location& r = node.result;
  r = variable->source;
  r.reg = in.reg;
  r.indirection = IND_POINTER;
  r.type = node.source.type;
  r.space = node.source.space;
  r.size = node.source.size;
  r.flags = static_cast<std::uint16_t>(LOC_MEMORY | (variable->source.flags & LOC_TINY) |
                                       (pointer.source.space & (SYM_VOLATILE | SYM_CONST)));
  node.need |= static_cast<std::uint16_t>(index->need & NEED_HOLDS_RESULT);
  return after;
}

RegisterSet gen_indirection(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  CurrentFunction& f = g.function;
  TreeNode& pointer = *node.left;
  if (pointer.op == OP_INDIRECTION && pointer.left != nullptr) pointer.left->source.space |= POINTER_USED_ONCE;
  unsigned pointed = code_of(node.source.type);
  SymbolFlags pflags = pointer.source.space;
  bool far = code_of(pointer.source.type) == TYPE_FAR_POINTER;
  std::uint16_t pointer_want = 0;
  if ((pointed == TYPE_LONG || pointed == TYPE_ULONG || pointed == TYPE_FLOAT || pointed == TYPE_DOUBLE) && far) {
    pointer_want = MODE_INDEX_REGISTER | MODE_CONSTANT;
  } else {
    unsigned threshold = 2;
    if ((pflags & POINTER_USED_ONCE) != 0 || ((want & (WANT_REGISTER | MODE_SP)) != 0 && (want & 0x200A) == 0))
      threshold = 5;
    else if ((pflags & SYM_EEPROM) != 0)
      threshold = 0;
    bool consume = pointed > threshold && pointed != TYPE_BITS8 && !(far && threshold == 5) &&
                   (threshold == 0 || (pflags & (SYM_FAR | SYM_FUNCTION)) == 0);
    pointer_want = consume ? 0x4014 : 0x4016;
  }
  TypeWord pointer_type = far ? TYPE_FAR_POINTER : TYPE_UINT;
  if (pointer_want == 0x4016) {
    if (RegisterSet indexed = gen_pointer_indexed(g, node, free); indexed != 0) {
      if ((want & WANT_VOID) == 0) return indexed;
      RegisterSet loaded = force_location(g, node, WANT_REGISTER, indexed, node.source.type);
      return loaded == 0 ? 0 : static_cast<RegisterSet>(loaded | register_mask(node));
    }
  }
  RegisterSet saved_prefer_y = f.prefer_y;
  TypeWord saved_indirection_type = f.indirection_type;
  if ((pointed == TYPE_BITS16 || pointed == TYPE_BITS32) && code_of(pointer.source.type) != TYPE_UCHAR)
    f.prefer_y = SET_Y;
  f.indirection_type = node.source.type;
  RegisterSet after = gen_node(g, pointer, pointer_want, free, pointer_type);
  f.prefer_y = saved_prefer_y;
  f.indirection_type = saved_indirection_type;
  if (after == 0) return 0;
  if (pointer.result.indirection >= IND_POINTER) {
    after = force_location(g, pointer, MODE_INDEX_REGISTER | MODE_CONSTANT | MODE_ADDRESS, after, pointer_type);
    if (after == 0) return 0;
  }
  Location& r = node.result;
  r = pointer.result;
  r.indirection = static_cast<std::int8_t>(r.indirection + 1);
  r.type = node.source.type;
  r.space = node.source.space;
  r.size = node.source.size;
  r.flags = static_cast<std::uint16_t>(LOC_MEMORY | (r.flags & LOC_TINY & (r.indirection > 1 ? 0xFFFF : 0)) |
                                       (pflags & (SYM_TINY | SYM_EEPROM | SYM_FAR | SYM_VOLATILE | SYM_CONST)));
  if (far) r.flags |= LOC_FAR;
  node.need |= static_cast<std::uint16_t>(pointer.need & NEED_HOLDS_RESULT);
  if ((node.source.space & SYM_FUNCTION) != 0 && f.callee_depth == 0) {
    // A function pointer read from a named object (a table of functions):
    // any function stored there may be called.
    const TreeNode* named = &pointer;
    if (named->op == OP_ADD) named = !named->left->source.name.empty() ? named->left : named->right;
    if (named->is_leaf() && !named->source.name.empty())
      append_code_text(g, " .dcall \":" + named->source.name + ".T\";");
  }
  if ((want & WANT_VOID) != 0) {
    TypeWord type = is_bitfield_type(r.type) ? g.types.promote(r.type) : r.type;
    RegisterSet loaded = force_location(g, node, WANT_REGISTER, after, type);
    if (loaded == 0) return 0;
    return static_cast<RegisterSet>(loaded | register_mask(node));
  }
  return after;
}

// A far pointer plus a small unsigned index, as the pointer of an
// indirection: the pointer's word goes behind the page byte in its
// extension byte, the index into its register, and the sum is reached as
// ([c_x.e],x), the processor adding the index to the 24-bit pointer. Either
// operand may be the pointer. An unsigned char index is widened in X
// itself; a word index is loaded from memory or an immediate, or taken
// from the other index register. Returns 0 with nothing generated when the
// form does not fit.
RegisterSet gen_far_index(Generator& g, TreeNode& node, RegisterSet free) {
  if (code_of(node.source.type) != TYPE_FAR_POINTER) return 0;
  bool swapped = false;
  if (code_of(node.left->source.type) != TYPE_FAR_POINTER) {
    std::swap(node.left, node.right);
    swapped = true;
  }
  TreeNode& pointer = *node.left;
  TreeNode& index = *node.right;
  // A constant index pays only for a byte: the move rows read wider values
  // through ([c_x.e],x) a byte at a time, and bit-fields and run-time
  // routines want the pointer back in X with c_x, while the pointer plus
  // a constant is a short carry into the page byte.
  unsigned value = code_of(g.function.indirection_type);
  bool byte_value = value == TYPE_CHAR || value == TYPE_UCHAR;
  // An int index known to lie below 0x8000 (an unsigned char scaled for
  // the element's size) is as good as an unsigned one.
  bool small = is_small_operand(index, true) || (code_of(index.source.type) == TYPE_INT && index_bits(index) < 16);
  if (code_of(pointer.source.type) != TYPE_FAR_POINTER || !small ||
      (is_constant_node(index) && !byte_value)) {
    if (swapped) std::swap(node.left, node.right);
    return 0;
  }
  GenState snapshot;
  save_gen_state(g, snapshot);
  // The rows to try: an unsigned char in A, widened in the register; a
  // word in memory or an immediate; a word in the other index register
  // (first for a computed word, which would otherwise wait in the frame).
  const CodeRow byte_row = make_row(0x5C, 0x42, 0x00, "MWYL+1,L;QWL;MBLl,a");
  const CodeRow memory_row = make_row(0x5C, 0xA5, 0x00, "MWYL+1,L;MWL,R");
  const CodeRow register_row = make_row(0x5C, 0x55, 0x00, "MWYL+1,L;MWL,R");
  std::array<const CodeRow*, 3> rows{&memory_row, &register_row, nullptr};
  if (!is_constant_node(index) && code_of(index.source.type) == TYPE_UCHAR)
    rows = {&byte_row, &memory_row, &register_row};
  else if (!index.is_leaf())
    rows = {&register_row, &memory_row, nullptr};
  for (const CodeRow* row : rows) {
    if (row == nullptr) break;
    RegisterSet after = gen_by_table(g, node, MODE_INDEX_REGISTER, free, row);
    Location& r = node.result;
    if (after != 0 && (r.reg == REG_X_EXT || r.reg == REG_Y_EXT) && r.indirection == IND_VALUE) {
      bool y = r.reg == REG_Y_EXT;
      r.name = std::string(extension_name(g, r.reg));
      r.offset = 0;
      r.indirection = IND_MEMORY;
      r.type = TYPE_FAR_POINTER;
      r.space = node.source.space;
      r.flags = static_cast<std::uint16_t>(LOC_MEMORY | LOC_TINY);
      g.function.gen_flags |= y ? GEN_C_Y | GEN_C_Y_EXTENSION : GEN_C_X | GEN_C_X_EXTENSION;
      g.function.extension_use |= y ? SET_Y : SET_X;
      return after;
    }
    restore_gen_state(g, snapshot);
  }
  if (swapped) std::swap(node.left, node.right);
  return 0;
}

// Whether a location is a far pointer stored at an extension byte and
// indexed by its register: the sum gen_far_index leaves.
bool is_far_index(const Location& at) {
  return at.indirection == IND_MEMORY && at.offset == 0 &&
         ((at.reg == REG_X_EXT && at.name == "c~x") || (at.reg == REG_Y_EXT && at.name == "c~y"));
}

// "+": an address constant folded into its base first.
RegisterSet gen_add(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  // The reader may leave the immediate on the left (2 + p for p->m): the
  // sum is the same with the immediate on the right, where the folding
  // below looks for it.
  if ((want & MODE_ADDRESS) != 0 && is_address_leaf(*node.left) && !is_address_leaf(*node.right))
    std::swap(node.left, node.right);
  TreeNode& left = *node.left;
  TreeNode& right = *node.right;
  unsigned result = code_of(node.source.type);
  // A constant base above the symbol folded into an indexed operand, as in
  // (_arr+4,x), is added to X by the processor beyond 64 K when X holds a
  // negative or wrapping index: the sum is then formed in 16 bits instead.
  // A small plain offset (a member, p->m) counts as an index above a
  // pointer: X then holds an address, and the object reaches no further
  // than 64 K. An offset of 0x100 or more is taken as an absolute base (an
  // address written as a number, or a negative offset such as p[-1]).
  bool small_member_offset = right.source.name.empty() && right.source.offset < 0x100;
  bool wraps = right.source.offset > 0 && !small_member_offset && index_bits(left) >= 16 &&
               (right.source.flags & LOC_FAR) == 0 && result != TYPE_FAR_POINTER;
  if ((want & MODE_ADDRESS) != 0 && (result <= TYPE_UINT || result == TYPE_FAR_POINTER) && is_address_leaf(right) &&
      code_of(left.source.type) <= TYPE_UINT && !wraps) {
    GenState snapshot;
    save_gen_state(g, snapshot);
    RegisterSet f = gen_node(g, left, MODE_INDEX_REGISTER | MODE_ADDRESS, free, TYPE_UINT);
    if (f != 0) {
      Location& r = node.result;
      r = left.result;
      r.offset += right.source.offset;
      if (!right.source.name.empty()) {
        if (!r.name.empty()) internal_error(g, "LPLUS");
        r.name = right.source.name;
      }
      r.flags |= static_cast<std::uint16_t>(right.source.flags & (LOC_FAR | LOC_TINY | SYM_EEPROM | SYM_VOLATILE));
      bool far = (r.flags & LOC_FAR) != 0 || result == TYPE_FAR_POINTER;
      r.type = far ? TYPE_FAR_POINTER : TYPE_UINT;
      r.space = node.source.space;
      node.need |= static_cast<std::uint16_t>(left.need & NEED_HOLDS_RESULT);
      return f;
    }
    restore_gen_state(g, snapshot);
  }
  // Direct addressing with an address value wanted: the sum is the pointer
  // of an indirection, which may take it indexed through the extension byte.
  if ((want & (MODE_DIRECT | MODE_ADDRESS)) == (MODE_DIRECT | MODE_ADDRESS)) {
    if (RegisterSet f = gen_far_index(g, node, free); f != 0) return f;
  }
  if ((want & MODE_ACCUMULATOR) != 0 && result > TYPE_UCHAR && left.is_leaf() &&
      code_of(left.source.type) == TYPE_UCHAR &&
      (code_of(right.source.type) == TYPE_INT || code_of(right.source.type) == TYPE_UINT)) {
    GenState snapshot;
    save_gen_state(g, snapshot);
    std::swap(node.left, node.right);
    RegisterSet f = gen_by_table(g, node, MODE_ACCUMULATOR, free, nullptr);
    if (f != 0) return f;
    std::swap(node.left, node.right);
    restore_gen_state(g, snapshot);
  }
  // Two 16-bit operands of a far-pointer sum: the near sum, made far with
  // page 0.
  if ((want & MODE_INDEX_REGISTER) != 0 && result == TYPE_FAR_POINTER && code_of(left.source.type) < TYPE_LONG &&
      code_of(right.source.type) < TYPE_LONG) {
    GenState snapshot;
    save_gen_state(g, snapshot);
    TypeWord own = node.source.type;
    node.source.type = with_type_code(own, TYPE_UINT);
    RegisterSet f = gen_by_table(g, node, MODE_INDEX_REGISTER, free, nullptr);
    node.source.type = own;
    if (f != 0) {
      node.result.flags = static_cast<std::uint16_t>(node.source.space & (SYM_TINY | SYM_EEPROM | SYM_FAR |
                                                                           SYM_VOLATILE | SYM_CONST));
      f = force_location(g, node, MODE_INDEX_REGISTER, f, own);
      if (f != 0) return f;
    }
    restore_gen_state(g, snapshot);
  }
  if (code_of(right.source.type) == TYPE_FAR_POINTER) std::swap(node.left, node.right);
  return gen_by_table(g, node, want, free, nullptr);
}

// An int result made from two unsigned char operands by the 8-bit code of
// `text` (row header 0x42, `right_pattern`), which leaves the int in `reg`
// (X or Y) and consumes A. Nothing, and the state as it was, when the row
// does not fit.
RegisterSet byte_operands_to_word(Generator& g, TreeNode& node, TreeNode& left, TreeNode& right,
                                  std::uint8_t right_pattern, std::string_view text, std::uint8_t reg,
                                  RegisterSet free) {
  GenState snapshot;
  save_gen_state(g, snapshot);
  CodeRow row = make_row(0x42, right_pattern, 0x00, text);
  TreeNode bytes;
  bytes.op = node.op == OP_SHL ? OP_MUL : node.op;
  bytes.source = node.source;
  bytes.source.type = TYPE_UCHAR;
  bytes.left = &left;
  bytes.right = &right;
  RegisterSet f = gen_by_table(g, bytes, MODE_ACCUMULATOR, free, &row);
  if (f == 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  RegisterSet taken = reg == REG_X ? SET_X : SET_Y;
  node.result = Location{};
  node.result.type = node.source.type;
  node.result.reg = reg;
  node.need |= NEED_HOLDS_RESULT;
  g.function.intact_registers &= static_cast<RegisterSet>(~taken);
  return static_cast<RegisterSet>((f | SET_A) & ~taken);
}

// "<<": small shifts of an unsigned char widened to an int through mul. A
// char result keeps to A: the rows' swap, shifts and mask are shorter and
// faster than loading the factor and mul.
RegisterSet gen_shift_left(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  TreeNode& left = *node.left;
  TreeNode& right = *node.right;
  unsigned result = code_of(node.source.type);
  bool constant = is_constant_node(right);
  std::int32_t count = right.source.offset;
  if (constant && (result == TYPE_INT || result == TYPE_UINT) && code_of(left.source.type) == TYPE_UCHAR &&
      (free & SET_X) != 0 && count > 1 && count <= 7) {
    right.source.offset = 1 << count;
    RegisterSet f = byte_operands_to_word(g, node, left, right, 0x0F, "MBxl,a;MBa,R; mul x,a", REG_X, free);
    right.source.offset = count;
    if (f != 0) return f;
  }
  if (constant && (result == TYPE_LONG || result == TYPE_ULONG) && count >= 2 && count <= 14) {
    right.source.offset = 1 << count;
    RegisterSet f = gen_widening_multiply(g, node, want, free);
    right.source.offset = count;
    if (f != 0) return f;
  }
  if (RegisterSet f = gen_long_xy(g, node, want, free); f != 0) return f;
  return gen_by_table(g, node, want, free, nullptr);
}

// Looks through casts to an int type over an unsigned char operand.
TreeNode* unsigned_char_operand(TreeNode* node) {
  while (node->op == OP_CAST && code_of(node->source.type) != TYPE_LONG && code_of(node->source.type) != TYPE_ULONG)
    node = node->left;
  return code_of(node->source.type) == TYPE_UCHAR ? node : nullptr;
}

// The unsigned char operands of an int "*", "/" or "%": the left one, and
// the right one or a constant of `lowest`..255 that passes `constant_fits`.
// Both null when the node has no such operands.
template <typename Fits>
std::pair<TreeNode*, TreeNode*> byte_operands(TreeNode& node, std::int32_t lowest, Fits constant_fits) {
  TreeNode* left = unsigned_char_operand(node.left);
  TreeNode* right = node.right;
  std::int32_t value = right->source.offset;
  if (!(is_constant_node(*right) && value >= lowest && value <= 255 && constant_fits(value)))
    right = unsigned_char_operand(node.right);
  if (left == nullptr || right == nullptr) return {nullptr, nullptr};
  return {left, right};
}

// "/" and "%" of an unsigned char (widened to an int) by an unsigned char
// or a constant 3..255 that is no power of 2 (those have their shift and
// mask rows): both operands are not negative, so the 8-bit div gives the
// int quotient (below 256, XH clear) in X and the remainder in A, which is
// widened into X. A divisor reached through X is read first.
RegisterSet gen_divide(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  unsigned result = code_of(node.source.type);
  if ((result == TYPE_INT || result == TYPE_UINT) && (free & SET_X) != 0) {
    auto [left, right] = byte_operands(node, 3, [](std::int32_t v) { return (v & (v - 1)) != 0; });
    if (left != nullptr) {
      std::string_view text = node.op == OP_MOD
                                  ? "?1P a;MBa,R;QWx;MBxl,a;E a;ABa,xl?QWx;MBxl,a;MBa,R?;DVx,a;QWx;MBxl,a"
                                  : "?1P a;MBa,R;QWx;MBxl,a;E a;ABa,xl?QWx;MBxl,a;MBa,R?;DVx,a";
      RegisterSet f = byte_operands_to_word(g, node, *left, *right, 0xA2, text, REG_X, free);
      if (f != 0) return f;
    }
  }
  return gen_by_table(g, node, want, free, nullptr);
}

RegisterSet gen_multiply(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  unsigned result = code_of(node.source.type);
  // An unsigned char times an unsigned char or a byte constant: mul in X,
  // or in Y when X is taken (the product is a full int either way).
  bool in_x = (free & SET_X) != 0;
  if ((result == TYPE_INT || result == TYPE_UINT) && (in_x || (free & SET_Y) != 0)) {
    auto [left, right] = byte_operands(node, 3, [](std::int32_t v) { return v != 4 && v != 8; });
    if (left != nullptr) {
      std::string_view text = in_x ? "?1P a;MBa,R;MBxl,a;E a?MBxl,a;MBa,R?; mul x,a"
                                   : "?JP a;MBa,R;MByl,a;E a?MByl,a;MBa,R?; mul y,a";
      RegisterSet f = byte_operands_to_word(g, node, *left, *right, 0xA2, text, in_x ? REG_X : REG_Y, free);
      if (f != 0) return f;
    }
  }
  if (result == TYPE_LONG || result == TYPE_ULONG) {
    RegisterSet f = gen_widening_multiply(g, node, want, free);
    if (f != 0) return f;
  }
  return gen_by_table(g, node, want, free, nullptr);
}

}  // namespace

RegisterSet gen_node(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free, TypeWord type) {
  CurrentFunction& f = g.function;
  if (f.frame_overflow != 0) return 0;
  node.need &= static_cast<std::uint16_t>(~GENERATION_MARKS);
  widen_bit_operand(g, node);
  if (is_assignment_operator(node.op)) lower_floating_assignment(g, node);
  std::uint8_t op = node.op;
  RegisterSet after = 0;
  if (op == OP_LEAF) {
    after = gen_leaf(g, node, want, free);
  } else if (op == OP_COND) {
    after = gen_condition_value(g, node, node.left, node.extra, node.right, want, free);
  } else if (is_relation(op)) {
    after = gen_condition_value(g, node, &node, nullptr, nullptr, want, free);
  } else if (is_call_operator(op)) {
    after = gen_call(g, node, want, free);
  } else if (op == OP_CAST) {
    after = gen_cast(g, node, want, free, type);
  } else if (op == OP_INDIRECTION) {
    after = gen_indirection(g, node, want, free);
  } else if ((op == OP_ADD_ASSIGN || op == OP_SUB_ASSIGN || op == OP_AND_ASSIGN || op == OP_OR_ASSIGN ||
              op == OP_XOR_ASSIGN) &&
             ((after = gen_long_compound_xy(g, node, want, free)) != 0 ||
              (after = gen_long_update_in_place(g, node, want, free)) != 0)) {
  } else if (is_computed_assignment(op)) {
    std::uint16_t left_want = is_register_variable(*node.left) ? WANT_REGISTER : WANT_MEMORY;
    after = gen_assign(g, node, want, free, left_want);
  } else if (op == OP_ASSIGN && is_register_variable(*node.left)) {
    TreeNode& variable = *node.left;
    std::uint8_t reg = variable.source.reg;
    bool index = reg == REG_X || reg == REG_Y || reg == REG_X_EXT || reg == REG_Y_EXT;
    TreeNode& value = *node.right;
    after = gen_node(g, value, index ? MODE_INDEX_REGISTER : MODE_ACCUMULATOR, free, variable.source.type);
    if (after != 0 && value.result.reg != reg) after = gen_move(g, variable.source, value, after);
    if (after != 0) {
      node.result = value.result;
      node.need |= static_cast<std::uint16_t>(value.need & NEED_HOLDS_RESULT);
    }
  } else if (op == OP_ASSIGN && (after = gen_long_assign_xy(g, node, want, free)) != 0) {
  } else if (op == OP_ASSIGN || op == OP_AND_ASSIGN || op == OP_OR_ASSIGN) {
    after = gen_single_bit(g, node, want, free);
    if (after == 0) after = gen_bit_from_condition(g, node, want, free);
    if (after == 0) {
      std::uint16_t left_want = is_register_variable(*node.left) ? WANT_REGISTER : WANT_MEMORY;
      after = gen_assign(g, node, want, free, left_want);
    }
  } else if (op == OP_SHL) {
    after = gen_shift_left(g, node, want, free);
  } else if (op == OP_OR) {
    after = gen_byte_merge(g, node, want, free);
    if (after == 0) after = gen_long_xy(g, node, want, free);
    if (after == 0) after = gen_by_table(g, node, want, free, nullptr);
  } else if ((op == OP_XOR || op == OP_AND || op == OP_SHR) && (after = gen_long_xy(g, node, want, free)) != 0) {
  } else if (op == OP_SHR) {
    TypeWord own = node.source.type;
    TypeWord left_type = node.left->source.type;
    if (g.types.size_of(own) > g.types.size_of(left_type) && !is_bitfield_type(left_type)) {
      node.source.type = left_type;
      after = gen_by_table(g, node, want, free, nullptr);
      node.source.type = own;
    } else {
      after = gen_by_table(g, node, want, free, nullptr);
    }
  } else if (op == OP_POSTINC || op == OP_POSTDEC) {
    after = gen_incdec(g, node, want, free);
  } else if (op == OP_COMMA) {
    after = gen_node(g, *node.left, WANT_VOID, free, 0);
    if (after != 0) after = gen_node(g, *node.right, want, after, type);
    if (after != 0) {
      node.result = node.right->result;
      node.need |= static_cast<std::uint16_t>(node.right->need & (NEED_HOLDS_RESULT | NEED_FLAGS_VALID));
    }
  } else if (op == OP_ADD) {
    after = gen_long_xy(g, node, want, free);
    if (after == 0) after = gen_add(g, node, want, free);
    // A far pointer indexed through its extension byte is no value that a
    // class names: it is left for the indirection over it.
    if (after != 0 && is_far_index(node.result)) return static_cast<RegisterSet>(after & ~f.reserved);
  } else if (op == OP_MUL) {
    after = gen_multiply(g, node, want, free);
  } else if (op == OP_COMPARE && (after = gen_long_compare_in_place(g, node, want, free)) != 0) {
  } else if (op == OP_DIV || op == OP_MOD) {
    after = gen_divide(g, node, want, free);
  } else if (op == OP_COMPL || op == OP_NEGATION || op == OP_XOR ||
             op == OP_STRUCT_COPY || op == OP_COMPARE || op == OP_AND || op == OP_SUB) {
    after = gen_by_table(g, node, want, free, nullptr);
  } else {
    internal_error(g, "FIXOP");
  }
  if (after == 0) return 0;
  if (!is_bitfield_type(node.result.type) && !is_assignment_operator(op) && (want & MODE_ADDRESS) == 0 &&
      !same_representation(g, node.result.type, node.source.type) &&
      !same_representation(g, type, node.source.type) && (want & WANT_VOID) == 0 &&
      !(type != 0 && same_representation(g, node.result.type, type))) {
    std::uint16_t held = static_cast<std::uint16_t>(location_mode(g, node, after) & WANT_REGISTER);
    after = force_location(g, node, static_cast<std::uint16_t>(want | held), after, node.source.type);
    if (after == 0) return 0;
  }
  after = force_location(g, node, want, after, type);
  return static_cast<RegisterSet>(after & ~f.reserved);
}

}  // namespace codegen
