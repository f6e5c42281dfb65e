// Function definitions: the parameters, the body, and what follows it:
// undefined labels, lowering, the function's records, and the release of
// everything the function made.
#include "parser/parser.h"
#include "parser/stages.h"
#include "parser/statements/statements.h"

namespace parser {

namespace {

// Gives the int precision for "%.*s"; zero for a null name, to go with the empty string of
// text_of.
int length_of(const InternedName* name) { return name != nullptr ? static_cast<int>(name->text.size()) : 0; }
const char* text_of(const InternedName* name) { return name != nullptr ? name->text.c_str() : ""; }

bool is_void(const Type* type) { return type != nullptr && type->is(TypeKind::void_); }

// In f(a, b) the names have no types yet, so the first entry's type is null. For f(void) the entry
// has the void type, and for f() there is no entry; both give false.
bool has_identifier_list(const Type* function) {
  return function->parameters != nullptr && function->parameters->type == nullptr;
}

// Lowering folds without constant propagation.
class PropagationOff {
 public:
  // Keeps the earlier setting and puts it back at the end of the scope, so a user who had turned
  // propagation off still has it off afterwards.
  explicit PropagationOff(ParserOptions& options) : options_(options), saved_(options.no_constant_propagation) {
    options.no_constant_propagation = 1;
  }
  ~PropagationOff() { options_.no_constant_propagation = saved_; }
  // A copy would restore the option a second time, at the end of its own life.
  PropagationOff(const PropagationOff&) = delete;
  PropagationOff& operator=(const PropagationOff&) = delete;

 private:
  ParserOptions& options_;
  int saved_;
};

}  // namespace

// The parameters become symbols of the function's scope, each at the
// running total of the sizes before it.
void Statements::declare_parameters(Symbol& function, std::uint32_t& parameter_size) {
  Declarations& declarations = parser_.declarations;
  Diagnostics& diagnostics = parser_.diagnostics;
  RecordPools& records = parser_.records;
  std::vector<Symbol*> parameters;
  // A fixed parameter list ends in a void entry: f(int a) is stored as a, void, while f(int a,
  // ...) has no void at the end. So the list counts as variadic until that entry is met.
  bool variadic = true;
  for (const Symbol* parameter = function.type->parameters; parameter != nullptr; parameter = parameter->next) {
    if (is_void(parameter->type)) {
      variadic = false;
      break;
    }
    // An unnamed parameter gets no symbol and takes no part in the offsets below; the error
    // already keeps the function from being written.
    if (parameter->name == nullptr) {
      diagnostics.report("missing argument name");
      continue;
    }
    // A name from an identifier list that was given no declaration is an int.
    Type* type = parameter->type != nullptr ? parameter->type : records.predefined(BasicType::int_);
    // The parameters of an @inline function are the locals that its
    // expansions bind to the arguments.
    const StorageClass storage = (function.space & space::INLINE) != 0 ? StorageClass::auto_
                                 : parameter->storage == StorageClass::register_ ||
                                         parameter->storage == StorageClass::register_parameter
                                     ? StorageClass::register_parameter
                                     : StorageClass::parameter;
    Symbol* symbol = records.new_symbol(declarations.ordinary_scope, parameter->name, storage, type);
    symbol->space = parameter->space;
    symbol->first_line = parameter->first_line;
    symbol->first_column = parameter->first_column;
    // A parameter may name a memory space only if it is the one parameters have by default; no
    // memory bits at all are accepted too.
    const std::uint16_t local_space =
        parser_.spaces.apply_default_space(0, StorageClass::parameter, type->kind) & space::MEMORY;
    if ((symbol->space & space::MEMORY) != 0 && (symbol->space & space::MEMORY) != local_space)
      diagnostics.report("invalid space for argument %.*s", length_of(parameter->name), text_of(parameter->name));
    // The scope list has the newest symbol first, so this vector keeps the order of declaration
    // for the offsets.
    parameters.push_back(symbol);
  }
  // An identifier list has no void entry either, but that does not make it variadic.
  if (has_identifier_list(function.type)) variadic = false;
  // An empty list, f(), also leaves variadic true, so it is excluded by the test for parameters.
  if (variadic && function.type->parameters != nullptr && (function.space & space::NOSTACK) != 0)
    diagnostics.report("variable arguments not allowed in nostack mode");

  parameter_size = 0;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    Symbol* parameter = parameters[i];
    // A bit parameter is handled as a bit-field of width 1. A new type is made rather than the bit
    // type changed, and this comes before the size is taken, so the offsets count the new type.
    if (parameter->type->is(TypeKind::bit)) {
      Type* bit = records.new_type(TypeKind::char_bitfield, nullptr);
      bit->bit_width = 1;
      parameter->type = bit;
    }
    // Sizes 1, 2 and 4 give the offsets 0, 1 and 3 and a parameter_size of 7.
    parameter->value = static_cast<std::int32_t>(parameter_size);
    parameter_size += parser_.types.type_size(parameter->type);
    parameter->flags |= mark::DECLARED;
    // The first parameter gets this mark whatever its type, and still has its room in the offsets.
    if (i == 0) parameter->flags |= mark::PASSED_IN_REGISTER;
  }
}

// Decides between declaration and definition by the next token. A definition opens a scope,
// declares the parameters, parses the body, then either keeps it for expansion or writes it, and
// last releases what it made. The result is false when no body was read, so that the caller goes
// on with its declaration.
bool Statements::parse_function_definition(Symbol& function, long declaration_line) {
  Declarations& declarations = parser_.declarations;
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  Type* type = function.type;

  const Token& next = tokens.next_token();
  // In int f(a) int a; { the token after the list is int, so argument declarations follow. A brace
  // directly after the list is a definition without them, and a semicolon or comma means a
  // declaration.
  const bool old_form = has_identifier_list(type) && !next.is(TokenKind::left_brace) &&
                        !next.is(TokenKind::semicolon) && !next.is(TokenKind::comma);
  if (!next.is(TokenKind::left_brace) && !old_form) {
    // A declaration.
    tokens.unget_token();
    // A declaration without a storage class refers to a function defined elsewhere, unless its
    // definition has already been read.
    if (function.storage == StorageClass::none && !function.has(mark::WRITTEN)) function.storage = StorageClass::extern_;
    return false;
  }
  tokens.unget_token();
  const bool inline_function = (function.space & space::INLINE) != 0;
  // Noted before the body is read, because a recursive call in the body could set the same marks.
  const bool used_before = function.has(mark::CALLED | mark::USED_NOT_CALLED);
  // Also settled now: the argument declarations below fill in the missing types, after which an
  // identifier list can't be told from a prototype.
  const bool prototype = type->parameters != nullptr && !has_identifier_list(type);

  // The function's scopes; its types are released with it.
  declarations.index_file_scope();
  Symbol* const outer_scope = declarations.ordinary_scope;
  function_scope = outer_scope;
  Symbol* const outer_boundary = declarations.scope_boundary;
  Symbol* const outer_tags = declarations.tag_scope;
  function_tags = outer_tags;
  Symbol* const outer_tag_boundary = declarations.tag_boundary;
  // The boundaries go to the present heads, so the parameters and the outermost block of the body
  // form one new scope. The old heads are saved above and put back at the end.
  declarations.scope_boundary = declarations.ordinary_scope;
  declarations.tag_boundary = declarations.tag_scope;
  // Types made from here on belong to the function; release_types gives them back.
  parser_.records.mark_types();
  // Tags declared inside the parameter list went out of sight with it. They are entered again as
  // new symbols, because a symbol has one next link and the originals stay chained to the type.
  for (const Symbol* tag = type->prototype_tags; tag != nullptr; tag = tag->next) {
    Symbol* again = parser_.records.new_symbol(declarations.tag_scope, tag->name, tag->storage, tag->type);
    again->flags = tag->flags;
  }
  // The constants kept with the function type return in the same way, as ordinary names with their
  // values, so the body can use them.
  for (const Symbol* constant = type->members; constant != nullptr; constant = constant->next) {
    Symbol* again = parser_.records.new_symbol(declarations.ordinary_scope, constant->name, constant->storage,
                                               constant->type);
    again->value = constant->value;
    again->flags = constant->flags;
  }

  if (old_form) {
    if (parser_.options.need_prototypes) diagnostics.report("old style argument declaration");
    while (!tokens.next_token().is(TokenKind::left_brace)) {
      // Without this test a missing body would keep the loop running at the end of the input.
      if (tokens.copy_current_token().is(TokenKind::end_of_input)) break;
      tokens.unget_token();
      Symbol specifiers{};
      if (!declarations.parse_decl_specifiers(specifiers, ClassList::parameter)) {
        diagnostics.report("bad function declaration");
        declarations.ordinary_scope = outer_scope;
        declarations.scope_boundary = outer_boundary;
        declarations.tag_scope = outer_tags;
        declarations.tag_boundary = outer_tag_boundary;
        return false;
      }
      if (declarations.implicit_int) diagnostics.report("W5implicit int type in argument declaration");
      for (;;) {
        Symbol declarator = specifiers;
        if (!declarations.parse_declarator(declarator)) break;
        Symbol* listed = nullptr;
        // Names are interned, so comparing pointers is enough to match a declarator with its entry
        // in the list.
        for (Symbol* parameter = type->parameters; parameter != nullptr; parameter = parameter->next)
          if (parameter->name == declarator.name) listed = parameter;
        if (listed == nullptr) {
          diagnostics.report("%.*s not an argument", length_of(declarator.name), text_of(declarator.name));
        } else {
          // The adjustment comes first, because both the type stored in the list and the default
          // space are taken from the adjusted declarator.
          declarations.adjust_parameter_type(declarator);
          listed->type = declarator.type;
          listed->space = parser_.spaces.apply_default_space(declarator.space, StorageClass::parameter,
                                                             declarator.type->kind);
          listed->storage = declarator.storage;
        }
        if (!tokens.next_token().is(TokenKind::comma)) {
          tokens.unget_token();
          break;
        }
      }
      if (!tokens.next_token().is(TokenKind::semicolon)) {
        tokens.unget_token();
        diagnostics.report("missing ; in argument declaration");
      }
    }
    // The brace is put back so that both forms take it at the same place below.
    tokens.unget_token();
  }
  // Taking the brace here also makes it the current token, from which parse_block gets the
  // position of the body.
  const long brace_line = tokens.next_token().line;  // the "{"

  std::uint32_t parameter_size = 0;
  declare_parameters(function, parameter_size);
  // WRITTEN is set at the end of a definition, so finding it here means a second body. That body
  // is still parsed, which keeps the tokens in step.
  if (function.has(mark::WRITTEN))
    diagnostics.report("redeclared function %.*s", length_of(function.name), text_of(function.name));
  current_return_type = type->base;
  // A struct or union without members has no known size to return.
  if (current_return_type != nullptr && is_aggregate_kind(current_return_type->kind) &&
      current_return_type->members == nullptr)
    diagnostics.report("incomplete return type");
  parser_.spaces.current_function_space = function.space;
  parser_.spaces.in_function_body = true;
  Expressions& expressions = parser_.expressions;
  // The counters, known values and statement lists describe one function, so nothing from the
  // previous one may remain when the body starts.
  expressions.call_count = 0;
  expressions.pending_inline_calls = 0;
  expressions.loop_depth = 0;
  expressions.clear_known_values();
  function_labels = nullptr;
  block_chain = nullptr;
  block_chain_tail_ = nullptr;
  innermost_loop_ = nullptr;
  case_list = nullptr;

  InlineExpansion& inlining = parser_.inlining;
  // An @inline function's body is recorded for its expansions.
  if (inline_function) inlining.start_recording(function);
  // A null block tells parse_block that this is the function body, which shares the parameters'
  // scope and gets an implied return.
  StmtNode* body = parse_block(nullptr, nullptr, nullptr);
  // Checked after the whole body, since a goto may come before its label.
  for (const Symbol* label = function_labels; label != nullptr; label = label->next)
    if (!label->has(mark::DECLARED))
      diagnostics.report("undefined label %.*s", length_of(label->name), text_of(label->name));
  parser_.spaces.in_function_body = false;

  // With errors, an @inline function drops its recording and its INLINE_BODY mark, and takes the
  // ordinary path, where the error count prevents any output.
  if (inline_function && diagnostics.error_count() == 0) {
    inlining.finish_recording(function);
    keep_inline_function(function, body, prototype, used_before);
  } else {
    if (inline_function) {
      inlining.abandon_recording();
      function.flags &= ~mark::INLINE_BODY;
    }
    finish_function(function, body, declaration_line, brace_line, parameter_size);
  }

  // Everything the function made goes back to the pools.
  for (StmtNode* block = block_chain; block != nullptr; block = block->else_part)
    parser_.records.release_scope(block->locals, nullptr);
  // Labels belong to the function as a whole and are in no block's locals, so they are released
  // separately.
  parser_.records.release_scope(function_labels, nullptr);
  parser_.records.release_scope(inlining.expansion_labels, nullptr);
  inlining.end_function();
  function_labels = nullptr;
  function_scope = nullptr;
  function_tags = nullptr;
  block_chain = nullptr;
  block_chain_tail_ = nullptr;
  // Puts back the heads and boundaries saved at the start, which hides the parameters, tags and
  // constants of the function in one step.
  declarations.ordinary_scope = outer_scope;
  declarations.scope_boundary = outer_boundary;
  declarations.tag_scope = outer_tags;
  declarations.tag_boundary = outer_tag_boundary;
  parser_.records.release_types();
  parser_.records.release_expr_nodes();
  parser_.records.release_flow_nodes();
  assembly_texts_.clear();
  parser_.expressions.clear_known_values();
  parser_.spaces.current_function_space = 0;
  current_return_type = nullptr;
  // Set last, so that a later definition is reported and a later declaration does not become
  // extern. An @inline function is marked too, although no records were written for it.
  function.flags |= mark::DECLARED | mark::WRITTEN;
  return true;
}

bool parse_function_definition(Parser& parser, Symbol& function, long declaration_line) {
  return parser.statements.parse_function_definition(function, declaration_line);
}

// An @inline function is not written: its parameters keep what the body
// did with them, which decides how each call binds its arguments.
void Statements::keep_inline_function(Symbol& function, const StmtNode* body, bool prototype, bool used_before) {
  Diagnostics& diagnostics = parser_.diagnostics;
  const Type* type = function.type;
  // The prototype must exist before its last entry is looked up, since the list may otherwise be
  // empty.
  if (!prototype) {
    diagnostics.report("missing prototype for inline function %.*s", length_of(function.name), text_of(function.name));
  } else {
    const Symbol* last = type->parameters;
    while (last->next != nullptr) last = last->next;
    // The list must end in the void entry of a fixed parameter list; a variadic function can't be
    // expanded in line.
    if (!is_void(last->type))
      diagnostics.report("invalid prototype for inline function %.*s", length_of(function.name),
                         text_of(function.name));
  }
  // These marks are replaced, not added to, so the parameter shows just what this body did with
  // it.
  constexpr std::uint32_t BINDING_MARKS = mark::USED | mark::ADDRESS_TAKEN | mark::ASSIGNED;
  for (Symbol* parameter = type->parameters; parameter != nullptr; parameter = parameter->next) {
    if (parameter->name == nullptr) continue;
    // The parameters are found among the body's locals because parse_block detaches them together
    // with the outermost declarations.
    for (const Symbol* local = body->locals; local != nullptr; local = local->next) {
      if (local->name != parameter->name) continue;
      parameter->flags = (parameter->flags & ~BINDING_MARKS) | (local->flags & BINDING_MARKS);
      parameter->use_count = local->use_count;
      break;
    }
  }
  if (function.storage == StorageClass::static_) function.storage = StorageClass::none;
  // Uses read before this point had no recorded body to expand.
  if (used_before)
    diagnostics.report("usage conflict for inline function %.*s", length_of(function.name), text_of(function.name));
}

void Statements::finish_function(Symbol& function, StmtNode* body, long declaration_line, long brace_line,
                                 std::uint32_t parameter_size) {
  Lowering& lowering = parser_.lowering;
  lowering.return_type = current_return_type;
  // After an error the body is still lowered, but data flow is skipped and no records are written.
  if (parser_.diagnostics.error_count() > 0) {
    // The complement of the flag is an int, so it is narrowed back to the 16 bits of the space
    // word.
    function.space &= static_cast<std::uint16_t>(~space::INLINE);
    lowering.reset_function_counters(body);
    PropagationOff off(parser_.options);
    lowering.lower_statement(body);
    return;
  }
  // Data flow sees the body as parsed (in-line calls expanded, loops
  // canonicalised); lowering then places the locals it left and folds
  // every expression late.
  if (parser_.options.no_local_sharing == 0) parser_.flow.analyse_function_flow(body);
  // Both paths reset the counters right before lowering, which then counts afresh for this
  // function.
  lowering.reset_function_counters(body);
  parser_.ir.write_space_declarations();
  {
    // The inner scope restores the propagation option before the records are written.
    PropagationOff off(parser_.options);
    lowering.lower_statement(body);
  }
  // This comes after lowering because lowest_local_offset is known only once the locals have been
  // placed.
  parser_.ir.write_function(function, body, declaration_line, brace_line, parameter_size,
                            lowering.lowest_local_offset);
}

}  // namespace parser
