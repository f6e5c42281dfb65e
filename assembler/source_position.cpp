/*
 * Each name's number is its index in names_, and numbers_ maps the name back to it; no entry is
 * ever removed, so a number stays valid.
 */
#include "assembler/source_position.h"

namespace assembler {

int FileNames::intern(std::string_view name) {
  auto found = numbers_.find(std::string(name));
  if (found != numbers_.end()) return found->second;
  int number = static_cast<int>(names_.size());
  names_.emplace_back(name);
  numbers_.emplace(names_.back(), number);
  return number;
}

std::string_view FileNames::name(int file) const {
  // Covers both NO_FILE and numbers never given out.
  if (file < 0 || static_cast<std::size_t>(file) >= names_.size()) return "command_line";
  return names_[static_cast<std::size_t>(file)];
}

}  // namespace assembler
