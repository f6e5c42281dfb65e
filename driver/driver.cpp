// The run of kz8: options, configuration, temporaries, then each operand.
#include "driver/driver.h"

#include <cstdio>

#include "driver/option_tables.h"
#include "platform/platform.h"
#include "support/format.h"
#include "support/tool_info.h"

namespace driver {

void write_stdout(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

int run_driver(Driver& driver, std::span<const std::string> arguments, std::string_view own_path) {
  driver.program = arguments.empty() ? std::string() : arguments.front();
  // With an empty own_path, argument 0 supplies the directory and base name from which the pass
  // programs' paths are built.
  split_driver_path(driver, own_path.empty() ? std::string_view(driver.program) : own_path);

  // The bound entries point into driver.options, so parsing stores values there directly and hands
  // back just the operands.
  std::vector<support::OptionEntry> table = bind_options(DRIVER_OPTION_TABLE, driver.options);
  std::vector<std::string> operands = support::parse_options(
      driver.program, arguments.empty() ? arguments : arguments.subspan(1), support::KZ8_TOOL, "files", table);
  // This must follow the command line, which can name the configuration file, and precede the
  // selections, which pick among the macros made here.
  read_configuration(driver);
  apply_macro_selections(driver);

  DriverOptions& options = driver.options;
  // plan_chain then ends the chain of a C operand right after the parser.
  if (options.only_dependencies) options.only_preprocess = 1;
  // The configuration file can set -t too, so the names wait until it has been read.
  make_temporary_names(driver);

  for (const std::string& operand : operands) {
    // With -sm standard output holds only the dependency lines.
    if (!options.only_dependencies) {
      std::string line = operand + ":\n";
      if (options.no_execute)
        platform::write_stderr(line);
      else
        write_stdout(line);
    }
    SourceKind kind = classify_source_file(driver, operand);
    if (kind == SourceKind::unknown) {
      platform::write_stderr(support::format("unknown file type %s\n", operand.c_str()));
      driver.failed = true;
      continue;
    }
    // A result of 1 is only recorded, so later operands still get their turn.
    if (run_passes(driver, operand, kind) != 0) driver.failed = true;
  }

  driver_cleanup(driver);
  return driver.failed ? 1 : 0;
}

}  // namespace driver
