// In-line expansion. Definitions of @inline functions are refused before
// any call could wait for expansion (function_definitions.cpp), so no
// expression reaching here holds a call with a recorded body: the
// expression stays as it is.
#include "parser/inline/inline_expansion.h"

#include "parser/parser.h"

namespace parser {

void InlineExpansion::expand_inline_statement(ExprNode*& place, bool statement_level, bool value_used) {
  static_cast<void>(place);
  static_cast<void>(statement_level);
  static_cast<void>(value_used);
  static_cast<void>(parser_);
}

}  // namespace parser
