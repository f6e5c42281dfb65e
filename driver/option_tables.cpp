/*
 * Holds two constant tables that pair option texts with members of DriverOptions, and binds either
 * one to a particular options object. The rows keep pointers to members instead of addresses, so
 * the tables are compile-time constants that fit whichever DriverOptions is passed in. Row order
 * is part of the data: "ec", "eg", "es" and "ex" stand before "e", and "sm" and "sp" before "s",
 * because the shorter text would otherwise match first.
 */
#include "driver/option_tables.h"

namespace driver {

namespace {

using O = DriverOptions;

// entry text (pattern, blanks, help)            option variable
constexpr OptionRow DRIVER_ROWS[] = {
    {"a*>  assembler options", &O::assembler_options},
    {"ce*  path for error files", &O::error_directory},
    {"cl*  path for listing files", &O::listing_directory},
    {"co*  path for object files", &O::object_directory},
    {"d*>  define symbol", &O::definitions},
    {"ec   all C files", &O::all_c},
    {"<eg   gnu style error messages", &O::gnu_errors},
    {"es   all assembler files", &O::all_assembly},
    {"ex   prefix executables", &O::prefix_executables},
    {"e    create error file", &O::error_files},
    {"f*   configuration file", &O::configuration_file},
    {"g*>  code generator options", &O::generator_options},
    {"i*>  path for include", &O::includes},
    {"l    create listing", &O::listing},
    {"no   do not use optimizer", &O::no_optimizer},
    {"o*>  optimizer options", &O::optimizer_options},
    {"p*>  parser options", &O::parser_options},
    {"sm   create only dependencies", &O::only_dependencies},
    {"sp   create only preprocessor file", &O::only_preprocess},
    {"s    create only assembler file", &O::only_assembly},
    {"t*   path for temporary files", &O::temporary_directory},
    {"v    verbose", &O::verbose},
    {"x    do not execute", &O::no_execute},
    {"<wa## parent", &O::window},
    {"<wb## message", &O::window_message},
    {"+*>   select compiler option", &O::selections},
};

// The configuration file sets the same variables; "m*>" exists only here.
constexpr OptionRow CONFIG_ROWS[] = {
    {"a*>  assembler options", &O::assembler_options},
    {"ce*  path for error files", &O::error_directory},
    {"cl*  path for listings", &O::listing_directory},
    {"co*  path for objects", &O::object_directory},
    {"d*>  define symbol", &O::definitions},
    {"<eg   gnu style error messages", &O::gnu_errors},
    {"ex   prefix executables", &O::prefix_executables},
    {"e    create error file", &O::error_files},
    {"g*>  code generator options", &O::generator_options},
    {"i*>  path for include", &O::includes},
    {"l    create listing", &O::listing},
    {"m*>  macro definition", &O::macro_definitions},
    {"no   do not use optimizer", &O::no_optimizer},
    {"o*>  optimizer options", &O::optimizer_options},
    {"p*>  parser options", &O::parser_options},
    {"t*   path for temporary files", &O::temporary_directory},
    {"+*>   select compiler option", &O::selections},
};

}  // namespace

// A const object at namespace scope has internal linkage by default; the extern declarations in
// the header, included above, make both spans visible to other files.
const std::span<const OptionRow> DRIVER_OPTION_TABLE{DRIVER_ROWS};
const std::span<const OptionRow> CONFIG_OPTION_TABLE{CONFIG_ROWS};

// The entries hold addresses inside options, so that object must neither move nor be destroyed
// while they are in use.
std::vector<support::OptionEntry> bind_options(std::span<const OptionRow> table, DriverOptions& options) {
  std::vector<support::OptionEntry> entries;
  entries.reserve(table.size());
  for (const OptionRow& row : table) {
    // The visitor is instantiated for each kind of member pointer in OptionField. The row for "v",
    // for instance, holds &O::verbose and yields the int address &options.verbose, while "d*>"
    // yields the address of a PathList. A new kind of option variable has to be added to
    // OptionField and be accepted by OptionTarget.
    support::OptionTarget target = std::visit(
        [&](auto member) -> support::OptionTarget { return &(options.*member); }, row.field);
    entries.push_back({row.text, target});
  }
  return entries;
}

}  // namespace driver
