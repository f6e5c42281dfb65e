// The parser's space words mapped to the generator's SymbolFlags.
//
// A space word holds the space field (bits 12-13: tiny, near, far), fixed
// bits (const, volatile, function, nostack, inline) and the bits of user
// modifiers, which the parser hands out from 0x80 downwards in the order of
// its IR_SPACE_DECL records. SPACE_MODIFIER_TABLE names every modifier the
// generator knows and the flag it stands for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "codegen/symbol_flags.h"

namespace codegen {

class Generator;

struct SpaceModifier {
  std::string_view name;
  std::uint16_t parser_bit;  // 0: given by an IR_SPACE_DECL record
  bool space_field;          // compared as the 2-bit space field
  SymbolFlags flag;
};

// The first ANNOUNCED_MODIFIERS rows take their bits from IR_SPACE_DECL.
inline constexpr std::size_t ANNOUNCED_MODIFIERS = 11;

//                                          name         parser bit field  flag
inline constexpr std::array<SpaceModifier, 19> SPACE_MODIFIER_TABLE{{
    {"eeprom", 0, false, SYM_EEPROM},
    {"builtin", 0, false, SYM_BUILTIN},
    {"interrupt", 0, false, SYM_INTERRUPT},
    {"noshare", 0, false, SYM_NOSHARE},
    {"nodep", 0, false, SYM_NODEP},
    {"nosvf", 0, false, SYM_NODEP},
    {"noprd", 0, false, SYM_NOPRD},
    {"svlreg", 0, false, SYM_SVLREG},
    {"cross", 0, false, SYM_CROSS},
    {"vector", 0, false, SYM_VECTOR},
    {"stack", 0, false, SYM_NEAR},
    {"inline", 0x0200, false, SYM_BUILTIN},
    {"nostack", 0x0400, false, SYM_NOSTACK},
    {"func", 0x0800, false, SYM_FUNCTION},
    {"vol", 0x4000, false, SYM_VOLATILE},
    {"cons", 0x8000, false, SYM_CONST},
    {"far", 0x3000, true, SYM_FAR},
    {"tiny", 0x1000, true, SYM_TINY},
    {"near", 0x2000, true, SYM_NEAR},
}};

// The bits that IR_SPACE_DECL records gave the announced rows (0: not yet).
struct SpaceModifierState {
  std::array<std::uint16_t, ANNOUNCED_MODIFIERS> bits{};
  std::uint16_t next_bit = 0x80;
  bool writing_table = false;        // no "!unknown space modifier" meanwhile
  std::uint16_t table_label = 0;     // the debug table's label, made at first use
};

// The flags of a space word: the union of every row whose bit is set (the
// space rows by the whole field). A word that is not 0 but matches nothing
// is reported. Volatile or eeprom data lose const; without tiny the near bit
// is dropped; with tiny const and near are, and tiny too with eeprom.
SymbolFlags map_space_flags(Generator& g, std::uint16_t word);
// An IR_SPACE_DECL record: the next bit goes to the named modifier.
void declare_space_modifier(Generator& g, std::string_view name);
// Only the space flags of an interrupt or builtin symbol's value survive.
SymbolFlags filter_space_flags(SymbolFlags flags);
// The pointer code of a pointer into that space: 2 tiny, 12 far, else 5.
std::uint8_t pointer_size_class(SymbolFlags flags);
// The section kind of initialised data in that space.
std::uint8_t data_section_kind(SymbolFlags flags);

// With a file: the ".dopt" record naming the table. Without: the table
// itself, in the debug section, at the end of the run.
void emit_space_table_debug(Generator& g, std::optional<std::string_view> quoted_file);

}  // namespace codegen
