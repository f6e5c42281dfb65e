// Loads a keyword plug-in and asks it questions from the command line:
//   asmkeys_probe LIBRARY exports              the four exports by name (and by ordinal on Windows)
//   asmkeys_probe LIBRARY directives           getDirectives
//   asmkeys_probe LIBRARY mnemonics            getMnemonics
//   asmkeys_probe LIBRARY mnemonic WORD...     isMnemonic of each word
//   asmkeys_probe LIBRARY directive WORD...    isADirective of each word, without help
//   asmkeys_probe LIBRARY help WINDOW DIRECTORY WORD...
//                                              isADirective with help for window (a number)
// Status 1 when the library or one of its exports is missing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "devenv/asmkeys/asmkeys.h"
#include "platform/library.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

struct Exports {
  asmkeys::GetListFunction get_directives = nullptr;
  asmkeys::GetListFunction get_mnemonics = nullptr;
  asmkeys::IsMnemonicFunction is_mnemonic = nullptr;
  asmkeys::IsADirectiveFunction is_a_directive = nullptr;
};

template <typename Function>
bool resolve(platform::ModuleHandle library, const char* name, Function& function) {
  void* address = platform::find_library_symbol(library, name);
  std::printf("export %s: %s\n", name, address != nullptr ? "found" : "missing");
  function = reinterpret_cast<Function>(address);
  return address != nullptr;
}

bool check_ordinals([[maybe_unused]] platform::ModuleHandle library) {
#ifdef _WIN32
  static const char* const NAMES[] = {"isADirective", "isMnemonic", "getDirectives", "getMnemonics"};
  bool all = true;
  for (int ordinal = 1; ordinal <= 4; ++ordinal) {
    auto by_ordinal = ::GetProcAddress(static_cast<HMODULE>(library), MAKEINTRESOURCEA(ordinal));
    auto by_name = ::GetProcAddress(static_cast<HMODULE>(library), NAMES[ordinal - 1]);
    bool same = by_ordinal != nullptr && by_ordinal == by_name;
    std::printf("ordinal %d: %s\n", ordinal, same ? NAMES[ordinal - 1] : "does not match");
    all = all && same;
  }
  return all;
#else
  return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: asmkeys_probe LIBRARY exports|directives|mnemonics|mnemonic|directive|help ...\n");
    return 2;
  }
  std::string path = std::filesystem::absolute(argv[1]).string();
  platform::ModuleHandle library = platform::load_library(path);
  if (library == nullptr) {
    std::printf("cannot load %s\n", argv[1]);
    return 1;
  }
  Exports exports;
  bool found = resolve(library, "getDirectives", exports.get_directives);
  found = resolve(library, "getMnemonics", exports.get_mnemonics) && found;
  found = resolve(library, "isMnemonic", exports.is_mnemonic) && found;
  found = resolve(library, "isADirective", exports.is_a_directive) && found;
  if (!found) return 1;

  std::string command = argv[2];
  int status = 0;
  if (command == "exports") {
    if (!check_ordinals(library)) status = 1;
  } else if (command == "directives") {
    std::printf("%s|\n", exports.get_directives());
  } else if (command == "mnemonics") {
    std::printf("%s|\n", exports.get_mnemonics());
  } else if (command == "mnemonic") {
    for (int i = 3; i < argc; ++i) std::printf("isMnemonic(\"%s\") = %d\n", argv[i], exports.is_mnemonic(argv[i]));
  } else if (command == "directive") {
    for (int i = 3; i < argc; ++i)
      std::printf("isADirective(\"%s\") = %d\n", argv[i], exports.is_a_directive(argv[i], nullptr, 0, nullptr));
  } else if (command == "help" && argc >= 5) {
    auto* window = reinterpret_cast<void*>(std::strtoull(argv[3], nullptr, 0));
    for (int i = 5; i < argc; ++i) {
      int length = exports.is_a_directive(argv[i], window, 1, argv[4]);
      std::printf("isADirective(\"%s\", help) = %d\n", argv[i], length);
    }
  } else {
    std::fprintf(stderr, "asmkeys_probe: unknown command %s\n", command.c_str());
    status = 2;
  }
  std::fflush(stdout);
  platform::free_library(library);
  return status;
}
