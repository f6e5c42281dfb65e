// The token stream as the declaration and expression parsers will read it:
// kinds and values of every token, strings joined over lines, assembly
// lines, push-back, message positions, switched sources, recording and
// replay.
#include "parser/token_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "parser/literal_pool.h"
#include "parser/names.h"
#include "preprocess_fixture.h"

namespace {

using parser::Token;
using parser::TokenKind;

class TokenStreamTest : public parser_test::PreprocessFixture {
 protected:
  parser::TokenStream& stream() { return parser_->tokens; }

  // A token as text: names and keywords as written, constants with their
  // kind and value, strings quoted with their bytes, assembly text in
  // brackets (a "*" marks the first line of a block), a few punctuators as
  // written, other kinds by code.
  static std::string describe(const Token& token) {
    const int code = parser::code_of(token.kind);
    char buffer[64];
    switch (token.kind) {
      case TokenKind::identifier:
        return token.name->text;
      case TokenKind::keyword_inline:
        return "inline";
      case TokenKind::keyword_bool:
        return "_Bool";
      case TokenKind::int_constant:
      case TokenKind::unsigned_constant:
      case TokenKind::long_constant:
      case TokenKind::unsigned_long_constant: {
        static const char* const NAMES[] = {"int", "unsigned", "long", "ulong"};
        std::snprintf(buffer, sizeof buffer, "%s:%#x", NAMES[code - 160], token.number);
        return buffer;
      }
      case TokenKind::float_constant:
        std::snprintf(buffer, sizeof buffer, "float:%.17g", parser::LiteralPool::double_value(*token.literal));
        return buffer;
      case TokenKind::string: {
        std::string text = "\"";
        for (const char c : token.literal->bytes) {
          if (c >= ' ' && c <= '~') {
            text += c;
          } else {
            std::snprintf(buffer, sizeof buffer, "\\x%02x", static_cast<unsigned char>(c));
            text += buffer;
          }
        }
        return text + "\"";
      }
      case TokenKind::assembly:
        return "[" + token.text + "]" + (token.block_start ? "*" : "");
      case TokenKind::end_of_input:
        return "<end>";
      case TokenKind::semicolon:
        return ";";
      case TokenKind::left_paren:
        return "(";
      case TokenKind::right_paren:
        return ")";
      case TokenKind::left_brace:
        return "{";
      case TokenKind::right_brace:
        return "}";
      case TokenKind::assign:
        return "=";
      default:
        if (token.kind >= TokenKind::first_keyword && token.kind <= TokenKind::last_keyword)
          return std::string(parser::KEYWORD_TABLE[code - 128]);
        return "{" + std::to_string(code) + "}";
    }
  }

  // Every token up to the end of the input, separated by blanks.
  std::string tokens() {
    std::string text;
    for (;;) {
      const Token& token = stream().next_token();
      if (token.is(TokenKind::end_of_input)) return text;
      if (!text.empty()) text += ' ';
      text += describe(token);
    }
  }

  // The next token with its position.
  std::string next_at() {
    const Token& token = stream().next_token();
    return describe(token) + "@" + std::to_string(token.line) + ":" + std::to_string(token.column) + "+" +
           std::to_string(token.length);
  }
};

TEST_F(TokenStreamTest, NamesAndKeywords) {
  const std::string source = "int x _Bool inline while whilex _if If auto1 sizeof\ndo typedef volatile\n";
  start(source);
  EXPECT_EQ(messages([&] {
              EXPECT_EQ(tokens(), "int x _Bool inline while whilex _if If auto1 sizeof do typedef volatile");
            }),
            "");
  // "inline" is an identifier without -c99: the name, not the keyword.
  start(source);
  for (int i = 0; i < 3; ++i) stream().next_token();
  EXPECT_TRUE(stream().next_token().is(TokenKind::identifier));
  start(source, {"-c99"});
  for (int i = 0; i < 3; ++i) stream().next_token();
  EXPECT_TRUE(stream().next_token().is(TokenKind::keyword_inline));

  // One interned record per spelling.
  start("abc x abc\n");
  const parser::InternedName* first = stream().next_token().name;
  stream().next_token();
  EXPECT_EQ(stream().next_token().name, first);
}

TEST_F(TokenStreamTest, KeywordTableIsSortedForItsLookup) {
  ASSERT_EQ(parser::KEYWORD_TABLE.size(), 32u);
  EXPECT_TRUE(std::is_sorted(parser::KEYWORD_TABLE.begin(), parser::KEYWORD_TABLE.end()));
  for (std::size_t i = 0; i < parser::KEYWORD_TABLE.size(); ++i)
    EXPECT_EQ(parser::keyword_kind(parser::KEYWORD_TABLE[i], false), static_cast<TokenKind>(128 + i));
  EXPECT_EQ(parser::keyword_kind("while", false), TokenKind::keyword_while);
  EXPECT_EQ(parser::keyword_kind("sizeof", false), TokenKind::keyword_sizeof);
}

TEST_F(TokenStreamTest, OverlongNamesAreReported) {
  const std::string longest(254, 'n');
  start(longest + " " + longest + "x\n");
  EXPECT_EQ(messages([&] { tokens(); }), "#error cp8 m.c:1(255+255) identifier too long\n");
}

TEST_F(TokenStreamTest, ConstantsTheirKindsValuesAndMessages) {
  struct Case {
    const char* source;
    const char* options;
    const char* tokens;
    const char* message;  // after "#error cp8 m.c:1"
  };
  const Case cases[] = {
      {"32767 32768 32769", "", "int:0x7fff int:0x8000 long:0x8001", ""},
      {"0x8000 65536 0x80000000 4294967295", "", "unsigned:0x8000 long:0x10000 long:0x80000000 ulong:0xffffffff",
       ""},
      {"0b101 017 10u 10l 10ul", "", "int:0x5 int:0xf unsigned:0xa long:0xa ulong:0xa", ""},
      {"x 08", "", "x int:0", "(2+2) bad integer constant 08"},
      {"x 4294967296", "", "x int:0", "(2+10) integer constant too large"},
      {"1.5 .25f 1e3L", "", "float:1.5 float:0.25 float:1000", ""},
      {"1.5e400", "", "float:1.5", "(0+7) exponent overflow in real"},
      {"'a' 'ab' L'x' '\\n'", "", "int:0x61 int:0x6162 int:0x78 int:0xa", ""},
      {"'\\377' '\\xff'", "", "int:0xffffffff int:0xffffffff", ""},
      {"'\\377'", "-u", "int:0xff", ""},
      {"'\\x'", "", "int:0", "(0+4) invalid hexadecimal character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    start(std::string(c.source) + "\n", *c.options ? std::vector<std::string>{c.options} : std::vector<std::string>{});
    const std::string seen = messages([&] { EXPECT_EQ(tokens(), c.tokens); });
    EXPECT_EQ(seen, *c.message ? std::string("#error cp8 m.c:1") + c.message + "\n" : "");
  }
  // Every floating constant is a float, whatever its suffix.
  start("1.5L\n");
  EXPECT_TRUE(stream().next_token().is(TokenKind::float_constant));
}

TEST_F(TokenStreamTest, AdjacentStringsJoinOverLinesAndDirectives) {
  start(
      "x = \"ab\"\n"
      "#define Y 1\n"
      "  \"c\\0d\" L\"e\"\n"
      "#if 0\n"
      "\"skipped\"\n"
      "#endif\n"
      "\"f\" Y \"g\"\n");
  EXPECT_EQ(messages([&] { EXPECT_EQ(tokens(), "x = \"abc\\x00def\" int:0x1 \"g\""); }), "");
  // Only whole strings enter the pool; a part that is a string of its own
  // counts a use.
  start("\"b\" \"a\" \"b\"\n");
  tokens();
  std::vector<std::string> pooled;
  for (const parser::LiteralEntry& entry : parser_->literals.entries())
    pooled.push_back(entry.bytes + "/" + std::to_string(entry.use_count));
  EXPECT_EQ(pooled, (std::vector<std::string>{"bab/0"}));
  start("\"b\"; \"a\" \"b\" \"ab\"\n");
  tokens();
  pooled.clear();
  for (const parser::LiteralEntry& entry : parser_->literals.entries())
    pooled.push_back(entry.bytes + "/" + std::to_string(entry.use_count));
  EXPECT_EQ(pooled, (std::vector<std::string>{"abab/0", "b/1"}));
  // The joined string takes the first one's position.
  start("f(\"a\"\n  \"b\");\n");
  stream().next_token();
  stream().next_token();
  EXPECT_EQ(next_at(), "\"ab\"@1:2+3");
  EXPECT_EQ(next_at(), ")@2:5+1");
}

TEST_F(TokenStreamTest, BadCharactersArePassedOver) {
  start("a $ b\n  `\n");
  EXPECT_EQ(messages([&] { EXPECT_EQ(tokens(), "a b"); }),
            "#error cp8 m.c:1(2) bad character $\n"
            "#error cp8 m.c:2(2) bad character `\n");
}

TEST_F(TokenStreamTest, AssemblyLinesAreOneTokenEach) {
  start(
      "#asm\n"
      " ld a,x ; comment\n"
      "lab:\tnop\n"
      "#endasm\n"
      "#asm\n"
      "\n"
      " nop\n"
      "#endasm\n"
      "int\n");
  EXPECT_EQ(tokens(), "[ ld a,x]* [lab:\tnop] [ nop]* int");
}

TEST_F(TokenStreamTest, PastedSlashesEndTheLine) {
  start("#define C /##/\na C b c\nd\n");
  EXPECT_EQ(tokens(), "a d");
}

TEST_F(TokenStreamTest, EndOfInputRepeats) {
  start("a\n\n");
  stream().next_token();
  EXPECT_EQ(next_at(), "<end>@2:0+0");
  EXPECT_EQ(next_at(), "<end>@2:0+0");
}

TEST_F(TokenStreamTest, ThreeTokensPushBackAndAFourthEndsTheRun) {
  start("a b\nc d\n");
  EXPECT_EQ(next_at(), "a@1:0+1");
  EXPECT_EQ(next_at(), "b@1:2+1");
  EXPECT_EQ(next_at(), "c@2:0+1");
  stream().unget_token();
  stream().unget_token();
  EXPECT_EQ(next_at(), "b@1:2+1");
  EXPECT_EQ(next_at(), "c@2:0+1");
  EXPECT_EQ(next_at(), "d@2:2+1");
  for (int i = 0; i < 3; ++i) stream().unget_token();
  EXPECT_EQ(tokens(), "b c d");

  start("a b c d\n");
  for (int i = 0; i < 4; ++i) stream().next_token();
  for (int i = 0; i < 3; ++i) stream().unget_token();
  const std::string seen = messages([&] { EXPECT_THROW(stream().unget_token(), support::FatalError); });
  // With every slot pushed back, no token precedes: no column.
  EXPECT_EQ(seen, "#error cp8 m.c:1 token overflow\n");
}

TEST_F(TokenStreamTest, MessagesStandAtTheCurrentToken) {
  start("abc defg\n#bogus\nh\n");
  const std::string seen = messages([&] {
    stream().next_token();
    stream().next_token();
    parser_->diagnostics.report("at %s", "defg");
    stream().unget_token();
    parser_->diagnostics.report("at %s", "abc");
    stream().next_token();
    // Reading the next lines clears the current token: the directive's
    // message has no column.
    stream().next_token();
    parser_->diagnostics.report("at %s", "h");
  });
  EXPECT_EQ(seen,
            "#error cp8 m.c:1(4+4) at defg\n"
            "#error cp8 m.c:1(0+3) at abc\n"
            "#error cp8 m.c:2 bad # directive: bogus\n"
            "#error cp8 m.c:3(0) at h\n");
  EXPECT_FALSE(stream().current_token_cleared());
}

TEST_F(TokenStreamTest, MessagesLaterAtAKeptToken) {
  start("x / 0 ;\ny\n");
  stream().next_token();
  stream().next_token();
  stream().next_token();
  const Token zero = stream().copy_current_token();
  EXPECT_EQ(describe(zero), "int:0");
  stream().next_token();
  stream().next_token();
  const std::string seen = messages([&] {
    {
      parser::TokenStream::MessagePlace place(stream(), zero);
      parser_->diagnostics.report("zero divide");
    }
    parser_->diagnostics.report("at %s", "y");
  });
  EXPECT_EQ(seen,
            "#error cp8 m.c:1(4) zero divide\n"
            "#error cp8 m.c:2(0) at y\n");
  // Before any token there is no column.
  start("x\n");
  const Token none = stream().copy_current_token();
  EXPECT_EQ(none.column, -1);
  parser::TokenStream::MessagePlace place(stream(), none);
  EXPECT_EQ(messages([&] { parser_->diagnostics.report("here"); }), "#error cp8 m.c:0 here\n");
}

TEST_F(TokenStreamTest, ExpectTokenReportsAndResynchronises) {
  // The message stands at the token before the missing one; the
  // unexpected token stays.
  start("a b ;\n");
  std::string seen = messages([&] {
    stream().next_token();
    EXPECT_EQ(describe(stream().expect_token(TokenKind::semicolon)), "b");
    EXPECT_EQ(describe(stream().expect_token(TokenKind::identifier)), "b");
    EXPECT_EQ(describe(stream().expect_token(TokenKind::keyword_while)), ";");
  });
  EXPECT_EQ(seen,
            "#error cp8 m.c:1(0) missing ;\n"
            "#error cp8 m.c:1(2) missing while\n");

  // Texts of the table; any other kind is a syntax error.
  struct Case {
    TokenKind kind;
    const char* message;
  };
  const Case cases[] = {
      {TokenKind::left_paren, "missing ("},     {TokenKind::right_paren, "missing )"},
      {TokenKind::right_brace, "missing }"},    {TokenKind::right_bracket, "missing ]"},
      {TokenKind::colon, "missing :"},          {TokenKind::left_brace, "syntax error"},
      {TokenKind::identifier, "syntax error"},
  };
  for (const Case& c : cases) {
    start("1\n");
    EXPECT_EQ(messages([&] { stream().expect_token(c.kind); }), std::string("#error cp8 m.c:1 ") + c.message + "\n");
  }

  // Skipping to a target uses it up; to ";" as well.
  start("x 1 2 ) y\nz ; w\n");
  stream().resynchronise_at(TokenKind::right_paren);
  // A token that is the expected one leaves the target set.
  stream().expect_token(TokenKind::identifier);
  stream().next_token();
  messages([&] { stream().expect_token(TokenKind::left_paren); });
  EXPECT_EQ(tokens(), "y z ; w");
  start("x 1 ; y\n");
  stream().resynchronise_at(TokenKind::right_paren);
  stream().next_token();
  messages([&] { stream().expect_token(TokenKind::left_paren); });
  EXPECT_EQ(tokens(), "y");
  // The target is cleared after one use.
  start("1 2 , 3 4\n");
  stream().resynchronise_at(TokenKind::comma);
  messages([&] {
    stream().expect_token(TokenKind::left_paren);
    stream().expect_token(TokenKind::left_paren);
  });
  EXPECT_EQ(tokens(), "int:0x3 int:0x4");

  // Braces stop and stay; ";" is used up; the end of the input stays.
  start("1 2 { 3\n");
  stream().resynchronise_at_brace();
  messages([&] { stream().expect_token(TokenKind::left_paren); });
  EXPECT_EQ(tokens(), "{ int:0x3");
  start("1 } 3\n");
  stream().resynchronise_at_brace();
  messages([&] { stream().expect_token(TokenKind::left_paren); });
  EXPECT_EQ(tokens(), "} int:0x3");
  start("1 ; 3\n");
  stream().resynchronise_at_brace();
  messages([&] { stream().expect_token(TokenKind::left_paren); });
  EXPECT_EQ(tokens(), "int:0x3");
  start("1 2\n");
  stream().resynchronise_at_brace();
  messages([&] { stream().expect_token(TokenKind::left_paren); });
  EXPECT_EQ(next_at(), "<end>@1:0+0");
}

TEST_F(TokenStreamTest, SwitchedSourcesPutTheInputAside) {
  start("a b c\nd\n");
  const parser::TokenList operands = parser_->preprocessor.tokenizer().scan_text("x \"s\" \"t\" 7 ;", 40, 3);
  stream().next_token();
  stream().next_token();
  stream().unget_token();  // b waits

  stream().switch_token_source(operands);
  EXPECT_FALSE(stream().current_token().has_value());
  EXPECT_EQ(next_at(), "x@40:3+1");
  EXPECT_EQ(next_at(), "\"st\"@40:3+3");
  EXPECT_EQ(stream().restore_token_source(), TokenKind::number);
  // The input goes on where it was, with its current token.
  ASSERT_TRUE(stream().current_token().has_value());
  EXPECT_EQ(stream().current_token()->column, 0);
  EXPECT_EQ(tokens(), "b c d");

  // Read up to the ";": the result is ";", also when the ";" was read and
  // pushed back; past it, the end.
  start("a\n");
  stream().switch_token_source(operands);
  for (int i = 0; i < 3; ++i) stream().next_token();
  EXPECT_EQ(stream().restore_token_source(), TokenKind::semicolon);
  stream().switch_token_source(operands);
  for (int i = 0; i < 4; ++i) stream().next_token();
  stream().unget_token();
  EXPECT_EQ(stream().restore_token_source(), TokenKind::semicolon);
  stream().switch_token_source(operands);
  EXPECT_EQ(tokens(), "x \"st\" int:0x7 ;");
  EXPECT_EQ(stream().restore_token_source(), TokenKind::end_of_input);
  EXPECT_EQ(tokens(), "a");
}

TEST_F(TokenStreamTest, RecordedTokensReplayWithTheirPositions) {
  start(
      "f { a \"s\" 1.5\n"
      "#asm\n"
      " nop\n"
      "#endasm\n"
      "} g\n"
      "#line 70 \"other.c\"\n"
      "h i\n");
  parser::TokenRecord body;
  stream().next_token();
  stream().next_token();  // "{"
  stream().unget_token();
  stream().start_recording(body);
  // A token read again after a push-back is not recorded twice.
  stream().next_token();
  for (int i = 0; i < 5; ++i) stream().next_token();
  stream().stop_recording();
  EXPECT_EQ(body.size(), 5u);
  EXPECT_EQ(tokens(), "g h i");

  // The replay gives the body with its lines and file name; messages stand
  // there. The string is pooled again.
  const std::string seen = messages([&] {
    stream().begin_replay(body);
    EXPECT_TRUE(stream().replaying());
    EXPECT_EQ(next_at(), "a@1:4+1");
    parser_->diagnostics.report("in %s", "the body");
    EXPECT_EQ(next_at(), "\"s\"@1:6+3");
    // A nested replay and its end.
    stream().begin_replay(body);
    EXPECT_EQ(tokens(), "a \"s\" float:1.5 [ nop]* }");
    stream().end_replay();
    EXPECT_EQ(tokens(), "float:1.5 [ nop]* }");
    EXPECT_EQ(next_at(), "<end>@5:0+0");
    stream().end_replay();
    EXPECT_FALSE(stream().replaying());
    parser_->diagnostics.report("in %s", "the input");
  });
  EXPECT_EQ(seen,
            "#error cp8 m.c:1(4) in the body\n"
            "#error cp8 other.c:70(0) in the input\n");
  for (const parser::LiteralEntry& entry : parser_->literals.entries())
    if (entry.bytes == "s") {
      EXPECT_EQ(entry.use_count, 2u);
    }
}

}  // namespace
