// The preprocessor as the parser sees it: pragma dispatch, #asm blocks,
// macro definitions and their comparison, and its limits.
#include "parser/preprocessor.h"

#include <gtest/gtest.h>

#include "preprocess_fixture.h"

namespace {

using parser::PpToken;
using parser::TokenKind;
using parser::TokenList;

class PreprocessorTest : public parser_test::PreprocessFixture {};

// Records the placement pragmas it is given, with their operands.
class FakePlacementPragmas : public parser::PlacementPragmas {
 public:
  bool pragma_space(TokenList& operands) override { return take("space", operands); }
  bool pragma_section(TokenList& operands) override { return take("section", operands); }
  bool pragma_attribute(TokenList& operands) override { return take("attribute", operands); }
  bool inside_function_body() const override { return in_body; }

  std::vector<std::string> calls;
  bool consume = true;
  bool in_body = false;

 private:
  bool take(const char* name, TokenList& operands) {
    std::string call = name;
    call += ':';
    for (const PpToken& token : operands) {
      call += ' ';
      call += token.text;
    }
    calls.push_back(call);
    return consume;
  }
};

TEST_F(PreprocessorTest, PlacementPragmasGetTheirOperandsUnexpanded) {
  FakePlacementPragmas pragmas;
  pragmas_hook_ = &pragmas;
  const std::string source =
      "#define M far\n"
      "#pragma space extern @M\n"
      "#pragma section (code)\n"
      "#pragma attribute int x;\n"
      "#pragma unknown thing\n"
      "#pragma 12\n"
      "#pragma\n";
  start(source);
  EXPECT_EQ(messages([&] { EXPECT_EQ(lines(), ""); }), "");
  EXPECT_EQ(pragmas.calls,
            (std::vector<std::string>{"space: extern @ M ;", "section: ( code ) ;", "attribute: int x ; ;"}));

  // Operands left over, and a section pragma inside a function body.
  pragmas.calls.clear();
  pragmas.consume = false;
  pragmas.in_body = true;
  start(source);
  EXPECT_EQ(messages([&] { lines(); }),
            "#error cp8 m.c:2 bad #pragma space directive\n"
            "#error cp8 m.c:3 bad #pragma section directive\n"
            "#error cp8 m.c:3 misplaced #pragma section directive\n"
            "#error cp8 m.c:4 bad #pragma attribute directive\n");
  EXPECT_EQ(pragmas.calls.size(), 3u);
}

TEST_F(PreprocessorTest, MessagePragmaIsANote) {
  start("#define WHO world\n#pragma message hello  WHO /* c */ !\n");
  EXPECT_EQ(messages([&] { lines(); }), "#message hello  world /* c */ !\n");
  EXPECT_EQ(parser_->diagnostics.error_count(), 0);
}

TEST_F(PreprocessorTest, AssemblyBlocks) {
  start("#asm\n ld a,x ; note\n\n#endasm\nint a;\n#pragma asm\nnop\n#pragma endasm\n#define X 1\n#asm\nX\n#endasm\n");
  struct Line {
    std::string text;
    int kind;  // of the first token
    bool block_start;
  };
  std::vector<Line> seen;
  while (std::optional<TokenList> line = parser_->preprocessor.next_line())
    seen.push_back({std::string(line->front().text), parser::code_of(line->front().kind), line->front().block_start});
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].text, "ld");
  EXPECT_EQ(seen[0].kind, 31);
  EXPECT_TRUE(seen[0].block_start);
  EXPECT_EQ(seen[1].kind, 23);  // a blank line of the block
  EXPECT_FALSE(seen[1].block_start);
  EXPECT_EQ(seen[2].kind, 18);  // "int" is a name to the preprocessor
  EXPECT_TRUE(seen[3].block_start);
  // Without -ad, assembly lines are not expanded.
  EXPECT_EQ(seen[4].text, "X");
  EXPECT_TRUE(seen[4].block_start);

  start("#define X 1\n#asm\nX\n#endasm\n", {"-ad"});
  EXPECT_EQ(lines(), "1");
}

TEST_F(PreprocessorTest, RedefinitionCompares) {
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {"X 1", "X 1", true},
      {"X 1", "X  1 /* c */", true},
      {"X", "X", true},
      {"f(a) a+1", "f(b) b+1", true},  // parameters compare by position
      {"f(a,b) a", "f(a,b) b", false},
      {"X 1", "X 2", false},
      {"X a+b", "X a + b", false},
      {"X \"a\"", "X \"b\"", false},
      {"X 'a'", "X 'b'", false},
      {"f(a) a", "f a", false},
      {"f() 1", "f(a) 1", false},
      {"X $", "X `", true},  // same kind and length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    start(std::string("#define ") + c.first + "\n#define " + c.second + "\n");
    const std::string name(1, c.first[0]);
    EXPECT_EQ(messages([&] { lines(); }), c.same ? "" : "#error cp8 m.c:2 can't redefine macro " + name + "\n");
  }
}

TEST_F(PreprocessorTest, ExpandedMacrosAreMarkedUsed) {
  start("#define A 1\n#define B(x) x\n#define C 3\nA B\n");
  lines();
  EXPECT_TRUE(parser_->preprocessor.macros().find("A")->used);
  // A function-like name without "(" is not expanded, but it was looked at.
  EXPECT_TRUE(parser_->preprocessor.macros().find("B")->used);
  EXPECT_FALSE(parser_->preprocessor.macros().find("C")->used);
}

TEST_F(PreprocessorTest, PastedSlashesEndTheLine) {
  struct Case {
    std::vector<std::string> options;
    std::vector<int> kinds;
  };
  // A pasted "//" is a line end with that text, which the parser takes as
  // the end of the line; where "//" is no comment it is two slashes.
  const Case cases[] = {
      {{}, {18, 23, 18, 23}},
      {{"-sa"}, {18, 68, 68, 18, 23}},
      {{"-sa", "-c99"}, {18, 23, 18, 23}},
  };
  for (const Case& c : cases) {
    start("#define C / ## /\nx C y\n", c.options);
    std::optional<TokenList> line = parser_->preprocessor.next_line();
    ASSERT_TRUE(line);
    std::vector<int> kinds;
    for (const PpToken& token : *line) kinds.push_back(parser::code_of(token.kind));
    EXPECT_EQ(kinds, c.kinds);
    if (c.kinds[1] == 23) {
      EXPECT_EQ(std::next(line->begin())->text, "//");
    }
  }
}

// Expansions seen from the line they stand in: what an expansion ends with
// meets what follows it, and an invocation error stops only the list the
// name stands in.
TEST_F(PreprocessorTest, ExpansionsMeetWhatFollowsThem) {
  struct Case {
    const char* source;
    std::vector<std::string> options;
    const char* lines;
    const char* messages;
  };
  const Case cases[] = {
      // "defined" takes its operand from after the expansion that gave it.
      {"#define D defined\n#define X\nD X D(X) D (Y)\n", {}, "1 1 0", ""},
      // A "defined" that ends an argument takes its operand where the
      // argument is put.
      {"#define F(a) a X\n#define X\nF(defined) F(defined Y)\n", {}, "1 0", ""},
      // An error inside an expansion leaves the rest of that expansion as
      // it is; the line after it is expanded.
      {"#define two(a,b) a b\n#define W two(1) rest two(5,6)\nW after two(3,4)\n",
       {},
       "two(1) rest two(5,6) after 3 4",
       "#error cp8 m.c:3 missing argument for macro two\n"},
      // An empty argument pasted leaves nothing that the next "##" pastes
      // with, not the token before it.
      {"#define t(x,y,z) a x ## y ## z\nt(,,12) t(,,) t(1,,)\n", {"-c99"}, "a 12 a a 1", ""},
      // A name that expands to nothing at the end of an expansion keeps a
      // comment before it.
      {"#define N\n#define C c /* k */N\nC d\n", {}, "c /* k */ d", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    start(c.source, c.options);
    std::string seen;
    EXPECT_EQ(messages([&] { seen = lines(); }), c.messages);
    EXPECT_EQ(seen, c.lines);
  }
}

}  // namespace
