// Assignments and moves. Every transfer of a value goes through one engine:
// gen_move builds a temporary "=" node over copies of the two locations and
// hands it to gen_assign, which applies a code row with the destination in
// place (loads and stores through the move tables, conversions, stores into
// eeprom) or computes the value into a register and moves it there. Also
// post-increment and post-decrement.
#pragma once

#include <cstdint>

#include "codegen/tables/code_table.h"
#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// left_want: the wanted set of the destination.
RegisterSet gen_assign(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free, std::uint16_t left_want);
// An integer destination (a bit-field included) given a floating value:
// "=" into a bit-field converts the value to an integer first, and
// "+=", "-=", "*=" and "/=" become "=" of the converted floating result.
// The tree is changed in place; other nodes are left as they are.
void lower_floating_assignment(Generator& g, TreeNode& node);
// Moves the source's value into the destination; the source node then
// describes the destination. Moves nest ten deep at most: deeper, the move
// fails, or with every register free (no other attempt could do better)
// the run ends with "MOVCNT".
RegisterSet gen_move(Generator& g, const Location& destination, TreeNode& source, RegisterSet free);
RegisterSet gen_move(Generator& g, const TreeNode& destination, TreeNode& source, RegisterSet free);
// x++ and x-- whose old value is wanted.
RegisterSet gen_incdec(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);
// The row of a store into eeprom, by the value's type; none for other
// operators and types.
const CodeRow* eeprom_store_row(const Generator& g, const TreeNode& node);

}  // namespace codegen
