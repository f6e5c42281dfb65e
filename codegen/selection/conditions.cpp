#include "codegen/selection/conditions.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "codegen/function/branch_kinds.h"
#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/reader/names.h"
#include "codegen/selection/assignments.h"
#include "codegen/selection/gen_state.h"
#include "codegen/selection/selection.h"
#include "codegen/selection/special_patterns.h"
#include "codegen/selection/templates.h"
#include "codegen/trees/operators.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

// The relations: the long kinds of the conditions.
constexpr std::uint8_t JRSLT = 0x8D;
constexpr std::uint8_t JRSLE = 0x8E;
constexpr std::uint8_t JRSGT = 0x88;
constexpr std::uint8_t JRSGE = 0x87;
constexpr std::uint8_t JREQ = 0x8A;
constexpr std::uint8_t JRNE = 0x8F;
constexpr std::uint8_t JRULT = 0xA8;
constexpr std::uint8_t JRULE = 0xA9;
constexpr std::uint8_t JRUGT = 0xAA;
constexpr std::uint8_t JRUGE = 0xAB;
constexpr std::uint8_t NO_RELATION = 0;

// The relational operators in the order of the tables below them.
constexpr std::array<std::uint8_t, 6> RELATIONAL_OPERATORS{OP_LT, OP_LE, OP_GT, OP_GE, OP_EQ, OP_NE};
//                                                            <      <=     >      >=     ==    !=
constexpr std::array<std::uint8_t, 6> JUMP_WHEN_TRUE{JRSLT, JRSLE, JRSGT, JRSGE, JREQ, JRNE};
constexpr std::array<std::uint8_t, 6> JUMP_WHEN_FALSE{JRSGE, JRSGT, JRSLE, JRSLT, JRNE, JREQ};

// By the position of a relation in JUMP_WHEN_TRUE.
constexpr std::array<std::uint8_t, 6> SWAPPED_RELATION{JRSGT, JRSGE, JRSLT, JRSLE, JREQ, JRNE};
constexpr std::array<std::uint8_t, 6> UNSIGNED_RELATION{JRULT, JRULE, JRUGT, JRUGE, JREQ, JRNE};
// An unsigned value against 0: never below, at most 0 when equal, above
// when not equal, always at least 0.
constexpr std::array<std::uint8_t, 6> UNSIGNED_AGAINST_ZERO{RELATION_NEVER, JREQ, JRNE, RELATION_ALWAYS, JREQ, JRNE};

// The relation to branch on when the flags come from a compare that took
// one off the difference (the node is marked NEED_SECONDARY): what was
// "at most" is now "below".
struct SecondaryRelation {
  std::uint8_t relation;
  std::uint8_t replacement;
};
constexpr std::array<SecondaryRelation, 10> SECONDARY_RELATION_TABLE{{
    {JRSGE, NO_RELATION},
    {JRSGT, JRSGE},
    {JRSLE, JRSLT},
    {JRSLT, NO_RELATION},
    {JRNE, JRULT},
    {JREQ, JRUGE},
    {JRUGE, NO_RELATION},
    {JRUGT, JRUGE},
    {JRULE, JRULT},
    {JRULT, NO_RELATION},
}};

std::uint8_t secondary_relation(std::uint8_t relation) {
  for (const SecondaryRelation& row : SECONDARY_RELATION_TABLE)
    if (row.relation == relation) return row.replacement;
  return NO_RELATION;
}

int relation_position(std::uint8_t relation) {
  for (std::size_t i = 0; i < JUMP_WHEN_TRUE.size(); ++i)
    if (JUMP_WHEN_TRUE[i] == relation) return static_cast<int>(i);
  return -1;
}

int operator_position(std::uint8_t op) {
  for (std::size_t i = 0; i < RELATIONAL_OPERATORS.size(); ++i)
    if (RELATIONAL_OPERATORS[i] == op) return static_cast<int>(i);
  return -1;
}

bool is_signed_order(std::uint8_t relation) {
  return relation == JRSLT || relation == JRSLE || relation == JRSGT || relation == JRSGE;
}

bool is_unsigned_code(unsigned code) {
  return code == TYPE_UCHAR || code == TYPE_UINT || code == TYPE_ULONG || code == TYPE_BITS8 ||
         code == TYPE_FAR_POINTER;
}

bool is_increment(std::uint8_t op) { return op == OP_POSTINC || op == OP_POSTDEC; }

bool is_modifying(std::uint8_t op) {
  return is_assignment_operator(op) || op == OP_NEG_SELF || op == OP_COMPL_SELF || is_increment(op) ||
         op == OP_STRUCT_COPY;
}

bool is_volatile_access(const TreeNode& node) {
  return (node.is_leaf() || node.op == OP_INDIRECTION) && node.source.indirection > 0 &&
         (node.source.flags & SYM_VOLATILE) != 0;
}

bool has_effects(const TreeNode* node) {
  if (node == nullptr) return false;
  if (is_call_operator(node->op) || is_modifying(node->op) || is_volatile_access(*node)) return true;
  if (node->is_leaf()) return false;
  return has_effects(node->left) || has_effects(node->right) || has_effects(node->extra);
}

bool is_zero_constant(const TreeNode& node) { return is_constant_node(node) && node.source.offset == 0; }

// A constant's value as the comparison type holds it.
std::int64_t value_as(std::int32_t value, unsigned code) {
  switch (code) {
    case TYPE_CHAR: return static_cast<std::int8_t>(value);
    case TYPE_UCHAR:
    case TYPE_BITS8: return static_cast<std::uint8_t>(value);
    case TYPE_INT: return static_cast<std::int16_t>(value);
    case TYPE_UINT:
    case TYPE_BITS16: return static_cast<std::uint16_t>(value);
    case TYPE_ULONG:
    case TYPE_BITS32: return static_cast<std::uint32_t>(value);
    case TYPE_FAR_POINTER: return static_cast<std::uint32_t>(value) & 0xFFFFFFu;
    default: return value;
  }
}

// The largest value of a comparison type.
std::int64_t largest_value(unsigned code) {
  switch (code) {
    case TYPE_CHAR: return 0x7F;
    case TYPE_UCHAR:
    case TYPE_BITS8: return 0xFF;
    case TYPE_INT: return 0x7FFF;
    case TYPE_UINT:
    case TYPE_BITS16: return 0xFFFF;
    case TYPE_LONG: return 0x7FFFFFFF;
    case TYPE_FAR_POINTER: return 0xFFFFFF;
    default: return 0xFFFFFFFF;
  }
}

bool relation_holds(std::uint8_t relation, std::int64_t difference) {
  switch (relation) {
    case JRSGE: return difference >= 0;
    case JRSGT: return difference > 0;
    case JREQ: return difference == 0;
    case JRSLT: return difference < 0;
    case JRSLE: return difference <= 0;
    default: return difference != 0;
  }
}

std::string padded(std::string_view mnemonic) {
  std::string text(mnemonic);
  while (text.size() < 6) text += CODE_FILLER;
  return text;
}

// The in-line unconditional jump: "jp" or "jpf" by the section crossing
// of the output so far, padded so that "jra" can overwrite it in place.
void write_jump(Generator& g, std::uint16_t label) {
  CurrentFunction& f = g.function;
  f.code_size += LONG_JUMP_SIZE;
  note_local_jump(g, LOCAL_JUMP_UNCONDITIONAL, label);
  append_code_text(g, " " + padded(g.run.scross_off ? "jp" : "jpf") + " " + label_text(label) + ";");
}

void define_label(Generator& g, std::uint16_t label) {
  note_local_jump(g, LOCAL_JUMP_LABEL, label);
  append_code_text(g, label_text(label) + ":;");
}

void emit(Generator& g, std::string_view text, std::uint32_t size) {
  append_code_text(g, text);
  g.function.code_size += size;
}

// The size of a value that the code of a compared tree left pushed.
std::int32_t pushed_value_size(const Location& at) {
  std::uint8_t reg = unpushed_register(at.reg);
  if (reg == REG_X_EXT || reg == REG_Y_EXT) return 3;
  if (at.reg == REG_PUSHED_POINTER) return (at.aux & 1) != 0 ? 3 : 2;
  if (reg == REG_X || reg == REG_Y || reg == REG_XA) return 2;
  if (reg == REG_C_LREG) return 4;
  return 1;
}

// Whether the flags that a tree's own code leaves can decide a test against
// 0: the value is a plain integer and its code is not an assignment, call or
// conversion. For a signed order only the logic operations qualify, since
// they leave V as rvf cleared it; arithmetic sets V for the unwrapped result.
bool flags_of_tree_usable(const TreeNode& tree, std::uint8_t relation) {
  if (tree.is_leaf() || tree.op == OP_CAST || tree.op == OP_INDIRECTION || is_call_operator(tree.op) ||
      is_modifying(tree.op) || operator_position(tree.op) >= 0 || tree.op == OP_NOT || tree.op == OP_LOGAND ||
      tree.op == OP_LOGOR || tree.op == OP_COND || tree.op == OP_COMMA)
    return false;
  unsigned code = type_code(tree.source.type);
  if (code == TYPE_NONE || code > TYPE_UINT || code == TYPE_BITS16) return false;
  if (!is_signed_order(relation)) return true;
  return tree.op == OP_AND || tree.op == OP_OR || tree.op == OP_XOR || tree.op == OP_COMPL;
}

// Whether a tree reads a volatile object (or through a pointer to one).
bool reads_volatile(const TreeNode& node) {
  if (((node.source.flags | node.source.space) & SYM_VOLATILE) != 0) return true;
  if (node.left != nullptr && reads_volatile(*node.left)) return true;
  if (node.extra != nullptr && reads_volatile(*node.extra)) return true;
  return ir::op_has_right(node.op) && node.right != nullptr && reads_volatile(*node.right);
}

// Restores the local-jump list and recording flag of an enclosing
// condition when one condition's value code is done.
class LocalJumpScope {
 public:
  explicit LocalJumpScope(Generator& g) : g_(g) {
    saved_.swap(g.function.local_jumps);
    saved_recording_ = g.function.recording_jumps;
  }
  LocalJumpScope(const LocalJumpScope&) = delete;
  LocalJumpScope& operator=(const LocalJumpScope&) = delete;
  ~LocalJumpScope() {
    g_.function.local_jumps.swap(saved_);
    g_.function.recording_jumps = saved_recording_;
  }

 private:
  Generator& g_;
  std::vector<LocalJump> saved_;
  bool saved_recording_ = false;
};

TreeNode* constant_leaf(Generator& g, TypeWord type, std::int32_t value) {
  TreeNode* leaf = new_tree_node(g);
  leaf->source.type = type;
  leaf->source.offset = value;
  leaf->result = leaf->source;
  return leaf;
}

std::uint16_t gen_jump_if(Generator& g, bool when_true, TreeNode* tree, std::uint16_t here, std::uint16_t target,
                          RegisterSet free);

// A bit-field of up to 8 bits within one byte of a leaf at a fixed place
// (an address, or a frame slot in short reach): that byte and the field's
// lowest bit in it. Far and eeprom units are reached otherwise.
struct FieldByte {
  Location byte;
  unsigned bit = 0;
};

std::optional<FieldByte> field_byte(Generator& g, const TreeNode& node) {
  const Location& at = node.source;
  if (!node.is_leaf() || !is_bitfield_type(at.type) || at.indirection != IND_MEMORY) return std::nullopt;
  if (at.reg != REG_NONE && at.reg != REG_STACK_SLOT) return std::nullopt;
  if ((at.flags & (LOC_FAR | SYM_EEPROM)) != 0 || (at.space & (SYM_FAR | SYM_EEPROM)) != 0) return std::nullopt;
  if ((node_mode(g, node, 0) & (MODE_DIRECT | MODE_STACK)) == 0) return std::nullopt;
  unsigned offset = bit_offset(at.type);
  unsigned width = bit_width(at.type);
  if (width > 8 || offset % 8 + width > 8) return std::nullopt;
  unsigned code = type_code(at.type);
  unsigned bytes = code == TYPE_BITS8 ? 1 : code == TYPE_BITS16 ? 2 : 4;
  FieldByte place;
  place.byte = at;
  place.byte.type = TYPE_UCHAR;
  // Units lie most significant byte first.
  place.byte.offset += static_cast<std::int32_t>(bytes - 1 - offset / 8);
  place.bit = offset % 8;
  return place;
}

// "==" or "!=" of two bit-fields of one width: the left field's byte in A,
// its field moved onto the right field's bits (a swap moves four at once;
// two rotations through the carry move seven), xor with the right byte,
// and bcp with the field's mask leaves Z set when they are equal.
bool gen_bitfield_compare(Generator& g, TreeNode& compare, RegisterSet free) {
  if ((free & SET_A) == 0) return false;
  std::optional<FieldByte> left = field_byte(g, *compare.left);
  std::optional<FieldByte> right = left ? field_byte(g, *compare.right) : std::nullopt;
  if (!right) return false;
  unsigned width = bit_width(compare.left->source.type);
  if (width != bit_width(compare.right->source.type)) return false;
  // A short address or frame slot takes one byte, a long address two.
  auto load_size = [](const Location& at) -> std::uint32_t { return at.reg == REG_NONE ? 3 : 2; };
  emit(g, " ld a," + operand_text(g, left->byte, 0, OperandMode::byte) + ";", load_size(left->byte));
  int distance = static_cast<int>(left->bit) - static_cast<int>(right->bit);
  std::string_view toward_right = distance > 0 ? " srl a;" : " sll a;";
  int steps = distance > 0 ? distance : -distance;
  if (steps == 7) {
    emit(g, distance > 0 ? " rlc a; rlc a;" : " rrc a; rrc a;", 2);
    steps = 0;
  } else if (steps >= 4) {
    emit(g, " swap a;", 1);
    steps -= 4;
  }
  for (int k = 0; k < steps; ++k) emit(g, toward_right, 1);
  emit(g, " xor a," + operand_text(g, right->byte, 0, OperandMode::byte) + ";", load_size(right->byte));
  unsigned mask = ((1u << width) - 1) << right->bit;
  emit(g, " bcp a,#" + std::to_string(mask) + ";", 2);
  compare.need |= NEED_FLAGS_VALID;
  g.function.intact_registers &= static_cast<RegisterSet>(~SET_A);
  return true;
}

bool is_relational(std::uint8_t op) { return operator_position(op) >= 0; }

bool is_condition(const TreeNode& node) {
  return is_relational(node.op) || node.op == OP_NOT || node.op == OP_LOGAND || node.op == OP_LOGOR;
}

// "==" or "!=" of two one-bit places, by btjt and btjf on both bits: the
// first bit picks which test of the second decides.
void gen_bit_compare_branch(Generator& g, const BranchTarget& target, bool equal, const BitPlace& left,
                            const BitPlace& right) {
  CurrentFunction& f = g.function;
  auto text_of = [&](const BitPlace& place) {
    std::string text = operand_text(g, place.byte, 0, OperandMode::byte);
    if (place.bit != BitPlace::OBJECT) text += ",#" + std::to_string(place.bit);
    return text;
  };
  std::string first = text_of(left);
  std::string second = text_of(right);
  std::uint16_t second_test = new_label(g);
  std::uint16_t end = new_label(g);
  // A bit test and branch: prefix, opcode, address and displacement.
  constexpr std::uint32_t BIT_BRANCH_SIZE = 5;
  std::string when_left_set = equal ? " btjt " : " btjf ";
  std::string when_left_clear = equal ? " btjf " : " btjt ";
  std::uint32_t start = g.code.buffer.fragment_start;
  std::uint32_t size_before = f.code_size;
  emit(g, " btjf " + first + "," + label_text(second_test) + ";", BIT_BRANCH_SIZE);
  if (!target.slot) {
    emit(g, when_left_set + second + "," + label_text(target.label) + ";", BIT_BRANCH_SIZE);
    emit(g, " jra " + label_text(end) + ";", SHORT_BRANCH_SIZE);
    append_code_text(g, label_text(second_test) + ":;");
    emit(g, when_left_clear + second + "," + label_text(target.label) + ";", BIT_BRANCH_SIZE);
    append_code_text(g, label_text(end) + ":;");
    return;
  }
  // Each test that leaves for the target ends a fragment; a branch node
  // adds the target's label to its text.
  auto branch = [&](std::string_view test) {
    emit(g, std::string(test) + second + ",", BIT_BRANCH_SIZE - 1);
    end_code_fragment(g, start, f.code_size - size_before);
    append_code_node(g, NODE_TEXT_BRANCH, target.block, 1);
    ++g.code.blocks[static_cast<std::size_t>(target.block)].refs;
    start = g.code.buffer.fragment_start;
    size_before = f.code_size;
  };
  branch(when_left_set);
  emit(g, " jra " + label_text(end) + ";", SHORT_BRANCH_SIZE);
  append_code_text(g, label_text(second_test) + ":;");
  branch(when_left_clear);
  append_code_text(g, label_text(end) + ":;");
  end_code_fragment(g, start, f.code_size - size_before);
}

}  // namespace

bool selects_one_and_zero(const TreeNode& node, bool& inverted) {
  if (node.op != OP_COND || node.extra == nullptr || node.right == nullptr) return false;
  if (!is_constant_node(*node.extra) || !is_constant_node(*node.right)) return false;
  std::int32_t then_value = node.extra->source.offset;
  std::int32_t else_value = node.right->source.offset;
  if (then_value == 1 && else_value == 0) inverted = false;
  else if (then_value == 0 && else_value == 1) inverted = true;
  else return false;
  return true;
}

std::optional<BitPlace> direct_bit_place(const TreeNode& node, bool whole_integer) {
  const Location& at = node.source;
  if (!node.is_leaf() || at.indirection != IND_MEMORY || at.reg != REG_NONE) return std::nullopt;
  // The bit instructions reach neither far memory nor, without the
  // library's writers, eeprom.
  if ((at.flags & (LOC_FAR | SYM_EEPROM)) != 0 || (at.space & (SYM_FAR | SYM_EEPROM)) != 0) return std::nullopt;
  BitPlace place;
  place.byte = at;
  place.byte.type = TYPE_UCHAR;
  unsigned code = type_code(at.type);
  if (code == TYPE_BIT) {
    if ((at.flags & LOC_BIT) == 0 && !is_bit_symbol(at.name)) return std::nullopt;
    place.bit = BitPlace::OBJECT;
    return place;
  }
  if (is_bitfield_type(at.type) && bit_width(at.type) == 1) {
    unsigned bytes = code == TYPE_BITS8 ? 1 : code == TYPE_BITS16 ? 2 : 4;
    unsigned offset = bit_offset(at.type);
    place.byte.offset += static_cast<std::int32_t>(bytes - 1 - offset / 8);
    place.bit = static_cast<int>(offset % 8);
    return place;
  }
  if (whole_integer && code >= TYPE_CHAR && code <= TYPE_UINT && code != TYPE_BITS16) {
    // Bit 0 of the value: in its last byte.
    if (code == TYPE_INT || code == TYPE_UINT) place.byte.offset += 1;
    place.bit = 0;
    return place;
  }
  return std::nullopt;
}

std::string bit_operand_template(const BitPlace& place, char letter) {
  std::string text(1, letter);
  if (place.bit != BitPlace::OBJECT) text += ",#" + std::to_string(place.bit);
  return text;
}

RegisterSet gen_bit_from_condition(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  if ((want & WANT_VOID) == 0 || node.left == nullptr || node.right == nullptr) return 0;
  bool assign = node.op == OP_ASSIGN;
  bool or_assign = node.op == OP_OR_ASSIGN;
  if (!assign && !or_assign && node.op != OP_AND_ASSIGN) return 0;
  std::optional<BitPlace> place = direct_bit_place(*node.left, or_assign);
  if (!place) return 0;
  TreeNode* condition = node.right;
  bool inverted = false;
  if (selects_one_and_zero(*condition, inverted)) condition = condition->left;
  else if (!is_condition(*condition)) return 0;
  CurrentFunction& f = g.function;
  auto everything = static_cast<RegisterSet>(f.statement_registers | SET_VOID);
  if ((free & everything) != everything) return 0;

  // The destination is at a fixed address: no code of the condition can
  // move it.
  TreeNode* destination = new_tree_node(g);
  destination->result = place->byte;
  TreeNode* holder = new_tree_node(g);
  holder->left = destination;
  holder->right = destination;
  std::string bit = bit_operand_template(*place, 'L');

  LocalJumpScope scope(g);
  f.recording_jumps = true;
  // The value stored is 1 when the condition holds, unless inverted: the
  // jump around a bset is taken when the value is 0, around a bres when 1.
  bool clears = node.op == OP_AND_ASSIGN;
  std::uint16_t skip = gen_jump_if(g, clears != inverted, condition, 0, 0, free);
  if (skip == 0) return 0;
  if (!expand_template(g, *holder, std::string(clears ? " bres " : " bset ") + bit, free)) return 0;
  if (assign) {
    std::uint16_t end = new_label(g);
    emit(g, " jra " + label_text(end) + ";", SHORT_BRANCH_SIZE);
    define_label(g, skip);
    if (!expand_template(g, *holder, " bres " + bit, free)) return 0;
    define_label(g, end);
  } else {
    define_label(g, skip);
  }
  shorten_local_jumps(g);
  node.result = Location{};
  return free;
}

void AdjustedConstant::restore() {
  if (node == nullptr) return;
  node->source.offset = value;
  node->source.type = type;
  node = nullptr;
}

unsigned comparison_result_type(const TreeNode& left, const TreeNode& right) {
  unsigned l = type_code(left.source.type);
  unsigned r = type_code(right.source.type);
  if (l == TYPE_BITS8) {
    bool keep = (r == TYPE_UCHAR && is_constant_node(right)) || r == TYPE_CHAR;
    return keep ? TYPE_BITS8 : r;
  }
  return l > r ? l : r;
}

std::uint8_t canonicalise_comparison(Generator& g, TreeNode& compare, TreeNode* left, TreeNode* right,
                                     std::uint8_t relation, AdjustedConstant& adjusted) {
  int position = relation_position(relation);
  if (position < 0) internal_error(g, "BAD RELATION");
  if (is_constant_node(*left) && is_constant_node(*right)) {
    // Both values as the comparison's type holds them, so that an unsigned
    // long above 0x7FFFFFFF or a negative constant against an unsigned one
    // compares as the type does.
    unsigned code = comparison_result_type(*left, *right);
    std::int64_t difference = value_as(left->source.offset, code) - value_as(right->source.offset, code);
    return relation_holds(relation, difference) ? RELATION_ALWAYS : RELATION_NEVER;
  }
  unsigned code = comparison_result_type(*left, *right);
  bool swap = false;
  if (is_constant_node(*left)) {
    swap = true;
  } else if (left->is_leaf() && !right->is_leaf()) {
    swap = !(right->op == OP_CAST && is_address_leaf(*right->left));
  } else if (left->is_leaf() && right->is_leaf()) {
    swap = (right->source.flags & LOC_ARG_REGISTER) != 0 && argument_register_intact(g);
  }
  if (!swap && !is_constant_node(*right) && code >= TYPE_LONG && code <= TYPE_FLOAT &&
      type_code(right->source.type) < TYPE_LONG)
    swap = true;
  if (swap) {
    std::swap(left, right);
    relation = SWAPPED_RELATION[static_cast<std::size_t>(position)];
    position = relation_position(relation);
  }

  unsigned left_code = type_code(left->source.type);
  if (left_code == TYPE_BITS8) left_code = TYPE_UCHAR;
  if (is_constant_node(*right) && left_code < TYPE_FLOAT) {
    std::int32_t value = right->source.offset;
    adjusted.node = right;
    adjusted.value = value;
    adjusted.type = right->source.type;
    // A char operand takes a constant that it can hold in its own type.
    if (left_code == TYPE_UCHAR && value >= 0 && value <= 255 && type_code(right->source.type) != TYPE_UCHAR)
      right->source.type = with_type_code(right->source.type, TYPE_UCHAR);
    else if (left_code == TYPE_CHAR && value >= -128 && value <= 127 && type_code(right->source.type) != TYPE_CHAR)
      right->source.type = with_type_code(right->source.type, TYPE_CHAR);
    code = comparison_result_type(*left, *right);
    if (relation == JRSLE || relation == JRSGT) {
      std::int64_t v = value_as(value, code);
      if (v == largest_value(code)) {
        // Nothing lies above the largest value: the constant plus one would
        // wrap, so the comparison is decided here.
        return relation == JRSLE ? RELATION_ALWAYS : RELATION_NEVER;
      }
      bool keep = v == 0 || ((value & 0xFF) == 0xFF && code <= TYPE_UCHAR) || (value == 0x7FFF && code <= TYPE_UINT);
      if (!keep) {
        right->source.offset = static_cast<std::int32_t>(v + 1);
        relation = relation == JRSLE ? JRSLT : JRSGE;
        position = relation_position(relation);
      }
    }
  }
  if (is_unsigned_code(code)) {
    relation = is_zero_constant(*right) ? UNSIGNED_AGAINST_ZERO[static_cast<std::size_t>(position)]
                                        : UNSIGNED_RELATION[static_cast<std::size_t>(position)];
  }
  set_tree_node(compare, OP_COMPARE, static_cast<TypeWord>(code), 0, left, right);
  return relation;
}

bool gen_compare_branch(Generator& g, const BranchTarget& target, std::uint8_t relation, TreeNode* left,
                        TreeNode* right, RegisterSet free) {
  CurrentFunction& f = g.function;
  std::uint32_t start = g.code.buffer.fragment_start;
  std::uint32_t size_before = f.code_size;
  TreeNode* compare = new_tree_node(g);
  AdjustedConstant adjusted;
  relation = canonicalise_comparison(g, *compare, left, right, relation, adjusted);
  if (relation == RELATION_NEVER || relation == RELATION_ALWAYS) {
    adjusted.restore();
    // Only the operands' effects remain; a constant has none.
    TreeNode* operand = is_constant_node(*left) ? right : left;
    if (!gen_for_effect(g, operand, free)) return false;
    if (target.slot) {
      if (code_end(g) > start) end_code_fragment(g, start, f.code_size - size_before);
      append_code_node(g, NODE_DELETED, NO_BLOCK, 0);
      if (relation == RELATION_ALWAYS) append_jump(g, target.block);
    } else if (relation == RELATION_ALWAYS) {
      write_jump(g, target.label);
    }
    return true;
  }
  left = compare->left;
  right = compare->right;
  if (relation == JREQ || relation == JRNE) {
    std::optional<BitPlace> left_bit = direct_bit_place(*left, false);
    std::optional<BitPlace> right_bit = left_bit ? direct_bit_place(*right, false) : std::nullopt;
    if (right_bit) {
      adjusted.restore();
      gen_bit_compare_branch(g, target, relation == JREQ, *left_bit, *right_bit);
      return true;
    }
  }
  GenState snapshot;
  save_gen_state(g, snapshot);
  std::int32_t temp_offset = f.temp_offset;
  bool signed_order = is_signed_order(relation);

  // Against 0, the code of the tree itself may leave the flags. A char or
  // int "and" with a constant is generated without its value (type 0
  // selects the void-context rows, such as bcp on the one byte a mask
  // reaches); other operations leave their value, which is dropped.
  if (is_zero_constant(*right) && flags_of_tree_usable(*left, relation)) {
    if (signed_order) emit(g, " rvf;", 1);
    TypeWord type = left->source.type;
    // The void-context rows take the and-ed operand from memory or A: a
    // constant there (a cast of one included) has no such place.
    const TreeNode* masked = left->op == OP_AND ? left->left : nullptr;
    while (masked != nullptr && masked->op == OP_CAST) masked = masked->left;
    // An int operand must stay in memory and the mask must reach one byte
    // of it: the int rows without a value test that byte there, and have no
    // form for a value in X or Y or for a mask across both bytes. A volatile
    // int is read whole, as written.
    std::int32_t mask = left->right->source.offset & 0xFFFF;
    bool in_memory = masked != nullptr && ((mask & 0xFF00) == 0 || (mask & 0x00FF) == 0) && !reads_volatile(*masked) && ((masked->is_leaf() && node_register(*masked) == 0 &&
                                             !((masked->source.flags & LOC_ARG_REGISTER) != 0 &&
                                               argument_register_intact(g))) ||
                                           masked->op == OP_INDIRECTION);
    bool without_value = masked != nullptr && is_constant_node(*left->right) && !is_address_leaf(*masked) &&
                         (type_code(type) <= TYPE_UCHAR || (type_code(type) <= TYPE_UINT && in_memory));
    if (without_value) left->source.type = 0;
    RegisterSet after = gen_node(g, *left, 0x219E, free, 0);
    left->source.type = type;
    if (after == 0) {
      adjusted.restore();
      if (f.frame_overflow != 0) return false;
      internal_error(g, "X ? 0");
    }
    bool usable = (left->need & NEED_FLAGS_VALID) != 0;
    // A result in the carry has no form for a signed order: the value is
    // then compared like any other.
    if (usable && (left->need & NEED_SECONDARY) != 0 && secondary_relation(relation) == NO_RELATION) usable = false;
    if (usable) {
      compare->need |= static_cast<std::uint16_t>(left->need & (NEED_FLAGS_VALID | NEED_SECONDARY));
      if (is_pushed_register(left->result.reg)) {
        std::int32_t size = pushed_value_size(left->result);
        f.push_depth -= size;
        if (size == 2 && (after & SET_X) != 0) emit(g, " popw x;", 1);
        else if (size == 1 && (after & SET_A) != 0) emit(g, " pop a;", 1);
        else emit(g, " addw sp,#" + std::to_string(size) + ";", 2);
      }
    } else {
      restore_gen_state(g, snapshot);
    }
  } else if (relation == JREQ || relation == JRNE) {
    gen_bitfield_compare(g, *compare, free);
  }

  // A compare nested in this one's operands sets its own need while they are
  // generated; the enclosing compare's rows must see the enclosing need again.
  struct RelationNeed {
    std::uint32_t& need;
    std::uint32_t outer;
    ~RelationNeed() { need = outer; }
  } keep_outer{f.relation_need, f.relation_need};
  f.relation_need = branch_kind(relation)->size_byte & static_cast<std::uint8_t>(~BRANCH_SIZE_MASK);
  if ((compare->need & NEED_FLAGS_VALID) == 0) {
    if (signed_order) emit(g, " rvf;", 1);
    RegisterSet after = gen_node(g, *compare, WANT_VOID, free, 0);
    if (after == 0) {
      adjusted.restore();
      if (f.frame_overflow != 0) return false;
      internal_error(g, "X ? Y");
    }
  }
  if ((compare->need & NEED_FLAGS_VALID) == 0) internal_error(g, "NO CC");
  if ((compare->need & NEED_SECONDARY) != 0) {
    relation = secondary_relation(relation);
    if (relation == NO_RELATION) internal_error(g, "SECOPS");
  }
  f.temp_offset = temp_offset;
  adjusted.restore();

  const BranchKind* kind = branch_kind(relation);
  auto size = static_cast<std::uint32_t>(kind->size_byte & BRANCH_SIZE_MASK);
  if (!target.slot) {
    f.code_size += size;
    note_local_jump(g, kind->position, target.label);
    append_code_text(g, " " + padded(kind->mnemonic) + " " + label_text(target.label) + ";");
    return true;
  }
  end_code_fragment(g, start, f.code_size - size_before);
  append_code_node(g, relation, target.block, size);
  ++g.code.blocks[static_cast<std::size_t>(target.block)].refs;
  return true;
}

namespace {

std::uint16_t gen_jump_if(Generator& g, bool when_true, TreeNode* tree, std::uint16_t here, std::uint16_t target,
                          RegisterSet free) {
  if (target == 0) target = new_label(g);
  while (tree->op == OP_COMMA) {
    if (!gen_for_effect(g, tree->left, free)) return 0;
    tree = tree->right;
  }
  std::uint8_t op = tree->op;
  if (op == OP_NOT) return gen_jump_if(g, !when_true, tree->left, here, target, free);
  bool conjunction = op == OP_LOGAND;
  if (conjunction || op == OP_LOGOR) {
    // When the operator's sense matches the jump's (&& jumping on false,
    // || on true), both operands jump to the target; otherwise the left
    // one jumps past the whole test when it decides the opposite.
    if (conjunction != when_true) {
      if (gen_jump_if(g, when_true, tree->left, 0, target, free) == 0) return 0;
      if (gen_jump_if(g, when_true, tree->right, here, target, free) == 0) return 0;
      return target;
    }
    std::uint16_t past = here != 0 ? here : new_label(g);
    if (gen_jump_if(g, !when_true, tree->left, 0, past, free) == 0) return 0;
    if (gen_jump_if(g, when_true, tree->right, past, target, free) == 0) return 0;
    return target;
  }
  BranchTarget to{false, NO_BLOCK, target};
  int position = operator_position(op);
  bool done = false;
  if (position >= 0) {
    std::uint8_t relation = (when_true ? JUMP_WHEN_TRUE : JUMP_WHEN_FALSE)[static_cast<std::size_t>(position)];
    done = gen_compare_branch(g, to, relation, tree->left, tree->right, free);
  } else {
    unsigned code = type_code(tree->source.type);
    TypeWord zero_type = code <= TYPE_ULONG && code != TYPE_BITS16 ? with_type_code(0, code) : TypeWord{TYPE_UCHAR};
    if (code == TYPE_NONE) zero_type = TYPE_UCHAR;
    done = gen_compare_branch(g, to, when_true ? JRNE : JREQ, tree, constant_leaf(g, zero_type, 0), free);
  }
  if (!done) return 0;
  if (here != 0) define_label(g, here);
  return target;
}

// The register that receives a condition's value, by the node's type.
Location init_result_location(Generator& g, TreeNode& node) {
  unsigned code = type_code(node.source.type);
  if (code > TYPE_UCHAR) code = g.types.promotion[code];
  Location result;
  result.type = static_cast<TypeWord>(code);
  if (code == TYPE_FAR_POINTER || (is_struct_type(node.source.type) && (node.source.space & SYM_FAR) != 0)) {
    result.type = TYPE_FAR_POINTER;
    result.reg = REG_X_EXT;
    g.function.extension_use |= SET_X;
  } else if (is_struct_type(node.source.type) || (code > TYPE_UCHAR && code <= TYPE_UINT)) {
    result.type = is_struct_type(node.source.type) ? TypeWord{TYPE_UINT} : static_cast<TypeWord>(code);
    result.reg = REG_X;
  } else if (code <= TYPE_UCHAR || code == TYPE_BIT || code == TYPE_BITS8) {
    result.type = code == TYPE_NONE || code == TYPE_BIT || code == TYPE_BITS8 ? TypeWord{TYPE_UCHAR}
                                                                                : static_cast<TypeWord>(code);
    result.reg = REG_A;
  } else {
    result.reg = REG_C_LREG;
  }
  g.function.intact_registers &= static_cast<RegisterSet>(~register_code_mask(result.reg));
  node.need |= NEED_HOLDS_RESULT;
  return result;
}

// One value tree of a condition into the result register. False after a
// frame overflow; any other failure ends the run with the given text.
bool gen_value_branch(Generator& g, TreeNode& value, const Location& result, bool bitfield_value, RegisterSet free,
                      const char* failure) {
  std::uint16_t want = 0x219A;
  if ((result.reg == REG_A || result.reg == REG_XA) && !bitfield_value) want = MODE_ACCUMULATOR;
  else if (result.reg == REG_X || result.reg == REG_X_EXT) want = 0x211A;
  RegisterSet after = gen_node(g, value, want, free, result.type);
  if (after != 0) after = gen_move(g, result, value, after);
  if (after != 0) return true;
  if (g.function.frame_overflow != 0) return false;
  internal_error(g, failure);
}

}  // namespace

std::uint16_t gen_jump_if_false(Generator& g, TreeNode* tree, std::uint16_t target, std::uint16_t here,
                                RegisterSet free) {
  return gen_jump_if(g, false, tree, here, target, free);
}

std::uint16_t gen_jump_if_true(Generator& g, TreeNode* tree, std::uint16_t here, std::uint16_t target,
                               RegisterSet free) {
  return gen_jump_if(g, true, tree, here, target, free);
}

RegisterSet gen_condition_value(Generator& g, TreeNode& node, TreeNode* condition, TreeNode* then_tree,
                                TreeNode* else_tree, std::uint16_t want, RegisterSet free) {
  CurrentFunction& f = g.function;
  auto everything = static_cast<RegisterSet>(f.statement_registers | SET_VOID);
  if ((free & everything) != everything) return 0;
  // The condition's jumps and this code's own are recorded; a condition
  // inside a value tree keeps a list of its own.
  LocalJumpScope scope(g);
  f.recording_jumps = true;
  std::uint16_t false_label = gen_jump_if_false(g, condition, 0, 0, free);
  if (false_label == 0) return 0;
  std::uint16_t end_label = new_label(g);

  if ((want & WANT_VOID) != 0) {
    // Only the chosen arm's effects.
    if (then_tree != nullptr && !gen_for_effect(g, then_tree, free)) return 0;
    write_jump(g, end_label);
    define_label(g, false_label);
    if (else_tree != nullptr && !gen_for_effect(g, else_tree, free)) return 0;
    define_label(g, end_label);
    shorten_local_jumps(g);
    node.result = Location{};
    return free;
  }

  Location result = init_result_location(g, node);
  TypeWord constant_type = result.reg == REG_X ? TypeWord{TYPE_INT} : result.type;
  if (then_tree == nullptr) then_tree = constant_leaf(g, constant_type, 1);
  if (else_tree == nullptr) else_tree = constant_leaf(g, constant_type, 0);
  bool bitfield_value = is_bitfield_type(then_tree->source.type) || is_bitfield_type(else_tree->source.type);

  if (!gen_value_branch(g, *then_tree, result, bitfield_value, free, "? X")) return 0;
  RegisterSet intact_then = f.intact_registers;
  write_jump(g, end_label);
  define_label(g, false_label);
  if (!gen_value_branch(g, *else_tree, result, bitfield_value, free, ": X")) return 0;
  f.intact_registers &= intact_then;
  define_label(g, end_label);
  shorten_local_jumps(g);

  node.result = result;
  node.need |= NEED_HOLDS_RESULT;
  return static_cast<RegisterSet>(free & ~register_code_mask(result.reg));
}

bool gen_for_effect(Generator& g, TreeNode* tree, RegisterSet free) {
  while (tree != nullptr && tree->op == OP_INDIRECTION && !is_volatile_access(*tree)) tree = tree->left;
  if (tree == nullptr || !has_effects(tree)) return true;
  std::uint8_t op = tree->op;
  if (op == OP_COMMA) return gen_for_effect(g, tree->left, free) && gen_for_effect(g, tree->right, free);
  bool whole = is_call_operator(op) || is_modifying(op) || is_volatile_access(*tree) || op == OP_LOGAND ||
               op == OP_LOGOR || op == OP_COND;
  if (!whole) {
    // An operator over operands with effects: only the operands' effects.
    return gen_for_effect(g, tree->left, free) && gen_for_effect(g, tree->extra, free) &&
           gen_for_effect(g, tree->right, free);
  }
  if (op == OP_POSTINC) tree->op = OP_ADD_ASSIGN;
  if (op == OP_POSTDEC) tree->op = OP_SUB_ASSIGN;
  RegisterSet after = gen_node(g, *tree, WANT_VOID, free, tree->source.type);
  tree->op = op;
  if (after == 0) {
    if (g.function.frame_overflow != 0) return false;
    internal_error(g, "CVOID");
  }
  if ((after & static_cast<RegisterSet>(~SET_STACK)) != (free & static_cast<RegisterSet>(~SET_STACK)))
    internal_error(g, "CVOID");
  return true;
}

void note_local_jump(Generator& g, std::uint16_t kind, std::uint16_t label) {
  CurrentFunction& f = g.function;
  if (!f.recording_jumps) return;
  f.local_jumps.push_back({code_end(g) + 1, f.code_size, label, kind});
}

void shorten_local_jumps(Generator& g) {
  CurrentFunction& f = g.function;
  std::vector<LocalJump>& jumps = f.local_jumps;
  std::string& text = g.code.buffer.text;
  for (std::size_t i = 0; i < jumps.size(); ++i) {
    LocalJump& jump = jumps[i];
    if (jump.kind == LOCAL_JUMP_LABEL) continue;
    const LocalJump* definition = nullptr;
    for (const LocalJump& other : jumps)
      if (other.kind == LOCAL_JUMP_LABEL && other.label == jump.label) definition = &other;
    if (definition == nullptr || definition->size - jump.size >= 128) continue;
    std::uint32_t saved = LONG_BRANCH_SIZE - SHORT_BRANCH_SIZE;
    if (jump.kind == LOCAL_JUMP_UNCONDITIONAL) {
      saved = LONG_JUMP_SIZE - SHORT_BRANCH_SIZE;
      std::string short_form = padded("jra");
      if (jump.position + short_form.size() > text.size()) internal_error(g, "CHREAD");
      text.replace(jump.position, short_form.size(), short_form);
    }
    f.code_size -= saved;
    for (LocalJump& later : jumps)
      if (later.position > jump.position) later.size -= saved;
  }
  jumps.clear();
}

}  // namespace codegen
