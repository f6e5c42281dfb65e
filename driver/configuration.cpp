// Where the driver lives, its configuration file and the option macros.
#include <array>
#include <unordered_map>

#include "driver/driver.h"
#include "driver/option_tables.h"
#include "platform/platform.h"
#include "support/command_file.h"
#include "support/fatal.h"
#include "support/format.h"
#include "support/tool_info.h"

namespace driver {

void split_driver_path(Driver& driver, std::string_view full_path) {
  std::size_t cut = support::last_path_separator(full_path);
  std::string_view name = full_path;
  if (cut != std::string_view::npos) {
    driver.directory = std::string(full_path.substr(0, cut + 1));
    name.remove_prefix(cut + 1);
  } else {
    driver.directory.clear();
  }
  driver.base = std::string(name.substr(0, name.find('.')));
}

namespace {

// Splits a definition "name:field,field,..." into a macro; nothing when it
// has no ":". Empty fields stay.
std::optional<DriverMacro> parse_macro_definition(std::string_view definition) {
  std::size_t colon = definition.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  DriverMacro macro;
  macro.name = std::string(definition.substr(0, colon));
  std::string_view rest = definition.substr(colon + 1);
  for (;;) {
    std::size_t comma = rest.find(',');
    macro.fields.emplace_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return macro;
}

}  // namespace

void read_configuration(Driver& driver) {
  DriverOptions& options = driver.options;
  std::string path = options.configuration_file ? *options.configuration_file
                                                : driver.directory + driver.base + ".kzf";
  support::CommandFile file = support::read_command_file(path);
  if (file.error) support::fail_with(*file.error + "\n");

  // Read after the command line: lists grow after its entries, directories
  // and the temporary path replace its values, flags can only be switched on.
  options.macro_definitions = support::PathList();
  std::vector<support::OptionEntry> table = bind_options(CONFIG_OPTION_TABLE, options);
  std::vector<std::string> rest =
      support::parse_options(driver.program, file.words, support::KZ8_TOOL, nullptr, table);
  if (!rest.empty())
    support::fail_with(support::format("invalid option %s in configuration file\n", rest.front().c_str()));

  // Definitions are taken from the last given to the first; each new macro
  // goes in front of the chain, so the chain ends in definition order.
  bool error = false;
  std::unordered_map<std::string, int> made;
  const auto& definitions = options.macro_definitions.entries();
  for (std::size_t i = definitions.size(); i-- > 0;) {
    std::optional<DriverMacro> macro = parse_macro_definition(definitions[i]);
    if (!macro) {
      platform::write_stderr(support::format("bad macro definition: %s\n", definitions[i].c_str()));
      error = true;
      continue;
    }
    int& count = made[macro->name];
    for (int n = 0; n < count; ++n) {
      platform::write_stderr(support::format("macro %s redefined\n", macro->name.c_str()));
      error = true;
    }
    ++count;
    driver.macros.push_back(std::move(*macro));
  }
  if (error) support::fail(1);
}

namespace {

struct PassList {
  support::PathList DriverOptions::*list;
  const char* full_message;
};

// The pass option lists that macro fields 1 to 4 go to.
constexpr std::array<PassList, 4> MACRO_FIELD_LISTS{{
    {&DriverOptions::parser_options, "too many parser options\n"},
    {&DriverOptions::generator_options, "too many generator options\n"},
    {&DriverOptions::optimizer_options, "too many optimizer options\n"},
    {&DriverOptions::assembler_options, "too many assembler options\n"},
}};

}  // namespace

void apply_macro_selections(Driver& driver) {
  // Names are unique here: a redefinition has ended the run already.
  std::unordered_map<std::string_view, DriverMacro*> by_name;
  for (DriverMacro& macro : driver.macros) by_name.emplace(macro.name, &macro);

  bool error = false;
  const auto& selections = driver.options.selections.entries();
  for (std::size_t i = selections.size(); i-- > 0;) {
    auto found = by_name.find(selections[i]);
    if (found == by_name.end()) {
      platform::write_stderr(support::format("unknown macro %s\n", selections[i].c_str()));
      error = true;
      continue;
    }
    DriverMacro& macro = *found->second;
    if (macro.selected) continue;
    macro.selected = true;
    for (std::size_t f = MACRO_FIELD_LISTS.size(); f < macro.fields.size(); ++f) {
      auto other = by_name.find(macro.fields[f]);
      if (other != by_name.end() && other->second->selected) {
        platform::write_stderr(support::format("macros %s and %s are exclusive\n", macro.name.c_str(),
                                               other->second->name.c_str()));
        error = true;
      }
    }
    for (std::size_t f = 0; f < MACRO_FIELD_LISTS.size() && f < macro.fields.size(); ++f) {
      if (macro.fields[f].empty()) continue;
      support::PathList& list = driver.options.*MACRO_FIELD_LISTS[f].list;
      if (list.full()) {
        platform::write_stderr(MACRO_FIELD_LISTS[f].full_message);
        error = true;
        continue;
      }
      list.append(macro.fields[f]);
    }
  }
  if (error) support::fail(1);
}

}  // namespace driver
