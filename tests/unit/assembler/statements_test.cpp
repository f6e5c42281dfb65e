// The statement level in-process: keyword lookup with size suffixes, the
// splitting of macro arguments, C source lines of .source, file records
// across passes, and the pieces of the program frame.
#include <cstdio>
#include <fstream>

#include "assembler/run.h"
#include "assembler/statements.h"
#include "assembler/target.h"
#include "assembler_fixture.h"
#include "scratch.h"

namespace assembler_test {
namespace {

void write_file(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

class StatementTest : public AssemblerTest {
 protected:
  StatementTest() { stm8_init(a); }
};

TEST_F(StatementTest, KeywordLookupWithSizeSuffixes) {
  KeywordEntry& mac = add_keyword(a, "mac", 0, keyword_flag::MACRO);
  struct Case {
    std::string_view name;
    std::string_view keyword;  // empty: none found
    std::string_view suffix;
  };
  const Case cases[] = {
      {"ld.w", "ld", "w"},          // a mnemonic with a suffix
      {"DC.B", "dc.b", ""},         // a directive's own name
      {"xref.b", "xref.b", ""},
      {"dc.x", "", ""},             // dc is a directive: the whole name counts
      {"mac.ab", "mac", "ab"},      // two suffix characters
      {"mac.a", "mac", "a"},
      {"nosuch.w", "", ""},
      {".info", ".info", ""},
  };
  for (const Case& c : cases) {
    KeywordMatch match = lookup_statement_keyword(a, c.name);
    EXPECT_EQ(match.keyword == nullptr ? "" : match.keyword->name, c.keyword) << c.name;
    EXPECT_EQ(match.suffix, c.suffix) << c.name;
  }
  EXPECT_EQ(lookup_statement_keyword(a, "mac.ab").keyword, &mac);
}

TEST_F(StatementTest, BackslashesReachTheKeywordAMacroShadows) {
  KeywordEntry& shadow = add_keyword(a, "nop", 0, keyword_flag::MACRO);
  EXPECT_EQ(lookup_statement_keyword(a, "nop").keyword, &shadow);
  a.input.skip_shadowing = true;
  const KeywordEntry* found = lookup_statement_keyword(a, "nop").keyword;
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->has(keyword_flag::INSTRUCTION));
}

TEST_F(StatementTest, MacroArgumentsSplit) {
  struct Case {
    std::string_view text;
    bool old_syntax;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"", false, {}},
      {"   ; only a comment", false, {}},
      {"a, b ,c\n", false, {"a", "b", "c"}},
      {"a,,b", false, {"a", "", "b"}},
      {"'a,b' 'c;d'  \"e\"", false, {"a,b", "c;d", "e"}},
      {"'a' , b", false, {"a", "b"}},
      {"'kept ' x, y", false, {"kept  x", "y"}},
      {"x;y", false, {"x"}},
      {"'open", false, {"open"}},
      {"'a,b'", true, {"'a", "b'"}},
  };
  for (const Case& c : cases) {
    a.options.old_syntax = c.old_syntax ? 1 : 0;
    EXPECT_EQ(split_macro_arguments(a, c.text), c.arguments) << c.text;
  }
}

TEST_F(StatementTest, QuotedStringsInARowStartArgumentsUpTo34) {
  std::string text;
  for (int i = 0; i < 36; ++i) text += "'q' ";
  std::vector<std::string> arguments = split_macro_arguments(a, text);
  ASSERT_EQ(arguments.size(), 34u);
  EXPECT_EQ(arguments.back(), "q 'q' 'q'");
}

// A whole operand assembled in-process, messages into a scratch file.
class OperandTest : public ::testing::Test {
 protected:
  OperandTest() {
    support::set_tool_name("ca8");
    a.options.suppress_info = 1;
    errors_ = scratch_path(".err");
    a.diagnostics.output().open(errors_);
    install_keywords(a);
    stm8_init(a);
  }
  ~OperandTest() override {
    for (const std::string& path : files_) std::remove(path.c_str());
    std::remove(errors_.c_str());
  }

  std::string file(const std::string& suffix, const std::string& text) {
    std::string path = scratch_path(suffix);
    write_file(path, text);
    files_.push_back(path);
    return path;
  }
  int assemble(const std::string& source) {
    files_.push_back(std::string(name_stem(source)) + ".o");
    return assemble_operand(a, source);
  }
  std::string messages() {
    std::fflush(a.diagnostics.output().stream());
    return read_file(errors_);
  }

  Assembler a;

 private:
  std::string errors_;
  std::vector<std::string> files_;
};

TEST_F(OperandTest, AFileIncludedTwiceHasTwoRecordsFoundAgainInLaterPasses) {
  std::string include = file(".inc", "\tdc.b\t1\n\tdc.b\t300\n");
  std::string source = file(".s", "\tinclude\t\"" + include + "\"\n\tnop\n\tinclude\t\"" + include + "\"\n");
  EXPECT_EQ(assemble(source), 2);
  ASSERT_EQ(a.input.records.size(), 3u);
  EXPECT_EQ(a.input.records[1].name, include);
  EXPECT_EQ(a.input.records[2].name, include);
  // Each inclusion reports its own error line once (same text, same line).
  EXPECT_EQ(messages(), "#error ca8 " + include + ":2\tvalue too large\n");
  EXPECT_EQ(a.source_lines_read, 3);
}

TEST_F(OperandTest, ExpansionsThatBranchStopAtTheBudgetOfEachPass) {
  // Within the nesting limit, yet doubling at each level: 2^12 calls, or
  // 60 * 60 repeated lines, against a budget of 1000.
  std::string macros;
  for (int i = 1; i <= 12; ++i) {
    macros += "m" + std::to_string(i) + ":\tmacro\n";
    macros += i < 12 ? "\tm" + std::to_string(i + 1) + "\n\tm" + std::to_string(i + 1) + "\n" : "\tnop\n";
    macros += "\tendm\n";
  }
  const struct {
    std::string text;
    int line;  // of the message
  } cases[] = {
      {macros + "\tm1\n\tnop\n", 48},
      {"\trepeat\t60\n\trepeat\t60\n\tnop\n\tendr\n\tendr\n\tnop\n", 5},
  };
  std::size_t seen = 0;
  for (const auto& c : cases) {
    std::string source = file(".s", c.text);
    reset_symbols(a);
    a.input.expansion_budget = 1000;
    EXPECT_GT(assemble(source), 0) << c.text;
    std::string all = messages();
    EXPECT_EQ(all.substr(seen), "#error ca8 " + source + ":" + std::to_string(c.line) + "\texpansion limit exceeded\n");
    seen = all.size();
    // The pass ended there: the source's last line was never read.
    EXPECT_EQ(a.source_lines_read, c.line);
  }
}

TEST_F(OperandTest, ARecursionThatRanIntoTheNestingLimitIsRefusedAtOnceAfterwards) {
  // Each call of the runaway reports on its own line, but only the first
  // walks it down to the limit: three calls cost about one descent of 255
  // levels of three lines, where each walking it again cost three descents.
  std::string include = file(".inc", "");
  write_file(include, "\tnop\n\tinclude\t\"" + include + "\"\n");
  const struct {
    std::string text;
    const char* message;
    int first_line;      // of the calls
    bool first_in_file;  // the first one is reported at the include in the file
  } cases[] = {
      {"self:\tmacro\n\tnop\n\tself\n\tendm\n\tself\n\tself\n\tself\n", "macro nesting too deep", 5, false},
      // Through a repeat block in the body.
      {"self:\tmacro\n\trepeat\t2\n\tself\n\tendr\n\tendm\n\tself\n\tself\n\tself\n", "macro nesting too deep", 6, false},
      {"\tinclude\t\"" + include + "\"\n\tinclude\t\"" + include + "\"\n\tinclude\t\"" + include + "\"\n",
       "include nesting too deep", 1, true},
  };
  std::size_t seen = 0;
  for (const auto& c : cases) {
    std::string source = file(".s", c.text);
    reset_symbols(a);
    EXPECT_GT(assemble(source), 0) << c.text;
    std::string expected;
    for (int line = c.first_line; line < c.first_line + 3; ++line)
      expected += "#error ca8 " + (c.first_in_file && line == c.first_line ? include + ":2" : source + ":" + std::to_string(line)) +
                  "\t" + c.message + "\n";
    std::string all = messages();
    EXPECT_EQ(all.substr(seen), expected);
    seen = all.size();
    EXPECT_LT(a.input.expansion_spent, 1000) << c.text;
  }
  // A macro that is entered once on the way down is no runaway: only the
  // one that called itself is refused afterwards.
  std::string source = file(".s",
                            "self:\tmacro\n\tself\n\tendm\nonce:\tmacro\n\tdc.b\t1\n\tif\t\\1\n\tself\n\tendif\n\tendm\n"
                            "\tonce\t1\n\tonce\t0\n\tself\n");
  reset_symbols(a);
  EXPECT_GT(assemble(source), 0);
  EXPECT_EQ(messages().substr(seen), "#error ca8 " + source + ":10\tmacro nesting too deep\n#error ca8 " + source +
                                         ":12\tmacro nesting too deep\n");
}

TEST_F(OperandTest, CSourceLinesComeInThePassThatWritesTheListing) {
  std::string c_file = file(".c", "one\ntwo\nthree\nfour\n");
  a.listing_state.bits = listing_bit::WRITTEN;
  auto source_line = [&](const std::string& range) {
    a.input.line = "\t.source\t\"" + c_file + ":" + range + "\"\n";
    start_statement(a, a.input.line);
    skip_blanks(a);
    scan_identifier(a);
    directive_source(a);
    std::vector<std::string> lines;
    while (read_asm_line(a)) lines.push_back(a.input.line);
    return lines;
  };
  using Lines = std::vector<std::string>;
  EXPECT_EQ(source_line("2-3"), (Lines{"; 2 two\n", "; 3 three\n"}));
  EXPECT_EQ(source_line("2-3"), Lines{});        // the same range again
  EXPECT_EQ(source_line("3"), Lines{});          // the last line read
  EXPECT_EQ(source_line("3-4"), (Lines{"; 3 three\n", "; 4 four\n"}));  // rewound
  EXPECT_EQ(source_line("9-10"), Lines{});       // beyond the end
  EXPECT_EQ(a.global_line, 4);

  a.pass = 1;
  for (const char* bad : {"2-", "x", "2-3x", ""}) {
    source_line(bad);
    EXPECT_EQ(a.diagnostics.take_latched(), std::optional<std::string>("bad .source directive")) << bad;
  }
  a.input.line = "\t.source\t\"nosuch.c:1\"\n";
  start_statement(a, a.input.line);
  skip_blanks(a);
  scan_identifier(a);
  directive_source(a);
  EXPECT_EQ(a.diagnostics.take_latched(), std::optional<std::string>("can't open source nosuch.c"));
  // A directory opens for reading on some hosts but is no C source.
  a.input.line = "\t.source\t\"" + ::testing::TempDir() + ":1\"\n";
  start_statement(a, a.input.line);
  skip_blanks(a);
  scan_identifier(a);
  directive_source(a);
  EXPECT_EQ(a.diagnostics.take_latched(), "can't open source " + ::testing::TempDir());

  // Without the listing nothing happens at all.
  a.listing_state.bits = 0;
  EXPECT_EQ(source_line("1-4"), Lines{});
}

TEST_F(OperandTest, TheDriversTemporariesTurnLineDebugInformationOff) {
  std::string plain = file(".s", "\tnop\n");
  std::string temporary = file(".kz1", "\tnop\n");
  a.options.line_debug = 1;
  assemble(plain);
  EXPECT_EQ(a.options.line_debug, 1);
  assemble(temporary);
  EXPECT_EQ(a.options.line_debug, 0);
  assemble(plain);
  EXPECT_EQ(a.options.line_debug, 0);
}

TEST(ProgramFrame, NamesDatesAndIdentification) {
  EXPECT_EQ(name_stem("dir.v2/file"), "dir.v2/file");
  EXPECT_EQ(name_stem("dir.v2/file.s"), "dir.v2/file");
  EXPECT_EQ(name_stem("a.b.s"), "a.b");
  EXPECT_EQ(name_stem("noext"), "noext");

  std::tm time{};
  time.tm_mday = 2;
  time.tm_mon = 0;
  time.tm_year = 111;
  time.tm_hour = 14;
  time.tm_min = 5;
  EXPECT_EQ(format_date_text(time), " 2 Jan 2011 14:05");
  time.tm_mday = 31;
  time.tm_mon = 11;
  EXPECT_EQ(format_date_text(time), "31 Dec 2011 14:05");

  support::set_tool_name("ca8");
  Assembler a;
  EXPECT_EQ(info_identification(a), "ca8 V4.6.14:\n");
  a.options.line_debug = 1;
  a.options.full_debug = 1;
  a.options.header = "h.s";
  a.options.definitions.append("X=1");
  EXPECT_EQ(info_identification(a), "ca8 V4.6.14: -h h.s -d X=1 -xx\n");
}

}  // namespace
}  // namespace assembler_test
