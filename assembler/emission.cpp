/*
 * Turns values into bytes at the end of the current section and, for relocatable values, into
 * entries of that section's relocation stream. The steps for such a field must keep their order:
 * emit_relocation runs while the location is still at the field's start, the bytes then go out
 * through emit_byte, and mark_relocated_field_end notes where the field stopped. The section's
 * location and relocated_end are the state these steps share, since the gap in front of an entry
 * is the difference of the two.
 */
#include "assembler/emission.h"

#include <optional>

#include "assembler/assembler.h"

namespace assembler {

namespace {

// The relocation type of a relocatable value in a byte or word field, by
// its address operator; none when the field cannot hold it.
std::optional<std::uint8_t> relocation_type_of(const ExpressionValue& value, FieldWidth width) {
  bool byte = width == FieldWidth::Byte;
  switch (value.operator_flags()) {
    case 0: return byte ? relocation_type::BYTE : relocation_type::WORD;
    case value_kind::PAGE: return byte ? relocation_type::PAGE_BYTE : relocation_type::PAGE_WORD;
    // The low byte of the low 16 bits is the plain low byte, so plow() in a byte field needs no
    // type of its own.
    case value_kind::PLOW: return byte ? relocation_type::BYTE : relocation_type::PLOW_WORD;
    case value_kind::HIGH:
      if (byte) return relocation_type::HIGH_BYTE;
      return std::nullopt;
    case value_kind::PHIGH:
      if (byte) return relocation_type::PHIGH_BYTE;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// The bytes of a value in the section's order: high byte first in a hilo
// section.
void emit_ordered(Assembler& assembler, std::uint32_t value, int bytes) {
  bool hilo = assembler.sections.current->is_hilo();
  for (int i = 0; i < bytes; ++i) {
    // With 0x1234 in two bytes, a hilo section shifts by 8 and then 0 and gets 12 34; otherwise
    // the shifts are 0 and 8, giving 34 12.
    int shift = hilo ? 8 * (bytes - 1 - i) : 8 * i;
    emit_byte(assembler, static_cast<std::uint8_t>(value >> shift));
  }
}

// The relocation stream is written high byte first whatever the byte order of the section, which
// is why it does not use emit_ordered.
void put_be(std::vector<std::uint8_t>& stream, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) stream.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

void emit_byte(Assembler& assembler, std::uint8_t byte) {
  SectionEntry& section = *assembler.sections.current;
  // The last byte that fits is the one at LOCATION_LIMIT - 1; beyond it the location stays put and
  // each further byte records the error again.
  if (section.location >= LOCATION_LIMIT) {
    record_line_error(assembler, AsmError::ValueTooLarge);
    return;
  }
  if (assembler.pass != 0) {
    if (!section.is_bss()) section.data.push_back(byte);
    if (assembler.listing != nullptr) assembler.listing->code_byte(section.is_bss() ? 0 : byte);
  }
  ++section.location;
  section.flags |= section_flag::USED;
}

void emit_value16(Assembler& assembler, const ExpressionValue& value, FieldWidth width) {
  bool relocated = false;
  if (value.is_relocatable()) {
    if (std::optional<std::uint8_t> type = relocation_type_of(value, width)) {
      // The entry must come before the bytes: its gap is measured to the current location, which
      // has to be the start of the field.
      emit_relocation(assembler, *type, value);
      relocated = true;
    } else {
      record_line_error(assembler, AsmError::BadRelocatable);
    }
  }
  // The bytes go out even after a bad relocation, so an error does not shift the locations of what
  // follows.
  emit_ordered(assembler, static_cast<std::uint32_t>(value.value), width == FieldWidth::Byte ? 1 : 2);
  if (relocated) mark_relocated_field_end(assembler);
}

void emit_value32(Assembler& assembler, const ExpressionValue& value) {
  bool relocated = false;
  if (value.is_relocatable()) {
    if (value.operator_flags() == 0) {
      emit_relocation(assembler, relocation_type::LONG, value);
      relocated = true;
    } else {
      record_line_error(assembler, AsmError::BadRelocatable);
    }
  }
  emit_ordered(assembler, static_cast<std::uint32_t>(value.value), 4);
  if (relocated) mark_relocated_field_end(assembler);
}

void emit_fill(Assembler& assembler, std::int64_t count, std::uint8_t fill) {
  if (count <= 0) return;
  if (in_offset_section(assembler)) {
    SectionEntry& offset = *assembler.sections.current;
    // Here the fill is taken whole or refused whole, whereas the loop below fills up to the limit
    // before it gives up.
    if (offset.location + count > LOCATION_LIMIT) {
      record_line_error(assembler, AsmError::ValueTooLarge);
      return;
    }
    offset.location += static_cast<std::int32_t>(count);
    return;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    // emit_byte tests the limit too, but leaving here gives one error instead of one for each byte
    // still to come.
    if (assembler.sections.current->location >= LOCATION_LIMIT) {
      record_line_error(assembler, AsmError::ValueTooLarge);
      return;
    }
    emit_byte(assembler, fill);
  }
}

void info_append(Assembler& assembler, std::string_view text) {
  SectionEntry* info = assembler.sections.info;
  if (assembler.options.suppress_info || info == nullptr) return;
  for (char c : text) {
    // Text past the limit is cut off without an error, in the first pass as in the later ones, so
    // the location stays in step.
    if (info->location >= LOCATION_LIMIT) return;
    if (assembler.pass != 0) info->data.push_back(c == '\n' ? 0 : static_cast<std::uint8_t>(c));
    ++info->location;
  }
  if (!text.empty()) info->flags |= section_flag::USED;
}

void append_relocation_gap(std::vector<std::uint8_t>& stream, std::uint32_t distance) {
  // A distance of LONG_GAP_LIMIT + 5 becomes one full long item and a remainder of 5. A distance
  // equal to the limit skips the loop and is written as a single long item.
  while (distance > LONG_GAP_LIMIT) {
    put_be(stream, 0x4000 | LONG_GAP_LIMIT, 2);
    distance -= LONG_GAP_LIMIT;
  }
  if (distance > SHORT_GAP_LIMIT)
    put_be(stream, 0x4000 | distance, 2);
  else if (distance > 0)
    stream.push_back(static_cast<std::uint8_t>(distance));
}

void append_relocation_head(std::vector<std::uint8_t>& stream, std::uint8_t type, std::uint32_t index) {
  bool wide = index > 0xFF;
  // Bit 0x20 tells the reader that the index takes two bytes. Type 1 with index 5 gives 81 05;
  // with index 0x123 it gives A1 01 23.
  stream.push_back(static_cast<std::uint8_t>(0x80 | (type & 0x1F) | (wide ? 0x20 : 0)));
  put_be(stream, index, wide ? 2 : 1);
}

void emit_relocation(Assembler& assembler, std::uint8_t type, const ExpressionValue& value) {
  SectionEntry& section = *assembler.sections.current;
  if (assembler.pass == 0 || section.is_bss()) {
    // A marker has no closing mark_relocated_field_end to rely on, so it moves relocated_end
    // itself even when nothing is stored.
    if (type == relocation_type::MARKER) section.relocated_end = section.location;
    return;
  }
  const SymbolEntry* symbol = value.symbol;
  std::int64_t index;
  std::int32_t offset = value.value;
  if (type == relocation_type::MARKER && symbol != nullptr && symbol->is_public()) {
    // A marker names the public symbol itself, with the distance from it.
    index = symbol->object_index;
    offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(value.value) -
                                       static_cast<std::uint32_t>(symbol->value));
  } else if (symbol == nullptr || symbol->is_defined()) {
    index = value.section;
    // A place in a section that has no number in the object file (declared
    // only after the numbering) cannot be relocated.
    if (index == 0) record_line_error(assembler, AsmError::BadRelocatable);
  } else {
    index = symbol->object_index;
  }
  // The index field has at most two bytes. Index 0 replaces a larger one so that the entry keeps a
  // valid shape after the error.
  if (index > 0xFFFF) {
    record_line_error(assembler, AsmError::ValueTooLarge);
    index = 0;
  }

  std::vector<std::uint8_t>& stream = section.relocations;
  std::int32_t distance = section.location - section.relocated_end;
  append_relocation_gap(stream, static_cast<std::uint32_t>(distance > 0 ? distance : 0));
  append_relocation_head(stream, type, static_cast<std::uint32_t>(index));
  auto bits = static_cast<std::uint32_t>(value.value);
  // Even types in this range have a byte field and odd ones a word field. For the value 0x123456
  // an even type adds 00 12 34 and an odd one 00 12.
  if (type >= relocation_type::HIGH_BYTE && type <= relocation_type::PLOW_WORD) {
    // The upper bytes that the field cannot hold.
    if (type % 2 == 0)
      put_be(stream, bits >> 8, 3);
    else
      put_be(stream, bits >> 16, 2);
  } else if (type == relocation_type::MARKER) {
    // A single 0 stands for no offset. A public symbol at 0x100 marked with the value 0x110 gives
    // 01 and then 00 00 00 10.
    stream.push_back(offset != 0 ? 1 : 0);
    if (offset != 0) put_be(stream, static_cast<std::uint32_t>(offset), 4);
    // The marked field starts here: the next gap counts from this place.
    section.relocated_end = section.location;
  }
}

void mark_relocated_field_end(Assembler& assembler) {
  // Must run after the field's bytes. If a word starts at 10 and relocated_end was 4, its entry
  // has a gap of 6; relocated_end then becomes 12, and a field starting at 12 needs no gap item.
  SectionEntry& section = *assembler.sections.current;
  section.relocated_end = section.location;
}

}  // namespace assembler
