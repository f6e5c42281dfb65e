// Patterns that gen_node and gen_assign try before the code table: two bytes
// merged into an int, widening multiplies, in-place word updates through X
// or Y, copies between two indirections that share an index, single-bit
// assignments. Each returns the free set, or 0 (leaving no text) when it
// does not apply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// 1 int "&" 0xFF00, 2 "<<" 8, 3 unsigned ">>" 8, 4 int "&" 0xFF, 5 an
// unsigned char; 0 otherwise.
int byte_part_kind(const TreeNode& node);
RegisterSet gen_byte_merge(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);
RegisterSet gen_widening_multiply(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);
bool same_tree(const Generator& g, const TreeNode& a, const TreeNode& b);
RegisterSet gen_xy_add_sub(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);
RegisterSet gen_common_pointer(Generator& g, TreeNode& node, RegisterSet free);
RegisterSet gen_single_bit(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);
// (conditions.cpp) A condition stored into a bit: bset and bres around the
// condition's jumps.
RegisterSet gen_bit_from_condition(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);
// (conditions.cpp) A conditional that selects 1 and 0, either way round:
// inverted when it selects 0 for a true test.
bool selects_one_and_zero(const TreeNode& node, bool& inverted);

// A one-bit place that the bit instructions reach: a byte at a fixed
// address (far and eeprom memory excluded) and its bit number, or a bit
// object, whose symbol names the bit. With whole_integer a char or int
// counts too, by bit 0 of its value.
struct BitPlace {
  static constexpr int OBJECT = -1;
  Location byte;
  int bit = OBJECT;
};
std::optional<BitPlace> direct_bit_place(const TreeNode& node, bool whole_integer);
// The operand letter of a template and, unless the place is a bit object,
// ",#" and its bit number.
std::string bit_operand_template(const BitPlace& place, char letter);

}  // namespace codegen
