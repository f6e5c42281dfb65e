// Directive lines, the conditional stack, and the processing of each line.

#include "parser/if_expression.h"
#include "parser/integer_constants.h"
#include "parser/parser.h"
#include "parser/preprocessor.h"
#include "parser/stages.h"

namespace parser {

// Looked up by exact length and text. Columns: name, handler.
const std::array<Preprocessor::Directive, 14> Preprocessor::DIRECTIVE_TABLE{{
    {"if", &Preprocessor::directive_if},
    {"asm", &Preprocessor::directive_asm},
    {"else", &Preprocessor::directive_else},
    {"elif", &Preprocessor::directive_elif},
    {"line", &Preprocessor::directive_line},
    {"endif", &Preprocessor::directive_endif},
    {"error", &Preprocessor::directive_error},
    {"undef", &Preprocessor::directive_undef},
    {"ifdef", &Preprocessor::directive_ifdef},
    {"define", &Preprocessor::directive_define},
    {"endasm", &Preprocessor::directive_endasm},
    {"ifndef", &Preprocessor::directive_ifndef},
    {"pragma", &Preprocessor::directive_pragma},
    {"include", &Preprocessor::directive_include},
}};

// Both callbacks capture this, so the object must stay where it was built. The first lets the
// expander fetch more lines when the arguments of a macro run past the end of the current one.
Preprocessor::Preprocessor(Parser& parser)
    : parser_(parser),
      tokenizer_(parser.diagnostics, parser.options, parser.input),
      special_names_(macros_, parser.input, tokenizer_, parser.diagnostics, parser.options),
      expander_(macros_, special_names_, tokenizer_, parser.diagnostics, parser.options,
                [this]() -> std::optional<TokenList> {
                  // An invocation may run on into the next lines, but not while a
                  // directive is carried out.
                  if (directive_running_) return std::nullopt;
                  std::optional<std::string_view> text = parser_.input.read_logical_line(true);
                  if (!text) return std::nullopt;
                  return scan_line(*text);
                }) {
  parser.input.on_fresh_line = [this] { tokenizer_.release_texts(); };
}

// Returns a pointer into the static table, or null for an unknown name.
const Preprocessor::Directive* Preprocessor::find_directive(std::string_view name) {
  for (const Directive& directive : DIRECTIVE_TABLE)
    if (directive.name == name) return &directive;
  return nullptr;
}

// The tokenizer is told whether the line lies in an assembly block and whether it is being kept,
// so both states must be up to date before a line is scanned.
TokenList Preprocessor::scan_line(std::string_view text) {
  return tokenizer_.scan_line(text, assembly_state_ != 0, in_active_region());
}

// Reads on until a line gives output. Directives and skipped lines give nothing and are passed
// over here; an empty result therefore means the end of the input.
std::optional<TokenList> Preprocessor::next_line() {
  while (std::optional<std::string_view> text = parser_.input.read_logical_line(false))
    if (std::optional<TokenList> line = process_line(scan_line(*text))) return line;
  return std::nullopt;
}

std::optional<TokenList> Preprocessor::process_line(TokenList line) {
  line_kind_ = LineKind::text;
  // Directives are looked at even in a skipped region, because nested conditionals there must
  // still be matched with their #endif.
  if (line.front().is(TokenKind::hash)) return run_directive(line);
  if (!in_active_region()) return std::nullopt;
  const bool assembly = assembly_state_ != 0;
  if (!assembly || parser_.options.expand_asm_defines) {
    expander_.expand(line);
    // A line that an expansion begins with "\#" is a directive line.
    if (line.front().is(TokenKind::escaped_hash)) {
      PpToken& hash = line.front();
      hash.kind = TokenKind::hash;
      // Drops the backslash, so that the token reads as a plain "#".
      hash.text.remove_prefix(1);
      return run_directive(line);
    }
  }
  if (assembly) {
    // The line end keeps its kind, since other code finds the end of a line by it.
    for (PpToken& token : line)
      if (!token.is_line_end()) token.kind = TokenKind::assembly;
    // State 1 means the block is open but has had no line yet. The first line is marked as the
    // start and the state goes to 2, so later lines are not marked.
    if (assembly_state_ == 1) {
      line.front().block_start = true;
      assembly_state_ = 2;
    }
    line_kind_ = LineKind::assembly;
  }
  return line;
}

std::optional<TokenList> Preprocessor::run_directive(TokenList& line) {
  // Taken before the handler runs, because a conditional changes the region.
  const bool active = in_active_region();
  // A comment still open at the end of the line runs on: the next lines
  // join the directive.
  while (parser_.input.comment_open) {
    std::optional<std::string_view> text = parser_.input.read_logical_line(true);
    if (!text) break;
    TokenList next = scan_line(*text);
    // A line wholly inside the comment adds nothing but its line end, and
    // its room in the line buffer goes back: so the work stays linear and
    // the buffer never runs out, however long the comment.
    if (next.size() == 1 && parser_.input.comment_open) {
      parser_.input.drop_appended_line();
      continue;
    }
    tokenizer_.join_line(line, std::prev(line.end()), std::move(next));
  }

  const auto name = std::next(line.begin());
  if (name->is_line_end()) return std::nullopt;  // the empty directive
  if (!name->is(TokenKind::identifier)) {
    // In a skipped region a malformed or unknown directive is passed over in silence.
    if (active) parser_.diagnostics.report("bad # syntax");
    return std::nullopt;
  }
  const Directive* directive = find_directive(name->text);
  if (directive == nullptr) {
    if (active)
      parser_.diagnostics.report("bad # directive: %.*s", static_cast<int>(name->text.size()), name->text.data());
    return std::nullopt;
  }
  // With -e, pragmas other than asm and endasm go to the output as they
  // stand; they are not carried out.
  if (active && parser_.options.preprocess_only && directive->handler == &Preprocessor::directive_pragma &&
      !is_block_pragma(std::next(name))) {
    line_kind_ = LineKind::pragma;
    return std::move(line);
  }
  // The guard clears the flag on every way out of the handler. While it is set, the expander gets
  // no further lines, so a macro call left open in an #if cannot swallow the next source line.
  struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
  } running{directive_running_};
  (this->*directive->handler)(line, std::next(name), active);
  return std::nullopt;
}

// Moves the tokens from operand to the line end into a list of their own, without copying. The
// line keeps only what stood before them, so expansion cannot touch the directive's name.
TokenList Preprocessor::take_operands(TokenList& line, TokenList::iterator operand) {
  TokenList operands;
  operands.splice(operands.end(), line, operand, line.end());
  return operands;
}

// Extra tokens after a complete directive are reported only in strict mode and are otherwise
// ignored.
void Preprocessor::strict_end(TokenList::iterator after) {
  if (parser_.options.strict_ansi && !after->is_line_end()) parser_.diagnostics.report("unexpected token");
}

// ---------------------------------------------------------------------------
// Definitions

void Preprocessor::define(const TokenList& line, TokenList::const_iterator name) {
  // Special names are handled outside the macro table, so they are refused before a macro is
  // built.
  if (SpecialNames::find(name->text) != 0) {
    parser_.diagnostics.report("can't redefine macro %.*s", static_cast<int>(name->text.size()), name->text.data());
    return;
  }
  std::unique_ptr<Macro> macro = macros_.build(line, name, parser_.diagnostics);
  // A definition that could not be built adds nothing and leaves any earlier one in place.
  if (!macro) return;
  // A name already defined keeps its first definition; only a different
  // one is reported.
  if (const Macro* old = macros_.find(macro->name)) {
    if (!MacroTable::same_definition(*old, *macro))
      parser_.diagnostics.report("can't redefine macro %.*s", static_cast<int>(name->text.size()), name->text.data());
    return;
  }
  macros_.add(std::move(macro));
}

// Builds the text that would follow "#define": name DEBUG with value 1 becomes "DEBUG 1", and an
// empty value gives the name alone, with no body.
void Preprocessor::define_command_line_symbol(std::string_view name, std::string_view value) {
  std::string text(name);
  if (!value.empty()) {
    text += ' ';
    text += value;
  }
  // As "#define" would have it: a name that begins with a digit is no
  // identifier.
  TokenList line = tokenizer_.scan_text(text, parser_.input.current_line(), 0);
  // The list holds no hash or directive name, so the operand is its first token.
  directive_define(line, line.begin(), true);
}

void Preprocessor::directive_define(TokenList& line, TokenList::iterator operand, bool active) {
  if (!active) return;
  if (!operand->is(TokenKind::identifier)) {
    parser_.diagnostics.report("bad #define syntax");
    return;
  }
  define(line, operand);
}

void Preprocessor::directive_undef(TokenList&, TokenList::iterator operand, bool active) {
  if (!active) return;
  if (!operand->is(TokenKind::identifier)) {
    parser_.diagnostics.report("bad #undef syntax");
    return;
  }
  // A special name is not in the macro table and cannot be removed.
  if (SpecialNames::find(operand->text) != 0)
    parser_.diagnostics.report("can't undef macro %.*s", static_cast<int>(operand->text.size()), operand->text.data());
  else
    macros_.remove(operand->text);
  strict_end(std::next(operand));
}

// ---------------------------------------------------------------------------
// Conditionals: carried out in skipped regions too.

void Preprocessor::push_condition(char state, bool value) {
  // State 'I' means a later branch may still be chosen or the current one is; 'i' means no further
  // branch may be. #else turns them into 'E' and 'e', after which another #elif or #else is an
  // error. The value tells whether the current branch is kept. File and line are stored for the
  // message about a missing #endif.
  conditions_.push_back(
      CondFrame{std::string(parser_.input.current_file_name()), parser_.input.current_line(), state, value});
}

// #elif and #else move the stored position, so a missing #endif is reported at the latest branch
// and not at the opening #if.
void Preprocessor::move_condition(CondFrame& frame) {
  frame.file = std::string(parser_.input.current_file_name());
  frame.line = parser_.input.current_line();
}

void Preprocessor::conditional_on_name(TokenList::iterator operand, bool active, bool negate, const char* bad_syntax) {
  // The operand is not looked at in a skipped region; the frame is pushed only so that the
  // matching #endif has something to remove.
  if (!active) {
    push_condition('i', false);
    return;
  }
  // After bad syntax the value stays false but the frame is still pushed as 'I', so an #else
  // branch is kept and the #endif still matches.
  bool value = false;
  if (!operand->is(TokenKind::identifier)) {
    parser_.diagnostics.report("%s", bad_syntax);
  } else {
    // With negate set the comparison inverts the answer: for #ifndef an undefined name gives false
    // != true, which is true.
    value = special_names_.is_defined(operand->text) != negate;
    strict_end(std::next(operand));
  }
  push_condition('I', value);
}

void Preprocessor::directive_ifdef(TokenList&, TokenList::iterator operand, bool active) {
  conditional_on_name(operand, active, false, "bad #ifdef syntax");
}

void Preprocessor::directive_ifndef(TokenList&, TokenList::iterator operand, bool active) {
  conditional_on_name(operand, active, true, "bad #ifndef syntax");
}

// Makes an expanded operand fit for the expression parser by replacing the names that are left
// with numbers and the line end with a semicolon. If FOO is no macro and no enumerator, "FOO == 0"
// becomes "0 == 0 ;".
void Preprocessor::prepare_if_operand(TokenList& operand) {
  const bool strict = parser_.options.strict_ansi;
  for (auto it = operand.begin(); it != operand.end();) {
    if (it->is(TokenKind::end_of_line)) {
      // The line ends here for the expression: a pasted "//" drops the rest.
      it->kind = TokenKind::semicolon;
      it->text = ";";
      operand.erase(std::next(it), operand.end());
      break;
    }
    if (!it->is(TokenKind::identifier)) {
      ++it;
      continue;
    }
    const auto next = std::next(it);
    if (!strict && it->text == "sizeof" && next != operand.end() && next->is(TokenKind::left_paren)) {
      // sizeof keeps its parenthesised operand, names and all.
      int depth = 0;
      // The depth count finds the parenthesis that closes the first one, so nested pairs stay
      // inside the operand. If it is missing, the walk stops at the line end, which the outer loop
      // then handles.
      for (it = next; it != operand.end() && !it->is(TokenKind::end_of_line); ++it) {
        if (it->is(TokenKind::left_paren)) {
          ++depth;
        } else if (it->is(TokenKind::right_paren) && --depth == 0) {
          ++it;
          break;
        }
      }
      continue;
    }
    // Keywords stay for the expression parser (type names of casts);
    // under -sa sizeof is a name like any other.
    if (it->text != "sizeof" && keyword_kind(it->text, parser_.options.c99 != 0)) {
      ++it;
      continue;
    }
    std::optional<std::int32_t> value;
    // Enumerators are looked up only outside strict mode and only if a lookup function has been
    // set; any other name counts as 0.
    if (!strict && enumeration_value) value = enumeration_value(it->text);
    it->kind = TokenKind::number;
    it->no_expand = false;
    if (!value) {
      it->text = "0";
    } else {
      // A negative value is written as a minus and its magnitude.
      const std::int64_t v = *value;
      // The token holds only a view, so the digits need storage that outlives the temporary
      // string. The magnitude is taken in 64 bits, where that of -2147483648 still fits.
      it->text = tokenizer_.save_text(std::to_string(v < 0 ? -v : v));
      if (v < 0) {
        // The minus takes over the blank before the name, and the number follows it directly. It
        // is inserted before the current token, so the loop does not visit it.
        PpToken minus = *it;
        minus.kind = TokenKind::minus;
        minus.text = "-";
        it->blank = {};
        operand.insert(it, minus);
      }
    }
    ++it;
  }
}

// Expansion must come before prepare_if_operand, which would otherwise turn macro names into 0. A
// bad expression counts as false; an incomplete one is reported, but its value is still used.
bool Preprocessor::evaluate_condition(TokenList& line, TokenList::iterator operand, const char* bad,
                                      const char* incomplete) {
  TokenList operands = take_operands(line, operand);
  expander_.expand(operands);
  prepare_if_operand(operands);
  const IfEvaluation result = evaluate_if_expression(parser_, operands);
  if (result.status == IfEvaluation::Status::bad) {
    parser_.diagnostics.report("%s", bad);
    return false;
  }
  if (result.status == IfEvaluation::Status::incomplete) parser_.diagnostics.report("%s", incomplete);
  return result.nonzero;
}

void Preprocessor::directive_if(TokenList& line, TokenList::iterator operand, bool active) {
  // In a skipped region the expression is not evaluated, so mistakes in it give no messages.
  if (!active) {
    push_condition('i', false);
    return;
  }
  const bool value = evaluate_condition(line, operand, "bad #if expression", "incomplete #if expression");
  push_condition('I', value);
}

// Chooses this branch only if none was chosen before. For "#if 1", "#elif 1", "#else" the frame
// goes from 'I' and true to 'i' and false, then to 'e' and false, so only the first branch is
// kept.
void Preprocessor::directive_elif(TokenList& line, TokenList::iterator operand, bool) {
  if (conditions_.empty() || conditions_.back().state == 'E' || conditions_.back().state == 'e') {
    parser_.diagnostics.report("bad #else");
    return;
  }
  CondFrame& frame = conditions_.back();
  if (frame.state == 'I') {
    if (frame.value) {
      frame.value = false;
      frame.state = 'i';
    } else {
      // State 'I' with a false value means that no branch has been taken yet; only then is the
      // expression evaluated.
      frame.value = evaluate_condition(line, operand, "bad #elif expression", "incomplete #elif expression");
    }
  }
  move_condition(conditions_.back());
}

void Preprocessor::directive_else(TokenList&, TokenList::iterator operand, bool) {
  if (conditions_.empty() || conditions_.back().state == 'E' || conditions_.back().state == 'e') {
    parser_.diagnostics.report("bad #else");
    return;
  }
  CondFrame& frame = conditions_.back();
  if (frame.state == 'I') {
    frame.state = 'E';
    // In state 'I' the value is true exactly when the branch before was kept, so the #else gets
    // the opposite.
    frame.value = !frame.value;
  } else {
    // The value is already false in state 'i' and stays so.
    frame.state = 'e';
  }
  move_condition(frame);
  strict_end(operand);
}

void Preprocessor::directive_endif(TokenList&, TokenList::iterator operand, bool) {
  if (conditions_.empty())
    parser_.diagnostics.report("bad #endif");
  else
    conditions_.pop_back();
  strict_end(operand);
}

// Reports only the innermost conditional left open, at its stored file and line, which may lie in
// another file than the current one.
void Preprocessor::check_open_conditionals() {
  if (conditions_.empty()) return;
  const CondFrame& frame = conditions_.back();
  parser_.diagnostics.report_at(frame.file, frame.line, "missing #endif directive");
}

// ---------------------------------------------------------------------------
// Files, positions, messages and #asm blocks

void Preprocessor::directive_include(TokenList& line, TokenList::iterator operand, bool active) {
  if (!active) return;
  TokenList operands = take_operands(line, operand);
  // A quoted or angled name is taken as written; expanding it could replace parts of the name that
  // happen to be macros. Any other operand, as in "#include HEADER", must expand to one of the two
  // forms.
  if (!operands.front().is(TokenKind::string) && !operands.front().is(TokenKind::less)) expander_.expand(operands);
  auto it = operands.begin();
  std::string name;
  if (it->is(TokenKind::string)) {
    // The characters between the quotes, escapes and all.
    std::string_view text = it->text;
    if (text.front() == 'L') text.remove_prefix(1);
    text.remove_prefix(1);
    // The closing quote is removed only if it is there.
    if (!text.empty() && text.back() == '"') text.remove_suffix(1);
    name = text;
  } else if (it->is(TokenKind::less)) {
    // Joins the token texts up to the ">". The test for the line end comes first in each round and
    // keeps the walk inside the list.
    for (++it;; ++it) {
      if (it->is(TokenKind::end_of_line)) {
        parser_.diagnostics.report("missing '>' in #include");
        return;
      }
      if (it->is(TokenKind::greater)) break;
      name += it->text;
    }
  } else {
    parser_.diagnostics.report("bad #include syntax");
    return;
  }
  if (name.empty()) {
    parser_.diagnostics.report("missing file name in #include");
    return;
  }
  parser_.input.open_source_file(name, true);
}

void Preprocessor::directive_line(TokenList& line, TokenList::iterator operand, bool active) {
  if (!active) return;
  TokenList operands = take_operands(line, operand);
  expander_.expand(operands);
  auto it = operands.begin();
  if (it->is_line_end()) {
    parser_.diagnostics.report("missing line number");
    return;
  }
  // Floating numbers have the same token kind, so they are turned away before the integer
  // conversion.
  if (!it->is(TokenKind::number) || is_floating_number(it->text)) {
    parser_.diagnostics.report("invalid line number");
    return;
  }
  // A number that does not convert cleanly, or that a line of 32 bits
  // cannot hold, sets nothing.
  const int errors = parser_.diagnostics.error_count();
  const IntegerConstant number = convert_integer_constant(it->text, parser_.diagnostics);
  // A rise in the error count shows that the conversion reported an error.
  if (parser_.diagnostics.error_count() != errors || number.value > MAX_LINE_NUMBER) {
    parser_.diagnostics.report("invalid line number");
    return;
  }
  // Takes effect before the file name is looked at, so the new number stays even if what follows
  // is not a string.
  parser_.input.set_line_override(static_cast<long>(number.value));
  if ((++it)->is_line_end()) return;
  if (!it->is(TokenKind::string)) {
    parser_.diagnostics.report("string constant expected");
    return;
  }
  // Decoded into a text of its own: the token may belong to a macro body.
  std::string file = decode_string_literal(it->text, parser_.diagnostics);
  // An unchanged name sets no override.
  if (file != parser_.input.current_file_name()) parser_.input.set_file_override(std::move(file));
}

void Preprocessor::directive_error(TokenList& line, TokenList::iterator operand, bool active) {
  // The text goes in as an argument, so a percent sign in it is not read as a format.
  if (active) parser_.diagnostics.report("%s", joined_text(operand, line.end()).c_str());
}

void Preprocessor::directive_asm(TokenList&, TokenList::iterator, bool active) {
  if (active) open_assembly_block();
}

void Preprocessor::directive_endasm(TokenList&, TokenList::iterator, bool active) {
  if (active) close_assembly_block();
}

// State 1 lets process_line mark the next line as the start of the block. A second opening is
// reported and leaves the open block as it is.
void Preprocessor::open_assembly_block() {
  if (assembly_state_ != 0)
    parser_.diagnostics.report("bad #asm directive");
  else
    assembly_state_ = 1;
}

void Preprocessor::close_assembly_block() {
  // A block may be closed from state 1 or 2, so one without any lines is accepted.
  if (assembly_state_ == 0)
    parser_.diagnostics.report("bad #endasm directive");
  else
    assembly_state_ = 0;
}

void Preprocessor::directive_pragma(TokenList& line, TokenList::iterator operand, bool active) {
  if (active) run_pragma(line, operand);
}

// ---------------------------------------------------------------------------
// The stages of a run that the preprocessor carries out

void define_command_line_symbol(Parser& parser, std::string_view name, std::string_view value) {
  parser.preprocessor.define_command_line_symbol(name, value);
}

// Meant for the end of the input, when any conditional still on the stack lacks its #endif;
// earlier, one that is merely still open would be reported.
void check_open_conditionals(Parser& parser) { parser.preprocessor.check_open_conditionals(); }

}  // namespace parser
