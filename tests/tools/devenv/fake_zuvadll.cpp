// Stand-in for the development environment's main library: its entry
// records the 21 arguments it receives in the file named by
// KZ_FAKE_ZUVA_LOG (standard output when unset) and returns the number in
// KZ_FAKE_ZUVA_RESULT (0 when unset). Handles are shown by what they are:
// "own library" for the library's own handle, "program" for the calling
// program's module.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#include <dlfcn.h>
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

using Argument = std::intptr_t;

namespace {

void* own_library_handle();
void* program_handle();

std::FILE* open_log() {
  const char* path = std::getenv("KZ_FAKE_ZUVA_LOG");
  return path != nullptr ? std::fopen(path, "ab") : stdout;
}

void close_log(std::FILE* log) {
  if (log != stdout)
    std::fclose(log);
  else
    std::fflush(log);
}

enum class Kind { handle, text, number };

// What each argument of the entry is.
constexpr Kind ARGUMENT_KINDS[21] = {
    Kind::handle, Kind::handle, Kind::handle, Kind::handle, Kind::text,   Kind::number, Kind::number,
    Kind::text,   Kind::text,   Kind::text,   Kind::text,   Kind::text,   Kind::text,   Kind::text,
    Kind::number, Kind::text,   Kind::text,   Kind::text,   Kind::number, Kind::number, Kind::number,
};

void print_argument(std::FILE* log, int number, Argument value) {
  std::fprintf(log, "argument %d: ", number);
  switch (ARGUMENT_KINDS[number - 1]) {
    case Kind::handle: {
      auto* handle = reinterpret_cast<void*>(value);
      if (handle != nullptr && handle == own_library_handle())
        std::fprintf(log, "own library\n");
      else if (handle != nullptr && handle == program_handle())
        std::fprintf(log, "program\n");
      else
        std::fprintf(log, "handle 0x%" PRIxPTR "\n", static_cast<std::uintptr_t>(value));
      break;
    }
    case Kind::text:
      if (value == 0)
        std::fprintf(log, "null text\n");
      else
        std::fprintf(log, "\"%s\"\n", reinterpret_cast<const char*>(value));
      break;
    case Kind::number:
      std::fprintf(log, "%" PRIdPTR "\n", value);
      break;
  }
}

#ifdef _WIN32
void* own_library_handle() {
  HMODULE module = nullptr;
  ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&print_argument), &module);
  return module;
}
void* program_handle() { return ::GetModuleHandleA(nullptr); }
#else
void* own_library_handle() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&print_argument), &info) == 0) return nullptr;
  void* handle = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle != nullptr) ::dlclose(handle);  // only the value is wanted
  return handle;
}
void* program_handle() { return ::dlopen(nullptr, RTLD_LAZY); }
#endif

}  // namespace

FAKE_EXPORT int ZuvaWinMain(Argument a1, Argument a2, Argument a3, Argument a4, Argument a5, Argument a6,
                            Argument a7, Argument a8, Argument a9, Argument a10, Argument a11, Argument a12,
                            Argument a13, Argument a14, Argument a15, Argument a16, Argument a17, Argument a18,
                            Argument a19, Argument a20, Argument a21) {
  const Argument arguments[21] = {a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8,  a9,  a10, a11,
                                  a12, a13, a14, a15, a16, a17, a18, a19, a20, a21};
  std::FILE* log = open_log();
  if (log != nullptr) {
    std::fprintf(log, "entry called\n");
    for (int i = 0; i < 21; ++i) print_argument(log, i + 1, arguments[i]);
    close_log(log);
  }
  const char* result = std::getenv("KZ_FAKE_ZUVA_RESULT");
  return result != nullptr ? std::atoi(result) : 0;
}

#ifdef _WIN32
// A null reserved pointer at detach means FreeLibrary, not the process's end.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    if (std::FILE* log = open_log()) {
      std::fprintf(log, "library released\n");
      close_log(log);
    }
  }
  return TRUE;
}
#endif
