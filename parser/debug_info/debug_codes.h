// The codes of the debug description: the kind byte of each entry and the
// base-type code in the low bits of a type word.
#pragma once

#include <array>
#include <cstdint>

#include "parser/records/records.h"

namespace parser::debug {

// Kind bytes of the entries.
enum class EntryKind : std::uint8_t {
  static_object = 1,
  parameter = 2,
  automatic = 3,
  external = 6,  // file-scope object or function, extern
  register_parameter = 7,
  located = 8,
  member = 9,
  structure_tag = 10,
  union_tag = 11,
  enumerator = 12,
  enumeration_tag = 13,
  nostack_parameter = 14,
  nostack_register_parameter = 15,
  nostack_automatic = 16,
  typedef_name = 17,
  c_label = 18,
  source_file = 140,
};

// A type word holds one derivation in each two bits from bit 30 down,
// outermost first, and the base type in its low seven bits.
enum class Derivation : std::uint32_t { pointer = 1, function = 2, array = 3 };
inline constexpr unsigned TYPE_DEPTH = 12;
inline constexpr std::uint32_t LABEL_TYPE_WORD = 0x58000000;

struct BaseCode {
  TypeKind kind;
  std::uint8_t code;
};

// Base codes by kind; an enumeration's code goes by its integer type, and a
// kind not listed has code 0.
inline constexpr std::array<BaseCode, 19> BASE_CODES{{
    {TypeKind::bit, 0x01},
    {TypeKind::char_, 0x08},
    {TypeKind::unsigned_char, 0x0A},
    {TypeKind::char_bitfield, 0x0B},
    {TypeKind::short_, 0x10},
    {TypeKind::unsigned_short, 0x11},
    {TypeKind::short_bitfield, 0x19},
    {TypeKind::int_, 0x18},
    {TypeKind::unsigned_int, 0x1A},
    {TypeKind::int_bitfield, 0x19},
    {TypeKind::long_, 0x20},
    {TypeKind::unsigned_long, 0x21},
    {TypeKind::long_bitfield, 0x22},
    {TypeKind::float_, 0x28},
    {TypeKind::double_, 0x29},
    {TypeKind::struct_, 0x48},
    {TypeKind::union_, 0x49},
    {TypeKind::void_, 0x50},
    {TypeKind::enum_, 0x4D},  // replaced by the integer family below
}};

// Enumerations by the family (kind & ~3) of their integer type.
struct EnumCode {
  unsigned family;
  std::uint8_t code;
};
inline constexpr std::array<EnumCode, 4> ENUM_CODES{{{16, 0x4B}, {32, 0x4C}, {48, 0x4D}, {64, 0x4E}}};

constexpr std::uint8_t base_code(const Type& type) {
  if (type.kind == TypeKind::enum_) {
    const unsigned family = type.base != nullptr ? code(type.base->kind) & ~3u : 48u;
    for (const EnumCode& entry : ENUM_CODES)
      if (entry.family == family) return entry.code;
    return 0;
  }
  for (const BaseCode& entry : BASE_CODES)
    if (entry.kind == type.kind) return entry.code;
  return 0;
}

// The word as a 4-byte item that leaves its bytes in the object lowest
// first: the item's number is stored most significant byte first.
constexpr std::uint32_t item_order(std::uint32_t word) {
  return (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
}

}  // namespace parser::debug
