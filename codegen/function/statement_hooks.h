// The statement code that instruction selection makes: expression
// statements and the compare and branch of a conditional jump. Each appends
// its nodes at the current place of the function's code. Until selection
// exists, an expression statement is generated only when it loads a leaf
// into the register of the switch value or of the result; any other
// statement ends the run with an internal error instead of being left out.
#pragma once

#include <cstdint>

#include "codegen/function/code_buffer.h"

namespace codegen {

class Generator;
struct TreeNode;

// A text fragment holding the statement's code. Generated so far: the
// assignment of a constant, a parameter or local in the frame, the first
// argument still in its register, or an object at a near or page-zero
// address to a leaf in A, X or c_lreg of the same width.
void gen_expression_statement(Generator& g, TreeNode* tree);
// A fragment that sets the condition flags and a branch node of the
// relation's kind (the long kind, which is the jump record's tag) to target.
void gen_conditional_jump(Generator& g, std::uint8_t relation, BlockId target, TreeNode* left, TreeNode* right);

}  // namespace codegen
