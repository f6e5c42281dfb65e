// The functions that a call may expand in line when they are declared with
// the modifier builtin: internal name ("<", the function sigil "@", the C
// name), the bit that records an ordinary call of it, and its argument
// count. strlen is never expanded; it is here so that its declaration is
// treated as a builtin's.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace codegen {

struct BuiltinEntry {
  std::string_view name;
  std::uint16_t use_bit;
  std::uint16_t arguments;
};

enum BuiltinBit : std::uint16_t {
  BUILTIN_CARRY = 0x01,
  BUILTIN_IRQ = 0x02,
  BUILTIN_IMASK = 0x04,
  BUILTIN_MEMCPY = 0x08,
  BUILTIN_MEMSET = 0x10,
  BUILTIN_STRLEN = 0x20,
};

// name, use bit, arguments
inline constexpr std::array<BuiltinEntry, 6> BUILTIN_TABLE{{
    {"<@carry", BUILTIN_CARRY, 0},
    {"<@irq", BUILTIN_IRQ, 0},
    {"<@imask", BUILTIN_IMASK, 0},
    {"<@memcpy", BUILTIN_MEMCPY, 3},
    {"<@memset", BUILTIN_MEMSET, 3},
    {"<@strlen", BUILTIN_STRLEN, 1},
}};

}  // namespace codegen
