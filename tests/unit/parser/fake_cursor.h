// A token cursor whose current token the tests set by hand.
#pragma once

#include "parser/token_cursor.h"

namespace parser_test {

// Answers the cursor queries from three public fields; at() sets a token and drops the cleared
// flag, clear() does the reverse, and neither touches replay, which a test assigns directly.
class FakeCursor : public parser::TokenCursor {
 public:
  std::optional<parser::TokenSpot> current_token() const override { return token; }
  bool current_token_cleared() const override { return cleared; }
  std::optional<parser::ReplaySpot> replayed_position() const override { return replay; }

  void at(long line, int column, int length) {
    token = parser::TokenSpot{line, column, length};
    cleared = false;
  }
  void clear() {
    token.reset();
    cleared = true;
  }

  // Empty while cleared is still false until the first at() or clear().
  std::optional<parser::TokenSpot> token;
  bool cleared = false;
  std::optional<parser::ReplaySpot> replay;
};

}  // namespace parser_test
