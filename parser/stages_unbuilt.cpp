// The stages whose parts of the parser are not built yet. Each one either
// does what it honestly can, or ends the run with a message that names what
// is missing; none of them writes output that would only look right.
#include "parser/parser.h"
#include "parser/stages.h"

namespace parser {

bool define_external_object(Parser& parser, Symbol& symbol) {
  return parser.initialisers.define_external_object(symbol);
}

// Automatic scalars are initialised by an assignment; every other
// initialiser needs the initialiser parser.
ExprNode* parse_declaration_initializer(Parser& parser, Symbol& symbol) {
  TokenStream& tokens = parser.tokens;
  if (!tokens.next_token().is(TokenKind::assign)) {
    tokens.unget_token();
    return nullptr;
  }
  const bool automatic = symbol.storage == StorageClass::auto_ || symbol.storage == StorageClass::register_;
  const Type* type = integer_type_of(symbol.type);
  if (!automatic || type == nullptr || !is_scalar_kind(type->kind))
    parser.diagnostics.fatal("initialisers are not available yet");
  const bool braces = tokens.next_token().is(TokenKind::left_brace);
  if (!braces) tokens.unget_token();
  // The name means an outer declaration inside its own initialiser.
  symbol.flags |= mark::HIDDEN;
  ExprNode* value = parser.expressions.parse_assignment_expression();
  symbol.flags &= ~mark::HIDDEN;
  if (braces) tokens.expect_token(TokenKind::right_brace);
  if (value == nullptr) {
    parser.diagnostics.report("missing initialization expression");
    value = parser.expressions.make_int_constant(nullptr, 0);
  }
  ExprNode* target = parser.records.new_expr_node(ExprOp::leaf);
  target->leaf_flags = leaf::CONTENTS | leaf::NAMED | leaf::INIT_TARGET;
  target->symbol = &symbol;
  target->type = integer_type_of(symbol.type);
  ExprNode* assignment = parser.records.new_expr_node(ExprOp::assign);
  assignment->left = target;
  assignment->right = value;
  return parser.expressions.check_assignment(assignment);
}

}  // namespace parser
