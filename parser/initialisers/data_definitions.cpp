// Data definitions of objects with initialisers: at file scope, static in
// a block, and the anonymous copies of automatic aggregates; automatic
// scalars get an assignment instead.
#include "parser/initialisers/data_output.h"
#include "parser/initialisers/initialisers.h"
#include "parser/parser.h"

namespace parser {

DataOutput& Initialisers::data_output() {
  if (output == nullptr) parser_.diagnostics.fatal("intermediate code is not available yet");
  return *output;
}

bool Initialisers::take(TokenKind kind) {
  if (parser_.tokens.next_token().is(kind)) return true;
  parser_.tokens.unget_token();
  return false;
}

void Initialisers::write_definition(Symbol& symbol, ExprNode** items) {
  DataOutput& out = data_output();
  symbol.flags |= mark::USED | mark::WRITTEN;
  out.write_space_declarations();
  out.write_data_head(symbol);
  Expressions& expressions = parser_.expressions;
  const bool saved_mode = expressions.static_initializer_mode;
  expressions.static_initializer_mode = true;
  ItemChain chain{items};
  parse_initializer(symbol.type, items != nullptr ? &chain : nullptr, symbol.space, true);
  expressions.static_initializer_mode = saved_mode;
  out.write_data_end();
}

bool Initialisers::define_external_object(Symbol& symbol) {
  if (!take(TokenKind::assign)) {
    if (symbol.type->is(TypeKind::void_) && symbol.storage != StorageClass::extern_)
      parser_.diagnostics.report("invalid void declaration");
    return symbol.storage != StorageClass::extern_;
  }
  if (symbol.has(mark::WRITTEN)) {
    const std::string& name = symbol.name->text;
    parser_.diagnostics.report("redeclared external %.*s", static_cast<int>(name.size()), name.c_str());
  }
  if (symbol.storage == StorageClass::extern_) symbol.storage = StorageClass::none;
  // A const object keeps its value for the reads that constants replace.
  const bool keep = (symbol.space & space::QUALIFIERS) == space::CONST;
  write_definition(symbol, keep ? &symbol.initial_items : nullptr);
  return true;
}

ExprNode* Initialisers::parse_declaration_initializer(Symbol& symbol) {
  if (!take(TokenKind::assign)) return nullptr;
  switch (symbol.storage) {
    case StorageClass::located:
    case StorageClass::typedef_:
      parser_.diagnostics.report("invalid local initialization");
      break;
    case StorageClass::extern_:
      parser_.diagnostics.report("invalid external initialization");
      break;
    case StorageClass::static_:
      write_definition(symbol, nullptr);
      return nullptr;
    default:
      break;
  }
  const Type* type = integer_type_of(symbol.type);
  if (type->is(TypeKind::array)) return assign_from_copy(symbol);
  if (is_aggregate_kind(type->kind)) {
    const bool braces = parser_.tokens.next_token().is(TokenKind::left_brace);
    parser_.tokens.unget_token();
    if (braces) return assign_from_copy(symbol);
  }
  return assign_from_expression(symbol);
}

namespace {

ExprNode* named_read(RecordPools& records, Symbol& symbol, Type* type, std::uint8_t extra_flags) {
  ExprNode* read = records.new_expr_node(ExprOp::leaf);
  read->leaf_flags = static_cast<std::uint8_t>(leaf::CONTENTS | leaf::NAMED | extra_flags);
  read->symbol = &symbol;
  read->type = type;
  return read;
}

}  // namespace

ExprNode* Initialisers::assign_from_copy(Symbol& symbol) {
  RecordPools& records = parser_.records;
  // The initialiser becomes a static copy in constant data, hidden from
  // lookups, that the local is copied from.
  Symbol* copy = records.new_symbol(local_copies, symbol.name, StorageClass::static_, symbol.type);
  copy->flags = mark::USED | mark::DECLARED | mark::WRITTEN | mark::HIDDEN;
  copy->value = static_cast<std::int32_t>(records.next_label_number());
  copy->space = parser_.spaces.apply_default_space(parser_.options.strict_ansi != 0 ? 0 : space::CONST,
                                                   StorageClass::static_, symbol.type->kind);
  if (parser_.inlining.inline_mode == 1) {
    // The recorded body is never output: its copy would be read by nothing.
    DiscardedData discarded;
    DataOutput* const saved = output;
    output = &discarded;
    write_definition(*copy, nullptr);
    output = saved;
  } else {
    write_definition(*copy, nullptr);
  }
  // An array of unknown size takes the size its initialiser gave.
  symbol.type = copy->type;

  Type* type = symbol.type;
  if (type->is(TypeKind::array)) {
    // Both sides as a structure of the array's size: a block copy.
    Type* block = records.new_type(TypeKind::struct_, nullptr);
    block->size = parser_.types.type_size(type);
    block->members = records.new_symbol(nullptr, StorageClass::member, type);
    type = block;
  }
  ExprNode* assignment = records.new_expr_node(ExprOp::assign);
  assignment->left = named_read(records, symbol, type, leaf::INIT_TARGET);
  assignment->right = named_read(records, *copy, type, 0);
  return parser_.expressions.check_assignment(assignment);
}

ExprNode* Initialisers::assign_from_expression(Symbol& symbol) {
  Expressions& expressions = parser_.expressions;
  const bool braces = take(TokenKind::left_brace);
  // A scalar's own name in its initialiser means an outer declaration.
  const bool scalar = is_scalar_kind(integer_type_of(symbol.type)->kind);
  const std::uint32_t saved_flags = symbol.flags;
  if (scalar) symbol.flags |= mark::HIDDEN;
  ExprNode* value = expressions.parse_assignment_expression();
  if (scalar) symbol.flags = (symbol.flags & ~mark::HIDDEN) | (saved_flags & mark::HIDDEN);
  if (value == nullptr) {
    parser_.diagnostics.report("missing initialization expression");
    value = expressions.make_constant(0, parser_.records.predefined(BasicType::int_));
  }
  if (braces) parser_.tokens.expect_token(TokenKind::right_brace);
  ExprNode* assignment = parser_.records.new_expr_node(ExprOp::assign);
  assignment->left = named_read(parser_.records, symbol, integer_type_of(symbol.type), leaf::INIT_TARGET);
  assignment->right = value;
  return expressions.check_assignment(assignment);
}

}  // namespace parser
