// The selection core: one expression tree into code in the function's code
// buffer. gen_node dispatches on the operator; most operators go through
// gen_by_table, which finds a code row, brings the two operands where the
// row wants them in up to five evaluation orders (each from a snapshot of
// the generator state, taken back when it fails) and applies the row.
//
// Wanted sets are location-class bits (MODE_*) with the request bits below;
// free sets are register sets (SET_*). Every function returns the free set
// afterwards, 0 when it failed (its caller restores a snapshot and tries
// another way).
#pragma once

#include <cstdint>
#include <string_view>

#include "codegen/tables/code_table.h"
#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// Request bits of a wanted set.
inline constexpr std::uint16_t WANT_VOID = 0x0200;         // no value: the node is evaluated for its effect
inline constexpr std::uint16_t WANT_DESTINATION = 0x0400;  // a destination: not consumable, stack slots need a pointer
inline constexpr std::uint16_t WANT_RELEASE = 0x1000;      // the operand's registers are released after the operation
inline constexpr std::uint16_t WANT_CONSUMABLE = 0x8000;   // the value may be consumed (a leaf then holds its registers)
// Register classes: X/Y and A/XA/c_lreg.
inline constexpr std::uint16_t WANT_REGISTER = MODE_INDEX_REGISTER | MODE_ACCUMULATOR;
// Memory classes a destination may be in: direct, indexed, X/Y, stack slot, far.
inline constexpr std::uint16_t WANT_MEMORY = 0x211A;

RegisterSet gen_node(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free, TypeWord type);
// row: a fixed row-shaped row of the caller's, or none to find one.
RegisterSet gen_by_table(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free, const CodeRow* row);
RegisterSet force_location(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free, TypeWord type);
// Sets up temp as the register that is to receive the node's value; false
// when none fits.
bool choose_register(Generator& g, Location& temp, std::uint16_t want, RegisterSet free, TypeWord type,
                     const TreeNode& node);
RegisterSet spill_operand(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);
// The address value of node (a register plus an offset, a stack address or
// an address constant) into temp's register, or pushed when temp is a push.
RegisterSet add_offset_to_pointer(Generator& g, const Location& temp, TreeNode& node, RegisterSet free,
                                  std::uint16_t want);

// A value held in A, X, Y, XA, c_lreg or X or Y with its extension byte.
bool in_register(const Location& at);
// The first argument used where it arrived, in `reg`: the location names
// the register, and the frame is told not to store the argument.
void take_argument_register(Generator& g, Location& at, std::uint8_t reg);
bool is_small_operand(const TreeNode& node, bool unsigned_only);
// How many low bits a 16-bit index value can use, 16 when unknown: an
// index known to stay below 0x8000 is never negative and never wraps.
unsigned index_bits(const TreeNode& node);
// False only for a tiny pointer to a variable outside page zero.
bool pointer_width_compatible(const TreeNode& node);

// A row-shaped row made at run time: its template is text.
struct FixedRow {
  CodeRow row;
};
// A plain row with the given patterns, flags and template.
CodeRow make_row(std::uint8_t left, std::uint8_t right, std::uint8_t flags, std::string_view text);

}  // namespace codegen
