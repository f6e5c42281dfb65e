// The relocatable object file: layout constants, relocation types and the
// debug record. All multi-byte numbers in the file are big-endian.
//
//   header (28 bytes): magic 0xCC, processor, variant, section count n,
//     symbol count, symbol offset, symbol size, debug count, debug offset,
//     debug size (the last six 4 bytes each)
//   n section descriptors (40 bytes): attributes, name (length byte and up
//     to 14 characters, zero padded to 15 bytes), data offset, data size,
//     relocation offset, relocation size, base, base again
//   per section: its data, then its relocation stream (nothing for bss)
//   symbol records: value (4), object flags, section, name length, name
//   debug records: address (4), type, section, text length, text
//
// A relocation stream is a sequence of gaps and entries in location order.
// A gap is the distance from the end of the previous relocated field (or
// the section start) to the next field: 1..63 in one byte, up to 16383 in
// two (0x40 | high bits, low byte), more as several gaps. An entry is
// 0x80 | type (| 0x20 when the index takes two bytes), the index (a section
// number 1..n, or a symbol's index n+1.. for a symbol not defined here),
// then the upper value bytes of types 4..11 (bits 31..8 for an even type,
// 31..16 for an odd one), or for type 15 a flag byte and, when it is 1, a
// 4-byte offset.
#pragma once

#include <cstdint>
#include <string>

namespace assembler {

inline constexpr std::uint8_t OBJECT_MAGIC = 0xCC;
inline constexpr std::size_t OBJECT_HEADER_SIZE = 28;
inline constexpr std::size_t SECTION_DESCRIPTOR_SIZE = 40;
inline constexpr std::size_t OBJECT_SECTION_LIMIT = 255;
inline constexpr std::uint32_t SHORT_GAP_LIMIT = 63;
inline constexpr std::uint32_t LONG_GAP_LIMIT = 16383;
// Locations are 24-bit addresses.
inline constexpr std::int32_t LOCATION_LIMIT = 0x1000000;

namespace relocation_type {
inline constexpr std::uint8_t BYTE = 0;
inline constexpr std::uint8_t WORD = 1;
inline constexpr std::uint8_t LONG = 2;
inline constexpr std::uint8_t HIGH_BYTE = 4;
inline constexpr std::uint8_t PAGE_BYTE = 6;
inline constexpr std::uint8_t PAGE_WORD = 7;
inline constexpr std::uint8_t BIT_INSTRUCTION = 9;  // the opcode and the 16 bits after it
inline constexpr std::uint8_t PHIGH_BYTE = 10;
inline constexpr std::uint8_t PLOW_WORD = 11;
inline constexpr std::uint8_t MARKER = 15;          // occupies no bytes
}  // namespace relocation_type

struct DebugRecord {
  std::int32_t address = 0;  // location plus base where the record was made
  std::uint8_t type = 0;
  int section = 0;
  std::string text;          // written with at most 255 bytes
};

}  // namespace assembler
