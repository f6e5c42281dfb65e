#include "parser/macros.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "parser/diagnostics.h"
#include "parser/options.h"
#include "parser/predefined.h"
#include "parser/tokenizer.h"

namespace parser {

namespace {

bool holds_comment(std::string_view blank) { return blank.find_first_not_of(" \t\v\f\r\n") != std::string_view::npos; }

bool texts_compared(TokenKind kind) {
  return kind == TokenKind::string || kind == TokenKind::identifier || kind == TokenKind::number ||
         kind == TokenKind::character;
}

}  // namespace

// ---------------------------------------------------------------------------
// The table

std::unique_ptr<Macro> MacroTable::build(const TokenList& line, TokenList::const_iterator name,
                                         Diagnostics& diagnostics) const {
  auto macro = std::make_unique<Macro>();
  macro->name = std::string(name->text);
  auto it = std::next(name);
  // Parameter names and their indexes; a name given twice keeps its first.
  std::unordered_map<std::string_view, int> parameters;
  // A "(" right after the name, with no blank between, makes the macro
  // function-like.
  if (it != line.end() && it->is(TokenKind::left_paren) && it->blank.empty()) {
    ++it;
    if (it != line.end() && it->is(TokenKind::right_paren)) {
      macro->parameter_count = -1;
      ++it;
    } else {
      for (;;) {
        if (it == line.end() || !it->is(TokenKind::identifier)) {
          diagnostics.report("bad macro argument");
          return nullptr;
        }
        if (!parameters.emplace(it->text, macro->parameter_count).second) diagnostics.report("redeclared parameter");
        ++macro->parameter_count;
        ++it;
        if (it != line.end() && it->is(TokenKind::comma)) {
          ++it;
          continue;
        }
        if (it != line.end() && it->is(TokenKind::right_paren)) {
          ++it;
          break;
        }
        diagnostics.report("bad macro argument syntax");
        return nullptr;
      }
    }
  }

  std::size_t size = 0;
  for (auto b = it; b != line.end() && !b->is_line_end(); ++b) {
    PpToken token = *b;
    token.no_expand = false;
    token.block_start = false;
    if (macro->body.empty()) token.blank = {};
    if (token.is(TokenKind::identifier)) {
      const auto found = parameters.find(token.text);
      if (found != parameters.end()) {
        token.kind = TokenKind::parameter;
        token.parameter = found->second;
        token.text = {};
      }
    }
    size += token.blank.size() + token.text.size();
    macro->body.push_back(token);
  }
  // The body's texts move into one block the macro owns, so the body no
  // longer points into the line.
  macro->texts = std::make_unique<char[]>(size + 1);
  char* out = macro->texts.get();
  auto move_text = [&out](std::string_view& text) {
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    text = std::string_view(out, text.size());
    out += text.size();
  };
  for (PpToken& token : macro->body) {
    move_text(token.blank);
    move_text(token.text);
  }
  return macro;
}

Macro& MacroTable::add(std::unique_ptr<Macro> macro) {
  macros_.push_front(std::move(macro));
  index_.emplace(macros_.front()->name, macros_.begin());
  return *macros_.front();
}

void MacroTable::remove(std::string_view name) {
  const auto found = index_.find(name);
  if (found == index_.end()) return;
  macros_.erase(found->second);
  index_.erase(found);
}

Macro* MacroTable::find(std::string_view name) const {
  const auto found = index_.find(name);
  return found == index_.end() ? nullptr : found->second->get();
}

bool MacroTable::same_definition(const Macro& a, const Macro& b) {
  if (a.parameter_count != b.parameter_count || a.body.size() != b.body.size()) return false;
  for (std::size_t i = 0; i < a.body.size(); ++i) {
    const PpToken& x = a.body[i];
    const PpToken& y = b.body[i];
    if (x.kind != y.kind || x.blank.empty() != y.blank.empty()) return false;
    if (x.is(TokenKind::parameter)) {
      if (x.parameter != y.parameter) return false;
      continue;
    }
    if (x.text.size() != y.text.size()) return false;
    if (texts_compared(x.kind) && x.text != y.text) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Expansion
// ---------------------------------------------------------------------------
// Expansion

void MacroExpander::enter(int levels) {
  nesting_ += levels;
  if (nesting_ > MAX_NESTING) diagnostics_.fatal("macro expansion too deep");
}

bool MacroExpander::expand(TokenList& line) {
  jobs_.clear();
  nesting_ = 0;
  jobs_.push_back(Job{&line, line.begin(), false, {}, std::nullopt});
  bool changed = false;
  while (!jobs_.empty()) {
    Job& job = jobs_.back();
    if (job.waiting) {
      Invocation& call = *job.waiting;
      if (call.next < call.arguments.size()) {
        TokenList& argument = call.arguments[call.next++];
        enter(1);
        jobs_.push_back(Job{&argument, argument.begin(), true, {}, std::nullopt});
      } else {
        finish_invocation(job);
      }
      continue;
    }
    if (job.at == job.tokens->end()) {
      // Every expansion in the list has ended with the scan; an argument
      // is now expanded in place, for its invocation.
      if (job.argument) --nesting_;
      jobs_.pop_back();
      continue;
    }
    changed = step(job) || changed;
  }
  // The marks against expansion served this line only.
  for (PpToken& token : line) token.no_expand = false;
  return changed;
}

bool MacroExpander::step(Job& job) {
  const auto name = job.at;
  if (name->is(TokenKind::context_end)) {
    job.at = close_context(job, name);
    return false;
  }
  if (!name->is(TokenKind::identifier) || name->no_expand) {
    ++job.at;
    return false;
  }
  if (SpecialNames::find(name->text) != 0) return expand_special_name(job);
  Macro* macro = macros_.find(name->text);
  if (macro == nullptr) {
    ++job.at;
    return false;
  }
  // Met inside its own expansion, a name stays unexpanded for good, also
  // where that expansion is put later (an argument in a body).
  if (macro->expanding > 0) {
    name->no_expand = true;
    ++job.at;
    return false;
  }
  macro->used = true;
  std::vector<TokenList> arguments;
  if (macro->function_like()) {
    const std::optional<TokenList::iterator> open = find_invocation(job, name);
    if (!open) {
      ++job.at;
      return false;
    }
    if (!take_arguments(job, *open, *macro, arguments)) {
      stop(job);
      return false;
    }
  }
  begin_invocation(job, name, *macro, std::move(arguments));
  return true;
}

bool MacroExpander::expand_special_name(Job& job) {
  const auto name = job.at;
  const auto end = job.tokens->end();
  if (SpecialNames::find(name->text) == SpecialNames::DEFINED) {
    // The operand may follow the end of the expansion that gave "defined".
    auto operand = close_ended_contexts(job, std::next(name));
    // A "defined" that ends an argument stays: its operand may follow
    // where the argument is put.
    if (job.argument && operand == end) {
      ++job.at;
      return false;
    }
    if (operand != end && operand->is(TokenKind::left_paren)) operand = close_ended_contexts(job, std::next(operand));
    if (operand != end && operand->is(TokenKind::identifier)) close_ended_contexts(job, std::next(operand));
  }
  job.at = special_names_.expand(*job.tokens, name);
  return true;
}

TokenList::iterator MacroExpander::close_context(Job& job, TokenList::iterator end) {
  Macro* macro = job.open.back();
  job.open.pop_back();
  --macro->expanding;
  --nesting_;
  return job.tokens->erase(end);
}

TokenList::iterator MacroExpander::close_ended_contexts(Job& job, TokenList::iterator at) {
  // An expansion whose tokens have all been read has ended: closing it now
  // or when the scan reaches its end is the same.
  while (at != job.tokens->end() && at->is(TokenKind::context_end)) at = close_context(job, at);
  return at;
}

std::optional<TokenList::iterator> MacroExpander::find_invocation(Job& job, TokenList::iterator name) {
  const auto end = job.tokens->end();
  auto paren = std::next(name);
  int ends_crossed = 0;
  for (;;) {
    while (paren != end && paren->is(TokenKind::context_end)) {
      ++paren;
      ++ends_crossed;
    }
    // A name that stands in the line itself, at its end, takes the next
    // line, whatever that holds.
    if (paren == end || !paren->is_line_end() || job.argument || !job.open.empty()) break;
    std::optional<TokenList> next = read_next_line_();
    if (!next) return std::nullopt;
    paren = tokenizer_.join_line(*job.tokens, paren, std::move(*next));
  }
  if (paren == end || !paren->is(TokenKind::left_paren)) return std::nullopt;
  // A "(" after the end of the expansion that gave the name belongs to the
  // invocation only when it follows with no blank between.
  if (ends_crossed > 0 && !paren->blank.empty()) return std::nullopt;
  // The invocation takes the "(": the expansions it follows have ended.
  close_ended_contexts(job, std::next(name));
  return paren;
}

bool MacroExpander::take_arguments(Job& job, TokenList::iterator open, const Macro& macro,
                                   std::vector<TokenList>& arguments) {
  const int length = static_cast<int>(macro.name.size());
  const char* text = macro.name.data();
  TokenList& list = *job.tokens;
  std::vector<TokenList::iterator> commas;
  std::vector<TokenList::iterator> ends;  // of expansions the arguments run out of
  bool any = false;
  int depth = 0;
  auto close = std::next(open);
  for (;;) {
    if (close == list.end() || close->is(TokenKind::end_of_line)) {
      // Arguments run on into the next lines; the line end is a blank.
      if (close != list.end() && close->is_line_end() && !job.argument) {
        if (std::optional<TokenList> next = read_next_line_()) {
          close = tokenizer_.join_line(list, close, std::move(*next));
          continue;
        }
      }
      diagnostics_.report("bad invocation of macro %.*s", length, text);
      return false;
    }
    if (close->is(TokenKind::context_end)) {
      ends.push_back(close);
    } else if (close->is(TokenKind::right_paren) && depth == 0) {
      break;
    } else {
      any = true;
      if (close->is(TokenKind::left_paren))
        ++depth;
      else if (close->is(TokenKind::right_paren))
        --depth;
      else if (close->is(TokenKind::comma) && depth == 0)
        commas.push_back(close);
    }
    ++close;
  }

  const std::size_t wanted = static_cast<std::size_t>(macro.argument_count());
  std::size_t given = any ? commas.size() + 1 : 0;
  // In C99 "()" holds one empty argument.
  if (given == 0 && wanted == 1 && options_.c99) given = 1;
  if (wanted > 0 && given < wanted) {
    diagnostics_.report("missing argument for macro %.*s", length, text);
    return false;
  }
  // Also a macro with the empty list "()": its expansion goes on without
  // the arguments, as for any macro given too many.
  if (given > wanted) diagnostics_.report("too many arguments for macro %.*s", length, text);

  // The scan has passed the ends of the expansions the arguments run out of.
  for (const auto e : ends) close_context(job, e);
  auto start = std::next(open);
  for (std::size_t i = 0; i < wanted; ++i) {
    const auto stop_at = i < commas.size() ? commas[i] : close;
    TokenList& argument = arguments.emplace_back();
    argument.splice(argument.end(), list, start, stop_at);
    start = std::next(stop_at);
  }
  list.erase(open, std::next(close));
  return true;
}

void MacroExpander::stop(Job& job) {
  // The rest of the list the name stands in, up to the end of the
  // innermost expansion, is passed on as it is.
  while (job.at != job.tokens->end() && !job.at->is(TokenKind::context_end)) ++job.at;
}

void MacroExpander::begin_invocation(Job& job, TokenList::iterator name, Macro& macro,
                                     std::vector<TokenList> arguments) {
  Invocation call{&macro, name, substitute(macro, arguments), std::move(arguments)};
  // The arguments are expanded (each in a job of its own, the caller's
  // waiting) only when a parameter reference that is no operand of "#" or
  // "##" is left.
  if (std::any_of(call.body.begin(), call.body.end(), [](const PpToken& t) { return t.is(TokenKind::parameter); })) {
    job.waiting = std::move(call);
    return;
  }
  splice_expansion(job, name, macro, call.body);
}

void MacroExpander::finish_invocation(Job& job) {
  Invocation call = std::move(*job.waiting);
  job.waiting.reset();
  for (auto it = call.body.begin(); it != call.body.end();) {
    if (!it->is(TokenKind::parameter)) {
      ++it;
      continue;
    }
    TokenList copy = copy_argument(call.arguments[static_cast<std::size_t>(it->parameter)], it->blank);
    it = call.body.erase(it);
    call.body.splice(it, copy);
  }
  splice_expansion(job, call.name, *call.macro, call.body);
}

TokenList MacroExpander::copy_argument(const TokenList& argument, std::string_view blank) const {
  TokenList copy = argument;
  // The argument stands where the reference stood, with its blank text.
  if (!copy.empty()) copy.front().blank = blank;
  return copy;
}

TokenList MacroExpander::substitute(const Macro& macro, const std::vector<TokenList>& arguments) {
  const int length = static_cast<int>(macro.name.size());
  const char* text = macro.name.data();

  // "#" and a parameter become a string literal.
  std::vector<PpToken> body;
  body.reserve(macro.body.size());
  for (std::size_t i = 0; i < macro.body.size(); ++i) {
    const PpToken& token = macro.body[i];
    if (token.is(TokenKind::hash)) {
      if (i + 1 < macro.body.size() && macro.body[i + 1].is(TokenKind::parameter)) {
        body.push_back(stringize(token, arguments[static_cast<std::size_t>(macro.body[i + 1].parameter)]));
        ++i;
        continue;
      }
      diagnostics_.report("bad # argument in macro %.*s", length, text);
    }
    body.push_back(token);
  }

  // "##" pastes its neighbours; a parameter operand stands for its
  // argument as written, of which only the last (left) or first (right)
  // token takes part. An operand that is an empty argument leaves nothing
  // (a placemarker) that a following "##" takes as its left operand.
  TokenList out;
  bool placemarker = false;
  std::string_view placemarker_blank;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const PpToken& token = body[i];
    if (token.is(TokenKind::hash_hash)) {
      if (i == 0 || i + 1 == body.size()) {
        diagnostics_.report("missing ## argument in macro %.*s", length, text);
        out.push_back(token);
        placemarker = false;
        continue;
      }
      const PpToken& right_operand = body[++i];
      TokenList right =
          right_operand.is(TokenKind::parameter)
              ? copy_argument(arguments[static_cast<std::size_t>(right_operand.parameter)], right_operand.blank)
              : TokenList{right_operand};
      std::optional<PpToken> left;
      if (!placemarker && !out.empty()) {
        left = out.back();
        out.pop_back();
      }
      placemarker = !paste(out, left, placemarker ? placemarker_blank : std::string_view(), std::move(right), macro);
      continue;
    }
    if (token.is(TokenKind::parameter) && i + 1 < body.size() && body[i + 1].is(TokenKind::hash_hash)) {
      TokenList copy = copy_argument(arguments[static_cast<std::size_t>(token.parameter)], token.blank);
      placemarker = copy.empty();
      placemarker_blank = token.blank;
      out.splice(out.end(), copy);
      continue;
    }
    placemarker = false;
    out.push_back(token);
  }
  return out;
}

PpToken MacroExpander::stringize(const PpToken& hash, const TokenList& argument) {
  std::string text = "\"";
  for (auto it = argument.begin(); it != argument.end(); ++it) {
    if (it != argument.begin()) text += it->blank;
    if (it->is(TokenKind::string) || it->is(TokenKind::character)) {
      for (const char c : it->text) {
        if (c == '\\' || c == '"') text += '\\';
        text += c;
      }
    } else {
      text += it->text;
    }
  }
  text += '"';
  // Read with escapes, the string must end at its last quote; an argument
  // that ends with a lone backslash escapes it.
  bool ends_at_last_quote = false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      ends_at_last_quote = i + 1 == text.size();
      break;
    }
  }
  if (!ends_at_last_quote) diagnostics_.report("unbalanced \" in string constant");
  PpToken token = hash;
  token.kind = TokenKind::string;
  token.text = tokenizer_.save_text(text);
  return token;
}

bool MacroExpander::paste(TokenList& out, std::optional<PpToken> left, std::string_view empty_left_blank,
                          TokenList right, const Macro& macro) {
  // In C99 two empty operands give an empty one.
  if (!left && right.empty() && options_.c99) return false;
  std::string joined;
  long line = 0;
  int column = 0;
  if (left) {
    joined = left->blank;
    joined += left->text;
    line = left->line;
    column = left->column;
  } else {
    joined = empty_left_blank;
  }
  if (!right.empty()) {
    joined += right.front().text;
    if (!left) {
      line = right.front().line;
      column = right.front().column;
    }
    right.pop_front();
  }
  TokenList result = tokenizer_.scan_text(tokenizer_.save_text(joined), line, column);
  PpToken& end = result.back();
  if (end.join_cut > 0) {
    // A pasted "//" is a line end with that text: the parser drops the rest
    // of the line after it.
    const std::string_view blank = end.blank;
    end.text = blank.substr(blank.size() - end.join_cut);
    end.blank = blank.substr(0, blank.size() - end.join_cut);
    end.join_cut = 0;
  } else {
    result.pop_back();
  }
  if (result.empty())
    diagnostics_.report("bad ## arguments in macro %.*s", static_cast<int>(macro.name.size()), macro.name.data());
  const bool made = !result.empty() || !right.empty();
  out.splice(out.end(), result);
  out.splice(out.end(), right);
  return made;
}

void MacroExpander::splice_expansion(Job& job, TokenList::iterator name, Macro& macro, TokenList& expansion) {
  TokenList& list = *job.tokens;
  const auto next = std::next(name);
  if (expansion.empty()) {
    // Nothing to rescan. A comment in the name's blank text goes to the
    // next token: it may close a comment that an earlier line opened.
    auto target = next;
    while (target != list.end() && target->is(TokenKind::context_end)) ++target;
    if (target != list.end() && holds_comment(name->blank)) {
      std::string blank(name->blank);
      blank += target->blank;
      target->blank = tokenizer_.save_text(blank);
    }
    list.erase(name);
    job.at = next;
    return;
  }
  expansion.front().blank = name->blank;
  for (PpToken& token : expansion) {
    token.line = name->line;
    token.column = name->column;
  }
  PpToken& end = expansion.emplace_back();
  end.kind = TokenKind::context_end;
  end.line = name->line;
  end.column = name->column;
  job.at = expansion.begin();
  list.splice(next, expansion);
  list.erase(name);
  job.open.push_back(&macro);
  ++macro.expanding;
  enter(1);
}

}  // namespace parser
