// Reads text line by line, lines of any length, from a file or from a text
// in memory. The line end ("\n", or "\r\n") is removed; a last line without
// a line end keeps all its characters.
#pragma once

#include <cstdio>
#include <string>

namespace optimizer {

class LineReader {
 public:
  // Reads the open file to its end; the file stays the caller's.
  explicit LineReader(std::FILE* file) : file_(file) {}
  explicit LineReader(std::string text) : buffer_(std::move(text)) {}

  // The next line, false at the end of the input.
  bool next(std::string& line);
  // Whether the input ended in a read error rather than at its end.
  bool failed() const { return failed_; }

 private:
  bool fill();

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::string buffer_;
  std::size_t pos_ = 0;
};

}  // namespace optimizer
