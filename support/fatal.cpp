#include "support/fatal.h"

#include <cstdio>

#include "platform/platform.h"
#include "support/alloc.h"
#include "support/options.h"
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

// Flushes standard output; false when a write to it failed at any time of
// the run (a full disk, a closed descriptor).
bool finish_standard_output() { return std::fflush(stdout) == 0 && std::ferror(stdout) == 0; }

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
  // What went to standard output (a dependency line, an optimized file, the
  // driver's operand lines) is output like any other: lost text is a
  // failure, never a success.
  if (!finish_standard_output()) {
    std::string prefix = tool_name_is_set() ? tool_name() + ": " : std::string();
    platform::write_stderr(prefix + "can't write standard output\n");
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace support
