#include "platform/platform.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/win32/module_path.h"

namespace platform {

unsigned long process_id() { return static_cast<unsigned long>(::GetCurrentProcessId()); }

FileStatus file_status(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (path.empty() || !::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return {};
  FileStatus status;
  status.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
    status.kind = FileKind::directory;
  else if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
    status.kind = FileKind::other;
  else
    status.kind = FileKind::regular;
  return status;
}

std::optional<std::string> get_environment(const char* name) {
  std::string value(256, '\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    DWORD n = ::GetEnvironmentVariableA(name, value.data(), static_cast<DWORD>(value.size()));
    if (n == 0) {
      // An empty value and an unset variable both give 0; only the error tells them apart.
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (n < value.size()) {
      value.resize(n);
      return value;
    }
    value.resize(n);  // n is the size needed, terminator included
  }
}

std::string win32::module_path(HMODULE module) {
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    // The name was cut to the buffer (a directory taken from it would be
    // wrong): try again with more room.
    buffer.resize(buffer.size() * 2);
  }
}

std::string own_program_path() { return win32::module_path(nullptr); }

std::vector<std::string> find_matching_files(const std::string& pattern) {
  // The directory search of the system itself, with its own matching rules
  // (case-insensitive, as names are on this host).
  std::vector<std::string> names;
  WIN32_FIND_DATAA data{};
  HANDLE search = ::FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    std::string_view name = data.cFileName;
    if (name == "." || name == "..") continue;
    names.emplace_back(name);
  } while (::FindNextFileA(search, &data));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

void write_stderr(std::string_view text) {
  // Lines end in CR LF, as the run time's text streams write them.
  HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  auto write_all = [handle](const char* data, std::size_t size) {
    while (size > 0) {
      DWORD written = 0;
      if (!::WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) || written == 0) return false;
      data += written;
      size -= written;
    }
    return true;
  };
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t newline = text.find('\n', start);
    std::size_t end = newline == std::string_view::npos ? text.size() : newline;
    if (!write_all(text.data() + start, end - start)) return;
    if (newline == std::string_view::npos) break;
    if (!write_all("\r\n", 2)) return;
    start = newline + 1;
  }
}

namespace {

std::atomic<InterruptHandler> g_interrupt_handler{nullptr};

// Runs on a thread of its own that the system starts for the console event.
BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT) return FALSE;
  if (InterruptHandler handler = g_interrupt_handler.load()) handler();
  exit_now(2);
}

}  // namespace

void set_interrupt_handler(InterruptHandler handler) {
  g_interrupt_handler.store(handler);
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

bool remove_file(const char* path) {
  // A process that is ending (a pass stopped by the same Ctrl-C) may still
  // hold the file open for a moment; give it that moment.
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (::DeleteFileA(path)) return true;
    if (::GetLastError() != ERROR_SHARING_VIOLATION) return false;
    ::Sleep(50);
  }
  return false;
}

void exit_now(int status) {
  // No destructors, no stream flushing, no library detach code that could
  // wait for a lock that the interrupted thread holds.
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(status));
  std::_Exit(status);
}

}  // namespace platform
