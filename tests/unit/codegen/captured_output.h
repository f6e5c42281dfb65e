// The text a generator writes, captured in a temporary file for the tests.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "codegen/generator.h"
#include "codegen/output/formatter.h"

namespace codegen {

class CapturedOutput {
 public:
  explicit CapturedOutput(Generator& g) : g_(g), file_(std::tmpfile()) {
    if (file_ == nullptr) throw std::runtime_error("no temporary file");
    g_.output.sink = file_;
  }
  ~CapturedOutput() { std::fclose(file_); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // Everything written since the last call.
  std::string take() {
    flush_output(g_);
    std::string all;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) all += static_cast<char>(c);
    std::string fresh = all.substr(seen_);
    seen_ = all.size();
    return fresh;
  }

 private:
  Generator& g_;
  std::FILE* file_;
  std::size_t seen_ = 0;
};

}  // namespace codegen
