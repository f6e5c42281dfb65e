/*
 * Keeps the table of sections and writes a directive only when the current section really changes.
 * Each kind has an entry that binds it to a section record and to an identifier; switch_section
 * compares that identifier with the current one. select_user_section only changes the binding, and
 * the directive follows at the next switch_section. init_default_sections must run first, since
 * the lookups end in an internal error when a kind has no entry.
 */
#include "codegen/output/sections.h"

#include "codegen/generator.h"
#include "codegen/output/formatter.h"

namespace codegen {

namespace {

// The default sections: name, flags, kind. Those the assembler knows already
// (flags 3) are switched to by name; the others are declared at first use.
struct DefaultSection {
  std::string_view name;
  std::uint8_t flags;
  std::uint8_t kind;
};

constexpr std::array<DefaultSection, 12> DEFAULT_SECTIONS{{
    {"data", 3, SECTION_DATA},
    {"text", 3, SECTION_TEXT},
    {"const", 2, SECTION_CONST},
    {"bss", 3, SECTION_BSS},
    {"bsct", 3, SECTION_BSCT},
    {"ubsct", 3, SECTION_UBSCT},
    {"debug", 3, SECTION_DEBUG},
    {"eeprom", 2, SECTION_EEPROM},
    {"bit", 2, SECTION_BIT},
    {"fconst", 2, SECTION_FCONST},
    {"fdata", 2, SECTION_FDATA},
    {"fbss", 2, SECTION_FBSS},
}};

// SECTION_KINDS in its order; the first entry of a kind is the one used.
constexpr std::array<std::uint8_t, 12> KIND_ORDER{
    SECTION_DATA, SECTION_TEXT,  SECTION_CONST, SECTION_BSS,    SECTION_BSCT,  SECTION_UBSCT,
    SECTION_DEBUG, SECTION_EEPROM, SECTION_BIT, SECTION_FCONST, SECTION_FDATA, SECTION_FBSS,
};

std::string_view attribute_text(std::uint8_t kind) {
  switch (kind) {
    case SECTION_TEXT:
    case SECTION_CONST:
    case SECTION_FCONST: return " .text";
    case SECTION_BIT: return " .data,bit";
    case SECTION_BSCT: return " .bsct";
    case SECTION_UBSCT: return " .ubsct";
    case SECTION_BSS:
    case SECTION_FBSS: return " .bss";
    default: return " .data";
  }
}

// The records are held by unique_ptr, so the pointers in by_name and in the kind entries stay
// valid while the list grows.
Section& make_section(Generator& g, std::string name, std::uint8_t flags, std::uint8_t kind) {
  SectionTable& t = g.sections;
  t.list.push_back(std::make_unique<Section>(Section{flags, kind, std::move(name)}));
  Section& section = *t.list.back();
  t.by_name.emplace(section.name, &section);
  return section;
}

Section& default_section(Generator& g, std::uint8_t kind) {
  for (const auto& section : g.sections.list)
    if ((section->flags & SECTION_PREDEFINED) != 0 && section->kind == kind) return *section;
  internal_error(g, "SECTION");
}

}  // namespace

SectionKindEntry& section_kind_entry(Generator& g, std::uint8_t kind) {
  for (SectionKindEntry& entry : g.sections.kinds)
    if (entry.kind == kind) return entry;
  internal_error(g, "SECTION");
}

void init_default_sections(Generator& g) {
  SectionTable& t = g.sections;
  // Drops the old records, so section pointers from before this call are no longer valid.
  t = SectionTable{};
  for (const DefaultSection& d : DEFAULT_SECTIONS) make_section(g, std::string(d.name), d.flags, d.kind);
  for (std::uint8_t kind : KIND_ORDER) t.kinds.push_back({kind, kind, &default_section(g, kind)});
  // Constants take the identifier of the text section as well as its record, so going from code to
  // constants and back writes no directive.
  if (g.options.constants_in_code) {
    for (std::uint8_t kind : {SECTION_CONST, SECTION_FCONST})
      section_kind_entry(g, kind) = {kind, SECTION_TEXT, &default_section(g, SECTION_TEXT)};
  }
  if (g.options.no_bss) {
    section_kind_entry(g, SECTION_BSS) = {SECTION_BSS, SECTION_DATA, &default_section(g, SECTION_DATA)};
    section_kind_entry(g, SECTION_FBSS) = {SECTION_FBSS, SECTION_FDATA, &default_section(g, SECTION_FDATA)};
  }
  t.current = SECTION_TEXT;
}

void emit_section_directive(Generator& g, Section& section) {
  // The order of the tests matters: a predefined bsct section uses its short directive even when a
  // new instance is asked for.
  if (section.flags == (SECTION_DEFINED | SECTION_PREDEFINED) && section.kind == SECTION_BSCT) {
    asm_printf(g, " bsct;");
  } else if ((section.flags & SECTION_DEFINED) != 0 && g.sections.current >= 0) {
    asm_printf(g, " switch .%p;", {verbatim(section.name)});
  } else {
    // Reached at the first use, or with a negative current even if the section was declared
    // before. The first use of "eeprom" writes ".eeprom:", "section" and ".data"; later ones write
    // "switch" and ".eeprom".
    section.flags |= SECTION_DEFINED;
    asm_printf(g, ".%p: section%p%p;",
               {verbatim(section.name), attribute_text(section.kind), g.sections.current < 0 ? ",new" : ""});
  }
}

void switch_section(Generator& g, std::uint8_t kind) {
  SectionKindEntry& entry = section_kind_entry(g, kind);
  if (g.sections.current == entry.identifier) return;
  // The directive comes before the update, because emit_section_directive still has to see a
  // negative current to add ",new".
  emit_section_directive(g, *entry.section);
  g.sections.current = entry.identifier;
}

void select_user_section(Generator& g, SymbolFlags flags, std::string_view name) {
  std::uint8_t kind;
  if ((flags & SYM_FUNCTION) != 0) {
    kind = SECTION_TEXT;
  } else if ((flags & SYM_CONST) != 0) {
    // Constants follow the text section here, so their binding changes only when that of the text
    // section does.
    if (g.options.constants_in_code) return;
    kind = (flags & SYM_FAR) != 0 ? SECTION_FCONST : SECTION_CONST;
  } else if ((flags & SYM_EEPROM) != 0) {
    kind = SECTION_EEPROM;
  } else if ((flags & SECTION_BIT_REQUEST) != 0) {
    kind = SECTION_BIT;
  } else {
    // Tiny is tested before far. An uninitialised far object, for example, goes to SECTION_FBSS
    // and an initialised one to SECTION_FDATA.
    bool uninitialised = (flags & SECTION_UNINITIALISED) != 0;
    if ((flags & SYM_TINY) != 0) kind = uninitialised ? SECTION_UBSCT : SECTION_BSCT;
    else if ((flags & SYM_FAR) != 0) kind = uninitialised ? SECTION_FBSS : SECTION_FDATA;
    else kind = uninitialised ? SECTION_BSS : SECTION_DATA;
  }
  // The identifier stays the same when a kind gets another section, so switch_section would see no
  // change. 0 matches no kind and forces a directive; unlike a negative value it does not ask for
  // ",new".
  if (kind == g.sections.current) g.sections.current = 0;

  Section* section;
  if (name.empty()) {
    section = &default_section(g, kind);
  } else {
    std::string cut(name);
    // The lookup uses the cut name, so two long names with the same first 13 characters share one
    // record.
    if (cut.size() > SECTION_NAME_MAX) {
      report_error(g, "section name too long: ", cut);
      cut.resize(SECTION_NAME_MAX);
    }
    auto found = g.sections.by_name.find(cut);
    if (found == g.sections.by_name.end()) {
      // Flags 0 mean not yet declared, so the first switch to this section writes its full
      // declaration.
      section = &make_section(g, cut, 0, kind);
    } else {
      section = found->second;
      if (section->kind != kind) report_error(g, "section type conflict: ", cut);
    }
  }
  section_kind_entry(g, kind).section = section;
  // The constants keep the identifier of the text section, so they must also be bound to the same
  // record.
  if (kind == SECTION_TEXT && g.options.constants_in_code) {
    section_kind_entry(g, SECTION_CONST).section = section;
    section_kind_entry(g, SECTION_FCONST).section = section;
  }
}

}  // namespace codegen
