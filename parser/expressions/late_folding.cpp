// Late folding of expressions before output: the statements of in-line
// prefixes are lowered, reads of parameters bound by an expansion become
// their arguments, divisions by a constant zero are reported, strlen of a
// string literal becomes its length, and calls of @inline functions that
// were not expanded are refused.
#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {

// A call of an @inline function named strlen whose argument is, under its
// casts, a string literal.
const ExprNode* strlen_literal(const ExprNode* call) {
  const ExprNode* callee = call->left;
  if (callee == nullptr || !callee->is_leaf() || callee->symbol == nullptr) return nullptr;
  const Symbol* function = callee->symbol;
  if ((function->space & space::INLINE) == 0 || function->name == nullptr || function->name->text != "strlen")
    return nullptr;
  const ExprNode* argument = call->right;
  if (argument != nullptr && argument->op == ExprOp::argument) argument = argument->left;
  while (argument != nullptr && argument->op == ExprOp::cast) argument = argument->left;
  if (argument == nullptr || !argument->is_leaf() || !argument->has_leaf(leaf::LITERAL) ||
      argument->has_leaf(leaf::CONTENTS) || argument->literal == nullptr ||
      argument->literal->kind != LiteralKind::string)
    return nullptr;
  return argument;
}

}  // namespace

void Expressions::fold_expression(ExprNode* node, unsigned demand) {
  static_cast<void>(demand);
  // Walks the left spines in a loop, so a long chain of operators costs no
  // stack.
  while (node != nullptr) {
    if (node->op == ExprOp::inline_wrapper) {
      if (node->statement != nullptr) return;  // a prefix's holder
      parser_.lowering.lower_statement_chain(node->left);
      node = node->right;
      continue;
    }
    if (node->is_leaf()) {
      if (node->has_leaf(leaf::ZERO_DIVISOR | leaf::ZERO_MODULUS) && node->place != nullptr) {
        const TokenStream::MessagePlace place(parser_.tokens, *node->place);
        parser_.diagnostics.report(node->has_leaf(leaf::ZERO_DIVISOR) ? "zero divide" : "zero modulus");
      }
      const Symbol* symbol = node->has_leaf(leaf::NAMED) ? node->symbol : nullptr;
      // (Lowering has given such a local no place by now.)
      if (symbol != nullptr && node->has_leaf(leaf::CONTENTS) && symbol->has(mark::INLINE_BOUND) &&
          symbol->type != nullptr && !symbol->type->is(TypeKind::function) && symbol->initial_items != nullptr &&
          node->value == 0) {
        // A read the expression parser left as it was (a bare operand):
        // the bound argument itself.
        Type* type = node->type;
        *node = *symbol->initial_items;
        node->next_item = nullptr;
        if (is_int_constant(node)) node->type = type;
      }
      return;
    }
    if (node->op == ExprOp::call) {
      if (const ExprNode* literal = strlen_literal(node)) {
        const std::string& bytes = literal->literal->bytes;
        const std::size_t end = bytes.find('\0');
        const auto length = static_cast<std::int32_t>(end == std::string::npos ? bytes.size() : end);
        if (literal->literal->use_count > 0) --literal->literal->use_count;
        Type* type = node->type;
        make_int_constant(node, length);
        node->type = type;
        return;
      }
      const ExprNode* callee = node->left;
      if (callee != nullptr && callee->is_leaf() && callee->symbol != nullptr &&
          (callee->symbol->space & space::INLINE) != 0 && callee->symbol->has(mark::INLINE_BODY) &&
          callee->symbol->value != 0)
        parser_.diagnostics.report("invalid inline function usage");
    }
    fold_expression(node->right);
    fold_expression(node->middle);
    node = node->left;
  }
}

}  // namespace parser
