#include "platform/process.h"

#include <windows.h>

#include <atomic>

namespace platform {

namespace {

// Set when the interrupt arrives while a program runs.
std::atomic<bool> g_interrupted{false};

// While a program runs, Ctrl-C reaches it directly (it shares the console);
// this process only notes the interrupt and lives on to clean up.
BOOL WINAPI note_interrupt(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;
  g_interrupted.store(true);
  return TRUE;
}

class InterruptNoting {
 public:
  InterruptNoting() {
    g_interrupted.store(false);
    ::SetConsoleCtrlHandler(note_interrupt, TRUE);
  }
  ~InterruptNoting() { ::SetConsoleCtrlHandler(note_interrupt, FALSE); }
  InterruptNoting(const InterruptNoting&) = delete;
  InterruptNoting& operator=(const InterruptNoting&) = delete;
};

// Appends one argument so that the run time of the started program splits
// it back unchanged: double quotes around an argument that is empty or holds
// a blank, a tab or a double quote; inside them each double quote escaped
// and the backslashes before a double quote (or the closing one) doubled.
void append_argument(std::string& line, const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    line += argument;
    return;
  }
  line += '"';
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      line.append(backslashes * 2 + 1, '\\');
    } else {
      line.append(backslashes, '\\');
    }
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, '\\');
  line += '"';
}

// The program's name is split by simpler rules (up to the closing double
// quote, no escapes); file names never hold a double quote.
std::string command_line(const std::vector<std::string>& arguments) {
  std::string line = "\"" + arguments[0] + "\"";
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    line += ' ';
    append_argument(line, arguments[i]);
  }
  return line;
}

// A program named without an extension is the ".exe" of that name, as the
// run time's own spawning takes it.
std::string program_file(const std::string& path) {
  std::size_t name = path.find_last_of("\\/:");
  name = name == std::string::npos ? 0 : name + 1;
  if (path.find('.', name) != std::string::npos) return path;
  return path + ".exe";
}

bool is_std_handle_usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

}  // namespace

ProgramResult run_program(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {ProgramEnding::not_started, 0};
  std::string application = program_file(arguments[0]);
  std::string line = command_line(arguments);

  // The program gets this process's standard streams.
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
    if (is_std_handle_usable(handle)) ::SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);

  InterruptNoting noting;
  PROCESS_INFORMATION process{};
  // The application name is given, so no search path applies.
  if (!::CreateProcessA(application.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process))
    return {ProgramEnding::not_started, 0};
  ::CloseHandle(process.hThread);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  BOOL have_code = ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hProcess);

  if (g_interrupted.load() || code == static_cast<DWORD>(STATUS_CONTROL_C_EXIT))
    return {ProgramEnding::interrupted, 2};
  // Codes with the two top bits set are the system's reports of a crash.
  if (!have_code || (code & 0xC0000000u) == 0xC0000000u) return {ProgramEnding::killed, 1};
  return {ProgramEnding::exited, static_cast<int>(code)};
}

CreateResult create_new_file(const std::string& path) {
  // The link itself, not what it points to, decides whether the name exists.
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = ::GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return CreateResult::exists;
    // A directory of that name refuses access rather than saying it exists.
    if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return CreateResult::exists;
    return CreateResult::failed;
  }
  ::CloseHandle(file);
  return CreateResult::created;
}

void notify_window(std::int32_t window, std::int32_t message) {
  // Window handles are 32-bit values, widened with their sign.
  HWND target = reinterpret_cast<HWND>(static_cast<std::intptr_t>(window));
  ::PostMessageA(target, static_cast<UINT>(message), 0, 0);
}

}  // namespace platform
