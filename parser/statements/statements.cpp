// Statements: labels, the statement kinds, case lists and what makes a
// statement unreachable.
#include "parser/statements/statements.h"

#include "parser/parser.h"

namespace parser {

namespace {

// Accepts null, because parse_if asks about an else part that may be absent. Only the statement's
// own flags are read, so parse_if and parse_switch copy a body's label onto themselves as
// HAS_LABEL to make it visible one level up.
bool carries_label(const StmtNode* statement) {
  return statement != nullptr && (statement->flags & (stmt::HAS_LABEL | stmt::CASE_TARGET)) != 0;
}

bool is_nonzero_constant(const ExprNode* test) { return Expressions::is_int_constant(test) && test->value != 0; }

// A loop that only a goto or a break can leave.
bool never_left(const StmtNode* loop) { return (loop->flags & (stmt::BREAK_USED | stmt::GOTO_INSIDE)) == 0; }

}  // namespace

// The token holds a position and nothing else meaningful. parse_switch uses it to tie a warning to
// a statement that has already been read.
Token place_of(const StmtNode& statement) {
  Token place;
  place.line = statement.line;
  place.column = statement.column;
  return place;
}

// A loop being read: the innermost one, one level deeper.
class Statements::LoopScope {
 public:
  // outer_ has to be read before innermost_loop_ is overwritten, which the initialiser list
  // ensures. Known values are dropped because the code about to be read may run again after later
  // parts of the loop have changed them.
  LoopScope(Statements& statements, StmtNode* loop)
      : statements_(statements), outer_(statements.innermost_loop_) {
    statements.innermost_loop_ = loop;
    ++statements.parser_.expressions.loop_depth;
    statements.parser_.expressions.clear_known_values();
  }
  // The loop depth and the enclosing loop come back here, but known values do not. Each loop
  // parser therefore clears them itself once the loop has been read.
  ~LoopScope() {
    statements_.innermost_loop_ = outer_;
    --statements_.parser_.expressions.loop_depth;
  }
  LoopScope(const LoopScope&) = delete;
  LoopScope& operator=(const LoopScope&) = delete;

 private:
  Statements& statements_;
  StmtNode* outer_;
};

StmtNode* Statements::new_statement(StmtKind kind, const Token& at) {
  StmtNode* statement = parser_.records.new_flow_node(kind);
  statement->file = parser_.input.current_file();
  statement->line = at.line;
  statement->column = at.column;
  return statement;
}

// The end of a statement is its last token, the one read last.
void Statements::end_position(StmtNode* statement) {
  const Token last = parser_.tokens.copy_current_token();
  statement->end_line = last.line;
  statement->end_column = last.column;
}

// The first mention of a name creates its symbol, whether that is a goto or the label itself. A
// forward goto and the later label thus share one symbol, and the DECLARED and USED marks tell
// which of the two has been seen.
Symbol* Statements::find_label(InternedName* name) {
  for (Symbol* label = function_labels; label != nullptr; label = label->next)
    if (label->name == name) return label;
  return parser_.records.new_symbol(function_labels, name, StorageClass::none, nullptr);
}

// Keeps the switch's list in ascending order of value. With 1 and 5 in the list, adding 3 stops at
// 5 and links in front of it. A default is entered with value 0 and differs from case 0 only by
// its storage, so both may stand in one list.
void Statements::add_case_label(StorageClass kind, std::int32_t value, StmtNode* statement) {
  const char* word = kind == StorageClass::default_label ? "default" : "case";
  // case_list is null outside a switch; parse_switch points it at the list of the switch being
  // read.
  if (case_list == nullptr) {
    parser_.diagnostics.report("invalid %s", word);
    return;
  }
  Symbol** place = case_list;
  // The whole list is searched before anything is linked, so a duplicate leaves both the list and
  // the statement's flags unchanged.
  for (Symbol* entry = *case_list; entry != nullptr; entry = entry->next) {
    if (entry->storage == kind && entry->value == value) {
      parser_.diagnostics.report("duplicate %s", word);
      return;
    }
  }
  while (*place != nullptr && (*place)->value < value) place = &(*place)->next;
  Symbol* entry = parser_.records.new_symbol(nullptr, kind, nullptr);
  entry->value = value;
  entry->statement = statement;
  entry->next = *place;
  *place = entry;
  statement->flags |= stmt::CASE_TARGET;
}

// Decides whether a statement is simple and marks it SKIPPED if so, a mark that the loop rewrites
// refuse to work on. An empty block is simple. Nested statements get their mark from their own
// recursive call, even if a later sibling then disqualifies the surrounding block.
bool Statements::is_simple_statement(StmtNode* statement) {
  bool simple = false;
  switch (statement->kind) {
    case StmtKind::block: {
      simple = true;
      for (StmtNode* s = statement->body; s != nullptr && simple; s = s->next)
        simple = !carries_label(s) && (s->kind == StmtKind::expression || is_simple_statement(s));
      // A second pass, so that plain expression statements are marked only after every statement
      // of the block has qualified.
      if (simple)
        for (StmtNode* s = statement->body; s != nullptr; s = s->next) s->flags |= stmt::SKIPPED;
      break;
    }
    case StmtKind::do_:
    case StmtKind::for_:
    case StmtKind::while_:
    case StmtKind::switch_:
      // Only the body's own label flags count here; the kinds of statement inside the body are not
      // examined.
      simple = !carries_label(statement->body);
      break;
    case StmtKind::if_:
      simple = !carries_label(statement->body) && !carries_label(statement->else_part);
      break;
    // Gotos, returns, breaks, continues and assembly are not simple. A lone expression statement
    // is not either; it is accepted only as a member of a block, by the test above.
    default:
      break;
  }
  if (simple) statement->flags |= stmt::SKIPPED;
  return simple;
}

ExprNode* Statements::parse_test(const char* missing, const char* invalid) {
  ExprNode* test = parser_.expressions.parse_comma_expression(false);
  if (test == nullptr) {
    parser_.diagnostics.report("%s", missing);
    return parser_.expressions.make_int_constant(nullptr, 0);
  }
  // Only a null result matters here. A test of the wrong type is reported and still returned, so
  // parsing goes on.
  if (parser_.expressions.make_test_expression(test) == nullptr) parser_.diagnostics.report("%s", invalid);
  return test;
}

bool Statements::starts_declaration(const Token& token) {
  switch (token.kind) {
    case TokenKind::keyword_auto:
    case TokenKind::keyword_char:
    case TokenKind::keyword_const:
    case TokenKind::keyword_double:
    case TokenKind::keyword_enum:
    case TokenKind::keyword_extern:
    case TokenKind::keyword_float:
    case TokenKind::keyword_int:
    case TokenKind::keyword_long:
    case TokenKind::keyword_register:
    case TokenKind::keyword_short:
    case TokenKind::keyword_signed:
    case TokenKind::keyword_static:
    case TokenKind::keyword_struct:
    case TokenKind::keyword_typedef:
    case TokenKind::keyword_union:
    case TokenKind::keyword_unsigned:
    case TokenKind::keyword_void:
    case TokenKind::keyword_volatile:
    case TokenKind::keyword_bool:
    case TokenKind::keyword_inline:
    case TokenKind::at:
      return true;
    case TokenKind::identifier: {
      // A name opens a declaration only if it is a typedef; a variable or an unknown name is left
      // to be parsed as an expression.
      const Symbol* symbol =
          parser_.declarations.find_symbol(token.name, parser_.declarations.ordinary_scope, nullptr);
      return symbol != nullptr && symbol->storage == StorageClass::typedef_;
    }
    default:
      return false;
  }
}

// Joins a run of assembly tokens into one statement whose body chains a node for each non-empty
// text. The run ends at another kind of token or at one that starts a new block, and that token is
// put back for the next statement.
void Statements::parse_assembly(StmtNode* statement, const Token& first) {
  TokenStream& tokens = parser_.tokens;
  statement->kind = StmtKind::assembly;
  StmtNode** tail = &statement->body;
  bool at_first = true;
  for (;;) {
    // The caller has already consumed the first token, so the first round uses it instead of
    // reading on, and its block_start is not tested.
    const Token& token = at_first ? first : tokens.next_token();
    if (!at_first && (!token.is(TokenKind::assembly) || token.block_start)) {
      tokens.unget_token();
      break;
    }
    at_first = false;
    if (token.text.empty()) continue;
    StmtNode* line = new_statement(StmtKind::assembly, token);
    // The node keeps a bare pointer into this string, so assembly_texts_ must outlive the nodes
    // and must not move its elements as it grows.
    const std::string& text = assembly_texts_.emplace_back(token.text);
    line->text = text.c_str();
    // For an assembly line this field holds the length of the text, not a line number. A text of 3
    // characters at column 4 gives 3 here and an end column of 7.
    line->sep1_line = static_cast<long>(text.size());
    line->end_line = line->line;
    line->end_column = line->column + static_cast<int>(text.size());
    *tail = line;
    tail = &line->next;
  }
}

// Returns the inner loop when hoisting has turned s into a block around it, else null. The caller
// needs it to give both statements an end position.
StmtNode* Statements::parse_do(StmtNode* s) {
  TokenStream& tokens = parser_.tokens;
  Expressions& expressions = parser_.expressions;
  StmtNode* loop_made = nullptr;
  {
    LoopScope loop(*this, s);
    // Taken before the body is read, so that assignments in the body are stamped above it.
    const std::uint32_t marker = expressions.assignment_counter;
    s->body = parse_c_statement(s, s, nullptr);
    tokens.expect_token(TokenKind::keyword_while);
    const Token& open = tokens.expect_token(TokenKind::left_paren);
    s->line = open.line;
    s->sep1_line = open.line;
    s->sep1_column = open.column;
    s->expr = parse_test("missing do test expression", "invalid do test type");
    // Must follow the body, whose breaks and gotos set the flags that never_left reads, and must
    // precede hoisting. Hoisting may clear s->expr, and it copies the flags to the new loop while
    // the block keeps only NO_FALLTHROUGH, so both end up with the mark.
    if (is_nonzero_constant(s->expr) && never_left(s)) s->flags |= stmt::NO_FALLTHROUGH;
    tokens.expect_token(TokenKind::right_paren);
    parser_.inlining.expand_inline_statement(s->expr, true, true);
    loop_made = parser_.loops.hoist_loop_assignments(s, marker);
  }
  tokens.expect_token(TokenKind::semicolon);
  expressions.clear_known_values();
  return loop_made;
}

// The enclosing jump targets go unused, since break and continue in the body refer to this loop.
void Statements::parse_for(StmtNode* s, StmtNode*, StmtNode*) {
  TokenStream& tokens = parser_.tokens;
  Expressions& expressions = parser_.expressions;
  tokens.expect_token(TokenKind::left_paren);
  InlineExpansion& inlining = parser_.inlining;
  s->init = expressions.parse_comma_expression(true);
  const Token first = tokens.expect_token(TokenKind::semicolon);
  s->sep1_line = first.line;
  s->sep1_column = first.column;
  // The initialisation runs once, so it is parsed and expanded before the loop scope raises the
  // loop depth.
  inlining.expand_inline_statement(s->init, true, false);
  {
    LoopScope loop(*this, s);
    // Raising the count first separates the stamps: if it stood at 7, the marker is 8, earlier
    // assignments carry at most 7, and those in the test, step and body carry more than 8.
    // Hoisting relies on this to see what the loop changes.
    const std::uint32_t marker = ++expressions.assignment_counter;
    // The test may be missing and then stays null, unlike in the other loops; the check after the
    // loop counts that as always true.
    s->expr = expressions.parse_comma_expression(false);
    if (s->expr != nullptr && expressions.make_test_expression(s->expr) == nullptr)
      parser_.diagnostics.report("invalid for test type");
    const Token second = tokens.expect_token(TokenKind::semicolon);
    s->sep2_line = second.line;
    s->sep2_column = second.column;
    inlining.expand_inline_statement(s->expr, true, true);
    // The step is read before the body but runs after it, so nothing known from the test may be
    // used in the step, nor anything from the step in the body.
    expressions.clear_known_values();
    s->step = expressions.parse_comma_expression(true);
    tokens.expect_token(TokenKind::right_paren);
    inlining.expand_inline_statement(s->step, true, false);
    expressions.clear_known_values();
    s->body = parse_c_statement(s, s, nullptr);
    // The result can be ignored, because a for loop is changed in place and is not wrapped in a
    // block.
    parser_.loops.hoist_loop_assignments(s, marker);
  }
  if ((s->expr == nullptr || is_nonzero_constant(s->expr)) && never_left(s)) s->flags |= stmt::NO_FALLTHROUGH;
  expressions.clear_known_values();
}

void Statements::parse_if(StmtNode* s, StmtNode* continue_target, StmtNode* break_target) {
  TokenStream& tokens = parser_.tokens;
  Expressions& expressions = parser_.expressions;
  tokens.expect_token(TokenKind::left_paren);
  // A snapshot from before the test. The else branch starts from it, so that it sees nothing
  // learned in the then branch.
  ExprNode* const before = expressions.known_values();
  s->expr = parse_test("missing if test expression", "invalid if test type");
  tokens.expect_token(TokenKind::right_paren);
  parser_.inlining.expand_inline_statement(s->expr, true, true);
  s->body = parse_c_statement(continue_target, break_target, nullptr);
  ExprNode* const after_then = expressions.known_values();
  expressions.restore_known_values(before);
  if (tokens.next_token().is(TokenKind::keyword_else)) {
    s->else_part = parse_c_statement(continue_target, break_target, nullptr);
  } else {
    tokens.unget_token();
  }
  // An if without an else can be passed over, so control is cut off only when both branches exist
  // and both end it.
  const bool then_ends = (s->body->flags & stmt::NO_FALLTHROUGH) != 0;
  const bool else_ends = s->else_part != nullptr && (s->else_part->flags & stmt::NO_FALLTHROUGH) != 0;
  if (then_ends && else_ends) s->flags |= stmt::NO_FALLTHROUGH;
  if (carries_label(s->body) || carries_label(s->else_part)) s->flags |= stmt::HAS_LABEL;
  // What is known after the statement.
  if (Expressions::is_int_constant(s->expr)) {
    // With a constant test only one branch runs, so its knowledge survives: the then branch's for
    // nonzero, the state before the if for zero without an else. For zero with an else, the
    // current values already are those of the else branch.
    if (s->expr->value != 0)
      expressions.restore_known_values(after_then);
    else if (s->else_part == nullptr)
      expressions.restore_known_values(before);
  } else if (!(expressions.known_values() == after_then && after_then == before)) {
    // The value lists are compared by pointer, so they are kept only if neither branch has changed
    // them.
    expressions.clear_known_values();
  }
}

void Statements::parse_return(StmtNode* s) {
  Expressions& expressions = parser_.expressions;
  Diagnostics& diagnostics = parser_.diagnostics;
  ExprNode* value = expressions.parse_comma_expression(false);
  Type* result = current_return_type;
  if (value != nullptr) {
    expressions.decay(value);
    if (result == nullptr || result->is(TypeKind::void_)) {
      diagnostics.report("unexpected return expression");
    } else if (is_aggregate_kind(result->kind)) {
      if (!parser_.types.same_type(result, value->type)) diagnostics.report("bad structure for return");
    } else {
      // A constant 0 returned as a pointer passes without the type check, though the range check
      // and the conversion still apply to it.
      const bool null_pointer =
          result->is(TypeKind::pointer) && Expressions::is_int_constant(value) && value->value == 0;
      if (!null_pointer && !parser_.types.assignable_types(result, value->type))
        diagnostics.report("incompatible return type");
      else if (parser_.options.extra_checks)
        expressions.check_assignment_range(ExprOp::assign, result, value);
      // The conversion happens even after a mismatch was reported. Structures and unions do not
      // come this way and keep their own type.
      value = expressions.convert_to_type(value, result);
    }
  } else if (parser_.options.extra_checks && result != nullptr && !result->is(TypeKind::void_)) {
    diagnostics.report("W6missing return expression");
  }
  s->expr = value;
  parser_.tokens.expect_token(TokenKind::semicolon);
  InlineExpansion& inlining = parser_.inlining;
  if (inlining.inline_mode == 2) {
    // In an expanded body: the value goes where the call's result goes,
    // and a jump leaves the body. A value nobody reads is still computed
    // for what it does.
    s->kind = StmtKind::goto_;
    // All returns of the expanded body share this label, which the first of them creates.
    s->target = find_label(inlining.inline_exit_label);
    s->target->flags |= mark::USED;
    // The jump may leave the loop, so a while (1) around this return must not be marked as never
    // left.
    if (innermost_loop_ != nullptr) innermost_loop_->flags |= stmt::GOTO_INSIDE;
    if (value == nullptr) {
      s->flags |= stmt::NO_POSITION;
    } else if (inlining.inline_result != nullptr) {
      // Each return gets its own copy of the result leaf, so clearing INIT_TARGET leaves the node
      // held by inline_result as it was.
      ExprNode* target = parser_.records.new_expr_node(ExprOp::leaf);
      *target = *inlining.inline_result;
      target->leaf_flags &= static_cast<std::uint8_t>(~leaf::INIT_TARGET);
      ExprNode* assignment = parser_.records.new_expr_node(ExprOp::assign);
      assignment->left = target;
      assignment->right = value;
      assignment->type = target->type;
      s->expr = expressions.check_assignment(assignment);
    } else if (expressions.is_pure(value)) {
      s->expr = nullptr;
    }
    inlining.expand_inline_statement(s->expr, true, false);
  } else {
    inlining.expand_inline_statement(s->expr, true, true);
  }
  s->flags |= stmt::NO_FALLTHROUGH;
}

void Statements::parse_switch(StmtNode* s, StmtNode* continue_target) {
  TokenStream& tokens = parser_.tokens;
  Expressions& expressions = parser_.expressions;
  tokens.expect_token(TokenKind::left_paren);
  ExprNode* selector = expressions.parse_comma_expression(false);
  if (selector == nullptr) {
    parser_.diagnostics.report("missing switch test expression");
    selector = expressions.make_int_constant(nullptr, 0);
  } else if (code(integer_type_of(selector->type)->kind) > 75) {
    parser_.diagnostics.report("invalid switch test type");
  } else if (selector->is_leaf()) {
    // Replaces a selector that is a plain leaf where it reads a constant object.
    selector = expressions.replace_const_read(selector);
  }
  s->expr = selector;
  tokens.expect_token(TokenKind::right_paren);
  parser_.inlining.expand_inline_statement(s->expr, true, true);
  // The outer list is put back at the end, so case labels after a nested switch belong to the
  // outer one again.
  Symbol** const outer = case_list;
  case_list = &s->cases;
  // A break targets the switch and sets BREAK_USED there, not on a loop around it, while continue
  // passes through to the enclosing loop.
  s->body = parse_c_statement(continue_target, s, nullptr);
  if (carries_label(s->body)) s->flags |= stmt::HAS_LABEL;
  expressions.clear_known_values();
  const StmtNode* first = s->body->kind == StmtKind::block ? s->body->body : s->body;
  // A switch enters its body only at a label, so a first statement without one cannot be reached
  // from the top. An empty block has no first statement and gives no warning.
  if (first != nullptr && !carries_label(first)) {
    TokenStream::MessagePlace at(tokens, place_of(*first));
    parser_.diagnostics.report("W4unreachable code");
  }
  case_list = outer;
}

void Statements::parse_while(StmtNode* s, StmtNode* previous) {
  TokenStream& tokens = parser_.tokens;
  Expressions& expressions = parser_.expressions;
  {
    LoopScope loop(*this, s);
    tokens.expect_token(TokenKind::left_paren);
    // Raised before the test is read, so that assignments in the test count as made inside the
    // loop.
    const std::uint32_t marker = ++expressions.assignment_counter;
    s->expr = parse_test("missing while test expression", "invalid while test type");
    tokens.expect_token(TokenKind::right_paren);
    parser_.inlining.expand_inline_statement(s->expr, true, true);
    s->body = parse_c_statement(s, s, nullptr);
    // The conversion needs the finished body, to know its last statement and whether a continue
    // was used. Hoisting runs only if the conversion succeeded, since it handles for and do loops
    // but not while loops.
    if (previous != nullptr && previous->kind == StmtKind::expression &&
        parser_.loops.canonicalize_for_loop(s, previous))
      parser_.loops.hoist_loop_assignments(s, marker);
  }
  if (is_nonzero_constant(s->expr) && never_left(s)) s->flags |= stmt::NO_FALLTHROUGH;
  expressions.clear_known_values();
}

// Returns a node even after an error: s starts as an expression statement, and a stray else or a
// misplaced declaration leaves it empty. Loop, if and switch bodies pass a null previous, so a
// while loop standing directly as such a body is not turned into a for loop.
StmtNode* Statements::parse_c_statement(StmtNode* continue_target, StmtNode* break_target, StmtNode* previous) {
  TokenStream& tokens = parser_.tokens;
  Expressions& expressions = parser_.expressions;
  Diagnostics& diagnostics = parser_.diagnostics;
  // Read and put back only for its position, so that a labelled statement begins at its first
  // label.
  const Token start = tokens.next_token();
  tokens.unget_token();
  StmtNode* s = new_statement(StmtKind::expression, start);

  // Labels.
  for (;;) {
    const Token token = tokens.next_token();
    if (token.is(TokenKind::keyword_case)) {
      const ConstantValue value = expressions.parse_constant_expression(ConstantMode::required);
      tokens.expect_token(TokenKind::colon);
      add_case_label(StorageClass::case_label, value.value, s);
    } else if (token.is(TokenKind::keyword_default)) {
      tokens.expect_token(TokenKind::colon);
      add_case_label(StorageClass::default_label, 0, s);
    } else if (token.is(TokenKind::identifier) && tokens.next_token().is(TokenKind::colon)) {
      Symbol* label = find_label(token.name);
      if (label->has(mark::DECLARED)) {
        diagnostics.report("redefined label %.*s", static_cast<int>(token.name->text.size()),
                           token.name->text.c_str());
      } else {
        label->flags |= mark::DECLARED;
        label->statement = s;
      }
      s->flags |= stmt::HAS_LABEL;
    } else {
      // An identifier without a colon has cost two tokens, so both go back; any other token has
      // cost one.
      if (token.is(TokenKind::identifier)) tokens.unget_token();
      tokens.unget_token();
      break;
    }
    // Several labels on one statement, such as case 1: case 2:, share a single number.
    if (s->label == 0) s->label = static_cast<std::uint16_t>(parser_.records.next_label_number());
    expressions.clear_known_values();
  }

  expressions.pending_inline_calls = 0;
  // A do loop whose leading assignments moved in front of it: the
  // statement became a block holding them and this loop.
  StmtNode* loop_made = nullptr;
  const Token token = tokens.next_token();
  switch (token.kind) {
    case TokenKind::left_brace:
      s->kind = StmtKind::block;
      parse_block(continue_target, break_target, s);
      return s;
    case TokenKind::assembly:
      parse_assembly(s, token);
      break;
    case TokenKind::keyword_break:
    case TokenKind::keyword_continue: {
      const bool is_break = token.is(TokenKind::keyword_break);
      s->kind = is_break ? StmtKind::break_ : StmtKind::continue_;
      StmtNode* target = is_break ? break_target : continue_target;
      if (target == nullptr) {
        diagnostics.report(is_break ? "invalid break" : "invalid continue");
      } else {
        // The flag tells the loop rewrites and the endless-loop checks about the jump, and body
        // points at the target itself. Hoisting redirects that pointer when it replaces a do loop
        // by a copy.
        target->flags |= is_break ? stmt::BREAK_USED : stmt::CONTINUE_USED;
        s->body = target;
      }
      tokens.expect_token(TokenKind::semicolon);
      s->flags |= stmt::NO_FALLTHROUGH;
      break;
    }
    case TokenKind::keyword_do:
      s->kind = StmtKind::do_;
      loop_made = parse_do(s);
      break;
    case TokenKind::keyword_else:
      diagnostics.report("unexpected else statement");
      break;
    case TokenKind::keyword_for:
      s->kind = StmtKind::for_;
      parse_for(s, continue_target, break_target);
      break;
    case TokenKind::keyword_goto: {
      s->kind = StmtKind::goto_;
      const Token& name = tokens.next_token();
      if (name.is(TokenKind::identifier)) {
        s->target = find_label(name.name);
        s->target->flags |= mark::USED;
      } else {
        tokens.unget_token();
        diagnostics.report("missing goto label");
      }
      tokens.expect_token(TokenKind::semicolon);
      s->flags |= stmt::NO_FALLTHROUGH;
      if (innermost_loop_ != nullptr) innermost_loop_->flags |= stmt::GOTO_INSIDE;
      break;
    }
    case TokenKind::keyword_if:
      s->kind = StmtKind::if_;
      parse_if(s, continue_target, break_target);
      break;
    case TokenKind::keyword_return:
      s->kind = StmtKind::return_;
      parse_return(s);
      break;
    case TokenKind::keyword_switch:
      s->kind = StmtKind::switch_;
      parse_switch(s, continue_target);
      break;
    case TokenKind::keyword_while:
      s->kind = StmtKind::while_;
      parse_while(s, previous);
      break;
    default:
      if (starts_declaration(token)) {
        diagnostics.report("misplaced local declaration");
        // Skips to the semicolon so that one misplaced declaration gives one message; the end of
        // input also stops the scan.
        for (const Token* t = &token; !t->is(TokenKind::semicolon) && !t->is(TokenKind::end_of_input);)
          t = &tokens.next_token();
        break;
      }
      tokens.unget_token();
      s->expr = expressions.parse_comma_expression(true);
      tokens.expect_token(TokenKind::semicolon);
      parser_.inlining.expand_inline_statement(s->expr, true, false);
      break;
  }
  end_position(s);
  // The block and the loop inside it end at the same token.
  if (loop_made != nullptr) end_position(loop_made);
  return s;
}

}  // namespace parser
