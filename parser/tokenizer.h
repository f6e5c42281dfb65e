// The preprocessing tokenizer: one logical line becomes a list of tokens,
// each with the white space and comments before it, its text, kind, line
// and column. A "/*" comment may stay open at the end of a line and go on
// in the next one; the input keeps that state (SourceInput::comment_open).
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "parser/pp_token.h"

namespace parser {

class Diagnostics;
class SourceInput;
struct ParserOptions;

class Tokenizer {
 public:
  Tokenizer(Diagnostics& diagnostics, const ParserOptions& options, SourceInput& input)
      : diagnostics_(diagnostics), options_(options), input_(input) {}
  Tokenizer(const Tokenizer&) = delete;
  Tokenizer& operator=(const Tokenizer&) = delete;

  // Scans a logical line just read from the input (fresh or appended);
  // lines and columns come from the input. In an #asm block, ";" ends the
  // tokens of a line that does not begin with "#". An unclosed literal is
  // reported ("unbalanced %c") only outside #asm blocks and in active
  // lines. The list always ends with an end-of-line token.
  TokenList scan_line(std::string_view line, bool assembly_block, bool active);

  // Scans a text the preprocessor made (a pasted token, a command-line
  // definition) with a comment state of its own; every token gets the given
  // line and column.
  TokenList scan_text(std::string_view text, long line, int column);

  // Joins the tokens of the next logical line to a line in place of the
  // line's end. What the end's blank text holds before a line comment and
  // the line end (spaces, a comment that runs on) goes before the first new
  // token; the line end itself counts as a blank. Returns the first new
  // token.
  TokenList::iterator join_line(TokenList& list, TokenList::iterator line_end, TokenList next);

  // True when the texts of two tokens written one right after the other
  // would not read back as these two tokens (as one token, or with a
  // comment opened), so that a blank must go between them. before is the
  // text of the token written right before left, with no blank between,
  // or empty.
  bool run_together(std::string_view before, std::string_view left, std::string_view right);

  // Per-line texts: copies that live until release_texts, which the input
  // calls when it reads the next fresh logical line.
  std::string_view save_text(std::string_view text);
  void release_texts() { texts_.clear(); }

 private:
  struct Placement {
    bool from_input;
    long line;
    int column;
  };

  TokenList scan(std::string_view text, bool& comment_open, const Placement& placement, bool assembly_block,
                 bool report_unbalanced);
  // Reads one token at pos, which it advances past the token, and returns
  // its kind. A literal runs at most to line_end; closed is cleared when
  // it has no closing quote.
  TokenKind scan_token(std::string_view text, std::size_t& pos, std::size_t line_end, bool& closed) const;

  Diagnostics& diagnostics_;
  const ParserOptions& options_;
  SourceInput& input_;
  // A deque never moves its strings, so views into them stay valid.
  std::deque<std::string> texts_;
  std::string joined_;  // run_together's text
};

}  // namespace parser
