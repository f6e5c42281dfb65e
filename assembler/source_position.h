// Where a message, a first reference or a definition points: a file name
// and a line. File names are interned once per run so that symbols can keep
// a small number instead of a copy of the name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace assembler {

// No file: messages then name "command_line" and line 0.
inline constexpr int NO_FILE = -1;

struct SourcePosition {
  int file = NO_FILE;
  std::int32_t line = 0;
};

class FileNames {
 public:
  // The number of a name, adding it on first use.
  int intern(std::string_view name);
  // The name of a number; "command_line" for NO_FILE.
  std::string_view name(int file) const;

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> numbers_;
};

}  // namespace assembler
