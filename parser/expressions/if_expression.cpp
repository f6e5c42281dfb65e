// "#if" and "#elif" operands are read as constant expressions of the
// parser itself, from the prepared operand list instead of the input.
#include "parser/if_expression.h"
#include "parser/parser.h"

namespace parser {

IfEvaluation evaluate_if_expression(Parser& parser, const TokenList& operand) {
  TokenStream::OperandSource source(parser.tokens, operand);
  const ConstantValue value = parser.expressions.parse_constant_expression(ConstantMode::preprocessor);
  IfEvaluation result;
  const bool complete = source.finish();
  if (!value.present) return result;
  result.nonzero = value.value != 0;
  result.status = complete ? IfEvaluation::Status::value : IfEvaluation::Status::incomplete;
  return result;
}

}  // namespace parser
