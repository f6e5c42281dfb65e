// Small chunks for the tests of the optimizer: read from a list of lines,
// looked at line by line, and written back in the same short form.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "optimizer/optimizer.h"

namespace optimizer::testing {

// Assembly text from short lines: a label ("L2:", "FL:") stands as it is,
// a line beginning with ";" or "\t" too; any other line is an instruction
// and gets its leading tab ("ld a,#1").
inline std::string assembly(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    if (!(line.ends_with(':') || line.starts_with(';') || line.starts_with('\t'))) text += '\t';
    text += line;
    text += '\n';
  }
  return text;
}

// Reads the first chunk of the text and builds its label references.
inline void read_chunk(Optimizer& optimizer, const std::string& text) {
  LineReader input(text);
  ASSERT_GT(optimizer.read_function_chunk(input), 0u);
  optimizer.build_label_references();
}

// A line in the short form: "ld a,#1", "ret", "L2:", or a text line as it is.
inline std::string describe(const LineNode& line) {
  if (!line.is_instruction() || line.is_bare_call()) return line.text;
  std::string text(line.mnemonic());
  if (!line.text.empty()) text += ' ' + line.text;
  return text;
}

// The first line of the chunk with that short form, or null.
inline LineNode* find_line(const Optimizer& optimizer, std::string_view description) {
  for (LineNode* line = optimizer.chunk.head(); line != nullptr; line = line->next)
    if (describe(*line) == description) return line;
  return nullptr;
}

// The lines of the chunk in short form, one a line.
inline std::string lines_of(const Optimizer& optimizer) {
  std::string text;
  for (const LineNode* line = optimizer.chunk.head(); line != nullptr; line = line->next) text += describe(*line) + '\n';
  return text;
}

}  // namespace optimizer::testing
