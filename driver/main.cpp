/*
 * Runs the driver on the process's arguments and own path inside run_tool, whose result becomes
 * the exit status.
 */
#include "driver/driver.h"
#include "platform/platform.h"
#include "support/fatal.h"

int main(int argc, char** argv) {
  return support::run_tool([&] {
    driver::Driver driver;
    std::vector<std::string> arguments = support::arguments_of(argc, argv);
    return driver::run_driver(driver, arguments, platform::own_program_path());
  });
}
