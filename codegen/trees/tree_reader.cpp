#include "codegen/trees/tree_reader.h"

#include "codegen/generator.h"

namespace codegen {

// The reader comes with the declarations' type and name readers; until then
// a tree ends the run loudly instead of being skipped.
TreeNode* read_expression_tree(Generator& g, bool, const SpillSink*) {
  internal_error(g, "expression tree reader not built yet");
}
TreeNode* spill_subtree(Generator& g, const SpillSink*, TreeNode*) {
  internal_error(g, "expression tree reader not built yet");
}
void attach_struct_temp(Generator& g, TreeNode*, std::uint32_t) {
  internal_error(g, "expression tree reader not built yet");
}

}  // namespace codegen
