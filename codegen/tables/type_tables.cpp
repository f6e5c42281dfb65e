/*
 * Answers size and promotion queries by type code, testing the bit-field width first because the
 * tables see only the code.
 */
#include "codegen/tables/type_tables.h"

namespace codegen {

namespace {
bool is_wide_long_bitfield(std::uint16_t type_word) {
  // Width 16 keeps the table's unsigned int and 2 bytes; width 17 gives unsigned long and 4.
  return type_code(type_word) == TYPE_BITS32 && bit_width(type_word) > 16;
}
}  // namespace

void TypeTables::keep_char_arguments() {
  size[TYPE_CHAR] = 1;
  size[TYPE_UCHAR] = 1;
  size[TYPE_BITS8] = 1;
  promotion[TYPE_CHAR] = TYPE_CHAR;
  promotion[TYPE_UCHAR] = TYPE_UCHAR;
  promotion[TYPE_BITS8] = TYPE_UCHAR;
}

std::uint16_t TypeTables::promote(std::uint16_t type_word) const {
  if (is_wide_long_bitfield(type_word)) return TYPE_ULONG;
  return promotion[type_code(type_word)];
}

unsigned TypeTables::size_of(std::uint16_t type_word) const {
  if (is_wide_long_bitfield(type_word)) return 4;
  return size[type_code(type_word)];
}

}  // namespace codegen
