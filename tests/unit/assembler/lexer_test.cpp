// Tokens, names, strings, literals and the limits of the lexer.
#include <vector>

#include "assembler_fixture.h"

namespace assembler_test {
namespace {

using Codes = std::vector<TokenCode>;

// Each test puts text into the assembler state `a` with statement() and takes tokens from it with
// asm_next_token, or lets evaluate() run a whole expression through the lexer. Fields set
// beforehand, such as a.local_scope or the switches in a.lexer, change how the same text splits.
// Messages are checked through latched().
class LexerTest : public AssemblerTest {
 protected:
  // The End token is stored too, so expected lists finish with it. The guard stops after 100
  // tokens: a lexer that failed to reach End would then fail the comparison instead of hanging the
  // test.
  Codes codes(std::string text) {
    statement(std::move(text));
    Codes read;
    for (int guard = 0; guard < 100; ++guard) {
      Token token = asm_next_token(a);
      read.push_back(token.code);
      if (token.code == TokenCode::End) break;
    }
    return read;
  }

  // Builds a literal directly in the symbol table. It needs both flags, LITERAL to be replaced by
  // its text and DEFINED to count as known.
  SymbolEntry& literal(std::string_view name, std::string text) {
    SymbolEntry& symbol = lookup_symbol(a, name);
    symbol.flags |= symbol_flag::LITERAL;
    symbol.object_flags |= object_flag::DEFINED;
    symbol.text = std::move(text);
    return symbol;
  }
};

TEST_F(LexerTest, OperatorsOfOneAndTwoCharacters) {
  using enum TokenCode;
  // The longer operator wins where one begins another, as with "<=" and "<". Two pairs share a
  // code: "=" with "==" and "<>" with "!=".
  EXPECT_EQ(codes("<= <> << < >= >> > == = != ! && & || | ~ ^ % / * - + , : # ( ) [ ] @ $"),
            (Codes{LessEqual, NotEqual, ShiftLeft, Less, GreaterEqual, ShiftRight, Greater, Equal, Equal, NotEqual,
                   Not, LogicalAnd, And, LogicalOr, Or, Complement, Xor, Modulo, Divide, Multiply, Minus, Plus,
                   Comma, Colon, Hash, LeftParen, RightParen, LeftBracket, RightBracket, At, Dollar, End}));
  // A character that begins no token gives Nothing and is stepped over, so the read still reaches
  // End.
  EXPECT_EQ(codes("`"), (Codes{Nothing, End}));
}

TEST_F(LexerTest, StatementEndsAreNotConsumed) {
  for (const char* text : {"1 ; comment", "1 // comment", "1\n2", "1\r\n", "1"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(codes(text), (Codes{TokenCode::Number, TokenCode::End}));
    // Asking again after End gives End again. In "1\n2" the 2 must therefore stay unread.
    EXPECT_EQ(asm_next_token(a).code, TokenCode::End);
  }
  // A single slash divides; it takes two to open a comment.
  EXPECT_EQ(codes("6/2"), (Codes{TokenCode::Number, TokenCode::Divide, TokenCode::Number, TokenCode::End}));
}

TEST_F(LexerTest, OperatorNamesNeedParenthesisAndOneCase) {
  using enum TokenCode;
  // The name and its parenthesis are one token, which is why no LeftParen follows.
  EXPECT_EQ(codes("high( page( low( strlen( phigh( plow("), (Codes{High, Page, Low, Strlen, Phigh, Plow, End}));
  EXPECT_EQ(codes("high("), (Codes{High, End}));
  EXPECT_EQ(codes("HIGH("), (Codes{High, End}));
  // Mixed case, a blank before the parenthesis, or a name that merely begins like an operator all
  // give an ordinary symbol and a separate LeftParen.
  EXPECT_EQ(codes("Page("), (Codes{Symbol, LeftParen, End}));
  EXPECT_EQ(codes("high ("), (Codes{Symbol, LeftParen, End}));
  EXPECT_EQ(codes("strx("), (Codes{Symbol, LeftParen, End}));
  EXPECT_EQ(codes("highest("), (Codes{Symbol, LeftParen, End}));
}

TEST_F(LexerTest, RegistersAndSymbols) {
  SymbolEntry& x = lookup_symbol(a, "X");
  x.flags |= symbol_flag::REGISTER;
  // A register name gives a Register token that carries the symbol's value as its number.
  x.value = 2;
  statement("X x.w _a$1");
  Token reg = asm_next_token(a);
  EXPECT_EQ(reg.code, TokenCode::Register);
  EXPECT_EQ(reg.number, 2);
  Token dotted = asm_next_token(a);
  ASSERT_EQ(dotted.code, TokenCode::Symbol);
  EXPECT_EQ(dotted.symbol->name, "x.w");
  EXPECT_EQ(asm_next_token(a).symbol->name, "_a$1");
}

TEST_F(LexerTest, DotIsATokenInsideIndirectBrackets) {
  // With the switch off, "p.w" is three tokens; in the test above the similar "x.w" was a single
  // name.
  a.lexer.dot_in_names = false;
  using enum TokenCode;
  EXPECT_EQ(codes("[p.w]"), (Codes{LeftBracket, Symbol, Dot, Symbol, RightBracket, End}));
}

TEST_F(LexerTest, LocalLabelsBelongToTheirScope) {
  a.local_scope = 1;
  statement("10$");
  Token first = asm_next_token(a);
  ASSERT_EQ(first.code, TokenCode::Symbol);
  EXPECT_TRUE(first.symbol->has(symbol_flag::LOCAL));
  // The same spelling in another scope must give another entry. Going back to scope 1 has to find
  // the first entry again, so entering scope 2 may not replace it.
  a.local_scope = 2;
  statement("10$");
  SymbolEntry* second = asm_next_token(a).symbol;
  EXPECT_NE(first.symbol, second);
  a.local_scope = 1;
  statement("10$");
  EXPECT_EQ(asm_next_token(a).symbol, first.symbol);
  EXPECT_EQ(codes("10"), (Codes{TokenCode::Number, TokenCode::End}));
}

TEST_F(LexerTest, Strings) {
  // A doubled quote is no escape: it closes one string and opens the next. The semicolon inside
  // quotes is text and starts no comment.
  statement("'it''s' \"a;b\"");
  EXPECT_EQ(asm_next_token(a).code, TokenCode::String);
  EXPECT_EQ(a.lexer.string, "it");
  EXPECT_EQ(asm_next_token(a).code, TokenCode::String);
  EXPECT_EQ(a.lexer.string, "s");
  EXPECT_EQ(asm_next_token(a).code, TokenCode::String);
  EXPECT_EQ(a.lexer.string, "a;b");
  EXPECT_EQ(latched(), "");

  // The text is cut at 255 characters, but the rest is still skipped up to the closing quote, so
  // the next token is the number 1 and not a leftover x.
  statement("'" + std::string(300, 'x') + "' 1");
  EXPECT_EQ(asm_next_token(a).code, TokenCode::String);
  EXPECT_EQ(a.lexer.string.size(), 255u);
  EXPECT_EQ(latched(), "string constant too long");
  EXPECT_EQ(asm_next_token(a).code, TokenCode::Number);

  // An unclosed string stops at the line end and keeps what was read. The line end itself remains,
  // to give End next.
  statement("\"open\n");
  EXPECT_EQ(asm_next_token(a).code, TokenCode::String);
  EXPECT_EQ(a.lexer.string, "open");
  EXPECT_EQ(latched(), "bad string constant");
  EXPECT_EQ(asm_next_token(a).code, TokenCode::End);
}

TEST_F(LexerTest, LiteralsAreReadInPlaceOfTheirName) {
  literal("two", "1 + 1");
  // Multiplying the values would give 2 * 2 + 1 = 5. Pasted as text, the product binds just the
  // inner ones, 1 + 1 * 1 + 1 = 3, and the last 1 makes 4.
  literal("four", "two * two");
  // Text, not values: "1 + 1 * 1 + 1 + 1".
  EXPECT_EQ(evaluate("four + 1").value, 4);
  // The statement names just "four"; "two" counts as referenced because it was read from inside
  // that text.
  EXPECT_TRUE(a.symbols.find("two", 0)->is_referenced());

  // Five literals may be open at once; the sixth is not opened.
  literal("l1", "l2");
  literal("l2", "l3");
  literal("l3", "l4");
  literal("l4", "l5");
  literal("l5", "7");
  EXPECT_EQ(evaluate("l1").value, 7);
  EXPECT_EQ(latched(), "");
  // One more level in front makes l0 to l5 six open literals. The value is ignored here, as the
  // message is what matters.
  literal("l0", "l1");
  evaluate("l0");
  EXPECT_EQ(latched(), "too many embedded literals");
}

TEST_F(LexerTest, PushbackHoldsFiveTokens) {
  statement("");
  Token token{TokenCode::Comma, 0, nullptr};
  for (int i = 0; i < 5; ++i) push_back_token(a, token);
  EXPECT_EQ(latched(), "");
  // The sixth token is refused with a message, and the five already held stay.
  push_back_token(a, token);
  EXPECT_EQ(latched(), "too many back tokens");
  EXPECT_EQ(a.lexer.pushed.size(), 5u);
}

TEST_F(LexerTest, ExpectTokenPushesBackWhatItFinds) {
  statement("]");
  // A mismatch latches the error and returns false, yet leaves the bracket to be read, so the
  // second call can accept it.
  EXPECT_FALSE(asm_expect_token(a, TokenCode::RightParen));
  EXPECT_EQ(latched(), "syntax error");
  EXPECT_TRUE(asm_expect_token(a, TokenCode::RightBracket));
}

TEST_F(LexerTest, ScanIdentifier) {
  struct Scan {
    const char* text;
    bool escapes;
    const char* name;
  };
  // With escapes off a backslash ends the name, so "a\1 b" gives "a". With escapes on, backslash
  // sequences are kept in the name as written, including the parenthesised form, after which the
  // name goes on: "x\(name)y".
  const Scan cases[] = {
      {"abc: nop", false, "abc"},     {".text,new", false, ".text"}, {"10$: nop", false, "10$"},
      {"10: nop", false, ""},         {"$x", false, ""},            {"a\\1 b", false, "a"},
      {"\\1abc\\@ x", true, "\\1abc\\@"}, {"x\\(name)y z", true, "x\\(name)y"}, {"\\# z", true, "\\#"},
      {"\\\\ z", true, "\\\\"},
  };
  for (const Scan& c : cases) {
    SCOPED_TRACE(c.text);
    statement(c.text);
    EXPECT_EQ(scan_identifier(a, c.escapes), c.name);
  }
}

TEST_F(LexerTest, DefineLinesSkipCSuffixes) {
  a.lexer.define_line = true;
  EXPECT_EQ(evaluate("1L").value, 1);
  // 0x10 is 16, and 2 more gives 18 once the suffixes UL and u are skipped.
  EXPECT_EQ(evaluate("0x10UL + 2u").value, 18);
  EXPECT_EQ(latched(), "");
  a.lexer.define_line = false;
  // The same text is an error as soon as the switch is off.
  evaluate("1L");
  EXPECT_EQ(latched(), "bad constant");
}

TEST_F(LexerTest, ReferencesAreRecordedOncePerLineInTheFirstPass) {
  a.pass = 0;
  a.input.assembly_line = 3;
  evaluate("v + v");
  a.input.assembly_line = 4;
  evaluate("v");
  a.pass = 1;
  a.input.assembly_line = 9;
  evaluate("v");
  EXPECT_EQ(a.symbols.find("v", 0)->references, (std::vector<std::int32_t>{3, 4}));
}

}  // namespace
}  // namespace assembler_test
