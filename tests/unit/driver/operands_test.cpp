/*
 * Takes source operands and the driver's own path apart, and follows the two temporary files from
 * their names to their removal. The splitting functions leave their results in the Driver passed
 * to them. Temporaries needs its calls in order: next_stem is set, choose picks names in a
 * directory, create makes the files and may move on to another stem, and remove or the destructor
 * deletes them. Scripted stems make the names predictable. The directory itself comes from an
 * option or the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "driver/driver.h"
#include "support/output_file.h"

namespace {

using driver::SourceKind;

// The extension decides in either letter case, all_c and all_assembly override it, and all_c wins
// when both are set. Even then the last path component needs a dot with something before it:
// "prog", ".c" and "src.c/prog" stay unknown, while "k." is accepted under all_c.
TEST(ClassifySourceFile, TakesTheKindFromTheFileNamesExtension) {
  struct Case {
    const char* operand;
    int all_c, all_assembly;
    SourceKind kind;
    const char* stem;
    const char* ext;
    const char* base;
  };
  const Case cases[] = {
      {"x.c", 0, 0, SourceKind::c_source, "x", ".c", "x"},
      {"C:\\SRC\\M.C", 0, 0, SourceKind::c_source, "C:\\SRC\\M", ".C", "M"},
      {"dir/a.b.p", 0, 0, SourceKind::preprocessed, "dir/a.b", ".p", "a.b"},
      {"k.Sx", 0, 0, SourceKind::assembly, "k", ".Sx", "k"},
      {"k.h", 0, 0, SourceKind::unknown, "", "", ""},
      {"k.", 0, 0, SourceKind::unknown, "", "", ""},
      {"k.", 1, 0, SourceKind::c_source, "k", ".", "k"},
      {"k.c", 0, 1, SourceKind::assembly, "k", ".c", "k"},
      {"k.s", 1, 1, SourceKind::c_source, "k", ".s", "k"},
      {"prog", 1, 0, SourceKind::unknown, "", "", ""},
      {".c", 1, 0, SourceKind::unknown, "", "", ""},
      {"dir/.c", 0, 0, SourceKind::unknown, "", "", ""},
      {"src.c/prog", 1, 0, SourceKind::unknown, "", "", ""},
      {"src.d\\x", 1, 0, SourceKind::unknown, "", "", ""},
  };
  for (const Case& c : cases) {
    // A new Driver for each case, so the empty names expected for an unknown kind can't be hidden
    // by those of the case before.
    driver::Driver d;
    d.options.all_c = c.all_c;
    d.options.all_assembly = c.all_assembly;
    EXPECT_EQ(driver::classify_source_file(d, c.operand), c.kind) << c.operand;
    EXPECT_EQ(d.names.stem, c.stem) << c.operand;
    EXPECT_EQ(d.names.ext, c.ext) << c.operand;
    EXPECT_EQ(d.names.base, c.base) << c.operand;
  }
}

// Either slash ends the directory, which keeps its last separator. The base name stops at the
// first dot, so "kz8.test.exe" gives "kz8" and ".hidden" gives nothing. The base of a source file
// differs: it loses only the last extension, and "a.b.p" gives "a.b".
TEST(SplitDriverPath, GivesDirectoryAndBaseName) {
  struct Case {
    const char* path;
    const char* directory;
    const char* base;
  };
  const Case cases[] = {
      {"/opt/kz/bin/kz8", "/opt/kz/bin/", "kz8"},
      {"C:\\KZ\\KZ8.EXE", "C:\\KZ\\", "KZ8"},
      {"c:/kz\\kz8.test.exe", "c:/kz\\", "kz8"},
      {"kz8", "", "kz8"},
      {"/bin/.hidden", "/bin/", ""},
  };
  for (const Case& c : cases) {
    driver::Driver d;
    driver::split_driver_path(d, c.path);
    EXPECT_EQ(d.directory, c.directory) << c.path;
    EXPECT_EQ(d.base, c.base) << c.path;
  }
}

// Gives each test an empty directory named after it. The tests rely on that when they take
// is_empty as proof that the files are gone.
class TemporariesTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("kz8_temporaries_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Stems handed out in turn.
  std::function<std::string()> stems(std::vector<std::string> list) {
    // The counter is shared because a std::function copies its callable, and the copies must go on
    // in one sequence. The list starts again at its end. It must not be empty, as the index is
    // taken modulo its size.
    auto next = std::make_shared<std::size_t>(0);
    return [list, next] { return list[(*next)++ % list.size()]; };
  }

  std::filesystem::path dir_;
};

TEST_F(TemporariesTest, MakesNewFilesAndPassesOverNamesThatExist) {
  // Only the second name of the stem "sa." is taken. So create() makes sa.kz1, fails on sa.kz2 and
  // has to take the first file back before it tries "sb.".
  std::ofstream(dir_ / "sa.kz2") << "someone else's";
  driver::Temporaries temporaries;
  temporaries.next_stem = stems({"sa.", "sb."});
  temporaries.choose(dir_.string());
  // choose() only forms the names, with the stem bringing its own dot. They can still change in
  // create(), so they are final only after it has succeeded.
  EXPECT_EQ(temporaries.first(), dir_.string() + "/sa.kz1");
  ASSERT_TRUE(temporaries.create());
  EXPECT_EQ(temporaries.first(), dir_.string() + "/sb.kz1");
  EXPECT_EQ(temporaries.second(), dir_.string() + "/sb.kz2");
  EXPECT_TRUE(std::filesystem::exists(temporaries.first()));
  EXPECT_TRUE(std::filesystem::exists(temporaries.second()));
  // The one made for the colliding stem is gone; the other program's file stays.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "sa.kz1"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "sa.kz2"));

  temporaries.remove();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "sb.kz1"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "sb.kz2"));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "sa.kz2"));
}

TEST_F(TemporariesTest, NeverWritesThroughAPlantedLink) {
  // The link points to nothing, so a check that follows links would call the name free, and a
  // plain open for writing would create the target. The name itself must count as taken.
  std::filesystem::create_symlink(dir_ / "target", dir_ / "sa.kz1");
  driver::Temporaries temporaries;
  temporaries.next_stem = stems({"sa.", "sb."});
  temporaries.choose(dir_.string());
  ASSERT_TRUE(temporaries.create());
  EXPECT_EQ(temporaries.first(), dir_.string() + "/sb.kz1");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "target"));
}

TEST_F(TemporariesTest, RemovesItsFilesWhenDestroyedAndReportsWhatFails) {
  {
    // The block ends the object's life with its files still on disk, which leaves their removal to
    // the destructor.
    driver::Temporaries temporaries;
    temporaries.next_stem = stems({"sc."});
    temporaries.choose(dir_.string());
    ASSERT_TRUE(temporaries.create());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "sc.kz1"));
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_));

  driver::Temporaries missing;
  missing.next_stem = stems({"sd."});
  missing.choose((dir_ / "no such dir").string());
  // A missing directory is no name collision, so another stem would not help. create() gives up
  // and keeps the name it failed on for the message.
  EXPECT_FALSE(missing.create());
  EXPECT_EQ(missing.failed_name(), (dir_ / "no such dir").string() + "/sd.kz1");
}

TEST_F(TemporariesTest, AreRemovedByTheInterrupt) {
  driver::Temporaries temporaries;
  temporaries.next_stem = stems({"se."});
  temporaries.choose(dir_.string());
  // From here on the files are also on the list that remove_pending_files() works through. The
  // object is still alive then, and its destructor later finds them already gone.
  ASSERT_TRUE(temporaries.create());
  // What the interrupt handler does between two passes.
  support::remove_pending_files();
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

// The steps build on each other, because the environment belongs to the whole process: each one
// adds a source that ranks above those before it, or an empty value that must be passed over.
TEST(TemporaryDirectory, OptionThenKztempThenTmpEmptyOnesSkipped) {
  driver::DriverOptions options;
  ::unsetenv("KZTEMP");
  ::unsetenv("TMP");
  // With no source set there is no built-in directory to fall back on, and the caller has to
  // handle the empty result.
  EXPECT_EQ(driver::temporary_directory(options), std::nullopt);
  ::setenv("TMP", "tmpdir", 1);
  EXPECT_EQ(driver::temporary_directory(options), "tmpdir");
  ::setenv("KZTEMP", "", 1);
  EXPECT_EQ(driver::temporary_directory(options), "tmpdir");
  ::setenv("KZTEMP", "kzdir", 1);
  EXPECT_EQ(driver::temporary_directory(options), "kzdir");
  // An empty -t is no directory either (it would put the files in the root).
  options.temporary_directory = "";
  EXPECT_EQ(driver::temporary_directory(options), "kzdir");
  options.temporary_directory = "optdir";
  EXPECT_EQ(driver::temporary_directory(options), "optdir");
  ::unsetenv("KZTEMP");
  ::unsetenv("TMP");
}

}  // namespace
