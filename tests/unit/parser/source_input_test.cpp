/*
 * Feeds small files through the input layer and checks the logical lines that come out, with their
 * positions, file names and error messages. Files are written to a scratch directory and entered
 * as the source or opened as includes, which are then read before the rest of their includer. A
 * read with false starts a fresh line; with true it appends to the lines already in the buffer.
 * The later tests cover include search, line overrides, replay positions and the dependency line,
 * all of which build on the current file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fake_cursor.h"
#include "parser/diagnostics.h"
#include "parser/source_input.h"
#include "platform/platform.h"
#include "scratch.h"
#include "support/dependency_line.h"
#include "support/options.h"

namespace {

using parser::SourceInput;

class SourceInputTest : public testing::Test {
 protected:
  void SetUp() override {
    support::set_tool_name("cp8");
    diagnostics_.configure(false, 0, "m.c");
    // With the input attached, messages carry its current file and line, such as "m.c:2".
    diagnostics_.attach_input(&input_);
  }

  // Opens a file of the scratch directory as the source, named as given.
  void open_source(const std::string& leaf, const std::string& text) {
    // The file is entered under its short name, so the expected messages do not depend on the
    // scratch path.
    input_.enter_file(parser::InputStream::open(scratch_.write(leaf, text)), leaf);
  }

  // Every logical line to the end of the input.
  std::vector<std::string> all_lines() {
    // The lines are copied into strings because a view does not own its characters.
    std::vector<std::string> lines;
    while (std::optional<std::string_view> line = input_.read_logical_line(false)) lines.emplace_back(*line);
    return lines;
  }

  template <typename Body>
  std::string messages(Body body) { return parser_test::captured_stderr(body); }

  parser_test::Scratch scratch_;
  parser::Diagnostics diagnostics_;
  // Declared after diagnostics_, which it takes by reference and which must be constructed first.
  SourceInput input_{diagnostics_};
};

TEST_F(SourceInputTest, PhysicalLinesJoinIntoLogicalLines) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // The \? escapes keep the compiler from replacing trigraphs in these literals itself. In the row
  // with two backslashes, the second one joins the empty line, so one backslash stays and "b" is a
  // line of its own. A missing last line end is supplied.
  const Case cases[] = {
      {"plain", "a\nb\n", {"a\n", "b\n"}},
      {"last line without line end", "a\nb", {"a\n", "b\n"}},
      {"continuation", "a\\\nb\nc\n", {"ab\n", "c\n"}},
      {"backslash trigraph continues", "a?\?/\nb\n", {"ab\n"}},
      {"trigraphs", "?\?=?\?(?\?)?\?'?\?<?\?!?\?>?\?-?\?/x ?\?x ?\?\?=\n", {"#[]^{|}~\\x ?\?x ?#\n"}},
      {"question mark before a trigraph", "?\?\?/\nx\n", {"?x\n"}},
      {"carriage return ends the line", "a\r\nb\\\r\nc\r\n", {"a\n", "bc\n"}},
      {"lone carriage return stays", "a\rb\n", {"a\rb\n"}},
      {"continuation at the end of the input", "a\\\n", {"a\n"}},
      {"escaped backslash then an empty line", "a\\\\\n\nb\n", {"a\\\n", "b\n"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    // Each case gets its own input, because an input that has reached its end stays there, and its
    // own diagnostics, so errors are counted per case.
    parser::Diagnostics diagnostics;
    SourceInput input(diagnostics);
    input.enter_file(parser::InputStream::open(scratch_.write("case.c", c.text)), "case.c");
    std::vector<std::string> lines;
    while (std::optional<std::string_view> line = input.read_logical_line(false)) {
      lines.emplace_back(*line);
      // The index is one past the view: the buffer keeps a zero byte after each line, which the
      // view does not count.
      EXPECT_EQ(line->data()[line->size()], '\0') << c.name;
    }
    EXPECT_EQ(lines, c.lines) << c.name;
    EXPECT_EQ(diagnostics.error_count(), 0) << c.name;
    // Once reached, the end of the input stays.
    EXPECT_FALSE(input.read_logical_line(false)) << c.name;
    // Asking for an appended line must not restart the input either.
    EXPECT_FALSE(input.read_logical_line(true)) << c.name;
  }
}

TEST_F(SourceInputTest, PositionsInsideAContinuedLine) {
  open_source("m.c", "x\nab\\\n  cd \\\n ef\n");
  input_.read_logical_line(false);
  std::optional<std::string_view> line = input_.read_logical_line(false);
  ASSERT_EQ(*line, "ab  cd  ef\n");
  EXPECT_EQ(input_.current_line(), 4);
  EXPECT_EQ(input_.physical_line_count(), 3u);
  struct Case {
    std::size_t offset;
    long line;
    int column;
  };
  for (Case c : {Case{0, 2, 0}, Case{1, 2, 1}, Case{4, 3, 2}, Case{8, 4, 1}}) {
    parser::LinePosition position = input_.position_in_line(c.offset);
    EXPECT_EQ(position.line, c.line) << c.offset;
    EXPECT_EQ(position.column, c.column) << c.offset;
  }
}

TEST_F(SourceInputTest, AppendedLinesLeaveTheCurrentLineInPlace) {
  open_source("m.c", "f(1,\n2)\n");
  std::string_view first = *input_.read_logical_line(false);
  std::string_view second = *input_.read_logical_line(true);
  EXPECT_EQ(first, "f(1,\n");
  EXPECT_EQ(second, "2)\n");
  // The 1 skips the zero byte between the two lines; both views are valid at once because
  // appending leaves the first in place.
  EXPECT_EQ(first.data() + first.size() + 1, second.data());
  EXPECT_EQ(input_.position_in_line(0).line, 2);
}

TEST_F(SourceInputTest, OverlongLines) {
  // Two places of the room go to the "\n" and the zero byte after it.
  const std::size_t room_text = SourceInput::LINE_BUFFER_ROOM - 2;  // characters before the "\n"
  const std::string fits(SourceInput::LOGICAL_LINE_LIMIT, 'a');
  const std::string logical_too_long(SourceInput::LOGICAL_LINE_LIMIT + 1, 'b');
  const std::string too_long(room_text + 100, 'c');
  open_source("m.c", fits + "\n" + logical_too_long + "\n" + too_long + "\nnext\n");

  // The limit does not count the "\n": exactly LOGICAL_LINE_LIMIT characters pass without a
  // message.
  EXPECT_EQ(messages([&] { EXPECT_EQ(input_.read_logical_line(false)->size(), fits.size() + 1); }), "");
  // One character over the logical limit is an error, yet the whole line is delivered. Only a line
  // that overruns the buffer, like the next one, is cut.
  EXPECT_EQ(messages([&] { EXPECT_EQ(*input_.read_logical_line(false), logical_too_long + "\n"); }),
            "#error cp8 m.c:2 logical line too long\n");
  std::string cut;
  EXPECT_EQ(messages([&] { cut = *input_.read_logical_line(false); }), "#error cp8 m.c:3 line too long\n");
  EXPECT_EQ(cut, too_long.substr(0, room_text) + "\n");
  // Nothing is left in the buffer for an appended line.
  EXPECT_FALSE(input_.read_logical_line(true));
  // The rest of the cut line is dropped, so the next line keeps its number.
  EXPECT_EQ(*input_.read_logical_line(false), "next\n");
  EXPECT_EQ(input_.current_line(), 4);
}

TEST_F(SourceInputTest, IncludedFilesAreReadInPlaceOfTheirIncluder) {
  std::vector<std::string> ended;
  int fresh_lines = 0;
  input_.on_file_end = [&](parser::SourceFile& file) { ended.push_back(file.name + ":" + std::to_string(file.lines)); };
  input_.on_fresh_line = [&] { ++fresh_lines; };
  const std::string header = scratch_.write("x.h", "h1\nh2\n");
  open_source("m.c", "m1\nm2\n");

  EXPECT_EQ(*input_.read_logical_line(false), "m1\n");
  // The header is opened after m1 was read, so h1 and h2 come before m2.
  ASSERT_TRUE(input_.open_source_file(header, true));
  EXPECT_EQ(input_.include_depth(), 1u);
  EXPECT_EQ(all_lines(), (std::vector<std::string>{"h1\n", "h2\n", "m2\n"}));
  EXPECT_EQ(ended, (std::vector<std::string>{header + ":2", "m.c:2"}));
  // Four lines were delivered by five fresh reads, the last of which found the end of the input;
  // the hook count matches the reads.
  EXPECT_EQ(fresh_lines, 5);
  // At the end of the input the source is current again.
  EXPECT_EQ(input_.current_file_name(), "m.c");
  // Files that have ended stay in the list.
  EXPECT_EQ(input_.files().size(), 2u);
}

TEST_F(SourceInputTest, IncludeSearchOrder) {
  const std::string first = scratch_.directory("first"), second = scratch_.directory("second");
  scratch_.write("second/x.h", "second\n");
  scratch_.write("second/sub/y.h", "sub\n");
  scratch_.write("first/z.h", "first z\n");
  scratch_.write("second/z.h", "second z\n");
  support::PathList directories;
  directories.append(first);
  directories.append(second);
  input_.set_include_directories(directories);
  open_source("m.c", "");

  const std::string separator(1, platform::PATH_SEPARATOR);
  struct Case {
    std::string name;
    bool search;
    std::string opened;  // empty: nothing opens
  };
  // z.h is in both directories and the first one wins. Without search, x.h is tried only as
  // written, and it is not found there.
  const Case cases[] = {
      {"x.h", true, second + separator + "x.h"},
      {"z.h", true, first + separator + "z.h"},
      {"sub/y.h", true, second + separator + "sub/y.h"},
      {"x.h", false, ""},
      {scratch_.path("first/z.h"), true, scratch_.path("first/z.h")},  // as written first
      {"/x.h", true, ""},                                              // a rooted name is not searched
  };
  for (const Case& c : cases) {
    // Taken before the call, because a successful open makes the new file current. The files are
    // never read, so each success nests deeper and a failure is reported against the file opened
    // last.
    const std::string includer(input_.current_file_name());
    std::string written = messages([&] { EXPECT_EQ(input_.open_source_file(c.name, c.search), !c.opened.empty()); });
    if (c.opened.empty()) {
      EXPECT_EQ(written, "#error cp8 " + includer + ":0 can't open " + c.name + "\n");
    } else {
      EXPECT_EQ(written, "") << c.name;
      EXPECT_EQ(input_.current_file()->name, c.opened) << c.name;
    }
  }
}

TEST_F(SourceInputTest, OverlongDirectoryIsSkippedWithAnError) {
  const std::string found = scratch_.directory("found");
  scratch_.write("found/x.h", "x\n");
  // The slash and 506 letters make 507 characters. With a separator, "x.h" gives 511, one too
  // many, while "xy" gives exactly 510.
  const std::string long_directory = "/" + std::string(SourceInput::MAX_PATH_LENGTH - 4, 'd');
  support::PathList directories;
  directories.append(long_directory);
  directories.append(found);
  input_.set_include_directories(directories);
  open_source("m.c", "");
  // 507 + 1 + 3 characters pass the limit of 510.
  EXPECT_EQ(messages([&] { EXPECT_TRUE(input_.open_source_file("x.h", true)); }),
            "#error cp8 m.c:0 path too long: " + long_directory.substr(0, 40) + "...\n");
  // The long directory counts as one error, but the search went on and found the header in the
  // next one.
  EXPECT_EQ(diagnostics_.error_count(), 1);
  // Exactly at the limit the directory is tried.
  EXPECT_EQ(messages([&] { EXPECT_FALSE(input_.open_source_file("xy", true)); }),
            "#error cp8 " + input_.current_file()->name + ":0 can't open xy\n");
}

TEST_F(SourceInputTest, FileEndingInsideACommentIsReported) {
  const std::string header = scratch_.write("c.h", "/* open\n");
  open_source("m.c", "a\n");
  // From here the header is read first; m.c waits with its single line.
  ASSERT_TRUE(input_.open_source_file(header, false));
  input_.read_logical_line(false);
  input_.comment_open = true;  // as the tokenizer leaves it
  std::string line;
  // This read meets the end of the header, reports the open comment there and goes on to the line
  // of m.c.
  EXPECT_EQ(messages([&] { line = *input_.read_logical_line(false); }),
            "#error cp8 " + header + ":1 unclosed comment at end of file\n");
  EXPECT_EQ(line, "a\n");
  // The flag has to be cleared at the end of the file, or the includer's text would be taken as
  // part of the comment.
  EXPECT_FALSE(input_.comment_open);
}

TEST_F(SourceInputTest, LineOverridesAndReplay) {
  const std::string header = scratch_.write("h.h", "h\n");
  open_source("m.c", "1\n2\n3\n4\n");
  input_.read_logical_line(false);
  input_.set_line_override(1);  // "#line 1": the next line is line 1
  input_.set_file_override("other.c");
  input_.read_logical_line(false);
  EXPECT_EQ(input_.current_line(), 1);
  EXPECT_EQ(input_.current_file_name(), "other.c");
  // The override belongs to its file: an included file has its own name
  // and count, and the includer goes on from its override.
  ASSERT_TRUE(input_.open_source_file(header, false));
  input_.read_logical_line(false);
  EXPECT_EQ(input_.current_line(), 1);
  EXPECT_EQ(input_.current_file_name(), header);
  input_.read_logical_line(false);
  EXPECT_EQ(input_.current_line(), 2);
  EXPECT_EQ(input_.current_file_name(), "other.c");
  // The file's own count ignores the override and still says 3 lines were read.
  EXPECT_EQ(input_.current_file()->lines, 3);

  parser_test::FakeCursor cursor;
  input_.set_token_cursor(&cursor);
  // While the cursor reports a replay spot, its line and file name stand in for those of the file
  // being read.
  cursor.replay = parser::ReplaySpot{77, "inl.c"};
  EXPECT_EQ(input_.current_line(), 77);
  EXPECT_EQ(input_.current_file_name(), "inl.c");
  input_.set_applying_definitions(true);
  // Applying definitions comes before the replay spot, which is still set: the line is -1, not 77.
  EXPECT_EQ(input_.current_line(), -1);
}

TEST_F(SourceInputTest, EveryFileJoinsTheDependencyLineOnce) {
  std::FILE* file = std::tmpfile();
  support::DependencyLine line(file);
  // Set before the source is entered, so that m.c is on the line too.
  input_.set_dependency_line(&line);
  const std::string header = scratch_.write("x.h", "");
  open_source("m.c", "");
  ASSERT_TRUE(input_.open_source_file(header, false));
  // The second open of the same header succeeds but adds no second entry.
  ASSERT_TRUE(input_.open_source_file(header, false));
  // A failed open adds nothing to the line; the capture only keeps its error message out of the
  // test output.
  messages([&] { EXPECT_FALSE(input_.open_source_file("missing.h", false)); });
  line.finish();
  // The file position is at the end of what was written, so it gives the length to read back.
  std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  ASSERT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
  std::fclose(file);
  EXPECT_EQ(text, " m.c " + header + "\n");
}

TEST_F(SourceInputTest, DirectoryIsNoSourceFile) {
  // Some systems let a directory be opened for reading like a file, so a null result here is worth
  // checking.
  EXPECT_EQ(parser::InputStream::open(scratch_.directory("dir")), nullptr);
  EXPECT_EQ(parser::InputStream::open(scratch_.path("missing.c")), nullptr);
  // An empty file is still a source, so it must not be mistaken for a failed open.
  EXPECT_NE(parser::InputStream::open(scratch_.write("m.c", "")), nullptr);
}

}  // namespace
