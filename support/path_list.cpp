/*
 * Fills path lists from environment variables and path-list files, and reduces candidates to
 * directories. build_directory_list keeps directories, reads regular files through
 * add_paths_from_file and drops everything else. Variables stop the run at a full list, while the
 * other two paths grow it.
 */
#include "support/path_list.h"

#include "platform/platform.h"
#include "support/command_file.h"
#include "support/fatal.h"

namespace support {

bool is_path_separator(char c) { return c == '\\' || c == '/'; }

std::size_t last_path_separator(std::string_view text) { return text.find_last_of("\\/"); }

void add_env_paths(PathList& list, const char* variable) {
  std::optional<std::string> value = platform::get_environment(variable);
  if (!value) return;
  // rest and entry are views into value, which must live through the loop.
  std::string_view rest = *value;
  for (;;) {
    std::size_t cut = rest.find_first_of(platform::PATH_LIST_SEPARATORS);
    std::string_view entry = rest.substr(0, cut);
    if (list.full()) fail_with("too many pathnames\n");
    if (!entry.empty() && entry.back() == '\\') entry.remove_suffix(1);
    // Empty entries are kept: "a;;b" appends three, the second empty.
    list.append(std::string(entry));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
}

PathList build_directory_list(PathList& candidates, std::size_t capacity) {
  PathList directories(capacity);
  // The candidates are trimmed in place, so the caller's list changes too.
  for (std::string& entry : candidates.entries()) {
    // A lone separator names the root and keeps it.
    if (entry.size() > 1 && is_path_separator(entry.back())) entry.pop_back();
    platform::FileStatus status = platform::file_status(entry);
    if (status.kind == platform::FileKind::directory)
      directories.append_growing(entry);
    else if (status.kind == platform::FileKind::regular)
      add_paths_from_file(directories, entry);
  }
  return directories;
}

void add_paths_from_file(PathList& list, const std::string& path) {
  CommandFile file = read_command_file(path);
  if (file.error) {
    // A missing or empty path-list file is no error; anything else is shown.
    if (!file.error->starts_with("can't open file") && !file.error->starts_with("no command found in"))
      platform::write_stderr(*file.error + "\n");
    return;
  }
  // The words are appended as they stand, without a check that they are directories.
  for (std::string& word : file.words) list.append_growing(std::move(word));
}

}  // namespace support
