/*
 * Prepares and makes one call into the environment library. The program directory is worked out
 * first, because both the initialisation file's path and the first place to look for the library
 * are built from it. The entry's address is then looked up and called with an array of
 * pointer-sized values, and the library stays loaded until that call returns.
 */
#include "devenv/launcher/launcher.h"

#include <tuple>
#include <utility>

#include "platform/desktop.h"
#include "platform/files.h"

namespace launcher {

namespace {

// Builds the function pointer type from the argument count: each index is cast to void and dropped
// by the comma operator, leaving one EntryArgument parameter per index. It is used only inside
// decltype, so it needs no body.
template <std::size_t... I>
auto entry_type(std::index_sequence<I...>) -> int (*)(decltype(static_cast<void>(I), EntryArgument{})...);
// The default calling convention of function pointers is the C one here.
using EntryFunction = decltype(entry_type(std::make_index_sequence<ENTRY_ARGUMENT_COUNT>{}));

EntryArgument text_argument(const char* text) { return reinterpret_cast<EntryArgument>(text); }
EntryArgument handle_argument(void* handle) { return reinterpret_cast<EntryArgument>(handle); }

void warn(const char* text) { platform::show_warning_box(text, "Error"); }

}  // namespace

// Keeping the separator lets callers append a file name directly. With no separator in the path
// the result is empty, and the initialisation path becomes the bare file name.
std::string get_program_directory(platform::ModuleHandle instance) {
  std::string path = platform::module_file_name(instance);
  std::size_t cut = path.rfind(platform::PATH_SEPARATOR);
  if (cut == std::string::npos) return {};
  path.resize(cut + 1);
  return path;
}

void seed_initialisation_file(const std::string& path) {
  std::optional<std::string> source = platform::windows_directory();
  if (!source) return;
  // A directory that already ends in a separator, such as a drive root, must not get a second one.
  if (source->empty() || source->back() != platform::PATH_SEPARATOR) *source += platform::PATH_SEPARATOR;
  *source += INITIALISATION_FILE;
  platform::copy_file_if_absent(*source, path);
}

// The array holds bare addresses, so initialisation_path and the text behind start must outlive
// the entry's call. The order is the entry's parameter order; a value moved here reaches the wrong
// parameter.
EntryArguments entry_arguments(platform::ModuleHandle library, const platform::GuiStart& start,
                               const std::string& initialisation_path) {
  return {
      handle_argument(library),
      handle_argument(start.instance),
      handle_argument(start.previous_instance),
      handle_argument(platform::own_module_handle()),
      text_argument(start.command_tail),
      start.show_command,
      8,
      text_argument("ZUVASTM8"),
      text_argument("ZuvaSTM8"),
      text_argument(initialisation_path.c_str()),
      text_argument("STM8LKF.LKF"),
      text_argument("DEFSSTM8.OPT"),
      text_argument("COMPSTM8.OPT"),
      text_argument("ASMSTM8.OPT"),
      0,
      text_argument(".sm8"),
      text_argument("ST7.MDL"),
      text_argument("ASMKEYS.DLL"),
      0,
      0,
      1,
  };
}

int run_launcher(const platform::GuiStart& start) {
  std::string directory = get_program_directory(start.instance);
  std::string initialisation_path = directory + INITIALISATION_FILE;
  seed_initialisation_file(initialisation_path);

  // The copy beside the launcher first, then one installed on the system's
  // library search; never one in the current directory, where anybody may
  // have planted a library of that name.
  platform::ModuleHandle library =
      directory.empty() ? nullptr : platform::load_library(directory + ENVIRONMENT_LIBRARY);
  // Also the way taken when the directory is empty, as a bare name is not passed to load_library.
  if (library == nullptr) library = platform::load_system_library(ENVIRONMENT_LIBRARY);
  if (library == nullptr) {
    warn("Can't LOCATE KERNEL DLL ");
    return 0;
  }
  void* entry_address = platform::find_library_symbol(library, ENVIRONMENT_ENTRY);
  if (entry_address == nullptr) {
    warn("WRONG DLL MISSING MAIN FUNCTION");
    platform::free_library(library);
    return 0;
  }
  auto entry = reinterpret_cast<EntryFunction>(entry_address);
  // std::apply spreads the array into separate arguments, so its size must equal the parameter
  // count of EntryFunction; both come from ENTRY_ARGUMENT_COUNT.
  int result = std::apply(entry, entry_arguments(library, start, initialisation_path));
  platform::free_library(library);
  return result;
}

}  // namespace launcher
