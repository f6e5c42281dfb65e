// SymbolFlags: the generator's own flags of a symbol or a value's space, made
// from the parser's space words (reader/space_modifiers.h maps them).
#pragma once

#include <cstdint>

namespace codegen {

using SymbolFlags = std::uint16_t;

inline constexpr SymbolFlags SYM_NEAR = 0x0001;       // near space; also @stack
inline constexpr SymbolFlags SYM_TINY = 0x0002;       // page zero
inline constexpr SymbolFlags SYM_EEPROM = 0x0004;
inline constexpr SymbolFlags SYM_CROSS = 0x0008;
inline constexpr SymbolFlags SYM_INTERRUPT = 0x0010;
inline constexpr SymbolFlags SYM_BUILTIN = 0x0020;    // @builtin; also @inline
inline constexpr SymbolFlags SYM_FAR = 0x0040;
inline constexpr SymbolFlags SYM_VOLATILE = 0x0080;   // in a section word: uninitialised data
inline constexpr SymbolFlags SYM_CONST = 0x0100;
inline constexpr SymbolFlags SYM_FUNCTION = 0x0200;
inline constexpr SymbolFlags SYM_VECTOR = 0x0400;
inline constexpr SymbolFlags SYM_NOSHARE = 0x0800;
inline constexpr SymbolFlags SYM_NOPRD = 0x1000;      // in a section word: a bit section
inline constexpr SymbolFlags SYM_NODEP = 0x2000;      // @nodep, @nosvf
inline constexpr SymbolFlags SYM_SVLREG = 0x4000;
inline constexpr SymbolFlags SYM_NOSTACK = 0x8000;

// The mark that a section word asked for a bit section, added after mapping.
inline constexpr SymbolFlags SECTION_BIT_REQUEST = 0x1000;
// The uninitialised-data mark of a section word after mapping.
inline constexpr SymbolFlags SECTION_UNINITIALISED = SYM_VOLATILE;

}  // namespace codegen
