/*
 * Scans small texts and compares each token's kind, text, blanks and position with literal
 * expectations. A text is written to a scratch file, opened through a fresh SourceInput, read one
 * logical line at a time and handed to the tokenizer; the tokens are then copied out, so they can
 * still be read after the input has moved on. Kinds are compared as plain code numbers. Options
 * set in a test stay set for its later scans, and the input stays alive after a scan so that a
 * test can look at its comment state.
 */
#include "parser/tokenizer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parser/diagnostics.h"
#include "parser/options.h"
#include "parser/source_input.h"
#include "scratch.h"
#include "support/options.h"

namespace {

using parser::PpToken;
using parser::TokenKind;
using parser::TokenList;

// A token as the tests spell it: kind code and text.
struct Seen {
  int kind;
  std::string text;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) { return out << "{" << s.kind << ", \"" << s.text << "\"}"; }

// A token copied out of the line, whose buffer the next line reuses.
struct Scanned {
  int kind;
  // Blanks and comments that stand before the token; on the line's end it also holds the newline.
  std::string blank;
  std::string text;
  long line;
  int column;
  // Number of characters to drop from the end of blank when the next line is joined on.
  int join_cut;
  // Kind 23 alone is not enough for the test: the line's end is the token of that kind with no
  // text, and its blank carries whatever trails the last real token.
  bool is_line_end() const { return kind == 23 && text.empty(); }
};
using ScannedLine = std::vector<Scanned>;

class TokenizerTest : public testing::Test {
 protected:
  void SetUp() override {
    support::set_tool_name("cp8");
    // This file name and the tool name above appear in the expected messages, as in "#error cp8
    // m.c:1 ...".
    diagnostics_.configure(false, 0, "m.c");
  }

  // Scans every logical line of the text as a file of its own; lines in an
  // #asm block when assembly is set. The input's end is final, so each
  // scan starts a fresh input.
  std::vector<ScannedLine> scan(const std::string& text, bool assembly = false, bool active = true) {
    // The tokenizer was built on *input_, so it goes before the next line destroys that input.
    tokenizer_.reset();
    input_ = std::make_unique<parser::SourceInput>(diagnostics_);
    // The assignment above destroyed the previous input, so the diagnostics must be pointed at the
    // new one before anything is read.
    diagnostics_.attach_input(input_.get());
    tokenizer_ = std::make_unique<parser::Tokenizer>(diagnostics_, options_, *input_);
    input_->enter_file(parser::InputStream::open(scratch_.write("m.c", text)), "m.c");
    std::vector<ScannedLine> lines;
    while (std::optional<std::string_view> line = input_->read_logical_line(false)) {
      // The entry is added before scanning, so an index into the result is the number of the
      // logical line, counted from 0.
      ScannedLine& scanned = lines.emplace_back();
      for (const PpToken& t : tokenizer_->scan_line(*line, assembly, active))
        scanned.push_back(
            {parser::code_of(t.kind), std::string(t.blank), std::string(t.text), t.line, t.column, t.join_cut});
    }
    return lines;
  }

  // The tokens of a one-line text, without the line's end.
  std::vector<Seen> tokens_of(const std::string& text) {
    std::vector<Seen> seen;
    // The added newline completes the line; only the first logical line is looked at below, so the
    // text must not hold further ones.
    const std::vector<ScannedLine> lines = scan(text + "\n");
    for (const Scanned& token : lines.front())
      if (!token.is_line_end()) seen.push_back({token.kind, token.text});
    return seen;
  }

  template <typename Body>
  std::string messages(Body body) { return parser_test::captured_stderr(body); }

  parser_test::Scratch scratch_;
  // A tokenizer is built for each scan, so a change made here takes effect at the next scan.
  parser::ParserOptions options_;
  parser::Diagnostics diagnostics_;
  std::unique_ptr<parser::SourceInput> input_;
  // Declared after input_ and therefore destroyed before it.
  std::unique_ptr<parser::Tokenizer> tokenizer_;
};

TEST_F(TokenizerTest, KindsAndTexts) {
  struct Case {
    const char* name;
    int strict;  // -sa
    int c99;
    std::string text;
    std::vector<Seen> tokens;
  };
  // The longest match wins: "<<=" is one token of kind 86, while ".." falls back to two dots
  // because only three make "...". The sign in "0x1e+5" splits it into three tokens by default,
  // but strict mode takes all six characters as one number. Kind 24 is shared by a lone backslash,
  // "$" and "`", which only the text tells apart.
  const Case cases[] = {
      {"empty comment parts two names", 0, 0, "a/**/b", {{18, "a"}, {18, "b"}}},
      {"exponent sign", 0, 0, "1e+5 1E-5", {{19, "1e+5"}, {19, "1E-5"}}},
      {"hex e takes no sign", 0, 0, "0x1e+5", {{19, "0x1e"}, {97, "+"}, {19, "5"}}},
      {"hex e takes a sign strictly", 1, 0, "0x1e+5", {{19, "0x1e+5"}}},
      {"numbers with dots", 0, 0, ".5 1.2.3x_y", {{19, ".5"}, {19, "1.2.3x_y"}}},
      {"dots", 0, 0, "... ..", {{7, "..."}, {6, "."}, {6, "."}}},
      {"wide literals", 0, 0, "L\"x\" L'x' Lx", {{4, "L\"x\""}, {22, "L'x'"}, {18, "Lx"}}},
      {"escapes inside literals",
       0,
       0,
       R"("a\"b" '\'' "\x41\101\q")",
       {{4, R"("a\"b")"}, {22, R"('\'')"}, {4, R"("\x41\101\q")"}}},
      {"longest punctuator", 0, 0, "a<<=b->c", {{18, "a"}, {86, "<<="}, {18, "b"}, {8, "->"}, {18, "c"}}},
      {"compound assignments",
       0,
       0,
       "+= -= *= /= %= >>= &= ^= |=",
       {{81, "+="}, {82, "-="}, {83, "*="}, {84, "/="}, {85, "%="}, {87, ">>="}, {88, "&="}, {89, "^="}, {90, "|="}}},
      {"operators",
       0,
       0,
       "! ~ && || == != <= >= ? : ; , @ ++ --",
       {{61, "!"},
        {62, "~"},
        {91, "&&"},
        {92, "||"},
        {79, "=="},
        {80, "!="},
        {78, "<="},
        {76, ">="},
        {9, "?"},
        {2, ":"},
        {3, ";"},
        {1, ","},
        {5, "@"},
        {14, "++"},
        {15, "--"}}},
      {"hashes", 0, 0, "# ## \\# \\ $`", {{20, "#"}, {21, "##"}, {52, "\\#"}, {24, "\\"}, {24, "$"}, {24, "`"}}},
      {"line comment", 0, 0, "a // b", {{18, "a"}}},
      {"no line comment strictly", 1, 0, "a // b", {{18, "a"}, {68, "/"}, {68, "/"}, {18, "b"}}},
      {"line comment strictly with c99", 1, 1, "a // b", {{18, "a"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both options are set for each case, since values from the case before would otherwise carry
    // over.
    options_.strict_ansi = c.strict;
    options_.c99 = c.c99;
    EXPECT_EQ(tokens_of(c.text), c.tokens);
  }
}

TEST_F(TokenizerTest, BlankTextAndLineEnd) {
  std::vector<ScannedLine> lines = scan("  a /* x */ b  // tail\n");
  const ScannedLine& line = lines.front();
  // Two names and the line's end; the iterator below steps through exactly these, so a wrong count
  // must stop the test.
  ASSERT_EQ(line.size(), 3u);
  auto it = line.begin();
  EXPECT_EQ(it->blank, "  ");
  EXPECT_EQ((++it)->blank, " /* x */ ");
  const Scanned& end = *++it;
  EXPECT_TRUE(end.is_line_end());
  EXPECT_EQ(end.blank, "  // tail\n");
  // Joining the next line keeps the two blanks but not the line comment.
  EXPECT_EQ(end.join_cut, 8);
}

TEST_F(TokenizerTest, CommentRunsOverLines) {
  std::vector<ScannedLine> lines = scan("a /* one\ntwo\nthree */ b\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].back().blank, " /* one\n");
  // Inside an open comment only the newline is cut, so the comment text goes on into the joined
  // line.
  EXPECT_EQ(lines[0].back().join_cut, 1);
  ASSERT_EQ(lines[1].size(), 1u);  // only the line's end, all comment
  EXPECT_EQ(lines[1].front().blank, "two\n");
  EXPECT_EQ(lines[2].front().text, "b");
  EXPECT_EQ(lines[2].front().blank, "three */ ");
  EXPECT_FALSE(input_->comment_open);
}

TEST_F(TokenizerTest, PositionsInJoinedPhysicalLines) {
  std::vector<ScannedLine> lines = scan("x\n  ab \\\n   cd\n");
  const ScannedLine& line = lines[1];
  auto it = line.begin();
  // Lines count from 1 and columns from 0, so "ab" after two blanks is at column 2. "cd" belongs
  // to the same logical line but reports the physical line it was written on.
  EXPECT_EQ(it->line, 2);
  EXPECT_EQ(it->column, 2);
  ++it;
  EXPECT_EQ(it->text, "cd");
  EXPECT_EQ(it->line, 3);
  EXPECT_EQ(it->column, 3);
}

TEST_F(TokenizerTest, AssemblyLines) {
  // A ";" starts an assembler comment, except on a directive line.
  std::vector<ScannedLine> lines = scan(" ld a,#';' ; load\n#define X ;\n", true);
  std::vector<std::string> first;
  for (const Scanned& token : lines[0]) first.emplace_back(token.text);
  EXPECT_EQ(first, (std::vector<std::string>{"ld", "a", ",", "#", "';'", ""}));
  EXPECT_EQ(lines[0].back().blank, " ; load\n");
  // The tokens are "#", "define", "X", ";" and the line's end; as a comment the ";" would have
  // left four.
  EXPECT_EQ(lines[1].size(), 5u);
}

TEST_F(TokenizerTest, UnbalancedQuote) {
  options_.c99 = 0;
  EXPECT_EQ(messages([&] { tokens_of("x = 'a"); }), "#error cp8 m.c:1 unbalanced '\n");
  // The literal runs to the end of the line.
  std::vector<Seen> tokens;
  // The call is wrapped only to keep the expected message off the test's own error output.
  messages([&] { tokens = tokens_of("\"a b"); });
  EXPECT_EQ(tokens.back(), (Seen{4, "\"a b"}));
  // Not reported in #asm blocks nor in skipped lines.
  EXPECT_EQ(messages([&] { scan("\"x\n", true); }), "");
  EXPECT_EQ(messages([&] { scan("\"x\n", false, false); }), "");
}

TEST_F(TokenizerTest, MadeTexts) {
  // Run for its side effect: it creates the input and tokenizer used below.
  scan("");
  // Were this state used for the made text, "x" would be swallowed as comment and the count below
  // would be wrong.
  input_->comment_open = true;
  TokenList tokens = tokenizer_->scan_text("x/*y", 7, 3);
  // A made text has its own comment state.
  EXPECT_TRUE(input_->comment_open);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens.front().line, 7);
  EXPECT_EQ(tokens.front().column, 3);
  // The comment never closes, so it becomes the blank of the end token, without a newline as the
  // text has none.
  EXPECT_EQ(tokens.back().blank, "/*y");
}

}  // namespace
