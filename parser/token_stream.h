// The token stream: the parser reads Tokens, not text. It takes the
// preprocessed lines one at a time, recognises keywords, interns names,
// converts numbers, character constants and string literals (joining
// adjacent strings, also over line ends and directive lines), joins the
// text of #asm lines, and lets the parser push back up to three tokens.
// It can record the tokens of a function body and replay them later, and
// read for a while from the operands of a "#if" or a pragma instead of the
// input.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "parser/pp_token.h"
#include "parser/token.h"
#include "parser/token_cursor.h"

namespace parser {

struct Parser;
class Diagnostics;
class LiteralPool;

// A preprocessing number as a constant: an integer kind with its value, or
// the kind float with the pool entry of its double.
struct NumberConstant {
  TokenKind kind = TokenKind::int_constant;
  std::uint32_t number = 0;
  LiteralEntry* literal = nullptr;
};
NumberConstant convert_number(std::string_view text, Diagnostics& diagnostics, LiteralPool& pool);

// The keyword code of an identifier (128 to 159, also 93 for "inline" with
// -c99 and 94 for "_Bool"), or nothing.
std::optional<TokenKind> keyword_kind(std::string_view name, bool c99);

class TokenStream final : public TokenCursor {
 private:
  // A place of the parser's position in messages.
  struct Current {
    TokenSpot spot;
    const std::string* recorded_file = nullptr;
  };

 public:
  // The tokens that can be pushed back in a row.
  static constexpr int TOKEN_LOOKAHEAD = 3;

  // Registers itself with the parser's input as the source of message
  // positions.
  explicit TokenStream(Parser& parser);
  ~TokenStream() override;
  TokenStream(const TokenStream&) = delete;
  TokenStream& operator=(const TokenStream&) = delete;

  // The next token. The reference is valid until three more tokens have
  // been read from its source, or until a switched or replayed source it
  // came from ends. At the end of the input (and of a switched or replayed
  // source) the end token, again at each call.
  const Token& next_token();
  // Pushes the token returned last back; the one before it becomes the
  // current token. A fourth push-back in a row ends the run with "token
  // overflow".
  void unget_token();
  // Reads a token of the given kind. Any other is pushed back and reported
  // ("missing %s" with the expected token, else "syntax error"), then the
  // input is skipped to the resynchronisation target when one is set. The
  // result is the token read: the expected one or the unexpected one.
  const Token& expect_token(TokenKind kind);
  // Tokens read less tokens pushed back, over every source: a parse loop
  // that sees no change after one round made no progress.
  std::uint64_t tokens_taken() const { return tokens_taken_; }

  // Where expect_token goes on after a message, once: up to ";", the end
  // of the input or the kind (that token is used up); or, for braces, up
  // to ";" (used up), the end of the input, "{" or "}" (pushed back).
  void resynchronise_at(TokenKind kind) { resync_ = Resync{kind, false}; }
  void resynchronise_at_brace() { resync_ = Resync{TokenKind::end_of_input, true}; }
  void clear_resynchronisation() { resync_.reset(); }

  // Reads from the operand list of a "#if" or a pragma (which ends in a
  // ";" token) until restore_token_source. The tokens pushed back, the
  // current token and the recording or replay in force are put aside and
  // come back with the restore. The list must outlive the switch.
  void switch_token_source(const TokenList& operands);
  // Goes back to the source before the switch. The result is the kind of
  // the token that would have been read next from the list: a pushed-back
  // token's kind, else the kind of the next preprocessing token (";" when
  // the operand was read up to its end), else the end of input.
  TokenKind restore_token_source();

  // Reads from an operand list for as long as it lives (see
  // switch_token_source).
  class OperandSource {
   public:
    OperandSource(TokenStream& tokens, const TokenList& operands) : tokens_(tokens) {
      tokens.switch_token_source(operands);
    }
    ~OperandSource() {
      if (!restored_) tokens_.restore_token_source();
    }
    OperandSource(const OperandSource&) = delete;
    OperandSource& operator=(const OperandSource&) = delete;

    // True when the next token is the ";" that ends the operands.
    bool at_end() {
      const bool end = tokens_.next_token().is(TokenKind::semicolon);
      tokens_.unget_token();
      return end;
    }
    // Goes back to the source before; true when the operands were read up
    // to their end.
    bool finish() {
      restored_ = true;
      return tokens_.restore_token_source() == TokenKind::semicolon;
    }

   private:
    TokenStream& tokens_;
    bool restored_ = false;
  };

  // Recording: each token read from the source from now on (not one
  // returned again after a push-back) is also appended to the record.
  void start_recording(TokenRecord& record);
  void stop_recording();
  bool recording() const;

  // Replay: the tokens come from the record, with the lines and file names
  // recorded, until end_replay; its end gives the end token. Replays nest
  // (a body expanded inside an expansion); like a switch, each puts aside
  // the tokens pushed back and the current token.
  void begin_replay(const TokenRecord& record);
  void end_replay();
  bool replaying() const;

  // The current token, kept for a message given later at its place (a
  // zero divisor found when an expression is folded). Without a current
  // token: the current line, with the column -1 (none).
  Token copy_current_token() const;

  // While it lives, messages stand at a token kept from before. Only for
  // the messages themselves: no token may be read meanwhile.
  class MessagePlace {
   public:
    MessagePlace(TokenStream& stream, const Token& place);
    ~MessagePlace();
    MessagePlace(const MessagePlace&) = delete;
    MessagePlace& operator=(const MessagePlace&) = delete;

   private:
    TokenStream& stream_;
    std::optional<Current> current_;
    bool cleared_;
  };

  // TokenCursor: what messages take their position from.
  std::optional<TokenSpot> current_token() const override;
  bool current_token_cleared() const override;
  std::optional<ReplaySpot> replayed_position() const override;

 private:
  enum class Mode { input, list, replay };

  // One source of tokens with its own ring. The input is at the bottom;
  // switches and replays stack on it.
  struct Source {
    Mode mode = Mode::input;
    std::array<Token, TOKEN_LOOKAHEAD> ring{};
    std::array<bool, TOKEN_LOOKAHEAD> filled{};
    int position = 0;     // slot of the token returned last
    int pushed_back = 0;  // tokens waiting in the ring
    std::optional<Current> current;
    // Lines are being read and preprocessed: no current token.
    bool cleared = false;
    // The first line of an #asm block was empty: the block's mark goes to
    // its first assembly text.
    bool block_start_pending = false;
    // Input: the current line (owned); list: the operands.
    TokenList line;
    const TokenList* list = nullptr;
    TokenList::const_iterator next;
    // Replay: the record and the next entry.
    const TokenRecord* replay = nullptr;
    std::size_t replay_next = 0;
    TokenRecord* recording = nullptr;
  };

  struct Resync {
    TokenKind kind;
    bool brace;
  };

  Source& source() { return sources_.back(); }
  const Source& source() const { return sources_.back(); }
  Token read_token(Source& source);
  Token replay_token(Source& source);
  // The next preprocessing token that is no line end, reading further
  // lines of the input as needed; null at the end of the source.
  const PpToken* peek_pp_token(Source& source);
  bool read_line(Source& source);
  Token end_token() const;
  void convert(const PpToken& pp, Token& token, Source& source);
  void join_strings(Source& source, const PpToken& first, Token& token);
  void join_assembly_line(Source& source, const PpToken& first, Token& token);
  void record(Source& source, const Token& token);
  void skip_to_resynchronisation(Resync target);
  static Current current_of(const Token& token);

  Parser& parser_;
  // Never empty: the input first. A deque, so that the rings of the
  // sources below stay in place while others are stacked.
  std::deque<Source> sources_;
  std::optional<Resync> resync_;
  std::uint64_t tokens_taken_ = 0;
  // The input is used up; no line is read again.
  bool input_ended_ = false;
  // The unexpected token that expect_token returns after skipping.
  Token unexpected_;
  // File names recorded with tokens, kept for the run.
  std::deque<std::string> recorded_files_;
};

}  // namespace parser
