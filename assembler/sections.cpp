/*
 * Keeps the table of sections and carries out the directives that declare and select them. Several
 * sections may share a name: each "new" declaration closes the open one and starts another, and
 * lookups by name return the first that is still open. The first pass creates the sections; later
 * passes empty them and walk through the same ones again in declaration order, which works because
 * the flags and cursors are wound back at each pass start. Offset sections stand apart from the
 * list as one scratch entry that remembers which section to return to.
 */
#include "assembler/sections.h"

#include "assembler/assembler.h"
#include "assembler/lexer.h"

namespace assembler {

SectionEntry& SectionTable::create(std::string_view name, std::uint8_t attributes, std::uint16_t flags) {
  // Each section is allocated on its own, so the pointers held by name, by number and as the
  // current section stay valid while the list grows.
  auto section = std::make_unique<SectionEntry>();
  section->name = std::string(name);
  section->attributes = attributes;
  section->flags = flags;
  // Before object numbering a section's number is its place in the list, from 1. Afterwards places
  // and object numbers may differ, so a latecomer gets 0 instead of a number that might be taken.
  section->number = numbered_for_object ? 0 : static_cast<int>(list.size()) + 1;
  list.push_back(std::move(section));
  SectionEntry& created = *list.back();
  by_name_[created.name].sections.push_back(&created);
  return created;
}

SectionEntry* SectionTable::find_open(std::string_view name) {
  auto found = by_name_.find(std::string(name));
  if (found == by_name_.end()) return nullptr;
  // The cursor moves forward past closed sections and stays there, so repeated lookups do not scan
  // them again. Whoever clears CLOSED flags must also set first_open back to 0.
  Named& named = found->second;
  // Sections of a name close in creation order, so the open ones follow
  // the closed ones.
  while (named.first_open < named.sections.size() &&
         named.sections[named.first_open]->has_flag(section_flag::CLOSED))
    ++named.first_open;
  return named.first_open < named.sections.size() ? named.sections[named.first_open] : nullptr;
}

SectionEntry* SectionTable::registered(int number) const {
  for (const auto& [registered_number, section] : numbered)
    if (registered_number == number) return section;
  return nullptr;
}

void SectionTable::clear() {
  // Destroys the sections, so every pointer to them below has to be cleared with it.
  list.clear();
  by_name_.clear();
  current = text = debug = info = nullptr;
  offset = SectionEntry{};
  before_offset = nullptr;
  numbered.clear();
  stack.clear();
  merge_group_size = 0;
  new_declarations = 0;
  last_declaration_continued = false;
  numbered_for_object = false;
}

namespace {

// Name, attributes, flags and number survive, because the next pass identifies the section by
// them.
void empty_contents(SectionEntry& section) {
  section.location = 0;
  section.relocated_end = 0;
  section.base = 0;
  section.data.clear();
  section.relocations.clear();
  section.branch_targets.clear();
}

const SectionAttributeName* attribute_named(std::string_view name) {
  for (const SectionAttributeName& attribute : SECTION_ATTRIBUTE_TABLE)
    if (attribute.name == name) return &attribute;
  return nullptr;
}

std::string_view cut_section_name(Assembler& assembler, std::string_view name) {
  if (name.size() <= SECTION_NAME_LIMIT) return name;
  force_line_error(assembler, "section name %.*s too long", name);
  // The shortened name is still returned so that the caller can carry on after the error.
  return name.substr(0, SECTION_NAME_LIMIT);
}

// Reads a decimal number item; nothing beyond 9 digits matters.
int decimal_item(Assembler& assembler) {
  long long value = 0;
  while (current_char(assembler) >= '0' && current_char(assembler) <= '9') {
    if (value < 1000000000) value = value * 10 + (current_char(assembler) - '0');
    advance_char(assembler);
  }
  return static_cast<int>(value);
}

// A later pass finds the sections of one name again in the order of their
// declarations: the first new declaration takes the section marked as the
// first opened with new, each further one closes the section in use and
// takes the next one.
SectionEntry* reopen_fresh(Assembler& assembler, std::string_view name) {
  SectionTable& table = assembler.sections;
  SectionEntry* open = table.find_open(name);
  // Without the FIRST_NEW mark, the open section was either declared without "new" or has been
  // taken already in this pass. Either way this declaration moves on to the next one of the name.
  if (open != nullptr && !open->has_flag(section_flag::FIRST_NEW)) {
    open->flags |= section_flag::CLOSED;
    open = table.find_open(name);
  }
  // Nothing is left to reopen when this pass declares more sections of the name than exist; the
  // caller then creates one.
  if (open == nullptr) return nullptr;
  // Trading FIRST_NEW for REOPENED makes the next declaration advance. For sections A1, A2 and A3,
  // the first declaration finds the mark on A1 and takes it, the second closes A1 and takes A2,
  // the third closes A2 and takes A3. REOPENED lets the next pass restore the mark.
  if (open->has_flag(section_flag::FIRST_NEW))
    open->flags = static_cast<std::uint16_t>((open->flags & ~section_flag::FIRST_NEW) | section_flag::REOPENED);
  return open;
}

SectionEntry& create_fresh(SectionTable& table, std::string_view name, SectionEntry* replaced,
                           std::uint8_t attributes) {
  if (replaced != nullptr) replaced->flags |= section_flag::CLOSED;
  SectionEntry& created = table.create(name, attributes, 0);
  created.opened_with_new = true;
  // Set when the name had no open section or one declared without "new", so that a later pass can
  // tell the first new section from its successors.
  if (replaced == nullptr || !replaced->opened_with_new) created.flags |= section_flag::FIRST_NEW;
  return created;
}

// The section that a declaration with a label names; none after an error.
SectionEntry* declare_section(Assembler& assembler, std::string_view name, bool fresh, int number,
                              std::uint8_t attributes) {
  SectionTable& table = assembler.sections;
  table.last_declaration_continued = false;
  SectionEntry* open = table.find_open(name);
  if (fresh) {
    // Counts new declarations of all names together. With a group size of 3, ordinals 0, 3 and 6
    // start a section, while 1, 2, 4 and 5 continue the open one of their name if there is one.
    // The count restarts with each pass but the group size stays, so every pass groups alike.
    int ordinal = table.new_declarations++;
    if (table.merge_group_size > 1 && ordinal % table.merge_group_size != 0 && open != nullptr) {
      // The joined declaration's own attributes and number are not applied; the section keeps
      // those it has.
      table.last_declaration_continued = true;
      return open;
    }
  }

  // Later passes take over what the first pass settled: attributes of existing sections stay, and
  // numbers and repeated declarations are not examined again.
  if (assembler.pass != 0) {
    if (!fresh) return open != nullptr ? open : &table.create(name, attributes, 0);
    SectionEntry* again = reopen_fresh(assembler, name);
    // No section is passed as replaced, since reopen_fresh has already closed whatever was open
    // under the name.
    return again != nullptr ? again : &create_fresh(table, name, nullptr, attributes);
  }

  SectionEntry* section = nullptr;
  if (fresh) {
    section = &create_fresh(table, name, open, attributes);
  } else if (open == nullptr) {
    section = &table.create(name, attributes, 0);
  } else if (number >= 0 && table.registered(number) == open) {
    // A second declaration without "new" is accepted when it gives the number already assigned to
    // this very section; otherwise it counts as multiply defined.
    section = open;
  } else {
    force_line_error(assembler, AsmError::MultiplyDefined, name);
    return nullptr;
  }
  section->attributes = attributes;
  if (number >= 0 && table.registered(number) != section) {
    // 255 cannot be assigned because directive_section reads it as ".bsct". A number already held
    // by another section is refused as well, though the declared section is still returned.
    if (number == 255 || table.registered(number) != nullptr)
      force_line_error(assembler, AsmError::SectionAlreadyAssigned);
    else
      table.numbered.emplace_back(number, section);
  }
  return section;
}

}  // namespace

void before_section_change(Assembler& assembler) {
  if (assembler.options.line_debug && assembler.hooks.before_section_change)
    assembler.hooks.before_section_change(assembler);
}

void after_section_change(Assembler& assembler) {
  if (assembler.options.line_debug && assembler.hooks.after_section_change)
    assembler.hooks.after_section_change(assembler);
}

void reset_sections(Assembler& assembler) {
  SectionTable& table = assembler.sections;
  table.clear();
  for (const DefaultSection& initial : DEFAULT_SECTIONS) {
    bool no_output = (initial.flags & section_flag::NO_OUTPUT) != 0;
    // Without this section, table.info keeps the null that clear() gave it.
    if (initial.name == ".info." && assembler.options.suppress_info) continue;
    std::uint8_t attributes = initial.attributes;
    // Under -a the default sections that produce output become absolute too, matching what
    // directive_section does for declared ones.
    if (assembler.options.absolute && !no_output) attributes |= section_attribute::ABS;
    SectionEntry& section = table.create(initial.name, attributes, initial.flags);
    if (initial.name == ".text") table.text = &section;
    if (initial.name == ".debug") table.debug = &section;
    if (initial.name == ".info.") table.info = &section;
  }
  table.current = table.text;
}

void reset_sections_for_pass(Assembler& assembler) {
  SectionTable& table = assembler.sections;
  for (auto& section : table.list) {
    empty_contents(*section);
    // Reopens everything, so that the declarations of this pass can close the sections again one
    // by one.
    section->flags &= static_cast<std::uint16_t>(~section_flag::CLOSED);
    if (section->has_flag(section_flag::REOPENED))
      section->flags = static_cast<std::uint16_t>((section->flags & ~section_flag::REOPENED) | section_flag::FIRST_NEW);
  }
  // Belongs with clearing CLOSED above: a cursor left where the last pass ended would skip the
  // reopened sections.
  for (auto& [name, named] : table.by_name_) named.first_open = 0;
  table.offset = SectionEntry{};
  table.before_offset = nullptr;
  table.new_declarations = 0;
  table.last_declaration_continued = false;
  table.current = table.text;
}

SectionEntry* find_section(Assembler& assembler, std::string_view name, SectionLookup mode) {
  // Cut before the lookup because sections are stored under their cut names; an overlong name
  // would otherwise never match.
  name = cut_section_name(assembler, name);
  SectionTable& table = assembler.sections;
  SectionEntry* open = table.find_open(name);
  if (mode == SectionLookup::Find) {
    // Finding a section also selects it, so callers need not do so themselves.
    if (open != nullptr) set_current_section(assembler, *open);
    return open;
  }
  // The creating mode answers null when an open section of that name exists, and leaves the
  // current section as it is.
  if (open != nullptr) return nullptr;
  SectionEntry& created = table.create(name, assembler.target.default_section_attributes, 0);
  set_current_section(assembler, created);
  return &created;
}

void pad_even_sections(Assembler& assembler) {
  auto fill = static_cast<std::uint8_t>(assembler.options.fill_byte);
  for (auto& section : assembler.sections.list) {
    // Evenness is judged on the address, location plus base: location 5 with base 0 gets one more
    // byte and ends at 6, while location 5 with base 1 is even already.
    if (!section->has(section_attribute::EVEN) || ((section->location + section->base) & 1) == 0) continue;
    // A bss section stores no bytes, so only its length grows.
    if (!section->is_bss()) section->data.push_back(fill);
    ++section->location;
    section->flags |= section_flag::USED;
  }
}

void set_current_section(Assembler& assembler, SectionEntry& section) {
  assembler.sections.current = &section;
  // Choosing a section outright cancels the pending return from an offset section.
  assembler.sections.before_offset = nullptr;
}

void enter_offset_section(Assembler& assembler, std::int32_t start) {
  SectionTable& table = assembler.sections;
  // Remembered only when coming from an ordinary section. If one offset section follows another,
  // saving the current one would record the scratch entry itself and lose the way back.
  if (!in_offset_section(assembler)) table.before_offset = table.current;
  table.offset = SectionEntry{};
  table.offset.attributes = section_attribute::BSS | section_attribute::ABS;
  // Labels count from the given start, while the BSS attribute set above keeps the entry free of
  // stored bytes.
  table.offset.location = start;
  table.current = &table.offset;
}

void leave_offset_section(Assembler& assembler) {
  SectionTable& table = assembler.sections;
  if (!in_offset_section(assembler)) return;
  // Falls back to ".text" when no earlier section is remembered.
  table.current = table.before_offset != nullptr ? table.before_offset : table.text;
  table.before_offset = nullptr;
}

bool in_offset_section(const Assembler& assembler) {
  return assembler.sections.current == &assembler.sections.offset;
}

std::int32_t current_address(const Assembler& assembler) {
  const SectionEntry& section = *assembler.sections.current;
  // Added as unsigned numbers so that a sum beyond the signed range wraps instead of being
  // undefined.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(section.location) +
                                   static_cast<std::uint32_t>(section.base));
}

void directive_section(Assembler& assembler, std::string_view label) {
  SectionTable& table = assembler.sections;
  // The offset section is left first, so that the hook called next sees the real section that is
  // about to end.
  if (assembler.options.line_debug) leave_offset_section(assembler);
  before_section_change(assembler);
  assembler.last_label = nullptr;

  std::uint8_t attributes = assembler.target.default_section_attributes;
  if (assembler.options.absolute) attributes |= section_attribute::ABS;
  bool fresh = false;
  bool attribute_items = false;
  int number = -1;
  bool failed = false;

  skip_blanks(assembler);
  if (at_statement_end(assembler)) {
    // A declaration without items takes the attributes of ".text" in place of the target's
    // defaults.
    attributes = table.text->attributes;
  } else {
    for (bool first = true;; first = false) {
      skip_blanks(assembler);
      bool add = true;
      if (current_char(assembler) == '+' || current_char(assembler) == '-') {
        // The sign applies to this item alone; an item without one is added.
        add = current_char(assembler) == '+';
        advance_char(assembler);
        skip_blanks(assembler);
      }
      char c = current_char(assembler);
      if (c >= '0' && c <= '9') {
        // An old-syntax section number ends the items.
        int value = decimal_item(assembler);
        if (!assembler.options.old_syntax || number >= 0) {
          force_line_error(assembler, AsmError::SyntaxError);
          failed = true;
        } else if (value > 255) {
          force_line_error(assembler, AsmError::ValueTooLarge);
          failed = true;
        } else {
          number = value;
        }
        break;
      }
      std::string_view item = scan_identifier(assembler);
      if (item.empty()) {
        force_line_error(assembler, AsmError::MissingLabel);
        failed = true;
        break;
      }
      attribute_items = true;
      // Attribute names are tried before section names, so a section named like an attribute
      // cannot serve as a source of attributes here.
      if (const SectionAttributeName* attribute = attribute_named(item)) {
        // The table entry without a bit stands for "new", which asks for a separate section
        // instead of changing an attribute.
        if (attribute->bit == 0)
          fresh = add;
        else if (add)
          attributes |= attribute->bit;
        else
          attributes &= static_cast<std::uint8_t>(~attribute->bit);
      } else if (SectionEntry* other = table.find_open(item)) {
        // Another section's attributes; named first, they replace the
        // default ones.
        if (first && add) attributes = 0;
        // If the defaults are 1 and the named section has 6, naming it first gives 6, because the
        // defaults were dropped; naming it after another item adds to what is there. With "-" its
        // bits are removed and the rest stays.
        if (add)
          attributes |= other->attributes;
        else
          attributes &= static_cast<std::uint8_t>(~other->attributes);
      } else {
        force_line_error(assembler, "unknown attribute %.*s", item);
        // The remaining items are still read, but nothing will be declared.
        failed = true;
      }
      skip_blanks(assembler);
      if (current_char(assembler) != ',') break;
      advance_char(assembler);
    }
  }

  SectionEntry* section = nullptr;
  if (!failed) {
    if (label.empty()) {
      // Without a label the directive selects a section by number, which exists in the old syntax
      // alone.
      if (!assembler.options.old_syntax || number < 0) {
        force_line_error(assembler, AsmError::MissingLabel);
      } else if (attribute_items) {
        // Selecting an existing section cannot change it, so attribute items are refused.
        force_line_error(assembler, AsmError::SyntaxError);
      } else {
        section = number == 255 ? table.find_open(".bsct") : table.registered(number);
        if (section == nullptr) force_line_error(assembler, AsmError::SectionNotAssigned);
      }
    } else if (label.front() >= '0' && label.front() <= '9') {
      force_line_error(assembler, AsmError::BadSymbolName, label);
    } else {
      section = declare_section(assembler, cut_section_name(assembler, label), fresh, number, attributes);
    }
  }
  // After an error the section in use stays current.
  if (section != nullptr) set_current_section(assembler, *section);
  // Runs on the error paths as well, so each call of the earlier hook has its counterpart.
  after_section_change(assembler);
}

void directive_switch(Assembler& assembler, std::uint8_t value) {
  assembler.last_label = nullptr;
  std::string_view name = ".bsct";
  // Zero means that a section name follows; any other value selects ".bsct" without reading an
  // operand.
  if (value == 0) {
    skip_blanks(assembler);
    name = scan_identifier(assembler);
    if (name.empty()) {
      record_line_error(assembler, AsmError::MissingLabel);
      // Returns before the first hook, which would otherwise be left without its counterpart.
      return;
    }
  }
  if (assembler.options.line_debug) leave_offset_section(assembler);
  before_section_change(assembler);
  // A successful lookup has already made the section current; a failed one leaves the current
  // section alone.
  if (find_section(assembler, name, SectionLookup::Find) == nullptr)
    record_line_error(assembler, AsmError::NotDefined, name);
  after_section_change(assembler);
}

}  // namespace assembler
