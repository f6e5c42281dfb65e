// Scratch files for the parser's unit tests: one directory per test, so
// that tests can run in parallel.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace parser_test {

// What body wrote to standard error.
template <typename Body>
std::string captured_stderr(Body body) {
  testing::internal::CaptureStderr();
  body();
  return testing::internal::GetCapturedStderr();
}

class Scratch {
 public:
  Scratch() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // A short random part keeps apart the runs of other build trees on
    // the same machine (short: some tests print these paths in lines of
    // limited width).
    char tag[8];
    std::snprintf(tag, sizeof tag, "%04x", static_cast<unsigned>(std::random_device{}() & 0xFFFF));
    root_ = std::filesystem::path(testing::TempDir()) /
            (std::string("cp8") + tag + "." + info->test_suite_name() + "." + info->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~Scratch() { std::filesystem::remove_all(root_); }

  // The path of a file or directory under the scratch directory.
  std::string path(const std::string& leaf) const { return (root_ / leaf).string(); }

  std::string write(const std::string& leaf, const std::string& text) const {
    std::filesystem::path file = root_ / leaf;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
  }

  std::string directory(const std::string& leaf) const {
    std::filesystem::create_directories(root_ / leaf);
    return path(leaf);
  }

  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path root_;
};

}  // namespace parser_test
