/*
 * Decodes a big-endian object file into an ObjectFile and renders that as text. decode_object
 * passes the bytes to read_object, which runs a Reader over them, and only a successful read goes
 * on to text_of_object. The Reader takes the header, descriptors, symbols, section contents and
 * debug records in that order, because symbols are checked against the sections and relocations
 * against both. A format fault at any depth is thrown as Malformed and turned into an error string
 * in read_object. The printing code relies on those checks and does not repeat them.
 */
#include "object_reader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace object_reader {

namespace {

// Four single bytes and six 32-bit numbers.
constexpr std::size_t HEADER_SIZE = 28;
// An attribute byte, the name field and six 32-bit numbers: 1 + 15 + 24.
constexpr std::size_t DESCRIPTOR_SIZE = 40;
// A length byte followed by room for 14 characters.
constexpr std::size_t NAME_FIELD = 15;

struct Malformed {
  std::string what;
};

// Cuts the result at 511 characters. Names have one-byte lengths and fit, while debug text and hex
// dumps of any length are appended by the callers outside this buffer.
[[gnu::format(printf, 1, 2)]] std::string text_of(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

[[noreturn]] void malformed(std::size_t offset, const std::string& what) {
  throw Malformed{what + text_of(" at offset %zu", offset)};
}

class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t size() const { return bytes_.size(); }
  // Compares count with the bytes left instead of forming at + count, which could wrap. The first
  // test keeps that subtraction from going below zero.
  void need(std::size_t at, std::size_t count, const char* what) const {
    if (at > bytes_.size() || count > bytes_.size() - at) malformed(at, std::string("truncated ") + what);
  }
  std::uint8_t u8(std::size_t at) const {
    need(at, 1, "byte");
    return bytes_[at];
  }
  std::uint32_t u32(std::size_t at) const {
    need(at, 4, "number");
    // The bytes are widened before shifting, since a byte of 0x80 or more moved up by 24 would not
    // fit a signed int. Bytes 00 00 01 02 read as 258.
    return static_cast<std::uint32_t>(bytes_[at]) << 24 | static_cast<std::uint32_t>(bytes_[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes_[at + 2]) << 8 | bytes_[at + 3];
  }
  // The view points into the input, so callers copy it into a string before storing it.
  std::string_view text(std::size_t at, std::size_t count) const {
    need(at, count, "text");
    return {reinterpret_cast<const char*>(bytes_.data() + at), count};
  }
  std::span<const std::uint8_t> span(std::size_t at, std::size_t count) const {
    need(at, count, "block");
    return bytes_.subspan(at, count);
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

// Names the set bits from lowest to highest, so 0x05 gives "defined,public" and 0 gives "none".
std::string flag_words(unsigned flags) {
  static constexpr std::pair<unsigned, const char*> WORDS[] = {
      {0x01, "defined"}, {0x02, "referenced"}, {0x04, "public"}, {0x08, "zpage"},
      {0x10, "absolute"}, {0x20, "bit"},       {0x40, "long"},   {0x80, "code"}};
  std::string words;
  for (auto [bit, word] : WORDS) {
    if ((flags & bit) == 0) continue;
    if (!words.empty()) words += ',';
    words += word;
  }
  return words.empty() ? "none" : words;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  // The unsigned type makes byte 0x80 print as \x80 instead of a sign-extended number.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      out += text_of("\\x%02x", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string hex_bytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += text_of("%02x", b);
  }
  return out;
}

// Where a section's contents lie in the file, kept while reading.
struct Extent {
  std::uint32_t data_offset = 0, relocation_offset = 0, relocation_size = 0;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  void run(ObjectFile& object) {
    if (bytes_.size() < HEADER_SIZE) malformed(0, "file shorter than the header");
    if (bytes_.u8(0) != 0xCC) malformed(0, text_of("bad magic 0x%02x", bytes_.u8(0)));
    object.processor = bytes_.u8(1);
    object.variant = bytes_.u8(2);
    unsigned count = bytes_.u8(3);
    std::uint32_t symbol_count = bytes_.u32(4), symbol_offset = bytes_.u32(8), symbol_size = bytes_.u32(12);
    std::uint32_t debug_count = bytes_.u32(16), debug_offset = bytes_.u32(20), debug_size = bytes_.u32(24);

    // Descriptors, then each section's data and relocation stream in turn.
    std::size_t expected = HEADER_SIZE + DESCRIPTOR_SIZE * count;
    // Checked before the extents are allocated and before expected is relied on, so a count too
    // large for the file stops here.
    bytes_.need(HEADER_SIZE, DESCRIPTOR_SIZE * count, "section descriptors");
    std::vector<Extent> extents(count);
    // Each call moves expected past that section's stored bytes. With two sections it starts at 28
    // + 80 = 108; if the first has 10 data and 4 relocation bytes, its relocations must start at
    // 118 and the second section's data at 122.
    for (unsigned i = 0; i < count; ++i)
      object.sections.push_back(descriptor(HEADER_SIZE + DESCRIPTOR_SIZE * i, expected, extents[i]));

    // After the last descriptor, expected is where the contents end, so neither a gap nor an
    // overlap before the symbols is accepted.
    if (symbol_offset != expected) malformed(8, text_of("symbols at %u, expected %zu", symbol_offset, expected));
    symbols_at(symbol_offset, symbol_count, symbol_size, object);
    if (debug_offset != symbol_offset + symbol_size)
      malformed(20, text_of("debug records at %u, expected %u", debug_offset, symbol_offset + symbol_size));
    // The debug block must end exactly at the end of the file. This also bounds the block for
    // debug_records, which makes no such check of its own.
    if (static_cast<std::size_t>(debug_offset) + debug_size != bytes_.size())
      malformed(debug_offset + debug_size, text_of("%zu bytes after the last debug record",
                                                   bytes_.size() - std::min<std::size_t>(bytes_.size(), debug_offset + debug_size)));

    for (unsigned i = 0; i < count; ++i) contents(object.sections[i], extents[i], object);
    debug_records(debug_offset, debug_count, debug_size, object);
  }

 private:
  // Reads one descriptor and checks its place in the file. The contents are only measured here and
  // are loaded later by contents(), from the offsets left in extent.
  Section descriptor(std::size_t at, std::size_t& expected, Extent& extent) {
    Section section;
    section.attributes = bytes_.u8(at);
    unsigned length = bytes_.u8(at + 1);
    if (length > 14) malformed(at + 1, text_of("section name of %u characters", length));
    section.name = std::string(bytes_.text(at + 2, length));
    // Here i counts from the length byte at at + 1. For a name of 5 characters it runs from 6 to
    // 14, which covers at + 7 to at + 15.
    for (std::size_t i = 1 + length; i < NAME_FIELD; ++i)
      if (bytes_.u8(at + 1 + i) != 0) malformed(at + 1 + i, "section name not padded with zeros");
    extent.data_offset = bytes_.u32(at + 16);
    section.data_size = bytes_.u32(at + 20);
    extent.relocation_offset = bytes_.u32(at + 24);
    extent.relocation_size = bytes_.u32(at + 28);
    section.base = bytes_.u32(at + 32);
    if (bytes_.u32(at + 36) != section.base) malformed(at + 36, "the two base fields differ");
    // A bss section has a size but no bytes in the file, so its offsets must be zero and expected
    // stays where it is.
    if (section.is_bss()) {
      if (extent.data_offset != 0 || extent.relocation_offset != 0 || extent.relocation_size != 0)
        malformed(at + 16, "bss section with stored contents");
      return section;
    }
    if (extent.data_offset != expected)
      malformed(at + 16, text_of("data of %s at %u, expected %zu", section.name.c_str(), extent.data_offset, expected));
    expected += section.data_size;
    if (extent.relocation_offset != expected)
      malformed(at + 24, text_of("relocations of %s at %u, expected %zu", section.name.c_str(),
                                 extent.relocation_offset, expected));
    expected += extent.relocation_size;
    // Covers data and relocations together, so the later reads of both stay inside the file. The
    // cast makes the addition in size_t.
    bytes_.need(extent.data_offset, static_cast<std::size_t>(section.data_size) + extent.relocation_size,
                "section contents");
    return section;
  }

  // A record is seven fixed bytes and a name of up to 255. Records are held to the declared size,
  // not just to the file, so one cannot run on into the debug block.
  void symbols_at(std::size_t at, std::uint32_t count, std::uint32_t size, ObjectFile& object) {
    std::size_t end = at + size;
    bytes_.need(at, size, "symbol records");
    for (std::uint32_t i = 0; i < count; ++i) {
      if (at + 7 > end) malformed(at, "symbol record beyond the symbol size");
      Symbol symbol;
      symbol.value = bytes_.u32(at);
      symbol.flags = bytes_.u8(at + 4);
      symbol.section = bytes_.u8(at + 5);
      unsigned length = bytes_.u8(at + 6);
      if (at + 7 + length > end) malformed(at, "symbol name beyond the symbol size");
      // Section numbers count from 1, so the number of sections is itself valid. Zero is accepted
      // too.
      if (symbol.section > object.sections.size())
        malformed(at + 5, text_of("symbol in section %u of %zu", symbol.section, object.sections.size()));
      symbol.name = std::string(bytes_.text(at + 7, length));
      object.symbols.push_back(std::move(symbol));
      at += 7 + length;
    }
    // Bytes left over after the last record are a fault, as is a nonzero size with a count of 0.
    if (at != end) malformed(at, "symbol size does not match the records");
  }

  void contents(Section& section, const Extent& extent, const ObjectFile& object) {
    if (section.is_bss()) return;
    std::span<const std::uint8_t> data = bytes_.span(extent.data_offset, section.data_size);
    // Copies the bytes, so the section does not depend on the input buffer afterwards.
    section.data.assign(data.begin(), data.end());
    relocations(section, extent, object);
  }

  // Decodes a stream in which each entry may be preceded by gap bytes. Positions are not stored:
  // each is the end of the previous field plus the gap, so the entries come out in ascending order
  // and must be read from the start.
  void relocations(Section& section, const Extent& extent, const ObjectFile& object) {
    std::size_t at = extent.relocation_offset;
    std::size_t end = at + extent.relocation_size;
    std::uint64_t field_end = 0;  // the end of the previous relocated field
    while (at < end) {
      std::size_t item = at;
      std::uint64_t gap = 0;
      // Bytes below 0x80 are gaps and add up until an entry's head byte appears. Values up to 0x3F
      // are the distance itself; from 0x40 the low six bits and the next byte form it, so 0x41
      // 0x05 means 261.
      while (at < end && bytes_.u8(at) < 0x80) {
        unsigned first = bytes_.u8(at);
        // Adjacent fields are written with no gap byte at all.
        if (first == 0) malformed(at, "zero gap");
        if (first < 0x40) {
          gap += first;
          at += 1;
        } else {
          if (at + 2 > end) malformed(at, "gap cut short");
          gap += (first & 0x3F) << 8 | bytes_.u8(at + 1);
          at += 2;
        }
      }
      // The stream may end after an entry but not after a gap.
      if (at >= end) malformed(item, "gap without an entry");
      Relocation relocation;
      // The low five bits give the type and 0x20 selects a two-byte index. 0xA1 0x01 0x02 is thus
      // type 1, a word, with index 258.
      unsigned head = bytes_.u8(at);
      relocation.type = head & 0x1F;
      const RelocationType* type = relocation_type(relocation.type);
      // Must precede the uses of type below; section_lines also depends on it when it looks the
      // type up again.
      if (type == nullptr) malformed(at, text_of("unknown relocation type %u", relocation.type));
      std::size_t index_size = (head & 0x20) ? 2 : 1;
      if (at + 1 + index_size > end) malformed(at, "relocation index cut short");
      relocation.index = index_size == 2 ? (bytes_.u8(at + 1) << 8 | bytes_.u8(at + 2)) : bytes_.u8(at + 1);
      at += 1 + index_size;
      if (type->extra != 0) {
        if (at + type->extra > end) malformed(at, "relocation value bytes cut short");
        // Collects the bytes highest first, two or three of them depending on the type.
        for (unsigned k = 0; k < type->extra; ++k) relocation.upper = relocation.upper << 8 | bytes_.u8(at + k);
        at += type->extra;
      } else if (relocation.type == 15) {
        // A marker has a flag byte in place of value bytes, and only flag 1 is followed by a
        // four-byte offset.
        if (at + 1 > end) malformed(at, "marker flag cut short");
        unsigned flag = bytes_.u8(at);
        if (flag > 1) malformed(at, text_of("marker flag %u", flag));
        at += 1;
        if (flag == 1) {
          if (at + 4 > end) malformed(at, "marker offset cut short");
          relocation.has_offset = true;
          relocation.offset = bytes_.u32(at);
          at += 4;
        }
      }
      // Held in 64 bits so that a large sum of gaps is compared with the data size before it is
      // narrowed. If the last field ended at 6, a gap of 4 puts a word at 10, and the section
      // needs at least 12 bytes.
      std::uint64_t location = field_end + gap;
      if (location + type->width > section.data_size)
        malformed(item, text_of("relocated field at 0x%llx beyond the %u data bytes of %s",
                                static_cast<unsigned long long>(location), section.data_size, section.name.c_str()));
      // Indexes count from 1 through the sections and then on through the symbols. target_of
      // subtracts without checking, so it needs this range.
      if (relocation.index < 1 || relocation.index > object.sections.size() + object.symbols.size())
        malformed(item, text_of("relocation index %u names nothing", relocation.index));
      // A marker has width 0, so the next gap is measured from the marker's own location.
      field_end = location + type->width;
      relocation.location = static_cast<std::uint32_t>(location);
      // Keeps the encoded bytes from the first gap byte to the end of the entry, for the bracketed
      // dump in the listing.
      std::span<const std::uint8_t> raw = bytes_.span(item, at - item);
      relocation.raw.assign(raw.begin(), raw.end());
      section.relocations.push_back(std::move(relocation));
    }
  }

  // Walks records laid out like the symbols, with seven fixed bytes before the text, and again
  // requires them to fill the declared size exactly.
  void debug_records(std::size_t at, std::uint32_t count, std::uint32_t size, ObjectFile& object) {
    std::size_t end = at + size;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (at + 7 > end) malformed(at, "debug record beyond the debug size");
      DebugRecord record;
      record.address = bytes_.u32(at);
      record.type = bytes_.u8(at + 4);
      record.section = bytes_.u8(at + 5);
      unsigned length = bytes_.u8(at + 6);
      if (at + 7 + length > end) malformed(at, "debug text beyond the debug size");
      record.text = std::string(bytes_.text(at + 7, length));
      object.debug_records.push_back(std::move(record));
      at += 7 + length;
    }
    if (at != end) malformed(at, "debug size does not match the records");
  }

  Bytes bytes_;
};

// With three sections, index 3 is the last section and index 4 is symbols[0].
std::string target_of(const ObjectFile& object, unsigned index) {
  std::size_t sections = object.sections.size();
  if (index <= sections) return text_of("section %u %s", index, object.sections[index - 1].name.c_str());
  return text_of("symbol %u %s", index, object.symbols[index - sections - 1].name.c_str());
}

void section_lines(const ObjectFile& object, unsigned i, std::string& out) {
  const Section& section = object.sections[i];
  out += text_of("section %u %s attributes 0x%02x %s size %u base 0x%x\n", i + 1, section.name.c_str(),
                 section.attributes, attribute_words(section.attributes).c_str(), section.data_size, section.base);
  if (section.is_bss()) return;
  std::span<const std::uint8_t> data = section.data;
  // This section is shown as zero-terminated strings instead of a hex dump.
  if (section.name == ".info.") {
    std::size_t start = 0;
    // Runs one step past the data to catch a last string without a terminator. The bytes "ab", 0,
    // "c" print "ab" and then "c" marked unterminated; if the data ends in a zero, start equals
    // the size and the loop stops.
    for (std::size_t j = 0; j <= data.size(); ++j) {
      if (j == data.size() && start == j) break;
      if (j == data.size() || data[j] == 0) {
        out += "  text " +
               quoted(std::string_view(reinterpret_cast<const char*>(data.data() + start), j - start)) +
               (j == data.size() ? " unterminated\n" : "\n");
        start = j + 1;
      }
    }
  } else {
    // Sixteen bytes to a row, with the last row cut to what remains.
    for (std::size_t j = 0; j < data.size(); j += 16)
      out += text_of("  %04zx: ", j) + hex_bytes(data.subspan(j, std::min<std::size_t>(16, data.size() - j))) + "\n";
  }
  for (const Relocation& relocation : section.relocations) {
    // Not null here, since the Reader rejects entries of unknown type.
    const RelocationType* type = relocation_type(relocation.type);
    std::string extra;
    // The digit count follows the number of value bytes: six digits for three bytes, four for two.
    if (type->extra == 3)
      extra = text_of(" upper 0x%06x", relocation.upper);
    else if (type->extra == 2)
      extra = text_of(" upper 0x%04x", relocation.upper);
    else if (relocation.type == 15)
      extra = relocation.has_offset ? text_of(" offset 0x%08x", relocation.offset) : std::string(" offset none");
    out += text_of("  relocation 0x%04x %s type %u -> ", relocation.location, type->name, relocation.type) +
           target_of(object, relocation.index) + extra + " [" + hex_bytes(relocation.raw) + "]\n";
  }
}

std::string text_of_object(const ObjectFile& object) {
  std::string out = text_of("object processor %u variant %u sections %zu symbols %zu debug %zu\n", object.processor,
                            object.variant, object.sections.size(), object.symbols.size(),
                            object.debug_records.size());
  for (unsigned i = 0; i < object.sections.size(); ++i) section_lines(object, i, out);
  // Symbol numbers continue after the sections, so a number printed here matches the one in a
  // relocation's target.
  std::size_t index = object.sections.size();
  for (const Symbol& symbol : object.symbols)
    out += text_of("symbol %zu %s value 0x%08x flags 0x%02x %s section %u\n", ++index, symbol.name.c_str(),
                   symbol.value, symbol.flags, flag_words(symbol.flags).c_str(), symbol.section);
  for (const DebugRecord& record : object.debug_records)
    out += text_of("debug address 0x%08x type %u section %u ", record.address, record.type, record.section) +
           quoted(record.text) + "\n";
  return out;
}

}  // namespace

// Lists the set bits from highest to lowest, so 0x81 gives "code,bss".
std::string attribute_words(unsigned attributes) {
  static constexpr std::pair<unsigned, const char*> WORDS[] = {{0x80, "code"}, {0x40, "long"}, {0x20, "bit"},
                                                               {0x10, "abs"},  {0x08, "zpage"}, {0x04, "even"},
                                                               {0x02, "hilo"}, {0x01, "bss"}};
  std::string words;
  for (auto [bit, word] : WORDS) {
    if ((attributes & bit) == 0) continue;
    if (!words.empty()) words += ',';
    words += word;
  }
  return words.empty() ? "none" : words;
}

const RelocationType* relocation_type(unsigned type) {
  // After the name come the bytes the field covers in the section data and the value bytes that
  // follow the index in the stream. Static storage keeps the returned pointers valid.
  static constexpr RelocationType BYTE{"byte", 1, 0}, WORD{"word", 2, 0}, LONG{"long", 4, 0},
      HIGH{"high", 1, 3}, PAGE{"page", 1, 3}, PAGE_WORD{"page-word", 2, 2}, BIT{"bit", 3, 2},
      PHIGH{"phigh", 1, 3}, PLOW{"plow-word", 2, 2}, MARKER{"marker", 0, 0};
  switch (type) {
    case 0: return &BYTE;
    case 1: return &WORD;
    case 2: return &LONG;
    case 4: return &HIGH;
    case 6: return &PAGE;
    case 7: return &PAGE_WORD;
    case 9: return &BIT;
    case 10: return &PHIGH;
    case 11: return &PLOW;
    case 15: return &MARKER;
    // Callers must handle null for the numbers without a case, such as 3 or 5.
    default: return nullptr;
  }
}

// Only format faults become a result; other exceptions, such as a failed allocation, pass through
// to the caller.
ReadResult read_object(std::span<const std::uint8_t> bytes) {
  ReadResult result;
  try {
    Reader(bytes).run(result.object);
    result.ok = true;
  } catch (const Malformed& fault) {
    // Discards what was read before the fault, so a failed result carries an empty object.
    result.object = ObjectFile{};
    result.error = fault.what;
  }
  return result;
}

// Text is set only on success and error is filled by a format fault, so callers test ok before
// using either.
Decoded decode_object(std::span<const std::uint8_t> bytes) {
  Decoded decoded;
  ReadResult read = read_object(bytes);
  decoded.ok = read.ok;
  decoded.error = std::move(read.error);
  if (read.ok) decoded.text = text_of_object(read.object);
  return decoded;
}

}  // namespace object_reader
