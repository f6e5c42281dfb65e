// What a line reads and writes, and the kind and marks of a line.
#pragma once

#include <cstdint>

namespace optimizer {

// Masks of LineNode::uses and LineNode::defs. The low 13 bits name the STM8
// registers and condition-code bits.
inline constexpr std::uint32_t MASK_A = 0x1;
inline constexpr std::uint32_t MASK_XL = 0x2;
inline constexpr std::uint32_t MASK_XH = 0x4;
inline constexpr std::uint32_t MASK_X = MASK_XL | MASK_XH;
inline constexpr std::uint32_t MASK_YL = 0x8;
inline constexpr std::uint32_t MASK_YH = 0x10;
inline constexpr std::uint32_t MASK_Y = MASK_YL | MASK_YH;
inline constexpr std::uint32_t MASK_SP = 0x20;
// Control transfer: in uses of conditional branches and btjf/btjt, in defs of
// every branch and of trap.
inline constexpr std::uint32_t MASK_FLOW = 0x40;
inline constexpr std::uint32_t MASK_C = 0x80;
inline constexpr std::uint32_t MASK_N = 0x100;
inline constexpr std::uint32_t MASK_Z = 0x200;
inline constexpr std::uint32_t MASK_H = 0x400;
// Interrupt mask, and the interrupt line that jrih/jril test.
inline constexpr std::uint32_t MASK_I = 0x800;
inline constexpr std::uint32_t MASK_V = 0x1000;
inline constexpr std::uint32_t MASK_C_X = 0x2000;   // zero-page pseudo register c_x
inline constexpr std::uint32_t MASK_C_Y = 0x4000;   // zero-page pseudo register c_y
// In uses: the line is a hint pseudo-instruction (noa, nox, nsa).
inline constexpr std::uint32_t MASK_HINT = 0x8000;
// In defs: control does not go on to the next line (return, jump out of the
// function, table jump).
inline constexpr std::uint32_t MASK_END = 0x10000;
// In defs: the line branches to a label of the chunk.
inline constexpr std::uint32_t MASK_LABEL_BRANCH = 0x20000;
inline constexpr std::uint32_t MASK_IMMEDIATE = 0x40000;   // an operand is immediate ("#")
inline constexpr std::uint32_t MASK_MEMORY = 0x80000;      // an operand is in memory
// In defs: the line calls or jumps to a run-time routine.
inline constexpr std::uint32_t MASK_ROUTINE = 0x200000;

// The arithmetic flags C, N, Z, H and V.
inline constexpr std::uint32_t MASK_FLAGS = MASK_C | MASK_N | MASK_Z | MASK_H | MASK_V;
// The register "cc": the flags and the interrupt mask.
inline constexpr std::uint32_t MASK_CC = MASK_FLAGS | MASK_I;
static_assert(MASK_FLAGS == 0x1780 && MASK_CC == 0x1f80);

// LineNode::flags: the kind of a line and its marks.
inline constexpr std::uint16_t LINE_LABEL = 0x8000;
// An instruction; the low 9 bits hold its row in OPTIMIZER_OPCODE_TABLE.
inline constexpr std::uint16_t LINE_INSTRUCTION = 0x4000;
// Any other line (comment, directive, data, unknown word), written back as it is.
inline constexpr std::uint16_t LINE_TEXT = 0x2000;
// On a text line while it is read: it begins with a label definition followed
// by more text.
inline constexpr std::uint16_t LINE_LABEL_DEFINITION = 0x1800;
// No rule starts from the line; a label with it is never merged, and turns
// into a text line instead of being deleted when it loses its last reference.
inline constexpr std::uint16_t LINE_KEEP = 0x0400;
// An instruction that is a call written as a bare name (its text begins "_").
inline constexpr std::uint16_t LINE_BARE_CALL = 0x0200;
// On labels: visit marks of the flow walks and of the dead-register walk.
inline constexpr std::uint16_t LINE_MARK_PATH = 0x0001;
inline constexpr std::uint16_t LINE_MARK_DEAD = 0x0002;
// On labels: a mark that a rule sets and clears in a walk of its own.
inline constexpr std::uint16_t LINE_MARK_RULE = 0x0004;
inline constexpr std::uint16_t LINE_MARKS = LINE_MARK_PATH | LINE_MARK_DEAD | LINE_MARK_RULE;

inline constexpr std::uint16_t LINE_ROW_BITS = 0x01ff;

}  // namespace optimizer
