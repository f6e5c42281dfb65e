/*
 * Translates the parser's space words into SymbolFlags and derives section kinds, pointer codes
 * and a debug table from them. declare_space_modifier gives an announced modifier its bit and
 * map_space_flags looks the bits up in that state, so a declaration has to precede the words that
 * use it. The debug table is made by running the same mapping over one bit after another.
 */
#include "codegen/reader/space_modifiers.h"

#include "codegen/generator.h"
#include "codegen/output/sections.h"
#include "include/ir_format.h"

namespace codegen {

SymbolFlags map_space_flags(Generator& g, std::uint16_t word) {
  const SpaceModifierState& state = g.space_modifiers;
  SymbolFlags flags = 0;
  bool matched = false;
  for (std::size_t i = 0; i < SPACE_MODIFIER_TABLE.size(); ++i) {
    const SpaceModifier& row = SPACE_MODIFIER_TABLE[i];
    std::uint16_t bit = i < ANNOUNCED_MODIFIERS ? state.bits[i] : row.parser_bit;
    if (bit == 0) continue;
    // Far is 0x3000 and contains the bits of tiny, 0x1000, and near, 0x2000, so the space rows
    // need equality: a bit test would match all three.
    bool hit = row.space_field ? (word & ir::IR_SPACE_FIELD) == bit : (word & bit) != 0;
    if (hit) {
      flags |= row.flag;
      matched = true;
    }
  }
  if (word != 0 && !matched && !state.writing_table) report_error(g, "!unknown space modifier");
  if ((flags & SYM_FUNCTION) == 0 && (flags & (SYM_VOLATILE | SYM_EEPROM)) != 0)
    flags = static_cast<SymbolFlags>(flags & ~SYM_CONST);
  // Near survives neither branch, whichever modifier set it, and tiny together with eeprom ends up
  // without tiny.
  if ((flags & SYM_TINY) == 0) {
    flags = static_cast<SymbolFlags>(flags & ~SYM_NEAR);
  } else {
    flags = static_cast<SymbolFlags>(flags & ~(SYM_NEAR | SYM_CONST));
    if ((flags & SYM_EEPROM) != 0) flags = static_cast<SymbolFlags>(flags & ~(SYM_NEAR | SYM_TINY));
  }
  return flags;
}

void declare_space_modifier(Generator& g, std::string_view name) {
  SpaceModifierState& state = g.space_modifiers;
  for (std::size_t i = 0; i < SPACE_MODIFIER_TABLE.size(); ++i) {
    if (SPACE_MODIFIER_TABLE[i].name != name) continue;
    // The built-in modifiers count as announced from the start.
    if (i >= ANNOUNCED_MODIFIERS || state.bits[i] != 0) {
      report_error(g, "!redefined space: ", name);
      return;
    }
    // The parser announces at most eight; a further one gets no bit.
    state.bits[i] = state.next_bit;
    // 0x80 moves down to 0x01 for the eighth name and then to 0, which map_space_flags skips.
    state.next_bit = static_cast<std::uint16_t>(state.next_bit >> 1);
    return;
  }
  report_error(g, "unknown space: ", name);
}

SymbolFlags filter_space_flags(SymbolFlags flags) {
  if ((flags & (SYM_INTERRUPT | SYM_BUILTIN)) != 0) return static_cast<SymbolFlags>(flags & 0xA0B0);
  return flags;
}

std::uint8_t pointer_size_class(SymbolFlags flags) {
  if ((flags & SYM_TINY) != 0) return 2;
  if ((flags & SYM_FAR) != 0) return 12;
  return 5;
}

std::uint8_t data_section_kind(SymbolFlags flags) {
  if ((flags & SYM_CONST) != 0) return (flags & SYM_FAR) != 0 ? SECTION_FCONST : SECTION_CONST;
  if ((flags & SYM_EEPROM) != 0) return SECTION_EEPROM;
  if ((flags & SYM_FAR) != 0) return SECTION_FDATA;
  if ((flags & SYM_TINY) != 0) return SECTION_BSCT;
  return SECTION_DATA;
}

void emit_space_table_debug(Generator& g, std::optional<std::string_view> quoted_file) {
  SpaceModifierState& state = g.space_modifiers;
  // Either form of the call may come first, and the record and the table must use the same label.
  if (state.table_label == 0) state.table_label = new_label(g);
  if (quoted_file) {
    // The quoted name ends in its closing quote: ":1" goes inside it.
    std::string_view open = quoted_file->substr(0, quoted_file->size() - 1);
    asm_printf(g, "%O%p:1\",%n;", {open, state.table_label});
    return;
  }
  switch_section(g, SECTION_DEBUG);
  asm_printf(g, "%n:;", {state.table_label});
  state.writing_table = true;
  for (std::uint16_t bit = 0x8000; bit != 0; bit = static_cast<std::uint16_t>(bit >> 1)) {
    // 0x2000 alone would be the near field, so this entry is made from the far field instead;
    // 0x1000 stands for tiny.
    std::uint16_t word = bit == 0x2000 ? ir::IR_SPACE_FAR : bit;
    asm_printf(g, " dc.l %l;", {map_space_flags(g, word)});
  }
  state.writing_table = false;
  asm_printf(g, " dc.l 0;");
}

}  // namespace codegen
