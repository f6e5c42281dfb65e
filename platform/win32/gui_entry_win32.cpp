// The process entry of a windowed program: the system's own.
#include "platform/gui_entry.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous_instance, LPSTR command_tail, int show_command) {
  platform::GuiStart start;
  start.instance = instance;
  start.previous_instance = previous_instance;
  start.command_tail = command_tail;
  start.show_command = show_command;
  return gui_main(start);
}
