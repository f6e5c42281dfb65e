// Output files that disappear unless kept.
//
// An OutputFile creates its file and removes it again when destroyed, unless
// keep() was called after a successful run. While it exists its path is also
// in a small registry that the interrupt and the out-of-memory exit empty, so
// no ending of a run leaves a half-written file that looks good.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace support {

// Registry of paths to remove when the run ends abnormally. The strings are
// owned by the caller and must stay valid until unregistered.
void register_pending_removal(const char* path);
void unregister_pending_removal(const char* path);
// Removes every registered file; safe inside the interrupt handler.
void remove_pending_files();

// True when path names no file yet or a regular file: an output that may be
// removed again. Devices, pipes and other special files never are.
bool is_removable_output(const std::string& path);

// True when both names lead to one existing file, whatever their spelling
// (links and relative names included): an output of that name would
// overwrite the input. Names of files that do not exist are never the same.
bool same_file(const std::string& a, const std::string& b);

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Creates (or truncates) the file. False when it cannot be created.
  bool create(std::string path, bool binary = false);
  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  std::FILE* file() const { return file_; }

  void write(std::string_view text);
  void put(char c);
  [[gnu::format(printf, 2, 3)]] void print(const char* fmt, ...);

  // Flushes and closes; false when a write failed on the way.
  bool close();
  // Closes (when open) and keeps the file; returns false when a write failed,
  // in which case the file is removed instead.
  bool keep();
  // Closes and removes the file now.
  void discard();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool registered_ = false;
  bool write_failed_ = false;
};

}  // namespace support
