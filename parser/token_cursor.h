// What the token stream tells the input and the diagnostics about the
// parser's current token. Messages take their position from it, and while
// a recorded function body is replayed the current line and file are the
// ones recorded with the token.
#pragma once

#include <optional>
#include <string_view>

namespace parser {

// A token's place: its line, its column (from 0 at the start of its
// physical line) and the length of its text.
struct TokenSpot {
  long line = 0;
  int column = 0;
  int length = 0;
};

// The position recorded with a replayed token.
struct ReplaySpot {
  long line = 0;
  std::string_view file_name;  // stays valid: file names are never freed
};

class TokenCursor {
 public:
  virtual ~TokenCursor() = default;

  // The current token (the last one returned, or after a push-back the one
  // before it); nothing before the first token and while it is cleared.
  virtual std::optional<TokenSpot> current_token() const = 0;

  // True while the current-token record exists but holds no token: it is
  // cleared while new lines are read and preprocessed. Repeated messages
  // without a column are dropped only then.
  virtual bool current_token_cleared() const = 0;

  // While tokens of a recorded body are replayed: the position recorded
  // with the current token.
  virtual std::optional<ReplaySpot> replayed_position() const = 0;
};

}  // namespace parser
