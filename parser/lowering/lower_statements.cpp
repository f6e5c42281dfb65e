// Lowering of statements: expressions folded, loops that never run and
// "if" statements with a constant test reduced.
#include "parser/lowering/lowering.h"

#include "parser/initialisers/data_output.h"
#include "parser/parser.h"

namespace parser {

namespace {

bool is_constant_zero(const ExprNode* test) { return Expressions::is_int_constant(test) && test->value == 0; }

bool is_constant_true(const ExprNode* test) { return Expressions::is_int_constant(test) && test->value != 0; }

bool carries_label(const StmtNode* statement) {
  // A case label counts too: the switch around jumps to it.
  return statement != nullptr && (statement->flags & (stmt::HAS_LABEL | stmt::CASE_TARGET)) != 0;
}

// The expression that counts of a comma or an in-line expansion: its last.
ExprNode* last_expression(ExprNode* expression) {
  while (expression != nullptr && (expression->op == ExprOp::comma || expression->op == ExprOp::inline_wrapper))
    expression = expression->right;
  return expression;
}

}  // namespace

DataOutput& Lowering::data_output() {
  if (output == nullptr) parser_.diagnostics.fatal("intermediate code is not available yet");
  return *output;
}

void Lowering::fold(ExprNode* expression, unsigned demand) {
  if (expression != nullptr) parser_.expressions.fold_expression(expression, demand);
}

void Lowering::reduce(StmtNode* statement, ExprNode* expression, StmtNode* body) {
  statement->kind = StmtKind::reduced;
  statement->expr = expression;
  statement->body = body;
  statement->else_part = nullptr;
  statement->init = nullptr;
  statement->step = nullptr;
}

void Lowering::reset_function_counters(StmtNode* body) {
  local_offset = 0;
  lowest_local_offset = 0;
  parser_.expressions.clear_known_values();
  if (body == nullptr) return;
  for (Symbol* symbol = body->locals; symbol != nullptr; symbol = symbol->next)
    if (symbol->storage == StorageClass::register_parameter) symbol->storage = StorageClass::parameter;
}

void Lowering::lower_statement(StmtNode* statement) {
  if (statement == nullptr) return;
  switch (statement->kind) {
    case StmtKind::expression:
      lower_expression_statement(statement);
      break;
    case StmtKind::block:
      lower_block(statement);
      break;
    case StmtKind::do_:
      fold(statement->expr);
      lower_statement(statement->body);
      break;
    case StmtKind::for_:
      lower_for(statement);
      break;
    case StmtKind::goto_:
      fold(statement->expr);
      break;
    case StmtKind::if_:
      lower_if(statement);
      break;
    case StmtKind::return_: {
      // A char result needs only its low byte.
      const Type* result = return_type != nullptr ? integer_type_of(return_type) : nullptr;
      const bool byte = result != nullptr && (result->is(TypeKind::char_) || result->is(TypeKind::unsigned_char));
      fold(statement->expr, byte ? code(result->kind) : 0);
      break;
    }
    case StmtKind::switch_:
      lower_switch(statement);
      break;
    case StmtKind::while_:
      fold(statement->expr);
      if (is_constant_zero(statement->expr))
        reduce(statement, nullptr, nullptr);
      else
        lower_statement(statement->body);
      break;
    default:
      break;
  }
}

void Lowering::lower_statement_chain(ExprNode* prefix) {
  // Earlier statements hang on the left: the chain is walked down its
  // left spine and lowered on the way back, first to last.
  std::vector<ExprNode*> holders;
  for (ExprNode* link = prefix; link != nullptr; link = link->left) {
    if (link->statement != nullptr) {
      holders.push_back(link);
      break;
    }
    if (link->right != nullptr) holders.push_back(link->right);
  }
  for (auto it = holders.rbegin(); it != holders.rend(); ++it) lower_statement((*it)->statement);
}

void Lowering::lower_expression_statement(StmtNode* statement) {
  ExprNode* expression = statement->expr;
  if (expression == nullptr) return;
  // The initialisation of a local that is never read: only its value
  // stays, for what computing it does.
  const ExprNode* target = expression->left;
  if (expression->op == ExprOp::assign && target != nullptr && target->is_leaf() &&
      target->has_leaf(leaf::INIT_TARGET) && target->symbol != nullptr && !target->symbol->has(mark::USED)) {
    statement->expr = expression->right;
    fold(statement->expr);
    return;
  }
  // An assignment right before a plain while loop becomes the loop's
  // initialisation: the loop is then a for whose first test may be known.
  StmtNode* loop = statement->next;
  if (is_assignment(expression->op) && loop != nullptr && loop->kind == StmtKind::while_ && !carries_label(loop) &&
      (loop->flags & stmt::SKIPPED) == 0) {
    loop->kind = StmtKind::for_;
    loop->init = expression;
    loop->step = nullptr;
    loop->sep1_line = statement->line;
    loop->sep1_column = statement->column > 0 ? statement->column - 1 : 0;
    loop->sep2_line = statement->end_line;
    loop->sep2_column = statement->end_column;
    statement->expr = nullptr;
    return;
  }
  fold(expression);
}

void Lowering::lower_for(StmtNode* statement) {
  fold(statement->init);
  fold(statement->expr);
  if (statement->init != nullptr && statement->expr != nullptr) {
    switch (first_loop_test(statement->init, statement->expr)) {
      case 1:
        statement->expr = parser_.expressions.make_constant(0, parser_.records.predefined(BasicType::int_));
        break;
      case 2:
        statement->expr->node_flags |= node::HOLDS_ON_ENTRY;
        break;
      default:
        break;
    }
  }
  if (is_constant_zero(statement->expr)) {
    // The loop never runs: what stays is its initialisation.
    if (statement->init != nullptr) {
      ExprNode* initialisation = statement->init;
      reduce(statement, nullptr, nullptr);
      statement->kind = StmtKind::expression;
      statement->expr = initialisation;
    } else {
      reduce(statement, nullptr, nullptr);
    }
    return;
  }
  lower_statement(statement->body);
  fold(statement->step);
}

int Lowering::first_loop_test(ExprNode* initialisation, ExprNode* test) {
  if (test->has_node(node::HOLDS_ON_ENTRY)) return 2;
  const ExprNode* start = last_expression(initialisation);
  const ExprNode* comparison = last_expression(test);
  if (start == nullptr || comparison == nullptr) return 0;
  if (start->op != ExprOp::assign || !Expressions::is_int_constant(start->right)) return 0;
  if (!is_comparison(comparison->op) || !Expressions::is_int_constant(comparison->right)) return 0;
  Expressions& expressions = parser_.expressions;
  if (!expressions.same_expression(start->left, comparison->left, true)) return 0;
  Type* variable = integer_type_of(start->left->type);
  if (code(variable->kind) > 75) return 0;
  // The comparison of the first round, on copies.
  ExprNode* first = parser_.records.new_expr_node(comparison->op);
  first->left = expressions.convert_to_type(expressions.make_constant(start->right->value, start->right->type),
                                            variable);
  first->right = expressions.make_constant(comparison->right->value, comparison->right->type);
  const ExprNode* result = expressions.check_binary(first);
  if (!Expressions::is_int_constant(result)) return 0;
  return result->value != 0 ? 2 : 1;
}

void Lowering::lower_if(StmtNode* statement) {
  fold(statement->expr);
  if (is_constant_true(statement->expr) && !carries_label(statement->else_part)) {
    reduce(statement, nullptr, statement->body);
  } else if (is_constant_zero(statement->expr) && !carries_label(statement->body)) {
    reduce(statement, nullptr, statement->else_part);
  }
  lower_statement(statement->body);
  lower_statement(statement->else_part);
}

void Lowering::lower_switch(StmtNode* statement) {
  fold(statement->expr);
  lower_statement(statement->body);
  if (statement->cases != nullptr) {
    simplify_switch(statement, statement->expr);
    return;
  }
  // No case and no default: nothing of the body is ever run.
  ExprNode* selector = statement->expr;
  reduce(statement, nullptr, nullptr);
  statement->kind = StmtKind::expression;
  statement->expr = selector != nullptr && !parser_.expressions.is_pure(selector) ? selector : nullptr;
}

}  // namespace parser
