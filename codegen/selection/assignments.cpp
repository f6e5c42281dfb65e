#include "codegen/selection/assignments.h"

#include <array>
#include <string>

#include "codegen/generator.h"
#include "codegen/selection/code_rows.h"
#include "codegen/selection/gen_state.h"
#include "codegen/selection/selection.h"
#include "codegen/selection/selection_hooks.h"
#include "codegen/selection/special_patterns.h"
#include "codegen/selection/templates.h"
#include "codegen/trees/operators.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

// The used-once mark of a pointer's type flags (see gen_node's indirection).
constexpr SymbolFlags POINTER_USED_ONCE = 0x0800;

unsigned code_of(TypeWord type) { return type_code(type); }

bool is_word(unsigned code) { return code == TYPE_INT || code == TYPE_UINT; }

// Two types of one machine representation.
bool same_width(const Generator& g, TypeWord a, TypeWord b) {
  return g.types.representation[type_code(a)] == g.types.representation[type_code(b)];
}

// Stores into eeprom go through the writers of the run-time library: the
// destination's address in X, the value in A, pushed, in Y with c_y or in
// c_lreg. Columns: type code, near row, far row.
struct EepromStore {
  unsigned type;
  CodeRow near_row;
  CodeRow far_row;
};
constexpr std::array<EepromStore, 8> EEPROM_STORE_ROWS{{
    {TYPE_CHAR, {0x92, 0x42, 0x00, NO_HANDLER, "&LKeewrc"}, {0x92, 0x42, 0x00, NO_HANDLER, "&LKeewrcf"}},
    {TYPE_UCHAR, {0x92, 0x42, 0x00, NO_HANDLER, "&LKeewrc"}, {0x92, 0x42, 0x00, NO_HANDLER, "&LKeewrcf"}},
    {TYPE_INT, {0x95, 0x15, 0x00, NO_HANDLER, "&LKeewrw;EWx"}, {0x95, 0x15, 0x00, NO_HANDLER, "&LKeewrwf;EWx"}},
    {TYPE_UINT, {0x95, 0x15, 0x00, NO_HANDLER, "&LKeewrw;EWx"}, {0x95, 0x15, 0x00, NO_HANDLER, "&LKeewrwf;EWx"}},
    {TYPE_FAR_POINTER, {0x9C, 0x5C, 0x00, NO_HANDLER, "&LKeewrp"}, {0x9C, 0x5C, 0x00, NO_HANDLER, "&LKeewrpf"}},
    {TYPE_LONG, {0x98, 0x48, 0x00, NO_HANDLER, "&LKeewrl"}, {0x98, 0x48, 0x00, NO_HANDLER, "&LKeewrlf"}},
    {TYPE_ULONG, {0x98, 0x48, 0x00, NO_HANDLER, "&LKeewrl"}, {0x98, 0x48, 0x00, NO_HANDLER, "&LKeewrlf"}},
    {TYPE_FLOAT, {0x99, 0x49, 0x00, NO_HANDLER, "&LKeewrl"}, {0x99, 0x49, 0x00, NO_HANDLER, "&LKeewrlf"}},
}};

TreeNode* leaf_at(Generator& g, const Location& at, std::uint16_t need) {
  TreeNode* leaf = new_tree_node(g);
  leaf->source = at;
  leaf->result = at;
  leaf->need = need;
  return leaf;
}

// A field of a word or long unit whose bits lie in one byte, in memory,
// becomes a field of that byte (the unit's bytes stand high first): the byte
// rows read and update it.
void narrow_field_to_byte(Location& at) {
  unsigned code = type_code(at.type);
  if ((code != TYPE_BITS16 && code != TYPE_BITS32) || at.indirection != IND_MEMORY ||
      (at.flags & SYM_VOLATILE) != 0 || (at.space & SYM_VOLATILE) != 0)
    return;
  unsigned offset = bit_offset(at.type);
  unsigned width = bit_width(at.type);
  if (width == 0 || offset / 8 != (offset + width - 1) / 8) return;
  unsigned bytes = code == TYPE_BITS16 ? 2 : 4;
  at.offset += static_cast<std::int32_t>(bytes - 1 - offset / 8);
  at.type = make_type_word(TYPE_BITS8, offset % 8, width);
}

// A destination in plain memory: a direct address.
bool plain_memory(const Location& at) { return at.indirection == IND_MEMORY && at.reg == REG_NONE; }

// Keeps the move nesting budget balanced on every way out of gen_move.
class MoveLevel {
 public:
  explicit MoveLevel(Generator& g) : g_(g) { --g_.move_budget; }
  MoveLevel(const MoveLevel&) = delete;
  MoveLevel& operator=(const MoveLevel&) = delete;
  ~MoveLevel() { ++g_.move_budget; }

 private:
  Generator& g_;
};

}  // namespace

const CodeRow* eeprom_store_row(const Generator&, const TreeNode& node) {
  if (node.op != OP_ASSIGN) return nullptr;
  unsigned code = code_of(node.source.type);
  if (code == TYPE_DOUBLE) code = TYPE_FLOAT;
  bool far = (node.left->result.flags & LOC_FAR) != 0;
  for (const EepromStore& store : EEPROM_STORE_ROWS)
    if (store.type == code) return far ? &store.far_row : &store.near_row;
  return nullptr;
}

namespace {

bool is_floating(TypeWord type) {
  unsigned code = type_code(type);
  return code == TYPE_FLOAT || code == TYPE_DOUBLE;
}

// Whether evaluating the tree twice does what evaluating it once does.
bool free_of_effects(Generator& g, const TreeNode* node) {
  if (node == nullptr || node == g.trees.empty_node()) return true;
  if (is_assignment_operator(node->op) || is_call_operator(node->op) || node->op == OP_POSTINC ||
      node->op == OP_POSTDEC)
    return false;
  if ((node->source.flags & SYM_VOLATILE) != 0) return false;
  return free_of_effects(g, node->left) && free_of_effects(g, node->right) && free_of_effects(g, node->extra);
}

TreeNode* copy_tree(Generator& g, const TreeNode* node) {
  if (node == nullptr || node == g.trees.empty_node()) return const_cast<TreeNode*>(node);
  TreeNode* copy = new_tree_node(g);
  *copy = *node;
  copy->left = copy_tree(g, node->left);
  copy->right = copy_tree(g, node->right);
  copy->extra = copy_tree(g, node->extra);
  return copy;
}

TreeNode* cast_node(Generator& g, TypeWord type, TreeNode* operand) {
  TreeNode* cast = new_tree_node(g);
  set_tree_node(*cast, OP_CAST, type, 0, operand, g.trees.empty_node());
  return cast;
}

}  // namespace

void lower_floating_assignment(Generator& g, TreeNode& node) {
  if (node.left == nullptr || node.right == nullptr || !is_floating(node.right->source.type)) return;
  TypeWord destination = node.left->source.type;
  unsigned code = type_code(destination);
  if (is_floating(destination) || code == TYPE_STRUCT || code == 0) return;
  // The integer type the value is converted to before it is stored: a
  // bit-field's value is cut to its width by the store, from an int (char
  // and 16-bit units) or a long (32-bit units).
  TypeWord integer = static_cast<TypeWord>(code);
  if (code == TYPE_BITS8 || code == TYPE_BITS16) integer = TYPE_INT;
  else if (code == TYPE_BITS32) integer = TYPE_LONG;
  if (node.op == OP_ASSIGN) {
    if (!is_bitfield_type(destination)) return;  // the move tables convert into plain integers
    node.right = cast_node(g, integer, node.right);
    return;
  }
  std::uint8_t operation = node.op == OP_ADD_ASSIGN   ? OP_ADD
                           : node.op == OP_SUB_ASSIGN ? OP_SUB
                           : node.op == OP_MUL_ASSIGN ? OP_MUL
                           : node.op == OP_DIV_ASSIGN ? OP_DIV
                                                      : 0;
  // x op= f is x = (x's type)((float)x op f); x is read twice, which only
  // a destination without side effects allows.
  if (operation == 0 || !free_of_effects(g, node.left)) return;
  TypeWord floating = type_code(node.right->source.type);
  TreeNode* value = new_tree_node(g);
  set_tree_node(*value, operation, floating, 0, cast_node(g, floating, copy_tree(g, node.left)), node.right);
  node.op = OP_ASSIGN;
  node.right = cast_node(g, integer, value);
}

RegisterSet gen_assign(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free, std::uint16_t left_want) {
  CurrentFunction& f = g.function;
  TreeNode& left = *node.left;
  TreeNode& right = *node.right;
  if (node.source.type == 0) {
    node.source.type = left.source.type;
    node.source.space = left.source.space;
  }
  bool assign = node.op == OP_ASSIGN;
  if (assign && !is_bitfield_type(node.source.type)) {
    if (left.op == OP_INDIRECTION && (left.left->source.space & SYM_EEPROM) == 0)
      left.left->source.space |= POINTER_USED_ONCE;
    unsigned code = code_of(node.source.type);
    if (right.op == OP_INDIRECTION && (code < TYPE_LONG || code > TYPE_FLOAT))
      right.left->source.space |= POINTER_USED_ONCE;
  }
  if (left.is_leaf() && (left.source.flags & LOC_ARG_REGISTER) != 0)
    f.intact_registers &= static_cast<RegisterSet>(~(SET_A | SET_X));

  GenState snapshot;
  save_gen_state(g, snapshot);
  bool add_sub = node.op == OP_ADD_ASSIGN || node.op == OP_SUB_ASSIGN;
  if (add_sub && (want & WANT_VOID) != 0 && is_bitfield_type(left.source.type) &&
      node.source.type != left.source.type)
    node.source.type = left.source.type;

  RegisterSet after = gen_node(g, left, left_want, free, 0);
  if (after == 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  const Location destination = left.result;
  if (assign && (want & WANT_VOID) != 0 && (free & (SET_A | SET_X | SET_Y)) == (SET_A | SET_X | SET_Y)) {
    restore_gen_state(g, snapshot);
    RegisterSet special = gen_common_pointer(g, node, free);
    if (special != 0) return special;
    restore_gen_state(g, snapshot);
  }
  if (add_sub && is_word(code_of(destination.type)) && destination.reg != REG_X_EXT && destination.reg != REG_Y_EXT) {
    restore_gen_state(g, snapshot);
    RegisterSet special = gen_xy_add_sub(g, node, want, free);
    if (special != 0) return special;
    restore_gen_state(g, snapshot);
  }

  // A row with the destination in place.
  restore_gen_state(g, snapshot);
  left.result = destination;
  // Bit-fields in eeprom have rows of their own (the bit-field handlers
  // write them through the library's byte writers).
  bool eeprom = (destination.flags & SYM_EEPROM) != 0 && !is_bitfield_type(node.source.type);
  bool volatile_word = !assign && is_word(code_of(destination.type)) && (destination.flags & SYM_VOLATILE) != 0 &&
                       plain_memory(destination);
  const CodeRow* row = nullptr;
  if (eeprom) row = eeprom_store_row(g, node);
  else if (assign || !volatile_word) row = find_code_row(g, node, true, free);
  if (row != nullptr) {
    after = gen_by_table(g, node, static_cast<std::uint16_t>(want & (WANT_CONSUMABLE | WANT_VOID)), free, row);
    if (after != 0) {
      node.need |= static_cast<std::uint16_t>(left.need & NEED_HOLDS_RESULT);
      return after;
    }
    restore_gen_state(g, snapshot);
  }

  // The value computed in a register from a copy of the destination's
  // place, then stored.
  after = gen_node(g, left, left_want, free, 0);
  if (after == 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  std::uint16_t compute_want = static_cast<std::uint16_t>(want & WANT_CONSUMABLE);
  const CodeRow* in_place = nullptr;
  if (!volatile_word && !eeprom) {
    in_place = find_code_row(g, node, true, after);
    if (in_place != nullptr) compute_want |= static_cast<std::uint16_t>(want & WANT_VOID);
  }
  TreeNode copy;
  copy.source = left.result;
  copy.result = left.result;
  copy.need = static_cast<std::uint16_t>(left.need & NEED_HOLDS_RESULT);
  node.left = &copy;
  // The copy reads the destination through its pointer register, which the
  // store after the computation still needs.
  RegisterSet saved_reserved = f.reserved;
  auto reserve_pointer = [&] {
    f.reserved = saved_reserved;
    if (left.result.indirection >= IND_MEMORY && left.result.reg != REG_PUSHED_POINTER)
      f.reserved |= static_cast<RegisterSet>(register_code_mask(unpushed_register(left.result.reg)) & ~SET_STACK);
  };
  reserve_pointer();
  RegisterSet computed = gen_by_table(g, node, compute_want, after, in_place);
  if (computed == 0) {
    // The destination's pointer waits on the stack meanwhile.
    RegisterSet spilled = spill_operand(g, left, WANT_MEMORY, after);
    if (spilled != 0) {
      copy.source = left.result;
      copy.result = left.result;
      reserve_pointer();
      computed = gen_by_table(g, node, compute_want, spilled, in_place);
    }
  }
  computed = static_cast<RegisterSet>(computed & ~f.reserved);
  node.left = &left;
  f.reserved = saved_reserved;
  if (computed == 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  if (in_place != nullptr) return computed;
  if ((register_code_mask(node.result.reg) & register_code_mask(unpushed_register(left.result.reg))) != 0 ||
      left.result.reg == REG_PUSHED_POINTER)
    node.need |= NEED_HOLDS_RESULT;
  if ((want & WANT_VOID) != 0) node.need |= NEED_RELEASED;
  RegisterSet moved = gen_move(g, left, node, computed);
  if (moved == 0) restore_gen_state(g, snapshot);
  return moved;
}

RegisterSet gen_move(Generator& g, const Location& destination, TreeNode& source, RegisterSet free) {
  if (g.move_budget <= 1) {
    constexpr RegisterSet EVERYTHING = SET_ALL_REGISTERS | SET_VOID;
    if ((free & EVERYTHING) == EVERYTHING) internal_error(g, "MOVCNT");
    return 0;
  }
  MoveLevel level(g);
  TreeNode* to = leaf_at(g, destination, 0);
  TreeNode* from =
      leaf_at(g, source.result, static_cast<std::uint16_t>(source.need & (NEED_HOLDS_RESULT | NEED_RELEASED)));
  TreeNode* node = new_tree_node(g);
  set_tree_node(*node, OP_ASSIGN, destination.type, destination.space, to, from);
  std::uint16_t cls = location_mode(g, *to, free);
  std::uint16_t want = cls;
  std::uint16_t left_want = cls;
  if (cls == MODE_POINTER) {
    left_want = MODE_INDEXED;
    want = static_cast<std::uint16_t>(MODE_INDEXED | WANT_VOID);
  }
  if ((source.need & NEED_HOLDS_RESULT) != 0) want |= WANT_CONSUMABLE;
  if ((source.need & NEED_RELEASED) != 0) want |= WANT_VOID;
  RegisterSet after = gen_assign(g, *node, want, free, left_want);
  if (after == 0) return 0;
  source.result = node->result;
  source.need = static_cast<std::uint16_t>((source.need & ~NEED_HOLDS_RESULT) | (node->need & NEED_HOLDS_RESULT));
  return after;
}

RegisterSet gen_move(Generator& g, const TreeNode& destination, TreeNode& source, RegisterSet free) {
  return gen_move(g, destination.result, source, free);
}

RegisterSet gen_incdec(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  CurrentFunction& f = g.function;
  TreeNode& left = *node.left;
  TreeNode& right = *node.right;
  bool increment = node.op == OP_POSTINC;
  if (left.is_leaf() && (left.source.flags & LOC_ARG_REGISTER) != 0)
    f.intact_registers &= static_cast<RegisterSet>(~(SET_A | SET_X));
  if ((want & WANT_VOID) != 0) {
    // No old value is wanted: the update alone.
    TreeNode* update = new_tree_node(g);
    set_tree_node(*update, increment ? OP_ADD_ASSIGN : OP_SUB_ASSIGN, node.source.type, node.source.space, &left,
                  &right);
    RegisterSet done = gen_node(g, *update, WANT_VOID, free, 0);
    if (done != 0) node.result = update->result;
    return done;
  }
  // The old value of a bit-field or bit is an integer of its promoted type.
  if (is_bitfield_type(node.source.type) || code_of(node.source.type) == TYPE_BIT)
    node.source.type = code_of(node.source.type) == TYPE_BIT ? TypeWord{TYPE_UCHAR} : g.types.promote(node.source.type);
  GenState snapshot;
  save_gen_state(g, snapshot);
  bool register_variable = left.is_leaf() && left.source.indirection == IND_VALUE && left.source.reg != REG_NONE &&
                           left.source.reg != REG_STACK_SLOT;
  std::uint16_t own = register_variable ? WANT_REGISTER : 0;
  // A wide field's old value goes through XA: its pointer is better in Y.
  RegisterSet saved_prefer = f.prefer_y;
  unsigned field = code_of(left.source.type);
  if (field == TYPE_BITS16 || field == TYPE_BITS32) f.prefer_y = SET_Y;
  RegisterSet after = gen_node(g, left, static_cast<std::uint16_t>(WANT_MEMORY | own), free, 0);
  f.prefer_y = saved_prefer;
  if (after != 0) after = gen_node(g, right, MODE_CONSTANT, after, 0);
  if (after == 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  narrow_field_to_byte(left.result);
  const Location& at = left.result;
  unsigned code = code_of(at.type);
  bool far = (location_mode(g, left, after) & MODE_FAR) != 0;
  bool memory = at.indirection >= IND_MEMORY;
  std::int32_t step = right.result.offset;
  // The old value in the node's own type: a cast between char and unsigned
  // char (or int and unsigned) folded into the node keeps its signedness.
  TypeWord value_type =
      node.source.type != 0 && same_width(g, node.source.type, at.type) ? node.source.type : at.type;
  // The fast forms: the old value stays in a register that the update
  // passes through.
  if (!far && memory && is_constant_node(right)) {
    if ((code == TYPE_CHAR || code == TYPE_UCHAR) && (after & SET_A) != 0 && (want & MODE_ACCUMULATOR) != 0 &&
        !register_variable) {
      std::int32_t signed_step = increment ? step : -step;
      std::string text;
      if (signed_step == 1) text = "MBa,L;F3BL";
      else if (signed_step == -1) text = "MBa,L;F4BL";
      else if (signed_step > 1) text = "MBa,L;F1Ba,R;MBL,a;F2Ba,R";
      else text = "MBa,L;F2Ba,R;MBL,a;F1Ba,R";
      if (expand_template(g, node, text, after)) {
        node.result = Location{};
        node.result.type = value_type;
        node.result.reg = REG_A;
        node.need |= NEED_HOLDS_RESULT;
        f.intact_registers &= static_cast<RegisterSet>(~SET_A);
        return static_cast<RegisterSet>((after | register_mask(left)) & ~SET_A);
      }
      restore_gen_state(g, snapshot);
      return 0;
    }
    // The old value is left in reg, which (and any scratch register) the
    // update used.
    auto old_value_in = [&](std::uint8_t reg, RegisterSet scratch) {
      RegisterSet mask = register_code_mask(reg);
      node.result = Location{};
      node.result.type = value_type;
      node.result.reg = reg;
      node.need |= NEED_HOLDS_RESULT;
      f.intact_registers &= static_cast<RegisterSet>(~(mask | scratch));
      return static_cast<RegisterSet>((after | register_mask(left)) & ~mask);
    };
    bool direct = at.reg == REG_NONE || at.reg == REG_STACK_SLOT;
    if (is_word(code) && (after & (SET_X | SET_Y)) != 0 && (want & (MODE_INDEX_REGISTER | MODE_ADDRESS)) != 0 &&
        direct) {
      bool y = (after & SET_X) == 0 || ((f.prefer_y & SET_Y) != 0 && (after & SET_Y) != 0);
      std::string r = y ? "y" : "x";
      std::string text = "MW" + r + ",L;F" + (increment ? "1" : "2") + "W" + r + ",R;MWL," + r + ";F" +
                         (increment ? "2" : "1") + "W" + r + ",R";
      if (expand_template(g, node, text, after)) return old_value_in(y ? REG_Y : REG_X, 0);
      restore_gen_state(g, snapshot);
      return 0;
    }
    // A far pointer in the frame or outside page zero: the word through X or
    // Y, the page byte through A into the register's extension byte, which
    // keeps the old page while the new one is stored.
    bool far_slot = at.indirection == IND_MEMORY && (at.reg == REG_STACK_SLOT ||
                                                     (at.reg == REG_NONE && (at.flags & LOC_TINY) == 0));
    if (code == TYPE_FAR_POINTER && far_slot && (after & (SET_X | SET_Y)) != 0 &&
        (want & (MODE_INDEX_REGISTER | MODE_ADDRESS)) != 0) {
      bool y = (after & SET_X) == 0 || ((f.prefer_y & SET_Y) != 0 && (after & SET_Y) != 0);
      std::string r = y ? "y" : "x";
      std::string ext = y ? "c~y" : "c~x";
      bool keep_a = (after & SET_A) == 0;
      std::string add = increment ? "F1" : "F2";
      std::string back = increment ? "F2" : "F1";
      std::string text = std::string(keep_a ? "P a;" : "") + "MW" + r + ",VL;" + add + "W" + r + ",R;MWVL," + r +
                         ";M a,HL;M " + ext + ",a; " + (increment ? "adc" : "sbc") + " a,SVR;M HL,a;" + back + "W" +
                         r + ",R" + (keep_a ? ";E a" : "");
      if (expand_template(g, node, text, after)) {
        f.gen_flags |= y ? GEN_C_Y_EXTENSION : GEN_C_X_EXTENSION;
        f.extension_use |= y ? SET_Y : SET_X;
        g.run.pseudo_registers_used |= y ? PSEUDO_C_Y : PSEUDO_C_X;
        return old_value_in(y ? REG_Y_EXT : REG_X_EXT, keep_a ? 0 : SET_A);
      }
      restore_gen_state(g, snapshot);
      return 0;
    }
  }

  // The old value copied into a register, then the update as a compound
  // assignment for its effect.
  // A bit object's old value is read as the unsigned char 0 or 1.
  TypeWord type = is_bitfield_type(at.type) ? g.types.promote(at.type) : code == TYPE_BIT ? TYPE_UCHAR : at.type;
  bool small = code_of(type) < TYPE_LONG;
  bool indexed_or_far = far || (at.indirection >= IND_MEMORY && at.reg != REG_NONE && at.reg != REG_STACK_SLOT);
  // A bit object's update (bset, bres or a byte cleared and incremented)
  // leaves A alone: the old value waits there.
  std::uint16_t copy_want =
      small && code != TYPE_BIT && (after & (SET_X | SET_Y)) != 0 && !indexed_or_far ? MODE_INDEX_REGISTER
                                                                                      : WANT_REGISTER;
  if (register_variable) copy_want &= static_cast<std::uint16_t>(~(location_mode(g, left, after) & WANT_REGISTER));
  if (copy_want == 0) copy_want = WANT_REGISTER;
  TreeNode* old = leaf_at(g, at, 0);
  RegisterSet saved_reserved = f.reserved;
  if (at.indirection >= IND_MEMORY)
    f.reserved |= static_cast<RegisterSet>(register_code_mask(unpushed_register(at.reg)) & ~SET_STACK);
  RegisterSet saved_prefer_y = f.prefer_y;
  if ((g.types.size_of(at.type) == 2 || code == TYPE_FAR_POINTER) && (after & SET_Y) != 0) f.prefer_y = SET_Y;
  RegisterSet copied = force_location(g, *old, copy_want, after, type);
  if (copied == 0) {
    RegisterSet spilled = spill_operand(g, left, MODE_INDEXED, after);
    if (spilled != 0) {
      old->result = left.result;
      copied = force_location(g, *old, copy_want, spilled, type);
    }
  }
  f.prefer_y = saved_prefer_y;
  f.reserved = saved_reserved;
  if (copied != 0 && at.indirection >= IND_MEMORY)
    copied = static_cast<RegisterSet>(copied & ~register_code_mask(unpushed_register(at.reg)));
  if (copied == 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  if (is_bitfield_type(at.type) && !is_pushed_register(old->result.reg)) {
    // The field's update needs A (and X for a wide unit): the old value
    // waits on the stack.
    copied = spill_operand(g, *old, WANT_REGISTER, copied);
    if (copied == 0) {
      restore_gen_state(g, snapshot);
      return 0;
    }
  }
  TreeNode* update = new_tree_node(g);
  TreeNode* target = leaf_at(g, left.result, static_cast<std::uint16_t>(left.need & NEED_HOLDS_RESULT));
  TreeNode* amount = leaf_at(g, right.result, 0);
  set_tree_node(*update, increment ? OP_ADD_ASSIGN : OP_SUB_ASSIGN, at.type, at.space, target, amount);
  RegisterSet done = gen_node(g, *update, WANT_VOID, copied, 0);
  if (done == 0) {
    RegisterSet spilled = spill_operand(g, *old, WANT_REGISTER, copied);
    if (spilled != 0) {
      target->source = target->result = left.result;
      done = gen_node(g, *update, WANT_VOID, spilled, 0);
    }
  }
  if (done == 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  node.need &= static_cast<std::uint16_t>(~NEED_FLAGS_VALID);
  if (is_pushed_register(old->result.reg)) {
    done = restore_spilled(g, *old, done, true, nullptr);
    if (done == 0) {
      restore_gen_state(g, snapshot);
      return 0;
    }
  }
  node.result = old->result;
  if (g.types.representation[code_of(node.source.type)] == g.types.representation[code_of(old->result.type)])
    node.result.type = node.source.type;
  node.need |= NEED_HOLDS_RESULT;
  return static_cast<RegisterSet>(done & ~register_code_mask(node.result.reg));
}

}  // namespace codegen
