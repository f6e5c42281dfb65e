// The statement code that instruction selection makes: expression
// statements and the compare and branch of a conditional jump. Each appends
// its nodes at the current place of the function's code.
#pragma once

#include <cstdint>

#include "codegen/function/code_buffer.h"

namespace codegen {

class Generator;
struct TreeNode;

// A text fragment holding the statement's code, generated for its effect
// with every register free. A statement whose stack temporaries take the
// frame past the reach of short stack addressing is generated again for the
// larger frame; only the second text remains.
void gen_expression_statement(Generator& g, TreeNode* tree);
// A fragment that sets the condition flags and a branch node of the
// relation's kind (the long kind, which is the jump record's tag) to target.
void gen_conditional_jump(Generator& g, std::uint8_t relation, BlockId target, TreeNode* left, TreeNode* right);

}  // namespace codegen
