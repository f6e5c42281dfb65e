/*
 * Hands out tokens from a stack of sources, the input at the bottom, with operand lists and
 * replays above it. next_token returns a waiting token from the top source's ring, or fills a slot
 * through read_token (peek_pp_token, then convert) or replay_token. It then sets the current
 * place, which messages read through the TokenCursor methods. Ring, push-back count, current place
 * and recording belong to a source; the token count, the resynchronisation target and the
 * end-of-input flag are shared by them. Switches and replays must end in reverse order, since
 * restore_token_source and end_replay pop only a top source of their own mode.
 */
#include "parser/token_stream.h"

#include <algorithm>
#include <utility>

#include "parser/float_constants.h"
#include "parser/integer_constants.h"
#include "parser/literal_pool.h"
#include "parser/names.h"
#include "parser/parser.h"

namespace parser {

namespace {

// The text of the token that expect_token found missing. Columns: kind,
// text; any other kind is a "syntax error".
struct MissingToken {
  TokenKind kind;
  const char* text;
};
constexpr MissingToken MISSING_TOKEN_TABLE[] = {
    {TokenKind::left_paren, "("},    {TokenKind::right_paren, ")"},
    {TokenKind::right_brace, "}"},   {TokenKind::right_bracket, "]"},
    {TokenKind::keyword_while, "while"}, {TokenKind::semicolon, ";"},
    {TokenKind::colon, ":"},
};

int next_slot(int position) { return (position + 1) % TokenStream::TOKEN_LOOKAHEAD; }
// Adding the ring size before taking 1 off keeps the result in range: from slot 0 it gives (0 + 3
// - 1) % 3 = 2, where -1 % 3 would be -1, no valid index.
int previous_slot(int position) {
  return (position + TokenStream::TOKEN_LOOKAHEAD - 1) % TokenStream::TOKEN_LOOKAHEAD;
}

TokenSpot spot_of(const PpToken& token) {
  return TokenSpot{token.line, token.column, static_cast<int>(token.text.size())};
}

}  // namespace

NumberConstant convert_number(std::string_view text, Diagnostics& diagnostics, LiteralPool& pool) {
  if (is_floating_number(text)) {
    // Every floating constant is a float: double is the float here.
    const double value = convert_floating_constant(text, diagnostics);
    return NumberConstant{TokenKind::float_constant, 0, &pool.pool_double(value)};
  }
  const IntegerConstant constant = convert_integer_constant(text, diagnostics);
  return NumberConstant{constant.kind, constant.value, nullptr};
}

std::optional<TokenKind> keyword_kind(std::string_view name, bool c99) {
  // The keywords of the table have 2 ("do") to 8 ("continue") letters, and the size test also
  // guards front() against an empty name.
  if (name.size() >= 2 && name.size() <= 8 && name.front() != '_') {
    // The binary search needs the table in alphabetical order, and the index found gives the code:
    // "do" at index 7 becomes 128 + 7 = 135. "inline" lands on "int", does not match and falls
    // through to the test for c99.
    const auto found = std::lower_bound(KEYWORD_TABLE.begin(), KEYWORD_TABLE.end(), name);
    if (found != KEYWORD_TABLE.end() && *found == name)
      return static_cast<TokenKind>(code_of(TokenKind::first_keyword) + (found - KEYWORD_TABLE.begin()));
  }
  if (name == "_Bool") return TokenKind::keyword_bool;
  if (c99 && name == "inline") return TokenKind::keyword_inline;
  return std::nullopt;
}

TokenStream::TokenStream(Parser& parser) : parser_(parser) {
  Source& input = sources_.emplace_back();
  // The input's list is its own line buffer, so peek_pp_token walks input and operand lists alike.
  // The pointer holds because a deque does not move its elements when others are added or removed
  // at its end.
  input.list = &input.line;
  input.next = input.line.cbegin();
  parser.input.set_token_cursor(this);
}

TokenStream::~TokenStream() { parser_.input.set_token_cursor(nullptr); }

// ---------------------------------------------------------------------------
// The ring

const Token& TokenStream::next_token() {
  Source& s = source();
  ++tokens_taken_;
  // The position moves on first: the slot after the last token returned is either the oldest
  // waiting token or the one to overwrite.
  s.position = next_slot(s.position);
  Token& slot = s.ring[s.position];
  if (s.pushed_back > 0) {
    --s.pushed_back;
  } else {
    Token token = s.mode == Mode::replay ? replay_token(s) : read_token(s);
    // Only a token read anew gets here, so one pushed back and returned again is recorded once. It
    // must be copied before the move below empties it.
    if (s.recording != nullptr) record(s, token);
    slot = std::move(token);
    s.filled[s.position] = true;
  }
  // Joining strings moves the current place to later parts, and reading lines clears it; both are
  // set back here to the token returned.
  s.current = current_of(slot);
  s.cleared = false;
  return slot;
}

void TokenStream::unget_token() {
  Source& s = source();
  if (s.pushed_back >= TOKEN_LOOKAHEAD) parser_.diagnostics.fatal("token overflow");
  --tokens_taken_;
  ++s.pushed_back;
  // With A, B and C in slots 1, 2 and 0, one push-back makes B current and a second makes A
  // current. After a third the position is slot 0 again, which holds C, itself waiting, so there
  // is no current token.
  s.position = previous_slot(s.position);
  // The token before the one pushed back is the current one, unless the
  // ring holds nothing older.
  if (s.pushed_back < TOKEN_LOOKAHEAD && s.filled[s.position])
    s.current = current_of(s.ring[s.position]);
  else
    s.current.reset();
}

const Token& TokenStream::expect_token(TokenKind kind) {
  const Token& token = next_token();
  if (token.kind == kind) return token;
  // Kept as a copy because skipping may read three or more tokens and overwrite the ring slot that
  // the reference points to.
  unexpected_ = token;
  // The message stands at the token before the unexpected one, where the
  // missing one belongs.
  unget_token();
  const auto missing = std::find_if(std::begin(MISSING_TOKEN_TABLE), std::end(MISSING_TOKEN_TABLE),
                                    [&](const MissingToken& entry) { return entry.kind == kind; });
  if (missing != std::end(MISSING_TOKEN_TABLE))
    parser_.diagnostics.report("missing %s", missing->text);
  else
    parser_.diagnostics.report("syntax error");
  // The target is used up by this one mismatch; a token that matches leaves it set, until
  // clear_resynchronisation or a new target. Skipping starts with the unexpected token itself, so
  // an unexpected ";" is taken and ends it at once.
  if (resync_) {
    const Resync target = *resync_;
    resync_.reset();
    skip_to_resynchronisation(target);
  }
  return unexpected_;
}

void TokenStream::skip_to_resynchronisation(Resync target) {
  for (;;) {
    const Token& token = next_token();
    if (token.is(TokenKind::end_of_input)) {
      if (target.brace) unget_token();
      return;
    }
    if (token.is(TokenKind::semicolon)) return;
    if (target.brace) {
      if (token.is(TokenKind::left_brace) || token.is(TokenKind::right_brace)) {
        unget_token();
        return;
      }
    } else if (token.kind == target.kind) {
      return;
    }
  }
}

TokenStream::Current TokenStream::current_of(const Token& token) {
  return Current{TokenSpot{token.line, token.column, token.length}, token.recorded_file};
}

// ---------------------------------------------------------------------------
// Reading the input and the operand lists

Token TokenStream::end_token() const {
  Token token;
  token.kind = TokenKind::end_of_input;
  token.line = parser_.input.current_line();
  return token;
}

bool TokenStream::read_line(Source& s) {
  if (input_ended_) return false;
  // While lines are read and preprocessed there is no current token:
  // messages of directives carry no column.
  s.cleared = true;
  s.current.reset();
  std::optional<TokenList> line = parser_.preprocessor.next_line();
  if (!line) {
    // Remembered so that further reads give the end token without asking the preprocessor again.
    input_ended_ = true;
    return false;
  }
  s.line = std::move(*line);
  // Replacing the line invalidates the old iterator, and with it any PpToken pointer a caller
  // still holds from the line before.
  s.next = s.line.cbegin();
  return true;
}

const PpToken* TokenStream::peek_pp_token(Source& s) {
  for (;;) {
    if (s.next != s.list->cend()) {
      const PpToken& token = *s.next;
      if (!token.is(TokenKind::end_of_line)) return &token;
      // The mark is kept in the source, not returned, because join_strings may peek past this line
      // end before the assembly token is read.
      if (token.block_start) s.block_start_pending = true;
      // A line end made by pasting "/" and "/" drops the rest of its line.
      if (!token.text.empty())
        s.next = s.list->cend();
      else
        ++s.next;
      continue;
    }
    // Lists end here, while the input goes on through empty lines until a token turns up or the
    // input ends.
    if (s.mode != Mode::input || !read_line(s)) return nullptr;
  }
}

Token TokenStream::read_token(Source& s) {
  for (;;) {
    const PpToken* pp = peek_pp_token(s);
    if (pp == nullptr) return end_token();
    ++s.next;
    // The mark is cleared by whichever token comes next, but only an assembly token takes it over.
    const bool block_start_pending = std::exchange(s.block_start_pending, false);
    // Messages about the token stand at the token itself.
    s.current = Current{spot_of(*pp), nullptr};
    s.cleared = false;
    if (pp->is(TokenKind::other)) {
      parser_.diagnostics.report("bad character %c", pp->text.empty() ? ' ' : pp->text.front());
      continue;
    }
    Token token;
    token.kind = pp->kind;
    token.line = pp->line;
    token.column = pp->column;
    token.length = static_cast<int>(pp->text.size());
    token.block_start = block_start_pending && pp->is(TokenKind::assembly);
    convert(*pp, token, s);
    return token;
  }
}

// Gives the token its kind and value. pp may be gone afterwards: joining
// strings reads on into further lines.
void TokenStream::convert(const PpToken& pp, Token& token, Source& s) {
  Diagnostics& diagnostics = parser_.diagnostics;
  switch (pp.kind) {
    case TokenKind::identifier:
      if (std::optional<TokenKind> keyword = keyword_kind(pp.text, parser_.options.c99 != 0)) {
        token.kind = *keyword;
        return;
      }
      // A name over the limit is reported and still passed whole to intern_name, so the token has
      // a name either way.
      if (pp.text.size() > NameTable::MAX_NAME_LENGTH) diagnostics.report("identifier too long");
      token.name = &parser_.names.intern_name(pp.text);
      return;
    case TokenKind::number: {
      const NumberConstant constant = convert_number(pp.text, diagnostics, parser_.literals);
      token.kind = constant.kind;
      token.number = constant.number;
      token.literal = constant.literal;
      return;
    }
    case TokenKind::character:
      token.kind = TokenKind::int_constant;
      // The cast keeps a negative value as its 32-bit pattern: -1 becomes 0xFFFFFFFF.
      token.number =
          static_cast<std::uint32_t>(convert_char_constant(pp.text, parser_.options.unsigned_char != 0, diagnostics));
      return;
    case TokenKind::string:
      join_strings(s, pp, token);
      return;
    case TokenKind::assembly:
      join_assembly_line(s, pp, token);
      return;
    default:
      return;
  }
}

void TokenStream::join_strings(Source& s, const PpToken& first, Token& token) {
  // Every string literal that follows, also on later lines and after
  // directive lines, joins the first; the first other token stays. The
  // bytes are joined first and pooled once, so that a long run of strings
  // costs no more than its length; the entries of the parts that exist
  // already count the use.
  std::string bytes = decode_string_literal(first.text, parser_.diagnostics);
  bool joined = false;
  while (const PpToken* pp = peek_pp_token(s)) {
    if (!pp->is(TokenKind::string)) break;
    ++s.next;
    s.current = Current{spot_of(*pp), nullptr};
    s.cleared = false;
    const std::string part = decode_string_literal(pp->text, parser_.diagnostics);
    // The first part is counted only once a second one is found, and before the append, while
    // bytes still holds that part alone. For "a" "b" "c" the uses of "a", "b" and "c" are counted
    // and "abc" is pooled; a lone string is only pooled.
    if (!joined) parser_.literals.count_use(bytes);
    joined = true;
    parser_.literals.count_use(part);
    bytes += part;
  }
  token.literal = &parser_.literals.pool_literal(bytes);
}

void TokenStream::join_assembly_line(Source& s, const PpToken& first, Token& token) {
  // The blank text before the first token stays: it tells an instruction
  // from a label in the first column.
  token.block_start = token.block_start || first.block_start;
  token.text.assign(first.blank);
  token.text.append(first.text);
  // Walks the list directly instead of through peek_pp_token, which would run on into the next
  // line; each line thus stays a token of its own. Blank "  " with "add", then " " with "x", gives
  // "  add x".
  for (; s.next != s.list->cend() && s.next->is(TokenKind::assembly); ++s.next) {
    token.text.append(s.next->blank);
    token.text.append(s.next->text);
  }
}

// ---------------------------------------------------------------------------
// Switched sources

void TokenStream::switch_token_source(const TokenList& operands) {
  Source& s = sources_.emplace_back();
  s.mode = Mode::list;
  s.list = &operands;
  s.next = operands.cbegin();
}

TokenKind TokenStream::restore_token_source() {
  // Without a list on top nothing is popped, which keeps the input in place.
  if (sources_.size() < 2 || source().mode != Mode::list) return TokenKind::end_of_input;
  Source& s = source();
  TokenKind kind = TokenKind::end_of_input;
  // Waiting tokens come before whatever the list still holds, and the oldest of them is in the
  // slot after the position.
  if (s.pushed_back > 0) {
    kind = s.ring[next_slot(s.position)].kind;
  } else if (const PpToken* pp = peek_pp_token(s)) {
    // Only the kind is looked up, nothing is converted: an unread 1 gives number, whereas a
    // pushed-back 1 gives int_constant.
    kind = pp->kind;
    if (pp->is(TokenKind::identifier))
      kind = keyword_kind(pp->text, parser_.options.c99 != 0).value_or(TokenKind::identifier);
  }
  sources_.pop_back();
  return kind;
}

// ---------------------------------------------------------------------------
// Recording and replay

void TokenStream::start_recording(TokenRecord& record) { source().recording = &record; }

// Acts on the top source, so it must be called with the same source on top as start_recording;
// otherwise the source below goes on appending through its pointer.
void TokenStream::stop_recording() { source().recording = nullptr; }

bool TokenStream::recording() const { return source().recording != nullptr; }

void TokenStream::record(Source& s, const Token& token) {
  // File names are kept for the run: a "#line" name changes later.
  const std::string_view file = parser_.input.current_file_name();
  // A name is added only when it differs from the last one, so a body from one file shares one
  // string. Adding to the deque leaves the pointers in earlier entries valid.
  if (recorded_files_.empty() || recorded_files_.back() != file) recorded_files_.emplace_back(file);
  RecordedToken& entry = s.recording->emplace_back(RecordedToken{token, {}, &recorded_files_.back()});
  // Only strings are stored as bytes; a floating constant keeps its pool entry and is replayed
  // with that same one.
  if (token.is(TokenKind::string)) {
    entry.bytes = token.literal->bytes;
    entry.token.literal = nullptr;
  }
}

void TokenStream::begin_replay(const TokenRecord& record) {
  Source& s = sources_.emplace_back();
  s.mode = Mode::replay;
  s.replay = &record;
}

void TokenStream::end_replay() {
  if (sources_.size() >= 2 && source().mode == Mode::replay) sources_.pop_back();
}

bool TokenStream::replaying() const { return source().mode == Mode::replay; }

Token TokenStream::replay_token(Source& s) {
  // The end token takes the line and file of the last recorded token, so that messages at the end
  // of a body stand there. An empty record leaves it the input's current line. The index stays
  // put, so further calls give the end again.
  if (s.replay_next >= s.replay->size()) {
    Token end = end_token();
    if (!s.replay->empty()) {
      end.line = s.replay->back().token.line;
      end.recorded_file = s.replay->back().file_name;
    }
    return end;
  }
  const RecordedToken& entry = (*s.replay)[s.replay_next++];
  Token token = entry.token;
  token.recorded_file = entry.file_name;
  // A string is pooled again, in the section current now.
  if (token.is(TokenKind::string)) token.literal = &parser_.literals.pool_literal(entry.bytes);
  return token;
}

// ---------------------------------------------------------------------------
// Message positions

Token TokenStream::copy_current_token() const {
  const Source& s = source();
  if (!s.cleared && s.current) {
    if (s.filled[s.position]) return s.ring[s.position];
    // The slot is still unfilled while one of the ring's first tokens is being converted; only its
    // place is known, and the copy keeps the default kind and no value.
    Token place;
    place.line = s.current->spot.line;
    place.column = s.current->spot.column;
    place.length = s.current->spot.length;
    place.recorded_file = s.current->recorded_file;
    return place;
  }
  Token place;
  place.line = parser_.input.current_line();
  place.column = -1;
  return place;
}

TokenStream::MessagePlace::MessagePlace(TokenStream& stream, const Token& place)
    : stream_(stream), current_(stream.source().current), cleared_(stream.source().cleared) {
  stream.source().current = current_of(place);
  stream.source().cleared = false;
}

// Writes to whichever source is on top now, so switches and replays begun meanwhile must have
// ended first.
TokenStream::MessagePlace::~MessagePlace() {
  stream_.source().current = current_;
  stream_.source().cleared = cleared_;
}

std::optional<TokenSpot> TokenStream::current_token() const {
  const Source& s = source();
  if (s.cleared || !s.current) return std::nullopt;
  return s.current->spot;
}

bool TokenStream::current_token_cleared() const { return source().cleared; }

std::optional<ReplaySpot> TokenStream::replayed_position() const {
  const Source& s = source();
  // The recorded file name, not the source's mode, marks a replayed place, so a token kept from a
  // replay and set by MessagePlace still reports its recorded line and file after the replay has
  // ended.
  if (s.cleared || !s.current || s.current->recorded_file == nullptr) return std::nullopt;
  return ReplaySpot{s.current->spot.line, *s.current->recorded_file};
}

}  // namespace parser
