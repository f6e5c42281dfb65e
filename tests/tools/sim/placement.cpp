/*
 * Turns the text of a placement description into regions, a stack address and a list of skipped
 * section names, and sorts section attributes into the classes that those regions take.
 * parse_placement cuts the text into lines, words_of splits a line and address_of reads its
 * numbers; the first fault ends the parse and comes back as a message without a placement. Faults
 * of a single line are found while it is read, but the stack is held against the regions only
 * after the last line, so stack and region lines may come in either order.
 */
#include "placement.h"

#include <algorithm>
#include <charconv>

#include "object_reader.h"
#include "support/format.h"

namespace sim_loader {

namespace {

struct ClassWord {
  const char* word;
  SectionClass section_class;
};

// Both directions use this table: the parser looks up a class by its word and class_name looks up
// the word by its class, so a new class needs its entry here to be known to either.
constexpr ClassWord CLASS_WORDS[] = {{"code", SectionClass::Code},
                                     {"zdata", SectionClass::ZeroPageData},
                                     {"zbss", SectionClass::ZeroPageBss},
                                     {"bss", SectionClass::Bss},
                                     {"data", SectionClass::Data}};

// The words are views into line, so the text behind it must outlive them. A "#" also ends a word
// it touches: "code#x" gives "code" and the rest is dropped.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    if (at >= line.size() || line[at] == '#') break;
    std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r' && line[at] != '#') ++at;
    words.push_back(line.substr(start, at - start));
  }
  return words;
}

// A decimal or 0x hexadecimal address of at most 24 bits.
std::optional<std::uint32_t> address_of(std::string_view word) {
  int base = 10;
  // A bare "0x" is too short to be stripped, so it is read as decimal, stops at the "x" and is
  // refused below.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    word.remove_prefix(2);
    base = 16;
  }
  std::uint32_t value = 0;
  auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  // The whole word must be used up, so "12h" is refused. A number beyond 32 bits sets fault, while
  // 0x1000000 still fits the variable and needs the 24-bit test.
  if (word.empty() || fault != std::errc() || end != word.data() + word.size() || value > 0xFFFFFF)
    return std::nullopt;
  return value;
}

}  // namespace

const char* class_name(SectionClass section_class) {
  for (const ClassWord& entry : CLASS_WORDS)
    if (entry.section_class == section_class) return entry.word;
  return "?";
}

// The order of the tests decides: the code attribute wins over zero page and bss, and a section
// with none of the three is plain data.
SectionClass class_of(unsigned attributes) {
  namespace attribute = object_reader::attribute;
  if (attributes & attribute::CODE) return SectionClass::Code;
  bool bss = (attributes & attribute::BSS) != 0;
  if (attributes & attribute::ZPAGE) return bss ? SectionClass::ZeroPageBss : SectionClass::ZeroPageData;
  return bss ? SectionClass::Bss : SectionClass::Data;
}

PlacementResult parse_placement(std::string_view text, std::string_view file_name) {
  Placement placement;
  bool have_stack = false;
  int line_number = 0;
  // Faults of a line name it; faults of the whole text (line 0) only the file.
  auto failure = [&](const std::string& what) {
    std::string where(file_name);
    if (line_number != 0) where += support::format(":%d", line_number);
    return PlacementResult{std::nullopt, where + ": " + what};
  };

  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its newline. Without the npos case, end + 1 would wrap to 0, nothing
    // would be removed and the loop would not end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    std::vector<std::string_view> words = words_of(line);
    if (words.empty()) continue;

    if (words[0] == "region") {
      // Four words are enough, so a region may name no class at all; it can still hold the stack.
      if (words.size() < 4) return failure("region needs a name, a first and a last address");
      Region region;
      region.name = std::string(words[1]);
      std::optional<std::uint32_t> first = address_of(words[2]), last = address_of(words[3]);
      if (!first || !last) return failure("bad address in region " + region.name);
      if (*first > *last) return failure("region " + region.name + " ends before it starts");
      region.first = *first;
      region.last = *last;
      for (std::size_t i = 4; i < words.size(); ++i) {
        const ClassWord* match = nullptr;
        for (const ClassWord& entry : CLASS_WORDS)
          if (words[i] == entry.word) match = &entry;
        if (match == nullptr) return failure("unknown section class " + std::string(words[i]));
        // A class may stand in one region only, and once. The region being read is not in
        // placement.regions yet, so its own list needs the separate test that catches "code code".
        for (const Region& other : placement.regions)
          if (std::count(other.classes.begin(), other.classes.end(), match->section_class) != 0)
            return failure(std::string("class ") + match->word + " placed twice");
        if (std::count(region.classes.begin(), region.classes.end(), match->section_class) != 0)
          return failure(std::string("class ") + match->word + " placed twice");
        region.classes.push_back(match->section_class);
      }
      // Both ends belong to a region, so ranges overlap when each starts no later than the other
      // ends: 0x100-0x1FF meets 0x1FF-0x2FF but not 0x200-0x2FF.
      for (const Region& other : placement.regions)
        if (region.first <= other.last && other.first <= region.last)
          return failure("region " + region.name + " overlaps region " + other.name);
      placement.regions.push_back(std::move(region));
    } else if (words[0] == "stack") {
      if (words.size() != 2) return failure("stack needs one address");
      std::optional<std::uint32_t> stack = address_of(words[1]);
      if (!stack) return failure("bad stack address");
      placement.stack = *stack;
      // Address 0 is a valid stack and also the default, so a flag tells whether a line gave one.
      // A later stack line replaces an earlier one.
      have_stack = true;
    } else if (words[0] == "skip") {
      for (std::size_t i = 1; i < words.size(); ++i) placement.skipped.emplace_back(words[i]);
    } else {
      return failure("unknown line " + std::string(words[0]));
    }
  }
  line_number = 0;
  if (!have_stack) return failure("no stack address");
  bool stack_in_region = false;
  // Size 1 asks only that the byte at the stack address itself lies in a region.
  for (const Region& region : placement.regions) stack_in_region |= region.holds(placement.stack, 1);
  if (!stack_in_region) return failure("the stack lies outside every region");
  return PlacementResult{std::move(placement), {}};
}

}  // namespace sim_loader
