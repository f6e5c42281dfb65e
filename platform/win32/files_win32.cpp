#include "platform/files.h"

#include <windows.h>

namespace platform {

namespace {

// Calls a system function that fills a buffer and returns the length, or
// the size needed when the buffer is too small; 0 is failure.
template <typename Fill>
std::optional<std::string> filled_text(Fill fill) {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    UINT n = fill(buffer.data(), static_cast<UINT>(buffer.size()));
    if (n == 0) return std::nullopt;
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(n);
  }
}

}  // namespace

std::optional<std::string> windows_directory() {
  return filled_text([](char* data, UINT size) { return ::GetWindowsDirectoryA(data, size); });
}

bool copy_file_if_absent(const std::string& from, const std::string& to) {
  return ::CopyFileA(from.c_str(), to.c_str(), TRUE) != 0;
}

std::optional<std::string> current_directory() {
  return filled_text(
      [](char* data, UINT size) { return static_cast<UINT>(::GetCurrentDirectoryA(static_cast<DWORD>(size), data)); });
}

bool set_current_directory(const std::string& path) { return ::SetCurrentDirectoryA(path.c_str()) != 0; }

}  // namespace platform
