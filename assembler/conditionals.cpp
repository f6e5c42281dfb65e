/*
 * Tracks open conditional blocks and decides whether the code inside them is assembled. Each if
 * pushes one entry, else rewrites the top entry in place and endif pops it, so the stack depth
 * follows the nesting. The tests read their operands through the lexer, and errors go to the line
 * error latch, which drops them in the first pass.
 */
#include "assembler/conditionals.h"

#include "assembler/assembler.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"

namespace assembler {

namespace {

// The tests of the if family, by the keyword's value.
enum IfTest : std::uint8_t {
  NOT_ZERO = 0,
  ZERO = 1,
  BELOW_ZERO = 2,
  NOT_ABOVE_ZERO = 3,
  ABOVE_ZERO = 4,
  NOT_BELOW_ZERO = 5,
  STRINGS_EQUAL = 6,
  STRINGS_DIFFER = 7,
  DEFINED = 8,
  NOT_DEFINED = 9,
};

// A token of another kind is pushed back for the next read. The text is copied out because both
// operands of a comparison arrive in the same lexer field.
bool string_operand(Assembler& assembler, std::string& text) {
  Token token = asm_next_token(assembler);
  if (token.code != TokenCode::String) {
    push_back_token(assembler, token);
    return false;
  }
  text = assembler.lexer.string;
  return true;
}

// "string","string"; false (after "missing string") for anything else.
bool compare_strings(Assembler& assembler, bool& equal) {
  std::string first;
  std::string second;
  bool good = string_operand(assembler, first);
  if (good) {
    Token comma = asm_next_token(assembler);
    good = comma.code == TokenCode::Comma;
    if (!good) push_back_token(assembler, comma);
  }
  good = good && string_operand(assembler, second);
  if (!good) {
    record_line_error(assembler, AsmError::MissingString);
    return false;
  }
  equal = first == second;
  return true;
}

// A symbol counts as defined from the line after its definition on, so
// that every pass decides alike.
bool symbol_defined(Assembler& assembler) {
  skip_blanks(assembler);
  std::string_view name = scan_identifier(assembler);
  if (name.empty()) {
    record_line_error(assembler, AsmError::MissingString);
    return false;
  }
  SymbolEntry& symbol = lookup_symbol(assembler, name);
  symbol.flags |= symbol_flag::IFDEF_ONLY;
  return symbol.is_defined() && symbol.global_line < assembler.input.assembly_line;
}

bool evaluate(Assembler& assembler, std::uint8_t test) {
  switch (test) {
    case STRINGS_EQUAL:
    case STRINGS_DIFFER: {
      bool equal = false;
      if (!compare_strings(assembler, equal)) return false;
      return equal == (test == STRINGS_EQUAL);
    }
    case DEFINED: return symbol_defined(assembler);
    case NOT_DEFINED: return !symbol_defined(assembler);
    default: break;
  }
  ExpressionValue value = parse_expression(assembler);
  // The error does not stop the test: the value is still compared and directive_if still pushes
  // its entry for the matching endif.
  if (value.is_relocatable()) record_line_error(assembler, AsmError::RelocatableNotAllowed);
  switch (test) {
    case ZERO: return value.value == 0;
    case BELOW_ZERO: return value.value < 0;
    case NOT_ABOVE_ZERO: return value.value <= 0;
    case ABOVE_ZERO: return value.value > 0;
    case NOT_BELOW_ZERO: return value.value >= 0;
    default: return value.value != 0;
  }
}

}  // namespace

bool is_assembling(const Assembler& assembler) { return assembler.conditionals.assembling(); }

void directive_if(Assembler& assembler, std::uint8_t value) {
  std::vector<Conditional>& stack = assembler.conditionals.entries;
  if (!assembler.conditionals.assembling()) {
    // Without this entry the inner endif would pop the enclosing block and end its skipping too
    // early.
    stack.push_back({ConditionalKind::SkippedIf, false});
    return;
  }
  bool on = evaluate(assembler, value);
  stack.push_back({ConditionalKind::If, on});
}

void directive_else(Assembler& assembler) {
  std::vector<Conditional>& stack = assembler.conditionals.entries;
  // An entry that else has already rewritten fails this test, so a second else for the same if is
  // refused and the block keeps its state.
  if (stack.empty() || (stack.back().kind != ConditionalKind::If && stack.back().kind != ConditionalKind::SkippedIf)) {
    record_line_error(assembler, "bad else");
    return;
  }
  Conditional& top = stack.back();
  top = top.kind == ConditionalKind::If ? Conditional{ConditionalKind::Else, !top.on}
                                         : Conditional{ConditionalKind::SkippedElse, false};
}

void directive_endif(Assembler& assembler) {
  std::vector<Conditional>& stack = assembler.conditionals.entries;
  if (stack.empty()) {
    record_line_error(assembler, "bad endif");
    return;
  }
  stack.pop_back();
}

void close_conditionals(Assembler& assembler) {
  if (assembler.conditionals.entries.empty()) return;
  record_line_error(assembler, "unclosed if");
  assembler.conditionals.entries.clear();
}

void restore_conditional_depth(Assembler& assembler, std::size_t depth) {
  std::vector<Conditional>& stack = assembler.conditionals.entries;
  if (stack.size() < depth) {
    record_line_error(assembler, "bad if/endif balance");
    return;
  }
  // The size is at least depth here, so this only drops entries: with depth 1 and three open
  // blocks, the two innermost go.
  stack.resize(depth);
}

}  // namespace assembler
