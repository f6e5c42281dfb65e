// The value of an assembler expression: a 32-bit number and what the linker
// must add to it.
#pragma once

#include <cstdint>

namespace assembler {

struct SymbolEntry;

// The kind byte: the low nibble tells what the value is relative to, the high
// nibble which address operator was applied to a relocatable value.
namespace value_kind {
inline constexpr std::uint8_t ABSOLUTE = 0;
inline constexpr std::uint8_t RELOCATABLE = 1;
inline constexpr std::uint8_t ZERO_PAGE = 2;  // relocatable, known to fit a byte
inline constexpr std::uint8_t LONG = 3;       // relocatable in a long section
inline constexpr std::uint8_t PLOW = 0x10;    // plow(): low 16 bits of a 24-bit address
inline constexpr std::uint8_t HIGH = 0x40;    // high(): bits 15..8
inline constexpr std::uint8_t PHIGH = 0x50;   // phigh(): bits 23..16
inline constexpr std::uint8_t PAGE = 0x80;    // page(): the 64K page
inline constexpr std::uint8_t OPERATOR_MASK = 0xF0;
// high(), phigh() and page() leave one byte: such a value always fits a byte.
inline constexpr std::uint8_t BYTE_OPERATORS = 0xC0;
}  // namespace value_kind

struct ExpressionValue {
  std::int32_t value = 0;
  // The symbol the value was taken from: for a relocatable value the symbol
  // it refers to (none for "*" and plain section offsets); also kept for an
  // absolute symbol, so that the encoder can see bit symbols.
  SymbolEntry* symbol = nullptr;
  // Section number: 0 for absolute and external values.
  int section = 0;
  std::uint8_t kind = value_kind::ABSOLUTE;

  bool is_relocatable() const { return kind != value_kind::ABSOLUTE; }
  std::uint8_t operator_flags() const { return kind & value_kind::OPERATOR_MASK; }
  bool has_byte_operator() const { return (kind & value_kind::BYTE_OPERATORS) != 0; }
};

// Whether a value fits a byte field. The one rule for the encoder's short
// forms and the expression code alike: an absolute value in range, or a
// relocatable one in zero page or under high(), phigh() or page(). plow()
// keeps 16 bits and never fits.
bool relocatable_fits_byte(const ExpressionValue& value);
// Absolute -256..255.
bool fits_signed_byte(const ExpressionValue& value);
// Absolute 0..255.
bool fits_unsigned_byte(const ExpressionValue& value);

}  // namespace assembler
