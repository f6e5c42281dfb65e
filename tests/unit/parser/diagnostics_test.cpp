/*
 * Checks parser::Diagnostics by capturing what it writes to stderr and reading its error count.
 * Positions come from two places: the fake cursor supplies a token's line, column and length, and
 * without a token the line reached in the source input stands in. A test configures the
 * diagnostics, opens the source if it needs a current file, places the cursor and then reports.
 * Table tests build a new Diagnostics for each case but share the fixture's input and cursor.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "fake_cursor.h"
#include "parser/diagnostics.h"
#include "parser/source_input.h"
#include "scratch.h"
#include "support/fatal.h"
#include "support/options.h"

namespace {

using parser_test::FakeCursor;

// Reports a text from a table, which is no literal format: the texts hold
// no conversions, and the level prefix ("W3") must reach the diagnostics
// object as the format itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void report_text(parser::Diagnostics& diagnostics, const char* text, ...) {
  // No caller passes anything after text, so the list is empty and a conversion in the text would
  // read an argument that is not there.
  std::va_list arguments;
  va_start(arguments, text);
  diagnostics.report_list(text, arguments);
  va_end(arguments);
}
#pragma GCC diagnostic pop

// Diagnostics over an input whose current file is m.c, after two lines.
class DiagnosticsTest : public testing::Test {
 protected:
  void SetUp() override {
    support::set_tool_name("cp8");
    diagnostics_.attach_input(&input_);
    input_.set_token_cursor(&cursor_);
  }

  void configure(bool gnu, int level) { diagnostics_.configure(gnu, level, "m.c"); }

  void open_source() {
    input_.enter_file(parser::InputStream::open(scratch_.write("m.c", "int a;\nint b;\n")), "m.c");
    input_.read_logical_line(false);
    input_.read_logical_line(false);
  }

  template <typename Body>
  std::string messages(Body body) { return parser_test::captured_stderr(body); }

  parser_test::Scratch scratch_;
  parser::Diagnostics diagnostics_;
  // Built from diagnostics_, so it must be declared after it.
  parser::SourceInput input_{diagnostics_};
  FakeCursor cursor_;
};

TEST_F(DiagnosticsTest, MessageForms) {
  struct Case {
    bool gnu;
    // 0 in the error cases; 1 shows the W3 text as a warning, -1 turns the same text into an
    // error.
    int level;
    const char* text;
    bool token;  // at line 12, column 5
    // Printed after "+" only when above 1 here: column 5 gives "(5+6)" for length 6 but "(5)" for
    // length 1. The gnu form leaves it out.
    int length;
    const char* expected;
  };
  const Case cases[] = {
      {false, 0, "bad thing", true, 6, "#error cp8 m.c:12(5+6) bad thing\n"},
      {false, 0, "bad thing", true, 1, "#error cp8 m.c:12(5) bad thing\n"},
      {false, 0, "bad thing", false, 0, "#error cp8 m.c:2 bad thing\n"},
      {false, 1, "W3bad thing", true, 6, "#warning cp8 m.c:12(5+6) bad thing\n"},
      {false, -1, "W3bad thing", true, 6, "#error cp8 m.c:12(5+6) bad thing\n"},
      {true, 0, "bad thing", true, 6, "m.c:12:5: bad thing\n"},
      {true, 0, "bad thing", false, 0, "m.c:2:1: bad thing\n"},
      {true, 1, "W3bad thing", true, 6, "m.c:12:5: warning: bad thing\n"},
      {true, 1, "W3bad thing", false, 0, "m.c:2:1: warning: bad thing\n"},
  };
  open_source();
  for (const Case& c : cases) {
    // A new object for each case: several cases report at 12(5), and a shared one would drop them
    // as repeats once an error was counted.
    parser::Diagnostics diagnostics;
    diagnostics.attach_input(&input_);
    diagnostics.configure(c.gnu, c.level, "m.c");
    // The cursor outlives the case, so a case without a token must clear the one before it.
    if (c.token)
      cursor_.at(12, 5, c.length);
    else
      cursor_.clear();
    EXPECT_EQ(messages([&] { report_text(diagnostics, c.text); }), c.expected) << c.text << " gnu=" << c.gnu;
  }
}

TEST_F(DiagnosticsTest, ArgumentsFillTheText) {
  configure(false, 7);
  open_source();
  cursor_.at(3, 0, 4);
  EXPECT_EQ(messages([&] {
              diagnostics_.report("W7%.*s used before set", 3, "abcdef");
              cursor_.at(4, 0, 1);
              diagnostics_.report("PANIC! unknown op %x", 0x2a);
            }),
            "#warning cp8 m.c:3(0+4) abc used before set\n#error cp8 m.c:4(0) PANIC! unknown op 2a\n");
  // Only the PANIC text counts; the W7 text was written as a warning.
  EXPECT_EQ(diagnostics_.error_count(), 1);
}

// A warning shows when its digit is at least the level, so a higher level shows fewer: level 3
// passes W3 but not W2, and level 7 passes W7 but not W6. Level 0 shows none, and -1 shows the
// warning and counts it as an error.
TEST_F(DiagnosticsTest, WarningLevels) {
  struct Case {
    int level;
    char digit;
    bool shown;
    bool counted;
  };
  const Case cases[] = {
      {0, '7', false, false}, {1, '1', true, false}, {1, '7', true, false}, {3, '2', false, false},
      {3, '3', true, false},  {7, '6', false, false}, {7, '7', true, false}, {-1, '1', true, true},
  };
  open_source();
  for (const Case& c : cases) {
    parser::Diagnostics diagnostics;
    diagnostics.attach_input(&input_);
    diagnostics.configure(false, c.level, "m.c");
    const std::string text = std::string("W") + c.digit + "note";
    cursor_.at(1, 0, 1);
    const std::string written = messages([&] { report_text(diagnostics, text.c_str()); });
    EXPECT_EQ(diagnostics.error_count(), c.counted ? 1 : 0) << text << " level " << c.level;
    EXPECT_EQ(!written.empty(), c.shown) << text << " level " << c.level;
  }
}

TEST_F(DiagnosticsTest, RepeatsAtOnePlaceAreDroppedAfterAnError) {
  configure(false, 1);
  open_source();
  cursor_.at(5, 3, 2);
  EXPECT_EQ(messages([&] {
              diagnostics_.report("W1first warning");  // no error counted yet: both are shown
              diagnostics_.report("first error");
              diagnostics_.report("second error");  // same token: dropped
              // One column further is a new place, so the next error is written.
              cursor_.at(5, 4, 2);
              diagnostics_.report("third error");
            }),
            "#warning cp8 m.c:5(3+2) first warning\n#error cp8 m.c:5(3+2) first error\n"
            "#error cp8 m.c:5(4+2) third error\n");
  // Neither the warning nor the dropped error is counted.
  EXPECT_EQ(diagnostics_.error_count(), 2);

  // Without a column the line alone decides, but only while the current
  // token is cleared.
  cursor_.token.reset();
  cursor_.cleared = false;
  EXPECT_EQ(messages([&] {
              diagnostics_.report("line error");
              diagnostics_.report("line error again");
              cursor_.clear();
              diagnostics_.report("dropped");
            }),
            "#error cp8 m.c:2 line error\n#error cp8 m.c:2 line error again\n");
  // The two line errors add to the earlier two; configure is not called between, and the dropped
  // one adds nothing.
  EXPECT_EQ(diagnostics_.error_count(), 4);
}

TEST_F(DiagnosticsTest, BeforeAnyFileTheSourceNameHasNoPosition) {
  configure(false, 1);
  EXPECT_EQ(messages([&] { diagnostics_.report("bad symbol definition"); }), "#error cp8 m.c:0 bad symbol definition\n");
  EXPECT_EQ(diagnostics_.prefix_without_position("x.c", false), "#warning cp8 x.c:0 ");
  configure(true, 1);
  EXPECT_EQ(messages([&] { diagnostics_.report("bad symbol definition"); }), "m.c:1:1: bad symbol definition\n");
  EXPECT_EQ(diagnostics_.prefix_without_position("x.c", false), "x.c:1:1: warning: ");
  // The count carries over the second configure, and asking for a prefix does not raise it.
  EXPECT_EQ(diagnostics_.error_count(), 2);
}

TEST_F(DiagnosticsTest, FatalReportsAndEndsTheRun) {
  configure(false, 0);
  open_source();
  cursor_.clear();
  // The throw is caught inside the captured body, so the message written before it can still be
  // compared.
  EXPECT_EQ(messages([&] { EXPECT_THROW(diagnostics_.fatal("token overflow"), support::FatalError); }),
            "#error cp8 m.c:2 token overflow\n");
  EXPECT_EQ(diagnostics_.error_count(), 1);
}

TEST_F(DiagnosticsTest, ReplayedTokensCarryTheirRecordedFile) {
  configure(false, 0);
  open_source();
  cursor_.at(40, 2, 3);
  // The current file is still m.c, yet the message names inl.h; column and length come from the
  // token, giving "40(2+3)".
  cursor_.replay = parser::ReplaySpot{40, "inl.h"};
  EXPECT_EQ(messages([&] { diagnostics_.report("bad"); }), "#error cp8 inl.h:40(2+3) bad\n");
}

}  // namespace
