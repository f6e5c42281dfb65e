// Matching code rows against a node and its operands, and applying a row:
// the table-driven heart of instruction selection. The selection core asks
// find_code_row for the first row that fits, brings the operands where the
// row's patterns want them, and calls apply_row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "codegen/tables/code_table.h"
#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// The location-class word of a pattern; classes 6 and 7 lose X and Y for
// wider values (or without an operator) and gain far memory for "=".
std::uint16_t pattern_class_bits(std::uint8_t pattern, std::uint8_t op);
// The order in which patterns compare types: bit, char bit-field and far
// pointer squeezed between the others, every other code twice its value.
unsigned type_rank(unsigned type);

// The state that one pattern test leaves for the next: the type of the last
// class pattern, which the one-bit constant patterns read.
struct PatternState {
  unsigned pattern_type = 0;
};

// Whether one operand (or the node itself) fits one pattern byte, with a
// class need (0: any class, the operand will be moved) and a type code.
bool operand_fits_pattern(const Generator& g, PatternState& state, const TreeNode& operand, std::uint8_t pattern,
                          std::uint16_t class_need, unsigned type, std::uint8_t op);

// The first eligible row of the node's operator, or none (also for an
// operator the table lacks). left_in_place: the left operand is generated
// already (assignments).
const CodeRow* find_code_row(Generator& g, TreeNode& node, bool left_in_place, RegisterSet free);

// Generates the node by the row: its Location becomes the left operand's,
// the row's template (or its handler's) is expanded. Returns the free
// registers afterwards, 0 when the handler or the template failed.
RegisterSet apply_row(Generator& g, TreeNode& node, const CodeRow& row, RegisterSet free);

// Whether two Locations name the same non-volatile place in the same
// representation.
bool same_location(const Generator& g, const Location& a, const Location& b);

// A special handler builds a template for the node, or nothing when it
// cannot generate it; it may narrow the free set it is given.
using SpecialHandlerFunction = std::optional<std::string> (*)(Generator& g, TreeNode& node, RegisterSet free,
                                                              const CodeRow& row, RegisterSet& free_after);
// The handlers by index. Those whose generating code is not built yet end
// the run with an internal error that names them.
const SpecialHandlerFunction& special_handler(std::uint8_t index);

}  // namespace codegen
