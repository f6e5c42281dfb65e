// Lowering of a function body before it is written: every automatic
// local gets its frame offset (the most used nearest to the frame base),
// bit locals are packed, locals never used are dropped, uninitialised
// local statics and local external references are written, every
// expression is folded, and control statements whose outcome is known are
// simplified: loops that never run, "if" with a constant test, switches
// with a constant selector or at most one case.
#pragma once

#include <cstdint>
#include <vector>

#include "parser/records/records.h"

namespace parser {

class DataOutput;
struct Parser;

class Lowering {
 public:
  explicit Lowering(Parser& parser) : parser_(parser) {}
  Lowering(const Lowering&) = delete;
  Lowering& operator=(const Lowering&) = delete;

  // Before a function body is lowered: its register parameters become
  // ordinary ones and the frame starts empty. The body's block holds the
  // parameters among its symbols.
  void reset_function_counters(StmtNode* body);
  // Lowers the statement and everything it holds.
  void lower_statement(StmtNode* statement);
  // Lowers each statement of an in-line prefix in order.
  void lower_statement_chain(ExprNode* prefix);

  // The symbols of a block in the order they are placed: by use count,
  // the most used first, equal counts (and every symbol with -s) in the
  // order of declaration.
  std::vector<Symbol*> order_locals_by_use(const StmtNode* block) const;
  // For a loop with both: 2 when the test holds for the initial value, 1
  // when it fails, 0 when that is not known.
  int first_loop_test(ExprNode* initialisation, ExprNode* test);
  void simplify_switch(StmtNode* switch_statement, ExprNode* selector);
  // A goto without expression at the switch's place.
  StmtNode* new_goto_statement(const StmtNode& switch_statement);
  // A register local becomes automatic.
  static void make_automatic(Symbol& symbol);

  // The lowest frame offset in use (locals lie below 0), and the lowest
  // one the function reached: its frame size.
  std::int32_t local_offset = 0;
  std::int32_t lowest_local_offset = 0;
  // The result type of the function being lowered (folding of returned
  // values).
  const Type* return_type = nullptr;
  // Where uninitialised local statics and local external references go.
  // Null until the intermediate-code writer is attached: lowering a body
  // that needs it then ends the run with a message.
  DataOutput* output = nullptr;

 private:
  void lower_block(StmtNode* block);
  void place_locals(StmtNode* block);
  void lower_expression_statement(StmtNode* statement);
  void lower_for(StmtNode* statement);
  void lower_if(StmtNode* statement);
  void lower_switch(StmtNode* statement);
  // Folds the expression; demand: the kind whose width is all that is
  // needed of its value, 0 for the whole value.
  void fold(ExprNode* expression, unsigned demand = 0);
  DataOutput& data_output();
  // A statement reduced to an optional expression and an optional body.
  static void reduce(StmtNode* statement, ExprNode* expression, StmtNode* body);

  Parser& parser_;
};

}  // namespace parser
