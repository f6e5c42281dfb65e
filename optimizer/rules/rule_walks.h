// Steps that the branch and compare rules share, beside rule_support.h:
// the neighbours of a line in flow, which register an instruction's N and
// Z describe, and the text of a new line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "optimizer/optimizer.h"
#include "optimizer/rules/rule_support.h"

namespace optimizer::rules {

// The next instruction: unconditional jumps followed, none at a label.
inline LineNode* next_instruction(Optimizer& optimizer, LineNode* line) {
  return optimizer.next_in_flow(line, Optimizer::FLOW_STOP_AT_LABEL);
}

// The next instruction in the text, neither the line's own jump followed
// nor a label passed: none at a label, at the end, or after an end of flow
// (which the caller tests).
inline LineNode* next_in_text(Optimizer& optimizer, LineNode* line) {
  return optimizer.next_in_flow(line, Optimizer::FLOW_STOP_AT_LABEL | Optimizer::FLOW_NOT_OWN_JUMP);
}

// The instruction that control comes from, without queueing other paths.
inline LineNode* previous_instruction(Optimizer& optimizer, LineNode* line) {
  return optimizer.previous_in_flow(line, false);
}

// Walking back from line (the path guard on), the first instruction that
// writes a bit of mask; null when the walk ends first.
LineNode* previous_writer(Optimizer& optimizer, LineNode* line, std::uint32_t mask);

// MASK_A, MASK_X or MASK_Y for an operand that is just "a", "x" or "y"
// (either case); 0 for anything else.
std::uint32_t register_operand(std::string_view operand);

// The register whose value the N and Z flags describe after the line, when
// it writes them: the register an operation or a load writes, the register
// a store stores, the register a test or a compare with zero reads. 0 when
// the flags describe no register alone (memory operations, compares with
// other values, calls of run-time routines, whose flags are their own, and
// lines that move the stack pointer).
std::uint32_t flags_register(const LineNode& line);

// A line's mnemonic followed by a blank and the operands: the text from
// which a rule makes a new line.
std::string instruction_text(std::string_view mnemonic, std::string_view operands);

}  // namespace optimizer::rules
