// Loop canonicalisation while loops are parsed: a while loop between the
// assignment of its variable and a += or -= of it becomes a for loop, and
// assignments at the start of a loop body whose values the loop never
// changes move in front of the loop.
#pragma once

#include <cstdint>

#include "parser/records/records.h"

namespace parser {

struct Parser;

class LoopCanonicalisation {
 public:
  explicit LoopCanonicalisation(Parser& parser) : parser_(parser) {}
  LoopCanonicalisation(const LoopCanonicalisation&) = delete;
  LoopCanonicalisation& operator=(const LoopCanonicalisation&) = delete;

  // For a while loop whose previous statement in the block is an
  // expression statement: true when the loop became a for loop.
  bool canonicalize_for_loop(StmtNode* loop, StmtNode* previous);
  // For a do loop, a for loop, and a while loop made a for loop; marker:
  // the assignment counter when the loop's body began. Returns the loop
  // itself when a do loop was wrapped in a block (the statement given then
  // is that block), else null.
  StmtNode* hoist_loop_assignments(StmtNode* loop, std::uint32_t marker);

 private:
  // An assignment (or a comma list of them) that may run once before the
  // loop; with commit, its variable counts as assigned before the loop.
  bool hoistable_assignments(ExprNode* expression, std::uint32_t marker, bool commit, const ExprNode* test);
  bool invariant_expression(ExprNode* expression, std::uint32_t marker, bool commit);
  bool expression_uses(const Symbol* symbol, const ExprNode* expression) const;
  void append_to_comma_list(ExprNode*& place, ExprNode* expression);

  Parser& parser_;
  // The loop being rewritten has no call, no store through a pointer and
  // no assembly.
  bool memory_is_stable_ = false;
};

}  // namespace parser
