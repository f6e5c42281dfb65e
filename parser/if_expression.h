// The value of a "#if" or "#elif" operand. The operand comes prepared:
// macro-expanded, "defined" replaced, every other name a number (or kept
// inside "sizeof(...)"), and the line's end made a ";" token.
#pragma once

#include "parser/pp_token.h"

namespace parser {

struct Parser;

struct IfEvaluation {
  enum class Status {
    value,       // an expression that ends at the ";"
    bad,         // no expression could be read
    incomplete,  // an expression that does not end at the ";"
  };
  Status status = Status::bad;
  bool nonzero = false;  // the value read, also for an incomplete operand
};

// Evaluates the operand as an integer constant expression with the
// target's types (int 16 bits, long 32 bits).
IfEvaluation evaluate_if_expression(Parser& parser, const TokenList& operand);

}  // namespace parser
