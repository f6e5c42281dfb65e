// The expression-tree reader: one tree of the intermediate code becomes a
// tree of TreeNode records in the generator's arena, with every leaf's
// location resolved, pointers typed by their size, constants and useless
// casts folded, operands in canonical order, each node's register need
// counted, and subtrees that need too many registers evaluated into stack
// temporaries first.
#pragma once

#include <cstdint>
#include <functional>

#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// Where the spill statements of a tree go. The function's statement loop
// generates each assignment it is given as a statement of its own, placed
// before the statement being read. No sink while code is unreachable: the
// assignment is then made but not generated.
using SpillSink = std::function<void(Generator& g, TreeNode* assignment)>;

// A subtree needing more registers than this is evaluated into a stack
// temporary before the statement.
inline constexpr unsigned SPILL_NEED_LIMIT = 8;

// Trees nest at most this deep; a deeper one ends the run with "expression
// too complex". Every stage after the reader walks trees recursively, and
// this bound keeps them within the host's stack.
inline constexpr unsigned TREE_DEPTH_MAX = 1000;

// Reads the next tree of the input. `as_address` is set while the tree
// stands where an address is wanted (below an indirection). The nodes live
// in the generator's arena (g.trees) until the statement's code is made;
// the caller frees them then. Leaves are finished: parameters and locals
// are frame slots with their final offsets, results and switch values are
// registers, and a struct value is its address (its size in `size`). The
// end of the input inside a tree throws ir::ReadError ("EOF").
TreeNode* read_expression_tree(Generator& g, bool as_address, const SpillSink* spills);

// Assigns the subtree to a new stack temporary (generated at once through
// the sink) and returns a leaf naming that temporary.
TreeNode* spill_subtree(Generator& g, const SpillSink* spills, TreeNode* subtree);

// Gives a call returning a struct of `size` bytes the stack temporary that
// its result is written to, as the call's extra node.
void attach_struct_temp(Generator& g, TreeNode* call, std::uint32_t size);

}  // namespace codegen
