// The launcher of the development environment: seeds the environment's
// initialisation file, loads the environment's main library (from the
// launcher's own directory, else through the system's library search) and
// calls its entry once with the STM8 settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/gui_entry.h"
#include "platform/library.h"

namespace launcher {

inline constexpr const char* INITIALISATION_FILE = "ZUVASTM8.INI";
inline constexpr const char* ENVIRONMENT_LIBRARY = "ZUVADLL.DLL";
inline constexpr const char* ENVIRONMENT_ENTRY = "ZuvaWinMain";

// The entry takes 21 pointer-sized arguments in the C calling convention
// (the caller removes them) and returns the launcher's exit code.
inline constexpr std::size_t ENTRY_ARGUMENT_COUNT = 21;
using EntryArgument = std::intptr_t;
using EntryArguments = std::array<EntryArgument, ENTRY_ARGUMENT_COUNT>;

// The launcher's module file name up to and including its last separator;
// empty when the name cannot be told.
std::string get_program_directory(platform::ModuleHandle instance);

// Copies the initialisation file from the Windows directory to path unless
// a file is there already. Failures pass silently.
void seed_initialisation_file(const std::string& path);

// The entry's arguments, in order.
EntryArguments entry_arguments(platform::ModuleHandle library, const platform::GuiStart& start,
                               const std::string& initialisation_path);

// The whole run; the result is the process's exit code.
int run_launcher(const platform::GuiStart& start);

}  // namespace launcher
