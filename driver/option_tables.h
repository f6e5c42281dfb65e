// The option tables of the command line and of the configuration file, as
// data: each row pairs an entry text with the option variable it sets.
#pragma once

#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "driver/driver.h"
#include "support/options.h"

namespace driver {

using OptionField = std::variant<int DriverOptions::*, support::TextOption DriverOptions::*,
                                 support::PathList DriverOptions::*>;

struct OptionRow {
  std::string_view text;
  OptionField field;
};

// Banner text and operands word of the usage line come from KZ8_TOOL and
// "files"; rows are tried in order, so a longer option precedes its prefix.
extern const std::span<const OptionRow> DRIVER_OPTION_TABLE;
extern const std::span<const OptionRow> CONFIG_OPTION_TABLE;

// The table's rows bound to one set of option variables.
std::vector<support::OptionEntry> bind_options(std::span<const OptionRow> table, DriverOptions& options);

}  // namespace driver
