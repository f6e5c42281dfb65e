// Function bodies: statements with their labels and positions, blocks with
// their local declarations, and function definitions around them, which
// are checked, lowered and written once their whole body has been read.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "parser/records/records.h"

namespace parser {

struct InlineBinding;
struct Parser;
struct Token;

// Where a message about the statement stands: its first token.
Token place_of(const StmtNode& statement);

class Statements {
 public:
  explicit Statements(Parser& parser) : parser_(parser) {}
  Statements(const Statements&) = delete;
  Statements& operator=(const Statements&) = delete;

  // After a function declarator of file scope: false when no body follows
  // (a declaration), true after a whole definition.
  bool parse_function_definition(Symbol& function, long declaration_line);
  // After "{": declarations and statements up to "}". Without a block
  // statement, a new one is made: a function body. With a binding, the
  // block is the expansion of an @inline function's body: its parameters
  // become locals bound to the call's arguments, and it ends with the
  // label that its returns jump to.
  StmtNode* parse_block(StmtNode* continue_target, StmtNode* break_target, StmtNode* block,
                        const InlineBinding* binding = nullptr);
  // Appends a block made after its statements were parsed to the
  // function's chain of blocks.
  void chain_block(StmtNode* block);
  // One statement; previous: the statement before it in its block, if
  // any (a while loop may take over its assignment).
  StmtNode* parse_c_statement(StmtNode* continue_target, StmtNode* break_target, StmtNode* previous);
  // A case (case_label) or default (default_label) label of the statement.
  void add_case_label(StorageClass kind, std::int32_t value, StmtNode* statement);
  // Whether a statement holds no label; such a statement (and every one it
  // holds) is marked skipped.
  bool is_simple_statement(StmtNode* statement);

  // The function being defined.
  Type* current_return_type = nullptr;
  Symbol* function_labels = nullptr;
  // The blocks of the function, chained through else_part.
  StmtNode* block_chain = nullptr;
  // The case list of the innermost switch; null outside any.
  Symbol** case_list = nullptr;
  // The scope list as it stood before the function's parameters: what a
  // body sees beyond its own blocks.
  Symbol* function_scope = nullptr;
  // The tag list as it stood before the function: the tags a body sees
  // beyond its own blocks.
  Symbol* function_tags = nullptr;

 private:
  class LoopScope;
  StmtNode* new_statement(StmtKind kind, const Token& at);
  void end_position(StmtNode* statement);
  Symbol* find_label(InternedName* name);
  ExprNode* parse_test(const char* missing, const char* invalid);
  void parse_local_declarations(StmtNode* block, StmtNode*& last);
  void declare_local(Symbol& declarator, StmtNode* block, StmtNode*& last, long line, int column);
  bool starts_declaration(const Token& token);
  void parse_assembly(StmtNode* statement, const Token& first);
  // Returns the loop when its leading assignments moved in front of it
  // and the statement became a block around them and the loop.
  StmtNode* parse_do(StmtNode* statement);
  void parse_for(StmtNode* statement, StmtNode* continue_target, StmtNode* break_target);
  void parse_if(StmtNode* statement, StmtNode* continue_target, StmtNode* break_target);
  void parse_return(StmtNode* statement);
  void parse_switch(StmtNode* statement, StmtNode* continue_target);
  void parse_while(StmtNode* statement, StmtNode* previous);
  void declare_parameters(Symbol& function, std::uint32_t& parameter_size);
  void finish_function(Symbol& function, StmtNode* body, long declaration_line, long brace_line,
                       std::uint32_t parameter_size);
  void keep_inline_function(Symbol& function, const StmtNode* body, bool prototype, bool used_before);

  Parser& parser_;
  StmtNode* block_chain_tail_ = nullptr;
  // The innermost loop: a goto inside marks it.
  StmtNode* innermost_loop_ = nullptr;
  // The texts of assembly lines of the function, kept until it is written.
  std::deque<std::string> assembly_texts_;
  bool function_body_ = false;
};

}  // namespace parser
