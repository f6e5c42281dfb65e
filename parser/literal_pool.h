// The literal pool: the bytes of string literals and the 8-byte values of
// floating constants, each kept once per constant section, with the use
// counts, labels and written forms that the intermediate-code writer needs
// to place them in the constant pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace parser {

enum class LiteralKind : std::uint8_t {
  string,    // the bytes of a string literal, without the terminating zero
  floating,  // an IEEE double, little-endian
};

struct LiteralEntry {
  LiteralKind kind = LiteralKind::string;
  // The constant section that was current when the entry was made; entries
  // are shared only within one section.
  std::uint32_t section = 0;
  // 0 when made, plus one for each further use of the same bytes.
  std::uint32_t use_count = 0;
  // For the writer: the pool label (0 until the entry is first referred
  // to), the floating forms requested (bits 1, 2, 4, 8) and those written
  // (the same bits; 0x80 for a string entry).
  std::uint16_t label = 0;
  std::uint8_t forms = 0;
  std::uint8_t written = 0;
  std::string bytes;

  std::size_t length() const { return bytes.size(); }
};

class LiteralPool {
 public:
  LiteralPool() = default;
  LiteralPool(const LiteralPool&) = delete;
  LiteralPool& operator=(const LiteralPool&) = delete;

  // The entry of the current section with these bytes, its use count
  // raised; else a new entry at the head of the pool. A string and a
  // floating constant never share an entry, even when their bytes agree.
  LiteralEntry& pool_literal(std::string_view bytes, LiteralKind kind = LiteralKind::string);
  // The entry of a floating constant's 8-byte value.
  LiteralEntry& pool_double(double value);

  // A use of these bytes that gets no entry of its own (a string literal
  // joined to its neighbours): the entry of the current section, if there
  // is one, counts it.
  void count_use(std::string_view bytes, LiteralKind kind = LiteralKind::string);

  // The section that new entries belong to. The section pragma gives each
  // constant section its own number; 0 is the default section.
  void set_current_section(std::uint32_t section) { current_section_ = section; }
  std::uint32_t current_section() const { return current_section_; }

  // Every entry, the newest first. Entries never move: references to them
  // stay valid until they leave the pool.
  const std::list<LiteralEntry>& entries() const { return entries_; }
  std::list<LiteralEntry>& entries() { return entries_; }

  // The value of a floating entry.
  static double double_value(const LiteralEntry& entry);

  // The entry's pool label, drawn from draw_label on its first use. A
  // floating entry owns one label per form (L, L + 2, L + 4, L + 6), so
  // it draws four; a string entry one.
  template <typename DrawLabel>
  static std::uint16_t pool_label(LiteralEntry& entry, DrawLabel&& draw_label) {
    if (entry.label == 0) {
      entry.label = static_cast<std::uint16_t>(draw_label());
      if (entry.kind == LiteralKind::floating)
        for (int form = 1; form < 4; ++form) draw_label();
    }
    return entry.label;
  }

 private:
  static std::string key_of(std::uint32_t section, LiteralKind kind, std::string_view bytes);

  std::list<LiteralEntry> entries_;
  std::unordered_map<std::string, std::list<LiteralEntry>::iterator> index_;
  std::uint32_t current_section_ = 0;
};

}  // namespace parser
