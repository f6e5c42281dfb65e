// Preprocessing tokens: what the tokenizer makes of a logical line, what
// the directives and the macro expander work on, and what the preprocessed
// output writes back as text.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

#include "parser/token_kinds.h"

namespace parser {

// A token never owns its texts. They point into the input's line buffer
// (valid until the next fresh logical line is read), into the text block of
// a macro, or into the tokenizer's per-line texts.
struct PpToken {
  std::string_view blank;  // the white space and comments before the token
  std::string_view text;   // empty for the end of the line
  long line = 0;
  int column = 0;  // from 0 at the start of the token's physical line
  TokenKind kind = TokenKind::end_of_line;
  int parameter = 0;  // a parameter reference's index, from 0
  // On the end of the line: how many characters at the end of its blank
  // text go when the next line is joined to this one (a line comment and
  // the line end), so a comment that runs on stays whole.
  std::uint16_t join_cut = 0;
  bool no_expand = false;    // a macro name that must not be expanded again
  bool block_start = false;  // the first token of an #asm block's first line

  bool is(TokenKind k) const { return kind == k; }
  // The end of the line proper, not a pasted "//".
  bool is_line_end() const { return kind == TokenKind::end_of_line && text.empty(); }
};

// Lists are std::list so that expansions, arguments and appended lines are
// spliced in and out without copying and without moving the other tokens.
using TokenList = std::list<PpToken>;

// The tokens' texts with the blank texts between them, not the blank
// before the first (the text of "#error" and of the pragma message).
inline std::string joined_text(TokenList::const_iterator first, TokenList::const_iterator last) {
  std::string text;
  for (auto it = first; it != last; ++it) {
    if (it->is_line_end()) break;
    if (it != first) text += it->blank;
    text += it->text;
  }
  return text;
}

}  // namespace parser
