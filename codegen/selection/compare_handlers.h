// The special handlers of the compare rows: 16-bit compares, compares of
// 3-byte far pointers in line, and a long in c_lreg against a long in memory
// through the run-time library. Each builds a row-shaped text (three header
// bytes, then a template) that leaves the condition flags the row's flags
// name, or returns none when the operands cannot be compared with the free
// registers; the selection core then tries another evaluation order.
#pragma once

#include <optional>
#include <string>

#include "codegen/tables/code_table.h"
#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// A 16-bit left operand against a 16-bit right one (memory, constant or
// register), through cpw on X or Y, or byte tests against 0.
std::optional<std::string> word_compare(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                        RegisterSet& free_after);
// Two far pointers: byte compares for equality, a subtraction from the low
// byte up for an order (with the carry set first when the order also takes
// equality: the node is then marked for the secondary relation).
std::optional<std::string> far_pointer_compare(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                               RegisterSet& free_after);
// A long in c_lreg against a long in memory: written out when the memory is
// a stack slot or a near fixed address (long_compare_inline), else the
// memory's address into X and c_lcmp (c_flcmp for far memory).
std::optional<std::string> long_compare_call(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                             RegisterSet& free_after);
// The written-out compare of a long in c_lreg with a stack slot or a near
// fixed address, for the flags the current relation reads (signed or
// unsigned alike); A must be free. Nothing when the operands do not fit.
std::optional<std::string> long_compare_inline(Generator& g, TreeNode& node, RegisterSet free);

}  // namespace codegen
