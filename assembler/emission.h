// Appending bytes and values to the current section, with the relocation
// entries that tell the linker which fields to complete.
//
// Bytes and relocation entries are stored only in passes after the first
// (and no bytes in a bss section); every pass advances the location and
// marks the section used. All location changes go through these functions,
// so that a stored section's data size always equals its location.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "assembler/expression_value.h"

namespace assembler {

struct Assembler;

enum class FieldWidth { Byte, Word };

void emit_byte(Assembler& assembler, std::uint8_t byte);
// A value as a byte (its low byte) or a word (in the section's byte order).
// A relocatable value first gets its relocation entry: byte 0, page() 6,
// high() 4, phigh() 10, plow() 0; word 1, page() 7, plow() 11. high() and
// phigh() have no word type: "bad relocatable expression".
void emit_value16(Assembler& assembler, const ExpressionValue& value, FieldWidth width);
// Four bytes in the section's byte order; a relocatable value gets type 2
// (an address operator on it is "bad relocatable expression").
void emit_value32(Assembler& assembler, const ExpressionValue& value);
// count bytes of fill: in the structure-offset section only the location
// moves; in a bss section nothing is stored.
void emit_fill(Assembler& assembler, std::int64_t count, std::uint8_t fill);
// Text into ".info." (nothing with -si); a newline is stored as 0.
void info_append(Assembler& assembler, std::string_view text);

// Appends the gap and the entry for a field that starts at the current
// location. The caller emits the field next and then calls
// mark_relocated_field_end. A MARKER entry marks the field that follows at
// the same location: the next gap counts from it.
void emit_relocation(Assembler& assembler, std::uint8_t type, const ExpressionValue& value);
void mark_relocated_field_end(Assembler& assembler);

// The gap items for a distance (nothing for 0).
void append_relocation_gap(std::vector<std::uint8_t>& stream, std::uint32_t distance);
// An entry's first byte and index.
void append_relocation_head(std::vector<std::uint8_t>& stream, std::uint8_t type, std::uint32_t index);

}  // namespace assembler
