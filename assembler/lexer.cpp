/*
 * Cuts a statement's text into tokens, with one scan position kept in the Assembler's LexerState.
 * After start_statement has set the text, asm_next_token hands out a pushed-back token if one
 * waits, else scans on, trying local labels and numbers, strings, operators and then names. A name
 * is looked up as a symbol; a literal symbol is not returned but replaced by its own text, which
 * is scanned before the outer text goes on. The raw helpers such as scan_identifier move the same
 * position and take no notice of waiting tokens. Errors are recorded and scanning continues.
 */
#include "assembler/lexer.h"

#include "assembler/assembler.h"

namespace assembler {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_alnum(char c) { return is_letter(c) || is_digit(c); }
// Letters that a number's run of characters may hold: a..q in either case.
bool is_number_letter(char c) { return (c >= 'a' && c <= 'q') || (c >= 'A' && c <= 'Q'); }

// The value of a digit in bases up to 36, or 99.
int digit_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// A position past the end reads as '\0', so callers look ahead without a bounds check, and loops
// that test for a kind of character stop there by themselves.
char peek(const LexerState& lexer, std::size_t ahead = 0) {
  std::size_t at = lexer.pos + ahead;
  return at < lexer.text.size() ? lexer.text[at] : '\0';
}

bool at_end(const LexerState& lexer) {
  char c = peek(lexer);
  return c == '\0' || c == '\n' || c == '\r' || c == ';' || (c == '/' && peek(lexer, 1) == '/');
}

// Reads digits in a base; every one must be a digit of it. Wraps at 32 bits.
std::int32_t digits_in_base(Assembler& assembler, std::string_view digits, int base) {
  // Unsigned, so that a long constant wraps instead of overflowing a signed type: ffffffff in base
  // 16 comes back as -1.
  std::uint32_t value = 0;
  bool bad = digits.empty();
  for (char c : digits) {
    int digit = digit_value(c);
    // digit_value gives 99 for a character that is no digit, so one test catches that as well as a
    // digit too high for the base. The digits before it still make up the result: 102 in base 2
    // records the error and returns 2.
    if (digit >= base) {
      bad = true;
      break;
    }
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
  }
  if (bad) record_line_error(assembler, AsmError::BadConstant);
  return static_cast<std::int32_t>(value);
}

bool is_c_suffix(char c) { return c == 'l' || c == 'L' || c == 'u' || c == 'U'; }

struct OperatorName {
  std::string_view lower;
  std::string_view upper;
  TokenCode code;
};

// operator names directly followed by "(", in lower or upper case
constexpr OperatorName OPERATOR_NAMES[] = {
    {"page", "PAGE", TokenCode::Page},       {"high", "HIGH", TokenCode::High},
    {"low", "LOW", TokenCode::Low},          {"strlen", "STRLEN", TokenCode::Strlen},
    {"phigh", "PHIGH", TokenCode::Phigh},    {"plow", "PLOW", TokenCode::Plow},
};

Token make(TokenCode code) { return Token{code, 0, nullptr}; }

// Operators of one or two characters at the scan position; Nothing when
// none begins there.
Token scan_operator(LexerState& lexer) {
  char c = peek(lexer);
  char next = peek(lexer, 1);
  auto take = [&](std::size_t length, TokenCode code) {
    lexer.pos += length;
    return make(code);
  };
  switch (c) {
    case ',': return take(1, TokenCode::Comma);
    case ':': return take(1, TokenCode::Colon);
    case '#': return take(1, TokenCode::Hash);
    case '(': return take(1, TokenCode::LeftParen);
    case ')': return take(1, TokenCode::RightParen);
    case '[': return take(1, TokenCode::LeftBracket);
    case ']': return take(1, TokenCode::RightBracket);
    case '@': return take(1, TokenCode::At);
    case '$': return take(1, TokenCode::Dollar);
    case '*': return take(1, TokenCode::Multiply);
    case '/': return take(1, TokenCode::Divide);
    case '%': return take(1, TokenCode::Modulo);
    case '~': return take(1, TokenCode::Complement);
    case '^': return take(1, TokenCode::Xor);
    case '+': return take(1, TokenCode::Plus);
    case '-': return take(1, TokenCode::Minus);
    case '!': return next == '=' ? take(2, TokenCode::NotEqual) : take(1, TokenCode::Not);
    case '=': return next == '=' ? take(2, TokenCode::Equal) : take(1, TokenCode::Equal);
    case '<':
      if (next == '<') return take(2, TokenCode::ShiftLeft);
      if (next == '=') return take(2, TokenCode::LessEqual);
      if (next == '>') return take(2, TokenCode::NotEqual);
      return take(1, TokenCode::Less);
    case '>':
      if (next == '>') return take(2, TokenCode::ShiftRight);
      if (next == '=') return take(2, TokenCode::GreaterEqual);
      return take(1, TokenCode::Greater);
    case '&': return next == '&' ? take(2, TokenCode::LogicalAnd) : take(1, TokenCode::And);
    case '|': return next == '|' ? take(2, TokenCode::LogicalOr) : take(1, TokenCode::Or);
    default: return make(TokenCode::Nothing);
  }
}

Token scan_string(Assembler& assembler) {
  LexerState& lexer = assembler.lexer;
  char quote = peek(lexer);
  ++lexer.pos;
  std::size_t start = lexer.pos;
  // The first matching quote closes the string. There is no escape for it, but the other kind of
  // quote may stand inside.
  std::size_t close = lexer.text.find(quote, start);
  std::size_t line_end = lexer.text.find_first_of("\n\r", start);
  std::string_view body;
  // npos is the largest size, so on a last line without a newline a closing quote still passes
  // this test. An unclosed string takes the rest of the line, a comment included.
  if (close == std::string_view::npos || close > line_end) {
    record_line_error(assembler, "bad string constant");
    std::size_t end = line_end == std::string_view::npos ? lexer.text.size() : line_end;
    body = lexer.text.substr(start, end - start);
    lexer.pos = end;
  } else {
    body = lexer.text.substr(start, close - start);
    lexer.pos = close + 1;
  }
  if (body.size() > STRING_LIMIT) {
    record_line_error(assembler, "string constant too long");
    body = body.substr(0, STRING_LIMIT);
  }
  // The token itself carries no text. It stays in lexer.string until the next string is scanned,
  // so a caller must use or copy it before reading that far.
  lexer.string.assign(body);
  return make(TokenCode::String);
}

// A name that is an operator: exactly the operator, wholly lower or upper
// case, directly followed by "(" (which is taken too).
TokenCode operator_name(LexerState& lexer, std::string_view name) {
  // No blank may come between: "low(x)" holds the operator, while in "low (x)" low is an ordinary
  // name.
  if (peek(lexer) != '(') return TokenCode::Nothing;
  for (const OperatorName& op : OPERATOR_NAMES) {
    if (name == op.lower || name == op.upper) {
      ++lexer.pos;
      return op.code;
    }
  }
  return TokenCode::Nothing;
}

// Scans past an escape at the scan position when there is one.
bool skip_escape(LexerState& lexer) {
  if (peek(lexer) != '\\') return false;
  // Where the result is false the position has not moved, so scan_identifier can end the name in
  // front of the backslash.
  char c = peek(lexer, 1);
  if (c == '@' || c == '\\' || c == '#' || is_alnum(c)) {
    lexer.pos += 2;
    return true;
  }
  if (c == '(') {
    std::size_t close = lexer.text.find(')', lexer.pos + 2);
    if (close == std::string_view::npos) return false;
    lexer.pos = close + 1;
    return true;
  }
  return false;
}

}  // namespace

int operator_precedence(TokenCode code) {
  for (const OperatorPrecedence& entry : OPERATOR_PRECEDENCE)
    if (entry.code == code) return entry.precedence;
  return 0;
}

void start_statement(Assembler& assembler, std::string_view text, std::size_t pos) {
  LexerState& lexer = assembler.lexer;
  lexer.text = text;
  lexer.pos = pos;
  // Tokens or literals left by a statement that was given up halfway would otherwise be read
  // first. The default base, the dot and #define switches and the last string are not reset and
  // carry over.
  lexer.pushed.clear();
  lexer.literals.clear();
}

char current_char(const Assembler& assembler) { return peek(assembler.lexer); }

void advance_char(Assembler& assembler, std::size_t count) {
  LexerState& lexer = assembler.lexer;
  // Stops at the end of the text when the count would lead past it.
  lexer.pos = std::min(lexer.pos + count, lexer.text.size());
}

void skip_blanks(Assembler& assembler) {
  LexerState& lexer = assembler.lexer;
  while (is_blank(peek(lexer))) ++lexer.pos;
}

// Looks at the current text alone. At the end of a literal's text it is true although
// asm_next_token would go on with the outer text, and waiting tokens are not considered.
bool at_statement_end(const Assembler& assembler) { return at_end(assembler.lexer); }

std::string_view scan_identifier(Assembler& assembler, bool escapes) {
  LexerState& lexer = assembler.lexer;
  std::size_t start = lexer.pos;
  char c = peek(lexer);
  // "12$" is returned with its "$". For "12" the result is empty and the position has not moved,
  // so the caller can read the same digits as a number.
  if (is_digit(c)) {
    std::size_t end = start;
    while (is_digit(peek(lexer, end - start))) ++end;
    if (end < lexer.text.size() && lexer.text[end] == '$') {
      lexer.pos = end + 1;
      return lexer.text.substr(start, lexer.pos - start);
    }
    return {};
  }
  // Serves the first and the later characters alike, so with dot_in_names off "a.b" is read as a,
  // Dot and b.
  auto name_start = [&](char ch) { return is_letter(ch) || ch == '_' || (ch == '.' && lexer.dot_in_names); };
  if (name_start(c)) {
    ++lexer.pos;
  } else if (!(escapes && skip_escape(lexer))) {
    return {};
  }
  for (;;) {
    char ch = peek(lexer);
    if (name_start(ch) || is_digit(ch) || ch == '$') {
      ++lexer.pos;
    } else if (!(escapes && skip_escape(lexer))) {
      break;
    }
  }
  return lexer.text.substr(start, lexer.pos - start);
}

std::optional<bool> scan_on_off(Assembler& assembler) {
  skip_blanks(assembler);
  // Taken after the blanks, which therefore stay skipped even when the word is put back.
  const std::size_t start = assembler.lexer.pos;
  std::string word = lower_case(scan_identifier(assembler));
  if (word == "on") return true;
  if (word.starts_with("of")) return false;
  assembler.lexer.pos = start;
  return std::nullopt;
}

std::int32_t parse_numeric_constant(Assembler& assembler) {
  LexerState& lexer = assembler.lexer;
  std::int32_t value;
  // No base letter applies after the prefix: 0x1b is 27, not binary 1. A bare "0x" leaves an empty
  // run, which digits_in_base reports.
  if (peek(lexer) == '0' && (peek(lexer, 1) == 'x' || peek(lexer, 1) == 'X')) {
    lexer.pos += 2;
    std::size_t start = lexer.pos;
    while (digit_value(peek(lexer)) < 16) ++lexer.pos;
    value = digits_in_base(assembler, lexer.text.substr(start, lexer.pos - start), 16);
  } else {
    // The position passes the entire run before the base is known. What is cut from run below
    // changes the value only, not where scanning goes on.
    std::size_t start = lexer.pos;
    while (is_digit(peek(lexer)) || is_number_letter(peek(lexer))) ++lexer.pos;
    std::string_view run = lexer.text.substr(start, lexer.pos - start);
    // In a #define line a C suffix ("1L") is no base letter.
    if (lexer.define_line)
      while (run.size() > 1 && (run.back() == 'l' || run.back() == 'L')) run.remove_suffix(1);
    // A last letter b, d, h or q after at least one digit names the base.
    int base = lexer.default_base;
    // The last letter wins over the default base even where it would be a digit: with default base
    // 16, "12d" is decimal 12, not 0x12d. With default base 10, "0ffh" drops the h and gives 255.
    if (run.size() > 1) {
      int suffix_base = 0;
      switch (run.back()) {
        case 'b': case 'B': suffix_base = 2; break;
        case 'd': case 'D': suffix_base = 10; break;
        case 'h': case 'H': suffix_base = 16; break;
        case 'q': case 'Q': suffix_base = 8; break;
        default: break;
      }
      if (suffix_base != 0) {
        base = suffix_base;
        run.remove_suffix(1);
      }
    }
    value = digits_in_base(assembler, run, base);
  }
  // U lies beyond q and never enters the run, so for "10UL" the run is 10 and UL is skipped here.
  // For "10L" the L was in the run and has been cut above.
  if (lexer.define_line)
    while (is_c_suffix(peek(lexer))) ++lexer.pos;
  return value;
}

std::int32_t parse_based_constant(Assembler& assembler, int base) {
  LexerState& lexer = assembler.lexer;
  while (is_blank(peek(lexer))) ++lexer.pos;
  // Characters that do not fit the base are collected too: in base 2, "102" is reported as one bad
  // constant instead of leaving the 2 behind as another number.
  std::size_t start = lexer.pos;
  while (is_alnum(peek(lexer))) ++lexer.pos;
  return digits_in_base(assembler, lexer.text.substr(start, lexer.pos - start), base);
}

Token asm_next_token(Assembler& assembler) {
  LexerState& lexer = assembler.lexer;
  // The last token pushed is read first. A symbol comes back as it was, so its reference is not
  // recorded a second time.
  if (!lexer.pushed.empty()) {
    Token token = lexer.pushed.back();
    lexer.pushed.pop_back();
    return token;
  }
  for (;;) {
    while (is_blank(peek(lexer))) ++lexer.pos;
    if (at_end(lexer)) {
      // The end of a literal's text resumes the text it was entered from.
      if (!lexer.literals.empty()) {
        // Both fields are copied before pop_back destroys the entry. The loop then tests again, as
        // the outer text may be at its end too. A ";" or "//" inside a literal also ends that
        // literal's text.
        lexer.text = lexer.literals.back().text;
        lexer.pos = lexer.literals.back().pos;
        lexer.literals.pop_back();
        continue;
      }
      return make(TokenCode::End);
    }
    char c = peek(lexer);
    if (is_digit(c)) {
      std::string_view local = scan_identifier(assembler);
      if (!local.empty()) {
        SymbolEntry& symbol = lookup_symbol(assembler, local);
        record_reference(assembler, symbol);
        return Token{TokenCode::Symbol, 0, &symbol};
      }
      return Token{TokenCode::Number, parse_numeric_constant(assembler), nullptr};
    }
    if (c == '\'' || c == '"') return scan_string(assembler);
    // While dots belong to names this is passed over, and scan_identifier takes ".x" as one name.
    if (c == '.' && !lexer.dot_in_names) {
      ++lexer.pos;
      return make(TokenCode::Dot);
    }
    Token op = scan_operator(lexer);
    if (op.code != TokenCode::Nothing) return op;

    std::string_view name = scan_identifier(assembler);
    if (name.empty()) {
      // Without this step the next call would meet the same character again and never get past it.
      ++lexer.pos;  // a character that begins nothing
      return make(TokenCode::Nothing);
    }
    TokenCode named = operator_name(lexer, name);
    if (named != TokenCode::Nothing) return make(named);
    SymbolEntry& symbol = lookup_symbol(assembler, name);
    if (symbol.has(symbol_flag::REGISTER)) return Token{TokenCode::Register, symbol.value, &symbol};
    if (symbol.has(symbol_flag::LITERAL)) {
      // A literal's name is not handed out as a token, so its use is marked directly here instead
      // of through record_reference.
      symbol.object_flags |= object_flag::REFERENCED;
      // Literals that name themselves or each other would expand without end. With five open, the
      // next one's name is dropped with an error and scanning goes on behind it.
      if (lexer.literals.size() >= LITERAL_NESTING_LIMIT) {
        record_line_error(assembler, "too many embedded literals");
        continue;
      }
      // The saved position is already behind the name. If A stands for "1+2", then "A*3" yields 1,
      // +, 2, * and 3, with nothing to group the literal's part.
      lexer.literals.push_back({lexer.text, lexer.pos});
      lexer.text = symbol.text;
      lexer.pos = 0;
      continue;
    }
    record_reference(assembler, symbol);
    return Token{TokenCode::Symbol, 0, &symbol};
  }
}

void push_back_token(Assembler& assembler, const Token& token) {
  LexerState& lexer = assembler.lexer;
  // When the limit is reached the new token is lost; those already waiting stay.
  if (lexer.pushed.size() >= PUSHBACK_LIMIT) {
    record_line_error(assembler, "too many back tokens");
    return;
  }
  lexer.pushed.push_back(token);
}

bool asm_expect_token(Assembler& assembler, TokenCode expected) {
  Token token = asm_next_token(assembler);
  if (token.code == expected) return true;
  record_line_error(assembler, AsmError::SyntaxError);
  // Keeps the unexpected token, which may be the End of the statement, for whoever reads next.
  push_back_token(assembler, token);
  return false;
}

}  // namespace assembler
