#include "codegen/function/statement_hooks.h"

#include "codegen/generator.h"
#include "codegen/selection/conditions.h"
#include "codegen/selection/gen_state.h"
#include "codegen/selection/selection.h"

namespace codegen {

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
  for (;;) {
    RegisterSet after = gen_node(g, *tree, WANT_VOID, everything, tree->source.type);
    // A stack slot released after use hands back the stack pointer's set,
    // which no statement allocates.
    if ((after & static_cast<RegisterSet>(~SET_STACK)) == everything) break;
    if (f.frame_overflow == 0) internal_error(g, "VOID");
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
