// The output of a run: the intermediate-code file or the preprocessed text,
// in the "-o" file or on standard output. A file disappears unless the run
// reaches its end, so a fatal error or an interrupt never leaves a partly
// written output behind.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "support/output_file.h"

namespace parser {

class UnitOutput {
 public:
  // Creates the "-o" file: binary for intermediate code, text otherwise.
  bool create(const std::string& path, bool binary) { return file_.create(path, binary); }
  void use_standard_output() { standard_output_ = true; }

  bool is_open() const { return standard_output_ || file_.is_open(); }
  bool is_file() const { return file_.is_open(); }
  // The file's name, or "standard output".
  std::string name() const { return standard_output_ ? "standard output" : file_.path(); }
  std::FILE* stream() const { return standard_output_ ? stdout : file_.file(); }

  void write(std::string_view text);
  void put(char c);

  // Ends the output at the end of the run: the file is closed and kept,
  // standard output flushed. False when a write failed; a file is then
  // removed.
  bool finish();

 private:
  support::OutputFile file_;
  bool standard_output_ = false;
};

}  // namespace parser
