// A parser that the tests feed with declarations and expressions, and
// test-only printers of its types, symbols and expression trees.
//
// Until the intermediate code is written, declarations are declared here
// the simple way: each declarator becomes a symbol of the ordinary scope
// with its class, type and space (completed by the default spaces).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "parser/literal_pool.h"
#include "parser/stages.h"
#include "preprocess_fixture.h"

namespace parser_test {

using parser::ExprNode;
using parser::ExprOp;
using parser::Symbol;
using parser::Type;
using parser::TypeKind;

// A space word as names: const, volatile, tiny/near/far, code, nostack,
// inline, packed and the user bits in hex.
inline std::string describe_space(std::uint16_t word) {
  namespace space = parser::space;
  std::string text;
  const auto add = [&](const char* name) {
    if (!text.empty()) text += ',';
    text += name;
  };
  if (word & space::CONST) add("const");
  if (word & space::VOLATILE) add("volatile");
  switch (word & space::MEMORY) {
    case space::TINY:
      add("tiny");
      break;
    case space::NEAR:
      add("near");
      break;
    case space::FAR:
      add("far");
      break;
    default:
      break;
  }
  if (word & space::CODE) add("code");
  if (word & space::NOSTACK) add("nostack");
  if (word & space::INLINE) add("inline");
  if (word & space::PACKED) add("packed");
  if (word & space::USER) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x", word & space::USER);
    add(hex);
  }
  return text;
}

inline std::string name_of(const Symbol* symbol) {
  return symbol != nullptr && symbol->name != nullptr ? symbol->name->text : "";
}

// A type as text: basic kinds by name, "bf19@3:4" for a bit-field of kind
// 19 at bit 3 of width 4, "ptr[far] char", "array[3] int",
// "fn(int,void) int" (a prototype ends with its void terminator unless it
// is variadic, shown as "..."), "struct s" or "struct{5}" (untagged, with
// its size), "enum e:uchar".
inline std::string describe_type(const Type* type) {
  if (type == nullptr) return "null";
  switch (type->kind) {
    case TypeKind::bit:
      return "bit";
    case TypeKind::char_:
      return "char";
    case TypeKind::unsigned_char:
      return "uchar";
    case TypeKind::short_:
      return "short";
    case TypeKind::unsigned_short:
      return "ushort";
    case TypeKind::int_:
      return "int";
    case TypeKind::unsigned_int:
      return "uint";
    case TypeKind::long_:
      return "long";
    case TypeKind::unsigned_long:
      return "ulong";
    case TypeKind::float_:
      return "float";
    case TypeKind::double_:
      return "double";
    case TypeKind::void_:
      return "void";
    case TypeKind::char_bitfield:
    case TypeKind::short_bitfield:
    case TypeKind::int_bitfield:
    case TypeKind::long_bitfield:
      return "bf" + std::to_string(parser::code(type->kind)) + "@" + std::to_string(type->bit_offset) + ":" +
             std::to_string(type->bit_width);
    case TypeKind::pointer: {
      const std::string space = describe_space(type->pointee_space);
      return "ptr" + (space.empty() ? "" : "[" + space + "]") + " " + describe_type(type->base);
    }
    case TypeKind::array:
      return "array[" + (type->dimension != 0 ? std::to_string(type->dimension) : "") + "] " +
             describe_type(type->base);
    case TypeKind::function: {
      std::string text = "fn(";
      const Symbol* last = nullptr;
      for (const Symbol* parameter = type->parameters; parameter != nullptr; parameter = parameter->next) {
        if (parameter != type->parameters) text += ',';
        text += parameter->type != nullptr ? describe_type(parameter->type) : name_of(parameter);
        last = parameter;
      }
      if (last != nullptr && last->type != nullptr && !last->type->is(TypeKind::void_)) text += ",...";
      return text + ") " + describe_type(type->base);
    }
    case TypeKind::struct_:
    case TypeKind::union_: {
      const std::string word = type->is(TypeKind::struct_) ? "struct" : "union";
      if (type->tag != nullptr) return word + " " + name_of(type->tag);
      return word + "{" + std::to_string(type->size) + "}";
    }
    case TypeKind::enum_:
      return "enum" + (type->tag != nullptr ? " " + name_of(type->tag) : std::string()) + ":" +
             describe_type(type->base);
  }
  return "?";
}

// The members of a structure or union: "name@offset:type" joined by ","
// (a member taken over from a later union member marked "+"), then "=size".
inline std::string describe_layout(const Type* type) {
  std::string text;
  for (const Symbol* member = type->members; member != nullptr; member = member->next) {
    if (!text.empty()) text += ",";
    text += name_of(member) + "@" + std::to_string(member->value) + ":" + describe_type(member->type);
    if (member->has(parser::mark::LATER_UNION_MEMBER)) text += "+";
  }
  return text + "=" + std::to_string(type->size);
}

// Messages without their prefixes: "#error cp8 m.c:3(4+2) text" becomes
// "text", a warning "warning text"; joined by "; ".
inline std::string message_texts(const std::string& messages) {
  std::string text;
  std::size_t start = 0;
  while (start < messages.size()) {
    std::size_t end = messages.find('\n', start);
    if (end == std::string::npos) end = messages.size();
    const std::string line = messages.substr(start, end - start);
    start = end + 1;
    const bool warning = line.rfind("#warning", 0) == 0;
    // The text follows the blank after the position.
    std::size_t blank = line.find(' ');
    blank = blank == std::string::npos ? blank : line.find(' ', blank + 1);
    blank = blank == std::string::npos ? blank : line.find(' ', blank + 1);
    if (!text.empty()) text += "; ";
    text += (warning ? "warning " : "") + (blank == std::string::npos ? line : line.substr(blank + 1));
  }
  return text;
}

class DeclarationFixture : public PreprocessFixture {
 protected:
  // A fresh parser with the options, ready to read the source.
  void begin(const std::string& source, const std::vector<std::string>& options = {}) {
    start(source, options);
    parser::register_space_modifiers(*parser_);
  }

  parser::Declarations& declarations() { return parser_->declarations; }
  parser::Expressions& expressions() { return parser_->expressions; }

  // Reads declarations to the end of the input, declaring each declarator
  // in the ordinary scope. The result: each declarator as "name: type",
  // with " [space]" when its space word is not 0, joined by "; ".
  std::string declare_all() {
    parser::TokenStream& tokens = parser_->tokens;
    std::string text;
    for (;;) {
      if (tokens.next_token().is(parser::TokenKind::end_of_input)) break;
      tokens.unget_token();
      Symbol record{};
      if (!declarations().parse_decl_specifiers(record, parser::ClassList::any)) {
        tokens.next_token();  // something that starts no declaration
        continue;
      }
      for (;;) {
        Symbol declarator = record;
        if (!declarations().parse_declarator(declarator)) break;
        Symbol* symbol = declare(declarator);
        if (!text.empty()) text += "; ";
        text += name_of(symbol) + ": " + describe_type(symbol->type);
        if (symbol->space != 0) text += " [" + describe_space(symbol->space) + "]";
        if (!tokens.next_token().is(parser::TokenKind::comma)) {
          tokens.unget_token();
          break;
        }
      }
      tokens.expect_token(parser::TokenKind::semicolon);
    }
    return text;
  }

  // The declarator as a symbol of the ordinary scope; an object or
  // function gets the default spaces of its class.
  Symbol* declare(const Symbol& declarator) {
    Symbol* symbol = parser_->records.new_symbol(declarations().ordinary_scope, declarator.name,
                                                 declarator.storage, declarator.type);
    symbol->space = declarator.space;
    symbol->value = declarator.value;
    symbol->flags = declarator.flags | parser::mark::DECLARED;
    if (declarator.storage != parser::StorageClass::typedef_)
      symbol->space = parser_->spaces.apply_default_space(symbol->space, declarator.storage, declarator.type->kind);
    return symbol;
  }

  // The declarations and their messages.
  std::string declarations_of(const std::string& source, const std::vector<std::string>& options = {}) {
    begin(source, options);
    std::string text;
    const std::string errors = messages([&] { text = declare_all(); });
    return errors.empty() ? text : text + " | " + message_texts(errors);
  }

  // The type of the first tag in the scope, laid out.
  std::string layout_of(const std::string& source, const std::vector<std::string>& options = {}) {
    begin(source, options);
    std::string text;
    const std::string errors = messages([&] {
      declare_all();
      // The oldest structure or union tag.
      const Symbol* tag = nullptr;
      for (const Symbol* t = declarations().tag_scope; t != nullptr; t = t->next)
        if (parser::is_aggregate_kind(t->type->kind)) tag = t;
      const Symbol* object = declarations().ordinary_scope;
      const Type* type = tag != nullptr ? tag->type : nullptr;
      if (type == nullptr && object != nullptr) type = object->type;
      text = type != nullptr ? describe_layout(type) : "no type";
    });
    return errors.empty() ? text : text + " | " + message_texts(errors);
  }
};

}  // namespace parser_test
