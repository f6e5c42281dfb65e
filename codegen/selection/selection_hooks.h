// What the code rows need from the selection core (operand_places.cpp):
// bringing an operand's pointer into an index register (the template steps
// & and O) and putting a pushed operand back before a row's code uses it.
#pragma once

#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// The operand loses one level of indirection and then names X (X with c_x
// for a far pointer) or Y. Returns the free set afterwards, 0 when the
// pointer cannot be loaded.
RegisterSet load_pointer(Generator& g, TreeNode& node, RegisterSet free);

// With pop the pushed value is popped, else read and left on the stack.
// Returns the free set, 0 on failure.
RegisterSet restore_spilled(Generator& g, TreeNode& node, RegisterSet free, bool pop, TreeNode* parent);

}  // namespace codegen
