// Declarators: pointers with their qualifiers and spaces, a parenthesised
// inner declarator, array and function suffixes, and parameter lists.
#include <vector>

#include "parser/declarations/declarations.h"
#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {

// The position of the next token, which stays unread.
void position_of_next(TokenStream& tokens, Symbol& symbol) {
  const Token& token = tokens.next_token();
  symbol.first_line = token.line;
  symbol.first_column = token.column;
  tokens.unget_token();
}

bool is_void(const Type* type) { return type != nullptr && type->is(TypeKind::void_); }

}  // namespace

// Builds the type inside out: stars wrap record.type at once, a parenthesised declarator is parsed
// with no type under it, suffixes are worked into record.type, and the nested chain goes on top
// last. In 'int *(*f)(int)' the record becomes pointer to int, then function returning that; the
// nested chain is one pointer with a null base, which receives the function. After an error is
// reported the type is still built.
bool Declarations::parse_declarator(Symbol& record) {
  TokenStream& tokens = parser_.tokens;
  RecordPools& records = parser_.records;
  Diagnostics& diagnostics = parser_.diagnostics;
  const bool c99 = parser_.options.c99 != 0;
  std::vector<Type*> made;

  // Pointers. The space and qualifiers given so far describe what the
  // pointer points to; what follows a "*" describes the pointer itself.
  bool star = false;
  while (tokens.next_token().is(TokenKind::star)) {
    star = true;
    if (record.type != nullptr && record.type->is(TypeKind::bit)) diagnostics.report("invalid pointer type");
    Type* pointer = records.new_type(TypeKind::pointer, record.type);
    // With 'const char * volatile p' the CONST bit moves into pointee_space here, and
    // record.space, cleared below, then collects VOLATILE for p itself.
    pointer->pointee_space = record.space;
    made.push_back(pointer);
    record.type = pointer;
    record.space = 0;
    bool const_seen = false;
    bool volatile_seen = false;
    for (;;) {
      const TokenKind kind = tokens.next_token().kind;
      if (kind == TokenKind::at) {
        parser_.spaces.parse_space_modifier(record.space);
      } else if (kind == TokenKind::keyword_const || kind == TokenKind::keyword_volatile) {
        bool& seen = kind == TokenKind::keyword_const ? const_seen : volatile_seen;
        if (seen && !c99)
          diagnostics.report("repeated qualifier specification");
        else
          record.space |= kind == TokenKind::keyword_const ? space::CONST : space::VOLATILE;
        seen = true;
      } else {
        tokens.unget_token();
        break;
      }
    }
  }
  tokens.unget_token();

  // The direct declarator.
  bool found = false;
  bool nested_found = false;
  Symbol nested{};
  const Token& token = tokens.next_token();
  const TokenKind kind = token.kind;
  if (kind == TokenKind::left_paren) {
    // Tells a parenthesised declarator from a parameter list. In 'int (int)' the call finds no
    // name or star and has put its own token back; the unget below then returns the '(' too, so
    // the stream must step back over two tokens.
    if (parse_declarator(nested)) {
      nested_found = true;
      found = true;
      record.name = nested.name;
      record.first_line = nested.first_line;
      record.first_column = nested.first_column;
      tokens.expect_token(TokenKind::right_paren);
    } else {
      // Not a declarator: the "(" opens a parameter list.
      tokens.unget_token();
    }
  } else if (kind == TokenKind::identifier) {
    found = true;
    record.name = token.name;
    record.first_line = token.line;
    record.first_column = token.column;
  } else {
    tokens.unget_token();
    // This makes the '(*' of 'int (*)(void)' a nested declarator. For 'char *,' the result is
    // false although record.type already holds the pointer; parse_parameter_list ignores the
    // result.
    found = star && (kind == TokenKind::right_paren || kind == TokenKind::left_bracket);
  }

  // Suffixes, each inserted below the one before: the first over the
  // record's type, each later one over the base of the type made before.
  Type** slot = &record.type;
  // The type made by the suffix before. For 'int a[2][3]' the first array goes over int and slot
  // moves to its base; the second is inserted there, giving an array of 2 arrays of 3 int.
  Type* parent = nullptr;
  for (;;) {
    const TokenKind suffix = tokens.next_token().kind;
    if (suffix == TokenKind::left_paren) {
      const Type* result = *slot;
      if ((result != nullptr && (result->is(TypeKind::function) || result->is(TypeKind::array))) ||
          (parent != nullptr && parent->is(TypeKind::function)))
        diagnostics.report("invalid function return type");
      else if (parent != nullptr && parent->is(TypeKind::array))
        diagnostics.report("invalid array type");
      Type* function = records.new_type(TypeKind::function, *slot);
      *slot = function;
      made.push_back(function);
      // These bits describe the function itself. When it turns out to lie below a nested pointer,
      // they become that pointer's pointee_space further down.
      record.space |= space::CODE;
      if ((record.space & space::MEMORY) == space::TINY) diagnostics.report("invalid @tiny space for a function");
      parse_parameter_list(function);
      tokens.expect_token(TokenKind::right_paren);
      parent = function;
      slot = &function->base;
    } else if (suffix == TokenKind::left_bracket) {
      const Type* element = *slot;
      if (element != nullptr && (element->is(TypeKind::function) || element->is(TypeKind::bit)))
        diagnostics.report("invalid array type");
      else if (parent != nullptr && parent->is(TypeKind::function))
        diagnostics.report("invalid function return type");
      Type* array = records.new_type(TypeKind::array, *slot);
      *slot = array;
      made.push_back(array);
      const ConstantValue dimension = parser_.expressions.parse_constant_expression(ConstantMode::optional);
      std::int32_t count = dimension.value;
      // '[]' passes, since no dimension is present; '[0]' and '[-1]' are reported and stored as 0.
      if (dimension.present && count < 1) {
        diagnostics.report("invalid array dimension");
        count = 0;
      }
      array->dimension = static_cast<std::uint32_t>(count);
      tokens.expect_token(TokenKind::right_bracket);
      parent = array;
      slot = &array->base;
    } else {
      tokens.unget_token();
      break;
    }
  }

  // What the pointers made here point to gets the pointer defaults.
  for (Type* type : made)
    if (type->is(TypeKind::pointer) && type->base != nullptr)
      type->pointee_space =
          parser_.spaces.apply_default_space(type->pointee_space, StorageClass::pointer, type->base->kind);

  // The nested declarator's chain goes on top, its last level over the
  // record's type.
  if (nested_found && nested.type != nullptr) {
    Type* last = nested.type;
    while (last->base != nullptr) last = last->base;
    const Type* below = record.type;
    // The recursive call could not check this joint because its base was still null: '(f())[2]'
    // puts an array under a function and is caught here.
    if (below != nullptr) {
      if (last->is(TypeKind::function) && (below->is(TypeKind::function) || below->is(TypeKind::array)))
        diagnostics.report("invalid function return type");
      else if (last->is(TypeKind::array) && (below->is(TypeKind::function) || below->is(TypeKind::bit)))
        diagnostics.report("invalid array type");
    }
    last->base = record.type;
    if (last->is(TypeKind::pointer)) {
      // The loop over made skipped this pointer while its base was null, so its default space is
      // chosen here. In '((*p))' the type is still null at the inner level and int_ stands in; the
      // outer level sets the space again.
      last->pointee_space = parser_.spaces.apply_default_space(
          record.space, StorageClass::pointer, record.type != nullptr ? record.type->kind : TypeKind::int_);
      // The declared object is the nested pointer: in 'int (* const p)(void)' CODE has gone to
      // pointee_space and p keeps CONST. A chain ending in an array, as in 'int (a[3])', leaves
      // record.space alone.
      record.space = nested.space;
    } else if (last->is(TypeKind::function)) {
      record.space = nested.space;
    }
    record.type = nested.type;
  }
  return found;
}

// Handles an identifier list 'f(a, b)' and a prototype 'f(int a)', and stops before the ')', which
// parse_declarator expects. Both '()' and '(...)' leave parameters null. The outer list's tags and
// constants are set aside, since prototypes nest.
void Declarations::parse_parameter_list(Type* function) {
  TokenStream& tokens = parser_.tokens;
  RecordPools& records = parser_.records;
  Diagnostics& diagnostics = parser_.diagnostics;
  Symbol* const saved_tags = prototype_tags;
  Symbol* const saved_constants = prototype_constants;
  prototype_tags = nullptr;
  prototype_constants = nullptr;
  ++prototype_depth;

  Symbol* first = nullptr;
  Symbol** tail = &first;
  const auto append = [&](Symbol* parameter) {
    *tail = parameter;
    tail = &parameter->next;
  };
  const auto listed = [&](const InternedName* name) {
    for (const Symbol* parameter = first; parameter != nullptr; parameter = parameter->next)
      if (name != nullptr && parameter->name == name) return true;
    return false;
  };

  if (!tokens.next_token().is(TokenKind::ellipsis)) {
    tokens.unget_token();
    Symbol record{};
    // A typedef name counts as a specifier, so 'f(T)' is a prototype where T is a typedef and an
    // identifier list otherwise. '()' comes this way too and leaves the list empty.
    if (!parse_decl_specifiers(record, ClassList::parameter)) {
      // An identifier list: names without types.
      for (;;) {
        const Token& name = tokens.next_token();
        if (!name.is(TokenKind::identifier)) {
          tokens.unget_token();
          break;
        }
        // A repeated name is dropped here; in a prototype, below, it is reported but still
        // appended.
        if (listed(name.name)) {
          diagnostics.report("redeclared argument %.*s", static_cast<int>(name.name->text.size()),
                             name.name->text.c_str());
        } else {
          Symbol* parameter = records.new_symbol(name.name, StorageClass::none, nullptr);
          parameter->first_line = name.line;
          parameter->first_column = name.column;
          append(parameter);
        }
        if (!tokens.next_token().is(TokenKind::comma)) {
          tokens.unget_token();
          break;
        }
      }
    } else {
      bool variadic = false;
      for (bool first_parameter = true;; first_parameter = false) {
        Symbol declarator = record;
        parse_declarator(declarator);
        if (listed(declarator.name))
          diagnostics.report("redeclared proto argument %.*s", static_cast<int>(declarator.name->text.size()),
                             declarator.name->text.c_str());
        bool accepted = true;
        if (is_void(declarator.type)) {
          // void is accepted only as the first parameter with ')' right after it; the void of
          // '(int, void)' is reported and dropped.
          const bool closes = tokens.next_token().is(TokenKind::right_paren);
          tokens.unget_token();
          if (!(first_parameter && closes)) {
            diagnostics.report("bad void argument");
            accepted = false;
          }
        }
        if (accepted) {
          Symbol* parameter = records.new_symbol(declarator.name, declarator.storage, declarator.type);
          parameter->space = declarator.space;
          parameter->flags = declarator.flags;
          // The position recorded is that of the token after the declarator, a comma or ')' in a
          // well-formed list, not that of the name.
          position_of_next(tokens, *parameter);
          // Must come before the default space is applied: an array becomes a pointer with space
          // 0, and the default then depends on the pointer kind.
          adjust_parameter_type(*parameter);
          if (parameter->storage == StorageClass::none || parameter->storage == StorageClass::register_)
            parameter->space =
                parser_.spaces.apply_default_space(parameter->space, StorageClass::parameter, parameter->type->kind);
          append(parameter);
        }
        if (!tokens.next_token().is(TokenKind::comma)) {
          tokens.unget_token();
          break;
        }
        if (tokens.next_token().is(TokenKind::ellipsis)) {
          variadic = true;
          break;
        }
        tokens.unget_token();
        if (!parse_decl_specifiers(record, ClassList::parameter)) {
          diagnostics.report("bad proto argument type");
          break;
        }
      }
      // A prototype that is not variadic ends with a nameless void.
      if (!variadic) append(records.new_symbol(nullptr, StorageClass::none, records.predefined(BasicType::void_)));
    }
  }

  function->parameters = first;
  function->members = prototype_constants;
  function->prototype_tags = prototype_tags;
  prototype_tags = saved_tags;
  prototype_constants = saved_constants;
  --prototype_depth;
}

void Declarations::adjust_parameter_type(Symbol& parameter) {
  Type* type = parameter.type;
  if (type == nullptr || !(type->is(TypeKind::array) || type->is(TypeKind::function))) return;
  // The bits given for the parameter describe the elements, so they move to the pointer: 'const
  // int a[3]' becomes a pointer to int with CONST in pointee_space. A function type is pointed to
  // whole, not through its base.
  parameter.space = parser_.spaces.apply_default_space(parameter.space, StorageClass::pointer, type->kind);
  Type* pointer = parser_.records.new_type(TypeKind::pointer, type->is(TypeKind::array) ? type->base : type);
  pointer->pointee_space = parameter.space;
  parameter.type = pointer;
  // The pointer itself has no space yet; parse_parameter_list fills in the parameter default after
  // this call.
  parameter.space = 0;
}

}  // namespace parser
