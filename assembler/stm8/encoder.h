// Encoding of one instruction and branch relaxation.
#pragma once

namespace assembler::stm8 {

// Relaxation decisions use the label values of the previous pass, so the
// passes repeat until nothing moves. Code that still moves in this pass
// gets "branch relaxation does not converge" at the first instruction after
// a label moved; that error ends the passes, since a label that moves no
// longer asks for another pass once an error was counted. The pass loop's
// own, higher limit stays as the last resort.
inline constexpr int RELAXATION_PASS_LIMIT = 64;

}  // namespace assembler::stm8
