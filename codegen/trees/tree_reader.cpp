// The expression-tree reader.
//
// A tree arrives in prefix order; every node is finished on the way back up,
// after its operands: its register need is counted, constants and casts are
// folded and operands put in canonical order, its type becomes the
// generator's (pointers by size, structures by their address), and operands
// that need too many registers are spilled.
#include "codegen/trees/tree_reader.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/output/sections.h"
#include "codegen/reader/data_items.h"
#include "codegen/reader/ir_input.h"
#include "codegen/reader/names.h"
#include "codegen/reader/space_modifiers.h"
#include "codegen/selection/stack_temp.h"
#include "codegen/trees/operators.h"

namespace codegen {

namespace {

using ir::LeafClass;

constexpr std::uint8_t class_of(LeafClass c) { return ir::byte_of(c); }

bool is_asm_call(std::uint8_t op) { return op == OP_ASM || op == OP_ASM_NOARGS; }
bool is_sequence(std::uint8_t op) { return op == OP_COMMA || op == OP_ARG || op == OP_LOGAND || op == OP_LOGOR; }
// Operators whose result needs a register more when their right operand
// needs none: the right operand goes to a register of its own.
bool needs_second_register(std::uint8_t op) {
  return op == OP_MUL || op == OP_DIV || op == OP_MOD || op == OP_SHL || op == OP_SHR;
}

bool is_pointer_word(TypeWord type) { return type_code(type) == TYPE_POINTER; }
// A leaf or an indirection: an operand that needs no computing of its own.
bool is_simple(const TreeNode& node) { return node.is_leaf() || node.op == OP_INDIRECTION; }
bool is_far(const TreeNode& node) {
  return type_code(node.source.type) == TYPE_FAR_POINTER || (node.source.space & SYM_FAR) != 0;
}

// A constant's value as a value of the type: cut to its width and, for a
// signed type, sign-extended, so that equal values of a type compare equal.
std::int32_t fit_constant(std::int32_t value, unsigned code) {
  switch (code) {
    case TYPE_CHAR: return static_cast<std::int8_t>(value);
    case TYPE_UCHAR: return static_cast<std::uint8_t>(value);
    case TYPE_INT: return static_cast<std::int16_t>(value);
    case TYPE_BITS16:
    case TYPE_UINT: return static_cast<std::uint16_t>(value);
    default: return value;
  }
}
std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// The register need of an interior node from its operands' needs.
std::uint16_t count_need(const TreeNode& node) {
  std::uint8_t op = node.op;
  unsigned left = node.left != nullptr ? need_count(node.left->need) : 0;
  unsigned right = node.right != nullptr ? need_count(node.right->need) : 0;
  unsigned need = 0;
  if (is_call_operator(op) || op == OP_COND) {
    need = 1;
  } else if (is_assignment_operator(op)) {
    need = node.left != nullptr && node.left->op == OP_INDIRECTION ? 1 : 0;
  } else if (!ir::op_has_right(op)) {
    need = std::max(left, 1u);
  } else if (is_sequence(op)) {
    need = right;
  } else if (left == 0) {
    need = std::max(right, 1u);
  } else if (right == 0) {
    need = left + (needs_second_register(op) ? 1 : 0);
  } else {
    need = std::max(left, right) + 1;
  }
  return static_cast<std::uint16_t>(std::min<unsigned>(need, NEED_COUNT_MASK));
}
void set_need(TreeNode& node) {
  node.need = static_cast<std::uint16_t>((node.need & ~NEED_COUNT_MASK) | count_need(node));
}

// What the descriptor of a node said besides its type word.
struct Descriptor {
  TypeWord type = 0;
  SymbolFlags own = 0;      // the space of the object the node denotes
  SymbolFlags pointed = 0;  // a pointer's: the space it points into
  std::uint32_t size = 0;   // a structure's
};

// A pointer type word by the size of its pointer.
TypeWord pointer_type(SymbolFlags pointed) { return pointer_size_class(pointed); }

// The memory of a frame slot: a stack slot, or in a @nostack function the
// function's static frame at that offset.
TreeNode* frame_slot_leaf(Generator& g, TypeWord type, std::int32_t offset) {
  TreeNode* leaf = new_tree_node(g);
  Location& at = leaf->source;
  at.type = type;
  at.offset = offset;
  at.indirection = IND_MEMORY;
  if (g.function.nostack) {
    at.name = g.function.static_frame_name;
  } else {
    at.reg = REG_STACK_SLOT;
  }
  return leaf;
}

class TreeReader {
 public:
  TreeReader(Generator& g, const SpillSink* spills) : g_(g), spills_(spills) {}

  TreeNode* read(bool as_address);

 private:
  TreeNode* read_leaf(const Descriptor& d);
  TreeNode* read_interior(std::uint8_t op, const Descriptor& d, bool as_address);
  void read_asm_text(TreeNode* callee);
  void place_on_stack(Location& at, SymbolFlags& own, SymbolFlags& pointed, bool parameter, bool bit_parameter);
  TreeNode* result_through_hidden_pointer(const Descriptor& d);
  void constant_to_pool(TreeNode* leaf, const IrName& name);

  TreeNode* fold(TreeNode* node, const Descriptor& d, bool as_address, bool& negate);
  TreeNode* fold_cast(TreeNode* node, const Descriptor& d, bool as_address);
  TreeNode* fold_sum(TreeNode* node, const Descriptor& d);
  TreeNode* gather_sum_terms(TreeNode* top);
  TreeNode* type_result(TreeNode* node, const Descriptor& d);
  TreeNode* type_struct_assignment(TreeNode* node);
  void spill_operands(TreeNode* node);

  bool same_representation(TypeWord a, TypeWord b) const {
    return g_.types.representation[type_code(a)] == g_.types.representation[type_code(b)];
  }
  bool is_sum_like(const TreeNode* node, TypeWord type) const {
    return node != nullptr && node->op == OP_ADD && same_representation(node->source.type, type);
  }
  bool is_intact_argument(const TreeNode& node) const {
    return node.is_leaf() && (node.source.flags & LOC_ARG_REGISTER) != 0 && argument_register_intact(g_);
  }

  Generator& g_;
  const SpillSink* spills_;
  unsigned depth_ = 0;
};

TreeNode* TreeReader::read(bool as_address) {
  // A tree nests no deeper than this: every later stage walks it
  // recursively, and the host's stack is the bound.
  if (++depth_ > TREE_DEPTH_MAX) fatal_error(g_, "expression too complex");
  std::uint8_t op = read_ir_u8(g_);
  Descriptor d;
  d.type = read_type_descriptor(g_, d.own, d.pointed, d.size);
  TreeNode* node = nullptr;
  if (op == OP_LEAF) {
    node = read_leaf(d);
    node = type_result(node, d);
  } else if (op == OP_ADDRESS_OF) {
    // Only over a call that returns a structure: the call stands for it.
    node = read(as_address);
  } else {
    node = read_interior(op, d, as_address);
  }
  --depth_;
  return node;
}

// ---------------------------------------------------------------------------
// Leaves.

TreeNode* TreeReader::read_leaf(const Descriptor& d) {
  Generator& g = g_;
  CurrentFunction& f = g.function;
  IrName name = read_ir_name(g);
  auto offset = static_cast<std::int32_t>(read_ir_u32(g));
  std::uint8_t leaf_class = read_ir_u8(g);
  std::uint8_t contents = read_ir_u8(g);
  if (contents > 1) internal_error(g, "BAD INPUT");

  TreeNode* leaf = new_tree_node(g);
  Location& at = leaf->source;
  at.type = d.type;
  at.size = d.size;
  at.offset = offset;
  at.indirection = static_cast<std::int8_t>(contents);
  at.name = name.text;
  SymbolFlags own = d.own;
  SymbolFlags pointed = d.pointed;
  std::uint16_t flags = 0;

  bool is_pointer = is_pointer_word(d.type);
  if (is_pointer && contents == 0 && leaf_class == class_of(LeafClass::IR_CLASS_MEMORY) &&
      (pointed & SYM_FUNCTION) != 0 && !(name.raw == "_asm" && name_sigil(name.text) == '@')) {
    // A function whose address is taken: a call-graph record at once.
    asm_printf(g, " .dcall \":%p\";", {name.text});
  }

  switch (leaf_class) {
    case class_of(LeafClass::IR_CLASS_MEMORY):
      if ((type_code(d.type) == TYPE_FLOAT) && contents == 0 && offset == 0) {
        constant_to_pool(leaf, name);
        own = 0;
      }
      break;
    case class_of(LeafClass::IR_CLASS_PARAM): {
      bool bit = type_code(at.type) == TYPE_BIT;
      if (bit) at.type = TYPE_UCHAR;
      place_on_stack(at, own, pointed, true, bit);
      bool on_stack = f.first_arg_class == 0 || at.offset < 0 || at.offset >= f.first_arg_class;
      if (!on_stack) {
        flags |= LOC_ARG_REGISTER;
      } else if (!f.nostack) {
        // Above the return address; an interrupt frame is addressed as laid
        // out by the parser.
        if ((f.flags & SYM_INTERRUPT) == 0) at.offset += 2;
        if ((f.flags & SYM_FAR) != 0) at.offset += 1;
        f.gen_flags |= GEN_ARG_IN_FRAME;
      }
      if (f.struct_result_size > 2) at.offset += 2;  // the hidden result pointer
      break;
    }
    case class_of(LeafClass::IR_CLASS_LOCAL):
      place_on_stack(at, own, pointed, false, false);
      if (!f.nostack) f.gen_flags |= GEN_FRAME_USED;
      break;
    case class_of(LeafClass::IR_CLASS_RESULT):
    case class_of(LeafClass::IR_CLASS_SELECTOR): {
      bool result = leaf_class == class_of(LeafClass::IR_CLASS_RESULT);
      if (result && f.struct_result_size > 2) return result_through_hidden_pointer(d);
      if (is_pointer) at.type = pointer_type(pointed);
      if (result && is_struct_type(at.type)) {
        // A structure of one or two bytes comes back in A or X.
        at.type = at.size == 1 ? TYPE_UCHAR : TYPE_UINT;
        if (at.size == 1) own |= SYM_TINY;
        at.indirection = IND_MEMORY;
      }
      if (result) f.result_registers = type_code(at.type);
      auto code = type_code(at.type);
      at.reg = code < TYPE_INT || code == TYPE_BIT ? REG_A
               : code < TYPE_LONG                  ? REG_X
               : code == TYPE_FAR_POINTER          ? REG_X_EXT
                                                   : REG_C_LREG;
      break;
    }
    default:
      // A register variable.
      at.reg = register_class_code(leaf_class);
      break;
  }

  if (is_struct_type(at.type)) {
    flags = own;
  } else if (at.indirection == IND_VALUE) {
    flags &= LOC_ARG_REGISTER;
  } else {
    flags = static_cast<std::uint16_t>((flags & LOC_ARG_REGISTER) | filter_space_flags(own));
  }
  at.flags = flags;
  if (is_pointer) {
    at.type = pointer_type(pointed);
    at.space = filter_space_flags(pointed);
  } else {
    at.space = own;
  }
  return leaf;
}

// Parameters and locals: a slot of the frame, or of the static frame of a
// @nostack function.
void TreeReader::place_on_stack(Location& at, SymbolFlags& own, SymbolFlags& pointed, bool parameter,
                                bool bit_parameter) {
  const CurrentFunction& f = g_.function;
  SymbolFlags& space = at.indirection == IND_VALUE ? pointed : own;
  if (f.nostack) {
    at.reg = REG_NONE;
    at.name = f.static_frame_name;
    if (parameter && bit_parameter) space &= static_cast<SymbolFlags>(~SYM_TINY);
  } else {
    at.reg = REG_STACK_SLOT;
    at.name.clear();
    space &= static_cast<SymbolFlags>(~SYM_TINY);  // the stack is not in page zero
  }
  if (at.indirection != IND_VALUE) own &= static_cast<SymbolFlags>(~SYM_FAR);  // the slot itself is near
}

// The result of a function returning a structure of more than 2 bytes is
// written through the pointer the caller pushed after the arguments.
TreeNode* TreeReader::result_through_hidden_pointer(const Descriptor& d) {
  CurrentFunction& f = g_.function;
  // Above the return address; at the static frame's start.
  std::int32_t offset = f.nostack ? 0 : (f.flags & SYM_FAR) != 0 ? 3 : 2;
  TreeNode* pointer = frame_slot_leaf(g_, TYPE_UINT, offset);
  if (!f.nostack) f.gen_flags |= GEN_ARG_IN_FRAME;
  TreeNode* node = new_tree_node(g_);
  set_tree_node(*node, OP_INDIRECTION, d.type, d.own, pointer, g_.trees.empty_node());
  node->source.size = d.size;
  node->need = count_need(*node);
  return node;
}

// A floating constant given inline: its eight name characters are the
// IEEE double. It goes into the constant section under a label of its own,
// and the leaf becomes the memory there.
void TreeReader::constant_to_pool(TreeNode* leaf, const IrName& name) {
  if (name.raw.size() != ir::IR_FLOAT_BYTES) internal_error(g_, "BAD INPUT");
  std::array<std::uint8_t, ir::IR_FLOAT_BYTES> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(name.raw[i]);
  std::vector<std::uint8_t> image = repack_float_constant(bytes, false);
  std::uint16_t label = new_label(g_);
  switch_section(g_, SECTION_CONST);
  asm_printf(g_, "%n:;", {label});
  auto word = [&](std::size_t at) { return static_cast<std::uint16_t>((image[at] << 8) | image[at + 1]); };
  asm_printf(g_, " dc.w %i,%i;", {word(0), word(2)});
  leaf->source.name = label_text(label);
  leaf->source.indirection = IND_MEMORY;
}

// ---------------------------------------------------------------------------
// Interior nodes.

void TreeReader::read_asm_text(TreeNode* callee) {
  // A count of the text's bytes plus one, the text, a zero byte.
  std::uint8_t count = read_ir_u8(g_);
  if (count == 0) internal_error(g_, "BAD INPUT");
  std::string text = g_.input->reader().chars(count - 1u);
  if (read_ir_u8(g_) != 0) internal_error(g_, "BAD INPUT");
  callee->asm_text = std::move(text);
}

TreeNode* TreeReader::read_interior(std::uint8_t op, const Descriptor& d, bool as_address) {
  TreeNode* node = new_tree_node(g_);
  set_tree_node(*node, op, d.type, d.own, nullptr, g_.trees.empty_node());
  node->source.size = d.size;
  node->left = read(as_address || op == OP_INDIRECTION);
  if (op == OP_COND) node->extra = read(as_address);
  if (is_asm_call(op)) read_asm_text(node->left);
  if (ir::op_has_right(op)) node->right = read(as_address);
  set_need(*node);

  bool negate = false;
  TreeNode* folded = fold(node, d, as_address, negate);
  if (folded != node) return folded;  // the node gave way to a finished one
  node = type_result(node, d);
  spill_operands(node);
  if (negate) {
    // A swapped char difference: b - a becomes -(a - b).
    TreeNode* negation = new_tree_node(g_);
    set_tree_node(*negation, OP_NEGATION, node->source.type, node->source.space, node, g_.trees.empty_node());
    set_need(*negation);
    return negation;
  }
  return node;
}

TreeNode* TreeReader::fold(TreeNode* node, const Descriptor& d, bool as_address, bool& negate) {
  std::uint8_t op = node->op;
  if (op == OP_CAST) return fold_cast(node, d, as_address);
  if (is_call_operator(op)) {
    if (type_code(node->source.type) == TYPE_BIT) node->source.type = TYPE_UCHAR;
    return node;
  }
  if (op == OP_INDIRECTION) {
    // A local's address taken as a far pointer: the slot is near.
    TreeNode* pointer = node->left;
    if (pointer->is_leaf() && pointer->source.reg == REG_STACK_SLOT && pointer->source.indirection == IND_VALUE &&
        (pointer->source.space & SYM_FAR) != 0) {
      pointer->source.space &= static_cast<SymbolFlags>(~SYM_FAR);
      pointer->source.type = TYPE_UINT;
    }
    return node;
  }
  if ((op == OP_SHL || op == OP_MUL) && is_constant_node(*node->left) && is_constant_node(*node->right)) {
    auto a = static_cast<std::uint32_t>(node->left->source.offset);
    auto b = static_cast<std::uint32_t>(node->right->source.offset);
    std::uint32_t value = op == OP_MUL ? a * b : (b >= 32 ? 0 : a << b);
    TreeNode* left = node->left;
    left->source.type = node->source.type;
    left->source.offset = fit_constant(static_cast<std::int32_t>(value), type_code(node->source.type));
    return left;
  }
  bool char_difference = op == OP_SUB && type_code(node->source.type) <= TYPE_UCHAR;
  if (op == OP_OR || op == OP_XOR || op == OP_AND || char_difference) {
    if (is_simple(*node->left) && (!node->right->is_leaf() || is_intact_argument(*node->right))) {
      std::swap(node->left, node->right);
      negate = char_difference;
    }
    return node;
  }
  if (op == OP_ADD) return fold_sum(node, d);
  // Floating operations over two float operands are float: double is the
  // float, so the descriptor reader has made them so already.
  return node;
}

TreeNode* TreeReader::fold_cast(TreeNode* node, const Descriptor& d, bool as_address) {
  TreeNode* child = node->left;
  bool to_pointer = is_pointer_word(d.type);
  TypeWord target = to_pointer ? pointer_type(d.pointed) : d.type;
  SymbolFlags target_space = to_pointer ? filter_space_flags(d.pointed) : 0;
  auto target_code = type_code(target);

  // A cast between types of one representation (pointers by their size and
  // the space they point into) changes nothing, except for an operator whose
  // result depends on the signedness it was computed in.
  bool same_space = !to_pointer || child->source.space == target_space;
  if (same_representation(target, child->source.type) && same_space) {
    std::uint8_t c = child->op;
    bool signed_result = c == OP_SHR || c == OP_DIV || c == OP_MOD;
    if (!(target != child->source.type && signed_result)) {
      child->source.type = target;
      if (is_constant_node(*child)) child->source.offset = fit_constant(child->source.offset, target_code);
      return child;
    }
    return node;
  }
  bool constant = as_address ? is_address_leaf(*child) : is_constant_node(*child);
  bool small_target = (!to_pointer && target_code >= TYPE_CHAR && target_code <= TYPE_UINT) ||
                      (to_pointer && (target_code == TYPE_UCHAR || target_code == TYPE_UINT));
  if (constant && small_target) {
    child->source.type = target;
    if (to_pointer) child->source.space = target_space;
    if (child->source.name.empty()) child->source.offset = fit_constant(child->source.offset, target_code);
    return child;
  }
  if (is_address_leaf(*child) && to_pointer && (target_code == TYPE_UINT || target_code == TYPE_FAR_POINTER)) {
    child->source.type = target;
    child->source.space = target_space;
    return child;
  }
  // A far pointer made of an unsigned value through long: the value's
  // width is the pointer's offset, the long adds nothing.
  if (target_code == TYPE_FAR_POINTER && child->op == OP_CAST) {
    auto through = type_code(child->source.type);
    auto from = type_code(child->left->source.type);
    if ((through == TYPE_LONG || through == TYPE_ULONG) && (from == TYPE_UCHAR || from == TYPE_UINT))
      node->left = child->left;
  }
  return node;
}

TreeNode* TreeReader::fold_sum(TreeNode* node, const Descriptor& d) {
  Location& sum = node->source;
  if (is_pointer_word(d.type)) {
    SymbolFlags pointed = d.pointed;
    // A member of a structure returned by a call lies in the call's stack
    // temporary, which is near.
    const TreeNode& base = *node->left;
    if (is_call_operator(base.op) && (base.extra != nullptr || is_struct_type(base.source.type)))
      pointed &= static_cast<SymbolFlags>(~SYM_FAR);
    sum.type = pointer_type(pointed);
    sum.space = filter_space_flags(pointed);
  }
  TreeNode* left = node->left;
  TreeNode* right = node->right;

  // 1. A constant and an address: one address.
  TreeNode* address = nullptr;
  TreeNode* constant = nullptr;
  if (is_constant_node(*right) && is_address_leaf(*left)) {
    address = left;
    constant = right;
  } else if (is_constant_node(*left) && is_address_leaf(*right)) {
    address = right;
    constant = left;
  }
  if (address != nullptr) {
    Location& at = address->source;
    at.offset = wrap_add(at.offset, constant->source.offset);
    at.type = sum.type;
    at.space = sum.space;
    if (at.name.empty()) at.offset = fit_constant(at.offset, type_code(sum.type));
    return address;
  }

  // 2. Canonical order: what needs computing first, addresses and
  // constants last, an operand narrower than the sum on the left (where it
  // is widened).
  auto code = [](const TreeNode* n) { return type_code(n->source.type); };
  bool swap = is_simple(*left) &&
              (!right->is_leaf() || node_register(*right) != 0 || (!is_address_leaf(*right) && is_address_leaf(*left)) ||
               (code(right) < code(node) && code(right) != TYPE_UCHAR));
  swap = swap || (code(right) == TYPE_CHAR && !is_byte_code(code(node)) && !is_byte_code(code(left)));
  if (swap) {
    std::swap(node->left, node->right);
  } else if (is_sum_like(right, sum.type) && code(left) != TYPE_UCHAR) {
    // L + (a + b) becomes (L + b) + a.
    TreeNode* a = right->left;
    right->left = left;
    node->left = right;
    node->right = a;
    set_need(*right);
    spill_operands(right);
    set_need(*node);
  }
  left = node->left;
  right = node->right;

  // 3. (x + address) + constant: the constant joins the address.
  if (is_constant_node(*right) && is_sum_like(left, sum.type) && is_address_leaf(*left->right)) {
    Location& at = left->right->source;
    at.offset = wrap_add(at.offset, right->source.offset);
    if (at.name.empty()) at.offset = fit_constant(at.offset, type_code(at.type));
    left->source.type = sum.type;
    left->source.space = sum.space;
    return left;
  }
  return gather_sum_terms(node);
}

// Down the left spine of sums, an address term is lifted to the top so that
// constant and address terms gather there.
TreeNode* TreeReader::gather_sum_terms(TreeNode* top) {
  TypeWord type = top->source.type;
  std::vector<TreeNode*> path{top};  // sums whose left operand may change, top first
  TreeNode* parent = top;
  TreeNode* at = top->left;
  if (is_address_leaf(*top->right)) {
    while (is_sum_like(at, type) && is_address_leaf(*at->right)) {
      parent = at;
      path.push_back(at);
      at = at->left;
    }
  }
  TreeNode* lifted = nullptr;
  while (is_sum_like(at, type)) {
    if (is_address_leaf(*at->right)) {
      parent->left = at->left;
      lifted = at;
      break;
    }
    parent = at;
    path.push_back(at);
    at = at->left;
  }
  if (lifted == nullptr) return top;
  // The sum that lost the lifted one has a new left operand: when that is a
  // plain leaf and the right one is computed, the computed one goes first.
  // (Without a lift the sums below were put in order when they were read.)
  TreeNode* leaf = parent->left;
  if (leaf->is_leaf() && node_register(*leaf) == 0 && !parent->right->is_leaf()) std::swap(parent->left, parent->right);
  for (auto it = path.rbegin(); it != path.rend(); ++it) set_need(**it);
  spill_operands(top);
  lifted->left = top;
  lifted->source.type = top->source.type;
  lifted->source.space = top->source.space;
  set_need(*lifted);
  spill_operands(lifted);
  return lifted;
}

// ---------------------------------------------------------------------------
// Result types.

TreeNode* TreeReader::type_result(TreeNode* node, const Descriptor& d) {
  Location& at = node->source;
  if (is_pointer_word(at.type)) {
    at.type = pointer_type(d.pointed);
    at.space = filter_space_flags(d.pointed);
    return node;
  }
  if (!is_struct_type(at.type)) return node;
  std::uint32_t size = at.size;
  std::uint8_t op = node->op;
  TreeNode* typed = node;
  if (node->is_leaf() || op == OP_INDIRECTION) {
    typed = take_address(g_, node);
  } else if (op == OP_CALL || op == OP_CALL_NOARGS) {
    attach_struct_temp(g_, node, size);
    at.type = node->extra->source.type;
  } else if (op == OP_ASSIGN) {
    typed = type_struct_assignment(node);
  } else if (op == OP_COND) {
    // A pointer into the space both arms lie in.
    SymbolFlags a = node->extra->source.space;
    SymbolFlags b = node->right->source.space;
    bool far = ((a | b) & SYM_FAR) != 0;
    bool tiny = !far && (a & b & SYM_TINY) != 0;
    SymbolFlags common = static_cast<SymbolFlags>((a | b) & ~(SYM_FAR | SYM_TINY));
    if (far) common |= SYM_FAR;
    if (tiny) common |= SYM_TINY;
    at.type = pointer_type(common);
    at.space = common;
  } else if (op == OP_COMMA) {
    at.type = node->right->source.type;
    at.space = node->right->source.space;
  } else {
    internal_error(g_, "STROP");
  }
  typed->source.size = size;
  return typed;
}

// An assignment of a structure, its operands already addresses.
TreeNode* TreeReader::type_struct_assignment(TreeNode* node) {
  TreeNode* destination = node->left;
  bool in_register = destination->is_leaf() && destination->source.reg >= REG_A &&
                     destination->source.reg <= REG_XA;
  if (in_register) {
    // A structure of one or two bytes returned in A or X: the register
    // takes the structure's bytes, not its address.
    destination->source.indirection = IND_VALUE;
    destination->source.flags &= static_cast<std::uint16_t>(~LOC_MEMORY);
    node->right = make_indirection(g_, node->right, destination->source.type);
    node->source.type = destination->source.type;
    return node;
  }
  TreeNode* source = node->right;
  while (source->op == OP_COMMA) source = source->right;
  // A call that already writes into the destination of an inner assignment
  // (a = *p = f()) keeps it: its value is then copied.
  bool call_with_temp = (source->op == OP_CALL || source->op == OP_CALL_NOARGS) && source->extra != nullptr &&
                        source->extra->is_leaf() && source->extra->source.reg == REG_STRUCT_TEMP;
  if (call_with_temp && !is_far(*destination)) {
    // The call writes its result into the destination itself.
    source->extra = destination;
    return node->right;
  }
  node->op = OP_STRUCT_COPY;
  // Its value is the destination's address, a pointer as its operands are
  // (the structure's size stays in `size`).
  node->source.type = destination->source.type;
  node->source.space = destination->source.space;
  return node;
}

// ---------------------------------------------------------------------------
// Spilling.

void TreeReader::spill_operands(TreeNode* node) {
  std::uint8_t op = node->op;
  if (!ir::op_has_right(op) || op == OP_COND || is_assignment_operator(op) || op == OP_STRUCT_COPY) return;
  TreeNode* left = node->left;
  TreeNode* right = node->right;
  if (need_count(right->need) > SPILL_NEED_LIMIT && !is_bitfield_type(right->source.type)) {
    node->right = spill_subtree(g_, spills_, right);
    node->need = static_cast<std::uint16_t>((node->need & ~NEED_COUNT_MASK) | need_count(left->need));
  } else if (need_count(left->need) > SPILL_NEED_LIMIT && !is_bitfield_type(left->source.type) && !is_sequence(op)) {
    node->left = spill_subtree(g_, spills_, left);
    node->need = static_cast<std::uint16_t>((node->need & ~NEED_COUNT_MASK) | need_count(right->need));
  }
}

}  // namespace

TreeNode* read_expression_tree(Generator& g, bool as_address, const SpillSink* spills) {
  TreeReader reader(g, spills);
  return reader.read(as_address);
}

TreeNode* spill_subtree(Generator& g, const SpillSink* spills, TreeNode* subtree) {
  CurrentFunction& f = g.function;
  std::int32_t offset = alloc_stack_temp(g, g.types.size_of(subtree->source.type));
  TreeNode* temp = frame_slot_leaf(g, subtree->source.type, offset);
  Location& at = temp->source;
  at.space = subtree->source.space;
  TreeNode* store = new_tree_node(g);
  set_tree_node(*store, OP_ASSIGN, at.type, at.space, temp, subtree);
  store->need = NODE_SPILL_STORE;
  if (spills != nullptr && *spills) {
    std::int32_t temp_offset = f.temp_offset;
    (*spills)(g, store);
    f.temp_offset = temp_offset;
  }
  // The operand is a leaf of its own: generating the store marks its
  // destination, and the statement reads the temporary afresh.
  TreeNode* operand = new_tree_node(g);
  operand->source = at;
  return operand;
}

void attach_struct_temp(Generator& g, TreeNode* call, std::uint32_t size) {
  TreeNode* temp = new_tree_node(g);
  Location& at = temp->source;
  at.type = TYPE_UINT;
  at.reg = REG_STRUCT_TEMP;
  at.space = SYM_NEAR;
  at.offset = alloc_stack_temp(g, size);
  if (g.function.nostack) at.name = g.function.static_frame_name;
  call->extra = temp;
}

}  // namespace codegen
