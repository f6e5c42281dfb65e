// Loop canonicalisation, while a loop is parsed. Both rewrites rely on the
// stamps of the assignment counter: every assignment to a named object
// stamps it with the next count, and every local remembers the count at its
// declaration; the marker is the count when the loop's body began.
//
// What keeps them sound: a while loop's last statement moves into the
// step only when nothing jumps to it (no label, no case, no continue); an
// assignment leaves a loop only when its value cannot change inside the
// loop, which the stamps show for named objects; memory that calls and
// stores through pointers may change is trusted only in a loop that has
// neither.
#include "parser/statements/loop_canonicalisation.h"

#include <vector>

#include "parser/parser.h"

namespace parser {

namespace {

bool carries_label(const StmtNode* statement) {
  return (statement->flags & (stmt::HAS_LABEL | stmt::CASE_TARGET)) != 0;
}

bool is_private_local(const Symbol* symbol) {
  return symbol != nullptr && is_automatic_class(symbol->storage) && !symbol->has(mark::ADDRESS_TAKEN) &&
         (symbol->space & space::VOLATILE) == 0;
}

// The value reads nothing but constants and automatic locals that no
// pointer reaches.
bool reads_only_private_locals(const ExprNode* expression) {
  if (expression == nullptr) return true;
  if (expression->is_leaf()) {
    if (!expression->has_leaf(leaf::NAMED)) return true;
    return expression->has_leaf(leaf::CONTENTS) && is_private_local(expression->symbol);
  }
  if (expression->op == ExprOp::indirect || expression->op == ExprOp::call ||
      expression->op == ExprOp::inline_wrapper)
    return false;
  return reads_only_private_locals(expression->left) && reads_only_private_locals(expression->middle) &&
         reads_only_private_locals(expression->right);
}

bool expression_touches_memory(const ExprNode* expression);

// A statement that calls, stores through a pointer or runs assembly.
bool statement_touches_memory(const StmtNode* statement) {
  for (; statement != nullptr; statement = statement->next) {
    if (statement->kind == StmtKind::assembly) return true;
    if (expression_touches_memory(statement->expr) || expression_touches_memory(statement->init) ||
        expression_touches_memory(statement->step))
      return true;
    if (statement->kind == StmtKind::break_ || statement->kind == StmtKind::continue_) continue;
    if (statement->kind != StmtKind::goto_ && statement_touches_memory(statement->body)) return true;
    // A block's else_part chains the blocks of the function.
    if (statement->kind != StmtKind::block && statement_touches_memory(statement->else_part)) return true;
  }
  return false;
}

bool expression_touches_memory(const ExprNode* expression) {
  if (expression == nullptr || expression->is_leaf()) return false;
  if (expression->op == ExprOp::call) return true;
  if (expression->op == ExprOp::inline_wrapper && expression->statement != nullptr)
    return statement_touches_memory(expression->statement);
  if (is_assignment(expression->op) && expression->left != nullptr && !expression->left->is_leaf()) return true;
  return expression_touches_memory(expression->left) || expression_touches_memory(expression->middle) ||
         expression_touches_memory(expression->right);
}

// A statement a jump from outside the loop may enter: a label or a case
// anywhere inside.
bool holds_label(const StmtNode* statement) {
  for (; statement != nullptr; statement = statement->next) {
    if (carries_label(statement)) return true;
    if (statement->kind == StmtKind::break_ || statement->kind == StmtKind::continue_ ||
        statement->kind == StmtKind::goto_)
      continue;
    if (holds_label(statement->body)) return true;
    if (statement->kind != StmtKind::block && holds_label(statement->else_part)) return true;
  }
  return false;
}

// Points the breaks and continues of a loop that moved into a copy at the
// copy.
void retarget_jumps(StmtNode* statement, const StmtNode* from, StmtNode* to) {
  for (; statement != nullptr; statement = statement->next) {
    if (statement->kind == StmtKind::break_ || statement->kind == StmtKind::continue_) {
      if (statement->body == from) statement->body = to;
      continue;
    }
    if (statement->kind == StmtKind::goto_) continue;
    retarget_jumps(statement->body, from, to);
    if (statement->kind != StmtKind::block) retarget_jumps(statement->else_part, from, to);
  }
}

}  // namespace

bool LoopCanonicalisation::canonicalize_for_loop(StmtNode* loop, StmtNode* previous) {
  Expressions& expressions = parser_.expressions;
  ExprNode* start = previous->expr;
  if (start == nullptr || start->op != ExprOp::assign || (previous->flags & stmt::SKIPPED) != 0) return false;
  // A jump to the loop itself (a label or a case) must not run the
  // assignment that would become its initialisation.
  if ((loop->flags & stmt::CONTINUE_USED) != 0 || carries_label(loop) || loop->body == nullptr) return false;
  // The last statement of the body, and the one before it.
  StmtNode* last = loop->body;
  StmtNode* before = nullptr;
  if (last->kind == StmtKind::block) {
    before = last;
    last = last->body;
    if (last == nullptr) return false;
    while (last->next != nullptr) {
      before = last;
      last = last->next;
    }
  }
  if (last->kind != StmtKind::expression || carries_label(last) || (last->flags & stmt::SKIPPED) != 0) return false;
  ExprNode* step = last->expr;
  if (step == nullptr || (step->op != ExprOp::add_assign && step->op != ExprOp::subtract_assign)) return false;
  if (!expressions.same_expression(step->left, start->left, true)) return false;

  loop->kind = StmtKind::for_;
  loop->init = start;
  previous->expr = nullptr;
  loop->step = step;
  if (last == loop->body) {
    last->expr = nullptr;
  } else if (before == loop->body) {
    before->body = nullptr;
  } else {
    before->next = nullptr;
  }
  loop->sep1_line = loop->line;
  loop->sep1_column = loop->column;
  loop->line = previous->line;
  loop->column = previous->column;
  loop->sep2_line = last->line;
  loop->sep2_column = last->column;
  return true;
}

bool LoopCanonicalisation::expression_uses(const Symbol* symbol, const ExprNode* expression) const {
  if (expression == nullptr) return false;
  if (expression->op == ExprOp::inline_wrapper) return true;
  if (expression->is_leaf()) return expression->has_leaf(leaf::NAMED) && expression->symbol == symbol;
  return expression_uses(symbol, expression->left) || expression_uses(symbol, expression->middle) ||
         expression_uses(symbol, expression->right);
}

bool LoopCanonicalisation::invariant_expression(ExprNode* expression, std::uint32_t marker, bool commit) {
  if (expression == nullptr) return true;
  if (expression->is_leaf()) {
    if (!expression->has_leaf(leaf::NAMED) || expression->symbol == nullptr) return true;
    Symbol* symbol = expression->symbol;
    if ((symbol->space & space::VOLATILE) != 0 || symbol->has(mark::ADDRESS_TAKEN) || symbol->assign_stamp >= marker)
      return false;
    if (commit) symbol->use_count = static_cast<std::uint16_t>(symbol->use_count > 2 ? symbol->use_count - 2 : 0);
    return true;
  }
  switch (expression->op) {
    case ExprOp::assign:
      return hoistable_assignments(expression, marker, commit, nullptr);
    case ExprOp::comma:
      return hoistable_assignments(expression->left, marker, commit, nullptr) &&
             hoistable_assignments(expression->right, marker, commit, nullptr);
    case ExprOp::call:
    case ExprOp::inline_wrapper:
    case ExprOp::post_increment:
    case ExprOp::post_decrement:
      return false;
    default:
      if (is_compound_assignment(expression->op)) return false;
      return invariant_expression(expression->left, marker, commit) &&
             invariant_expression(expression->middle, marker, commit) &&
             invariant_expression(expression->right, marker, commit);
  }
}

bool LoopCanonicalisation::hoistable_assignments(ExprNode* expression, std::uint32_t marker, bool commit,
                                                 const ExprNode* test) {
  if (expression == nullptr) return false;
  if (expression->op == ExprOp::comma)
    return hoistable_assignments(expression->left, marker, commit, test) &&
           hoistable_assignments(expression->right, marker, commit, test);
  if (expression->op != ExprOp::assign) return false;
  ExprNode* target = expression->left;
  if (target == nullptr || !target->is_leaf() || !target->has_leaf(leaf::NAMED) || target->symbol == nullptr)
    return false;
  Symbol* variable = target->symbol;
  if ((variable->space & space::VOLATILE) != 0 || variable->has(mark::ADDRESS_TAKEN)) return false;
  if (variable->prev_assign_stamp >= marker || variable->aux_word >= marker) return false;
  if (!commit && test != nullptr && expression_uses(variable, test)) return false;
  // Memory that a call or a store through a pointer may change is
  // trusted only in a loop that has neither.
  if (!memory_is_stable_ && (!is_private_local(variable) || !reads_only_private_locals(expression->right)))
    return false;
  if (!invariant_expression(expression->right, marker, commit)) return false;
  if (commit) {
    variable->assign_stamp = marker - 1;
    variable->use_count = static_cast<std::uint16_t>(variable->use_count > 2 ? variable->use_count - 2 : 0);
  }
  return true;
}

void LoopCanonicalisation::append_to_comma_list(ExprNode*& place, ExprNode* expression) {
  if (place == nullptr) {
    place = expression;
    return;
  }
  ExprNode** end = &place;
  while ((*end)->op == ExprOp::comma) end = &(*end)->right;
  ExprNode* comma = parser_.records.new_expr_node(ExprOp::comma);
  comma->left = *end;
  comma->right = expression;
  comma->type = expression->type;
  *end = comma;
}

StmtNode* LoopCanonicalisation::hoist_loop_assignments(StmtNode* loop, std::uint32_t marker) {
  const bool is_for = loop->kind == StmtKind::for_;
  if (is_for) {
    if (loop->expr == nullptr || loop->init == nullptr) return nullptr;
    if (parser_.lowering.first_loop_test(loop->init, loop->expr) != 2) return nullptr;
  } else if (loop->kind != StmtKind::do_ || carries_label(loop)) {
    // A do loop that a jump enters keeps its form: the jump must still
    // run the assignments.
    return nullptr;
  }
  // A jump into the body would skip the assignments that moved out.
  if (loop->body == nullptr || holds_label(loop->body)) return nullptr;
  memory_is_stable_ = !expression_touches_memory(loop->expr) && !expression_touches_memory(loop->step) &&
                      !statement_touches_memory(loop->body->kind == StmtKind::block ? loop->body->body : loop->body);
  const ExprNode* test = is_for ? loop->expr : nullptr;

  // The leading statements that qualify, each committed at once.
  const bool block_body = loop->body->kind == StmtKind::block;
  StmtNode* first = block_body ? loop->body->body : loop->body;
  StmtNode* rest = first;
  std::vector<StmtNode*> moved;
  while (rest != nullptr) {
    if (rest->kind != StmtKind::expression || carries_label(rest) || (rest->flags & stmt::SKIPPED) != 0) break;
    if (!hoistable_assignments(rest->expr, marker, false, test)) break;
    hoistable_assignments(rest->expr, marker, true, test);
    moved.push_back(rest);
    rest = block_body ? rest->next : nullptr;
  }
  if (moved.empty()) return nullptr;

  if (is_for) {
    // The test held on entry and the moved assignments do not touch it.
    loop->expr->node_flags |= node::HOLDS_ON_ENTRY;
    for (StmtNode* statement : moved) append_to_comma_list(loop->init, statement->expr);
    if (block_body)
      loop->body->body = rest;
    else
      loop->body->expr = nullptr;
    return nullptr;
  }

  // A do loop: the statement becomes a block of the moved assignments and
  // a copy of the loop.
  RecordPools& records = parser_.records;
  StmtNode* copy = records.new_flow_node(StmtKind::do_);
  copy->expr = loop->expr;
  copy->body = loop->body;
  copy_position(*copy, *loop);
  copy->sep1_line = loop->sep1_line;
  copy->sep1_column = loop->sep1_column;
  copy->flags = loop->flags;
  copy->label = loop->label;
  if (block_body) {
    loop->body->body = rest;
  } else {
    StmtNode* empty = records.new_flow_node(StmtKind::expression);
    copy_position(*empty, *first);
    empty->flags = first->flags;
    copy->body = empty;
  }
  retarget_jumps(copy->body, loop, copy);
  for (std::size_t i = 0; i + 1 < moved.size(); ++i) moved[i]->next = moved[i + 1];
  moved.back()->next = copy;
  loop->kind = StmtKind::block;
  loop->expr = nullptr;
  loop->step = nullptr;
  loop->label = 0;
  loop->body = moved.front();
  loop->flags &= stmt::NO_FALLTHROUGH;
  loop->locals = nullptr;
  parser_.statements.chain_block(loop);
  return copy;
}

}  // namespace parser
