#include "platform/desktop.h"

#include <string>

#include "platform/platform.h"

namespace platform {

// No desktop: the box becomes a line on standard error.
void show_warning_box(const char* text, const char* caption) {
  write_stderr(std::string(caption) + ": " + text + "\n");
}

bool open_help(void*, const char*, HelpCommand, unsigned long) { return false; }

bool control_key_down() { return false; }

}  // namespace platform
