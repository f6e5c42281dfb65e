#include "fuzz_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "support/fatal.h"

namespace fuzz {

namespace {

// The folder lives as long as the process and goes with it.
struct WorkFolder {
  std::string path;
  WorkFolder() {
    std::error_code ignored;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : std::filesystem::temp_directory_path();
    // A fresh name, so that fuzzing processes side by side never share it.
    std::random_device random;
    std::filesystem::path made;
    do made = base / ("kzfuzz." + std::to_string(random()));
    while (!std::filesystem::create_directory(made));
    path = made.string();
  }
  ~WorkFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
};

}  // namespace

const std::string& work_folder() {
  static const WorkFolder folder;
  return folder.path;
}

std::string write_input(const std::string& name, std::span<const std::uint8_t> bytes) {
  std::string path = work_folder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

int run_tool(const std::function<int(const std::vector<std::string>&)>& body,
             std::vector<std::string> arguments) {
  int status = support::run_tool([&] { return body(arguments); });
  // Nothing of one input may reach the next: outputs, listings, error files.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(work_folder(), ignored)) {
    if (entry.path().filename().string().rfind("in.", 0) != 0) std::filesystem::remove_all(entry.path(), ignored);
  }
  return status;
}

}  // namespace fuzz
