/*
 * Places the sections of STM8 object files in memory, resolves their symbols and patches their
 * relocated fields, then renders the resulting image as Intel HEX and as a map. A caller may first
 * choose library members with needed_members and add them to the objects given to link_objects,
 * which runs one Linker over them. The Linker's passes share a table of section addresses and a
 * table of global symbols, and each pass relies on what the earlier ones filled in. Errors are
 * collected while the passes go on, so later passes must cope with sections that have no address.
 * The image is meaningful only when the error list is empty.
 */
#include "loader.h"

#include <algorithm>
#include <cstdarg>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "support/format.h"

namespace sim_loader {

namespace {

using object_reader::ObjectFile;
using object_reader::Relocation;
using object_reader::Section;
using object_reader::Symbol;
namespace attribute = object_reader::attribute;
namespace symbol_flag = object_reader::symbol_flag;

constexpr unsigned STM8_PROCESSOR = 6;
// The first address after page zero. It is compared with exclusive ends, so a section of 0x10
// bytes at 0xF0 ends at 0x100 and still fits.
constexpr std::uint32_t PAGE_ZERO_END = 0x100;

// One section of one input file.
struct SectionRef {
  std::size_t object = 0;
  std::size_t section = 0;  // 0-based
};

// A half-open range: end() is the first address after the section. Two sections may therefore
// touch, one ending at 0x120 and the next starting there, without overlapping.
struct Interval {
  std::uint32_t address = 0, size = 0;
  SectionRef ref;
  std::uint32_t end() const { return address + size; }
};

// The file is kept so that a second definition can be reported with the name of the first one's
// file.
struct Global {
  std::uint32_t address = 0;
  std::string file;
};

// Serves for one run: finish() moves the image and the errors out. The placement and the objects
// are held by reference and must outlive the linker.
class Linker {
 public:
  Linker(const Placement& placement, const std::vector<InputObject>& objects)
      : placement_(placement), objects_(objects) {}

  // The processor check looks at every file before it ends the run. After it, each pass runs even
  // if an earlier one reported errors, so that one run shows as many as possible. The order
  // matters: check_layout works out the bss range and the stack limit that define_globals
  // publishes, and the last two passes need the full symbol table because a file may refer to a
  // symbol of a later file.
  LinkResult run() {
    for (const InputObject& input : objects_)
      if (input.object.processor != STM8_PROCESSOR)
        error("%s: not an STM8 object file (processor %u)", input.file.c_str(), input.object.processor);
    if (!errors_.empty()) return finish();
    place_sections();
    check_layout();
    define_globals();
    check_externals();
    relocate();
    return finish();
  }

 private:
  // Only records the message; the caller decides whether to go on. The format attribute counts the
  // hidden object parameter as the first, hence 2 and 3.
  [[gnu::format(printf, 2, 3)]] void error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    errors_.push_back(support::vformat(format, args));
    va_end(args);
  }

  const Section& section_of(SectionRef ref) const { return objects_[ref.object].object.sections[ref.section]; }
  const std::string& file_of(SectionRef ref) const { return objects_[ref.object].file; }
  std::string describe(SectionRef ref) const {
    return "section " + section_of(ref).name + " of " + file_of(ref);
  }
  // place_sections creates the rows, so this can be used only once it has reached the object in
  // question. An empty entry means that the section is not loaded, because it is skipped or
  // because placing it failed.
  std::optional<std::uint32_t>& address_of(SectionRef ref) { return addresses_[ref.object][ref.section]; }

  // A section that could not be placed has been reported already; what
  // refers to it is not reported again.
  bool unplaced(SectionRef ref) const { return unplaced_.contains({ref.object, ref.section}); }

  bool skipped(const Section& section) const {
    return std::find(placement_.skipped.begin(), placement_.skipped.end(), section.name) !=
           placement_.skipped.end();
  }

  const Region* region_holding(std::uint32_t address, std::uint32_t size) const {
    for (const Region& region : placement_.regions)
      if (region.holds(address, size)) return &region;
    return nullptr;
  }

  // Absolute sections stay at their base; the others are laid out region
  // by region, class by class, in the order of the files and their
  // sections, around the absolute ones.
  void place_sections() {
    std::vector<SectionRef> movable;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      const ObjectFile& object = objects_[i].object;
      // Each section gets an empty entry, skipped ones included, so that section numbers index the
      // row directly.
      addresses_.emplace_back(object.sections.size());
      for (std::size_t j = 0; j < object.sections.size(); ++j) {
        SectionRef ref{i, j};
        const Section& section = object.sections[j];
        if (skipped(section)) continue;
        if (section.attributes & attribute::BIT) {
          error("%s: bit sections are left to a linker", describe(ref).c_str());
          unplaced_.insert({i, j});
        } else if (section.attributes & attribute::ABS) {
          address_of(ref) = section.base;
          // All absolute sections have to be known before the first movable one is placed, since
          // fit() steps around them. That is why the movable ones are only gathered in this loop.
          fixed_.push_back({section.base, section.data_size, ref});
        } else {
          movable.push_back(ref);
        }
      }
    }

    // Tells whether some region accepts the section's class, not whether the section fitted. A
    // section that was too large is thus reported once, and not again below as one that no region
    // takes.
    std::vector<bool> placed(movable.size(), false);
    for (const Region& region : placement_.regions) {
      // Kept in 64 bits so that the address after the region's last byte can be held even at the
      // top of the 32-bit range.
      std::uint64_t cursor = region.first;
      for (SectionClass section_class : region.classes) {
        for (std::size_t k = 0; k < movable.size(); ++k) {
          const Section& section = section_of(movable[k]);
          if (class_of(section.attributes) != section_class) continue;
          placed[k] = true;
          std::optional<std::uint64_t> address = fit(cursor, section, region);
          if (!address) {
            error("%s (%u bytes) does not fit in region %s", describe(movable[k]).c_str(), section.data_size,
                  region.name.c_str());
            unplaced_.insert({movable[k].object, movable[k].section});
            // The cursor stays where it was, so a smaller section that follows may still be placed
            // in the space.
            continue;
          }
          address_of(movable[k]) = static_cast<std::uint32_t>(*address);
          cursor = *address + section.data_size;
        }
      }
    }
    for (std::size_t k = 0; k < movable.size(); ++k) {
      if (placed[k]) continue;
      error("%s: no region takes %s sections", describe(movable[k]).c_str(),
            class_name(class_of(section_of(movable[k]).attributes)));
      unplaced_.insert({movable[k].object, movable[k].section});
    }
  }

  // The first address from the cursor on where the section fits in the
  // region without meeting an absolute section.
  std::optional<std::uint64_t> fit(std::uint64_t cursor, const Section& section, const Region& region) const {
    std::uint64_t size = section.data_size;
    // Stepping past one absolute section may run into another that was already compared, so the
    // scan repeats until nothing moves the cursor. From 0x100, a section of 0x20 bytes meets one
    // at 0x110-0x12F and moves to 0x130, and the scan starts over from there. The alignment is
    // inside the loop because such an end may be odd: 0x131 becomes 0x132. The cursor only rises,
    // so the loop ends.
    for (;;) {
      if (section.attributes & attribute::EVEN) cursor += cursor & 1;
      bool moved = false;
      for (const Interval& other : fixed_) {
        if (other.size != 0 && size != 0 && cursor < other.end() && other.address < cursor + size) {
          cursor = other.end();
          moved = true;
        }
      }
      if (!moved) break;
    }
    // The region's last address belongs to it. With a last address of 0x1FF, 0x10 bytes at 0x1F0
    // end at 0x200 and are accepted.
    if (cursor + size > static_cast<std::uint64_t>(region.last) + 1) return std::nullopt;
    return cursor;
  }

  // Works on the final addresses, so it covers absolute and movable sections alike. It also sets
  // the stack limit and, through bss_range, the bounds of the bss, which define_globals needs.
  void check_layout() {
    std::vector<Interval> intervals;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      for (std::size_t j = 0; j < addresses_[i].size(); ++j) {
        SectionRef ref{i, j};
        if (!address_of(ref)) continue;
        const Section& section = section_of(ref);
        Interval interval{*address_of(ref), section.data_size, ref};
        bool inside = region_holding(interval.address, interval.size) != nullptr;
        if ((section.attributes & attribute::ABS) && !inside) {
          // Absolute bss outside the regions only names addresses, such as
          // hardware registers; contents there could not be loaded.
          if (!section.is_bss())
            error("%s at 0x%04x lies outside every region", describe(ref).c_str(), interval.address);
          continue;
        }
        if ((section.attributes & attribute::ZPAGE) && interval.end() > PAGE_ZERO_END)
          error("%s ends at 0x%04x, beyond page zero", describe(ref).c_str(), interval.end());
        // An empty section takes up no memory and can't overlap anything. Leaving it out also
        // keeps end() - 1 in the messages below from falling before the start.
        if (interval.size != 0) intervals.push_back(interval);
      }
    }
    std::sort(intervals.begin(), intervals.end(),
              [](const Interval& a, const Interval& b) { return a.address < b.address; });
    // Each section is reported against the one before it that reaches
    // furthest.
    std::size_t reach = 0;
    // Comparing neighbours alone would miss a long section that covers several others. With
    // 0x00-0xFF, 0x10-0x1F and 0x80-0x8F, the third is clear of the second but lies in the first,
    // which still reaches furthest.
    for (std::size_t k = 1; k < intervals.size(); ++k) {
      const Interval& before = intervals[reach];
      const Interval& here = intervals[k];
      if (here.address < before.end())
        error("%s (0x%04x-0x%04x) overlaps %s (0x%04x-0x%04x)", describe(here.ref).c_str(), here.address,
              here.end() - 1, describe(before.ref).c_str(), before.address, before.end() - 1);
      if (here.end() > before.end()) reach = k;
    }
    for (const Interval& interval : intervals) {
      if (placement_.stack >= interval.address && placement_.stack < interval.end())
        error("the stack top 0x%04x lies in %s", placement_.stack, describe(interval.ref).c_str());
      const Section& section = section_of(interval.ref);
      // The stack limit is the highest end among loaded sections, neither code nor absolute, that
      // finish at or below the stack top. With the top at 0x3FF and such sections ending at 0x120
      // and 0x200 it becomes 0x200; with none it stays 0.
      if (!(section.attributes & (attribute::CODE | attribute::ABS)) && interval.end() <= placement_.stack)
        stack_limit_ = std::max(stack_limit_, interval.end());
    }
    bss_range(intervals);
  }

  // The start-up code clears one range: from the first bss section to the
  // end of the last, with no initialised contents between them.
  void bss_range(const std::vector<Interval>& intervals) {
    std::optional<Interval> first, last;
    for (const Interval& interval : intervals) {
      const Section& section = section_of(interval.ref);
      if (!section.is_bss() || (section.attributes & attribute::ABS)) continue;
      // The intervals are sorted by address, so the first bss section met has the lowest start.
      // The greatest end has to be searched for.
      if (!first) first = interval;
      if (!last || interval.end() > last->end()) last = interval;
    }
    // Without movable bss both bounds stay 0, and the symbols made from them describe an empty
    // range.
    if (!first) return;
    bss_start_ = first->address;
    bss_end_ = last->end();
    for (const Interval& interval : intervals)
      if (!section_of(interval.ref).is_bss() && interval.address < bss_end_ && bss_start_ < interval.end())
        error("%s lies between the bss sections (0x%04x-0x%04x), which are cleared as one range",
              describe(interval.ref).c_str(), bss_start_, bss_end_ - 1);
  }

  // The address of a defined symbol record; none when its section is not
  // loaded.
  std::optional<std::uint32_t> symbol_address(std::size_t object, const Symbol& symbol) {
    // Section number 0 means that the symbol belongs to no section and its value is the address
    // itself. Other numbers start at 1, hence the subtraction below.
    if (symbol.section == 0) return symbol.value;
    SectionRef ref{object, symbol.section - 1};
    if (!address_of(ref)) return std::nullopt;
    // Symbol values count from the section's base in the object file, so the base is taken off
    // first. A value of 0x110 in a section with base 0x100 that was placed at 0x8000 gives 0x8010.
    return *address_of(ref) - section_of(ref).base + symbol.value;
  }

  void define_global(const std::string& name, std::uint32_t address, const std::string& file) {
    // try_emplace leaves an existing entry alone, so the first definition keeps its address and
    // the second is only reported.
    auto [entry, fresh] = globals_.try_emplace(name, Global{address, file});
    if (!fresh) {
      error("symbol %s defined in %s and in %s", name.c_str(), entry->second.file.c_str(), file.c_str());
      return;
    }
    image_.symbols.push_back({address, name, file, false});
  }

  void define_globals() {
    // The loader's own symbols go in first, so an object that defines one of these names publicly
    // is reported as a second definition.
    define_global(STACK_TOP_SYMBOL, placement_.stack, LOADER_FILE);
    define_global(BSS_START_SYMBOL, bss_start_, LOADER_FILE);
    define_global(BSS_END_SYMBOL, bss_end_, LOADER_FILE);
    define_global(STACK_LIMIT_SYMBOL, stack_limit_, LOADER_FILE);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      for (const Symbol& symbol : objects_[i].object.symbols) {
        if (!(symbol.flags & symbol_flag::DEFINED)) continue;
        std::optional<std::uint32_t> address = symbol_address(i, symbol);
        if (!address) {
          // Only names lost through a failed placement are remembered, which spares
          // check_externals a second report. A public symbol of a skipped section is not
          // remembered, so a reference to it from another file counts as undefined.
          if (symbol.flags & symbol_flag::PUBLIC && unplaced({i, symbol.section - 1}))
            unknown_globals_.insert(symbol.name);
          continue;
        }
        if (symbol.flags & symbol_flag::PUBLIC)
          define_global(symbol.name, *address, objects_[i].file);
        else
          image_.symbols.push_back({*address, symbol.name, objects_[i].file, true});
      }
    }
  }

  void check_externals() {
    for (const InputObject& input : objects_)
      for (const Symbol& symbol : input.object.symbols)
        if (!(symbol.flags & symbol_flag::DEFINED) && !globals_.contains(symbol.name) &&
            !unknown_globals_.contains(symbol.name))
          error("symbol %s not defined (referenced in %s)", symbol.name.c_str(), input.file.c_str());
  }

  // What a relocation entry refers to: its address, and whether it must
  // lie in page zero. None when it cannot be known (already reported).
  struct Target {
    std::uint32_t address = 0;
    bool zero_page = false;
  };

  // Relocation indexes start at 1 and count the file's sections first, then its symbols. In a file
  // with three sections, index 2 is the second section and index 5 the second symbol.
  std::optional<Target> target_of(SectionRef where, const Relocation& relocation) {
    const ObjectFile& object = objects_[where.object].object;
    if (relocation.index <= object.sections.size()) {
      SectionRef ref{where.object, relocation.index - 1};
      if (!address_of(ref)) {
        if (!unplaced(ref))
          error("%s+0x%04x refers to %s, which is not loaded", describe(where).c_str(), relocation.location,
                describe(ref).c_str());
        return std::nullopt;
      }
      // The base is subtracted because apply() adds the field, which already counts from that
      // base. A field of 0x110 against a section with base 0x100 placed at 0x8000 ends up as
      // 0x8010.
      return Target{*address_of(ref) - section_of(ref).base, false};
    }
    const Symbol& symbol = object.symbols[relocation.index - object.sections.size() - 1];
    bool zero_page = (symbol.flags & symbol_flag::ZPAGE) != 0;
    if (symbol.flags & symbol_flag::DEFINED) {
      std::optional<std::uint32_t> address = symbol_address(where.object, symbol);
      if (!address) {
        if (!unplaced({where.object, symbol.section - 1}))
          error("%s+0x%04x refers to %s, whose section is not loaded", describe(where).c_str(),
                relocation.location, symbol.name.c_str());
        return std::nullopt;
      }
      return Target{*address, zero_page};
    }
    auto global = globals_.find(symbol.name);
    // check_externals has already dealt with this name, or it was lost with a section that could
    // not be placed.
    if (global == globals_.end()) return std::nullopt;
    return Target{global->second.address, zero_page};
  }

  // Each loaded section gets a line in the map, but only sections with contents give a memory
  // block. The block holds a copy of the data, so patching leaves the input objects unchanged.
  void relocate() {
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      for (std::size_t j = 0; j < addresses_[i].size(); ++j) {
        SectionRef ref{i, j};
        if (!address_of(ref)) continue;
        const Section& section = section_of(ref);
        image_.sections.push_back({*address_of(ref), section.data_size, section.name, file_of(ref), section.attributes});
        if (section.is_bss()) continue;
        MemoryBlock block{*address_of(ref), section.data};
        for (const Relocation& relocation : section.relocations) apply(ref, relocation, block.bytes);
        if (!block.bytes.empty()) image_.blocks.push_back(std::move(block));
      }
    }
  }

  // A field of the section's data, in the section's byte order (high byte
  // first in a hilo section).
  static std::uint32_t get_field(const std::vector<std::uint8_t>& data, std::uint32_t at, unsigned width, bool hilo) {
    std::uint32_t value = 0;
    for (unsigned k = 0; k < width; ++k) {
      std::uint32_t byte = data[at + k];
      value |= hilo ? byte << (8 * (width - 1 - k)) : byte << (8 * k);
    }
    return value;
  }

  // The counterpart of get_field. Bits above the width are dropped: 0x12345 in a two-byte hilo
  // field is stored as 23 45.
  static void put_field(std::vector<std::uint8_t>& data, std::uint32_t at, unsigned width, bool hilo,
                        std::uint32_t value) {
    for (unsigned k = 0; k < width; ++k)
      data[at + k] = static_cast<std::uint8_t>(hilo ? value >> (8 * (width - 1 - k)) : value >> (8 * k));
  }

  void apply(SectionRef where, const Relocation& relocation, std::vector<std::uint8_t>& data) {
    const object_reader::RelocationType* type = object_reader::relocation_type(relocation.type);
    // The types listed are those that the second switch or the test for type 15 handles. A type
    // added here needs its computation there as well, or the bare target address is stored.
    switch (relocation.type) {
      case 0: case 1: case 2: case 4: case 6: case 7: case 15: break;
      default:
        error("%s+0x%04x: relocation type %u (%s) is left to a linker", describe(where).c_str(),
              relocation.location, relocation.type, type->name);
        return;
    }
    std::optional<Target> target = target_of(where, relocation);
    // Type 15 leaves the data untouched, but its target has been looked up by now, so a reference
    // to a section that is not loaded is still reported.
    if (!target || relocation.type == 15) return;
    if (target->zero_page && target->address >= PAGE_ZERO_END)
      error("%s+0x%04x refers to a zero-page symbol placed at 0x%04x", describe(where).c_str(),
            relocation.location, target->address);

    // The byte order is that of the section holding the field, not of the one it refers to.
    bool hilo = (section_of(where).attributes & attribute::HILO) != 0;
    std::uint32_t field = get_field(data, relocation.location, type->width, hilo);
    // The value the assembler wrote, completed by the upper bytes that the
    // field cannot hold, plus the address of what it refers to.
    std::uint32_t value = target->address;
    switch (relocation.type) {
      case 0: value += field; break;
      case 1: value += field; break;
      case 2: value += field; break;
      // The shift comes after the full addition so that a carry from the lower bytes is kept. With
      // target 0x80F0, upper part 0x01 and field 0x20, the sum is 0x8210 and 0x82 is stored;
      // adding the high bytes alone would give 0x81.
      case 4: value = (value + (relocation.upper << 8 | field)) >> 8; break;
      case 6: value = (value + (relocation.upper << 8 | field)) >> 16; break;
      case 7: value = (value + (relocation.upper << 16 | field)) >> 16; break;
    }
    put_field(data, relocation.location, type->width, hilo, value);
  }

  // Also reached after errors, when the image may be partial or empty. Sections with equal
  // addresses, possible when one is empty, keep the order of the files thanks to the stable sort;
  // symbols at one address are ordered by name.
  LinkResult finish() {
    std::sort(image_.blocks.begin(), image_.blocks.end(),
              [](const MemoryBlock& a, const MemoryBlock& b) { return a.address < b.address; });
    std::stable_sort(image_.sections.begin(), image_.sections.end(),
                     [](const PlacedSection& a, const PlacedSection& b) { return a.address < b.address; });
    std::sort(image_.symbols.begin(), image_.symbols.end(), [](const MapSymbol& a, const MapSymbol& b) {
      return a.address != b.address ? a.address < b.address : a.name < b.name;
    });
    return LinkResult{std::move(image_), std::move(errors_)};
  }

  const Placement& placement_;
  const std::vector<InputObject>& objects_;
  std::vector<std::string> errors_;
  std::vector<std::vector<std::optional<std::uint32_t>>> addresses_;  // per file, per section
  std::vector<Interval> fixed_;                                        // the absolute sections
  std::set<std::pair<std::size_t, std::size_t>> unplaced_;             // sections placing failed for
  std::map<std::string, Global> globals_;
  std::set<std::string> unknown_globals_;  // defined in sections that could not be placed
  std::uint32_t bss_start_ = 0, bss_end_ = 0, stack_limit_ = 0;
  Image image_;
};

// The last byte makes all bytes of the record add up to 0 modulo 256. The end record has length 0,
// address 0 and type 1, so its sum is 1 and its checksum FF. The outer mask turns 0x100 into 00
// when the sum is already a multiple of 256. Only the low 16 bits of the address fit here;
// intel_hex_text emits the upper half separately.
std::string hex_record(std::uint32_t address, unsigned type, const std::uint8_t* bytes, std::size_t count) {
  std::string record = support::format(":%02X%04X%02X", static_cast<unsigned>(count), address & 0xFFFF, type);
  unsigned sum = static_cast<unsigned>(count) + (address >> 8 & 0xFF) + (address & 0xFF) + type;
  for (std::size_t k = 0; k < count; ++k) {
    record += support::format("%02X", bytes[k]);
    sum += bytes[k];
  }
  return record + support::format("%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
}

}  // namespace

LinkResult link_objects(const Placement& placement, const std::vector<InputObject>& objects) {
  return Linker(placement, objects).run();
}

// Repeats passes over the library until one adds nothing, because a member taken late may need one
// that stands before it. If the objects want f, the second member defines f and wants g, and the
// first defines g, then pass one takes the second and pass two the first. The result is in library
// order whatever the order of taking.
std::vector<InputObject> needed_members(const std::vector<InputObject>& objects,
                                        const std::vector<InputObject>& library) {
  std::set<std::string> defined, wanted;
  auto take = [&](const InputObject& input) {
    for (const Symbol& symbol : input.object.symbols) {
      if (symbol.flags & symbol_flag::DEFINED) {
        // Local definitions are left out, as they can't satisfy a reference from another file.
        if (symbol.flags & symbol_flag::PUBLIC) defined.insert(symbol.name);
      } else {
        wanted.insert(symbol.name);
      }
    }
  };
  for (const InputObject& input : objects) take(input);
  std::vector<bool> taken(library.size(), false);
  for (bool more = true; more;) {
    more = false;
    for (std::size_t k = 0; k < library.size(); ++k) {
      if (taken[k]) continue;
      bool needed = std::any_of(library[k].object.symbols.begin(), library[k].object.symbols.end(),
                                [&](const Symbol& symbol) {
                                  // Once a member has been taken its public names count as
                                  // defined, so a second member offering the same name is not
                                  // pulled in for it.
                                  return (symbol.flags & symbol_flag::DEFINED) && (symbol.flags & symbol_flag::PUBLIC) &&
                                         wanted.contains(symbol.name) && !defined.contains(symbol.name);
                                });
      if (!needed) continue;
      taken[k] = more = true;
      take(library[k]);
    }
  }
  std::vector<InputObject> members;
  for (std::size_t k = 0; k < library.size(); ++k)
    if (taken[k]) members.push_back(library[k]);
  return members;
}

std::string intel_hex_text(const Image& image) {
  std::string text;
  // Starts at 0, so an image below 0x10000 gets no extended address record. The first byte at
  // 0x18000 makes it 1 and puts out a type 4 record with the bytes 00 01 before the data.
  std::uint32_t upper = 0;  // the upper half of the addresses of the data records
  for (const MemoryBlock& block : image.blocks) {
    std::size_t at = 0;
    while (at < block.bytes.size()) {
      std::uint32_t address = block.address + static_cast<std::uint32_t>(at);
      if (address >> 16 != upper) {
        upper = address >> 16;
        const std::uint8_t extended[] = {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper)};
        text += hex_record(0, 4, extended, 2);
      }
      // Records end at 16 bytes and never cross into the next 64 Kbytes.
      std::size_t count = std::min<std::size_t>({16, block.bytes.size() - at, 0x10000 - (address & 0xFFFF)});
      text += hex_record(address, 0, block.bytes.data() + at, count);
      at += count;
    }
  }
  // The end record is written even for an image without blocks.
  return text + hex_record(0, 1, nullptr, 0);
}

// Lists sections before symbols, in the order that finish() gave them. Addresses are hexadecimal,
// sizes decimal.
std::string map_text(const Image& image) {
  std::string text;
  for (const PlacedSection& section : image.sections)
    text += support::format("section 0x%04x %u %s %s %s\n", section.address, section.size, section.name.c_str(),
                            object_reader::attribute_words(section.attributes).c_str(), section.file.c_str());
  for (const MapSymbol& symbol : image.symbols)
    text += support::format("symbol 0x%04x %s %s %s\n", symbol.address, symbol.name.c_str(),
                            symbol.local ? "local" : "public", symbol.file.c_str());
  return text;
}

}  // namespace sim_loader
