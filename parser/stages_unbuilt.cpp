// The stages whose parts of the parser are not built yet. Each one either
// does what it honestly can, or ends the run with a message that names what
// is missing; none of them writes output that would only look right.
#include "parser/parser.h"
#include "parser/stages.h"

namespace parser {

bool define_external_object(Parser& parser, Symbol& symbol) {
  return parser.initialisers.define_external_object(symbol);
}

// Prototypes are complete; a body needs the statement parser.
bool parse_function_definition(Parser& parser, Symbol& function, long) {
  TokenStream& tokens = parser.tokens;
  const Token& next = tokens.next_token();
  const bool identifier_list = function.type->parameters != nullptr && function.type->parameters->type == nullptr;
  const bool body = next.is(TokenKind::left_brace) ||
                    (identifier_list && !next.is(TokenKind::semicolon) && !next.is(TokenKind::comma));
  if (body) parser.diagnostics.fatal("function definitions are not available yet");
  tokens.unget_token();
  if (function.storage == StorageClass::none && !function.has(mark::WRITTEN))
    function.storage = StorageClass::extern_;
  return false;
}

}  // namespace parser
