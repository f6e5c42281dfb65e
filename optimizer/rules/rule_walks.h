// Small steps that the rewrite rules share: the neighbours of a line in
// flow, the operands of an instruction, which register an instruction's N
// and Z describe, and making lines from text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "optimizer/optimizer.h"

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

// Whether every bit of mask is written before it is read on every path
// that leaves the line.
inline bool dead_after(Optimizer& optimizer, const LineNode* line, std::uint32_t mask) {
  return optimizer.registers_dead_after(line->next, mask);
}

// Walking back from line (the path guard on), the first instruction that
// writes a bit of mask; null when the walk ends first.
LineNode* previous_writer(Optimizer& optimizer, LineNode* line, std::uint32_t mask);

// The operands of an instruction's text, split at the first comma outside
// parentheses; the second is empty when there is none.
std::string_view first_operand(std::string_view text);
std::string_view second_operand(std::string_view text);

// MASK_A, MASK_X or MASK_Y for an operand that is just "a", "x" or "y"
// (either case); 0 for anything else.
std::uint32_t register_operand(std::string_view operand);

// "a", "x" or "y" for MASK_A, MASK_X, MASK_Y.
std::string_view register_letter(std::uint32_t mask);

// The value of a numeric immediate ("#1", "#-1", "#0xff"), or nothing.
std::optional<std::int32_t> immediate_value(std::string_view operand);

// The register whose value the N and Z flags describe after the line, when
// it writes them: the register an operation or a load writes, the register
// a store stores, the register a test or a compare with zero reads. 0 when
// the flags describe no register alone (memory operations, compares with
// other values, calls of run-time routines, whose flags are their own, and
// lines that move the stack pointer).
std::uint32_t flags_register(const LineNode& line);

// Whether the line writes memory through an index register or a pointer
// ("(x)", "(3,y)", "[_p.w]", "([_p.w],x)"): such a store may reach any
// object whose address a register or a pointer holds.
bool writes_through_pointer(const LineNode& line);

// A line's mnemonic followed by a blank and the operands: the text from
// which a rule makes a new line.
std::string instruction_text(std::string_view mnemonic, std::string_view operands);

// Makes a line from text and links it after `after`; a branch is recorded
// as a reference of its label. Counts nothing.
LineNode* insert_instruction(Optimizer& optimizer, LineNode* after, std::string_view text);

}  // namespace optimizer::rules
