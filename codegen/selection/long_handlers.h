// Special handlers of the code table that build their template from the
// sizes, constants and places of the operands: structure copies, 32-bit
// moves and pushes, byte-wise logic with a constant, 16-bit add and
// subtract through X or Y, char-by-int division, far pointer arithmetic and
// calls of the run-time routine a row names. Each has the form of
// SpecialHandlerFunction (code_rows.h): it returns a row-shaped text (three
// header bytes, then the template) or nothing when the operands cannot be
// handled with the free registers, so that the selection core tries
// another way.
#pragma once

#include <optional>
#include <string>

#include "codegen/tables/code_table.h"
#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// Structure copy: node.left the destination address, node.right the source
// address, node.source.size the byte count.
std::optional<std::string> block_copy(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                      RegisterSet& free_after);
// 32-bit assignment between memory, constants and c_lreg.
std::optional<std::string> long_move(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                     RegisterSet& free_after);
// and, or, xor (and the and-test) of a long, or of an int in memory, with a
// constant, byte by byte.
std::optional<std::string> long_logic_const(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                            RegisterSet& free_after);
// 16-bit add and subtract between X or Y and an operand.
std::optional<std::string> word_op_xy(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                      RegisterSet& free_after);
// Push of a 32-bit value, low word first, so that it lies in memory order.
std::optional<std::string> push_long(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                     RegisterSet& free_after);
// A char in A divided by (or modulo) an int in X or Y.
std::optional<std::string> divide(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                  RegisterSet& free_after);
// A far pointer in X with c_x or Y with c_y plus or minus a 16- or 32-bit
// value; the carry out of the low word goes into the page byte.
std::optional<std::string> far_pointer_add(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                           RegisterSet& free_after);
// A call of the run-time routine named by the row's parameter text, with the
// memory operand's address in X.
std::optional<std::string> runtime_op_call(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                           RegisterSet& free_after);

}  // namespace codegen
