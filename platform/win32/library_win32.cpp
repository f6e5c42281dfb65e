#include "platform/library.h"

#include <windows.h>

#include <cstring>

namespace platform {

ModuleHandle load_library(const std::string& path) {
  // A name without a directory would go through the system's library
  // search, the current directory among its places: refuse it.
  if (path.find_first_of("\\/") == std::string::npos) return nullptr;
  return ::LoadLibraryA(path.c_str());
}

void* find_library_symbol(ModuleHandle library, const char* name) {
  if (library == nullptr) return nullptr;
  FARPROC proc = ::GetProcAddress(static_cast<HMODULE>(library), name);
  void* address = nullptr;
  static_assert(sizeof address == sizeof proc);
  std::memcpy(&address, &proc, sizeof address);
  return address;
}

void free_library(ModuleHandle library) {
  if (library != nullptr) ::FreeLibrary(static_cast<HMODULE>(library));
}

ModuleHandle own_module_handle() { return ::GetModuleHandleA(nullptr); }

std::string module_file_name(ModuleHandle module) {
  if (module == nullptr) return {};
  std::string buffer(MAX_PATH, '\0');
  for (;;) {
    DWORD n = ::GetModuleFileNameA(static_cast<HMODULE>(module), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    // Cut to the buffer: a directory taken from it would be wrong.
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform
