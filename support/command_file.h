// Command files: the words of a text file. Single or double quotes enclose a
// word with blanks (no escapes); "#" at the start of a word begins a comment.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace support {

// A line is accepted when its text with its line end is at most this long.
inline constexpr std::size_t COMMAND_LINE_LIMIT = 10238;

struct CommandFile {
  std::vector<std::string> words;     // in file order
  std::optional<std::string> error;   // why nothing was read
};

CommandFile read_command_file(const std::string& path);

}  // namespace support
