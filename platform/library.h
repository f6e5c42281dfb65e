// Shared libraries and modules: loading a library by path, finding its
// exports, and the file behind a loaded module.
#pragma once

#include <string>

namespace platform {

// A loaded module: a shared library or the running program itself. On a
// windowed host it is also what the system hands a program as its instance.
using ModuleHandle = void*;

// Loads the library at path, a full path: no search path applies, so a
// library of that name elsewhere (the current directory included) never
// loads in its place. Null when it cannot be loaded.
ModuleHandle load_library(const std::string& path);

// Loads a library by its bare name through the system's own search, which
// never looks in the current directory: on Windows the default safe
// directories (the program's own and the system directory), on POSIX the
// dynamic loader's search, refused when a relative entry of the loader's
// path (an empty one included), which stands for a directory below the
// current one, would supply the library first. Null when it cannot be
// loaded or name holds a directory.
ModuleHandle load_system_library(const std::string& name);

// Address of an export of the library, by name; null when it has none.
void* find_library_symbol(ModuleHandle library, const char* name);

// Releases a library that load_library returned.
void free_library(ModuleHandle library);

// The running program's own module.
ModuleHandle own_module_handle();

// Full path of the file of a loaded module; empty when it cannot be told.
std::string module_file_name(ModuleHandle module);

}  // namespace platform
