// Stand-in for the platform's desktop services (platform/desktop.h) in test
// builds of the companions: nothing opens, every call is recorded as a line
// in the file named by KZ_FAKE_DESKTOP_LOG (standard error when unset), and
// the Ctrl key is down while KZ_FAKE_CONTROL_KEY is "down".
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/desktop.h"
#include "platform/files.h"

namespace {

void record(const std::string& line) {
  const char* path = std::getenv("KZ_FAKE_DESKTOP_LOG");
  std::FILE* log = path != nullptr ? std::fopen(path, "ab") : stderr;
  if (log == nullptr) return;
  std::fprintf(log, "%s\n", line.c_str());
  if (log != stderr) std::fclose(log);
}

// Appends a text in double quotes.
void add_quoted(std::string& line, const char* text) {
  if (text == nullptr) {
    line += "(null)";
    return;
  }
  line += '"';
  line += text;
  line += '"';
}

}  // namespace

namespace platform {

void show_warning_box(const char* text, const char* caption) {
  std::string line = "box caption=";
  add_quoted(line, caption);
  line += " text=";
  add_quoted(line, text);
  record(line);
}

bool open_help(void* window, const char* file, HelpCommand command, unsigned long topic) {
  char numbers[96];
  std::snprintf(numbers, sizeof numbers, "window=0x%" PRIxPTR " topic=%lu", reinterpret_cast<std::uintptr_t>(window),
                topic);
  std::string directory = current_directory().value_or("(unknown)");
  std::string line = "help ";
  line += numbers;
  line += " file=";
  add_quoted(line, file);
  line += " command=";
  line += command == HelpCommand::context ? "context" : "context-popup";
  line += " directory=";
  add_quoted(line, directory.c_str());
  record(line);
  return true;
}

bool control_key_down() {
  const char* state = std::getenv("KZ_FAKE_CONTROL_KEY");
  return state != nullptr && std::strcmp(state, "down") == 0;
}

}  // namespace platform
