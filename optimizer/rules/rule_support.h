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

// Rows of the opcode table that the rules test lines against.
inline constexpr std::uint16_t ROW_ADD = opcode_index("add");
inline constexpr std::uint16_t ROW_ADDW = opcode_index("addw");
inline constexpr std::uint16_t ROW_AND = opcode_index("and");
inline constexpr std::uint16_t ROW_BCP = opcode_index("bcp");
inline constexpr std::uint16_t ROW_BRES = opcode_index("bres");
inline constexpr std::uint16_t ROW_BSET = opcode_index("bset");
inline constexpr std::uint16_t ROW_BTJF = opcode_index("btjf");
inline constexpr std::uint16_t ROW_BTJT = opcode_index("btjt");
inline constexpr std::uint16_t ROW_CP = opcode_index("cp");
inline constexpr std::uint16_t ROW_DEC = opcode_index("dec");
inline constexpr std::uint16_t ROW_DECW = opcode_index("decw");
inline constexpr std::uint16_t ROW_EXG = opcode_index("exg");
inline constexpr std::uint16_t ROW_INC = opcode_index("inc");
inline constexpr std::uint16_t ROW_INCW = opcode_index("incw");
inline constexpr std::uint16_t ROW_JREQ = opcode_index("jreq");
inline constexpr std::uint16_t ROW_JRMI = opcode_index("jrmi");
inline constexpr std::uint16_t ROW_JRNE = opcode_index("jrne");
inline constexpr std::uint16_t ROW_JRPL = opcode_index("jrpl");
inline constexpr std::uint16_t ROW_JRSGE = opcode_index("jrsge");
inline constexpr std::uint16_t ROW_JRSLT = opcode_index("jrslt");
inline constexpr std::uint16_t ROW_LDF = opcode_index("ldf");
inline constexpr std::uint16_t ROW_OR = opcode_index("or");
inline constexpr std::uint16_t ROW_RLWA = opcode_index("rlwa");
inline constexpr std::uint16_t ROW_RRWA = opcode_index("rrwa");
inline constexpr std::uint16_t ROW_RVF = opcode_index("rvf");
inline constexpr std::uint16_t ROW_SLL = opcode_index("sll");
inline constexpr std::uint16_t ROW_SLLW = opcode_index("sllw");
inline constexpr std::uint16_t ROW_SRA = opcode_index("sra");
inline constexpr std::uint16_t ROW_SRL = opcode_index("srl");
inline constexpr std::uint16_t ROW_SUB = opcode_index("sub");
inline constexpr std::uint16_t ROW_SUBW = opcode_index("subw");
inline constexpr std::uint16_t ROW_SWAPW = opcode_index("swapw");
inline constexpr std::uint16_t ROW_XOR = opcode_index("xor");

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

// The instruction that control reaches `line` from along its only path
// back (previous_in_flow without follow), or null. A line right after a
// jump or return without a label between is unreachable: it has none, so
// that a rule never changes reachable code for the sake of dead code.
LineNode* previous_in_path(Optimizer& optimizer, LineNode* line);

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

}  // namespace optimizer::rules
