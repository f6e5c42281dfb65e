/*
 * Turns the data items of the intermediate code into "dc" and "ds" directives for the current
 * section. The read functions take their fields from the input in stream order, so none may be
 * skipped or swapped. While g.declarations.vector is active, integer zeros, addresses and zero
 * fill are written as 4-byte vector entries, where an address entry starts with the byte 130.
 * write_string_chunk, repack_float_constant and long_constant_label take values instead of reading
 * the input.
 */
#include "codegen/reader/data_items.h"

#include <bit>

#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/output/sections.h"
#include "include/ir_format.h"
#include "include/ir_io.h"

namespace codegen {

namespace {

// The double quote is left out because it would end the quoted string.
bool printable(unsigned char c) { return c >= 32 && c <= 126 && c != '"'; }

// The operand of an address constant: the offset alone, the name alone, or
// the name and the signed offset.
std::string address_operand(const IrName& name, std::int32_t offset) {
  if (name.text.empty()) return std::to_string(offset);
  if (offset == 0) return name.text;
  // Widened first, since the magnitude of -2147483648 does not fit in 32 bits.
  std::int64_t magnitude = offset < 0 ? -static_cast<std::int64_t>(offset) : offset;
  return name.text + (offset < 0 ? "-" : "+") + std::to_string(magnitude);
}

}  // namespace

void write_zero_bytes(Generator& g, std::uint32_t count) {
  if (count != 0) asm_printf(g, " ds.b %l;", {count});
}

void read_int_item(Generator& g) {
  std::uint8_t size = read_ir_u8(g);
  // The value takes 4 bytes in the input whatever size says. In vector mode a zero becomes a whole
  // 4-byte entry, also whatever the size.
  std::uint32_t value = read_ir_u32(g);
  if (g.declarations.vector.active && value == 0) {
    asm_printf(g, " dc.b 130,0,0,0;");
    return;
  }
  switch (size) {
    case 1: asm_printf(g, " dc.b %u;", {value & 0xFF}); break;
    case 2: asm_printf(g, " dc.w %i;", {value & 0xFFFF}); break;
    // No directive for 3 bytes is used, so the high byte goes first and the low word after it:
    // 0x123456 gives 18 and 13398.
    case 3:
      asm_printf(g, " dc.b %u;", {(value >> 16) & 0xFF});
      asm_printf(g, " dc.w %i;", {value & 0xFFFF});
      break;
    default: asm_printf(g, " dc.l %l;", {value}); break;
  }
}

void read_float_item(Generator& g) {
  std::uint8_t size = read_ir_u8(g);
  // The input holds 8 bytes even for a float. The repacked image has 4 or 8 bytes, which makes one
  // or two lines of two words.
  std::array<std::uint8_t, 8> bytes = g.input->reader().double_image();
  std::vector<std::uint8_t> image = repack_float_constant(bytes, size == 8);
  for (std::size_t i = 0; i < image.size(); i += 4) {
    auto word = [&](std::size_t at) { return static_cast<std::uint16_t>((image[at] << 8) | image[at + 1]); };
    asm_printf(g, " dc.w %i,%i;", {word(i), word(i + 2)});
  }
}

void read_zero_fill(Generator& g) {
  // In vector mode, 6 bytes of near entries (2 each) or 9 bytes of far ones (3 each) both become
  // 12. far_entries is set by read_address_item, so the result depends on the entries read before
  // the fill.
  std::uint32_t count = read_ir_u32(g);
  const VectorMode& vector = g.declarations.vector;
  // Entries of pointer size become entries of 4 bytes.
  if (vector.active) count = count / (vector.far_entries ? 3 : 2) * 4;
  write_zero_bytes(g, count);
}

void read_string_chunk(Generator& g) {
  std::uint8_t n = read_ir_u8(g);
  std::string bytes = g.input->reader().chars(n);
  // A chunk shorter than the maximum ends its string and gets the closing zero. A full one does
  // not; an empty chunk after it writes just the zero.
  write_string_chunk(g, bytes, n < ir::IR_CHUNK_MAX);
}

void write_string_chunk(Generator& g, std::string_view bytes, bool ends_string) {
  if (bytes.empty()) {
    asm_printf(g, " dc.b 0;");
    return;
  }
  constexpr std::size_t RUN = 18;
  constexpr std::size_t CODES = 6;
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::string line = "\tdc.b\t";
    // The first byte decides the form of the line. An unprintable one starts a list of up to 6
    // codes, which may take in printable bytes too.
    if (!printable(static_cast<unsigned char>(bytes[i]))) {
      for (std::size_t k = 0; k < CODES && i < bytes.size(); ++k, ++i) {
        if (k != 0) line += ',';
        line += std::to_string(static_cast<unsigned char>(bytes[i]));
      }
    } else {
      line += '"';
      std::size_t count = 0;
      while (i < bytes.size() && count < RUN && printable(static_cast<unsigned char>(bytes[i]))) {
        line += bytes[i++];
        ++count;
      }
      line += '"';
      // A run stopped by an unprintable byte takes that byte along as a code, so "Hi" and a
      // newline at the end of a string give "Hi",10,0 on one line.
      if (count < RUN && i < bytes.size()) line += "," + std::to_string(static_cast<unsigned char>(bytes[i++]));
    }
    if (i == bytes.size() && ends_string) line += ",0";
    line += '\n';
    // The line holds real tabs and newlines and free text, which asm_printf would expand as
    // notation.
    write_chars(g, line);
  }
}

void read_address_item(Generator& g, std::uint8_t tag) {
  IrName name = read_ir_name(g);
  auto offset = static_cast<std::int32_t>(read_ir_u32(g));
  DeclarationState& d = g.declarations;
  VectorMode& vector = d.vector;
  if (!vector.active && is_function_name(name.text)) {
    if (d.const_object_name.empty()) asm_printf(g, " .dcall \":%p\";", {name.text});
    else asm_printf(g, " .dcall \"%p.T:%p\";", {d.const_object_name, name.text});
  }
  std::string operand = address_operand(name, offset);
  if (tag != ir::byte_of(ir::Tag::IR_ADDR_FAR)) {
    // The two bytes 130,0 and the word after them fill the 4 bytes of an entry; a far address
    // below needs only the 130 before its 3 bytes.
    if (vector.active) asm_printf(g, " dc.b 130,0;");
    bool word = vector.active || tag == ir::byte_of(ir::Tag::IR_ADDR_NEAR);
    asm_printf(g, word ? " dc.w %p;" : " dc.b %p;", {operand});
    return;
  }
  if (vector.active) {
    vector.far_entries = true;
    asm_printf(g, " dc.b 130;");
  }
  if (g.sections.current == SECTION_DEBUG) {
    asm_printf(g, " dc.l %p;", {operand});
  } else if (name.text.empty()) {
    // A bare number is split here into high byte and low word: offset -1 gives 255 and -1.
    auto value = static_cast<std::uint32_t>(offset);
    asm_printf(g, " dc.b %u;", {(value >> 16) & 0xFF});
    asm_printf(g, " dc.w %i;", {value & 0xFFFF});
  } else {
    asm_printf(g, " dc.b page(%p);", {operand});
    asm_printf(g, " dc.w %p;", {operand});
  }
}

// Takes the bytes of a double lowest first and returns the constant highest byte first. 1.0 as a
// float gives 3F 80 00 00.
std::vector<std::uint8_t> repack_float_constant(std::span<const std::uint8_t, 8> le_bytes, bool as_double) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(le_bytes[i]) << (8 * i);
  std::vector<std::uint8_t> image;
  if (as_double) {
    for (int i = 7; i >= 0; --i) image.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    return image;
  }
  std::uint32_t sign = static_cast<std::uint32_t>(bits >> 63) << 31;
  auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  std::uint32_t single;
  if (exponent == 0x7FF) {
    // Infinity, or NaN with the top of its payload (kept a NaN).
    std::uint32_t payload = static_cast<std::uint32_t>(mantissa >> 29);
    // A payload held only in the low 29 bits would be shifted out and turn the NaN into infinity,
    // so one bit is set.
    if (mantissa != 0 && payload == 0) payload = 0x400000;
    single = sign | 0x7F800000u | payload;
  } else if (exponent == 0) {
    single = sign;  // zero, or a double denormal: far below the float range
  } else {
    // Moves the exponent from the bias of a double to that of a float: 1023 becomes 127. Values
    // too large become the largest finite float, not infinity, and the low 29 mantissa bits are
    // cut off without rounding.
    int e = exponent - 1023 + 127;
    if (e >= 0xFF) {
      single = sign | 0x7F7FFFFFu;
    } else if (e >= 1) {
      single = sign | (static_cast<std::uint32_t>(e) << 23) | static_cast<std::uint32_t>(mantissa >> 29);
    } else {
      // With e = 0 the shift is 30 and brings the implied bit 52 down to bit 22, so 2^-127 gives
      // 0x00400000. A shift of 64 or more is undefined in C++, hence the test below.
      int shift = 30 - e;  // a float denormal, truncated
      std::uint64_t full = mantissa | (std::uint64_t{1} << 52);
      single = sign | (shift >= 64 ? 0u : static_cast<std::uint32_t>(full >> shift));
    }
  }
  for (int i = 3; i >= 0; --i) image.push_back(static_cast<std::uint8_t>(single >> (8 * i)));
  return image;
}

std::uint16_t long_constant_label(Generator& g, std::int32_t value) {
  DeclarationState& d = g.declarations;
  auto found = d.long_constants.find(value);
  // Equal values share one label; nothing is written and the section stays as it is.
  if (found != d.long_constants.end()) return found->second;
  std::uint16_t label = new_label(g);
  d.long_constants.emplace(value, label);
  d.last_long_label = label;
  // The constant section is still current on return, so a caller must switch back before it writes
  // anything else.
  switch_section(g, SECTION_CONST);
  asm_printf(g, "%n:;", {label});
  asm_printf(g, " dc.l %l;", {value});
  return label;
}

}  // namespace codegen
