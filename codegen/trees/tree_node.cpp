// Making and changing tree nodes, and the predicates, register and name
// routines that every generating stage uses on them.
#include "codegen/trees/tree_node.h"

#include <algorithm>

#include "codegen/generator.h"
#include "codegen/reader/names.h"
#include "codegen/reader/space_modifiers.h"
#include "codegen/trees/operators.h"

namespace codegen {

// ---------------------------------------------------------------------------
// The arena.

namespace {

void make_empty_node(TreeNode& node) {
  clear_tree_node(node);
  init_location(node, TYPE_UCHAR, 0, REG_NONE, IND_VALUE);
  // init_location fills only the result, but predicates such as is_constant_node read the source,
  // so the operand is copied there.
  node.source = node.result;
}

}  // namespace

TreeArena::TreeArena() : empty_(std::make_unique<TreeNode>()) { make_empty_node(*empty_); }

TreeNode* TreeArena::new_node() {
  nodes_.push_back(std::make_unique<TreeNode>());
  return nodes_.back().get();
}

void TreeArena::release_to(std::size_t mark) {
  // Without the test, a mark above the count would make resize append null pointers.
  if (mark < nodes_.size()) nodes_.resize(mark);
}

void TreeArena::clear() {
  nodes_.clear();
  // The empty node is refilled in place, so its address outlives the clear and any change made to
  // it during the statement is undone.
  make_empty_node(*empty_);
}

// ---------------------------------------------------------------------------
// Nodes.

TreeNode* new_tree_node(Generator& g) { return g.trees.new_node(); }

void clear_tree_node(TreeNode& node) { node = TreeNode{}; }

void set_tree_node(TreeNode& node, std::uint8_t op, TypeWord type, SymbolFlags space, TreeNode* left,
                   TreeNode* right) {
  // Only these fields are written; need, result, extra and the rest of source keep their old
  // values, so a reused node must be cleared first.
  node.op = op;
  node.source.type = type;
  node.source.space = space;
  node.left = left;
  node.right = right;
}

void init_location(TreeNode& node, TypeWord type, SymbolFlags space, std::uint8_t reg, std::int8_t indirection) {
  node.need = 0;
  node.result = Location{};
  node.result.type = type;
  node.result.space = space;
  node.result.reg = reg;
  node.result.indirection = indirection;
  node.result.flags = indirection != IND_VALUE ? LOC_MEMORY : 0;
}

TreeNode* take_address(Generator& g, TreeNode* node) {
  if (node->op == OP_INDIRECTION) return node->left;
  if (!node->is_leaf()) internal_error(g, "ADDROF2");
  Location& where = node->source;
  if (where.indirection <= IND_VALUE) internal_error(g, "ADDROF1");
  // The leaf is changed in place, so other holders of the node see the address too. Its flags
  // supply both the pointer's type and its space, so they are cleared last.
  --where.indirection;
  where.type = pointer_size_class(where.flags);
  where.space = where.flags;
  where.flags = 0;
  return node;
}

TreeNode* make_indirection(Generator& g, TreeNode* node, TypeWord type) {
  TreeNode* target = node;
  // Only a leaf with indirection 0 is changed in place. One that already has indirection 1, such
  // as a pointer variable, gets a wrapping node; its count does not rise to 2 here.
  if (node->is_leaf() && node->source.indirection == IND_VALUE) {
    node->source.indirection = IND_MEMORY;
    node->source.flags = node->source.space;
  } else if (node->op == OP_ADDRESS_OF) {
    target = node->left;
  } else if (node->op == op_byte(ir::Op::IR_OP_COMMA)) {
    // The recursion may return a new node, so the right operand is replaced; the comma node itself
    // stays the result and takes the new type below.
    node->right = make_indirection(g, node->right, type);
  } else {
    target = new_tree_node(g);
    set_tree_node(*target, OP_INDIRECTION, type, 0, node, g.trees.empty_node());
    target->source.flags = node->source.space;
  }
  target->source.type = type;
  target->source.size = 0;
  return target;
}

// ---------------------------------------------------------------------------
// Predicates.

bool is_constant_node(const TreeNode& node) {
  const Location& where = node.source;
  return node.is_leaf() && type_code(where.type) <= TYPE_ULONG && where.name.empty() && where.reg == REG_NONE &&
         where.indirection == IND_VALUE;
}

bool is_address_leaf(const TreeNode& node) {
  const Location& where = node.source;
  std::uint8_t code = type_code(where.type);
  return node.is_leaf() && (code <= TYPE_ULONG || code == TYPE_FAR_POINTER) && where.reg == REG_NONE &&
         where.indirection == IND_VALUE;
}

bool is_symbol_node(const TreeNode& node) { return is_address_leaf(node) && !node.source.name.empty(); }

RegisterSet node_register(const TreeNode& node) {
  const Location& where = node.source;
  // X with offset 3 is an address sum, not a register's value, and gives 0. Unlike register_mask,
  // this keeps SET_STACK for the stack pointer.
  if (!node.is_leaf() || !where.name.empty() || where.offset != 0 || where.indirection != IND_VALUE) return 0;
  return register_code_mask(where.reg);
}

bool is_assignment_operator(std::uint8_t op) {
  return op == op_byte(ir::Op::IR_OP_ASSIGN) || (op >= 0x86 && op <= 0x8E) ||
         op == op_byte(ir::Op::IR_OP_MUL_ASSIGN) || op == op_byte(ir::Op::IR_OP_XOR_ASSIGN);
}


bool tree_calls(const TreeNode* node, std::string_view name) {
  // Walked without recursion: trees may be deep down their left spine.
  std::vector<const TreeNode*> pending{node};
  while (!pending.empty()) {
    const TreeNode* at = pending.back();
    pending.pop_back();
    // Children are pushed unchecked; null ones and leaves drop out here, so a null root gives
    // false.
    if (at == nullptr || at->is_leaf()) continue;
    if (name.empty()) {
      // With no name, assembly and calls without arguments count as well; the named search below
      // accepts neither.
      if (is_call_operator(at->op)) return true;
    } else if (at->op == op_byte(ir::Op::IR_OP_CALL) && at->left != nullptr && at->left->is_leaf() &&
               at->left->source.name == name) {
      return true;
    }
    pending.push_back(at->extra);
    pending.push_back(at->right);
    pending.push_back(at->left);
  }
  return false;
}

// ---------------------------------------------------------------------------
// Registers.

RegisterSet register_code_mask(std::uint8_t code) {
  auto row = std::find_if(GEN_REGISTER_TABLE.begin(), GEN_REGISTER_TABLE.end(),
                          [code](const GenRegister& r) { return r.code == code; });
  return row == GEN_REGISTER_TABLE.end() ? 0 : row->set;
}

RegisterSet register_mask(const TreeNode& node) {
  // A pushed value waits on the stack and no longer occupies its register: 0x29, pushed from X,
  // gives 0.
  if (is_pushed_register(node.result.reg) || (node.need & NEED_HOLDS_RESULT) == 0) return 0;
  return static_cast<RegisterSet>(register_code_mask(node.result.reg) & ~SET_STACK);
}

std::uint8_t register_class_code(std::uint8_t leaf_class) {
  // The classes coincide with the register set bits, so 3 is A and X together, while a combination
  // such as 5 has no code.
  switch (leaf_class) {
    case 1: return REG_A;
    case 2: return REG_X;
    case 3: return REG_XA;
    case 4: return REG_Y;
    case 8: return REG_C_LREG;
    case 0x20: return REG_SP;
    default: return REG_NONE;
  }
}

bool argument_register_intact(const Generator& g) {
  // Any class but 1 tests X, so the answer has meaning only for a parameter marked
  // LOC_ARG_REGISTER, which node_mode checks first.
  RegisterSet argument = g.function.first_arg_class == 1 ? SET_A : SET_X;
  return (g.function.intact_registers & argument) != 0;
}

// ---------------------------------------------------------------------------
// Names.

char name_space_class(std::string_view name) {
  switch (name_sigil(name)) {
    case '&': return 'w';
    case '@': return 'n';
    case '^': return 'r';
    default: return 0;
  }
}

}  // namespace codegen
