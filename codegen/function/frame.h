// A function's frame: the section-crossing state, the static frame of a
// @nostack function, the entry label and marker, the debug entry records,
// the prologue (stack check, the first argument saved into the frame, the
// frame allocated, the frame symbol, and for interrupt functions the
// condition-code fix and the saved page-zero pseudo registers), and the
// epilogue that is written before every return.
//
// The frame, from SP upwards after the prologue: the locals (N bytes, N the
// frame size), the first argument when it was pushed, the return address (3
// bytes in a @far function), the stack arguments. A frame offset o is
// addressed as OFST + o + 1 + the push depth, with OFST = N.
#pragma once

#include <cstdint>
#include <string>

namespace codegen {

class Generator;

// What stack_adjust_text may destroy.
inline constexpr unsigned FREE_A = 0x1;
inline constexpr unsigned FREE_X = 0x2;

// The text that moves SP by n bytes: negative n allocates, positive n
// releases. The push depth changes by -n. Empty for 0.
std::string stack_adjust_text(Generator& g, std::int32_t n, unsigned free);

// Writes everything in front of the function's first block and leaves the
// epilogue text and its size estimate in the function's code.
void gen_function_frame(Generator& g);

}  // namespace codegen
