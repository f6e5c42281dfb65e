/*
 * Checks how path lists are filled from an environment variable, from directory candidates and
 * from files of paths, and how separators are found. The fixture gives each of its tests its own
 * directory tree with "inc" and "lib", since building a directory list looks at the real file
 * system. The environment variable is shared by the whole process, so teardown clears it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/fatal.h"
#include "support/path_list.h"

namespace fs = std::filesystem;

namespace {

class PathListTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(testing::TempDir()) / (std::string("pathlist.") + testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left under the same test name.
    fs::remove_all(root_);
    fs::create_directories(root_ / "inc");
    fs::create_directories(root_ / "lib");
  }
  void TearDown() override {
    fs::remove_all(root_);
    unsetenv("KZTESTPATH");
  }
  std::string p(const std::string& leaf) { return (root_ / leaf).string(); }
  fs::path root_;
};

TEST_F(PathListTest, EnvironmentEntriesSplitAtSeparators) {
  // ";" divides entries, and on POSIX so does ":". An entry loses one
  // trailing "\\", never a "/". (The Windows build splits only at ";": its
  // wine tests give KZ8 a drive name.)
  struct Case {
    const char* value;
    std::vector<std::string> entries;
  };
  // Each separator adds one entry, empty ones included: ":" yields two empty entries and a set but
  // empty variable yields one. An unset variable, tested below, adds none.
  const Case cases[] = {
      {"/inc\\;;/lib;x/", {"/inc", "", "/lib", "x/"}},
      {"/inc:/lib\\::x/;y", {"/inc", "/lib", "", "x/", "y"}},
      {":", {"", ""}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    setenv("KZTESTPATH", c.value, 1);
    support::PathList list;
    support::add_env_paths(list, "KZTESTPATH");
    EXPECT_EQ(list.entries(), c.entries) << c.value;
  }
  support::PathList untouched;
  support::add_env_paths(untouched, "KZTESTPATH_UNSET");
  EXPECT_TRUE(untouched.empty());
}

TEST_F(PathListTest, EnvironmentOverflowEndsTheRun) {
  setenv("KZTESTPATH", "a;b:c", 1);
  // Two slots for three entries, so the third one, "c", triggers the error.
  support::PathList list(2);
  testing::internal::CaptureStderr();
  EXPECT_THROW(support::add_env_paths(list, "KZTESTPATH"), support::FatalError);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "too many pathnames\n");
}

TEST_F(PathListTest, DirectoryListKeepsUsableEntriesInOrder) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // list is read.
  std::ofstream(p("paths.lst")) << p("lib") << " " << p("paths.lst") << "\n";
  support::PathList candidates;
  // The candidates cover each outcome in turn: a directory losing its trailing slash, an empty and
  // a missing entry being dropped, a regular file replaced by the words in it, and "/" keeping its
  // only slash.
  for (std::string entry : {p("inc") + "/", std::string(), p("missing"), p("paths.lst"), std::string("/")})
    candidates.append(entry);
  support::PathList dirs = support::build_directory_list(candidates);
  // The path-list file adds its words unchecked, itself included.
  EXPECT_EQ(dirs.entries(), (std::vector<std::string>{p("inc"), p("lib"), p("paths.lst"), "/"}));
}

TEST_F(PathListTest, DirectoryListGrowsPast128) {
  support::PathList candidates(200);
  // Even indexes add "lib" and odd ones "inc", so repeated directories must be kept to reach 130,
  // and entry 129 is "inc".
  for (int i = 0; i < 130; ++i) candidates.append(p(i % 2 ? "inc" : "lib"));
  support::PathList dirs = support::build_directory_list(candidates, 128);
  EXPECT_EQ(dirs.size(), 130u);
  EXPECT_EQ(dirs.capacity(), 256u);
  EXPECT_EQ(dirs[129], p("inc"));
}

TEST_F(PathListTest, PathListFileMessages) {
  // Missing and empty files say nothing; other failures are shown.
  std::ofstream(p("empty.lst")) << "# nothing\n";
  std::ofstream(p("bad.lst")) << "'open\n";
  support::PathList list;
  // One capture spans all three calls, so the exact match also proves that the first two print
  // nothing.
  testing::internal::CaptureStderr();
  support::add_paths_from_file(list, p("none.lst"));
  support::add_paths_from_file(list, p("empty.lst"));
  support::add_paths_from_file(list, p("bad.lst"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unmatched ' in: 'open\n\n");
  EXPECT_TRUE(list.empty());
}

TEST(PathSeparators, Both) {
  EXPECT_TRUE(support::is_path_separator('/'));
  EXPECT_TRUE(support::is_path_separator('\\'));
  // Both kinds count: the slash at index 3 wins over the backslash at index 1.
  EXPECT_EQ(support::last_path_separator("a\\b/c"), 3u);
  EXPECT_EQ(support::last_path_separator("abc"), std::string_view::npos);
}

}  // namespace
