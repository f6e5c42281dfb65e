// The move tables: plain loads and stores of 8-, 16- and 24-bit values
// between any two operand kinds, as code templates (selection/templates.h).
//
// Operand kinds (selection/move_rows.h computes them from a Location):
//    1  memory at a direct address          2, 3  indexed by X, by Y
//    4  through a pointer in memory          5, 6  the same, indexed by X, by Y
//    7, 8  indexed by X with c_x, by Y with c_y (a 24-bit address)
//    9  a stack slot                        10-17  kinds 1 to 8 in far memory
//   18  A (XA for a word)    19  X (with c_x)    20  Y (with c_y)
//   21  a constant other than 0, or a near address constant
//   22  a far address constant   23  the constant 0   24  a push   25 c_lreg
//
// Register sets of the rows: A 1, X 2, Y 4.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "codegen/tables/code_table.h"

namespace codegen {

inline constexpr std::uint8_t KIND_NONE = 0;
inline constexpr std::uint8_t KIND_DIRECT = 1;
inline constexpr std::uint8_t KIND_INDEXED_X = 2;
inline constexpr std::uint8_t KIND_INDEXED_Y = 3;
inline constexpr std::uint8_t KIND_POINTER = 4;
inline constexpr std::uint8_t KIND_POINTER_X = 5;
inline constexpr std::uint8_t KIND_POINTER_Y = 6;
inline constexpr std::uint8_t KIND_EXTENDED_X = 7;
inline constexpr std::uint8_t KIND_EXTENDED_Y = 8;
inline constexpr std::uint8_t KIND_STACK = 9;
inline constexpr std::uint8_t KIND_FAR = 9;  // added to kinds 1 to 8 in far memory
inline constexpr std::uint8_t KIND_A = 18;
inline constexpr std::uint8_t KIND_X = 19;
inline constexpr std::uint8_t KIND_Y = 20;
inline constexpr std::uint8_t KIND_CONSTANT = 21;
inline constexpr std::uint8_t KIND_FAR_ADDRESS = 22;
inline constexpr std::uint8_t KIND_ZERO = 23;
inline constexpr std::uint8_t KIND_PUSH = 24;
inline constexpr std::uint8_t KIND_C_LREG = 25;

// One row: the destination and source kinds, the registers the template
// uses as scratch (pushed around it when they are not free), the registers
// that must be free for the row to be taken, the template, and the
// follow-ups that step back an index register the template advanced (the
// destination's when it stays in use, the source's when it does not hold
// its registers). A template starting with "X" first exchanges the
// source's index register between X and Y.
struct MoveRow {
  std::uint8_t left_kind = 0;
  std::uint8_t right_kind = 0;
  std::uint16_t save = 0;
  std::uint16_t need = 0;
  TemplateText text;
  TemplateText left_follow;
  TemplateText right_follow;
  bool built = true;  // false: no template is written for the key yet
};

enum class MoveTableId : std::uint8_t {
  byte,              // types up to unsigned char, and bits
  word,              // int, unsigned and the 16-bit bit-field
  word_same_address, // a word through the pointer stored at the destination
  far_pointer,       // far pointers
  far_pointer_same_address,
};

// The rows of a table in search order (the terminating row of kind 0 is
// not part of the span).
std::span<const MoveRow> move_table(MoveTableId id);

}  // namespace codegen
