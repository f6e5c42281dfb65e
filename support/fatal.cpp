#include "support/fatal.h"

#include <cstdio>

#include "platform/platform.h"
#include "support/alloc.h"
#include "support/output_file.h"

namespace support {

void fail(int status) { throw FatalError{status}; }

void fail_with(std::string_view text, int status) {
  platform::write_stderr(text);
  throw FatalError{status};
}

std::vector<std::string> arguments_of(int argc, char** argv) {
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

namespace {
void on_interrupt() {
  remove_pending_files();
  platform::exit_now(2);
}
}  // namespace

int run_tool(const std::function<int()>& body) {
  install_memory_handler();
  platform::set_interrupt_handler(on_interrupt);
  int status;
  try {
    status = body();
  } catch (const FatalError& error) {
    status = error.status;
  }
  std::fflush(stdout);
  return status;
}

}  // namespace support
