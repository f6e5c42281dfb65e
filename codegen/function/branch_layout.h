// Branch layout and printing of a function's blocks.
//
// The layout gives every node of the reachable blocks an address (from 3,
// returns counting as the epilogue) and then, pass after pass until nothing
// changes: inverts a conditional branch over an unconditional jump to the
// address right behind them, deletes a jump to the next address, shortens a
// long branch whose target is in reach of a relative branch, and merges
// returns when the epilogue is long enough for a jump to save bytes.
#pragma once

namespace codegen {

class Generator;

// Short reach of a relative branch, counted from its own address.
inline constexpr int SHORT_REACH_BACK = -126;
inline constexpr int SHORT_REACH_AHEAD = 129;

void layout_function_code(Generator& g);
// Writes the reachable blocks: labels that are referred to, text, branches,
// and the epilogue before every return.
void print_function_code(Generator& g);

}  // namespace codegen
