// Decodes an object file of the assembler into lines of text, one item a
// line, for tests to check with FileCheck or string comparison:
//
//   object processor 6 variant 3 sections 2 symbols 1 debug 0
//   section 1 .text attributes 0x82 code,hilo size 3 base 0x0
//     0000: 9d 81 cc
//     relocation 0x0001 word type 1 -> symbol 3 _f [81 03]
//   symbol 3 _f value 0x00000000 flags 0x06 referenced,public section 0
//   debug address 0x00000000 type 8 section 1 "a.s:3"
//
// Data lines hold 16 bytes; ".info." is shown as its zero-terminated texts.
// A relocation line shows the field's location, the type, what it refers
// to, the extra bytes and, in brackets, the item's raw bytes (gaps
// included). Any inconsistency (truncation, offsets that do not follow the
// layout, a relocation outside the data, an index that names nothing,
// bytes after the last record) makes the file malformed.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace object_reader {

struct Decoded {
  bool ok = false;
  std::string text;   // the decoded lines (up to the fault when not ok)
  std::string error;  // what is malformed, with the file offset
};

Decoded decode_object(std::span<const std::uint8_t> bytes);

}  // namespace object_reader
