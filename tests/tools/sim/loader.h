// The test loader: lays out the sections of one or more object files of the
// assembler by a placement description, resolves their symbols across the
// files, completes the relocated fields and gives the memory image, ready to
// be written as Intel HEX, with a map of sections and symbols.
//
// Relocations completed here: byte (0), word (1), long (2), high() byte (4),
// page() byte (6) and page() word (7); markers (15) hold no bytes and only
// need their symbol. Bit instructions (9), phigh() (10) and plow() (11)
// mean what a linker makes of them and are refused.
//
// Word and byte fields keep only the low bits of the address: the word of
// an extended operand (jpf, callf, ldf) is the low half after a page()
// byte, and a byte is also what low() gives. A field that refers to a
// zero-page symbol placed outside page zero is an error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "object_reader.h"
#include "placement.h"

namespace sim_loader {

// Symbols the loader defines for the start-up code.
inline constexpr const char* STACK_TOP_SYMBOL = "__stack_top";
inline constexpr const char* BSS_START_SYMBOL = "__bss_start";  // first byte to clear
inline constexpr const char* BSS_END_SYMBOL = "__bss_end";      // first byte after them
// The first byte above the RAM sections below the stack top, which the
// stack must not grow into (0 when there are none).
inline constexpr const char* STACK_LIMIT_SYMBOL = "__stack_limit";
inline constexpr const char* LOADER_FILE = "ld8test";           // their file in the map

struct InputObject {
  std::string file;  // as named on the command line
  object_reader::ObjectFile object;
};

struct PlacedSection {
  std::uint32_t address = 0, size = 0;
  std::string name, file;
  unsigned attributes = 0;
};

struct MapSymbol {
  std::uint32_t address = 0;
  std::string name, file;
  bool local = false;  // written without the public flag
};

struct MemoryBlock {
  std::uint32_t address = 0;
  std::vector<std::uint8_t> bytes;
};

struct Image {
  std::vector<MemoryBlock> blocks;      // loaded bytes, by address
  std::vector<PlacedSection> sections;  // by address
  std::vector<MapSymbol> symbols;       // by address, then name
};

struct LinkResult {
  Image image;
  std::vector<std::string> errors;  // every fault found; the image is good only without
};

LinkResult link_objects(const Placement& placement, const std::vector<InputObject>& objects);

// The members of a library that a program needs, as a linker takes them
// from an archive: a member is taken when it defines a public symbol that
// the objects or the members taken so far refer to and none of them
// defines; taken members may need further ones. The result keeps the
// library's order, so that the layout does not depend on the order of
// discovery.
std::vector<InputObject> needed_members(const std::vector<InputObject>& objects,
                                        const std::vector<InputObject>& library);

// Intel HEX records of 16 bytes, extended linear address records above
// 0xFFFF, and the end record.
std::string intel_hex_text(const Image& image);

// One item a line, sections first, each list by address; the file comes
// last so that it may hold blanks:
//   section ADDRESS SIZE NAME ATTRIBUTES FILE
//   symbol ADDRESS NAME public|local FILE
std::string map_text(const Image& image);

}  // namespace sim_loader
