// Encoding of one instruction and branch relaxation.
#pragma once

namespace assembler::stm8 {

// Relaxation decisions use the label values of the previous pass, so the
// passes repeat until nothing moves. A source whose code still moves in
// this pass gets "branch relaxation does not converge", which ends the
// passes (the next label that moves no longer asks for another).
inline constexpr int RELAXATION_PASS_LIMIT = 100;

}  // namespace assembler::stm8
