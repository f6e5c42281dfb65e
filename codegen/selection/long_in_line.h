// Long shifts by a constant count and long rotates, written out in line:
// the value is loaded with its high word in X and its low word in Y, moved
// by whole bytes with rlwa/rrwa (or by words with ldw/exgw), then shifted
// bit by bit with the word shifts through the carry, and stored in c_lreg.
// Tried by gen_node before the code table, whose rows call the shift
// routines for these counts. Each returns the free set, or 0 (leaving no
// text) when it does not apply.
#pragma once

#include <cstdint>

#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// "<<" or ">>" of a long by a constant 1 to 31; "|" or "^" of (x << n) and
// (x >> (32 - n)), x the same unsigned long on both sides (either order),
// which rotates x left by n; either of them and-ed, or-ed, xor-ed or added
// with a long in near memory or a stack slot. The result goes to c_lreg.
RegisterSet gen_long_xy(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);
// An assignment, value not wanted, of what gen_long_xy takes to a long in
// near memory or a stack slot: stored from X and Y without c_lreg.
RegisterSet gen_long_assign_xy(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);

// "^=", "|=", "&=", "+=" of what gen_long_xy takes (a shift or rotate) into
// a long in near memory or a stack slot, value not wanted.
RegisterSet gen_long_compound_xy(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);
// A compare of a long in near memory or a stack slot with another or a
// constant, the left operand read in place instead of loaded into c_lreg.
RegisterSet gen_long_compare_in_place(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);
// "+=", "-=", "&=", "|=", "^=" of a long in a stack slot with a long in
// near memory or a stack slot, value not wanted: word by word through X
// (the carry between) or byte by byte through A.
RegisterSet gen_long_update_in_place(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);

}  // namespace codegen
