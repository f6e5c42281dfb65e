#include "codegen/function/statement_hooks.h"

#include "codegen/generator.h"

namespace codegen {

void gen_expression_statement(Generator& g, TreeNode*) {
  internal_error(g, "expression code generation not built yet");
}

void gen_conditional_jump(Generator& g, std::uint8_t, BlockId, TreeNode*, TreeNode*) {
  internal_error(g, "condition code generation not built yet");
}

}  // namespace codegen
