// Sections of the assembly text: the default ones, those of "#pragma
// section", which one is current, and the directive that makes one current.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codegen/symbol_flags.h"

namespace codegen {

class Generator;

// Section kinds; a kind's number is also the identifier that the current
// section takes when the kind is made current.
inline constexpr std::uint8_t SECTION_DATA = 1;
inline constexpr std::uint8_t SECTION_CONST = 2;
inline constexpr std::uint8_t SECTION_TEXT = 4;
inline constexpr std::uint8_t SECTION_BSS = 8;
inline constexpr std::uint8_t SECTION_FDATA = 9;
inline constexpr std::uint8_t SECTION_FCONST = 10;
inline constexpr std::uint8_t SECTION_FBSS = 12;
inline constexpr std::uint8_t SECTION_BSCT = 16;
inline constexpr std::uint8_t SECTION_UBSCT = 24;
inline constexpr std::uint8_t SECTION_EEPROM = 32;
inline constexpr std::uint8_t SECTION_DEBUG = 64;
inline constexpr std::uint8_t SECTION_BIT = 128;

// Section flags.
inline constexpr std::uint8_t SECTION_DEFINED = 0x1;     // its directive was written
inline constexpr std::uint8_t SECTION_PREDEFINED = 0x2;  // one of the defaults

// A user section name is cut to this many characters.
inline constexpr std::size_t SECTION_NAME_MAX = 13;

struct Section {
  std::uint8_t flags = 0;
  std::uint8_t kind = 0;
  std::string name;
};

struct SectionKindEntry {
  std::uint8_t kind;
  int identifier;
  Section* section;
};

struct SectionTable {
  std::vector<std::unique_ptr<Section>> list;  // in the order made
  std::unordered_map<std::string, Section*> by_name;
  std::vector<SectionKindEntry> kinds;         // SECTION_KINDS, in its order
  // The identifier of the current section; negative asks for a new instance
  // (",new") of the next section opened.
  int current = SECTION_TEXT;
};

// Makes the default sections and binds every kind (-ct and -bss rebind some).
void init_default_sections(Generator& g);
// Makes the section of kind current, writing its directive when it is not.
void switch_section(Generator& g, std::uint8_t kind);
// The section record of "#pragma section": flags are the mapped section
// word (SECTION_BIT_REQUEST for a bit section); an empty name selects the
// default section of the kind.
void select_user_section(Generator& g, SymbolFlags flags, std::string_view name);
// Writes the directive that makes section current.
void emit_section_directive(Generator& g, Section& section);
// The kind entry of a kind (the first of that kind).
SectionKindEntry& section_kind_entry(Generator& g, std::uint8_t kind);

}  // namespace codegen
