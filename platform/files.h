// File and directory services beside platform.h: the system directory,
// copying a file, and the current directory.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace platform {

// The Windows directory; nothing on a host that has none.
std::optional<std::string> windows_directory();

// Copies from to a new file to; never replaces an existing file. False when
// to exists, from cannot be read, or the copy fails (no partial file stays).
bool copy_file_if_absent(const std::string& from, const std::string& to);

// The current directory, or nothing when it cannot be told.
std::optional<std::string> current_directory();

// Makes path the current directory. False when it cannot.
bool set_current_directory(const std::string& path);

}  // namespace platform
