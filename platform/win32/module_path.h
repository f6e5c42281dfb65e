// The file behind a loaded module, shared by the program's own path and the
// module services of library.h. Windows only.
#pragma once

#include <windows.h>

#include <string>

namespace platform::win32 {

// Full path of the module's file (the program's own with a null module);
// empty when it cannot be told.
std::string module_path(HMODULE module);

}  // namespace platform::win32
