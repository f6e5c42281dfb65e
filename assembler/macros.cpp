/*
 * Records macro and repeat bodies and plays them back as source lines with the backslash escapes
 * filled in. A directive sets up the recorder in assembler.macros, and record_body_line fills it
 * until the matching endm or endr. A macro is then installed as a keyword, while a repeat becomes
 * an expansion at once; a macro call splits its arguments and pushes an expansion of the installed
 * body. expand_macro_line hands out one line per call until it returns false, and end_expansion
 * restores what the expansion changed.
 */
#include "assembler/macros.h"

#include "assembler/assembler.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"
#include "assembler/statements.h"

namespace assembler {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_quote(char c) { return c == '\'' || c == '"'; }
bool ends_line(char c) { return c == '\n' || c == '\r'; }
// The dot is part of a name, so \reg.w looks for a parameter called reg.w; in \(reg).w the name
// ends at the bracket.
bool is_parameter_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

std::size_t skip_blanks_in(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  return pos;
}

// A parameter name at the scan position of the statement.
std::string_view scan_parameter_name(Assembler& assembler) {
  // The result is a view into the statement text, so a caller that keeps the name has to copy it.
  // It is empty when no name character stands at the scan position.
  const LexerState& lexer = assembler.lexer;
  std::size_t start = lexer.pos;
  std::size_t end = start;
  while (end < lexer.text.size() && is_parameter_char(lexer.text[end])) ++end;
  advance_char(assembler, end - start);
  return lexer.text.substr(start, end - start);
}

// endm and endr share one directive code, so the keyword's name tells which kind of body ends.
bool is_end_of_body(const KeywordEntry* keyword, std::string_view name) {
  return keyword != nullptr && keyword->directive == Directive::EndBody && keyword->name == name;
}

// There is no body when a later pass skips the definition or directive_macro refused the name.
// Nothing is installed then, but the recorder is still cleared so that recording_body turns false.
void finish_macro(Assembler& assembler) {
  MacroRecorder& recorder = assembler.macros.recorder;
  if (recorder.body) add_keyword(assembler, recorder.name, 0, keyword_flag::MACRO).macro = std::move(recorder.body);
  recorder = MacroRecorder{};
}

void start_repeat(Assembler& assembler) {
  // The recorder is emptied before any of the returns below, so recording ends even when the
  // repeat is dropped.
  MacroRecorder recorder = std::move(assembler.macros.recorder);
  assembler.macros.recorder = MacroRecorder{};
  if (recorder.list_repeat ? recorder.items.empty() : recorder.count <= 0) return;
  if (!macro_nesting_allows(assembler, nullptr)) return;

  auto expansion = std::make_unique<MacroExpansion>();
  expansion->number = ++assembler.macros.expansion_counter;
  expansion->body = std::move(recorder.body);
  expansion->repeat = true;
  expansion->conditional_depth = assembler.conditionals.entries.size();
  if (recorder.list_repeat) {
    expansion->list = true;
    expansion->items = std::move(recorder.items);
    expansion->arguments = {expansion->items.front()};
  } else {
    // The first round counts as started: a count of 3 leaves 2, and expand_macro_line begins two
    // more rounds.
    expansion->rounds_left = recorder.count - 1;
  }
  // A repeat written in a file (not produced by an expansion) is listed.
  if (current_expansions(assembler).empty()) {
    expansion->restores_mlist = true;
    expansion->saved_mlist = assembler.listing_state.mlist;
    assembler.listing_state.mlist = true;
  }
  push_expansion(assembler, std::move(expansion));
}

// Arguments count from 1. Null means that the call gave no such argument, which differs from one
// given as empty text.
const std::string* argument(const MacroExpansion& expansion, std::size_t number) {
  if (number == 0 || number > expansion.arguments.size()) return nullptr;
  return &expansion.arguments[number - 1];
}

// Substitutes the escapes of one body line (without its newline).
std::string substitute(Assembler& assembler, const MacroExpansion& expansion, std::string_view source) {
  std::string out;
  out.reserve(source.size() + 16);
  const MacroDefinition& body = *expansion.body;
  // The escapes in the switch work for named and positional parameters alike. A backslash at the
  // very end of the line has nothing to escape and is copied.
  for (std::size_t i = 0; i < source.size(); ++i) {
    char c = source[i];
    if (c != '\\' || i + 1 >= source.size()) {
      out += c;
      continue;
    }
    char next = source[i + 1];
    switch (next) {
      case '@':
        out += '.';
        out += std::to_string(expansion.number);
        ++i;
        continue;
      case '#':
        out += std::to_string(expansion.arguments.size());
        ++i;
        continue;
      case '0':
        out += expansion.suffix;
        ++i;
        continue;
      case '*':
        for (std::size_t n = 0; n < expansion.arguments.size(); ++n) {
          if (n != 0) out += ',';
          out += expansion.arguments[n];
        }
        ++i;
        continue;
      case '\\':
        // Both backslashes vanish from the text, so the request has to travel as a flag on the
        // input.
        assembler.input.skip_shadowing = true;
        ++i;
        continue;
      default: break;
    }
    if (body.named) {
      std::string_view name;
      std::size_t end;
      if (next == '(') {
        std::size_t close = source.find(')', i + 2);
        if (close == std::string_view::npos) {
          // Without a closing bracket the backslash is copied, and the scan goes on with the
          // bracket as plain text.
          out += c;
          continue;
        }
        name = source.substr(i + 2, close - (i + 2));
        end = close + 1;
      } else {
        end = i + 1;
        while (end < source.size() && is_parameter_char(source[end])) ++end;
        name = source.substr(i + 1, end - (i + 1));
        if (name.empty()) {
          out += c;
          continue;
        }
      }
      // With parameters a and b and arguments d0 and d1, \b+1 finds position 1, takes argument 2
      // and gives d1+1. A known name whose argument was left out gives empty text and no error.
      std::size_t position = 0;
      while (position < body.parameters.size() && body.parameters[position] != name) ++position;
      if (position == body.parameters.size())
        record_line_error(assembler, "unknown macro argument %.*s", name);
      else if (const std::string* value = argument(expansion, position + 1))
        out += *value;
      // Stops on the last character of the escape, because the loop's own ++i steps past it.
      i = end - 1;
      continue;
    }
    // Zero marks an escape that is not positional; 5 gives 5, A gives 10 and Z gives 35.
    std::size_t number = 0;
    if (next >= '1' && next <= '9')
      number = static_cast<std::size_t>(next - '0');
    else if (next >= 'A' && next <= 'Z')
      number = static_cast<std::size_t>(next - 'A' + 10);
    if (number == 0) {
      out += c;  // both characters stay
      continue;
    }
    if (const std::string* value = argument(expansion, number))
      out += *value;
    else if (!assembler.options.old_syntax)
      record_line_error(assembler, "bad argument number");
    ++i;
  }
  return out;
}

}  // namespace

void reset_macro_state(Assembler& assembler) { assembler.macros = MacroState{}; }

bool recording_body(const Assembler& assembler) { return assembler.macros.recorder.kind != Recording::None; }

// Nested bodies are counted. In a macro that defines another macro, the first endm closes the
// inner one and is stored as text; the second arrives at depth 0 and finishes the outer one.
void record_body_line(Assembler& assembler, const KeywordEntry* keyword, std::string_view line) {
  MacroRecorder& recorder = assembler.macros.recorder;
  if (recorder.kind == Recording::Macro) {
    if (keyword != nullptr && keyword->directive == Directive::Macro) {
      ++recorder.macro_depth;
    } else if (is_end_of_body(keyword, "endm")) {
      if (recorder.macro_depth == 0) {
        finish_macro(assembler);
        return;
      }
      --recorder.macro_depth;
    } else if (keyword != nullptr && keyword->directive == Directive::Sfile) {
      return;
    }
    // The depth is tracked even without a body, so a skipped macro still ends at its own endm and
    // not at a nested one.
    if (recorder.body) recorder.body->lines.emplace_back(line);
    return;
  }
  if (keyword != nullptr && keyword->directive == Directive::Macro) {
    record_line_error(assembler, "misplaced macro directive");
    return;
  }
  if (keyword != nullptr && keyword->directive == Directive::Repeat) {
    ++recorder.repeat_depth;
  } else if (is_end_of_body(keyword, "endr")) {
    if (recorder.repeat_depth == 0) {
      // start_repeat moves the body out of the recorder, so no line may be stored through it
      // afterwards.
      start_repeat(assembler);
      return;
    }
    --recorder.repeat_depth;
  }
  recorder.body->lines.emplace_back(line);
}

void check_unclosed_body(Assembler& assembler) {
  MacroRecorder& recorder = assembler.macros.recorder;
  if (recorder.kind == Recording::None) return;
  record_line_error(assembler, recorder.kind == Recording::Macro ? "unclosed macro" : "unclosed repeat");
  // The open body is thrown away: an unclosed macro is not installed and an unclosed repeat does
  // not run.
  recorder = MacroRecorder{};
}

// Cuts at commas up to a line end, a semicolon outside quotes or the end of the text. From "a, b c
// ,d" come a, b c and d: blanks around an argument go, those inside it stay. Blank text gives no
// arguments, while a comma with nothing after it adds an empty one.
std::vector<std::string> split_macro_arguments(Assembler& assembler, std::string_view text) {
  std::vector<std::string> arguments;
  // With the old syntax quotes are ordinary characters: they stay in the argument and do not
  // shield a comma.
  bool quotes = !assembler.options.old_syntax;
  std::size_t pos = skip_blanks_in(text, 0);
  auto at_end = [&](std::size_t at) { return at >= text.size() || ends_line(text[at]) || text[at] == ';'; };
  if (at_end(pos)) return arguments;

  std::size_t commas = 0;
  for (;;) {
    std::string current;
    if (quotes && pos < text.size() && is_quote(text[pos])) {
      // A quoted argument runs to the same quote; a quoted string right after
      // it starts the next argument.
      for (;;) {
        char quote = text[pos++];
        // Commas and semicolons are plain text in here. If the closing quote is missing, the
        // argument stops at the line end.
        std::size_t close = pos;
        while (close < text.size() && text[close] != quote && !ends_line(text[close])) ++close;
        current.append(text.substr(pos, close - pos));
        pos = close < text.size() && text[close] == quote ? close + 1 : close;
        std::size_t look = skip_blanks_in(text, pos);
        // With 32 arguments stored, the current one becomes the 33rd and the next string starts
        // the 34th. Past that, a further string is added to the current argument as plain text,
        // quotes included.
        if (look < text.size() && is_quote(text[look]) && arguments.size() + 2 <= QUOTED_ARGUMENT_LIMIT) {
          arguments.push_back(std::move(current));
          current.clear();
          pos = look;
          continue;
        }
        break;
      }
    }
    // Characters from inside the quotes are exempt from the trimming below, so a quoted trailing
    // blank survives. Text right after the closing quote is joined on: "ab"cd gives abcd.
    std::size_t quoted_length = current.size();
    while (pos < text.size() && text[pos] != ',' && !at_end(pos)) current += text[pos++];
    while (current.size() > quoted_length && is_blank(current.back())) current.pop_back();
    arguments.push_back(std::move(current));
    if (pos >= text.size() || text[pos] != ',') break;
    // The 63rd comma is the first one refused; the arguments cut so far are still returned and
    // used.
    if (++commas > MACRO_COMMA_LIMIT) {
      record_line_error(assembler, "too many arguments");
      break;
    }
    pos = skip_blanks_in(text, pos + 1);
  }
  return arguments;
}

void invoke_macro(Assembler& assembler, const KeywordEntry& keyword, std::string_view suffix, std::string_view text) {
  std::vector<std::string> arguments = split_macro_arguments(assembler, text);
  // Splitting does not move the scan position, so the rest of the statement is passed over here,
  // before the expansion starts.
  skip_rest_of_statement(assembler);
  start_macro_expansion(assembler, keyword.macro, std::move(arguments), suffix);
}

void start_macro_expansion(Assembler& assembler, std::shared_ptr<const MacroDefinition> body,
                           std::vector<std::string> arguments, std::string_view suffix) {
  // A refused call returns before it takes a number, so it leaves no hole in the numbering.
  if (!macro_nesting_allows(assembler, body)) return;
  auto expansion = std::make_unique<MacroExpansion>();
  expansion->number = ++assembler.macros.expansion_counter;
  expansion->body = std::move(body);
  expansion->arguments = std::move(arguments);
  expansion->suffix = std::string(suffix);
  expansion->conditional_depth = assembler.conditionals.entries.size();
  push_expansion(assembler, std::move(expansion));
}

bool expand_macro_line(Assembler& assembler, MacroExpansion& expansion, std::string& line) {
  // A loop, because a round can end without giving a line: an empty repeat body runs through its
  // remaining rounds here and then returns false.
  for (;;) {
    if (expansion.next_line < expansion.body->lines.size()) {
      std::string_view source = expansion.body->lines[expansion.next_line++];
      // Skipped code is delivered as it stands.
      if (!is_assembling(assembler)) {
        // No escapes are filled in, so a bad argument number in a skipped branch raises no error.
        line.assign(source);
        return true;
      }
      if (!source.empty() && source.back() == '\n') source.remove_suffix(1);
      line = substitute(assembler, expansion, source);
      if (line.size() > EXPANDED_LINE_LIMIT) {
        record_line_error(assembler, "line too long");
        line.resize(EXPANDED_LINE_LIMIT);
      }
      line += '\n';
      return true;
    }
    if (!expansion.repeat) return false;
    if (expansion.list) {
      // start_repeat has already set up item 0. With the items d0 and d1, the first step reaches
      // index 1 and runs d1; the second reaches 2 and ends the expansion.
      if (++expansion.item >= expansion.items.size()) return false;
      expansion.arguments = {expansion.items[expansion.item]};
    } else {
      if (expansion.rounds_left <= 0) return false;
      --expansion.rounds_left;
    }
    // A new number for the new round keeps labels built with \@ apart from those of earlier
    // rounds.
    expansion.number = ++assembler.macros.expansion_counter;
    expansion.next_line = 0;
  }
}

void end_expansion(Assembler& assembler, MacroExpansion& expansion) {
  restore_conditional_depth(assembler, expansion.conditional_depth);
  if (expansion.restores_mlist) assembler.listing_state.mlist = expansion.saved_mlist;
}

void directive_macro(Assembler& assembler, std::string_view label) {
  MacroRecorder& recorder = assembler.macros.recorder;
  recorder = MacroRecorder{};
  // Recording starts before the name is checked. If a return below leaves the body null, the lines
  // up to endm are still consumed instead of being assembled as ordinary code.
  recorder.kind = Recording::Macro;

  auto body = std::make_shared<MacroDefinition>();
  skip_blanks(assembler);
  if (current_char(assembler) == '\\') {
    body->named = true;
    for (;;) {
      advance_char(assembler);
      std::string_view name = scan_parameter_name(assembler);
      if (name.empty()) {
        record_line_error(assembler, "missing argument name");
        skip_rest_of_statement(assembler);
        break;
      }
      body->parameters.emplace_back(name);
      skip_blanks(assembler);
      if (current_char(assembler) != ',') break;
      advance_char(assembler);
      skip_blanks(assembler);
      if (current_char(assembler) != '\\') {
        record_line_error(assembler, "missing argument name");
        skip_rest_of_statement(assembler);
        break;
      }
    }
  }

  // Bodies are kept from the first pass; later passes skip them.
  if (assembler.pass != 0) return;
  // The label must have at least one character, since its first one is read here.
  if (label.front() >= '0' && label.front() <= '9') {
    force_line_error(assembler, AsmError::BadSymbolName, label);
    return;
  }
  // Another macro of the same name is refused; a directive or mnemonic of that name may be
  // shadowed.
  if (const KeywordEntry* existing = find_keyword(assembler, label);
      existing != nullptr && existing->has(keyword_flag::MACRO)) {
    force_line_error(assembler, AsmError::MultiplyDefined, label);
    return;
  }
  // Set last, so that finish_macro finds a body just when the name passed the checks above.
  recorder.body = std::move(body);
  recorder.name = std::string(label);
}

void directive_repeat(Assembler& assembler, std::uint8_t value) {
  MacroRecorder recorder;
  recorder.kind = Recording::Repeat;
  recorder.body = std::make_shared<MacroDefinition>();
  if (value == 0) {
    ExpressionValue count = parse_expression(assembler);
    // After either error the count stays 0, so the body is still recorded up to endr and then
    // dropped by start_repeat. A count equal to LOCATION_LIMIT is accepted.
    if (count.is_relocatable()) {
      record_line_error(assembler, AsmError::BadRelocatable);
    } else if (count.value > LOCATION_LIMIT) {
      // More rounds than any section can take bytes: refused rather than run.
      record_line_error(assembler, AsmError::ValueTooLarge);
    } else {
      recorder.count = count.value;
    }
  } else {
    recorder.list_repeat = true;
    skip_blanks(assembler);
    if (current_char(assembler) == '\\') {
      advance_char(assembler);
      std::string_view name = scan_parameter_name(assembler);
      if (name.empty()) {
        record_line_error(assembler, "missing argument name");
      } else {
        recorder.body->named = true;
        recorder.body->parameters.emplace_back(name);
      }
    }
    const LexerState& lexer = assembler.lexer;
    // After "\r d0,d1" the name r is already passed over and the items are d0 and d1, so the body
    // runs once with each of them as \r.
    recorder.items = split_macro_arguments(assembler, lexer.text.substr(lexer.pos));
    skip_rest_of_statement(assembler);
  }
  assembler.macros.recorder = std::move(recorder);
}

namespace {

// Marks the innermost expansion of the kind, and every expansion inside
// it, to end after the current line. False when there is none.
bool end_expansions_up_to(Assembler& assembler, bool repeat) {
  // Index 0 is the innermost expansion. For a repeat running inside a macro, mexit finds the macro
  // at index 1 and marks both; with the macro alone marked, the repeat would still have rounds to
  // run.
  std::vector<MacroExpansion*> expansions = current_expansions(assembler);
  for (std::size_t i = 0; i < expansions.size(); ++i) {
    if (expansions[i]->repeat != repeat) continue;
    for (std::size_t j = 0; j <= i; ++j) expansions[j]->ending = true;
    return true;
  }
  return false;
}

}  // namespace

void directive_mexit(Assembler& assembler) {
  if (!end_expansions_up_to(assembler, false)) record_line_error(assembler, "no macro in expansion");
}

void directive_rexit(Assembler& assembler) {
  if (!end_expansions_up_to(assembler, true)) record_line_error(assembler, "no repeat in expansion");
}

}  // namespace assembler
