#include "platform/desktop.h"

#include <unistd.h>

#include <string>

namespace platform {

void show_warning_box(const char* text, const char* caption) {
  // No desktop: the box becomes a line on standard error.
  std::string line = std::string(caption) + ": " + text + "\n";
  const char* data = line.data();
  std::size_t size = line.size();
  while (size > 0) {
    ssize_t n = ::write(STDERR_FILENO, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

bool open_help(void*, const char*, HelpCommand, unsigned long) { return false; }

bool control_key_down() { return false; }

}  // namespace platform
