// The type tables of the code generator, indexed by type code (the
// intermediate-code codes 1 to 14 with the generator's own: 0 none, 12 far
// pointer, 15 a plain bit):
//   REPRESENTATION_TABLE  the code of the same machine representation
//   PROMOTION_TABLE       the type an operand is widened to before an operation
//   TYPE_SIZE_TABLE       the size in bytes (14, a structure, takes its size
//                         from its own record)
// Double (10) is the float: it is represented, promoted and sized as 9.
// The generator works on a copy (TypeTables) that keep_char_arguments
// patches when char arguments stay one byte, as the parser always says.
#pragma once

#include <array>
#include <cstdint>

namespace codegen {

inline constexpr std::size_t TYPE_CODES = 16;

inline constexpr std::uint8_t TYPE_NONE = 0;
inline constexpr std::uint8_t TYPE_CHAR = 1;
inline constexpr std::uint8_t TYPE_UCHAR = 2;
inline constexpr std::uint8_t TYPE_INT = 3;
inline constexpr std::uint8_t TYPE_BITS16 = 4;
inline constexpr std::uint8_t TYPE_UINT = 5;
inline constexpr std::uint8_t TYPE_LONG = 6;
inline constexpr std::uint8_t TYPE_BITS32 = 7;
inline constexpr std::uint8_t TYPE_ULONG = 8;
inline constexpr std::uint8_t TYPE_FLOAT = 9;
inline constexpr std::uint8_t TYPE_DOUBLE = 10;  // the same type as float throughout
inline constexpr std::uint8_t TYPE_POINTER = 11;
inline constexpr std::uint8_t TYPE_FAR_POINTER = 12;
inline constexpr std::uint8_t TYPE_BITS8 = 13;
inline constexpr std::uint8_t TYPE_STRUCT = 14;
inline constexpr std::uint8_t TYPE_BIT = 15;

// The type word: bits 0-3 the code, 4-9 the bit offset, 10-15 the width of a
// bit-field.
inline constexpr std::uint16_t type_code(std::uint16_t type_word) { return type_word & 0x0F; }
inline constexpr unsigned bit_offset(std::uint16_t type_word) { return (type_word >> 4) & 0x3F; }
inline constexpr unsigned bit_width(std::uint16_t type_word) { return (type_word >> 10) & 0x3F; }
inline constexpr std::uint16_t make_type_word(unsigned code, unsigned offset = 0, unsigned width = 0) {
  return static_cast<std::uint16_t>((code & 0x0F) | ((offset & 0x3F) << 4) | ((width & 0x3F) << 10));
}

//                                                          code:  0  1  2  3  4  5  6  7  8  9 10 11  12  13  14  15
inline constexpr std::array<std::uint8_t, TYPE_CODES> REPRESENTATION_TABLE{0, 2, 2, 5, 4, 5, 8, 7, 8, 9, 9, 5, 12, 13, 14, 15};
// As the parser without char arguments would need them; TypeTables patches
// codes 1, 2 and 13.
inline constexpr std::array<std::uint8_t, TYPE_CODES> PROMOTION_TABLE{0, 3, 3, 3, 5, 5, 6, 5, 8, 9, 9, 5, 12, 5, 14, 15};
inline constexpr std::array<std::uint8_t, TYPE_CODES> TYPE_SIZE_TABLE{0, 2, 2, 2, 2, 2, 4, 2, 4, 4, 4, 2, 3, 2, 255, 1};

struct TypeTables {
  std::array<std::uint8_t, TYPE_CODES> representation = REPRESENTATION_TABLE;
  std::array<std::uint8_t, TYPE_CODES> promotion = PROMOTION_TABLE;
  std::array<std::uint8_t, TYPE_CODES> size = TYPE_SIZE_TABLE;

  // Char arguments and results stay one byte: char, unsigned char and the
  // char bit-field are 1 byte; char stays char, unsigned char and the char
  // bit-field promote to unsigned char.
  void keep_char_arguments();

  // The promoted type word: the table's code, except that a long-unit
  // bit-field wider than 16 bits becomes unsigned long.
  std::uint16_t promote(std::uint16_t type_word) const;
  // The size of a value of the type; a long-unit bit-field wider than 16
  // bits is 4 bytes.
  unsigned size_of(std::uint16_t type_word) const;
};

}  // namespace codegen
