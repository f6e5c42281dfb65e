#include "parser/macros.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "parser/diagnostics.h"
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

void MacroExpander::clear_expanding_macros() {
  for (Macro* macro : expanding_) macro->state = 0;
  expanding_.clear();
}

bool MacroExpander::expand(TokenList& list, ExpandMode mode, bool argument) {
  if (++depth_ > MAX_NESTING) diagnostics_.fatal("macro expansion too deep");
  struct Leave {
    MacroExpander& expander;
    ExpandMode mode;
    // However a line's expansion ends, no macro stays marked, so a later
    // line (or an #undef) never meets a stale state.
    ~Leave() {
      --expander.depth_;
      if (mode == ExpandMode::line) expander.clear_expanding_macros();
    }
  } leave{*this, mode};
  if (mode == ExpandMode::line) clear_expanding_macros();

  bool changed = false;
  for (auto it = list.begin(); it != list.end();) {
    if (!it->is(TokenKind::identifier)) {
      ++it;
      continue;
    }
    if (const int special = SpecialNames::find(it->text)) {
      if (special == SpecialNames::DEFINED && argument && std::next(it) == list.end()) {
        ++it;
        continue;
      }
      it = special_names_.expand(list, it);
      changed = true;
      continue;
    }
    Macro* macro = it->no_expand ? nullptr : macros_.find(it->text);
    if (macro == nullptr) {
      ++it;
      continue;
    }
    if ((macro->state & static_cast<std::uint8_t>(mode)) != 0) {
      it->no_expand = true;
      ++it;
      continue;
    }
    bool stop = false;
    const std::optional<TokenList::iterator> next = expand_one(list, it, *macro, mode, stop);
    if (stop) break;
    if (!next) {
      ++it;
      continue;
    }
    it = *next;
    changed = true;
  }
  return changed;
}

std::optional<TokenList::iterator> MacroExpander::expand_one(TokenList& list, TokenList::iterator name, Macro& macro,
                                                             ExpandMode mode, bool& stop) {
  macro.used = true;
  auto after = std::next(name);
  if (mode == ExpandMode::line && (macro.function_like() || (after != list.end() && after->is(TokenKind::left_paren))))
    complete_invocation(list, name);

  std::vector<TokenList> arguments;
  if (macro.function_like()) {
    after = std::next(name);
    if (after == list.end() || !after->is(TokenKind::left_paren)) return std::nullopt;
    if (!take_arguments(list, name, macro, arguments)) {
      stop = true;
      return std::nullopt;
    }
  }

  TokenList expansion = substitute(macro, arguments);
  macro.state |= 1;
  expanding_.push_back(&macro);
  pull_in_invocation(list, name, expansion);
  expand(expansion, ExpandMode::first_rescan);
  while (expand(expansion, ExpandMode::later_rescan)) {
  }
  macro.state = 2;
  if (mode == ExpandMode::line)
    for (PpToken& token : expansion) token.no_expand = false;
  return splice_expansion(list, name, expansion);
}

void MacroExpander::complete_invocation(TokenList& list, TokenList::iterator name) {
  auto p = std::next(name);
  // A name at the end of the line takes the next line, whatever it holds.
  while (p != list.end() && p->is_line_end()) {
    std::optional<TokenList> line = read_next_line_();
    if (!line) return;
    p = tokenizer_.join_line(list, p, std::move(*line));
  }
  if (p == list.end() || !p->is(TokenKind::left_paren)) return;
  int depth = 0;
  while (p != list.end()) {
    if (p->is_line_end()) {
      std::optional<TokenList> line = read_next_line_();
      if (!line) return;
      p = tokenizer_.join_line(list, p, std::move(*line));
      continue;
    }
    if (p->is(TokenKind::left_paren)) {
      ++depth;
    } else if (p->is(TokenKind::right_paren) && --depth == 0) {
      return;
    }
    ++p;
  }
}

bool MacroExpander::take_arguments(TokenList& list, TokenList::iterator name, const Macro& macro,
                                   std::vector<TokenList>& arguments) {
  const int length = static_cast<int>(macro.name.size());
  const char* text = macro.name.data();
  const auto open = std::next(name);
  const auto first = std::next(open);
  std::vector<TokenList::iterator> commas;
  int depth = 0;
  auto close = first;
  for (;; ++close) {
    // An invocation that the line does not close is no invocation.
    if (close == list.end() || close->is(TokenKind::end_of_line)) {
      diagnostics_.report("bad invocation of macro %.*s", length, text);
      return false;
    }
    if (close->is(TokenKind::left_paren)) {
      ++depth;
    } else if (close->is(TokenKind::right_paren)) {
      if (depth == 0) break;
      --depth;
    } else if (close->is(TokenKind::comma) && depth == 0) {
      commas.push_back(close);
    }
  }

  const std::size_t wanted = static_cast<std::size_t>(macro.argument_count());
  const std::size_t given = first == close ? 0 : commas.size() + 1;
  if (wanted > 0 && given < wanted) {
    diagnostics_.report("missing argument for macro %.*s", length, text);
    return false;
  }
  // Also a macro with the empty list "()": its expansion goes on without
  // the arguments, as for any macro given too many.
  if (given > wanted) diagnostics_.report("too many arguments for macro %.*s", length, text);

  auto start = first;
  for (std::size_t i = 0; i < wanted; ++i) {
    const auto end = i < commas.size() ? commas[i] : close;
    TokenList& argument = arguments.emplace_back();
    argument.splice(argument.end(), list, start, end);
    start = std::next(end);
  }
  list.erase(open, std::next(close));
  return true;
}

TokenList MacroExpander::copy_argument(const TokenList& argument, std::string_view blank) const {
  TokenList copy = argument;
  // The argument stands where the reference stood, with its blank text.
  if (!copy.empty()) copy.front().blank = blank;
  return copy;
}

TokenList MacroExpander::substitute(const Macro& macro, std::vector<TokenList>& arguments) {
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
  // token takes part.
  TokenList out;
  bool left_is_empty_argument = false;
  std::string_view empty_argument_blank;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const PpToken& token = body[i];
    if (token.is(TokenKind::hash_hash)) {
      if (i == 0 || i + 1 == body.size()) {
        diagnostics_.report("missing ## argument in macro %.*s", length, text);
        out.push_back(token);
        left_is_empty_argument = false;
        continue;
      }
      const PpToken& right_operand = body[++i];
      TokenList right =
          right_operand.is(TokenKind::parameter)
              ? copy_argument(arguments[static_cast<std::size_t>(right_operand.parameter)], right_operand.blank)
              : TokenList{right_operand};
      std::optional<PpToken> left;
      if (!left_is_empty_argument && !out.empty()) {
        left = out.back();
        out.pop_back();
      }
      paste(out, left, left_is_empty_argument ? empty_argument_blank : std::string_view(), std::move(right), macro);
      left_is_empty_argument = false;
      continue;
    }
    left_is_empty_argument = false;
    if (token.is(TokenKind::parameter) && i + 1 < body.size() && body[i + 1].is(TokenKind::hash_hash)) {
      TokenList copy = copy_argument(arguments[static_cast<std::size_t>(token.parameter)], token.blank);
      left_is_empty_argument = copy.empty();
      empty_argument_blank = token.blank;
      out.splice(out.end(), copy);
      continue;
    }
    out.push_back(token);
  }

  // Plain references take their argument, expanded first.
  if (std::none_of(out.begin(), out.end(), [](const PpToken& t) { return t.is(TokenKind::parameter); })) return out;
  for (TokenList& argument : arguments) expand(argument, ExpandMode::first_rescan, true);
  for (auto it = out.begin(); it != out.end();) {
    if (!it->is(TokenKind::parameter)) {
      ++it;
      continue;
    }
    TokenList copy = copy_argument(arguments[static_cast<std::size_t>(it->parameter)], it->blank);
    it = out.erase(it);
    out.splice(it, copy);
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

void MacroExpander::paste(TokenList& out, std::optional<PpToken> left, std::string_view empty_left_blank,
                          TokenList right, const Macro& macro) {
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
  out.splice(out.end(), result);
  out.splice(out.end(), right);
}

void MacroExpander::pull_in_invocation(TokenList& list, TokenList::iterator name, TokenList& expansion) {
  for (auto e = expansion.begin(); e != expansion.end(); ++e) {
    if (!e->is(TokenKind::identifier)) continue;
    const bool last = std::next(e) == expansion.end();
    const auto paren = last ? std::next(name) : std::next(e);
    if (paren == (last ? list.end() : expansion.end()) || !paren->is(TokenKind::left_paren)) continue;
    if (e->text != "defined") {
      const Macro* macro = macros_.find(e->text);
      if (macro == nullptr || (macro->state & 1) != 0 || !paren->blank.empty()) continue;
    }
    // How many parentheses the expansion leaves open from this one on.
    int depth = 0;
    if (!last) {
      bool closed = false;
      for (auto q = paren; q != expansion.end() && !closed; ++q) {
        if (q->is(TokenKind::left_paren))
          ++depth;
        else if (q->is(TokenKind::right_paren) && --depth == 0)
          closed = true;
      }
      if (closed) continue;
    }
    // The invocation's tail comes in, up to the matching ")", so that the
    // rescan sees it whole.
    const auto from = std::next(name);
    auto to = from;
    while (to != list.end() && !to->is(TokenKind::end_of_line)) {
      const bool open = to->is(TokenKind::left_paren);
      const bool close = to->is(TokenKind::right_paren);
      ++to;
      if (open) ++depth;
      if (close && --depth == 0) break;
    }
    expansion.splice(expansion.end(), list, from, to);
    return;
  }
  // "defined" at the end takes the name after the invocation.
  if (!expansion.empty() && expansion.back().is(TokenKind::identifier) && expansion.back().text == "defined") {
    const auto after = std::next(name);
    if (after != list.end() && after->is(TokenKind::identifier)) expansion.splice(expansion.end(), list, after);
  }
}

TokenList::iterator MacroExpander::splice_expansion(TokenList& list, TokenList::iterator name, TokenList& expansion) {
  const auto next = std::next(name);
  if (expansion.empty()) {
    // A name that expands to nothing leaves a comment in its blank text to
    // the next token: it may close a comment that an earlier line opened.
    if (next != list.end() && holds_comment(name->blank)) {
      std::string blank(name->blank);
      blank += next->blank;
      next->blank = tokenizer_.save_text(blank);
    }
    list.erase(name);
    return next;
  }
  expansion.front().blank = name->blank;
  for (PpToken& token : expansion) {
    token.line = name->line;
    token.column = name->column;
  }
  list.splice(next, expansion);
  list.erase(name);
  return next;
}

}  // namespace parser
