// Function bodies for the tests of lowering: a test-only reader that
// builds the statement trees a body gives (blocks with their locals, loops,
// switches with their case lists, labels and jumps, with the flags that
// the statement parser sets), and a printer of the trees as they would be
// written.
#pragma once

#include <map>
#include <string>

#include "expression_fixture.h"

namespace parser_test {

using parser::StmtKind;
using parser::StmtNode;
using parser::StorageClass;
namespace stmt = parser::stmt;

// read_body() turns source text into a statement tree: the parser's own declaration and expression
// code does the inner parts, and read_block() and read_statement() call each other for the
// structure. Tests may then change the tree and compare it as text through describe() and
// all_locals(). The private members hold state for the body being read; names_ is also needed
// afterwards, for printing.
class StatementFixture : public ExpressionFixture {
 protected:
  // The declarations at file scope, then one block: the function body.
  StmtNode* read_body(const std::string& source, const std::vector<std::string>& options = {}) {
    begin(source, options);
    declare_leading();
    // Labels and label texts belong to one body. names_ is keyed by node address, so an old entry
    // could put its label before a new statement at the same address. switch_ needs no reset, as
    // read_statement() restores it after each switch.
    labels_ = nullptr;
    names_.clear();
    parser::TokenStream& tokens = parser_->tokens;
    // read_block() starts after the brace, so it is consumed here.
    tokens.expect_token(parser::TokenKind::left_brace);
    // No loop or switch encloses the body, so both jump targets are null; the null block makes
    // read_block() create the node.
    return read_block(nullptr, nullptr, nullptr);
  }

  // One statement; its text as the writer would see it: skipped
  // statements left out, "case 1:" and "name:" before labelled ones.
  std::string describe(const StmtNode* statement) {
    if (statement == nullptr) return "";
    std::string text = label_text(statement);
    // Conditions of if, while, do and for go through this, so a trailing "!" in an expected text
    // means that the HOLDS_ON_ENTRY flag is set on that condition.
    const auto test = [&](const ExprNode* expression) {
      std::string shown = describe_tree(expression);
      if (expression != nullptr && expression->has_node(parser::node::HOLDS_ON_ENTRY)) shown += "!";
      return shown;
    };
    switch (statement->kind) {
      case StmtKind::expression:
        // A null expression is the empty statement and prints as ";".
        return text + (statement->expr != nullptr ? describe_tree(statement->expr) : "") + ";";
      case StmtKind::block: {
        text += "{";
        // SKIPPED is looked at only in a block's list; a skipped statement that is directly the
        // body of an if or a loop is still printed.
        for (const StmtNode* s = statement->body; s != nullptr; s = s->next)
          if ((s->flags & stmt::SKIPPED) == 0) text += " " + describe(s);
        return text + " }";
      }
      // read_statement() does not build this kind, so seeing it means that the tree was changed
      // after reading. What is left of the expression and the body is shown.
      case StmtKind::reduced:
        text += "reduced";
        if (statement->expr != nullptr) text += " (" + describe_tree(statement->expr) + ")";
        if (statement->body != nullptr) text += " " + describe(statement->body);
        return text;
      case StmtKind::if_:
        text += "if (" + test(statement->expr) + ") " + describe(statement->body);
        if (statement->else_part != nullptr) text += " else " + describe(statement->else_part);
        return text;
      case StmtKind::while_:
        return text + "while (" + test(statement->expr) + ") " + describe(statement->body);
      case StmtKind::do_:
        return text + "do " + describe(statement->body) + " while (" + test(statement->expr) + ");";
      case StmtKind::for_:
        // Each of the three parts may be null; with none of them and an empty body the text is
        // "for (; ; ) ;".
        return text + "for (" + (statement->init ? describe_tree(statement->init) : "") + "; " +
               (statement->expr ? test(statement->expr) : "") + "; " +
               (statement->step ? describe_tree(statement->step) : "") + ") " + describe(statement->body);
      // The brackets show the case list in its own order, apart from the labels in the body.
      // Labels written as 3, 1, default give [default,1,3], because add_case() sorts by value and
      // default has 0.
      case StmtKind::switch_: {
        text += "switch (" + describe_tree(statement->expr) + ")[";
        for (const Symbol* entry = statement->cases; entry != nullptr; entry = entry->next) {
          if (entry != statement->cases) text += ",";
          text += entry->storage == StorageClass::default_label ? "default" : std::to_string(entry->value);
        }
        return text + "] " + describe(statement->body);
      }
      // Case and default entries have no name, so a goto aimed at one is shown by its value or as
      // "default".
      case StmtKind::goto_: {
        const Symbol* target = statement->target;
        if (target != nullptr && target->storage == StorageClass::case_label)
          return text + "goto case " + std::to_string(target->value) + ";";
        if (target != nullptr && target->storage == StorageClass::default_label) return text + "goto default;";
        return text + "goto " + name_of(target) + ";";
      }
      // For break and continue, body is the statement they refer to and not a child. Printing it
      // would lead back to the enclosing loop or switch.
      case StmtKind::break_:
        return text + "break;";
      case StmtKind::continue_:
        return text + "continue;";
      case StmtKind::return_:
        return text + "return" + (statement->expr != nullptr ? " " + describe_tree(statement->expr) : "") + ";";
      default:
        return text + "?";
    }
  }

  // The symbols of a block in their list order: "name@offset" for placed
  // locals ("@offset.bit" for a packed bit), "name:extern" for dropped or
  // external ones, "name:static" and "name:param@offset".
  static std::string describe_locals(const StmtNode* block) {
    std::string text;
    // Blocks filled by read_block() list the latest declaration first, so "int a; int b;" shows b
    // before a.
    for (const Symbol* symbol = block->locals; symbol != nullptr; symbol = symbol->next) {
      if (!text.empty()) text += " ";
      text += name_of(symbol);
      switch (symbol->storage) {
        case StorageClass::auto_:
          text += "@" + std::to_string(symbol->value);
          // A bit whose width is 0 is not packed and shows its offset alone; a packed one at
          // offset 4, bit 3 ends in "@4.3".
          if (symbol->type->is(TypeKind::bit) && symbol->type->bit_width != 0)
            text += "." + std::to_string(symbol->type->bit_offset);
          break;
        case StorageClass::extern_:
          text += ":extern";
          break;
        case StorageClass::static_:
          text += ":static";
          break;
        case StorageClass::parameter:
          text += ":param@" + std::to_string(symbol->value);
          break;
        default:
          // Other storage classes appear as their number, so an unexpected one still shows up in
          // the comparison.
          text += ":" + std::to_string(static_cast<int>(symbol->storage));
          break;
      }
    }
    return text;
  }

  // The locals of the blocks of a statement tree, outer ones first.
  static std::string all_locals(const StmtNode* statement) {
    std::string text;
    for (; statement != nullptr; statement = statement->next) {
      if (statement->kind == parser::StmtKind::block) {
        // A block without locals still gives "{}", so the text shows how many blocks there are.
        text += (text.empty() ? "{" : " {") + describe_locals(statement) + "}";
        const std::string inner = all_locals(statement->body);
        if (!inner.empty()) text += " " + inner;
        continue;
      }
      for (const StmtNode* child : {statement->body, statement->else_part}) {
        const std::string inner = all_locals(child);
        if (!inner.empty()) text += (text.empty() ? "" : " ") + inner;
      }
    }
    return text;
  }

  // A parameter of the body: at the end of its list, at the offset.
  Symbol* add_parameter(StmtNode* body, const char* name, std::int32_t offset, bool used) {
    // Takes a body that has already been read, so its expressions cannot refer to the new
    // parameter. The type is int in each case.
    Symbol* parameter = parser_->records.new_symbol(&parser_->names.intern_name(name), StorageClass::parameter,
                                                    parser_->records.predefined(parser::BasicType::int_));
    parameter->value = offset;
    parameter->flags = parser::mark::DECLARED | (used ? parser::mark::USED : 0u);
    // Walking the links instead of the symbols lets an empty list work without a case of its own.
    // The parameter ends up behind the locals already there.
    Symbol** tail = &body->locals;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = parameter;
    return parameter;
  }

 private:
  std::string label_text(const StmtNode* statement) {
    const auto found = names_.find(statement);
    return found == names_.end() ? "" : found->second;
  }

  // The position is that of the statement's first token, which is a label if it has one.
  StmtNode* new_statement(StmtKind kind, const parser::Token& at) {
    StmtNode* statement = parser_->records.new_flow_node(kind);
    statement->line = at.line;
    statement->column = at.column;
    return statement;
  }

  // The flag decides only about the parentheses: a for statement passes true, as its own pair
  // encloses all three parts. An empty condition stays null and is not made into a test.
  ExprNode* read_test(bool discard = false) {
    parser::TokenStream& tokens = parser_->tokens;
    if (!discard) tokens.expect_token(parser::TokenKind::left_paren);
    ExprNode* expression = expressions().parse_comma_expression(false);
    if (expression != nullptr) expressions().make_test_expression(expression);
    if (!discard) tokens.expect_token(parser::TokenKind::right_paren);
    return expression;
  }

  // Names are interned, so comparing pointers is enough. Whichever comes first, the goto or the
  // label itself, creates the symbol and the other finds it, which is what makes forward jumps
  // work.
  Symbol* label(parser::InternedName* name) {
    for (Symbol* symbol = labels_; symbol != nullptr; symbol = symbol->next)
      if (symbol->name == name) return symbol;
    return parser_->records.new_symbol(labels_, name, StorageClass::none, nullptr);
  }

  void add_case(StorageClass kind, std::int32_t value, StmtNode* statement) {
    // There must be an open switch: switch_ is used without a check. Entries are kept in ascending
    // order of value; one with an equal value goes before the existing entry, and duplicates are
    // not reported.
    Symbol** place = &switch_->cases;
    while (*place != nullptr && (*place)->value < value) place = &(*place)->next;
    Symbol* entry = parser_->records.new_symbol(nullptr, kind, nullptr);
    entry->value = value;
    entry->statement = statement;
    entry->next = *place;
    *place = entry;
    statement->flags |= stmt::CASE_TARGET;
    // Texts are appended, so a statement with two labels prints them in source order, as in "case
    // 1: case 2: ".
    names_[statement] += kind == StorageClass::default_label ? "default: " : "case " + std::to_string(value) + ": ";
  }

  // After "{": declarations, then statements up to "}".
  StmtNode* read_block(StmtNode* continue_target, StmtNode* break_target, StmtNode* block) {
    parser::TokenStream& tokens = parser_->tokens;
    // A nested block arrives with its node already made, because labels and position were attached
    // to it before the brace was seen.
    if (block == nullptr) block = parser_->records.new_flow_node(StmtKind::block);
    // The scope list as it was before the block; everything put in front of it from here on
    // belongs to the block.
    Symbol* const outer = declarations().ordinary_scope;
    // Points at the link to fill next, so initialisations and statements share one list in source
    // order.
    StmtNode** tail = &block->body;
    for (;;) {
      Symbol record{};
      // Declarations are accepted only before the first statement; the first text that does not
      // start one ends this loop.
      if (!declarations().parse_decl_specifiers(record, parser::ClassList::any)) break;
      for (;;) {
        // Each declarator starts from a fresh copy of the specifiers, so in "int *p, a;" the
        // pointer of p does not carry over to a.
        Symbol declarator = record;
        if (!declarations().parse_declarator(declarator)) break;
        if (declarator.storage == StorageClass::none) declarator.storage = StorageClass::auto_;
        Symbol* symbol = declare(declarator);
        symbol->first_line = tokens.copy_current_token().line;
        // A static local has no place in the frame; its value is a label number instead of an
        // offset.
        if (symbol->storage == StorageClass::static_)
          symbol->value = static_cast<std::int32_t>(parser_->records.next_label_number());
        if (tokens.next_token().is(parser::TokenKind::assign)) {
          // An initialised local: an assignment statement at its place,
          // its target marked as the initialisation's.
          ExprNode* target = parser_->records.new_expr_node(ExprOp::leaf);
          target->leaf_flags = parser::leaf::CONTENTS | parser::leaf::NAMED | parser::leaf::INIT_TARGET;
          target->symbol = symbol;
          target->type = symbol->type;
          ExprNode* assignment = parser_->records.new_expr_node(ExprOp::assign);
          assignment->left = target;
          // A comma expression would swallow the next declarator: in "int a = 1, b;" the comma
          // separates a from b.
          assignment->right = expressions().parse_assignment_expression();
          StmtNode* initialisation = parser_->records.new_flow_node(StmtKind::expression);
          initialisation->expr = expressions().check_assignment(assignment);
          *tail = initialisation;
          tail = &initialisation->next;
        } else {
          tokens.unget_token();
        }
        if (!tokens.next_token().is(parser::TokenKind::comma)) {
          tokens.unget_token();
          break;
        }
      }
      tokens.expect_token(parser::TokenKind::semicolon);
    }
    while (!tokens.next_token().is(parser::TokenKind::right_brace)) {
      // This is a second token of look-ahead, hence the two ungets below. If the input ends right
      // after the first token, the closing brace is missing, and stopping here keeps the loop from
      // running on.
      if (tokens.next_token().is(parser::TokenKind::end_of_input)) break;
      tokens.unget_token();
      tokens.unget_token();
      StmtNode* statement = read_statement(continue_target, break_target);
      // A label inside makes the block one that can be entered by a jump, so the mark is passed up
      // for enclosing statements to see.
      if ((statement->flags & (stmt::CASE_TARGET | stmt::HAS_LABEL)) != 0) block->flags |= stmt::HAS_LABEL;
      *tail = statement;
      tail = &statement->next;
    }
    // The block's own symbols leave the scope with it.
    Symbol* first = declarations().ordinary_scope;
    // With no declarations the head has not moved and locals stays as it was. Otherwise the list
    // is cut before outer: with b, a, g and g outside, the block keeps b and a. Without the cut
    // its locals would run on into the enclosing scope.
    if (first != outer) {
      Symbol* last = first;
      while (last->next != outer) last = last->next;
      last->next = nullptr;
      block->locals = first;
      declarations().ordinary_scope = outer;
    }
    return block;
  }

  StmtNode* read_statement(StmtNode* continue_target, StmtNode* break_target) {
    parser::TokenStream& tokens = parser_->tokens;
    parser::Expressions& ex = expressions();
    // Copied before the token is given back, to supply the position of the new node.
    const parser::Token first = tokens.next_token();
    tokens.unget_token();
    // The kind is provisional; labels need a node to attach to before the statement itself is
    // known.
    StmtNode* statement = new_statement(StmtKind::expression, first);
    // Values known before a control statement are not known after it; the
    // statement parser keeps more, but no test here needs that.
    struct Forget {
      parser::Expressions& expressions;
      StmtNode* statement;
      // Runs at each return, when the kind is final. Expression and empty statements keep the
      // known values, so a value set by one statement can still be used in the next.
      ~Forget() {
        if (statement->kind != StmtKind::expression) expressions.clear_known_values();
      }
    } forget{ex, statement};
    // Labels.
    for (;;) {
      const parser::Token token = tokens.next_token();
      if (token.is(parser::TokenKind::keyword_case)) {
        const parser::ConstantValue value = ex.parse_constant_expression(parser::ConstantMode::required);
        tokens.expect_token(parser::TokenKind::colon);
        add_case(StorageClass::case_label, value.value, statement);
      } else if (token.is(parser::TokenKind::keyword_default)) {
        tokens.expect_token(parser::TokenKind::colon);
        add_case(StorageClass::default_label, 0, statement);
      } else if (token.is(parser::TokenKind::identifier) && tokens.next_token().is(parser::TokenKind::colon)) {
        // The label may already exist from an earlier goto; here it gets its statement and the
        // DECLARED mark.
        Symbol* name = label(token.name);
        name->flags |= parser::mark::DECLARED;
        name->statement = statement;
        statement->flags |= stmt::HAS_LABEL;
        names_[statement] += name_of(name) + ": ";
        // A goto can arrive here from elsewhere with other values, so what was known from the text
        // above no longer holds.
        ex.clear_known_values();
      } else {
        // An identifier without a colon has cost two tokens, other statements only one. For "x =
        // 1;" both "x" and "=" go back, for "if" just the keyword.
        if (token.is(parser::TokenKind::identifier)) tokens.unget_token();
        tokens.unget_token();
        break;
      }
    }
    const parser::Token token = tokens.next_token();
    switch (token.kind) {
      case parser::TokenKind::left_brace:
        // The existing node becomes the block, so labels read above stay attached to it.
        statement->kind = StmtKind::block;
        read_block(continue_target, break_target, statement);
        return statement;
      case parser::TokenKind::semicolon:
        return statement;
      case parser::TokenKind::keyword_if:
        statement->kind = StmtKind::if_;
        statement->expr = read_test();
        statement->body = read_statement(continue_target, break_target);
        // The inner statement looks for its else first, so an else belongs to the nearest if.
        if (tokens.next_token().is(parser::TokenKind::keyword_else))
          statement->else_part = read_statement(continue_target, break_target);
        else
          tokens.unget_token();
        // Either branch can hold a label, and then the whole if can be entered from outside its
        // condition.
        if ((statement->body->flags & (stmt::CASE_TARGET | stmt::HAS_LABEL)) != 0 ||
            (statement->else_part != nullptr &&
             (statement->else_part->flags & (stmt::CASE_TARGET | stmt::HAS_LABEL)) != 0))
          statement->flags |= stmt::HAS_LABEL;
        return statement;
      case parser::TokenKind::keyword_while:
        statement->kind = StmtKind::while_;
        // The condition is evaluated again on every pass, so it counts as inside the loop, and
        // values known before the loop are dropped before it is read.
        ++ex.loop_depth;
        ex.clear_known_values();
        statement->expr = read_test();
        // The loop is the target of both continue and break inside its body.
        statement->body = read_statement(statement, statement);
        --ex.loop_depth;
        return statement;
      case parser::TokenKind::keyword_do:
        statement->kind = StmtKind::do_;
        ++ex.loop_depth;
        // The body comes first here, so the values must be forgotten before it: later passes enter
        // it with what the previous one left.
        ex.clear_known_values();
        statement->body = read_statement(statement, statement);
        tokens.expect_token(parser::TokenKind::keyword_while);
        statement->expr = read_test();
        --ex.loop_depth;
        tokens.expect_token(parser::TokenKind::semicolon);
        return statement;
      case parser::TokenKind::keyword_for:
        statement->kind = StmtKind::for_;
        tokens.expect_token(parser::TokenKind::left_paren);
        // Runs once, before the loop, and is therefore read before loop_depth goes up.
        statement->init = ex.parse_comma_expression(true);
        tokens.expect_token(parser::TokenKind::semicolon);
        ++ex.loop_depth;
        ex.clear_known_values();
        statement->expr = read_test(true);
        tokens.expect_token(parser::TokenKind::semicolon);
        // Read where it stands in the source, before the body, although it runs after it.
        statement->step = ex.parse_comma_expression(true);
        tokens.expect_token(parser::TokenKind::right_paren);
        statement->body = read_statement(statement, statement);
        --ex.loop_depth;
        return statement;
      case parser::TokenKind::keyword_switch: {
        statement->kind = StmtKind::switch_;
        tokens.expect_token(parser::TokenKind::left_paren);
        statement->expr = ex.parse_comma_expression(false);
        tokens.expect_token(parser::TokenKind::right_paren);
        // Kept for nested switches: cases go to the innermost one, and the outer switch takes over
        // again after it.
        StmtNode* const outer = switch_;
        switch_ = statement;
        // A break ends the switch, but a continue still belongs to the loop around it.
        statement->body = read_statement(continue_target, statement);
        switch_ = outer;
        return statement;
      }
      case parser::TokenKind::keyword_break:
        statement->kind = StmtKind::break_;
        // The target is stored in body. Outside a loop or switch it is null and no statement is
        // marked.
        statement->body = break_target;
        if (break_target != nullptr) break_target->flags |= stmt::BREAK_USED;
        tokens.expect_token(parser::TokenKind::semicolon);
        return statement;
      case parser::TokenKind::keyword_continue:
        statement->kind = StmtKind::continue_;
        // A switch does not change this target, so a continue within one marks the loop outside
        // it.
        statement->body = continue_target;
        if (continue_target != nullptr) continue_target->flags |= stmt::CONTINUE_USED;
        tokens.expect_token(parser::TokenKind::semicolon);
        return statement;
      case parser::TokenKind::keyword_goto: {
        statement->kind = StmtKind::goto_;
        const parser::Token name = tokens.next_token();
        // The label may not have been read yet. A name that is never defined keeps a symbol
        // without the DECLARED mark.
        statement->target = label(name.name);
        statement->target->flags |= parser::mark::USED;
        tokens.expect_token(parser::TokenKind::semicolon);
        return statement;
      }
      case parser::TokenKind::keyword_return:
        statement->kind = StmtKind::return_;
        statement->expr = ex.parse_comma_expression(false);
        tokens.expect_token(parser::TokenKind::semicolon);
        return statement;
      default:
        // The token already belongs to the expression. The result is not used, so true is passed
        // as for the first and last parts of a for.
        tokens.unget_token();
        statement->expr = ex.parse_comma_expression(true);
        tokens.expect_token(parser::TokenKind::semicolon);
        return statement;
    }
  }

  // The labels of the current body, in one list for all its blocks, so a goto can reach into or
  // out of a block.
  Symbol* labels_ = nullptr;
  // The innermost switch being read, null outside of one; add_case() puts its entries there.
  StmtNode* switch_ = nullptr;
  // The label texts of labelled statements.
  std::map<const StmtNode*, std::string> names_;
};

}  // namespace parser_test
