#include "object_reader.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <vector>

namespace object_reader {

namespace {

constexpr std::size_t HEADER_SIZE = 28;
constexpr std::size_t DESCRIPTOR_SIZE = 40;
constexpr std::size_t NAME_FIELD = 15;

struct Malformed {
  std::string what;
};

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
  void need(std::size_t at, std::size_t count, const char* what) const {
    if (at > bytes_.size() || count > bytes_.size() - at) malformed(at, std::string("truncated ") + what);
  }
  std::uint8_t u8(std::size_t at) const {
    need(at, 1, "byte");
    return bytes_[at];
  }
  std::uint32_t u32(std::size_t at) const {
    need(at, 4, "number");
    return static_cast<std::uint32_t>(bytes_[at]) << 24 | static_cast<std::uint32_t>(bytes_[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes_[at + 2]) << 8 | bytes_[at + 3];
  }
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

struct Section {
  unsigned attributes = 0;
  std::string name;
  std::uint32_t data_offset = 0, data_size = 0, relocation_offset = 0, relocation_size = 0, base = 0;
};

struct Symbol {
  std::string name;
};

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

struct RelocationType {
  const char* name;
  unsigned width;   // bytes of the field
  unsigned extra;   // upper value bytes after the index
};

// The relocation types this tool chain writes, by number.
const RelocationType* relocation_type(unsigned type) {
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
    default: return nullptr;
  }
}

class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  void run(std::string& out) {
    if (bytes_.size() < HEADER_SIZE) malformed(0, "file shorter than the header");
    if (bytes_.u8(0) != 0xCC) malformed(0, text_of("bad magic 0x%02x", bytes_.u8(0)));
    unsigned count = bytes_.u8(3);
    std::uint32_t symbol_count = bytes_.u32(4), symbol_offset = bytes_.u32(8), symbol_size = bytes_.u32(12);
    std::uint32_t debug_count = bytes_.u32(16), debug_offset = bytes_.u32(20), debug_size = bytes_.u32(24);
    out += text_of("object processor %u variant %u sections %u symbols %u debug %u\n", bytes_.u8(1), bytes_.u8(2),
                   count, symbol_count, debug_count);

    // Descriptors, then each section's data and relocation stream in turn.
    std::size_t expected = HEADER_SIZE + DESCRIPTOR_SIZE * count;
    bytes_.need(HEADER_SIZE, DESCRIPTOR_SIZE * count, "section descriptors");
    for (unsigned i = 0; i < count; ++i) sections_.push_back(descriptor(HEADER_SIZE + DESCRIPTOR_SIZE * i, expected));

    if (symbol_offset != expected) malformed(8, text_of("symbols at %u, expected %zu", symbol_offset, expected));
    symbols_at(symbol_offset, symbol_count, symbol_size);
    if (debug_offset != symbol_offset + symbol_size)
      malformed(20, text_of("debug records at %u, expected %u", debug_offset, symbol_offset + symbol_size));
    if (static_cast<std::size_t>(debug_offset) + debug_size != bytes_.size())
      malformed(debug_offset + debug_size, text_of("%zu bytes after the last debug record",
                                                   bytes_.size() - std::min<std::size_t>(bytes_.size(), debug_offset + debug_size)));

    for (unsigned i = 0; i < count; ++i) section_lines(i, out);
    for (std::size_t i = 0; i < symbols_.size(); ++i) out += symbol_lines_[i];
    debug_records(debug_offset, debug_count, debug_size, out);
  }

 private:
  Section descriptor(std::size_t at, std::size_t& expected) {
    Section section;
    section.attributes = bytes_.u8(at);
    unsigned length = bytes_.u8(at + 1);
    if (length > 14) malformed(at + 1, text_of("section name of %u characters", length));
    section.name = std::string(bytes_.text(at + 2, length));
    for (std::size_t i = 1 + length; i < NAME_FIELD; ++i)
      if (bytes_.u8(at + 1 + i) != 0) malformed(at + 1 + i, "section name not padded with zeros");
    section.data_offset = bytes_.u32(at + 16);
    section.data_size = bytes_.u32(at + 20);
    section.relocation_offset = bytes_.u32(at + 24);
    section.relocation_size = bytes_.u32(at + 28);
    section.base = bytes_.u32(at + 32);
    if (bytes_.u32(at + 36) != section.base) malformed(at + 36, "the two base fields differ");
    if (section.attributes & 0x01) {
      if (section.data_offset != 0 || section.relocation_offset != 0 || section.relocation_size != 0)
        malformed(at + 16, "bss section with stored contents");
      return section;
    }
    if (section.data_offset != expected)
      malformed(at + 16, text_of("data of %s at %u, expected %zu", section.name.c_str(), section.data_offset, expected));
    expected += section.data_size;
    if (section.relocation_offset != expected)
      malformed(at + 24, text_of("relocations of %s at %u, expected %zu", section.name.c_str(),
                                 section.relocation_offset, expected));
    expected += section.relocation_size;
    bytes_.need(section.data_offset, static_cast<std::size_t>(section.data_size) + section.relocation_size,
                "section contents");
    return section;
  }

  void symbols_at(std::size_t at, std::uint32_t count, std::uint32_t size) {
    std::size_t end = at + size;
    bytes_.need(at, size, "symbol records");
    std::size_t index = sections_.size();
    for (std::uint32_t i = 0; i < count; ++i) {
      if (at + 7 > end) malformed(at, "symbol record beyond the symbol size");
      std::uint32_t value = bytes_.u32(at);
      unsigned flags = bytes_.u8(at + 4);
      unsigned section = bytes_.u8(at + 5);
      unsigned length = bytes_.u8(at + 6);
      if (at + 7 + length > end) malformed(at, "symbol name beyond the symbol size");
      if (section > sections_.size()) malformed(at + 5, text_of("symbol in section %u of %zu", section, sections_.size()));
      Symbol symbol{std::string(bytes_.text(at + 7, length))};
      symbol_lines_.push_back(text_of("symbol %zu %s value 0x%08x flags 0x%02x %s section %u\n", ++index,
                                      symbol.name.c_str(), value, flags, flag_words(flags).c_str(), section));
      symbols_.push_back(std::move(symbol));
      at += 7 + length;
    }
    if (at != end) malformed(at, "symbol size does not match the records");
  }

  std::string target_of(std::size_t at, unsigned index) const {
    if (index >= 1 && index <= sections_.size())
      return text_of("section %u %s", index, sections_[index - 1].name.c_str());
    std::size_t record = index - sections_.size();
    if (index > sections_.size() && record <= symbols_.size())
      return text_of("symbol %u %s", index, symbols_[record - 1].name.c_str());
    malformed(at, text_of("relocation index %u names nothing", index));
  }

  void section_lines(unsigned i, std::string& out) {
    const Section& section = sections_[i];
    out += text_of("section %u %s attributes 0x%02x %s size %u base 0x%x\n", i + 1, section.name.c_str(),
                   section.attributes, attribute_words(section.attributes).c_str(), section.data_size, section.base);
    if (section.attributes & 0x01) return;
    std::span<const std::uint8_t> data = bytes_.span(section.data_offset, section.data_size);
    if (section.name == ".info.") {
      std::size_t start = 0;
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
      for (std::size_t j = 0; j < data.size(); j += 16)
        out += text_of("  %04zx: ", j) + hex_bytes(data.subspan(j, std::min<std::size_t>(16, data.size() - j))) + "\n";
    }
    relocations(section, out);
  }

  void relocations(const Section& section, std::string& out) {
    std::size_t at = section.relocation_offset;
    std::size_t end = at + section.relocation_size;
    std::uint64_t field_end = 0;  // the end of the previous relocated field
    while (at < end) {
      std::size_t item = at;
      std::uint64_t gap = 0;
      while (at < end && bytes_.u8(at) < 0x80) {
        unsigned first = bytes_.u8(at);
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
      if (at >= end) malformed(item, "gap without an entry");
      unsigned head = bytes_.u8(at);
      unsigned type_number = head & 0x1F;
      const RelocationType* type = relocation_type(type_number);
      if (type == nullptr) malformed(at, text_of("unknown relocation type %u", type_number));
      std::size_t index_size = (head & 0x20) ? 2 : 1;
      if (at + 1 + index_size > end) malformed(at, "relocation index cut short");
      unsigned index = index_size == 2 ? (bytes_.u8(at + 1) << 8 | bytes_.u8(at + 2)) : bytes_.u8(at + 1);
      at += 1 + index_size;
      std::string extra;
      if (type->extra != 0) {
        if (at + type->extra > end) malformed(at, "relocation value bytes cut short");
        std::uint32_t upper = 0;
        for (unsigned k = 0; k < type->extra; ++k) upper = upper << 8 | bytes_.u8(at + k);
        extra = type->extra == 3 ? text_of(" upper 0x%06x", upper) : text_of(" upper 0x%04x", upper);
        at += type->extra;
      } else if (type_number == 15) {
        if (at + 1 > end) malformed(at, "marker flag cut short");
        unsigned flag = bytes_.u8(at);
        if (flag > 1) malformed(at, text_of("marker flag %u", flag));
        at += 1;
        if (flag == 1) {
          if (at + 4 > end) malformed(at, "marker offset cut short");
          extra = text_of(" offset 0x%08x", bytes_.u32(at));
          at += 4;
        } else {
          extra = " offset none";
        }
      }
      std::uint64_t location = field_end + gap;
      if (location + type->width > section.data_size)
        malformed(item, text_of("relocated field at 0x%llx beyond the %u data bytes of %s",
                                static_cast<unsigned long long>(location), section.data_size, section.name.c_str()));
      field_end = location + type->width;
      out += text_of("  relocation 0x%04llx %s type %u -> ", static_cast<unsigned long long>(location), type->name,
                     type_number) +
             target_of(item, index) + extra + " [" + hex_bytes(bytes_.span(item, at - item)) + "]\n";
    }
  }

  void debug_records(std::size_t at, std::uint32_t count, std::uint32_t size, std::string& out) {
    std::size_t end = at + size;
    for (std::uint32_t i = 0; i < count; ++i) {
      if (at + 7 > end) malformed(at, "debug record beyond the debug size");
      std::uint32_t address = bytes_.u32(at);
      unsigned type = bytes_.u8(at + 4);
      unsigned section = bytes_.u8(at + 5);
      unsigned length = bytes_.u8(at + 6);
      if (at + 7 + length > end) malformed(at, "debug text beyond the debug size");
      out += text_of("debug address 0x%08x type %u section %u ", address, type, section) +
             quoted(bytes_.text(at + 7, length)) + "\n";
      at += 7 + length;
    }
    if (at != end) malformed(at, "debug size does not match the records");
  }

  Bytes bytes_;
  std::vector<Section> sections_;
  std::vector<Symbol> symbols_;
  std::vector<std::string> symbol_lines_;
};

}  // namespace

Decoded decode_object(std::span<const std::uint8_t> bytes) {
  Decoded decoded;
  try {
    Decoder(bytes).run(decoded.text);
    decoded.ok = true;
  } catch (const Malformed& fault) {
    decoded.error = fault.what;
  }
  return decoded;
}

}  // namespace object_reader
