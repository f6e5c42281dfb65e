#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support/command_file.h"

namespace {

class CommandFileTest : public testing::Test {
 protected:
  std::string write(const std::string& content) {
    std::ofstream(path_, std::ios::binary) << content;
    return path_;
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::string path_ = testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + ".kzf";
};

TEST_F(CommandFileTest, WordsQuotesAndComments) {
  struct Case {
    std::string content;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"'a b' c\n", {"a b", "c"}},
      {"\"x\"y\n", {"x", "y"}},
      {"-i inc # comment 'unmatched\n\n   \n-l", {"-i", "inc", "-l"}},
      {"a#b #c\n", {"a#b"}},
      {"\"#not a comment\"\r\n-x\r\n", {"#not a comment", "-x"}},
      {"\"\" x\n", {"", "x"}},
  };
  for (const Case& c : cases) {
    support::CommandFile file = support::read_command_file(write(c.content));
    EXPECT_FALSE(file.error) << *file.error;
    EXPECT_EQ(file.words, c.words) << c.content;
  }
}

TEST_F(CommandFileTest, Failures) {
  EXPECT_EQ(*support::read_command_file(write("# only\n\n")).error, "no command found in " + path_);
  EXPECT_EQ(*support::read_command_file(write("a\n'b c\n")).error, "unmatched ' in: 'b c\n");
  EXPECT_EQ(*support::read_command_file(write("\"open")).error, "unmatched \" in: \"open");
  EXPECT_EQ(*support::read_command_file(path_ + ".none").error, "can't open file " + path_ + ".none");
  // A directory opens on some hosts and reads as nothing: still not a file
  // without words.
  std::filesystem::create_directory(path_ + ".dir");
  EXPECT_EQ(*support::read_command_file(path_ + ".dir").error, "can't open file " + path_ + ".dir");
  std::filesystem::remove(path_ + ".dir");
#ifdef __linux__
  // A file that opens but fails to read (its first page is not mapped) is
  // an error, not an empty file.
  EXPECT_EQ(*support::read_command_file("/proc/self/mem").error, "can't read file /proc/self/mem");
#endif
}

TEST_F(CommandFileTest, LineLengthBoundary) {
  // A line is accepted when its text and line end are at most 10238
  // characters; a CR before the LF does not count.
  std::string ok(10237, 'a');
  EXPECT_FALSE(support::read_command_file(write("x\n" + ok + "\n")).error);
  EXPECT_FALSE(support::read_command_file(write("x\n" + ok + "\r\n")).error);
  EXPECT_FALSE(support::read_command_file(write(ok + "a")).error);   // last line, no line end
  EXPECT_EQ(*support::read_command_file(write("x\n" + ok + "a\n")).error, "line 2 too long in file " + path_);
  EXPECT_EQ(*support::read_command_file(write(ok + "aa")).error, "line 1 too long in file " + path_);
}

}  // namespace
