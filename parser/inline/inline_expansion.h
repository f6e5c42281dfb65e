// In-line expansion of calls of @inline functions: each call is replaced
// by a fresh parse of the function's recorded body, placed in front of the
// statement that holds the call, and the call by a read of the variable
// that receives the result.
#pragma once

#include "parser/records/records.h"

namespace parser {

struct Parser;

class InlineExpansion {
 public:
  explicit InlineExpansion(Parser& parser) : parser_(parser) {}
  InlineExpansion(const InlineExpansion&) = delete;
  InlineExpansion& operator=(const InlineExpansion&) = delete;

  // Expands the calls waiting in the expression at the place: called for
  // every statement expression, loop test and step, if test, switch
  // selector and returned value. At statement level it acts only when
  // calls wait for expansion and no body is being recorded.
  void expand_inline_statement(ExprNode*& place, bool statement_level, bool value_used);

 private:
  Parser& parser_;
};

}  // namespace parser
