// In-line expansion: calls of @inline functions with a recorded body are
// replaced, statement by statement, by a block parsed afresh from the
// body's tokens, run before the statement; the call becomes a read of the
// variable that received the result.
#include "parser/inline/inline_expansion.h"

#include <string>

#include "parser/parser.h"

namespace parser {

namespace {

// Mode bits of expand_inline_calls.
constexpr unsigned VALUE_USED = 0x1;
// Marks an operand that runs only when another one says so. Statements in the prefix run
// regardless, so under this bit expand_call refuses to expand and returns false.
constexpr unsigned CONDITIONAL = 0x2;

// Recognises temporaries by the prefix that inline_temporary gives them; a C identifier cannot
// contain a dot, so a variable of the program does not match.
bool is_temporary(const Symbol* symbol) {
  return symbol->name != nullptr && symbol->name->text.rfind(".temp_", 0) == 0;
}

// Expansion may duplicate a read of the assignment target. For a volatile object that would be an
// extra access, so expand_call asks here first.
bool is_volatile_read(const ExprNode* leaf_node) {
  return leaf_node->has_leaf(leaf::CONTENTS) && leaf_node->symbol != nullptr &&
         (leaf_node->symbol->space & space::VOLATILE) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Recording of bodies

void InlineExpansion::start_recording(Symbol& function) {
  // In mode 1 expand_inline_statement returns at once at statement level, so calls inside a body
  // being recorded are left alone.
  inline_mode = 1;
  function.flags |= mark::INLINE_BODY;
  // Zero means no finished body: inline_callee rejects it even though INLINE_BODY is already set,
  // which covers a call of the function inside its own body.
  function.value = 0;
  parser_.tokens.start_recording(bodies_.emplace_back());
}

// Stores the one-based index of the body: after the third recording value is 3 and expand_call
// replays bodies_[2]. This relies on no other recording having started since start_recording.
void InlineExpansion::finish_recording(Symbol& function) {
  parser_.tokens.stop_recording();
  inline_mode = 0;
  function.value = static_cast<std::int32_t>(bodies_.size());
}

// The entry made by start_recording stays in bodies_, so the indexes of other functions remain
// valid; the function's value stays 0 and its calls are not expanded.
void InlineExpansion::abandon_recording() {
  if (parser_.tokens.recording()) parser_.tokens.stop_recording();
  inline_mode = 0;
}

// Drops what belongs to one function. The label chain is lost here, so whoever needs
// expansion_labels must read it before this call.
void InlineExpansion::end_function() {
  temporaries_in_use_.clear();
  expanding_.clear();
  inline_depth_ = 0;
  inline_result = nullptr;
  inline_exit_label = nullptr;
  expansion_labels = nullptr;
}

// ---------------------------------------------------------------------------
// Small pieces

ExprNode* InlineExpansion::read_of(const ExprNode* leaf_node) {
  ExprNode* copy = parser_.records.new_expr_node(ExprOp::leaf);
  *copy = *leaf_node;
  // The copy is an ordinary read or target, even when the leaf it came from was the target of an
  // initialisation.
  copy->leaf_flags &= static_cast<std::uint8_t>(~leaf::INIT_TARGET);
  return copy;
}

// At the top of a statement null means that nothing is left to evaluate. Inside a larger
// expression the parent still needs an operand, so a constant 0 fills the place.
ExprNode* InlineExpansion::no_value(bool top) {
  return top ? nullptr : parser_.expressions.make_int_constant(nullptr, 0);
}

bool InlineExpansion::has_side_effects(const ExprNode* expression) const {
  return expression != nullptr && !parser_.expressions.is_pure(expression);
}

// Gives the statement the position of the current token, with a negative column stored as 0. The
// expression may be null: expand_logical and expand_conditional use the result as a shell that
// they turn into an if.
StmtNode* InlineExpansion::expression_statement(ExprNode* expression) {
  StmtNode* statement = parser_.records.new_flow_node(StmtKind::expression);
  const Token at = parser_.tokens.copy_current_token();
  statement->file = parser_.input.current_file();
  statement->line = at.line;
  statement->column = at.column < 0 ? 0 : at.column;
  statement->end_line = statement->line;
  statement->end_column = statement->column;
  statement->expr = expression;
  return statement;
}

// Builds the prefix as a tree leaning left: statements S1, S2, S3 become ((S1, S2), S3). Visiting
// left before right gives the order of execution, so callers must append in that order.
ExprNode* InlineExpansion::append_statement(ExprNode* prefix, StmtNode* statement) {
  ExprNode* holder = parser_.records.new_expr_node(ExprOp::inline_wrapper);
  holder->statement = statement;
  if (prefix == nullptr) return holder;
  ExprNode* pair = parser_.records.new_expr_node(ExprOp::inline_wrapper);
  pair->left = prefix;
  pair->right = holder;
  return pair;
}

// Returns a read of a temporary that nothing else in the current statement uses. The caller must
// go through read_of for further uses, so that each place in the tree has its own node.
ExprNode* InlineExpansion::inline_temporary(Type* type) {
  Declarations& declarations = parser_.declarations;
  // The search stops at the symbols outside the function, so it covers the open blocks of the
  // caller and of bodies being expanded.
  const Symbol* const outside = parser_.statements.function_scope;
  // A free temporary of the type visible here: its slot lives at least as
  // long as the statement.
  Symbol* found = nullptr;
  for (Symbol* symbol = declarations.ordinary_scope; symbol != nullptr && symbol != outside && found == nullptr;
       symbol = symbol->next) {
    if (!is_temporary(symbol) || !parser_.types.same_type(symbol->type, type)) continue;
    bool in_use = false;
    // A temporary handed out earlier in this statement may still be waiting to be read: in f(1) +
    // g(2) with equal result types, the second call must not overwrite the first result.
    for (const Symbol* taken : temporaries_in_use_) in_use = in_use || taken == symbol;
    if (!in_use) found = symbol;
  }
  if (found == nullptr) {
    // The counter is not reset in end_function, so names stay distinct across functions.
    const std::string name = ".temp_" + std::to_string(++temporary_counter_) + ".";
    found = parser_.records.new_symbol(declarations.ordinary_scope, &parser_.names.intern_name(name),
                                       StorageClass::auto_, type);
    found->flags = mark::DECLARED | mark::USED | mark::ASSIGNED;
    found->aux_word = parser_.expressions.assignment_counter;
    found->space = parser_.spaces.apply_default_space(0, StorageClass::auto_, type->kind);
  }
  // Stays reserved until the outermost expand_inline_statement finishes and clears the list.
  temporaries_in_use_.push_back(found);
  found->add_uses(1);
  ExprNode* read = parser_.records.new_expr_node(ExprOp::leaf);
  read->leaf_flags = leaf::CONTENTS | leaf::NAMED;
  read->symbol = found;
  read->type = type;
  return read;
}

StmtNode* InlineExpansion::assign_to_temporary(ExprNode* temporary, ExprNode* value) {
  Expressions& expressions = parser_.expressions;
  const TypeRules& types = parser_.types;
  // A wider value is converted explicitly before the assignment is checked, such as a four-byte
  // value for a two-byte temporary. Aggregates and values that fit go to check_assignment as they
  // are.
  if (value->type != nullptr && temporary->type != nullptr && !is_aggregate_kind(value->type->kind) &&
      TypeRules::quiet_size(value->type) > TypeRules::quiet_size(temporary->type))
    value = expressions.convert_to_type(value, temporary->type);
  static_cast<void>(types);
  ExprNode* assignment = parser_.records.new_expr_node(ExprOp::assign);
  // A copy, because callers pass the same temporary for both branches of an if and read it again
  // afterwards.
  assignment->left = read_of(temporary);
  assignment->right = value;
  assignment->type = temporary->type;
  return expression_statement(expressions.check_assignment(assignment));
}

// Returns the function when the call names it directly and its body can be replayed, else null,
// which makes expand_call treat the call as an ordinary one.
Symbol* InlineExpansion::inline_callee(const ExprNode* call) const {
  if (call == nullptr || call->op != ExprOp::call) return nullptr;
  const ExprNode* callee = call->left;
  // The function's name decays to its address.
  if (callee == nullptr || !callee->is_leaf() || !callee->has_leaf(leaf::NAMED)) return nullptr;
  Symbol* function = callee->symbol;
  if (function == nullptr || (function->space & space::INLINE) == 0 || !function->has(mark::INLINE_BODY) ||
      function->value <= 0 || static_cast<std::size_t>(function->value) > bodies_.size())
    return nullptr;
  return function;
}

// Looks without changing anything, so the comma case can decide on the order of evaluation before
// it expands.
bool InlineExpansion::holds_inline_call(const ExprNode* expression) const {
  if (expression == nullptr) return false;
  if (inline_callee(expression) != nullptr) return true;
  if (expression->is_leaf()) return false;
  return holds_inline_call(expression->left) || holds_inline_call(expression->middle) ||
         holds_inline_call(expression->right);
}

// Hides the caller's locals and tags so that names in the body find the file-scope objects: a
// global x used by the body is not captured by a local x at the call. Symbols already hidden are
// left out of the result, so a nested expansion does not reveal what an outer one still hides.
std::vector<Symbol*> InlineExpansion::hide_caller_names() {
  std::vector<Symbol*> hidden;
  const auto hide = [&](Symbol* first, const Symbol* outside) {
    for (Symbol* symbol = first; symbol != nullptr && symbol != outside; symbol = symbol->next) {
      if (symbol->has(mark::HIDDEN)) continue;
      symbol->flags |= mark::HIDDEN;
      hidden.push_back(symbol);
    }
  };
  hide(parser_.declarations.ordinary_scope, parser_.statements.function_scope);
  hide(parser_.declarations.tag_scope, parser_.statements.function_tags);
  return hidden;
}

// ---------------------------------------------------------------------------
// Expansion

void InlineExpansion::expand_inline_statement(ExprNode*& place, bool statement_level, bool value_used) {
  if (place == nullptr) return;
  if (statement_level) {
    // Leaves before the depth is raised, which keeps the increment and the decrement at the end
    // paired.
    if (inline_mode == 1 || parser_.expressions.pending_inline_calls == 0) return;
    // Statements of a replayed body can enter here while an outer statement is still being
    // expanded; the depth tells the two apart.
    ++inline_depth_;
  }
  ExprNode* prefix = nullptr;
  ExprNode* expression = place;
  expand_inline_calls(expression, prefix, value_used ? VALUE_USED : 0, true);
  if (prefix != nullptr) {
    ExprNode* wrapper = parser_.records.new_expr_node(ExprOp::inline_wrapper);
    wrapper->left = prefix;
    wrapper->right = expression;
    // The expression is null when the statement was just a call whose value nobody needs; the
    // wrapper still gets a type, int.
    wrapper->type = expression != nullptr ? expression->type : parser_.records.predefined(BasicType::int_);
    place = wrapper;
  } else {
    place = expression;
  }
  // Temporaries are freed at the outermost statement only, since an inner one would release
  // results that the outer statement has yet to read.
  if (statement_level && --inline_depth_ == 0) temporaries_in_use_.clear();
}

// Expands calls in the order of evaluation, appending to the prefix and rewriting the place.
// Without CONDITIONAL it returns true. With CONDITIONAL it is a trial run that changes neither
// tree nor prefix; false means an inline call was found, and the caller must build an if statement
// and expand inside its branch.
bool InlineExpansion::expand_inline_calls(ExprNode*& place, ExprNode*& prefix, unsigned mode, bool top) {
  ExprNode* node = place;
  if (node == nullptr || node->is_leaf()) return true;
  const unsigned used = mode | VALUE_USED;
  switch (node->op) {
    case ExprOp::call:
      return expand_call(place, prefix, mode, top);
    case ExprOp::assign:
      // Handled together with the call, so that the body can store straight into the target
      // instead of going through a temporary.
      if (node->right != nullptr && node->right->op == ExprOp::call) return expand_call(place, prefix, mode, top);
      break;
    case ExprOp::logical_and:
    case ExprOp::logical_or:
      return expand_logical(place, prefix, mode);
    case ExprOp::conditional:
      return expand_conditional(place, prefix, mode, top);
    case ExprOp::inline_wrapper:
      // Already expanded; walking it again would gain nothing.
      return true;
    case ExprOp::comma: {
      const bool left = expand_inline_calls(node->left, prefix, used, false);
      if ((mode & CONDITIONAL) != 0 && !left) return false;
      // The left operand runs before any call on the right: when it has
      // effects it goes first into the prefix, ahead of the expansions.
      if ((mode & CONDITIONAL) == 0 && holds_inline_call(node->right)) {
        // For (a++, f(a)) the prefix becomes a++ and then the body of f, and the place a read of
        // the result. A left operand without effects is dropped, as its value is not used.
        if (has_side_effects(node->left)) prefix = append_statement(prefix, expression_statement(node->left));
        place = node->right;
        return expand_inline_calls(place, prefix, mode, top);
      }
      const bool right = expand_inline_calls(node->right, prefix, used, false);
      return (mode & CONDITIONAL) == 0 || right;
    }
    default:
      break;
  }
  const bool left = expand_inline_calls(node->left, prefix, used, false);
  // One inline call settles the answer of a trial run; the branch is walked again once it has its
  // if statement.
  if ((mode & CONDITIONAL) != 0 && !left) return false;
  if (node->right == nullptr) return true;
  const bool right = expand_inline_calls(node->right, prefix, used, false);
  return (mode & CONDITIONAL) == 0 || right;
}

// Works in a fixed order: arguments are expanded into the prefix, a place for the result is
// chosen, the parser state is set aside, the body is replayed into a block, the state is restored,
// and the block is appended. The place then becomes a read of the result.
bool InlineExpansion::expand_call(ExprNode*& place, ExprNode*& prefix, unsigned mode, bool top) {
  ExprNode* node = place;
  const bool assignment = node->op == ExprOp::assign;
  ExprNode* call = assignment ? node->right : node;
  const unsigned used = mode | VALUE_USED;
  Symbol* function = inline_callee(call);
  Diagnostics& diagnostics = parser_.diagnostics;

  if (function != nullptr) {
    // expanding_ lists the functions whose bodies are being replayed now. Meeting one again would
    // replay without end, so it is reported and the call stays in the tree.
    for (const Symbol* open : expanding_) {
      if (open == function) {
        diagnostics.report("invalid recursive inline function");
        return true;
      }
    }
    // Comes before the arguments are touched, since they too may run only conditionally.
    if ((mode & CONDITIONAL) != 0) return false;
  }
  bool all = true;
  if (assignment) all = expand_inline_calls(node->left, prefix, mode, false) && all;
  std::vector<ExprNode*> arguments;
  // Arguments are linked as (a, (b, c)): each argument node holds a value on the left and the rest
  // on the right, and the last may be a bare expression. The reference into the node lets an
  // expansion rewrite the argument in place before it is collected.
  for (ExprNode** slot = &call->right; *slot != nullptr;) {
    ExprNode*& argument = (*slot)->op == ExprOp::argument ? (*slot)->left : *slot;
    all = expand_inline_calls(argument, prefix, used, false) && all;
    arguments.push_back(argument);
    if ((*slot)->op != ExprOp::argument) break;
    slot = &(*slot)->right;
  }
  if (function == nullptr) {
    // An ordinary call stays, but the expression that yields its function may itself contain
    // inline calls.
    all = expand_inline_calls(call->left, prefix, used, false) && all;
    return (mode & CONDITIONAL) == 0 || all;
  }

  // Where the result goes: the target of the assignment when reading it
  // again has no effect, else a temporary.
  Statements& statements = parser_.statements;
  Expressions& expressions = parser_.expressions;
  Type* result_type = function->type->base;
  const bool returns_value = result_type != nullptr && !result_type->is(TypeKind::void_);
  ExprNode* result = nullptr;
  bool result_is_target = false;
  if (assignment && node->left->is_leaf() && !is_volatile_read(node->left)) {
    result = node->left;
    result_is_target = true;
  } else if (returns_value && (assignment || (mode & VALUE_USED) != 0)) {
    // A void function, or a call whose value is not needed, gets no temporary and result stays
    // null.
    result = inline_temporary(result_type);
  }

  // The state of the statement around the call.
  ExprNode* const saved_result = inline_result;
  // Replaying the body can expand further calls, which set these same fields. Each one saved here
  // must be restored after the replay, or the rest of the caller would be parsed with the callee's
  // state.
  InternedName* const saved_exit = inline_exit_label;
  const int saved_mode = inline_mode;
  Symbol* const saved_labels = statements.function_labels;
  Type* const saved_return_type = statements.current_return_type;
  Symbol** const saved_cases = statements.case_list;
  const std::uint16_t saved_space = parser_.spaces.current_function_space;

  statements.function_labels = nullptr;
  statements.current_return_type = result_type;
  // Cuts the body off from a switch around the call, so that a case label in it cannot join the
  // caller's list.
  statements.case_list = nullptr;
  parser_.spaces.current_function_space = function->space;
  inline_result = result;
  // A new label for each expansion: two calls of one function in the same caller must not share an
  // exit.
  inline_exit_label = &parser_.names.intern_name(".return_" + std::to_string(++return_counter_) + ".");
  // Differs from 1, so statements of the body that contain inline calls are expanded in turn.
  inline_mode = 2;
  // The body runs before the statement: what was known at its end is not
  // known there, and what the body stores is not known after it.
  expressions.clear_known_values();

  InlineBinding binding;
  binding.parameters = function->type->parameters;
  binding.arguments = std::move(arguments);
  StmtNode* block = parser_.records.new_flow_node(StmtKind::block);
  {
    const Token at = parser_.tokens.copy_current_token();
    block->file = parser_.input.current_file();
    block->line = at.line;
    block->column = at.column < 0 ? 0 : at.column;
  }
  // Must precede parse_block: symbols that the block adds afterwards, the bound parameters among
  // them, remain visible to the body.
  std::vector<Symbol*> hidden = hide_caller_names();
  expanding_.push_back(function);
  parser_.tokens.begin_replay(bodies_[static_cast<std::size_t>(function->value) - 1]);
  const bool saved_drop = diagnostics.drop_repeated_warnings;
  // The same tokens are parsed at each call, so a warning about the body would otherwise come up
  // again with every expansion.
  diagnostics.drop_repeated_warnings = true;
  statements.parse_block(nullptr, nullptr, block, &binding);
  diagnostics.drop_repeated_warnings = saved_drop;
  parser_.tokens.end_replay();
  expanding_.pop_back();
  for (Symbol* symbol : hidden) symbol->flags &= ~mark::HIDDEN;
  expressions.clear_known_values();

  // The labels of the body stay with the function.
  if (statements.function_labels != nullptr) {
    // Puts the new labels ahead of those collected earlier: A, B from this body and C from before
    // become A, B, C.
    Symbol* last = statements.function_labels;
    while (last->next != nullptr) last = last->next;
    last->next = expansion_labels;
    expansion_labels = statements.function_labels;
  }
  statements.function_labels = saved_labels;
  statements.current_return_type = saved_return_type;
  statements.case_list = saved_cases;
  parser_.spaces.current_function_space = saved_space;
  inline_result = saved_result;
  inline_exit_label = saved_exit;
  inline_mode = saved_mode;

  // Expansions of the arguments are already in the prefix and so run before this block.
  prefix = append_statement(prefix, block);
  if (assignment && !result_is_target) {
    // The target is stored once, after the body, from the temporary.
    node->right = result != nullptr ? read_of(result) : expressions.make_int_constant(nullptr, 0);
  } else if (result != nullptr && ((mode & VALUE_USED) != 0 || !top)) {
    // Also covers an assignment whose target received the result directly: y = (x = f()) reads x.
    // For a plain x = f(); the place becomes null instead, because the body has done the store.
    place = read_of(result);
  } else {
    place = no_value(top);
  }
  return true;
}

// Turns a && f() into: if (a) t = f(); else t = 0; followed by a test of t. For a || f() the
// condition is negated and the else part stores 1.
bool InlineExpansion::expand_logical(ExprNode*& place, ExprNode*& prefix, unsigned mode) {
  ExprNode* node = place;
  Expressions& expressions = parser_.expressions;
  const bool left = expand_inline_calls(node->left, prefix, mode | VALUE_USED, false);
  // A trial run over the right operand; the left one always runs and is expanded straight into the
  // prefix.
  const bool right = expand_inline_calls(node->right, prefix, mode | VALUE_USED | CONDITIONAL, false);
  // No inline call on the right: the operator stays as it is and keeps its own short-circuit.
  if (right) return (mode & CONDITIONAL) == 0 || left;
  // Inside an operand that is itself conditional nothing may be added to the prefix; the outermost
  // conditional operator builds its if first and expands this one within the branch.
  if ((mode & CONDITIONAL) != 0) return false;
  // The right operand runs only when the left one says so: an if statement
  // computes the value into a temporary.
  const bool is_or = node->op == ExprOp::logical_or;
  ExprNode* temporary = inline_temporary(parser_.records.predefined(BasicType::int_));
  StmtNode* choice = expression_statement(nullptr);
  choice->kind = StmtKind::if_;
  choice->expr = is_or ? expressions.negate_condition(node->left) : node->left;
  choice->body = assign_to_temporary(temporary, node->right);
  choice->else_part = assign_to_temporary(temporary, expressions.make_int_constant(nullptr, is_or ? 1 : 0));
  // Either branch may have run: nothing they stored is known after.
  expressions.clear_known_values();
  prefix = append_statement(prefix, choice);
  ExprNode* test = read_of(temporary);
  // The right operand may have left a value such as 5, while the operator yields a truth value, so
  // the place is a test and not a plain read.
  expressions.make_test_expression(test);
  place = test;
  // Expanded now that the assignment sits in its branch: the body of the call is wrapped into that
  // branch's expression, not the outer prefix. Passing false for statement level keeps the
  // temporary reserved.
  expand_inline_statement(choice->body->expr, false, false);
  return true;
}

// Turns c ? f() : 3 into: if (c) t = f(); else t = 3; and a read of t. When neither branch holds
// an inline call the operator is kept.
bool InlineExpansion::expand_conditional(ExprNode*& place, ExprNode*& prefix, unsigned mode, bool top) {
  ExprNode* node = place;
  Expressions& expressions = parser_.expressions;
  const bool test = expand_inline_calls(node->left, prefix, mode | VALUE_USED, false);
  const unsigned branch = mode | VALUE_USED | CONDITIONAL;
  const bool then_ready = expand_inline_calls(node->middle, prefix, branch, false);
  // Tried even when the other branch already failed, because both answers are needed below to
  // choose which branches to expand.
  const bool else_ready = expand_inline_calls(node->right, prefix, branch, false);
  if (then_ready && else_ready) return (mode & CONDITIONAL) == 0 || test;
  if ((mode & CONDITIONAL) != 0) return false;
  // Only the branch taken runs: an if statement computes it into a
  // temporary (none for a value of type void).
  Type* type = node->middle->type;
  const bool has_value = type != nullptr && !type->is(TypeKind::void_);
  ExprNode* temporary = has_value ? inline_temporary(type) : nullptr;
  StmtNode* choice = expression_statement(nullptr);
  choice->kind = StmtKind::if_;
  choice->expr = node->left;
  choice->body = has_value ? assign_to_temporary(temporary, node->middle) : expression_statement(node->middle);
  choice->else_part = has_value ? assign_to_temporary(temporary, node->right) : expression_statement(node->right);
  expressions.clear_known_values();
  prefix = append_statement(prefix, choice);
  place = has_value ? read_of(temporary) : no_value(top);
  // Done after the if is built, so each body lands in its own branch and runs only when that
  // branch is taken.
  if (!then_ready) expand_inline_statement(choice->body->expr, false, false);
  if (!else_ready) expand_inline_statement(choice->else_part->expr, false, false);
  return true;
}

// ---------------------------------------------------------------------------
// Binding of arguments

ExprNode* InlineExpansion::substitute_value(const Symbol& parameter, ExprNode* argument) {
  // Returns an expression that can replace every read of the parameter, or null when the argument
  // must be copied into a local. Replacement needs a value that stays the same throughout the body
  // and costs nothing to evaluate again, hence leaves only.
  Expressions& expressions = parser_.expressions;
  if (!argument->is_leaf() || argument->type == nullptr) return nullptr;
  const TypeKind kind = argument->type->kind;
  if (is_aggregate_kind(kind) || kind == TypeKind::array) return nullptr;
  if (Expressions::is_int_constant(argument)) return argument;
  const bool read = argument->has_leaf(leaf::CONTENTS);
  const Symbol* symbol = argument->has_leaf(leaf::NAMED) ? argument->symbol : nullptr;
  // A string literal or a constant address.
  if (kind == TypeKind::pointer && !read && symbol == nullptr) return argument;
  // A floating constant stands in for a single use.
  if (Expressions::is_float_constant(argument) && parameter.use_count == 1) return argument;
  if (!read || symbol == nullptr || (symbol->space & space::VOLATILE) != 0) return nullptr;
  // A const scalar is replaced by its initial value; the items of an aggregate are not a leaf and
  // do not qualify. Parameters bound by bind_inline_arguments have the same form, so a value can
  // pass on through nested calls.
  if ((symbol->space & space::CONST) != 0 && symbol->initial_items != nullptr &&
      symbol->initial_items->is_leaf() && symbol->initial_items->type != nullptr && argument->value == 0)
    return symbol->initial_items;
  if (ExprNode* known = expressions.known_value(argument)) return known;
  // A read of an automatic local of the caller that nothing else can
  // reach: the body cannot change it, so reading it again gives the value
  // it had at the call.
  if (is_automatic_class(symbol->storage) && !symbol->has(mark::ADDRESS_TAKEN | mark::INLINE_BOUND)) return argument;
  return nullptr;
}

// Creates a local for each parameter in the block's scope, and collects the statements that must
// run before the body. Each argument is bound as a value, evaluated for its effects, or assigned
// to the local.
void InlineExpansion::bind_inline_arguments(const InlineBinding& binding, StmtNode* block,
                                            std::vector<StmtNode*>& statements) {
  Declarations& declarations = parser_.declarations;
  Expressions& expressions = parser_.expressions;
  RecordPools& records = parser_.records;
  std::size_t index = 0;
  for (const Symbol* parameter = binding.parameters; parameter != nullptr; parameter = parameter->next, ++index) {
    // A parameter list of just void declares no parameters.
    if (parameter->type == nullptr || parameter->type->is(TypeKind::void_)) break;
    Type* type = parameter->type;
    // A bit parameter is held in a local bit-field of width 1.
    if (type->is(TypeKind::bit)) {
      type = records.new_type(TypeKind::char_bitfield, nullptr);
      type->bit_width = 1;
    }
    Symbol* local = records.new_symbol(declarations.ordinary_scope, parameter->name, StorageClass::auto_, type);
    local->space = parser_.spaces.apply_default_space(parameter->space, StorageClass::auto_, type->kind);
    // The marks come from parsing the function's definition, so it is known before the replay
    // whether the body reads, stores to or takes the address of the parameter.
    local->flags = (parameter->flags & (mark::USED | mark::ADDRESS_TAKEN | mark::ASSIGNED)) | mark::DECLARED;
    local->aux_word = expressions.assignment_counter;
    // With too few arguments the local still exists, so the body finds its name, but nothing is
    // assigned to it.
    if (index >= binding.arguments.size()) continue;
    ExprNode* argument = binding.arguments[index];
    if (argument == nullptr) continue;

    // A parameter the body never reads: its argument is still evaluated
    // once, for what it does.
    if (!parameter->has(mark::USED)) {
      if (has_side_effects(argument)) statements.push_back(expression_statement(argument));
      continue;
    }
    // A parameter that the body stores to or whose address it takes needs real storage, so no
    // value may stand in for it.
    if (parser_.options.no_constant_replacement == 0 && !parameter->has(mark::ADDRESS_TAKEN | mark::ASSIGNED)) {
      if (ExprNode* value = substitute_value(*parameter, argument)) {
        // Made to look like a const object with a known initial value, from which reads are
        // replaced. No assignment is written for it.
        local->space |= space::CONST;
        local->initial_items = value;
        // The local has no stored value, so substitute_value must not hand out a read of it as an
        // argument of a nested call; this mark prevents that.
        local->flags |= mark::INLINE_BOUND;
        continue;
      }
    }
    ExprNode* target = records.new_expr_node(ExprOp::leaf);
    target->leaf_flags = leaf::CONTENTS | leaf::NAMED;
    target->symbol = local;
    target->type = type;
    ExprNode* assignment = records.new_expr_node(ExprOp::assign);
    assignment->left = target;
    assignment->right = argument;
    assignment->type = type;
    const std::uint16_t qualifiers = local->space & space::CONST;
    // The parameter may be declared const, yet it has to receive its argument once. The qualifier
    // is lifted while the assignment is checked and put back for the body.
    local->space &= static_cast<std::uint16_t>(~space::CONST);
    StmtNode* statement = expression_statement(expressions.check_assignment(assignment));
    local->space |= qualifiers;
    // Uses the position of the call, kept in the block, because the current token may by now be
    // one of the replayed body.
    statement->file = block->file;
    statement->line = block->line;
    statement->column = block->column;
    statements.push_back(statement);
  }
}

}  // namespace parser
