/*
 * Passes warning boxes, help requests and the Ctrl key test straight to Win32 calls.
 */
#include "platform/desktop.h"

#include <windows.h>

namespace platform {

void show_warning_box(const char* text, const char* caption) {
  ::MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_SETFOREGROUND);
}

bool open_help(void* window, const char* file, HelpCommand command, unsigned long topic) {
  UINT help_command = command == HelpCommand::context ? HELP_CONTEXT : HELP_CONTEXTPOPUP;
  return ::WinHelpA(static_cast<HWND>(window), file, help_command, topic) != 0;
}

// The high bit means down; the low bit, the toggle state, is masked off.
bool control_key_down() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace platform
