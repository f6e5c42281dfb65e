#include "platform/library.h"

#include <dlfcn.h>
#include <link.h>

#include "platform/platform.h"

namespace platform {

ModuleHandle load_library(const std::string& path) {
  // dlopen searches the library path for a name without a "/": refuse it.
  if (path.find('/') == std::string::npos) return nullptr;
  return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

ModuleHandle load_system_library(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return nullptr;
  // The loader looks in the entries of LD_LIBRARY_PATH first, and takes a
  // relative entry (an empty one means ".") from the current directory.
  if (std::optional<std::string> path = get_environment("LD_LIBRARY_PATH")) {
    std::string_view rest = *path;
    for (;;) {
      std::size_t cut = rest.find_first_of(":;");
      std::string directory(rest.substr(0, cut));
      std::string candidate = directory.empty() ? name : directory + "/" + name;
      if (file_status(candidate).kind == FileKind::regular) {
        if (directory.empty() || directory.front() != '/') return nullptr;
        return load_library(candidate);
      }
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
  }
  return ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* find_library_symbol(ModuleHandle library, const char* name) {
  if (library == nullptr) return nullptr;
  return ::dlsym(library, name);
}

void free_library(ModuleHandle library) {
  if (library != nullptr) ::dlclose(library);
}

ModuleHandle own_module_handle() {
  static ModuleHandle const own = ::dlopen(nullptr, RTLD_LAZY);
  return own;
}

std::string module_file_name(ModuleHandle module) {
  if (module == nullptr) return {};
  if (module == own_module_handle()) return own_program_path();
  link_map* map = nullptr;
  if (::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) return {};
  return map->l_name;
}

}  // namespace platform
