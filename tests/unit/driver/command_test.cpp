/*
 * Builds the command of a pass and compares the forms it is kept in: one quoted text, a shortened
 * text for display, and the list of argument words. Quoted names go into the list whole, while
 * option text is first split into words by the quoting rules tested on their own here. Option
 * lists are appended to the same command, so their effect is checked in both the text and the
 * words. The text has a fixed limit, and passing it ends in a fatal error.
 */
#include <gtest/gtest.h>

#include "driver/pass_command.h"
#include "support/fatal.h"

namespace {

using driver::PassCommand;
using Words = std::vector<std::string>;

// Backslashes are special only in front of a quote. Two of them and a quote give one backslash and
// end the quoted part, three give a backslash and a literal quote, and elsewhere they stay as
// written. An empty pair of quotes still makes a word, but an empty text makes none.
TEST(SplitCommandWords, FollowsTheCommandLineRules) {
  struct Case {
    const char* text;
    Words words;
  };
  const Case cases[] = {
      {"  a \t b  ", {"a", "b"}},
      {"\"a b\" c", {"a b", "c"}},
      {"x\"a b\"y", {"xa by"}},
      {"\"\"", {""}},
      {"-d\"__VERS__=\\\"V4.3.6\\\"\"", {"-d__VERS__=\"V4.3.6\""}},
      {"\"C:\\inc\\\\\" next", {"C:\\inc\\", "next"}},
      {"a\\b \\\\", {"a\\b", "\\\\"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"\"open to the end", {"open to the end"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(driver::split_command_words(c.text), c.words) << c.text;
}

TEST(PassCommand, ShowsQuotedNamesAndPassesThemWhole) {
  PassCommand command("/opt/kz/", "cp8");
  // The quote inside the name is not escaped in the text, so the words can't be won back from the
  // text. The argument list has to be kept beside it.
  command.add_quoted(" -o ", "out dir/a\"b.kz1");
  command.add_options(" -dX=\"1 2\" -l");
  command.add_quoted(" ", "my src.c");
  EXPECT_EQ(command.text(), "\"/opt/kz/cp8\" -o \"out dir/a\"b.kz1\" -dX=\"1 2\" -l \"my src.c\"");
  // The shown text starts after the directory, so the quote that closes the program name stays.
  EXPECT_EQ(command.shown_text(), "cp8\" -o \"out dir/a\"b.kz1\" -dX=\"1 2\" -l \"my src.c\"");
  EXPECT_EQ(command.arguments(), (Words{"/opt/kz/cp8", "-o", "out dir/a\"b.kz1", "-dX=1 2", "-l", "my src.c"}));
}

// Without a letter, an entry gets a dash unless it starts with one or with a plus. An ampersand
// entry waits until the end and is written without an added dash, and a later one takes its place:
// "&-a", "b", "&c" gives " -b c". For the letter i the name is quoted and a final backslash
// doubled, since a single one would escape the closing quote.
TEST(AppendOptionList, WritesEachLetterAndHoldsBackAmpersandEntries) {
  struct Case {
    char letter;
    Words entries;
    const char* text;
    Words arguments;
  };
  const Case cases[] = {
      {'\0', {"xx", "-xx", "+e", "&-zz", "w3 -l"}, " -xx -xx +e -w3 -l -zz", {"-xx", "-xx", "+e", "-w3", "-l", "-zz"}},
      {'\0', {"&-a", "b", "&c"}, " -b c", {"-b", "c"}},
      {'d', {"A=1", "B"}, " -dA=1 -dB", {"-dA=1", "-dB"}},
      {'i', {"inc", "C:\\inc\\", "a b"}, " -i \"inc\" -i \"C:\\inc\\\\\" -i \"a b\"",
       {"-i", "inc", "-i", "C:\\inc\\", "-i", "a b"}},
      {'\0', {""}, " -", {"-"}},
  };
  for (const Case& c : cases) {
    support::PathList list;
    for (const std::string& entry : c.entries) list.append(entry);
    PassCommand command("", "cx");
    driver::append_option_list(command, c.letter, list);
    EXPECT_EQ(command.text().substr(4), c.text);
    Words expected{"cx"};
    expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
    EXPECT_EQ(command.arguments(), expected);
  }
}

TEST(PassCommand, RefusesTextPastTheLimit) {
  PassCommand command("", "cp8");  // "\"cp8\"": 5 characters
  // Fills the text to exactly the limit, which is still accepted. The one character after it is
  // the first to fail.
  std::string fill(driver::COMMAND_TEXT_LIMIT - 5, 'x');
  command.append_bounded(fill);
  EXPECT_EQ(command.text().size(), driver::COMMAND_TEXT_LIMIT);
  testing::internal::CaptureStderr();
  try {
    command.append_bounded("y");
    ADD_FAILURE() << "no failure";
  } catch (const support::FatalError& error) {
    EXPECT_EQ(error.status, 1);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "command line too long\n");
}

}  // namespace
