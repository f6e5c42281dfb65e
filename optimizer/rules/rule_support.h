// Small pieces that the rule families share: operands of a line, register
// letters and their masks, numeric immediates, the neighbours of a line in
// flow, and the making, replacing and deleting of lines with their counts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "optimizer/line.h"
#include "optimizer/optimizer.h"

namespace optimizer::rules {

// The operands of an instruction's text, split at the first comma outside
// parentheses; the second is empty when there is none.
std::string_view first_operand(std::string_view text);
std::string_view second_operand(std::string_view text);
inline std::string_view first_operand(const LineNode& line) { return first_operand(std::string_view(line.text)); }
inline std::string_view second_operand(const LineNode& line) { return second_operand(std::string_view(line.text)); }

// The mask of a register operand ("a", "x", "xl", "sp" ...), else 0.
std::uint32_t register_operand_mask(std::string_view operand);
// "a" for A, "x" for X, "y" for Y (the whole register), else empty.
std::string_view register_letter(std::uint32_t mask);

// The value of a numeric immediate ("#12", "#-1", "#0x1f"), or nothing.
std::optional<std::int32_t> immediate_value(std::string_view operand);

// The register bits (A, X, Y, SP) of a mask.
inline constexpr std::uint32_t REGISTER_BITS = MASK_A | MASK_X | MASK_Y | MASK_SP;

// The next instruction when control falls on from `line` without meeting a
// label: none after a line that never falls through. Jumps are not followed,
// so the line found is reached only from `line`.
LineNode* next_straight(Optimizer& optimizer, LineNode* line);
// The instruction before `line` when control comes only from it: no label
// between them, and none when that instruction does not fall through.
LineNode* previous_straight(LineNode* line);

// Whether every bit of mask is written before it is read on every path that
// leaves `line` (the line itself not counted). For a branch both the
// fall-through and the label count.
bool dead_after(Optimizer& optimizer, LineNode* line, std::uint32_t mask);

// Parses text into a new line and links it after `after`; a branch is
// recorded with its label.
LineNode* insert_after(Optimizer& optimizer, LineNode* after, std::string_view text);
// Parses text into a new line and links it before `before`.
LineNode* insert_before(Optimizer& optimizer, LineNode* before, std::string_view text);
// Replaces a line by one made from text, counting one modification.
LineNode* replace(Optimizer& optimizer, LineNode* old, std::string_view text);
// Deletes a line, counting one destruction.
void destroy(Optimizer& optimizer, LineNode* line);

// Whether a line reads or writes memory through a register or a pointer
// ("(x)", "(3,y)", "[p.w]", "([p.w],x)"): it may touch any object whose
// address a register or a pointer holds. Stack slots ("(n,sp)") count only
// with `stack`.
bool indexed_or_indirect(const LineNode& line, bool stack = false);

}  // namespace optimizer::rules
