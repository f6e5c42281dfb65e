// Reads an object file of the assembler for the tests: read_object() checks
// the layout and returns the file as records; decode_object() turns it into
// lines of text, one item a line, for tests to check with FileCheck or
// string comparison:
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
// layout, a relocation outside the data, an index that names nothing, a
// relocation type this tool chain does not write, bytes after the last
// record) makes the file malformed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace object_reader {

// Section attributes and symbol flags as the file stores them.
namespace attribute {
inline constexpr unsigned BSS = 0x01, HILO = 0x02, EVEN = 0x04, ZPAGE = 0x08, ABS = 0x10, BIT = 0x20,
                          LONG = 0x40, CODE = 0x80;
}
namespace symbol_flag {
inline constexpr unsigned DEFINED = 0x01, REFERENCED = 0x02, PUBLIC = 0x04, ZPAGE = 0x08, ABSOLUTE = 0x10,
                          BIT = 0x20, LONG = 0x40, CODE = 0x80;
}

struct RelocationType {
  const char* name;
  unsigned width;  // bytes of the field
  unsigned extra;  // upper value bytes after the index
};

// The relocation types this tool chain writes, by number; null for others.
const RelocationType* relocation_type(unsigned type);

// Section attributes as words ("code,hilo"; "none" for none).
std::string attribute_words(unsigned attributes);

struct Relocation {
  std::uint32_t location = 0;  // of the field in the section's data
  unsigned type = 0;
  unsigned index = 0;          // a section 1..n, or a symbol record n+1..
  std::uint32_t upper = 0;     // the value bits the field cannot hold (types 4..11)
  bool has_offset = false;     // a marker's offset (type 15)
  std::uint32_t offset = 0;
  std::vector<std::uint8_t> raw;  // the item's bytes, gaps included
};

struct Section {
  unsigned attributes = 0;
  std::string name;
  std::uint32_t data_size = 0;  // for a bss section its size
  std::uint32_t base = 0;
  std::vector<std::uint8_t> data;  // empty for a bss section
  std::vector<Relocation> relocations;

  bool is_bss() const { return (attributes & attribute::BSS) != 0; }
};

struct Symbol {
  std::string name;
  std::uint32_t value = 0;
  unsigned flags = 0;
  unsigned section = 0;  // 1..n, or 0 for absolute and external symbols
};

struct DebugRecord {
  std::uint32_t address = 0;
  unsigned type = 0;
  unsigned section = 0;
  std::string text;
};

struct ObjectFile {
  unsigned processor = 0, variant = 0;
  std::vector<Section> sections;  // section number i is sections[i - 1]
  std::vector<Symbol> symbols;    // symbol index n + 1 + i is symbols[i]
  std::vector<DebugRecord> debug_records;
};

struct ReadResult {
  bool ok = false;
  ObjectFile object;
  std::string error;  // what is malformed, with the file offset
};

ReadResult read_object(std::span<const std::uint8_t> bytes);

struct Decoded {
  bool ok = false;
  std::string text;   // the decoded lines (empty when not ok)
  std::string error;  // what is malformed, with the file offset
};

Decoded decode_object(std::span<const std::uint8_t> bytes);

}  // namespace object_reader
