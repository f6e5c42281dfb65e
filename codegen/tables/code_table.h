// The code table of instruction selection: for each operator a list of code
// rows, each a pair of operand patterns, a flags byte and a code template
// (selection/templates.h), or a call of one of the special handlers that
// build a template at generation time.
//
// Pattern bytes (left and right): the high nibble is a class, the low nibble
// a type code, except for the constant patterns:
//   0x00-0x08  a constant of that value      0x09  -1
//   0x0A  fits 16 bits unsigned             0x0B  its complement has one bit
//   0x0C  one bit set                       0x0D  fits a byte unsigned
//   0x0E  low byte 0                        0x0F  any plain constant
//   0x20-0x2F  a constant of PATTERN_CONSTANT_TABLE (0x27: one non-zero byte)
// Classes index PATTERN_CLASS_TABLE: 1 the stack pointer (a push), 3 an
// immediate, 4 A/XA/c_lreg by width, 5 X or Y, 6 register, memory or
// immediate, 7 the same without immediates, 8 memory (direct, indexed,
// stack slot), 9 memory or far memory, 10 memory or immediate, 11 X, Y or an
// address constant, 12 direct or indexed, 13 direct, 14 far memory, 15 any
// register.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace codegen {

// Row flags.
inline constexpr std::uint8_t ROW_USES_A = 0x01;        // A must be free (unless the right pattern is class 4)
inline constexpr std::uint8_t ROW_REALLY_FAR = 0x02;    // a class-14 operand must really be far
inline constexpr std::uint8_t ROW_SETS_FLAGS = 0x04;    // the code leaves the condition codes of the result
inline constexpr std::uint8_t ROW_USES_X = 0x08;        // (not compare) X free and the left not in X
inline constexpr std::uint8_t ROW_INLINE_LONG = 0x10;   // (not compare) only with -i
inline constexpr std::uint8_t ROW_VOID = 0x40;          // only when the value is not wanted
inline constexpr std::uint8_t ROW_SPECIAL = 0x80;       // a handler or a guard
// Compare rows: the condition flags the code leaves valid.
inline constexpr std::uint8_t ROW_VALID_Z = 0x08;
inline constexpr std::uint8_t ROW_VALID_NV = 0x10;
inline constexpr std::uint8_t ROW_VALID_C = 0x20;
inline constexpr std::uint8_t ROW_VALID_MASK = 0x38;

// The handler byte: a handler index 0 to 17, GUARD_ROW and a count, or
// NO_HANDLER for a plain row.
inline constexpr std::uint8_t GUARD_ROW = 0x40;
inline constexpr std::uint8_t NO_HANDLER = 0xFF;

// Special handlers, by index.
enum HandlerIndex : std::uint8_t {
  H_BITFIELD_COMPARE = 0,
  H_BITFIELD_STORE_CONST = 1,
  H_BITFIELD_STORE = 2,
  H_BITFIELD_LOAD = 3,
  H_BLOCK_COPY = 4,
  H_LONG_MOVE = 5,
  H_BITFIELD_INCREMENT = 6,
  H_BITFIELD_LOGIC_CONST = 7,
  H_MOVE_BY_TABLE = 8,
  H_WORD_COMPARE = 9,
  H_LONG_LOGIC_CONST = 10,
  H_WORD_OP_XY = 11,
  H_PUSH_LONG = 12,
  H_FAR_POINTER_COMPARE = 13,
  H_DIVIDE = 14,
  H_FAR_POINTER_ADD = 15,
  H_LONG_COMPARE_CALL = 16,
  H_RUNTIME_OP_CALL = 17,
  SPECIAL_HANDLER_COUNT = 18,
};

// A template or a parameter text, built at compile time (rows that follow a
// rule are made by functions that join and repeat pieces).
struct TemplateText {
  static constexpr std::size_t CAPACITY = 160;
  std::array<char, CAPACITY> chars{};
  std::size_t size = 0;

  constexpr TemplateText() = default;
  constexpr TemplateText(const char* text) {  // NOLINT: literals convert by design
    while (text[size] != '\0') {
      if (size == CAPACITY) throw "template too long";  // a compile-time error in a constant expression
      chars[size] = text[size];
      ++size;
    }
  }
  constexpr std::string_view view() const { return {chars.data(), size}; }
};

constexpr TemplateText operator+(TemplateText a, const TemplateText& b) {
  for (std::size_t i = 0; i < b.size; ++i) {
    if (a.size == TemplateText::CAPACITY) throw "template too long";
    a.chars[a.size++] = b.chars[i];
  }
  return a;
}

struct CodeRow {
  std::uint8_t left;
  std::uint8_t right;
  std::uint8_t flags;
  std::uint8_t handler;  // NO_HANDLER, a handler index, or GUARD_ROW | count
  TemplateText text;     // plain: the template; special: the handler's parameter text

  constexpr bool is_special() const { return (flags & ROW_SPECIAL) != 0; }
  constexpr bool is_guard() const { return is_special() && (handler & GUARD_ROW) != 0; }
  constexpr unsigned guard_count() const { return handler & 0x3Fu; }
};

// One operator of the table: its intermediate-code byte, its type flags and
// its rows.
inline constexpr std::uint8_t TYPES_LEFT_BY_REPRESENTATION = 0x02;   // left and result types
inline constexpr std::uint8_t TYPES_RIGHT_BY_REPRESENTATION = 0x01;  // right type

struct CodeTableEntry {
  std::uint8_t op;
  std::uint8_t type_flags;
  std::string_view list;  // the name of its row list
  std::span<const CodeRow> rows;
};

// The operators in table order (29 of them, 15 row lists).
std::span<const CodeTableEntry> code_table();
// The entry of an operator, or none.
const CodeTableEntry* code_table_entry(std::uint8_t op);

// Constants of the patterns 0x20 to 0x2F (0x27 is tested otherwise) and
// location-class words of the pattern classes.
inline constexpr std::array<std::int32_t, 16> PATTERN_CONSTANT_TABLE{32, 64, 128, 256, 512, 1024, 2048, 0,
                                                                     9,  10, 11,  12,  13,  14,   15,   16};
inline constexpr std::array<std::uint16_t, 16> PATTERN_CLASS_TABLE{0x4,   0x20,   0x4,  0x4,  0x80,  0x10,
                                                                   0x19E, 0x19A,  0x10A, 0x210A, 0x10E, 0x4010,
                                                                   0xA,   0x2,    0x2000, 0x90};

constexpr unsigned pattern_class(std::uint8_t pattern) { return pattern >> 4; }
constexpr unsigned pattern_type(std::uint8_t pattern) { return pattern & 0x0Fu; }
// Patterns below 0x10 and from 0x20 to 0x2F test a constant's value.
constexpr bool is_constant_pattern(std::uint8_t pattern) { return pattern < 0x10 || (pattern >= 0x20 && pattern < 0x30); }

}  // namespace codegen
