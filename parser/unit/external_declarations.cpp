// File-scope declarations: the specifiers, each declarator, redeclarations
// merged into the first declaration, and each name handed on to the alias,
// function-definition or object writer.
#include "parser/unit/external_declarations.h"

#include "parser/parser.h"
#include "parser/stages.h"

namespace parser {

namespace {

int length_of(const Symbol& symbol) {
  return symbol.name != nullptr ? static_cast<int>(symbol.name->text.size()) : 0;
}
const char* text_of(const Symbol& symbol) { return symbol.name != nullptr ? symbol.name->text.c_str() : ""; }

bool is_function(const Type* type) { return type != nullptr && type->is(TypeKind::function); }

// A scalar that the debug information describes by its own type record.
bool is_plain_scalar(const Type* type) {
  // Relies on the order of the TypeKind codes: everything up to double_ is taken, then the
  // bit-fields and the bit type are removed again.
  return type != nullptr && code(type->kind) <= code(TypeKind::double_) && !is_bitfield_kind(type->kind) &&
         !type->is(TypeKind::bit);
}

// An identifier list: parameters named without types.
bool has_identifier_list(const Type* function) {
  return function->parameters != nullptr && function->parameters->type == nullptr;
}

}  // namespace

// Lets the rest of a faulty declaration be parsed without touching the symbol it clashes with. The
// link to itself is the mark by which add_to_debug_list passes over the record.
Symbol* ExternalDeclarations::scratch_record(const Symbol& declarator) {
  Symbol* scratch = parser_.records.new_symbol(declarator.name, declarator.storage, declarator.type);
  scratch->space = declarator.space;
  scratch->flags = declarator.flags | mark::DECLARED;
  scratch->value = declarator.value;
  scratch->first_line = declarator.first_line;
  scratch->first_column = declarator.first_column;
  // Entered in no scope and in no debug list.
  scratch->aux_link = scratch;
  return scratch;
}

void ExternalDeclarations::add_to_debug_list(Symbol* symbol) {
  SourceFile* file = parser_.input.current_file();
  // A symbol may arrive here once per redeclaration. Linking it in a second time would overwrite
  // its aux_link and could close the list into a loop, so the set admits it once.
  if (file == nullptr || symbol->aux_link == symbol || !debug_listed_.insert(symbol).second) return;
  symbol->aux_link = file->symbols;
  file->symbols = symbol;
}

// A redeclaration of a name the file scope knows: the first declaration's
// symbol, or a scratch record after an error.
Symbol* ExternalDeclarations::redeclare(Symbol& first, Symbol& declarator) {
  Diagnostics& diagnostics = parser_.diagnostics;
  // A typedef name cannot be declared again at file scope, not even with the same type.
  if (first.storage == StorageClass::typedef_ || declarator.storage == StorageClass::typedef_) {
    diagnostics.report("redeclared typedef %.*s", length_of(declarator), text_of(declarator));
    return scratch_record(declarator);
  }
  if (first.storage == StorageClass::located || declarator.storage == StorageClass::located) {
    diagnostics.report("redeclared localized %.*s", length_of(declarator), text_of(declarator));
    return scratch_record(declarator);
  }
  const bool qualifiers_agree =
      !parser_.options.strict_ansi || ((first.space ^ declarator.space) & space::QUALIFIERS) == 0;
  // A static declaration after a non-static one is refused. The reverse passes, and the first
  // symbol then stays static.
  if (!parser_.types.same_type(first.type, declarator.type) ||
      (declarator.storage == StorageClass::static_ && first.storage != StorageClass::static_) || !qualifiers_agree) {
    diagnostics.report("redeclared external %.*s", length_of(declarator), text_of(declarator));
    return scratch_record(declarator);
  }
  // A prototype takes over a declaration without parameter list.
  if ((declarator.storage == StorageClass::extern_ || declarator.storage == StorageClass::none) &&
      is_function(declarator.type) && is_function(first.type) && first.type->parameters == nullptr) {
    // Only new names get their defaults in declare_name, so the space word of this redeclaration
    // has to be completed here before it replaces the first one's.
    declarator.space = parser_.spaces.apply_default_space(declarator.space, declarator.storage, TypeKind::function);
    first.type = declarator.type;
    first.space = declarator.space;
  }
  if (first.storage == StorageClass::extern_ && declarator.storage == StorageClass::none)
    first.storage = StorageClass::none;
  // Must follow the same_type check above, because the merge walks both types in step and expects
  // the same shape.
  composite_type(first, declarator);
  parser_.declarations.merge_space_flags(first.space, declarator.space);
  return &first;
}

// A new name: a symbol of the file scope with its defaults.
Symbol* ExternalDeclarations::declare_name(Symbol& declarator) {
  Declarations& declarations = parser_.declarations;
  Symbol* symbol = declarations.find_symbol(declarator.name, declarations.ordinary_scope, nullptr);
  // A name used before any declaration was entered by its use; its
  // declaration completes that symbol.
  if (symbol == nullptr || symbol->has(mark::DECLARED)) {
    symbol = parser_.records.new_symbol(declarations.ordinary_scope, declarator.name, declarator.storage,
                                        declarator.type);
  } else {
    symbol->storage = declarator.storage;
    symbol->type = declarator.type;
  }
  symbol->space = declarator.space;
  // The flags are added, not assigned: a symbol entered by an earlier use keeps its mark::USED,
  // which parse_alias tests.
  symbol->flags |= declarator.flags | mark::DECLARED;
  symbol->value = declarator.value;
  symbol->first_line = declarator.first_line;
  symbol->first_column = declarator.first_column;
  // Inline is turned into a bit of the space word, and the storage class becomes none before the
  // default space is chosen by that class. After the message the object goes on as an ordinary
  // one.
  if (symbol->storage == StorageClass::inline_) {
    if (is_function(symbol->type))
      symbol->space |= space::INLINE;
    else
      parser_.diagnostics.report("invalid inline specifier");
    symbol->storage = StorageClass::none;
  }
  if (symbol->storage != StorageClass::typedef_) {
    // The order matters: apply_default_space completes the space word as the attribute entry
    // leaves it. A typedef gets neither, so its word stays as written.
    parser_.spaces.apply_pragma_attribute(*symbol);
    symbol->space = parser_.spaces.apply_default_space(symbol->space, symbol->storage,
                                                       symbol->type != nullptr ? symbol->type->kind : TypeKind::int_);
  }
  return symbol;
}

// Returns true only after a function definition, which tells the caller that no comma or semicolon
// follows. A typedef needs nothing written and leaves early.
bool ExternalDeclarations::hand_on(Symbol* symbol, const Symbol& declarator, const Symbol& specifiers, long line) {
  TokenStream& tokens = parser_.tokens;
  const ParserOptions& options = parser_.options;
  if (symbol->storage == StorageClass::typedef_) {
    if (options.debug_extended) add_to_debug_list(symbol);
    return false;
  }
  symbol->flags |= mark::FILE_SCOPE_DECLARATOR;
  // The low 16 bits of a static symbol's value hold its label number. It is drawn only while they
  // are 0, so a redeclaration keeps the number given first.
  if (symbol->storage == StorageClass::static_ && (symbol->value & 0xFFFF) == 0)
    symbol->value = static_cast<std::int32_t>(parser_.records.next_label_number() & 0xFFFF);

  // Tested before the split into functions and objects, so either can be placed at an address.
  if (tokens.next_token().is(TokenKind::at)) {
    parse_alias(*symbol, declarator.space);
    add_to_debug_list(symbol);
    return false;
  }
  tokens.unget_token();
  if (is_function(symbol->type)) {
    if (parse_function_definition(parser_, *symbol, line)) {
      // A typedef of a function type followed by a bare name has no
      // parameters of its own to define.
      if (declarator.type == specifiers.type)
        parser_.diagnostics.report("invalid function declaration");
      declared_something = true;
      add_to_debug_list(symbol);
      return true;
    }
    // Names without types make sense only in front of a body: "int f(a, b);" gets the message.
    if (has_identifier_list(declarator.type)) parser_.diagnostics.report("useless argument list");
    return false;
  }
  // Objects for which this returns false are not entered in the debug list by this declaration.
  if (define_external_object(parser_, *symbol)) {
    declared_something = true;
    add_to_debug_list(symbol);
  }
  return false;
}

// Reads the specifiers once, then loops over the declarators separated by commas. Each is resolved
// to a symbol by redeclare, declare_name or scratch_record and passed to hand_on, which reads what
// follows the declarator.
void ExternalDeclarations::parse_external_declaration() {
  Declarations& declarations = parser_.declarations;
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  const ParserOptions& options = parser_.options;

  declarations.declarator_seen = false;
  Symbol specifiers{};
  declarations.parse_decl_specifiers(specifiers, ClassList::file_scope);
  const bool implicit_int = declarations.implicit_int;
  bool implicit_reported = false;

  for (;;) {
    // Each declarator starts from a fresh copy of the specifiers, so in "int *p, q;" the pointer
    // of p does not carry over to q.
    Symbol declarator = specifiers;
    // The token is only looked at for its line, which hand_on passes on to the function
    // definition, and is then given back.
    const long line = tokens.next_token().line;
    tokens.unget_token();
    if (!declarations.parse_declarator(declarator)) break;

    if (options.extra_checks && implicit_int && !implicit_reported) {
      diagnostics.report("W5implicit int type in global declaration");
      implicit_reported = true;
    }
    // With debug information a scalar with a space of its own gets a
    // type record of its own.
    if (options.debug && declarator.space != 0 && declarator.type != nullptr) {
      // For a function the return type is described instead. The reference lets the assignment
      // below replace the type inside the declarator or the function type itself.
      Type*& described = is_function(declarator.type) ? declarator.type->base : declarator.type;
      if (is_plain_scalar(described)) {
        // The original record can be shared with other declarators of the same specifiers, so the
        // change of debug number is made on a copy.
        Type* copy = parser_.records.new_type(described->kind, described->base, true);
        *copy = *described;
        copy->debug_number = 0;
        described = copy;
      }
    }

    Symbol* symbol = nullptr;
    if (declarator.name == nullptr) {
      diagnostics.report("missing name in declaration");
      declarator.name = &parser_.names.intern_name(".noname.");
      // The placeholder name is not entered in the file scope, so several nameless declarators do
      // not clash with each other.
      symbol = scratch_record(declarator);
    } else if (Symbol* first = declarations.find_symbol(declarator.name, declarations.ordinary_scope, nullptr);
               first != nullptr && first->has(mark::DECLARED)) {
      symbol = redeclare(*first, declarator);
    } else {
      symbol = declare_name(declarator);
    }
    // A function definition ends the declaration without ";".
    if (hand_on(symbol, declarator, specifiers, line)) {
      declarations.declarator_seen = true;
      return;
    }
    declarations.declarator_seen = true;

    if (!tokens.next_token().is(TokenKind::comma)) {
      tokens.unget_token();
      break;
    }
  }
  // The semicolon is the resynchronisation token just for the expect_token call that follows, and
  // is cleared right after it.
  tokens.resynchronise_at(TokenKind::semicolon);
  tokens.expect_token(TokenKind::semicolon);
  tokens.clear_resynchronisation();
  if (!declarations.declarator_seen) diagnostics.report("incomplete declaration");
}

// Completes the first declaration's type records in place with what the redeclaration adds, so
// whatever already refers to those records sees the result. Both types must have passed same_type.
void ExternalDeclarations::composite_type(Symbol& first, const Symbol& redeclaration) {
  Type* merged = first.type;
  const Type* other = redeclaration.type;
  while (merged != nullptr && other != nullptr) {
    merged = integer_type_of(merged);
    other = integer_type_of(other);
    if (merged->is(TypeKind::pointer)) {
      merged->pointee_space |= other->pointee_space;
    } else if (merged->is(TypeKind::array)) {
      // After "extern int a[];" a later "int a[10];" sets the dimension to 10; a dimension already
      // known is kept.
      if (merged->dimension == 0) merged->dimension = other->dimension;
    } else if (merged->is(TypeKind::function)) {
      // The later list replaces the earlier one, while a redeclaration with empty parentheses
      // leaves the known parameters alone.
      if (other->parameters != nullptr) merged->parameters = other->parameters;
    }
    merged = merged->base;
    other = other->base;
  }
}

}  // namespace parser
