// Space modifiers, the default spaces of -m and "#pragma space", and the
// section pragma's words and requests to the intermediate-code writer.
#include "parser/types/spaces.h"

#include <gtest/gtest.h>

#include "parser/stages.h"
#include "preprocess_fixture.h"

namespace {

using namespace parser;

// Records what a section pragma asks the writer for.
class FakeSectionOutput : public SectionOutput {
 public:
  // Each request is logged as one entry ending in ";", so comparing the log checks both which
  // requests came and in what order.
  void announce_space_modifiers() override { log += "announce;"; }
  void write_pending_objects() override { log += "objects;"; }
  void flush_constant_pool() override { log += "pool;"; }
  // The name is appended outside the buffer, so its length does not matter; the formatted part is
  // 13 characters at most, since a 16-bit word prints as four hex digits.
  void write_section_record(std::uint16_t word, std::string_view name) override {
    char text[32];
    std::snprintf(text, sizeof text, "section %04x ", word);
    log += text;
    log += name;
    log += ";";
  }
  // Emptied by run(), so a test reads only the requests of its latest source; a test that calls
  // start() itself relies on the new fixture object that gtest makes for it.
  std::string log;
};

// Both readers, run() and modifiers(), start the parser again and register the modifiers before a
// token is read. Tests then inspect the space tables through spaces() and the writer requests
// through output_.
class SpacesTest : public parser_test::PreprocessFixture {
 protected:
  // Reads the source as the parser would (pragma lines are carried out);
  // the result is the messages.
  std::string run(const std::string& text, const std::vector<std::string>& options = {}) {
    start(text, options);
    register_space_modifiers(*parser_);
    // Set after start() on each run, because the pointer lives in the parser's state. It points at
    // a member of the fixture, so the log can still be read when run() has returned.
    parser_->spaces.section_output = &output_;
    output_.log.clear();
    return messages([&] { lines(); });
  }

  // The space words of "@" modifiers: each line's modifiers applied in
  // turn to one word, words joined by "," and followed by the messages.
  std::string modifiers(const std::string& text, const std::vector<std::string>& options = {}) {
    start(text, options);
    register_space_modifiers(*parser_);
    std::string words;
    const std::string errors = messages([&] {
      TokenStream& tokens = parser_->tokens;
      // Passed by reference to parse_space_modifier, so the modifiers of one line add up: "@far
      // @nostack" gives 3000, then 3400.
      std::uint16_t word = 0;
      // Source lines count from 1, so 0 means that no token has been seen and there is no word to
      // close yet.
      long line = 0;
      for (;;) {
        const Token& token = tokens.next_token();
        if (token.is(TokenKind::end_of_input)) break;
        // The first token of a later line closes the word before it. A line without tokens
        // therefore adds no word to the list.
        if (line != 0 && token.line != line) {
          words += hex(word) + ",";
          word = 0;
        }
        line = token.line;
        // Other tokens are passed over, so what a refused modifier leaves behind does not disturb
        // the loop: "@5" gives 0000 and its message.
        if (token.is(TokenKind::at)) spaces().parse_space_modifier(word);
      }
      // The last word has no later line to close it, so it is added here; an empty source gives
      // "0000".
      words += hex(word);
    });
    return errors.empty() ? words : words + " " + errors;
  }

  // Eight characters are enough: four hex digits at most for 16 bits, and the terminator.
  static std::string hex(std::uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", word);
    return text;
  }
  // The entries stand in the order extern, static, auto and pointer target, as the cases with
  // "extern", "static", "auto" and "*" in SpacePragmaForms show.
  static std::string table(const DefaultSpaceTable& t) {
    return hex(t[0]) + " " + hex(t[1]) + " " + hex(t[2]) + " " + hex(t[3]);
  }
  // Goes through parser_ at each call, so it gives the model of the latest start().
  SpaceModel& spaces() { return parser_->spaces; }

  FakeSectionOutput output_;
};

TEST_F(SpacesTest, Modifiers) {
  struct Case {
    const char* source;
    const char* words;
  };
  // The word is the sum of the modifier bits: 0200 and 0100 make 0300. A second memory space is
  // refused even when it repeats the first, and the word keeps the first one. Positions are
  // column+length counted from 0: in "@tiny @far" the name "far" is at 7+3.
  const Case cases[] = {
      {"@tiny\n@near\n@far\n@far @nostack\n@inline @packed\n", "1000,2000,3000,3400,0300"},
      {"@tiny @far\n", "1000 #error cp8 m.c:1(7+3) ambiguous space modifier\n"},
      {"@near @near\n", "2000 #error cp8 m.c:1(7+4) ambiguous space modifier\n"},
      {"@5\n", "0000 #error cp8 m.c:1(0) bad space modifier\n"},
      // User modifiers take the bits from 0x80 down, once per name.
      {"@a @b\n@a\n@c @far\n", "00c0,0080,3020"},
  };
  for (const Case& c : cases) {
    // The cases share one assertion, so the trace tells which source failed.
    SCOPED_TRACE(c.source);
    EXPECT_EQ(modifiers(c.source), c.words);
  }
}

// C99 makes "inline" a keyword, so with -c99 the word after "@" may reach the modifier parser as
// another kind of token; the bit must be the same.
TEST_F(SpacesTest, InlineModifierAlsoAsAKeyword) {
  EXPECT_EQ(modifiers("@inline\n"), "0200");
  EXPECT_EQ(modifiers("@inline\n", {"-c99"}), "0200");
}

TEST_F(SpacesTest, NinthUserModifierIsOneTooMany) {
  EXPECT_EQ(modifiers("@m1 @m2 @m3 @m4 @m5 @m6 @m7 @m8\n@m9\n@m9 @m8\n@m10\n"),
            "00ff,0000,0001,0000 #error cp8 m.c:2(1+2) too many space modifiers\n"
            "#error cp8 m.c:4(1+3) too many space modifiers\n");
}

// The high byte of the value gives the data space and the low byte the function space: 0x3014
// splits into 3000 and 1400. Each fills its whole table.
TEST_F(SpacesTest, ModelOption) {
  run("", {"-m0x1000"});
  EXPECT_EQ(table(spaces().data_table()), "1000 1000 1000 1000");
  EXPECT_EQ(table(spaces().function_table()), "0000 0000 0000 0000");
  run("", {"-m0x3014"});
  EXPECT_EQ(table(spaces().data_table()), "3000 3000 3000 3000");
  EXPECT_EQ(table(spaces().function_table()), "1400 1400 1400 1400");
  // Every global without space becomes @tiny, and so does what a plain
  // pointer points to.
  run("", {"-m0x1000"});
  EXPECT_EQ(spaces().apply_default_space(0, StorageClass::none, TypeKind::int_), space::TINY);
  EXPECT_EQ(spaces().apply_default_space(0, StorageClass::pointer, TypeKind::char_), space::TINY);
  // The low byte of 0x1000 is 0, so functions get no default.
  EXPECT_EQ(spaces().apply_default_space(0, StorageClass::none, TypeKind::function), 0);
}

TEST_F(SpacesTest, SpacePragmaForms) {
  struct Case {
    const char* lines;
    const char* data;
    const char* functions;
    const char* constants;
  };
  // Without brackets a line sets data and functions; "[]" limits it to data and "()" to functions.
  // A storage word limits it to one entry. Bits combine, so @tiny volatile is 1000 + 4000 = 5000.
  // The constants column repeats the functions column until a "const" line changes that.
  const Case cases[] = {
      {"@far", "3000 3000 3000 3000", "3000 3000 3000 3000", "3000 3000 3000 3000"},
      {"[] @tiny volatile", "5000 5000 5000 5000", "0000 0000 0000 0000", "0000 0000 0000 0000"},
      {"() @nostack", "0000 0000 0000 0000", "0400 0400 0400 0400", "0400 0400 0400 0400"},
      {"extern @far", "3000 0000 0000 0000", "3000 0000 0000 0000", "3000 0000 0000 0000"},
      {"static [] @tiny", "0000 1000 0000 0000", "0000 0000 0000 0000", "0000 0000 0000 0000"},
      {"auto () @near", "0000 0000 0000 0000", "0000 0000 2000 0000", "0000 0000 2000 0000"},
      {"* @far", "0000 0000 0000 3000", "0000 0000 0000 3000", "0000 0000 0000 3000"},
      // const gets a table of its own, which later lines for data or
      // functions no longer move; "const []" sends it to the data table.
      {"const @far\n#pragma space () @tiny", "0000 0000 0000 0000", "1000 1000 1000 1000", "3000 3000 3000 3000"},
      {"const []\n#pragma space [] @tiny", "1000 1000 1000 1000", "0000 0000 0000 0000", "1000 1000 1000 1000"},
      {"const @far\n#pragma space const ()\n#pragma space () @tiny", "0000 0000 0000 0000",
       "1000 1000 1000 1000", "1000 1000 1000 1000"},
      // The line form without anything: every entry of both tables is 0.
      {"@far\n#pragma space", "0000 0000 0000 0000", "0000 0000 0000 0000", "0000 0000 0000 0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(run(std::string("#pragma space ") + c.lines + "\n"), "");
    EXPECT_EQ(table(spaces().data_table()), c.data);
    EXPECT_EQ(table(spaces().function_table()), c.functions);
    EXPECT_EQ(table(spaces().const_table()), c.constants);
  }
}

// In these cases a good @far comes along with the mistake, yet the tables stay 0. A line must
// therefore be read to its end before its word is stored.
TEST_F(SpacesTest, MalformedSpacePragmaChangesNothing) {
  struct Case {
    const char* line;
    const char* messages;
  };
  // A bad modifier gives two messages, its own with a column and then the one for the directive.
  // Column 19 is the "@" of "@5", counted from 0.
  const Case cases[] = {
      {"#pragma space extern @far x\n", "#error cp8 m.c:1 bad #pragma space directive\n"},
      {"#pragma space [ @far\n", "#error cp8 m.c:1 bad #pragma space directive\n"},
      {"#pragma space @far @5\n",
       "#error cp8 m.c:1(19) bad space modifier\n#error cp8 m.c:1 bad #pragma space directive\n"},
      {"#pragma space register @far\n", "#error cp8 m.c:1 bad #pragma space directive\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(run(c.line), c.messages);
    EXPECT_EQ(table(spaces().data_table()), "0000 0000 0000 0000");
    EXPECT_EQ(table(spaces().function_table()), "0000 0000 0000 0000");
  }
}

TEST_F(SpacesTest, DefaultSpaces) {
  // A user modifier keeps every default but the memory space out.
  run("#pragma space @far @nostack\n");
  // Nothing is set on the object, so it takes both defaults: 3000 + 0400.
  EXPECT_EQ(spaces().apply_default_space(0, StorageClass::none, TypeKind::int_), 0x3400);
  // The user bit 0080 lets in the memory space 3000 but not the 0400 of @nostack.
  EXPECT_EQ(spaces().apply_default_space(0x0080, StorageClass::none, TypeKind::int_), 0x3080);
  // The object has its own memory space, so @far is not applied, but @nostack still is: 1000 +
  // 0400.
  EXPECT_EQ(spaces().apply_default_space(space::TINY, StorageClass::static_, TypeKind::int_), 0x1400);
  // With functions @nostack by default, the locals of a function that uses
  // the stack get no space; register ones do.
  run("#pragma space () @nostack\n#pragma space [] @tiny\n");
  EXPECT_EQ(spaces().apply_default_space(0, StorageClass::auto_, TypeKind::int_), 0);
  EXPECT_EQ(spaces().apply_default_space(0, StorageClass::parameter, TypeKind::int_), 0);
  EXPECT_EQ(spaces().apply_default_space(0, StorageClass::register_, TypeKind::int_), space::TINY);
  // Once the current function is itself @nostack, its automatic objects take the data default like
  // the others.
  spaces().current_function_space = space::NOSTACK | space::CODE;
  EXPECT_EQ(spaces().apply_default_space(0, StorageClass::auto_, TypeKind::int_), space::TINY);
  // Const objects use the const table, except automatic ones and
  // parameters.
  run("#pragma space () @far\n#pragma space [] @tiny\n");
  // The const table follows the function table here, so @far applies: 8000 + 3000 = B000. The
  // automatic object below takes @tiny from the data table instead: 8000 + 1000 = 9000.
  EXPECT_EQ(spaces().apply_default_space(space::CONST, StorageClass::none, TypeKind::int_), 0xB000);
  EXPECT_EQ(spaces().apply_default_space(space::CONST, StorageClass::register_, TypeKind::int_), 0xB000);
  EXPECT_EQ(spaces().apply_default_space(space::CONST, StorageClass::auto_, TypeKind::int_), 0x9000);
  EXPECT_EQ(spaces().apply_default_space(0, StorageClass::extern_, TypeKind::function), space::FAR);
}

TEST_F(SpacesTest, SectionPragmaWords) {
  struct Case {
    const char* lines;
    const char* log;
  };
  // The brackets choose the base word: "()" 0800, "[]" 4000, "{}" 0000. Const adds 8000 and _Bool
  // 0100. In the @dm case the first user modifier takes 0080, so 0800 + 3000 + 0080 = 3880. "[]"
  // asks for the pending objects, but const asks for the pool instead, even with "[]".
  const Case cases[] = {
      {"#pragma section (code)", "announce;section 0800 code;"},
      {"#pragma section [bss]", "announce;objects;section 4000 bss;"},
      {"#pragma section {data}", "announce;section 0000 data;"},
      {"#pragma section {}", "announce;section 0000 ;"},
      {"#pragma section const {k}", "announce;pool;section 8000 k;"},
      {"#pragma section _Bool [bits]", "announce;objects;section 4100 bits;"},
      {"#pragma section @far @dm (far_code)", "announce;section 3880 far_code;"},
      // The defaults of file scope complete the word; a volatile among
      // them never marks it uninitialised.
      {"#pragma space [] @tiny volatile\n#pragma section {d}", "announce;section 1000 d;"},
      {"#pragma space () @nostack\n#pragma section ()", "announce;section 0c00 ;"},
      {"#pragma space () @far\n#pragma section const [k]", "announce;pool;section f000 k;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(run(std::string(c.lines) + "\n"), "");
    EXPECT_EQ(output_.log, c.log);
  }
}

// Named constant sections are numbered from 1 in the order they first appear. Returning to {a}
// gives 1 again, not 3, and the empty name selects 0.
TEST_F(SpacesTest, ConstantSectionsNumberThePool) {
  run("#pragma section const {a}\n#pragma section const {b}\n#pragma section const {a}\n");
  EXPECT_EQ(parser_->literals.current_section(), 1u);
  run("#pragma section const {a}\n#pragma section const {b}\n");
  EXPECT_EQ(parser_->literals.current_section(), 2u);
  run("#pragma section const {a}\n#pragma section const {}\n");
  EXPECT_EQ(parser_->literals.current_section(), 0u);
}

TEST_F(SpacesTest, MalformedSectionPragmaWritesNothing) {
  struct Case {
    const char* line;
    const char* messages;
  };
  // The missing ")" is reported at the last word read: "code" starts at column 17 and is 4 long.
  const Case cases[] = {
      {"#pragma section x\n", "#error cp8 m.c:1 bad #pragma section directive\n"},
      {"#pragma section (code\n", "#error cp8 m.c:1(17+4) missing )\n"},
      {"#pragma section {a} b\n", "#error cp8 m.c:1 bad #pragma section directive\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(run(c.line), c.messages);
    // Even "announce;" must be absent, so no request may go out before the whole line has been
    // accepted.
    EXPECT_EQ(output_.log, "");
  }
}

// Written out instead of calling run(), because in_function_body must be set after start() and
// before the lines are read. The record is still expected in the log: the message does not undo
// the section change.
TEST_F(SpacesTest, SectionInsideAFunctionIsAppliedThenReported) {
  start("#pragma section {d}\n");
  register_space_modifiers(*parser_);
  parser_->spaces.section_output = &output_;
  parser_->spaces.in_function_body = true;
  EXPECT_EQ(messages([&] { lines(); }), "#error cp8 m.c:1 misplaced #pragma section directive\n");
  EXPECT_EQ(output_.log, "announce;section 0000 d;");
}

}  // namespace
