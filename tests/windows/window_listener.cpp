// Stands in for the development environment's window in the tests of
// kz8.exe: makes a message-only window, runs a command in which the
// argument "HWND" becomes the window's handle as a decimal number, and after
// the command has ended prints its exit status and how many times each
// message number from WM_USER on reached the window:
//   window_listener COMMAND ARGUMENT...
#include <windows.h>

#include <cstdio>
#include <map>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_listener COMMAND ARGUMENT...\n");
    return 2;
  }
  HWND window = ::CreateWindowExA(0, "STATIC", "listener", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "window_listener: no window (error %lu)\n", ::GetLastError());
    return 2;
  }
  std::string handle = std::to_string(reinterpret_cast<std::intptr_t>(window));
  // The test's arguments hold no blank and no double quote.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "HWND") argument = handle;
    if (i > 1) line += ' ';
    line += argument;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "window_listener: can't run %s (error %lu)\n", argv[1], ::GetLastError());
    return 2;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);

  std::map<UINT, int> received;
  MSG message;
  while (::PeekMessageA(&message, window, WM_USER, 0xFFFF, PM_REMOVE)) {
    if (message.wParam == 0 && message.lParam == 0)
      ++received[message.message];
    else
      std::printf("message %u with parameters %llu %lld\n", message.message,
                  static_cast<unsigned long long>(message.wParam), static_cast<long long>(message.lParam));
  }
  std::fflush(stdout);
  std::printf("status %lu\n", status);
  for (const auto& [number, count] : received) std::printf("message %u received %d times\n", number, count);
  ::DestroyWindow(window);
  return 0;
}
