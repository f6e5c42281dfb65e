#include "codegen/function/statement_hooks.h"

#include <vector>

#include "codegen/generator.h"
#include "codegen/selection/conditions.h"
#include "codegen/selection/gen_state.h"
#include "codegen/selection/selection.h"
#include "codegen/selection/stack_temp.h"
#include "codegen/trees/operators.h"

namespace codegen {

namespace {

// A statement that no evaluation order fits is taken apart: a subtree is
// evaluated into a stack temporary first, as a statement of its own, and
// the statement reads the temporary. At most this many subtrees per
// statement.
constexpr int SPLIT_LIMIT = 64;

// A subtree taken out of the statement: the assignment to its temporary
// and the leaf that now stands in its place.
struct SplitStore {
  TreeNode* store;
  TreeNode* operand;
};

// A value a temporary can hold: an integer, a float or a pointer (no
// bit-field, structure or bit).
bool splittable_type(TypeWord type) {
  switch (type_code(type)) {
    case TYPE_CHAR:
    case TYPE_UCHAR:
    case TYPE_INT:
    case TYPE_UINT:
    case TYPE_LONG:
    case TYPE_ULONG:
    case TYPE_FLOAT:
    case TYPE_DOUBLE:
    case TYPE_POINTER:
    case TYPE_FAR_POINTER: return true;
    default: return false;
  }
}

std::size_t tree_size(const TreeNode* node) {
  if (node == nullptr || node->is_leaf()) return 1;
  std::size_t n = 1 + tree_size(node->left) + tree_size(node->extra);
  if (ir::op_has_right(node->op)) n += tree_size(node->right);
  return n;
}

// The largest subtree that may be evaluated before everything else of the
// statement: one the statement evaluates unconditionally and that nothing
// of the statement must precede (not under the right of a comma, "&&" or
// "||", nor an arm of "?:"), not an object assigned to, and no operand of a
// call (the call itself may be). Neither the statement itself nor the value
// of a plain assignment at its root is a candidate: the store would be the
// same statement again. slot points to the link to the subtree; candidate
// says whether the subtree itself may be taken.
void find_split(TreeNode** slot, bool assigned, bool candidate, TreeNode**& best, std::size_t& best_size) {
  TreeNode* node = *slot;
  if (node == nullptr || node->is_leaf()) return;
  if (assigned) {
    // The object itself stays; the address it is reached through is a value.
    if (node->op == OP_INDIRECTION) find_split(&node->left, false, true, best, best_size);
    return;
  }
  if (candidate && splittable_type(node->source.type)) {
    std::size_t size = tree_size(node);
    if (size > best_size) {
      best = slot;
      best_size = size;
    }
  }
  std::uint8_t op = node->op;
  if (is_call_operator(op) || op == OP_STRUCT_COPY || op == OP_ADDRESS_OF) return;
  if (op == OP_COMMA || op == OP_LOGAND || op == OP_LOGOR || op == OP_COND) {
    find_split(&node->left, false, true, best, best_size);
    return;
  }
  bool target =
      is_assignment_operator(op) || op == OP_POSTINC || op == OP_POSTDEC || op == OP_NEG_SELF || op == OP_COMPL_SELF;
  find_split(&node->left, target, true, best, best_size);
  if (ir::op_has_right(op)) find_split(&node->right, false, candidate || op != OP_ASSIGN, best, best_size);
}

// Generates the tree for its effect, taking subtrees out while no order
// fits. False when the frame overflowed (the caller starts again).
bool gen_effect(Generator& g, TreeNode* tree, RegisterSet everything, std::vector<SplitStore>& splits,
                int& budget) {
  CurrentFunction& f = g.function;
  GenState snapshot;
  save_gen_state(g, snapshot);
  for (;;) {
    RegisterSet after = gen_node(g, *tree, WANT_VOID, everything, tree->source.type);
    // A stack slot released after use hands back the stack pointer's set,
    // which no statement allocates.
    if ((after & static_cast<RegisterSet>(~SET_STACK)) == everything) return true;
    if (f.frame_overflow != 0) return false;
    restore_gen_state(g, snapshot);
    TreeNode** slot = nullptr;
    std::size_t size = 0;
    find_split(&tree, false, false, slot, size);
    if (slot == nullptr || budget-- <= 0) internal_error(g, "VOID");
    TreeNode* subtree = *slot;
    TreeNode* temp = new_tree_node(g);
    Location& at = temp->source;
    at.type = subtree->source.type;
    at.space = subtree->source.space;
    at.offset = alloc_stack_temp(g, g.types.size_of(at.type));
    at.indirection = IND_MEMORY;
    at.flags = LOC_MEMORY;
    if (f.nostack) at.name = f.static_frame_name;
    else at.reg = REG_STACK_SLOT;
    TreeNode* store = new_tree_node(g);
    set_tree_node(*store, OP_ASSIGN, at.type, at.space, temp, subtree);
    TreeNode* operand = new_tree_node(g);
    operand->source = at;
    *slot = operand;
    // Kept in the order the stores must run in: a store after those its
    // own tree reads.
    bool done = gen_effect(g, store, everything, splits, budget);
    splits.push_back({store, operand});
    if (!done) return false;
    save_gen_state(g, snapshot);
  }
}

}  // namespace

void gen_expression_statement(Generator& g, TreeNode* tree) {
  CurrentFunction& f = g.function;
  if (tree == nullptr) internal_error(g, "VOID");
  // Line records written before the statement print with it.
  std::uint32_t start = g.code.buffer.fragment_start;
  f.code_size = 0;
  f.frame_overflow = 0;
  f.push_depth = 0;
  GenState snapshot;
  save_gen_state(g, snapshot);
  const RegisterSet everything = static_cast<RegisterSet>(f.statement_registers | SET_ALL_REGISTERS | SET_VOID);
  std::vector<SplitStore> splits;
  int budget = SPLIT_LIMIT;
  for (;;) {
    // Subtrees taken out by an earlier pass run first, in their order, into
    // temporaries of this pass.
    std::vector<SplitStore> earlier;
    earlier.swap(splits);
    bool fits = true;
    for (SplitStore& split : earlier) {
      if (fits) {
        std::int32_t offset = alloc_stack_temp(g, g.types.size_of(split.operand->source.type));
        split.store->left->source.offset = offset;
        split.operand->source.offset = offset;
        fits = gen_effect(g, split.store, everything, splits, budget);
      }
      splits.push_back(split);
    }
    if (fits && gen_effect(g, tree, everything, splits, budget)) break;
    // The frame grew past the reach of short stack addressing: once more
    // for the final frame size, so that every slot address is chosen for it.
    snapshot.frame_low = f.frame_overflow;
    f.frame_overflow = 0;
    restore_gen_state(g, snapshot);
  }
  f.push_depth = 0;
  end_code_fragment(g, start, f.code_size);
}

void gen_conditional_jump(Generator& g, std::uint8_t relation, BlockId target, TreeNode* left, TreeNode* right) {
  CurrentFunction& f = g.function;
  if (left == nullptr || right == nullptr) internal_error(g, "VOID");
  f.code_size = 0;
  f.frame_overflow = 0;
  f.push_depth = 0;
  GenState snapshot;
  save_gen_state(g, snapshot);
  const RegisterSet everything = static_cast<RegisterSet>(f.statement_registers | SET_ALL_REGISTERS | SET_VOID);
  // A frame overflow during the compare: once more for the final frame
  // size, as for an expression statement.
  while (!gen_compare_branch(g, BranchTarget{true, target, 0}, relation, left, right, everything)) {
    if (f.frame_overflow == 0) internal_error(g, "X ? Y");
    snapshot.frame_low = f.frame_overflow;
    f.frame_overflow = 0;
    restore_gen_state(g, snapshot);
  }
  f.push_depth = 0;
}

}  // namespace codegen
