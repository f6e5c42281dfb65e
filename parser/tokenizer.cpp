#include "parser/tokenizer.h"

#include <array>

#include "parser/diagnostics.h"
#include "parser/options.h"
#include "parser/source_input.h"

namespace parser {

namespace {

struct Punctuator {
  std::string_view text;
  TokenKind kind;
};

// Punctuators, longest first so that the first match is the longest one.
// Columns: text, kind.
constexpr std::array<Punctuator, 50> PUNCTUATOR_TABLE{{
    {"...", TokenKind::ellipsis},
    {"<<=", TokenKind::shift_left_assign},
    {">>=", TokenKind::shift_right_assign},
    {"->", TokenKind::arrow},
    {"++", TokenKind::increment},
    {"--", TokenKind::decrement},
    {"##", TokenKind::hash_hash},
    {"\\#", TokenKind::escaped_hash},
    {"<<", TokenKind::shift_left},
    {">>", TokenKind::shift_right},
    {">=", TokenKind::greater_equal},
    {"<=", TokenKind::less_equal},
    {"==", TokenKind::equal_equal},
    {"!=", TokenKind::not_equal},
    {"+=", TokenKind::plus_assign},
    {"-=", TokenKind::minus_assign},
    {"*=", TokenKind::star_assign},
    {"/=", TokenKind::slash_assign},
    {"%=", TokenKind::percent_assign},
    {"&=", TokenKind::and_assign},
    {"^=", TokenKind::caret_assign},
    {"|=", TokenKind::bar_assign},
    {"&&", TokenKind::and_and},
    {"||", TokenKind::bar_bar},
    {",", TokenKind::comma},
    {":", TokenKind::colon},
    {";", TokenKind::semicolon},
    {"@", TokenKind::at},
    {".", TokenKind::dot},
    {"?", TokenKind::question},
    {"(", TokenKind::left_paren},
    {")", TokenKind::right_paren},
    {"[", TokenKind::left_bracket},
    {"]", TokenKind::right_bracket},
    {"{", TokenKind::left_brace},
    {"}", TokenKind::right_brace},
    {"#", TokenKind::hash},
    {"!", TokenKind::logical_not},
    {"~", TokenKind::complement},
    {"/", TokenKind::slash},
    {"%", TokenKind::percent},
    {"^", TokenKind::caret},
    {"|", TokenKind::bar},
    {"<", TokenKind::less},
    {">", TokenKind::greater},
    {"=", TokenKind::assign},
    {"+", TokenKind::plus},
    {"-", TokenKind::minus},
    {"*", TokenKind::star},
    {"&", TokenKind::ampersand},
}};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_octal_digit(char c) { return c >= '0' && c <= '7'; }
bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_name_character(char c) { return is_letter(c) || is_digit(c) || c == '_'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_simple_escape(char c) { return std::string_view("\"'?\\abfnrtv").find(c) != std::string_view::npos; }

std::optional<Punctuator> match_punctuator(std::string_view rest) {
  for (const Punctuator& p : PUNCTUATOR_TABLE)
    if (p.text.front() == rest.front() && rest.starts_with(p.text)) return p;
  return std::nullopt;
}

}  // namespace

std::string_view Tokenizer::save_text(std::string_view text) { return texts_.emplace_back(text); }

TokenList::iterator Tokenizer::join_line(TokenList& list, TokenList::iterator line_end, TokenList next) {
  const std::string_view kept = line_end->blank.substr(0, line_end->blank.size() - line_end->join_cut);
  PpToken& first_token = next.front();
  // The line end is white space: where no blank on either side of it
  // separates the two lines' tokens any more, one stands in its place, so
  // that "a" at the end of one line and "b" at the start of the next stay
  // two tokens (also inside a stringized argument).
  const bool separated =
      (!kept.empty() && is_blank(kept.back())) || (!first_token.blank.empty() && is_blank(first_token.blank.front()));
  if (!kept.empty() || !separated) {
    std::string blank(kept);
    if (!separated) blank += ' ';
    blank += first_token.blank;
    first_token.blank = save_text(blank);
  }
  const auto first = next.begin();
  list.splice(line_end, next);
  list.erase(line_end);
  return first;
}

TokenList Tokenizer::scan_line(std::string_view line, bool assembly_block, bool active) {
  return scan(line, input_.comment_open, Placement{true, 0, 0}, assembly_block, active && !assembly_block);
}

TokenList Tokenizer::scan_text(std::string_view text, long line, int column) {
  bool comment_open = false;
  return scan(text, comment_open, Placement{false, line, column}, false, true);
}

TokenKind Tokenizer::scan_token(std::string_view text, std::size_t& pos, std::size_t line_end, bool& closed) const {
  const std::size_t size = text.size();
  const char c = text[pos];
  const char next = pos + 1 < size ? text[pos + 1] : '\0';
  if (is_digit(c) || (c == '.' && is_digit(next))) {
    const bool hex = c == '0' && (next == 'x' || next == 'X');
    // In a hexadecimal number "e" is a digit, so a sign after it starts
    // a new token, unless strict ANSI is asked for.
    const bool exponent_sign = !hex || options_.strict_ansi;
    while (pos < size && (is_name_character(text[pos]) || text[pos] == '.')) {
      const char d = text[pos];
      if ((d == 'e' || d == 'E') && exponent_sign && pos + 1 < size && (text[pos + 1] == '+' || text[pos + 1] == '-'))
        pos += 2;
      else
        ++pos;
    }
    return TokenKind::number;
  }
  if (c == '\'' || c == '"' || (c == 'L' && (next == '\'' || next == '"'))) {
    if (c == 'L') ++pos;
    const char quote = text[pos++];
    closed = false;
    while (pos < line_end) {
      const char d = text[pos++];
      if (d == quote) {
        closed = true;
        break;
      }
      if (d != '\\' || pos >= line_end) continue;
      // A backslash takes its escape with it; before any other character
      // it stands alone.
      const char e = text[pos];
      if (is_octal_digit(e)) {
        for (int n = 0; n < 3 && pos < line_end && is_octal_digit(text[pos]); ++n) ++pos;
      } else if (e == 'x' || e == 'X') {
        ++pos;
        while (pos < line_end && is_hex_digit(text[pos])) ++pos;
      } else if (is_simple_escape(e)) {
        ++pos;
      }
    }
    return quote == '"' ? TokenKind::string : TokenKind::character;
  }
  if (is_letter(c) || c == '_') {
    while (pos < size && is_name_character(text[pos])) ++pos;
    return TokenKind::identifier;
  }
  if (std::optional<Punctuator> p = match_punctuator(text.substr(pos))) {
    pos += p->text.size();
    return p->kind;
  }
  ++pos;
  return TokenKind::other;
}

bool Tokenizer::run_together(std::string_view before, std::string_view left, std::string_view right) {
  if (left.empty() || right.empty()) return false;
  // A slash before "*" (or "/") would open a comment.
  const bool line_comments = !options_.strict_ansi || options_.c99;
  if (left.back() == '/' && (right.front() == '*' || (right.front() == '/' && line_comments))) return true;
  // Otherwise read the tokens from the front of all three: they run
  // together when no token ends where the left one does. The token before
  // counts for "..." (two dots are no token, three are).
  joined_.assign(before);
  joined_ += left;
  joined_ += right;
  const std::size_t boundary = before.size() + left.size();
  std::size_t pos = 0;
  while (pos < boundary) {
    bool closed = true;
    scan_token(joined_, pos, joined_.size(), closed);
  }
  return pos != boundary;
}

TokenList Tokenizer::scan(std::string_view text, bool& comment_open, const Placement& placement, bool assembly_block,
                          bool report_unbalanced) {
  // "//" is a comment unless strict ANSI without C99 is asked for.
  const bool line_comments = !options_.strict_ansi || options_.c99;
  const std::size_t size = text.size();
  // The text of a line read from the input ends with its "\n"; a literal
  // without its closing quote runs up to there.
  const std::size_t line_end = (size > 0 && text[size - 1] == '\n') ? size - 1 : size;
  TokenList tokens;
  std::size_t pos = 0;
  bool directive_line = false;
  for (;;) {
    const std::size_t blank_start = pos;
    std::size_t cut_from = std::string_view::npos;  // where a line comment begins
    for (;;) {
      if (comment_open) {
        const std::size_t close = text.find("*/", pos);
        if (close == std::string_view::npos) {
          pos = size;
          break;
        }
        pos = close + 2;
        comment_open = false;
        continue;
      }
      if (pos >= size) break;
      const char c = text[pos];
      const char next = pos + 1 < size ? text[pos + 1] : '\0';
      if (c == '/' && next == '*') {
        comment_open = true;
        pos += 2;
      } else if ((c == '/' && next == '/' && line_comments) || (c == ';' && assembly_block && !directive_line)) {
        cut_from = pos;
        pos = size;
        break;
      } else if (is_blank(c)) {
        ++pos;
      } else {
        break;
      }
    }

    PpToken& token = tokens.emplace_back();
    token.blank = text.substr(blank_start, pos - blank_start);
    if (placement.from_input) {
      const LinePosition at = input_.position_in_line(pos);
      token.line = at.line;
      token.column = at.column;
    } else {
      token.line = placement.line;
      token.column = placement.column;
    }
    if (pos >= size) {
      token.kind = TokenKind::end_of_line;
      token.text = text.substr(size, 0);
      if (cut_from != std::string_view::npos)
        token.join_cut = static_cast<std::uint16_t>(size - cut_from);
      else if (line_end < size)
        token.join_cut = 1;
      return tokens;
    }

    const std::size_t start = pos;
    bool closed = true;
    token.kind = scan_token(text, pos, line_end, closed);
    if (!closed && report_unbalanced) {
      const char quote = text[start] == 'L' ? text[start + 1] : text[start];
      diagnostics_.report("unbalanced %c", quote);
    }
    token.text = text.substr(start, pos - start);
    if (tokens.size() == 1 && token.kind == TokenKind::hash) directive_line = true;
  }
}

}  // namespace parser
