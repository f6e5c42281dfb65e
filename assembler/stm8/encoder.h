// Encoding of one instruction and branch relaxation.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace assembler {

struct SectionEntry;

// What the encoder keeps from one pass to the next: where each instruction
// of a section began, by its place among the section's instructions, in the
// previous pass and in this one. A label further on still holds its value
// of the previous pass while the code before it may have moved since; the
// encoder judges the distance to such a label in the previous pass's
// layout, where both had their places.
struct TargetRunState {
  struct Starts {
    std::vector<std::int32_t> previous;
    std::vector<std::int32_t> current;
  };
  std::unordered_map<const SectionEntry*, Starts> starts;
};

}  // namespace assembler

namespace assembler::stm8 {

// Relaxation decisions use the label values of the previous pass, so the
// passes repeat until nothing moves. Code that still moves in this pass
// gets "branch relaxation does not converge" at the first instruction after
// a label moved; that error ends the passes, since a label that moves no
// longer asks for another pass once an error was counted. The pass loop's
// own, higher limit stays as the last resort.
inline constexpr int RELAXATION_PASS_LIMIT = 64;

}  // namespace assembler::stm8
