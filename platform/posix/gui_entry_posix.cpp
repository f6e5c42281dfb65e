// The process entry of a windowed program on a host without the windowed
// entry: the arguments become the command-line tail.
#include "platform/gui_entry.h"

#include <string>

#include "platform/library.h"

int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (i > 1) tail += ' ';
    bool quote = argument.empty() || argument.find_first_of(" \t") != std::string_view::npos;
    if (quote) tail += '"';
    tail += argument;
    if (quote) tail += '"';
  }
  platform::GuiStart start;
  start.instance = platform::own_module_handle();
  start.previous_instance = nullptr;
  start.command_tail = tail.data();
  start.show_command = platform::SHOW_DEFAULT;
  return gui_main(start);
}
