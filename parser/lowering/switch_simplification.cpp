// Switches whose outcome is known, or that have at most one case, become
// jumps or "if" statements.
#include "parser/lowering/lowering.h"
#include "parser/parser.h"

namespace parser {

namespace {

bool is_break(const Symbol* entry) {
  return entry->statement != nullptr && entry->statement->kind == StmtKind::break_;
}

void put_first(StmtNode* block, StmtNode* statement) {
  statement->next = block->body;
  block->body = statement;
}

}  // namespace

StmtNode* Lowering::new_goto_statement(const StmtNode& switch_statement) {
  StmtNode* jump = parser_.records.new_flow_node(StmtKind::goto_);
  jump->file = switch_statement.file;
  jump->line = switch_statement.line;
  jump->column = switch_statement.column;
  jump->end_line = switch_statement.end_line;
  jump->end_column = switch_statement.end_column;
  return jump;
}

void Lowering::simplify_switch(StmtNode* switch_statement, ExprNode* selector) {
  Expressions& expressions = parser_.expressions;
  if (selector->op == ExprOp::inline_wrapper && selector->right != nullptr) selector->type = selector->right->type;

  // A case value outside the range of a char selector compares in int.
  bool constant = Expressions::is_int_constant(selector);
  Symbol* match = nullptr;
  Symbol* fallback = nullptr;
  int cases = 0;
  for (Symbol* entry = switch_statement->cases; entry != nullptr; entry = entry->next) {
    if (entry->storage == StorageClass::default_label) {
      fallback = entry;
      continue;
    }
    ++cases;
    const std::int32_t value = entry->value;
    const TypeKind kind = integer_type_of(selector->type)->kind;
    if ((kind == TypeKind::char_ && (value < -128 || value > 127)) ||
        (kind == TypeKind::unsigned_char && (value < 0 || value > 255)))
      selector = expressions.convert_to_type(selector, parser_.records.predefined(BasicType::int_));
    if (!constant) continue;
    if (value < 0 && is_unsigned_kind(integer_type_of(selector->type)->kind))
      constant = false;
    else if (value == selector->value)
      match = entry;
  }
  switch_statement->expr = selector;

  StmtNode* body = switch_statement->body;
  const bool block = body != nullptr && body->kind == StmtKind::block;
  if (block) {
    // What stands before the first label is never reached.
    for (StmtNode* statement = body->body; statement != nullptr; statement = statement->next) {
      if ((statement->flags & (stmt::CASE_TARGET | stmt::HAS_LABEL)) != 0) break;
      statement->flags |= stmt::SKIPPED;
    }
  }
  ExprNode* effects = expressions.is_pure(selector) ? nullptr : selector;

  if (cases == 0) {
    // Only a default: the body runs as it stands; break leaves it.
    reduce(switch_statement, effects, body);
    return;
  }

  if (constant) {
    Symbol* target = match != nullptr ? match : fallback;
    if (target == nullptr) {
      reduce(switch_statement, nullptr, nullptr);
      switch_statement->kind = StmtKind::expression;
      return;
    }
    reduce(switch_statement, nullptr, body);
    if (!block) return;
    StmtNode* jump = new_goto_statement(*switch_statement);
    jump->target = target;
    put_first(body, jump);
    // Only the statements from the target on run, up to a break; a label
    // may be reached by a goto and starts them again.
    bool skipping = true;
    for (StmtNode* statement = jump->next; statement != nullptr; statement = statement->next) {
      if (statement == target->statement || (statement->flags & stmt::HAS_LABEL) != 0) skipping = false;
      if (skipping)
        statement->flags |= stmt::SKIPPED;
      else if (statement->kind == StmtKind::break_)
        skipping = true;
    }
    return;
  }

  // Cases that only leave the switch go, unless a default would run in
  // their place.
  if (fallback == nullptr || is_break(fallback)) {
    Symbol** place = &switch_statement->cases;
    while (*place != nullptr) {
      if (is_break(*place)) {
        if (*place == fallback) fallback = nullptr;
        if ((*place)->storage == StorageClass::case_label) --cases;
        *place = (*place)->next;
      } else {
        place = &(*place)->next;
      }
    }
  }
  if (switch_statement->cases == nullptr) {
    reduce(switch_statement, nullptr, nullptr);
    switch_statement->kind = StmtKind::expression;
    switch_statement->expr = effects;
    return;
  }
  if (cases != 1 || selector->op == ExprOp::inline_wrapper) return;

  // One case: an "if" on the selector; break still leaves it.
  Symbol* only = switch_statement->cases;
  while (only->storage != StorageClass::case_label) only = only->next;
  const bool is_unsigned = is_unsigned_kind(integer_type_of(selector->type)->kind);
  ExprNode* test = parser_.records.new_expr_node(ExprOp::equal);
  test->left = selector;
  test->right =
      expressions.make_constant(only->value, parser_.records.predefined(is_unsigned ? BasicType::unsigned_int
                                                                                    : BasicType::int_));
  switch_statement->kind = StmtKind::if_;
  switch_statement->expr = expressions.check_binary(test);
  switch_statement->else_part = nullptr;
  if (fallback != nullptr) {
    StmtNode* to_default = new_goto_statement(*switch_statement);
    to_default->target = fallback;
    switch_statement->else_part = to_default;
  }
  if (!block && fallback == nullptr) return;
  StmtNode* to_case = new_goto_statement(*switch_statement);
  to_case->target = only;
  if (!block) {
    // A single statement gets a block to hold the jump before it.
    StmtNode* holder = parser_.records.new_flow_node(StmtKind::block);
    copy_position(*holder, *body);
    holder->body = body;
    switch_statement->body = holder;
    body = holder;
  }
  put_first(body, to_case);
}

}  // namespace parser
