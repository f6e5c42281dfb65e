/*
 * Each function here hands its call straight to internal_error with its own message and uses no
 * other argument.
 */
#include "codegen/selection/selection_hooks.h"

#include "codegen/generator.h"

namespace codegen {

RegisterSet load_pointer(Generator& g, TreeNode&, RegisterSet) { internal_error(g, "pointer loads not built yet"); }

RegisterSet restore_spilled(Generator& g, TreeNode&, RegisterSet, bool, TreeNode*) {
  internal_error(g, "operand restores not built yet");
}

}  // namespace codegen
