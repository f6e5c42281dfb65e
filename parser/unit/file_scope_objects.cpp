// What the file scope owes before a data section changes and at the end of
// the unit: objects declared without an initialiser, undefined names, and
// the public and external records.
#include "parser/parser.h"
#include "parser/unit/external_declarations.h"

namespace parser {

namespace {

int length_of(const Symbol& symbol) { return static_cast<int>(symbol.name->text.size()); }

bool is_function(const Symbol& symbol) { return symbol.type != nullptr && symbol.type->is(TypeKind::function); }

bool size_unknown(const Symbol& symbol) {
  return symbol.type != nullptr && symbol.type->is(TypeKind::array) && symbol.type->dimension == 0;
}

// Where the symbol's messages at the end of the unit stand: its first use
// (a name never declared) or its declarator. Each message of a symbol then
// stands at a place of its own, so none is dropped as a repeat of the one
// before.
Token place_of(const Symbol& symbol) {
  Token place;
  place.kind = TokenKind::identifier;
  place.line = symbol.first_line;
  place.column = symbol.first_column;
  place.length = length_of(symbol);
  return place;
}

// An @inline function without a body: its calls may all have been folded
// (strlen of a literal), leaving nothing that refers to it.
bool is_folded_inline(const Symbol& symbol) {
  return is_function(symbol) && (symbol.space & space::INLINE) != 0 && !symbol.has(mark::INLINE_BODY);
}

}  // namespace

void ExternalDeclarations::emit_file_scope_objects(bool final) {
  Diagnostics& diagnostics = parser_.diagnostics;
  IrWriter& writer = parser_.ir;
  const ParserOptions& options = parser_.options;
  for (Symbol* symbol = parser_.declarations.ordinary_scope; symbol != nullptr; symbol = symbol->next) {
    if (symbol->name == nullptr) continue;
    const char* name = symbol->name->text.c_str();
    if (!symbol->has(mark::DECLARED)) {
      // Used but never declared: reported where it was first used.
      if (final) {
        TokenStream::MessagePlace at(parser_.tokens, place_of(*symbol));
        diagnostics.report("%.*s undefined", length_of(*symbol), name);
      }
      continue;
    }

    const bool defined_here = symbol->storage == StorageClass::none || symbol->storage == StorageClass::static_;
    if (defined_here && !symbol->has(mark::WRITTEN)) {
      if (is_function(*symbol)) {
        if (final && symbol->has(mark::USED)) {
          TokenStream::MessagePlace at(parser_.tokens, place_of(*symbol));
          diagnostics.report("static function %.*s undefined", length_of(*symbol), name);
          symbol->flags |= mark::WRITTEN;
        }
      } else if (size_unknown(*symbol) && !final) {
        // A tentative array may still learn its size from a later
        // declaration: it waits for the end of the unit.
      } else {
        bool write = true;
        if (size_unknown(*symbol)) {
          TokenStream::MessagePlace at(parser_.tokens, place_of(*symbol));
          diagnostics.report("array size unknown %.*s", length_of(*symbol), name);
          symbol->type->dimension = 1;
        } else if (final && symbol->storage == StorageClass::static_ && !symbol->has(mark::USED) &&
                   !options.keep_unused_statics) {
          write = false;
        }
        if (write) {
          writer.write_data_head(*symbol);
          const bool is_void = symbol->type != nullptr && symbol->type->is(TypeKind::void_);
          writer.write_zero_fill(is_void ? 0 : TypeRules::quiet_size(symbol->type));
          writer.write_data_end();
          symbol->flags |= mark::WRITTEN;
        }
      }
    }

    if (!final) continue;
    if (symbol->storage == StorageClass::extern_) {
      if (is_function(*symbol) && symbol->has(mark::WRITTEN))
        writer.write_declaration(*symbol, DeclarationMode::definition);
      else if (symbol->has(mark::USED) && !(is_folded_inline(*symbol) && !writer.names(*symbol)))
        writer.write_external_reference(*symbol);
    } else if (symbol->storage == StorageClass::none) {
      if (size_unknown(*symbol)) {
        TokenStream::MessagePlace at(parser_.tokens, place_of(*symbol));
        diagnostics.report("array %.*s size unknown", length_of(*symbol), name);
      }
      else
        writer.write_declaration(*symbol, DeclarationMode::definition);
    }
  }
}

}  // namespace parser
