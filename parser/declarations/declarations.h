// Declarations: the scopes, declaration specifiers and declarators, and
// the bodies of structures, unions and enumerations.
//
// Every declaration is read in two steps: parse_decl_specifiers reads the
// storage class, the "@" space modifiers, the qualifiers and the type
// specifiers into a scratch Symbol; parse_declarator then reads one
// declarator into a copy of it and builds the derived Type chain. The
// callers decide what the declaration means.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "parser/records/records.h"
#include "parser/token_kinds.h"

namespace parser {

struct Parser;

// The storage classes a declaration may give.
enum class ClassList {
  none,        // no class list: type names, members
  any,         // extern, static, auto, register, typedef: blocks, #pragma attribute
  file_scope,  // inline (with -c99), extern, static, typedef
  parameter,   // register
};

class Declarations {
 public:
  explicit Declarations(Parser& parser) : parser_(parser) {}
  Declarations(const Declarations&) = delete;
  Declarations& operator=(const Declarations&) = delete;

  // The first symbol from first up to, not including, stop with the
  // interned name that is not hidden; null at once for a name that was
  // never declared. Once a walk of the ordinary list reaches its file-scope
  // part, a name index answers for the rest.
  Symbol* find_symbol(const InternedName* name, Symbol* first, Symbol* stop) const;
  // Brings the name index up to the file-scope symbols declared so far:
  // only at file scope, where the ordinary list grows at its head alone.
  void index_file_scope() const;

  // Fills the scratch record; true when anything at all was given (a type
  // specifier or qualifier, a class or a space bit).
  bool parse_decl_specifiers(Symbol& record, ClassList allowed);
  // ORs the second word into the first; two different memory spaces are
  // reported first.
  void merge_space_flags(std::uint16_t& first, std::uint16_t second);
  // One declarator into the record (which holds the specifiers' type and
  // space); true when a name, or an abstract declarator beginning with
  // "*", was found. The "[" and "(" suffixes are applied either way.
  bool parse_declarator(Symbol& record);
  // After the "(" of a function declarator: its parameters.
  void parse_parameter_list(Type* function);
  // Array and function parameters become pointers.
  void adjust_parameter_type(Symbol& parameter);

  // struct, union or enum in declaration specifiers: the tag's type.
  Type* parse_tag_type(TokenKind keyword, std::uint16_t space);
  void parse_enum_body(Type* enumeration);
  void parse_struct_body(Type* structure);
  // The byte size of a closed int unit of bit-fields, which becomes a char
  // unit when its bits fit one byte.
  std::uint32_t choose_bitfield_unit(Symbol* first_member, unsigned bits_used);

  // The value of an enumeration constant that the ordinary scope knows.
  const Symbol* enumeration_constant(const InternedName& name) const;

  // Scopes, newest first. The symbols before a boundary belong to the
  // innermost scope; at file scope the boundaries are null.
  Symbol* ordinary_scope = nullptr;
  Symbol* scope_boundary = nullptr;
  Symbol* tag_scope = nullptr;
  Symbol* tag_boundary = nullptr;
  // Tags and enumeration constants declared inside a prototype.
  Symbol* prototype_tags = nullptr;
  Symbol* prototype_constants = nullptr;
  int prototype_depth = 0;

  // A name or a tag was declared by the current declaration.
  bool declarator_seen = false;
  // The latest specifiers gave no type specifier.
  bool implicit_int = false;
  // The specifier bits of the latest specifiers (signed is 0x40).
  std::uint16_t specifier_bits = 0;

 private:
  struct StructLayout;
  void add_specifier_bit(std::uint16_t& set, std::uint16_t bit);
  Type* new_tag(TypeKind kind, InternedName* name);
  Symbol* add_member(StructLayout& layout, const Symbol& declarator);
  void place_bits(StructLayout& layout, Symbol* member, TypeKind unit, unsigned width);
  void place_member(StructLayout& layout, Symbol* member);
  void take_over_members(StructLayout& layout, Symbol* anonymous);
  void close_unit(StructLayout& layout);

  Parser& parser_;
  // The ordinary list from indexed_head_ to its end, by name, each name's
  // symbols oldest first. That part of the list never changes: symbols are
  // only ever put in front of it, and block scopes end by cutting off what
  // was put in front.
  mutable std::unordered_map<const InternedName*, std::vector<Symbol*>> file_index_;
  mutable Symbol* indexed_head_ = nullptr;
};

}  // namespace parser
