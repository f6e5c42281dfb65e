// The symbol table: labels, equates, externals, literals, registers and
// local labels, one entry per name (case sensitive).
//
// The order of the table is part of the output: symbol records are written
// in it. Names hash into 256 buckets (h = h * 8 + character, kept to 8 bits);
// the symbols of one bucket stay together in creation order, and a bucket
// that gets its first symbol goes in front of all others.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assembler/source_position.h"

namespace assembler {

struct Assembler;

namespace symbol_flag {
inline constexpr std::uint16_t FROM_COMMAND_LINE = 0x001;  // defined with -d; survives operands
inline constexpr std::uint16_t SET = 0x002;                // defined with set: redefinable
inline constexpr std::uint16_t REGISTER = 0x004;           // register name; value is its code
inline constexpr std::uint16_t IFDEF_ONLY = 0x008;         // tested by ifdef/ifndef, never defined
inline constexpr std::uint16_t STANDS_FOR = 0x010;         // stands for the symbol in target
inline constexpr std::uint16_t NO_OUTPUT = 0x040;          // defined in a no-output section
inline constexpr std::uint16_t LOCAL = 0x080;              // local label; line holds its scope
inline constexpr std::uint16_t BIT = 0x100;                // bit symbol: value is address * 8 + bit
inline constexpr std::uint16_t LITERAL = 0x200;            // lit: text is read in place of the name
// A local label defined twice (its line holds its scope, so the line
// cannot carry the mark as for other symbols).
inline constexpr std::uint16_t MULTIPLY_DEFINED_LOCAL = 0x400;
}  // namespace symbol_flag

// The flags that go into the object file's symbol records. Bits 0x08 to
// 0x80 match the section attributes of the same names.
namespace object_flag {
inline constexpr std::uint8_t DEFINED = 0x01;
inline constexpr std::uint8_t REFERENCED = 0x02;
inline constexpr std::uint8_t PUBLIC = 0x04;
inline constexpr std::uint8_t ZERO_PAGE = 0x08;
inline constexpr std::uint8_t ABSOLUTE = 0x10;
inline constexpr std::uint8_t BIT = 0x20;
inline constexpr std::uint8_t LONG = 0x40;
inline constexpr std::uint8_t CODE = 0x80;
}  // namespace object_flag

// Names are stored with at most this many characters (one length byte in
// the object file); a longer name is "bad symbol name".
inline constexpr std::size_t SYMBOL_NAME_LIMIT = 255;

struct SymbolEntry {
  std::string name;
  SymbolEntry* target = nullptr;        // with STANDS_FOR: the symbol stood for
  std::string text;                     // with LITERAL: the literal's text
  std::vector<std::int32_t> references; // lines that use the symbol, once per line
  int file = NO_FILE;                   // file of the definition or first reference
  std::int32_t object_index = 0;        // index in the object file, 0 when none
  std::int32_t global_line = 0;         // line of the definition (a.input.assembly_line)
  std::int32_t size = 0;                // size of the data item at a label
  std::int32_t line = 0;                // definition line; -1 multiply defined; LOCAL: scope
  std::int32_t first_reference = 0;     // line of the first reference
  std::uint16_t flags = 0;              // symbol_flag
  std::int32_t value = 0;
  std::uint8_t object_flags = 0;        // object_flag
  int section = 0;                      // section number; 0 absolute or external

  bool has(std::uint16_t flag) const { return (flags & flag) != 0; }
  bool is_defined() const { return (object_flags & object_flag::DEFINED) != 0; }
  bool is_public() const { return (object_flags & object_flag::PUBLIC) != 0; }
  bool is_referenced() const { return (object_flags & object_flag::REFERENCED) != 0; }
  bool is_multiply_defined() const {
    return has(symbol_flag::LOCAL) ? has(symbol_flag::MULTIPLY_DEFINED_LOCAL) : line == -1;
  }
  void mark_multiply_defined() {
    if (has(symbol_flag::LOCAL))
      flags |= symbol_flag::MULTIPLY_DEFINED_LOCAL;
    else
      line = -1;
  }
  // Tested by ifdef/ifndef and nothing else: never reported, never written.
  bool only_tested_by_ifdef() const {
    return has(symbol_flag::IFDEF_ONLY) && !is_defined() && !is_referenced();
  }
};

std::uint8_t symbol_hash(std::string_view name);
// Digits followed by "$".
bool is_local_label_name(std::string_view name);

class SymbolTable {
 public:
  SymbolTable() = default;
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // The entry of a name; a local label only matches the entry of scope.
  SymbolEntry* find(std::string_view name, int scope) const;
  // A new entry at its place in the list; the caller has checked that the
  // name is not there yet. A local label gets LOCAL and the scope.
  SymbolEntry& create(std::string_view name, int scope);

  std::size_t size() const { return count_; }
  // Every symbol in list order (the order of the object file).
  std::vector<SymbolEntry*> in_list_order() const;
  template <typename Visit>
  void for_each(Visit&& visit) const {
    for (std::uint8_t bucket : bucket_order_)
      for (const auto& symbol : buckets_[bucket]) visit(*symbol);
  }
  // Drops every symbol for which keep is false; the others keep their order.
  void keep_only(const std::function<bool(const SymbolEntry&)>& keep);

 private:
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Index = std::unordered_map<std::string, SymbolEntry*, NameHash, std::equal_to<>>;
  static std::string local_key(std::string_view name, int scope);

  std::array<std::vector<std::unique_ptr<SymbolEntry>>, 256> buckets_;
  std::vector<std::uint8_t> bucket_order_;  // non-empty buckets, head of the list first
  Index globals_;
  Index locals_;  // key: scope, ":" and name
  std::size_t count_ = 0;
};

// Finds or creates the entry of a name in the current local-label scope.
// A name longer than SYMBOL_NAME_LIMIT is "bad symbol name: %.*s" and is
// cut to the limit.
SymbolEntry& lookup_symbol(Assembler& assembler, std::string_view name);

// Between operands (and before a repeated first pass): only the -d symbols
// and the register names stay, with their flags, value, object flags and
// section, but without references or public and referenced marks of the
// operand before. Macros are dropped: a keyword they redefined is back.
void reset_symbols(Assembler& assembler);

// Where a symbol not defined yet gets its definition: the file and line
// (not for a local label, whose line holds its scope) and the assembled
// line that orders definitions. Nothing for a symbol already defined.
void note_definition(Assembler& assembler, SymbolEntry& symbol);

// Notes a use of the symbol for the cross reference: the line, once per
// line, recorded in the first pass (every pass sees the same lines) and
// counted as a.input.assembly_line (the listing maps it to its own line
// numbers); the first use also records the file when the symbol has none
// yet.
void record_reference(Assembler& assembler, SymbolEntry& symbol);

// The symbol that a chain of STANDS_FOR symbols ends at (the symbol itself
// when it stands for nothing). A cycle ends at the last symbol before it
// repeats.
SymbolEntry& final_target(SymbolEntry& symbol);

}  // namespace assembler
