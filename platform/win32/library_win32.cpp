#include "platform/library.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/module_path.h"

namespace platform {

ModuleHandle load_library(const std::string& path) {
  // A name without a directory would go through the system's library
  // search, the current directory among its places: refuse it.
  if (path.find_first_of("\\/") == std::string::npos) return nullptr;
  return ::LoadLibraryA(path.c_str());
}

ModuleHandle load_system_library(const std::string& name) {
  if (name.empty() || name.find_first_of("\\/") != std::string::npos) return nullptr;
  // Neither the current directory nor PATH is among these.
  return ::LoadLibraryExA(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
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
  return win32::module_path(static_cast<HMODULE>(module));
}

}  // namespace platform
