// Sections: the section table with its attributes, the current section, the
// structure-offset pseudo-section, and the section, switch and bsct
// directives.
//
// Sections live for one operand and keep their creation order, which is
// also their order in the object file. Their contents (data, relocation
// stream, branch-target memory, location) live for one pass.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace assembler {

struct Assembler;

namespace section_attribute {
inline constexpr std::uint8_t BSS = 0x01;
inline constexpr std::uint8_t HILO = 0x02;  // words high byte first
inline constexpr std::uint8_t EVEN = 0x04;
inline constexpr std::uint8_t ZPAGE = 0x08;
inline constexpr std::uint8_t ABS = 0x10;
inline constexpr std::uint8_t BIT = 0x20;
inline constexpr std::uint8_t LONG = 0x40;
inline constexpr std::uint8_t CODE = 0x80;
}  // namespace section_attribute

namespace section_flag {
inline constexpr std::uint16_t NO_OUTPUT = 0x01;  // ".debug", ".info.": listed only with dlist
inline constexpr std::uint16_t USED = 0x02;       // bytes were emitted
inline constexpr std::uint16_t CLOSED = 0x04;     // skipped by lookups
inline constexpr std::uint16_t FIRST_NEW = 0x08;  // first of its name opened with new
inline constexpr std::uint16_t REOPENED = 0x10;   // that one, found again in this pass
}  // namespace section_flag

// Section names keep at most this many characters.
inline constexpr std::size_t SECTION_NAME_LIMIT = 14;

struct SectionAttributeName {
  std::string_view name;
  std::uint8_t bit;  // 0 for "new", which asks for a fresh section
};

// name, attribute bit
inline constexpr std::array<SectionAttributeName, 9> SECTION_ATTRIBUTE_TABLE{{
    {"abs", section_attribute::ABS},
    {"bit", section_attribute::BIT},
    {"bss", section_attribute::BSS},
    {"new", 0},
    {"code", section_attribute::CODE},
    {"even", section_attribute::EVEN},
    {"hilo", section_attribute::HILO},
    {"long", section_attribute::LONG},
    {"zpage", section_attribute::ZPAGE},
}};

struct DefaultSection {
  std::string_view name;
  std::uint8_t attributes;
  std::uint16_t flags;
};

// The sections every operand starts with, in creation order. ".info." is
// left out with -si; -a adds abs to all but the no-output ones.
inline constexpr std::array<DefaultSection, 7> DEFAULT_SECTIONS{{
    {".text", section_attribute::CODE | section_attribute::HILO, 0},
    {".data", section_attribute::HILO, 0},
    {".bss", section_attribute::HILO | section_attribute::BSS, 0},
    {".bsct", section_attribute::HILO | section_attribute::ZPAGE, 0},
    {".ubsct", section_attribute::HILO | section_attribute::ZPAGE | section_attribute::BSS, 0},
    {".debug", section_attribute::HILO, section_flag::NO_OUTPUT},
    {".info.", 0, section_flag::NO_OUTPUT},
}};

struct SectionEntry {
  std::uint8_t attributes = 0;
  std::string name;
  std::uint16_t flags = 0;
  // The creation number (1, 2, ...) until the numbering after the first
  // pass, then the number in the object file (0 when not written).
  int number = 0;
  std::int32_t location = 0;        // bytes emitted in this pass
  std::int32_t relocated_end = 0;   // where the next relocation gap counts from
  std::int32_t base = 0;            // org address of an abs section
  // Branch-target memory: target value -> address of a jump to it.
  std::unordered_map<std::int32_t, std::int32_t> branch_targets;
  std::vector<std::uint8_t> data;         // not kept for bss sections
  std::vector<std::uint8_t> relocations;  // the relocation stream
  bool opened_with_new = false;

  bool has(std::uint8_t attribute) const { return (attributes & attribute) != 0; }
  bool is_bss() const { return has(section_attribute::BSS); }
  bool is_hilo() const { return has(section_attribute::HILO); }
  bool has_flag(std::uint16_t flag) const { return (flags & flag) != 0; }
};

struct SectionTable {
  std::vector<std::unique_ptr<SectionEntry>> list;  // creation order
  SectionEntry* current = nullptr;
  SectionEntry* text = nullptr;
  SectionEntry* debug = nullptr;
  SectionEntry* info = nullptr;  // none with -si

  // The nameless structure-offset section (bss, abs). It is no member of
  // the list: it is never numbered nor written.
  SectionEntry offset;
  SectionEntry* before_offset = nullptr;  // current section while offset is

  std::vector<std::pair<int, SectionEntry*>> numbered;  // old-syntax numbers
  std::vector<SectionEntry*> stack;                     // save/restore

  // Merging of new-attribute sections: when above 1, of each group of this
  // many consecutive new declarations only the first opens a fresh section.
  int merge_group_size = 0;
  int new_declarations = 0;  // new declarations met in this pass
  // Whether the last section declaration continued a section instead of
  // opening one (the listing then shows it as a switch).
  bool last_declaration_continued = false;
  // Set once sections are numbered for the object file: a section created
  // after that (a later pass that declares what the first did not) has no
  // number and is not written.
  bool numbered_for_object = false;

  SectionEntry& create(std::string_view name, std::uint8_t attributes, std::uint16_t flags);
  // The first section of the name that is not closed, or none.
  SectionEntry* find_open(std::string_view name);
  // The section registered under an old-syntax number, or none.
  SectionEntry* registered(int number) const;
  void clear();

 private:
  struct Named {
    std::vector<SectionEntry*> sections;  // creation order
    std::size_t first_open = 0;           // sections before it are closed
  };
  std::unordered_map<std::string, Named> by_name_;
  friend void reset_sections_for_pass(Assembler&);
};

enum class SectionLookup { Find, Create };

// Per operand: the default sections, nothing numbered or saved, ".text"
// current.
void reset_sections(Assembler& assembler);
// Per pass: contents, locations, relocations and branch-target memory
// emptied; closed marks cleared; ".text" current.
void reset_sections_for_pass(Assembler& assembler);
// Find: the open section of the name, made current, or none. Create: none
// when an open section of the name exists, else a new one, made current.
// A name longer than 14 characters is "section name %.*s too long" and cut.
SectionEntry* find_section(Assembler& assembler, std::string_view name, SectionLookup mode);
// After each pass but the first: an even section whose location plus base
// is odd gets one fill byte (a bss section only the location).
void pad_even_sections(Assembler& assembler);

// Around a change of the current section by section, switch, bsct and
// restore: with -x, the hooks that close and open the debug ranges.
void before_section_change(Assembler& assembler);
void after_section_change(Assembler& assembler);

// Makes a section current; a structure-offset section in force ends.
void set_current_section(Assembler& assembler, SectionEntry& section);
// Opens the structure-offset section at start (ending one in force).
void enter_offset_section(Assembler& assembler, std::int32_t start);
// Back to the section that was current before; nothing when none is open.
void leave_offset_section(Assembler& assembler);
bool in_offset_section(const Assembler& assembler);

// The location plus the base of the current section: the value of "*".
std::int32_t current_address(const Assembler& assembler);

// The section directive, given its label (the section's name; empty when
// none). Operands are read at the scan position.
void directive_section(Assembler& assembler, std::string_view label);
// switch (value 0, a section name follows) and bsct (value 1).
void directive_switch(Assembler& assembler, std::uint8_t value);

}  // namespace assembler
