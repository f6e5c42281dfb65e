// In-line expansion of calls of @inline functions: each call is replaced
// by a fresh parse of the function's recorded body, placed in front of the
// statement that holds the call, and the call by a read of the variable
// that receives the result.
//
// An expression with expansions becomes an in-line wrapper: its left is
// the prefix (the statements to run first), its right the expression. A
// prefix is one statement holder (a wrapper node whose statement is set),
// or a wrapper whose left is an earlier prefix and whose right the next
// holder.
//
// What an expansion must keep: every argument is evaluated exactly once
// and before the body; a body sees only its own names and those of the
// file scope; side effects of the statement that come before the call
// (the left of a comma, the target of an assignment) happen once and in
// their order.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "parser/records/records.h"
#include "parser/token.h"

namespace parser {

struct InternedName;
struct Parser;

// The parameters and arguments of a call being expanded, for the block
// that the body is parsed into.
struct InlineBinding {
  const Symbol* parameters = nullptr;  // the prototype's list
  std::vector<ExprNode*> arguments;
};

class InlineExpansion {
 public:
  explicit InlineExpansion(Parser& parser) : parser_(parser) {}
  InlineExpansion(const InlineExpansion&) = delete;
  InlineExpansion& operator=(const InlineExpansion&) = delete;

  // Expands the calls waiting in the expression at the place: called for
  // every statement expression, loop test and step, if test, switch
  // selector and returned value. At statement level it acts only when
  // calls wait for expansion and no body is being recorded.
  void expand_inline_statement(ExprNode*& place, bool statement_level, bool value_used);

  // Definitions of @inline functions: the body's tokens are recorded while
  // it is parsed; the function keeps the number of its record in value.
  void start_recording(Symbol& function);
  void finish_recording(Symbol& function);
  // Forgets a recording after errors: the function is then an ordinary
  // one.
  void abandon_recording();

  // Called by the block parser for the block of an expanded body: each
  // argument bound to the local of its parameter, substituted or assigned;
  // the statements to put first in the block (in order) are appended.
  void bind_inline_arguments(const InlineBinding& binding, StmtNode* block, std::vector<StmtNode*>& statements);

  // At the end of each function definition.
  void end_function();

  // 0 outside functions, 1 while an @inline function's body is recorded,
  // 2 while a call is expanded.
  int inline_mode = 0;
  // While a body is expanded: where a returned value goes (none when the
  // value is not used), and the name of the label after the body.
  ExprNode* inline_result = nullptr;
  InternedName* inline_exit_label = nullptr;
  // The labels of the bodies expanded in the current function, released
  // with it.
  Symbol* expansion_labels = nullptr;

 private:
  bool expand_inline_calls(ExprNode*& place, ExprNode*& prefix, unsigned mode, bool top);
  bool expand_call(ExprNode*& place, ExprNode*& prefix, unsigned mode, bool top);
  bool expand_logical(ExprNode*& place, ExprNode*& prefix, unsigned mode);
  bool expand_conditional(ExprNode*& place, ExprNode*& prefix, unsigned mode, bool top);
  // The call at the place, when it names an @inline function with a body.
  Symbol* inline_callee(const ExprNode* call) const;
  bool holds_inline_call(const ExprNode* expression) const;
  // A leaf reading a temporary of the type, reserved until the outermost
  // statement expansion ends.
  ExprNode* inline_temporary(Type* type);
  StmtNode* assign_to_temporary(ExprNode* temporary, ExprNode* value);
  StmtNode* expression_statement(ExprNode* expression);
  ExprNode* append_statement(ExprNode* prefix, StmtNode* statement);
  ExprNode* read_of(const ExprNode* leaf);
  // What a call without a value leaves behind: nothing at the top of a
  // statement, else a constant.
  ExprNode* no_value(bool top);
  bool has_side_effects(const ExprNode* expression) const;
  // An argument that may stand for its parameter in the body.
  ExprNode* substitute_value(const Symbol& parameter, ExprNode* argument);
  // Hides every name of the caller's blocks from the body; returns the
  // names hidden.
  std::vector<Symbol*> hide_caller_names();

  Parser& parser_;
  // The recorded bodies; a function's value is its index + 1.
  std::deque<TokenRecord> bodies_;
  std::vector<Symbol*> expanding_;
  // Temporaries in use until the outermost statement expansion ends.
  std::vector<Symbol*> temporaries_in_use_;
  int inline_depth_ = 0;
  int temporary_counter_ = 0;
  int return_counter_ = 0;
  // The token position (statement) where expansions place what they make.
  StmtNode* current_statement_ = nullptr;
};

}  // namespace parser
