// Taking operand texts apart and building new ones: the routines with which
// the rules read and rewrite instructions. Texts are an instruction's
// canonical operand text ("a,(OFST-1,sp)"), without blanks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace optimizer {

class Optimizer;
struct LineNode;

// Classifies one operand from pos: registers outside parentheses go into
// mask, registers inside them into index_mask (which is added to, not
// cleared); "#" gives MASK_IMMEDIATE, "(" "[" and any other word
// MASK_MEMORY. Returns where the operand ends: at a "," outside
// parentheses, at a ";" or at the end.
std::size_t scan_operands(std::string_view text, std::size_t pos, std::uint32_t& mask, std::uint32_t& index_mask);

// Position of the first "," outside parentheses, plus k (0: at the comma,
// 1: after it); 0 when there is no such comma.
std::size_t find_operand_separator(std::string_view text, std::size_t k);

// "a,b" becomes "b,a"; a text without such a comma gives an empty text.
std::string swap_operands(std::string_view text);

// The text with the address of its first operand moved by one: by -1 when
// width is 1, else by +1 ("_v" gives "_v+1", "(OFST-2,sp)" gives
// "(OFST-1,sp)"). Nothing for an operand with "[".
std::optional<std::string> offset_operand(std::string_view text, int width);

// Whether an operand of one text equals an operand of the other (each split
// at its first comma outside parentheses); one-character operands do not count.
bool operands_overlap(std::string_view text1, std::string_view text2);

// Results of compare_operand_offsets.
inline constexpr int OFFSETS_APART = 0;
inline constexpr int OFFSETS_TOUCH = 2;      // the ranges touch or overlap
inline constexpr int OFFSETS_EQUAL = 3;
inline constexpr int OFFSETS_SECOND_FOLLOWS = 4;   // o1 + width1 = o2
inline constexpr int OFFSETS_FIRST_FOLLOWS = 8;    // o2 + width2 = o1
inline constexpr int OFFSETS_INDIRECT = 16;        // through a pointer: no answer

// Compares two operands that differ at most in one numeric offset (numbers
// read in base 8, 10 or 16 by their prefix); widths of 0 count as 1. Texts
// that differ otherwise give OFFSETS_APART.
int compare_operand_offsets(std::string_view text1, int width1, std::string_view text2, int width2);

// "a", "xl", "xh", "x", "yl", "yh", "y" for the masks of those registers, else "?".
std::string_view mask_register_name(std::uint32_t mask);

// "#", an optional sign and a digit.
bool is_numeric_immediate(std::string_view text);

// Replaces "mov dst,src" by "ld a,src" and "ld dst,a"; returns the first new line.
LineNode* split_mov(Optimizer& optimizer, LineNode* line);

}  // namespace optimizer
