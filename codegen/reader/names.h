// Names, types and attributes as the intermediate code gives them, turned
// into the generator's forms.
//
// Internal name text, the form every later stage keeps a symbol's name in
// and prints with the formatter:
//   ">" and the octal digits of N, least significant first, when N is not 0
//   (a label, or the scope of a static or an absolute object in a function);
//   then for a name: "<" ("f<" for a far symbol), a sigil for a symbol's kind
//   ("@" function, "^" function returning double, "&" function returning a
//   structure, "!" bit object), and the characters, verbatim. A name ending
//   in ".L" (a static frame) ends in "$L" instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codegen/symbol_flags.h"

namespace codegen {

class Generator;

struct IrName {
  std::string text;          // internal name text
  std::string raw;           // the characters as read
  std::uint16_t number = 0;  // N
  std::uint8_t flags = 0;    // F
  bool named = false;        // L > 0
};

IrName read_ir_name(Generator& g);
// Builds the internal text of a name reference (read_ir_name's rules).
IrName internal_name(bool named, std::uint16_t number, std::uint8_t flags, std::string_view chars);

// The type word of a type descriptor (tables/type_tables.h); the own space
// word, the pointed-to space word of a pointer (both mapped to SymbolFlags)
// and a structure's size are returned through the arguments. Code 13 with
// offset and width 0 is the plain bit (15); code 10 is read as the float.
std::uint16_t read_type_descriptor(Generator& g, SymbolFlags& own_space, SymbolFlags& pointed_space,
                                   std::uint32_t& size);

struct SymbolAttributes {
  SymbolFlags flags = 0;
  std::uint32_t size = 0;
};
// A space word and a 32-bit size after a name: a function returning double
// or a structure whose size is 0 gets 4, another function 0.
SymbolAttributes read_symbol_attributes(Generator& g, const IrName& name);

// The sigil behind the first "<" of an internal name text, or 0.
char name_sigil(std::string_view text);
inline bool is_function_name(std::string_view text) {
  char s = name_sigil(text);
  return s == '@' || s == '^' || s == '&';
}
inline bool is_bit_symbol(std::string_view text) { return name_sigil(text) == '!'; }

}  // namespace codegen
