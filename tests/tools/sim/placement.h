// The placement description of the test loader: where each kind of section
// goes in the target's memory. A text of lines, "#" starting a comment:
//
//   region NAME FIRST LAST CLASS...   an address range (both ends included)
//                                     and the classes of sections laid out
//                                     in it, in this order
//   stack ADDRESS                     the initial stack pointer
//   skip SECTION...                   sections that are never loaded
//
// Addresses are decimal or 0x hexadecimal. The classes follow from a
// section's attributes: code (code), zdata (zero page, initialised), zbss
// (zero page, bss), bss, data (everything else). An absolute section stays
// at its own address whatever its class.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim_loader {

enum class SectionClass { Code, ZeroPageData, ZeroPageBss, Bss, Data };

const char* class_name(SectionClass section_class);
SectionClass class_of(unsigned attributes);

struct Region {
  std::string name;
  std::uint32_t first = 0, last = 0;
  std::vector<SectionClass> classes;

  bool holds(std::uint32_t address, std::uint32_t size) const {
    return address >= first && address <= last && size <= last - address + 1;
  }
};

struct Placement {
  std::vector<Region> regions;
  std::uint32_t stack = 0;
  std::vector<std::string> skipped;  // section names never loaded
};

struct PlacementResult {
  std::optional<Placement> placement;
  std::string error;  // "FILE:LINE: what", when there is no placement
};

PlacementResult parse_placement(std::string_view text, std::string_view file_name);

}  // namespace sim_loader
