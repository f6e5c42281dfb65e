/*
 * Gives sections and symbols their file numbers and writes the assembled program as a relocatable
 * object image. number_symbols has to run first: it picks what goes into the file and replaces
 * creation numbers by file numbers in the shared tables. write_object_file then checks the section
 * count, lets build_object_image lay out the bytes in memory and stores them at the given path. A
 * section number or symbol index of 0 keeps an entry out of the numbered part of the file.
 */
#include "assembler/object_writer.h"

#include <string_view>

#include "assembler/assembler.h"
#include "support/output_file.h"

namespace assembler {

namespace {

// Symbols that -p leaves as they are.
bool kept_private_by_all_public(const SymbolEntry& symbol) {
  // One of these flags is enough to keep -p from exporting the symbol. An explicit public
  // declaration still wins, because becomes_public tests it first.
  return symbol.has(symbol_flag::FROM_COMMAND_LINE) || symbol.has(symbol_flag::SET) ||
         symbol.has(symbol_flag::REGISTER) || symbol.has(symbol_flag::LOCAL) || symbol.has(symbol_flag::LITERAL);
}

// Whether a symbol is public in the object file: one declared public that
// is defined or referenced, and with -p any such symbol but a few kinds.
bool becomes_public(const Assembler& assembler, const SymbolEntry& symbol) {
  if (symbol.is_public()) return symbol.is_defined() || symbol.is_referenced();
  return assembler.options.all_public && (symbol.is_defined() || symbol.is_referenced()) &&
         !kept_private_by_all_public(symbol);
}

// Symbols that -pl writes besides the indexed ones.
bool written_as_local(const SymbolEntry& symbol) {
  if (!symbol.is_defined()) return false;
  // A symbol with an index already has a record among the public ones, and a second would
  // duplicate it.
  if (symbol.object_index != 0 && !symbol.has(symbol_flag::STANDS_FOR)) return false;
  return !symbol.has(symbol_flag::LOCAL) && !symbol.has(symbol_flag::LITERAL) &&
         !symbol.has(symbol_flag::NO_OUTPUT) && !symbol.only_tested_by_ifdef() &&
         !symbol.has(symbol_flag::REGISTER);
}

// Picks the line to name for an undefined symbol, from the most to the least telling; a
// first_reference of 0 means that none was recorded.
std::int32_t report_line_of(const SymbolEntry& symbol) {
  if (symbol.first_reference != 0) return symbol.first_reference;
  if (!symbol.references.empty()) return symbol.references.front();
  return symbol.line;
}

// Growing byte buffer. The put methods and zeros append, while set8 and set32 overwrite bytes that
// must already exist, so a field can be filled in once its value is known.
class ImageWriter {
 public:
  std::size_t size() const { return bytes_.size(); }
  // Keeps the low 8 bits, so counts and lengths have to be limited before they get here.
  void put8(std::uint32_t value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
  void put32(std::uint32_t value) {
    // Highest byte first: 0x12345678 goes out as 12 34 56 78.
    for (int shift = 24; shift >= 0; shift -= 8) put8(value >> shift);
  }
  void put_bytes(const std::vector<std::uint8_t>& bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void put_text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  void zeros(std::size_t count) { bytes_.resize(bytes_.size() + count, 0); }
  void set8(std::size_t at, std::uint32_t value) { bytes_[at] = static_cast<std::uint8_t>(value); }
  void set32(std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

std::uint32_t u32(std::size_t value) { return static_cast<std::uint32_t>(value); }
// A negative value keeps its 32-bit two's complement pattern: -2 is written as FF FF FF FE.
std::uint32_t u32(std::int32_t value) { return static_cast<std::uint32_t>(value); }

void put_symbol(ImageWriter& image, const SymbolEntry& symbol, std::uint8_t flags) {
  // The length byte is taken after this cut, so it agrees with the characters that follow. A
  // record is 7 bytes plus the name.
  std::string_view name = std::string_view(symbol.name).substr(0, SYMBOL_NAME_LIMIT);
  image.put32(u32(symbol.value));
  image.put8(flags);
  image.put8(static_cast<std::uint32_t>(symbol.section));
  image.put8(u32(name.size()));
  image.put_text(name);
}

std::uint8_t written_flags(const SymbolEntry& symbol) {
  std::uint8_t flags = symbol.object_flags;
  if (symbol.has(symbol_flag::BIT)) flags |= object_flag::BIT;
  return flags;
}

}  // namespace

// Works in creation numbers until the last loop turns them into file numbers. It must run once: a
// second run would take file numbers for creation numbers and map them again.
void number_symbols(Assembler& assembler) {
  std::vector<std::unique_ptr<SectionEntry>>& sections = assembler.sections.list;
  std::vector<SymbolEntry*> symbols = assembler.symbols.in_list_order();
  auto creation_number_valid = [&](int number) {
    return number > 0 && static_cast<std::size_t>(number) <= sections.size();
  };

  // Sections: used when bytes went into them or when one of their symbols
  // is referenced or exported (with -pl: when they have any symbol).
  std::vector<bool> has_symbols(sections.size() + 1, false);
  for (const SymbolEntry* symbol : symbols) {
    if (!creation_number_valid(symbol->section)) continue;
    if (symbol->is_referenced() || becomes_public(assembler, *symbol) || assembler.options.keep_locals)
      has_symbols[static_cast<std::size_t>(symbol->section)] = true;
  }
  // Indexed by creation number, with slot 0 for no section. If the second of three sections is
  // unused, the slots hold 0, 1, 0, 2 and the first indexed symbol gets 3.
  std::vector<int> renumbered(sections.size() + 1, 0);
  int count = 0;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    SectionEntry& section = *sections[i];
    bool used = section.has_flag(section_flag::USED) || has_symbols[i + 1];
    section.number = used ? ++count : 0;
    renumbered[i + 1] = section.number;
  }
  assembler.sections.numbered_for_object = true;

  std::int32_t next_index = count;
  for (SymbolEntry* symbol : symbols) {
    if (!symbol->is_defined() && !symbol->is_public()) {
      // Testing a name with ifdef does not count as a use, so it may stay undefined without an
      // error.
      if (symbol->only_tested_by_ifdef()) {
        symbol->object_index = 0;
        continue;
      }
      // With this option the error is counted but not reported here. Either way the loop goes on,
      // so further undefined symbols are found in the same run.
      if (assembler.options.undefined_each_use) {
        assembler.diagnostics.count_error();
      } else {
        report_error_at(assembler, assembler.file_names.name(symbol->file), report_line_of(*symbol),
                        AsmError::NotDefined, symbol->name);
      }
    }
    if (symbol->has(symbol_flag::STANDS_FOR)) {
      // The symbol takes over the section of its final target; a defined absolute target needs
      // none. With another target a public symbol is an error, while others keep the flag and
      // therefore get no index.
      SymbolEntry& target = final_target(*symbol);
      if (target.section != 0) {
        symbol->section = target.section;
        symbol->flags &= static_cast<std::uint16_t>(~symbol_flag::STANDS_FOR);
      } else if (target.is_defined() && (target.object_flags & object_flag::ABSOLUTE)) {
        symbol->flags &= static_cast<std::uint16_t>(~symbol_flag::STANDS_FOR);
      } else if (symbol->is_public()) {
        report_error_at(assembler, assembler.file_names.name(symbol->file), symbol->line,
                        AsmError::BadRelocatable);
        symbol->object_index = 0;
        continue;
      }
    }
    if (becomes_public(assembler, *symbol))
      symbol->object_flags |= object_flag::PUBLIC;
    else
      symbol->object_flags &= static_cast<std::uint8_t>(~object_flag::PUBLIC);
    // Only symbols that are written get an index, so that indices and
    // record positions agree.
    bool indexed = symbol->is_public() && !symbol->has(symbol_flag::STANDS_FOR);
    symbol->object_index = indexed ? ++next_index : 0;
  }
  // Comes last because the loops above still compare and copy creation numbers. Symbols in no
  // section, or in one left out of the file, end up with 0.
  for (SymbolEntry* symbol : symbols)
    symbol->section = creation_number_valid(symbol->section) ? renumbered[static_cast<std::size_t>(symbol->section)] : 0;
}

std::vector<std::uint8_t> build_object_image(const Assembler& assembler) {
  std::vector<const SectionEntry*> written;
  for (const auto& section : assembler.sections.list)
    if (section->number != 0) written.push_back(section.get());

  ImageWriter image;
  // Header and descriptors are reserved as zeros and filled in later. Two sections need 28 + 80 =
  // 108 bytes, so data of the first one starts at offset 108.
  image.zeros(OBJECT_HEADER_SIZE + SECTION_DESCRIPTOR_SIZE * written.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    const SectionEntry& section = *written[i];
    std::size_t at = OBJECT_HEADER_SIZE + SECTION_DESCRIPTOR_SIZE * i;
    image.set8(at, section.attributes);
    std::string_view name = std::string_view(section.name).substr(0, SECTION_NAME_LIMIT);
    image.set8(at + 1, u32(name.size()));
    for (std::size_t c = 0; c < name.size(); ++c) image.set8(at + 2 + c, static_cast<unsigned char>(name[c]));
    if (section.is_bss()) {
      // A bss section has no bytes in the file: its size comes from its location, and its data and
      // relocation offsets stay 0.
      image.set32(at + 20, u32(section.location));
    } else {
      // The relocation stream is written whenever it has entries, also
      // after empty data (a section holding only a marker).
      image.set32(at + 16, u32(image.size()));
      image.set32(at + 20, u32(section.data.size()));
      image.put_bytes(section.data);
      image.set32(at + 24, u32(image.size()));
      image.set32(at + 28, u32(section.relocations.size()));
      image.put_bytes(section.relocations);
    }
    image.set32(at + 32, u32(section.base));
    image.set32(at + 36, u32(section.base));
  }

  std::size_t symbol_offset = image.size();
  std::uint32_t symbol_count = 0;
  // Has to visit the symbols in the order in which number_symbols numbered them, since a record's
  // place stands for its index.
  assembler.symbols.for_each([&](const SymbolEntry& symbol) {
    if (symbol.object_index == 0 || symbol.has(symbol_flag::STANDS_FOR)) return;
    put_symbol(image, symbol, written_flags(symbol));
    ++symbol_count;
  });
  if (assembler.options.keep_locals) {
    assembler.symbols.for_each([&](const SymbolEntry& symbol) {
      if (!written_as_local(symbol)) return;
      // Locals follow the indexed records, so they do not shift the positions of those, and they
      // lose the public flag.
      put_symbol(image, symbol, static_cast<std::uint8_t>(written_flags(symbol) & ~object_flag::PUBLIC));
      ++symbol_count;
    });
  }
  std::size_t symbol_size = image.size() - symbol_offset;

  // An opened range followed at once by its closing at the same place is
  // empty: neither record is written.
  std::size_t debug_offset = image.size();
  std::uint32_t debug_count = 0;
  const std::vector<DebugRecord>& records = assembler.debug_records;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const DebugRecord& record = records[i];
    const DebugRecord* next = i + 1 < records.size() ? &records[i + 1] : nullptr;
    if (record.type == debug_type::START && next != nullptr && next->type == debug_type::END_FUNCTION &&
        next->section == record.section && next->address == record.address) {
      // Passes over the closing record too. A START at 0x100 with an END_FUNCTION at 0x100 in the
      // same section leaves no trace.
      ++i;
      continue;
    }
    std::string_view text = std::string_view(record.text).substr(0, DEBUG_TEXT_LIMIT);
    image.put32(u32(record.address));
    image.put8(record.type);
    image.put8(static_cast<std::uint32_t>(record.section));
    image.put8(u32(text.size()));
    image.put_text(text);
    // Counted as records are written, because dropped pairs can make the number smaller than
    // records.size().
    ++debug_count;
  }
  std::size_t debug_size = image.size() - debug_offset;

  // The header is filled in last, when its counts, offsets and sizes are known.
  image.set8(0, OBJECT_MAGIC);
  image.set8(1, assembler.target.processor_code);
  image.set8(2, assembler.target.processor_variant);
  image.set8(3, u32(written.size()));
  image.set32(4, symbol_count);
  image.set32(8, u32(symbol_offset));
  image.set32(12, u32(symbol_size));
  image.set32(16, debug_count);
  image.set32(20, u32(debug_offset));
  image.set32(24, u32(debug_size));
  return image.take();
}

bool write_object_file(Assembler& assembler, const std::string& path) {
  std::size_t written = 0;
  for (const auto& section : assembler.sections.list)
    if (section->number != 0) ++written;
  // The section count and the section numbers take one byte each in the file, so 256 sections
  // would wrap to 0. The test comes before the image is built and before a file is created.
  if (written > OBJECT_SECTION_LIMIT) {
    report_error_at(assembler, assembler.source_name, 0, AsmError::TooManySections);
    return false;
  }
  std::vector<std::uint8_t> image = build_object_image(assembler);
  support::OutputFile output;
  bool written_ok = output.create(path, true);
  if (written_ok) {
    output.write(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
    written_ok = output.keep();
  }
  // A failed create and a failed keep end in the same report, and both count as an error.
  if (!written_ok) {
    report_cant_create(assembler, path);
    assembler.diagnostics.count_error();
  }
  return written_ok;
}

}  // namespace assembler
