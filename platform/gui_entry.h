// Entry of a windowed program. The platform supplies the process entry (the
// system's windowed entry on Windows, main elsewhere) and hands what the
// system gives a windowed program to gui_main, which the program defines.
#pragma once

namespace platform {

struct GuiStart {
  void* instance = nullptr;           // the program's own module
  void* previous_instance = nullptr;  // always null on current systems
  char* command_tail = nullptr;       // the command line after the program name
  int show_command = 0;               // how the program's first window should show
};

// The show command that a program started without one receives.
inline constexpr int SHOW_DEFAULT = 10;

}  // namespace platform

// Defined by the windowed program; its result is the process's exit code.
int gui_main(const platform::GuiStart& start);
