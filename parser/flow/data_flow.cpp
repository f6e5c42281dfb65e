// Data flow. No local is tracked yet: every local counts as live
// everywhere, every store stays, and every local keeps a slot of its own,
// which is correct code without the savings.
#include "parser/flow/data_flow.h"

#include "parser/parser.h"

namespace parser {

void DataFlow::analyse_function_flow(StmtNode* body) {
  static_cast<void>(body);
  static_cast<void>(parser_);
}

}  // namespace parser
