// Initialisers and data definitions. An object of file scope, a static
// object of a block and the anonymous copy that initialises an automatic
// aggregate are written as data as their initialisers are read: a head,
// items in the order of the object's bytes, an end. An automatic scalar is
// initialised by an assignment instead. A const object of file scope also
// keeps its initialiser as a chain of initial-value items, from which
// reads of the object are replaced by constants.
//
// Initial-value items are ExprNodes chained through next_item:
//   leaf        the folded value without its casts, typed as the object or
//               member it initialises (a bit-field's value masked to its
//               width, not shifted);
//   item_fill   value: a number of bytes whose value is not kept (padding,
//               a floating object in @far memory or with user modifiers);
//   item_array, item_struct, item_union
//               aggregate_size: the size in bytes; left: the items of the
//               elements, the members, the first member;
//   item_string aggregate_size: the char array's element count; literal:
//               the string.
// Bytes after the last item are zeros.
#pragma once

#include <cstdint>

#include "parser/records/records.h"
#include "parser/token_kinds.h"

namespace parser {

class DataOutput;
struct Parser;

class Initialisers {
 public:
  explicit Initialisers(Parser& parser) : parser_(parser) {}
  Initialisers(const Initialisers&) = delete;
  Initialisers& operator=(const Initialisers&) = delete;

  // After a file-scope declarator: reads an initialiser when "=" follows
  // and writes the definition. True when the declaration defines the
  // object (anything but an extern without initialiser).
  bool define_external_object(Symbol& symbol);
  // After a declarator in a block: with "=", the initialiser. Returns the
  // assignment that initialises an automatic object, else null.
  ExprNode* parse_declaration_initializer(Symbol& symbol);

  // Where the items of an initialiser go: appended at the tail. A null
  // chain keeps none.
  struct ItemChain {
    ExprNode** tail;
    void append(ExprNode* item) {
      *tail = item;
      tail = &item->next_item;
    }
  };
  // One initialiser for an object of the type in the place (an array of
  // unknown size gets its completed type there), written to the output.
  void parse_initializer(Type*& type, ItemChain* items, std::uint16_t space, bool braces_required);

  // Where the data go. Null until the intermediate-code writer is
  // attached: an initialiser that must be written then ends the run with a
  // message.
  DataOutput* output = nullptr;
  // The anonymous static copies that initialise automatic aggregates; they
  // live for the unit (each is written, and hidden from lookups).
  Symbol* local_copies = nullptr;

 private:
  void parse_scalar_initializer(Type* type, ItemChain* items, std::uint16_t space);
  void parse_array_initializer(Type*& type, ItemChain* items, std::uint16_t space, bool braces_required);
  void parse_struct_initializer(Type* type, ItemChain* items, std::uint16_t space, bool braces_required);
  void parse_union_initializer(Type* type, ItemChain* items, std::uint16_t space, bool braces_required);
  // A data definition of the symbol with its initialiser; items: where
  // they are kept, or null.
  void write_definition(Symbol& symbol, ExprNode** items);
  // The assignment of an automatic object from an expression.
  ExprNode* assign_from_expression(Symbol& symbol);
  // The assignment of an automatic aggregate from its anonymous copy.
  ExprNode* assign_from_copy(Symbol& symbol);
  // An item node; kept for the unit when the chain is.
  ExprNode* new_item(ExprOp op, std::uint32_t aggregate_size = 0);
  // Reads the tokens up to the "}" that closes the current braces (left
  // to be read).
  void skip_to_closing_brace();
  // Reads the token when it is of the kind, else leaves it.
  bool take(TokenKind kind);
  DataOutput& data_output();

  Parser& parser_;
};

}  // namespace parser
