// Path lists: ordered lists of texts with a fixed capacity that their owner
// can grow, used for list options (">" entries) and include searches.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class PathList {
 public:
  static constexpr std::size_t DEFAULT_CAPACITY = 128;

  explicit PathList(std::size_t capacity = DEFAULT_CAPACITY) : capacity_(capacity) {}

  std::size_t capacity() const { return capacity_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::size_t free_slots() const { return capacity_ - entries_.size(); }
  bool full() const { return entries_.size() >= capacity_; }

  // Appends at the end of the order; the caller has checked for a free slot.
  void append(std::string entry) { entries_.push_back(std::move(entry)); }
  // Doubles the capacity; the order is unchanged.
  void grow() { capacity_ *= 2; }
  // Appends, growing first when the list is full.
  void append_growing(std::string entry) {
    if (full()) grow();
    append(std::move(entry));
  }

  // Entries in the order they were appended.
  const std::vector<std::string>& entries() const { return entries_; }
  std::vector<std::string>& entries() { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  const std::string& operator[](std::size_t i) const { return entries_[i]; }

 private:
  std::size_t capacity_;
  std::vector<std::string> entries_;
};

bool is_path_separator(char c);
// Position of the last "\\" or "/", or npos.
std::size_t last_path_separator(std::string_view text);

// Appends the entries of an environment variable, separated by ";" (and on
// POSIX also by ":"); an entry loses one trailing "\\". A full list ends
// the run with "too many pathnames".
void add_env_paths(PathList& list, const char* variable);

// The usable directories among the candidates, in order: directories as
// they are, and the words of the path-list files among them.
PathList build_directory_list(PathList& candidates, std::size_t capacity = PathList::DEFAULT_CAPACITY);

// Appends the words of a path-list file, growing the list as needed.
void add_paths_from_file(PathList& list, const std::string& path);

}  // namespace support
