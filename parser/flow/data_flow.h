// Data flow over the tracked locals of a function body, between parsing
// and lowering: where each local is live, reads before any assignment,
// stores never read, and locals whose lifetimes never overlap sharing one
// frame slot.
#pragma once

#include "parser/records/records.h"

namespace parser {

struct Parser;

class DataFlow {
 public:
  explicit DataFlow(Parser& parser) : parser_(parser) {}
  DataFlow(const DataFlow&) = delete;
  DataFlow& operator=(const DataFlow&) = delete;

  // Called for every function body that is written, before it is lowered
  // (left out with -ns).
  void analyse_function_flow(StmtNode* body);

 private:
  Parser& parser_;
};

}  // namespace parser
