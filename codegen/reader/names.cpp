/*
 * Reads names, type descriptors and symbol attributes and converts them to the generator's own
 * forms. read_ir_name hands the parts of a name reference to internal_name, which builds the text;
 * name_sigil later recovers a symbol's kind from that text alone, so the two must agree on where
 * the sigil stands. Space words go through map_space_flags, so the modifiers in them must have
 * been declared before.
 */
#include "codegen/reader/names.h"

#include "codegen/generator.h"
#include "codegen/reader/space_modifiers.h"
#include "include/ir_format.h"

namespace codegen {

IrName internal_name(bool named, std::uint16_t number, std::uint8_t flags, std::string_view chars) {
  IrName name;
  name.named = named;
  name.number = number;
  name.flags = flags;
  if (number != 0) {
    name.text = ">";
    // Three bits are taken at a time from the low end: 83 is octal 123 and gives ">321".
    for (unsigned n = number; n != 0; n >>= 3) name.text += static_cast<char>('0' + (n & 7));
  }
  if (!named) return name;
  name.raw = std::string(chars);
  bool symbol = (flags & ir::IR_NAME_SYMBOL) != 0;
  name.text += symbol && (flags & ir::IR_NAME_FAR) != 0 ? "f<" : "<";
  if (symbol) {
    switch (flags & ir::IR_NAME_KIND_MASK) {
      case ir::IR_NAME_FUNCTION: name.text += '@'; break;
      case ir::IR_NAME_FUNCTION_DOUBLE: name.text += '^'; break;
      case ir::IR_NAME_FUNCTION_STRUCT: name.text += '&'; break;
      case 1:
      case 2:
      case 3:
        if ((flags & ir::IR_NAME_BIT) != 0) name.text += '!';
        break;
      default: break;
    }
  }
  // The suffix is replaced in text only; raw keeps the ".L" as read.
  if (chars.ends_with(".L")) {
    name.text += verbatim(chars.substr(0, chars.size() - 2));
    name.text += verbatim("$");
    name.text += 'L';
  } else {
    name.text += verbatim(chars);
  }
  return name;
}

IrName read_ir_name(Generator& g) {
  ir::NameRef ref = g.input->reader().name_ref();
  return internal_name(ref.named, ref.number, ref.flags, ref.chars);
}

std::uint16_t read_type_descriptor(Generator& g, SymbolFlags& own_space, SymbolFlags& pointed_space,
                                   std::uint32_t& size) {
  ir::TypeDescriptor t = g.input->reader().type();
  own_space = t.has_space ? map_space_flags(g, t.space) : 0;
  pointed_space = t.code == ir::byte_of(ir::TypeCode::IR_TYPE_POINTER) ? map_space_flags(g, t.pointed_space) : 0;
  size = t.size;
  unsigned code = t.code;
  if (code == TYPE_DOUBLE) code = TYPE_FLOAT;
  // This comes before the width check below, which would reject the width 0 of a plain bit as a
  // damaged field.
  if (code == TYPE_BITS8 && t.bit_offset == 0 && t.width == 0) code = TYPE_BIT;
  // A field lies inside its unit; the parser never writes another, so one
  // that does not is a damaged input, not something to shift by.
  const unsigned unit = code == TYPE_BITS8 ? 8 : code == TYPE_BITS16 ? 16 : code == TYPE_BITS32 ? 32 : 0;
  // An 8-bit unit with offset 6 and width 3 would end at bit 9 and is rejected.
  if (unit != 0 && (t.width == 0 || t.bit_offset + t.width > unit)) internal_error(g, "BITFIELD");
  return make_type_word(code, t.bit_offset, t.width);
}

SymbolAttributes read_symbol_attributes(Generator& g, const IrName& name) {
  SymbolAttributes attributes;
  attributes.flags = map_space_flags(g, read_ir_u16(g));
  attributes.size = read_ir_u32(g);
  char sigil = name_sigil(name.text);
  if (sigil == '^' || sigil == '&') {
    if (attributes.size == 0) attributes.size = 4;
  } else if (sigil == '@') {
    attributes.size = 0;
  }
  return attributes;
}

char name_sigil(std::string_view text) {
  std::size_t lt = text.find('<');
  // A label without a name, such as ">321", has no "<" and therefore no sigil.
  if (lt == std::string_view::npos || lt + 1 >= text.size()) return 0;
  char c = text[lt + 1];
  return c == '@' || c == '^' || c == '&' || c == '!' ? c : 0;
}

}  // namespace codegen
