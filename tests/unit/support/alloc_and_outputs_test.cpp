/*
 * Checks linked allocation, and files whose survival on disk depends on how they are finished. An
 * output file disappears with its object unless keep is called, while an error file stays only if
 * finish is told of errors. The tests look at the file system after each step, so scopes matter: a
 * closing brace runs the destructor under test. Device files and the comparison of paths by
 * identity follow at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "support/alloc.h"
#include "support/output_file.h"

namespace {

struct Link {
  Link* next;
  int value;
};

TEST(CheckedAlloc, FirstWordHoldsTheLinkAndChainsFreeLinkByLink) {
  Link* head = nullptr;
  for (int i = 0; i < 3; ++i) {
    head = static_cast<Link*>(support::checked_alloc(sizeof(Link), head));
    head->value = i;
  }
  EXPECT_EQ(head->value, 2);
  EXPECT_EQ(head->next->next->value, 0);
  // A size of zero still yields room for the link, which is copied out with memcpy because the
  // block has no type of its own.
  void* small = support::checked_alloc(0, head);   // at least a pointer wide
  void* stored;
  std::memcpy(&stored, small, sizeof stored);
  EXPECT_EQ(stored, head);
  // This block points to head but nothing points to it, so the loop over the chain would not reach
  // it.
  std::free(small);
  while (head != nullptr) head = static_cast<Link*>(support::free_then_next(head, head->next));
}

TEST(OutputFile, RemovedUnlessKept) {
  std::string path = testing::TempDir() + "output_file_test.txt";
  {
    support::OutputFile out;
    ASSERT_TRUE(out.create(path));
    out.write("half");
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  {
    support::OutputFile out;
    ASSERT_TRUE(out.create(path));
    out.print("%d\n", 42);
    EXPECT_TRUE(out.keep());
  }
  // Three bytes are "42" and the newline, so the kept file has its full content on disk.
  EXPECT_EQ(std::filesystem::file_size(path), 3u);
  {
    // The path still exists from the scope before. The file is removed while the object is open,
    // and its destructor then runs with the file already gone.
    support::OutputFile pending;
    ASSERT_TRUE(pending.create(path));
    support::remove_pending_files();   // what the interrupt does
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(support::OutputFile().create("/nonexistent-dir/x"));
}

}  // namespace

#include "support/error_file.h"

namespace {

TEST(ErrorFile, RemovedWithoutErrorsKeptAndNamedWithErrors) {
  std::string path = testing::TempDir() + "error_file_test.err";
  {
    support::ErrorFile errors;
    ASSERT_TRUE(errors.open(path));
    EXPECT_EQ(errors.finish(false), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  support::ErrorFile errors;
  ASSERT_TRUE(errors.open(path));
  errors.write("#error x\n");
  // Capturing has to begin before finish, which prints the message itself.
  testing::internal::CaptureStderr();
  EXPECT_EQ(errors.finish(true), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "errors reported in " + path + "\n");
  // The nine bytes of "#error x" and its newline are on disk once finish returns, though the
  // object still lives.
  EXPECT_EQ(std::filesystem::file_size(path), 9u);
  std::filesystem::remove(path);
}

}  // namespace

namespace {

// A device or pipe named as an output is written to but never removed, even
// when writing fails or no error was reported.
TEST(OutputFile, SpecialFilesAreNeverRemoved) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  {
    support::OutputFile out;
    ASSERT_TRUE(out.create("/dev/full"));
    // Writes to /dev/full fail for lack of space. This much text exceeds a usual output buffer, so
    // the failure may come during the write, before keep is called, and keep still has to report
    // it.
    out.write(std::string(70000, 'x'));
    EXPECT_FALSE(out.keep());   // the write failed
  }
  EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  {
    support::OutputFile out;
    ASSERT_TRUE(out.create("/dev/null"));
    support::remove_pending_files();
  }
  support::ErrorFile errors;
  ASSERT_TRUE(errors.open("/dev/null"));
  EXPECT_EQ(errors.finish(false), 0);
  EXPECT_TRUE(std::filesystem::exists("/dev/null"));
}

TEST(SameFile, ByIdentityNotBySpelling) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / "kz_same_file";
  // Leftovers of an interrupted run would make create_symlink throw, as it does not replace an
  // existing name.
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  std::FILE* file = std::fopen((dir / "a.s").string().c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  fs::create_symlink(dir / "a.s", dir / "link.s");
  const std::string a = (dir / "a.s").string();
  struct Case {
    std::string other;
    bool same;
  };
  const Case cases[] = {
      {a, true},
      {(dir / "sub" / ".." / "a.s").string(), true},
      {(dir / "link.s").string(), true},
      {(dir / "b.s").string(), false},   // no such file
      {(dir / "sub").string(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(support::same_file(c.other, a), c.same) << c.other;
  // Even equal spellings do not match when no file exists, since there is no identity to compare.
  EXPECT_FALSE(support::same_file((dir / "b.s").string(), (dir / "b.s").string()));
  fs::remove_all(dir);
}

}  // namespace
