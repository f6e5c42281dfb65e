// The stages that the file-scope declarations hand a declarator on to.
#include "parser/parser.h"
#include "parser/stages.h"

namespace parser {

bool define_external_object(Parser& parser, Symbol& symbol) {
  return parser.initialisers.define_external_object(symbol);
}

ExprNode* parse_declaration_initializer(Parser& parser, Symbol& symbol) {
  return parser.initialisers.parse_declaration_initializer(symbol);
}

}  // namespace parser
