// The make-dependency line of cp8 and ca8 (-md): the target and ":", then
// every file read, once per name, wrapped with " \\" before a name that
// would pass column 78, and a newline at the end. The target is written
// with the first file: a source that cannot be opened gives no line at all,
// which make would take for a rule of a target without prerequisites.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace support {

class DependencyLine {
 public:
  static constexpr std::size_t WIDTH = 78;

  // Writes to out. With names_without_directory (cp8's -xp) each name is
  // shown without its directory; names still count as distinct by their
  // full spelling, so one header found in two directories appears twice.
  explicit DependencyLine(std::FILE* out, bool names_without_directory = false)
      : out_(out), bare_names_(names_without_directory) {}

  // Begins the line with the target and ":", written with the first name.
  void start(std::string_view target);
  // Adds a file by the name it was opened with; a name already on the line
  // is left out.
  void add(std::string_view name);
  // Ends the line, when anything was written on it. The line may be
  // started again afterwards; the names seen are forgotten.
  void finish();

 private:
  void write(std::string_view text);

  std::FILE* out_;
  bool bare_names_;
  std::optional<std::string> target_;  // not written yet
  std::size_t column_ = 0;
  bool open_ = false;
  std::unordered_set<std::string> seen_;
};

}  // namespace support
