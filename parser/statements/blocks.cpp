// Blocks: their local declarations, their statements with what makes one
// unreachable, and the scope that ends with them.
#include "parser/parser.h"
#include "parser/stages.h"
#include "parser/statements/statements.h"

namespace parser {

namespace {

// A goto or a switch may land on such a statement, so parse_block takes it as reached whatever
// stood before it.
bool carries_label(const StmtNode* statement) {
  return (statement->flags & (stmt::HAS_LABEL | stmt::CASE_TARGET)) != 0;
}

// With text_of this feeds "%.*s": a null name gives length 0 and "", so a message about an unnamed
// declarator still prints. The cast is there because the precision must be an int.
int length_of(const InternedName* name) { return name != nullptr ? static_cast<int>(name->text.size()) : 0; }
const char* text_of(const InternedName* name) { return name != nullptr ? name->text.c_str() : ""; }

}  // namespace

// Makes the scope's symbol from a parsed declarator and reads what may follow it, a location or an
// initialiser. The last parameter is a reference to the tail of the block's statement list: an
// initialisation is appended there, so it runs in the order of the declarations.
void Statements::declare_local(Symbol& declarator, StmtNode* block, StmtNode*& last, long line, int column) {
  Declarations& declarations = parser_.declarations;
  Diagnostics& diagnostics = parser_.diagnostics;
  TokenStream& tokens = parser_.tokens;
  InternedName* name = declarator.name;
  const bool function = declarator.type != nullptr && declarator.type->is(TypeKind::function);
  // The default is settled before external is computed, so a plain int f(); in a block is handled
  // like one that says extern.
  if (declarator.storage == StorageClass::none)
    declarator.storage = function ? StorageClass::extern_ : StorageClass::auto_;
  const bool external = declarator.storage == StorageClass::extern_;

  // The search covers the current scope, so a local may hide a name of an enclosing block. The
  // body shares its scope with the parameters, so there a local named like a parameter is a
  // redeclaration.
  if (Symbol* here = declarations.find_symbol(name, declarations.ordinary_scope, declarations.scope_boundary)) {
    if (!external && !function) {
      diagnostics.report("redeclared local %.*s", length_of(name), text_of(name));
      return;
    }
    // Externs and functions may be declared again in one scope as long as the types agree; the
    // repeat then gets a symbol of its own.
    if (!parser_.types.same_type(here->type, declarator.type)) {
      diagnostics.report("redeclared external %.*s", length_of(name), text_of(name));
      return;
    }
  }
  // The new symbol goes to the head of the scope list. The search for the global below starts at
  // symbol->next for that reason, and parse_block later cuts the list from its head.
  Symbol* symbol = parser_.records.new_symbol(declarations.ordinary_scope, name, declarator.storage, declarator.type);
  symbol->space = declarator.space;
  symbol->flags = declarator.flags | mark::DECLARED;
  symbol->first_line = declarator.first_line;
  symbol->first_column = declarator.first_column;
  symbol->aux_word = parser_.expressions.assignment_counter;

  if (symbol->storage == StorageClass::static_) {
    if ((parser_.spaces.current_function_space & space::INLINE) != 0)
      diagnostics.report("invalid static %.*s in inline function", length_of(name), text_of(name));
    // A static local has data of its own, named by a label number kept to 16 bits: 0x10003 would
    // be stored as 3.
    symbol->value = static_cast<std::int32_t>(parser_.records.next_label_number() & 0xFFFF);
  }
  // A typedef occupies no storage, so it gets no default space. A missing type counts as int here.
  if (symbol->storage != StorageClass::typedef_) {
    const TypeKind kind = symbol->type != nullptr ? symbol->type->kind : TypeKind::int_;
    symbol->space = parser_.spaces.apply_default_space(symbol->space, symbol->storage, kind);
    // An automatic object can't choose its memory. The default for an unqualified automatic of the
    // same kind is worked out, and the memory bits of the two must be equal.
    if (symbol->storage == StorageClass::auto_ &&
        (symbol->space & space::MEMORY) !=
            (parser_.spaces.apply_default_space(0, StorageClass::auto_, kind) & space::MEMORY))
      diagnostics.report("invalid space for local %.*s", length_of(name), text_of(name));
  }

  // A local extern of a name the file scope declares shares its type and
  // space; a file-scope static is then meant by the name itself.
  if (external) {
    Symbol* global = nullptr;
    // Walks outward and stops at the first symbol that has both the name and the file-scope mark;
    // locals of the same name without the mark are passed over.
    for (Symbol* outer = symbol->next; outer != nullptr && global == nullptr; outer = outer->next)
      if (outer->name == name && outer->has(mark::FILE_SCOPE_DECLARATOR)) global = outer;
    if (global != nullptr) {
      if (!parser_.types.same_type(global->type, symbol->type)) {
        diagnostics.report("redeclared external %.*s", length_of(name), text_of(name));
      } else {
        // The global's type and space are completed from this declaration first and copied back
        // afterwards, so that both symbols end up with the merged result.
        parser_.unit.composite_type(*global, *symbol);
        declarations.merge_space_flags(global->space, symbol->space);
        symbol->type = global->type;
        symbol->space = global->space;
        // Without a name this symbol can't be found by lookup, which goes on to the file-scope
        // static. The messages below use the saved name, not symbol->name.
        if (global->storage == StorageClass::static_) symbol->name = nullptr;
      }
    }
  }
  if (function) {
    if (symbol->storage == StorageClass::static_)
      diagnostics.report("static function %.*s undefined", length_of(name), text_of(name));
    // A first parameter without a type marks an identifier list, as in int f(a, b);, which means
    // something only in a definition.
    if (symbol->type->parameters != nullptr && symbol->type->parameters->type == nullptr)
      diagnostics.report("useless argument list");
  }

  // A located object takes its place from parse_alias, which gets the space as it was written, not
  // the default applied above. No initialiser is read on this path.
  if (tokens.next_token().is(TokenKind::at)) {
    symbol->flags |= mark::BLOCK_LOCATED;
    parser_.unit.parse_alias(*symbol, declarator.space);
    return;
  }
  tokens.unget_token();
  // Cleared just before the initialiser is parsed, so a non-zero count afterwards belongs to this
  // initialiser and not to an earlier one.
  parser_.expressions.pending_inline_calls = 0;
  if (ExprNode* assignment = parse_declaration_initializer(parser_, *symbol)) {
    Token at;
    at.line = line;
    at.column = column;
    // Calls of @inline functions in it are expanded once the block's
    // statements have been read.
    const bool pending = parser_.expressions.pending_inline_calls != 0;
    StmtNode* initialisation = new_statement(pending ? StmtKind::pending_inline : StmtKind::expression, at);
    initialisation->expr = assignment;
    end_position(initialisation);
    if (last == nullptr)
      block->body = initialisation;
    else
      last->next = initialisation;
    last = initialisation;
  }
}

// Reads declarations until a token that can't begin one, which is left for the statement parser.
// parse_block calls this once, before the statements.
void Statements::parse_local_declarations(StmtNode* block, StmtNode*& last) {
  Declarations& declarations = parser_.declarations;
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  for (;;) {
    const Token first = tokens.next_token();
    tokens.unget_token();
    // An identifier may be a type name or the start of an expression or a label;
    // starts_declaration decides without the token being used up.
    if (first.is(TokenKind::identifier) && !starts_declaration(first)) return;
    declarations.declarator_seen = false;
    Symbol specifiers{};
    if (!declarations.parse_decl_specifiers(specifiers, ClassList::any)) return;
    if (declarations.implicit_int) diagnostics.report("W5implicit int type in local declaration");
    bool any = false;
    for (;;) {
      // Every declarator starts from a fresh copy of the specifiers, so in int *p, n; the pointer
      // of p does not carry over to n.
      Symbol declarator = specifiers;
      const Token at = tokens.next_token();
      tokens.unget_token();
      if (!declarations.parse_declarator(declarator)) break;
      any = true;
      if (declarator.name == nullptr)
        diagnostics.report("missing local name");
      else
        declare_local(declarator, block, last, at.line, at.column);
      if (!tokens.next_token().is(TokenKind::comma)) {
        tokens.unget_token();
        break;
      }
    }
    if (!any && !declarations.declarator_seen) diagnostics.report("incomplete declaration");
    if (!tokens.next_token().is(TokenKind::semicolon)) {
      tokens.unget_token();
      diagnostics.report("missing ; in local declaration");
      for (const Token* t = &tokens.next_token(); !t->is(TokenKind::semicolon) && !t->is(TokenKind::end_of_input) &&
                                                 !t->is(TokenKind::right_brace);
           t = &tokens.next_token()) {
      }
    }
  }
}

// Links the function's blocks through else_part, which serves as the chain's next pointer in a
// block. Blocks are added before their contents are parsed, so an outer block comes ahead of its
// inner ones. parse_function_definition walks the chain to release the locals.
void Statements::chain_block(StmtNode* block) {
  if (block_chain_tail_ == nullptr)
    block_chain = block;
  else
    block_chain_tail_->else_part = block;
  block_chain_tail_ = block;
}

// A null block means a function body, whose node is made here; otherwise the caller supplies the
// node. A binding means that the block is an expansion of an @inline function.
StmtNode* Statements::parse_block(StmtNode* continue_target, StmtNode* break_target, StmtNode* block,
                                  const InlineBinding* binding) {
  Declarations& declarations = parser_.declarations;
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  const bool function_body = block == nullptr;
  // A function body shares the scope that its parameters opened.
  Symbol* const outer_boundary = declarations.scope_boundary;
  Symbol* const outer_tag_boundary = declarations.tag_boundary;
  if (function_body) {
    // The current token is the opening brace, which parse_function_definition has just taken.
    Token at = tokens.copy_current_token();
    block = new_statement(StmtKind::block, at);
  } else {
    // Moving both boundaries to the present heads starts an empty scope, in which outer names can
    // be declared anew.
    declarations.scope_boundary = declarations.ordinary_scope;
    declarations.tag_boundary = declarations.tag_scope;
  }
  // Marks where the list is cut at the end. For a function body this lies outside the parameters,
  // so they end up in block->locals too; keep_inline_function relies on that.
  Symbol* const scope_start = declarations.scope_boundary;
  Symbol* const tag_start = declarations.tag_boundary;
  chain_block(block);

  StmtNode* last = nullptr;
  if (binding != nullptr) {
    // The arguments are bound before the body's own declarations.
    std::vector<StmtNode*> bound;
    parser_.inlining.bind_inline_arguments(*binding, block, bound);
    for (StmtNode* statement : bound) {
      if (last == nullptr)
        block->body = statement;
      else
        last->next = statement;
      last = statement;
    }
  }
  parse_local_declarations(block, last);

  bool reachable = true;
  bool reported = false;
  for (;;) {
    const Token& next = tokens.next_token();
    if (next.is(TokenKind::right_brace)) break;
    if (next.is(TokenKind::end_of_input)) {
      diagnostics.report("unexpected end of file");
      break;
    }
    tokens.unget_token();
    // The count is compared after the statement to detect that parsing made no progress.
    const std::uint64_t before = tokens.tokens_taken();
    StmtNode* s = parse_c_statement(continue_target, break_target, last);
    // A token no statement can start with (a stray "]" or ")") has been
    // reported and is still there: pass over it, or the block never ends.
    if (tokens.tokens_taken() == before) tokens.next_token();
    if (last == nullptr)
      block->body = s;
    else
      last->next = s;
    last = s;
    if (carries_label(s)) {
      // The flag is passed up, so an enclosing block that meets this one in unreachable code takes
      // it as reachable as well.
      block->flags |= stmt::HAS_LABEL;
      reachable = true;
      reported = false;
    }
    // After a statement that does not fall through, a = 1; b = 2; are both marked SKIPPED but give
    // one warning, at the first. An empty statement gives none. A statement that is not simple
    // ends the unreachable run without a warning.
    if (!reachable) {
      bool skipped = true;
      if (s->kind == StmtKind::expression)
        s->flags |= stmt::SKIPPED;
      else if (!is_simple_statement(s))
        skipped = false;
      if (!skipped) {
        reachable = true;
        reported = false;
      } else if (!reported && !(s->kind == StmtKind::expression && s->expr == nullptr)) {
        TokenStream::MessagePlace at(tokens, place_of(*s));
        diagnostics.report("W4unreachable code");
        reported = true;
      }
    }
    if ((s->flags & stmt::NO_FALLTHROUGH) != 0 && (s->flags & stmt::SKIPPED) == 0) reachable = false;
  }
  end_position(block);
  // Looks at this block's own statements; nested blocks have handled theirs in their own call.
  // Once expanded, the statement becomes an ordinary expression.
  for (StmtNode* s = block->body; s != nullptr; s = s->next) {
    if (s->kind != StmtKind::pending_inline) continue;
    // Later initialisers have reset the counter, but this statement is known to contain a call, so
    // it is set again.
    parser_.expressions.pending_inline_calls = 1;
    // The initialisation's own value is not read.
    parser_.inlining.expand_inline_statement(s->expr, true, false);
    s->kind = StmtKind::expression;
  }
  if (binding != nullptr) {
    // The returns of an expanded body jump to its end, which is reached.
    StmtNode* exit = new_statement(StmtKind::expression, parser_.tokens.copy_current_token());
    // This empty statement is the target of the expansion's returns. Marking the label symbol as
    // declared and pointing it here resolves the jumps to it.
    exit->flags |= stmt::HAS_LABEL | stmt::NO_POSITION;
    exit->label = static_cast<std::uint16_t>(parser_.records.next_label_number());
    exit->end_line = exit->line;
    exit->end_column = exit->column;
    Symbol* label = find_label(parser_.inlining.inline_exit_label);
    label->flags |= mark::DECLARED;
    label->statement = exit;
    if (last == nullptr)
      block->body = exit;
    else
      last->next = exit;
    last = exit;
    reachable = true;
  }
  // The enclosing parse_block reads this flag, so statements after a block that ends in a jump
  // count as unreachable there.
  if (!reachable) block->flags |= stmt::NO_FALLTHROUGH;

  // A function body whose end is reached returns there.
  if (function_body && reachable) {
    Token at;
    at.line = block->end_line;
    at.column = block->end_column;
    StmtNode* back = new_statement(StmtKind::return_, at);
    back->end_line = at.line;
    back->end_column = at.column;
    if (last == nullptr)
      block->body = back;
    else
      last->next = back;
    if (current_return_type != nullptr && !current_return_type->is(TypeKind::void_))
      diagnostics.report("W6missing explicit return");
  }

  // The block's symbols leave the scope list and stay with the block.
  Symbol* first = declarations.ordinary_scope;
  // With the list c, b, a, g and scope_start at g, the block keeps c, b, a and the scope goes back
  // to g. With no new symbols, locals is left alone.
  if (first != scope_start) {
    Symbol* end = first;
    while (end->next != scope_start) end = end->next;
    end->next = nullptr;
    block->locals = first;
    declarations.ordinary_scope = scope_start;
  }
  // Tags declared here are out of sight; like every symbol of the
  // function they are released with it.
  declarations.tag_scope = tag_start;
  // For a function body the boundaries belong to parse_function_definition, which restores them
  // itself.
  if (!function_body) {
    declarations.scope_boundary = outer_boundary;
    declarations.tag_boundary = outer_tag_boundary;
  }
  return block;
}

}  // namespace parser
