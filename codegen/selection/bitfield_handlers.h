// The special handlers of bit-field operands: loads, stores of constants and
// of values, compares with a constant, increments and logical updates with
// a constant. Each builds a row-shaped text (three header bytes, then a
// template) from the field's unit, bit offset and width, or returns nothing
// when it cannot generate the node (the row then fails and the selection
// core tries otherwise).
#pragma once

#include <optional>
#include <string>

#include "codegen/tables/code_table.h"
#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// The bit-field is the left operand, the constant the right one; equality
// only: the code leaves Z set when they are equal.
std::optional<std::string> bitfield_compare(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                            RegisterSet& free_after);
// A constant (right) into a bit-field (left).
std::optional<std::string> bitfield_store_const(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                                RegisterSet& free_after);
// A value in A, XA or c_lreg (right) into a bit-field (left).
std::optional<std::string> bitfield_store(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                          RegisterSet& free_after);
// A bit-field's value (right) into A, XA or c_lreg (left).
std::optional<std::string> bitfield_load(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                         RegisterSet& free_after);
// "+=" and "-=" of a constant on a char bit-field (row parameter "3" add,
// "4" subtract).
std::optional<std::string> bitfield_increment(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                              RegisterSet& free_after);
// And-, or- and xor-assign of a constant, the complement, and the test of a
// field and-ed with a constant; the row parameter names the operation.
std::optional<std::string> bitfield_logic_const(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                                RegisterSet& free_after);

}  // namespace codegen
