// The debug description of a unit (-x, -xd, -xx): a network of entries in
// the code generator's debug section, built from the debug records of the
// intermediate code. Each source file has a block with its functions and its
// file-scope objects; a function lists its parameters, locals, labels and
// the names it refers to; types are described once per file block.
//
// Lists are written in two passes: the names pass writes each entry's
// label, name, kind and type description, the values pass a reference to
// the entry, its value and its type word.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parser/debug_info/debug_codes.h"
#include "parser/debug_info/file_debug_records.h"
#include "parser/records/records.h"

namespace parser {

struct Parser;

class DebugInfo final : public FileDebugWriter {
 public:
  enum class Pass { names, values };

  explicit DebugInfo(Parser& parser) : parser_(parser) {}
  DebugInfo(const DebugInfo&) = delete;
  DebugInfo& operator=(const DebugInfo&) = delete;

  // FileDebugWriter.
  std::uint16_t new_label() override;
  void write_file_record(std::string_view file_name, std::uint16_t first, std::uint16_t second) override;
  void write_function_entry(std::string_view file_name, SourceFile& file, const DebugFunction& function) override;
  void write_scope_record(SourceFile& file) override;

  // The records of a function about to be written (with -x, without -xd).
  void describe_function(const DebugFunction& function);
  // At the end of a source file: its scope record, when its block is open.
  void end_file();

  void write_type_debug(Type* type, Pass pass, Symbol& symbol);
  void write_symbol_debug(Symbol& symbol, Pass pass);
  // The type word of a type: its derivations and its base code.
  static std::uint32_t type_word(const Type* type);
  // The kind byte of a symbol's entry.
  debug::EntryKind storage_kind(const Symbol& symbol) const;

 private:
  void write_number(std::uint32_t value, unsigned size);
  void write_string(std::string_view text);
  void describe_aggregate(Type& base);
  void write_function_debug(const DebugFunction& function);
  void write_name_list(std::uint32_t mark, bool with_blocks);
  void write_label_entry(Symbol& label, Pass pass);
  bool described(const Symbol& symbol) const;
  // The name shown for a file: without its directory under -xp.
  std::string shown_file_name(std::string_view name) const;

  Parser& parser_;
  // Drawn when a file's block is opened: descriptions under smaller labels
  // belong to an earlier block and are made again.
  std::uint16_t current_file_label_ = 0;
  // The function being described; null outside functions.
  const DebugFunction* function_ = nullptr;
};

}  // namespace parser
