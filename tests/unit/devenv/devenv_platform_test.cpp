// Host services of the companions: libraries by full path only, module
// file names, the seeding copy that never replaces, the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "platform/library.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Names the directory after the running test, so the tests of this file don't share one, and
// clears what an earlier run may have left. Call it only from a test body: current_test_info() is
// null when no test runs.
fs::path scratch_for_test() {
  const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::path dir = fs::path(testing::TempDir()) / ("devenv_platform_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(CopyFileIfAbsent, CopiesOnceAndNeverReplaces) {
  fs::path dir = scratch_for_test();
  write(dir / "seed.ini", "[seed]\nx=1\n");
  EXPECT_TRUE(platform::copy_file_if_absent((dir / "seed.ini").string(), (dir / "copy.ini").string()));
  EXPECT_EQ(contents(dir / "copy.ini"), "[seed]\nx=1\n");

  // The target exists by now, so this second copy must return false and leave the first text in
  // place.
  write(dir / "other.ini", "other");
  EXPECT_FALSE(platform::copy_file_if_absent((dir / "other.ini").string(), (dir / "copy.ini").string()));
  EXPECT_EQ(contents(dir / "copy.ini"), "[seed]\nx=1\n");

  // Nothing to copy: no target appears.
  EXPECT_FALSE(platform::copy_file_if_absent((dir / "missing.ini").string(), (dir / "new.ini").string()));
  // A directory as the source is refused like a missing one. Both calls aim at the same target, so
  // the one check below covers both.
  EXPECT_FALSE(platform::copy_file_if_absent(dir.string(), (dir / "new.ini").string()));
  EXPECT_FALSE(fs::exists(dir / "new.ini"));
  fs::remove_all(dir);
}

TEST(CurrentDirectory, ChangesAndComesBack) {
  fs::path dir = scratch_for_test();
  std::optional<std::string> here = platform::current_directory();
  ASSERT_TRUE(here);
  EXPECT_EQ(fs::path(*here), fs::current_path());
  ASSERT_TRUE(platform::set_current_directory(dir.string()));
  // The temporary directory may be reached through a symbolic link, while the system reports the
  // resolved path, hence canonical() here.
  EXPECT_EQ(fs::path(*platform::current_directory()), fs::canonical(dir));
  EXPECT_FALSE(platform::set_current_directory((dir / "missing").string()));
  // The current directory belongs to the whole process. Going back before the removal keeps later
  // tests from running in a deleted directory.
  ASSERT_TRUE(platform::set_current_directory(*here));
  fs::remove_all(dir);
}

TEST(LoadLibrary, OnlyByFullPath) {
  fs::path dir = scratch_for_test();
  // Puts a loadable library into what becomes the current directory, so the null below comes from
  // the bare name and not from a missing file.
  fs::copy_file(ASMKEYS_PATH, dir / "ASMKEYS.DLL");
  fs::path here = fs::current_path();
  fs::current_path(dir);
  // A bare name is never searched for, not even in the current directory.
  EXPECT_EQ(platform::load_library("ASMKEYS.DLL"), nullptr);
  fs::current_path(here);

  platform::ModuleHandle library = platform::load_library((dir / "ASMKEYS.DLL").string());
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(platform::module_file_name(library), (dir / "ASMKEYS.DLL").string());
  // One name the library exports and one it doesn't: an absent symbol gives null.
  EXPECT_NE(platform::find_library_symbol(library, "isMnemonic"), nullptr);
  EXPECT_EQ(platform::find_library_symbol(library, "ZuvaWinMain"), nullptr);
  platform::free_library(library);

  EXPECT_EQ(platform::load_library((dir / "missing.dll").string()), nullptr);
  fs::remove_all(dir);
}

TEST(ModuleFileName, OwnModuleIsTheProgram) {
  EXPECT_EQ(platform::module_file_name(platform::own_module_handle()), platform::own_program_path());
  EXPECT_FALSE(platform::own_program_path().empty());
  // A null handle gives an empty name, not the program's own path.
  EXPECT_EQ(platform::module_file_name(nullptr), "");
}

TEST(WindowsDirectory, NoneOnThisHost) { EXPECT_FALSE(platform::windows_directory()); }

}  // namespace
