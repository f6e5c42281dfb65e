// The message stream of cp8, cg8 and ca8: standard error, or the file named
// with "+e". The file is created at the start of a run; at the end it is
// removed when no error was reported, else kept and named on standard error.
#pragma once

#include <cstdio>
#include <string>

namespace support {

class ErrorFile {
 public:
  ErrorFile() = default;
  ErrorFile(const ErrorFile&) = delete;
  ErrorFile& operator=(const ErrorFile&) = delete;
  ~ErrorFile();

  // Creates the "+e" file; false when it cannot be created (the stream then
  // stays standard error).
  bool open(const std::string& path);
  bool is_file() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }

  // Where messages go: the error file, else standard error.
  std::FILE* stream() const { return file_ != nullptr ? file_ : stderr; }
  void write(std::string_view text) const;

  // Ends the run's messages. With a file: closes it; with errors writes
  // "errors reported in %s\n" on standard error and keeps it, else removes it.
  // Returns the exit status: 1 with errors, else 0.
  int finish(bool errors);

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool removable_ = false;
};

}  // namespace support
