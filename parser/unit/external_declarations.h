// The unit: file-scope declarations one at a time, located objects and
// aliases, and what the unit owes at its end (objects declared but never
// initialised, undefined names, public and external records).
#pragma once

#include <cstdint>
#include <unordered_set>

#include "parser/records/records.h"
#include "parser/types/spaces.h"

namespace parser {

struct Parser;

class ExternalDeclarations final : public SectionOutput {
 public:
  explicit ExternalDeclarations(Parser& parser) : parser_(parser) {}
  ExternalDeclarations(const ExternalDeclarations&) = delete;
  ExternalDeclarations& operator=(const ExternalDeclarations&) = delete;

  // One declaration including its ";", or one function definition.
  void parse_external_declaration();
  // After "@": the address (or the object aliased) of a located object.
  // declared_space is the declarator's own space word.
  void parse_alias(Symbol& symbol, std::uint16_t declared_space);
  // Merges a redeclaration's type into the first declaration's type.
  void composite_type(Symbol& first, const Symbol& redeclaration);
  // Writes the file-scope objects not yet written. final: at the end of the
  // unit, which also reports undefined names and writes the public and
  // external records; otherwise before a data section changes.
  void emit_file_scope_objects(bool final);

  // SectionOutput: what "#pragma section" asks of the writer.
  void announce_space_modifiers() override;
  void write_pending_objects() override;
  void flush_constant_pool() override;
  void write_section_record(std::uint16_t word, std::string_view name) override;

  // An object or a function was defined in the unit.
  bool declared_something = false;

 private:
  Symbol* declare_name(Symbol& declarator);
  Symbol* redeclare(Symbol& first, Symbol& declarator);
  // True when a function definition ended the declaration.
  bool hand_on(Symbol* symbol, const Symbol& declarator, const Symbol& specifiers, long line);
  void add_to_debug_list(Symbol* symbol);
  Symbol* scratch_record(const Symbol& declarator);

  Parser& parser_;
  // Symbols already in their file's debug list.
  std::unordered_set<const Symbol*> debug_listed_;
};

}  // namespace parser
