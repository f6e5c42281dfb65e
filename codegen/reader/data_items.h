// The items of a data definition, and the constants the generator itself
// puts into the constant section.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/reader/names.h"

namespace codegen {

class Generator;

// Vector mode: from a definition in @vector space to its end every entry is
// 4 bytes, the opcode 130 ("int") and a 3-byte address.
struct VectorMode {
  bool active = false;
  bool far_entries = false;  // the addresses given are 3-byte ones
};

// The records of items, each read after its tag.
void read_int_item(Generator& g);
void read_float_item(Generator& g);
void read_zero_fill(Generator& g);
void read_string_chunk(Generator& g);
void read_address_item(Generator& g, std::uint8_t tag);

// Writes a string chunk: quoted runs of up to 18 printable characters and
// decimal codes for the rest; a chunk that ends the string gets its zero.
void write_string_chunk(Generator& g, std::string_view bytes, bool ends_string);

// " ds.b" for count zero bytes; nothing for none.
void write_zero_bytes(Generator& g, std::uint32_t count);

// The target's big-endian image of an IEEE double given little-endian: the
// 8-byte double, or (as_double false) the 4-byte float. The float is the
// double rounded toward zero: the mantissa is truncated, a value beyond the
// float range becomes the largest finite float, one below the smallest
// denormal 0, each with its sign; infinities and NaNs stay what they are.
std::vector<std::uint8_t> repack_float_constant(std::span<const std::uint8_t, 8> le_bytes, bool as_double);

// The label of a 32-bit constant in the constant pool; a new one is written
// there at once as its label line and " dc.l".
std::uint16_t long_constant_label(Generator& g, std::int32_t value);

}  // namespace codegen
