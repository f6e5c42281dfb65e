// Late folding of expressions. For now it reports the divisions by a
// constant zero that the checkers marked; the narrowing of accesses to the
// width a value needs comes with the lowering of function bodies.
#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

void Expressions::fold_expression(ExprNode* node, unsigned demand) {
  // Accesses are not narrowed to the demand yet: every value is computed
  // whole, which is correct, only wider than needed.
  static_cast<void>(demand);
  // Walks the left spines in a loop, so a long chain of operators costs no
  // stack.
  while (node != nullptr) {
    if (node->is_leaf()) {
      if (node->has_leaf(leaf::ZERO_DIVISOR | leaf::ZERO_MODULUS) && node->place != nullptr) {
        const TokenStream::MessagePlace place(parser_.tokens, *node->place);
        parser_.diagnostics.report(node->has_leaf(leaf::ZERO_DIVISOR) ? "zero divide" : "zero modulus");
      }
      return;
    }
    fold_expression(node->right);
    fold_expression(node->middle);
    node = node->left;
  }
}

}  // namespace parser
