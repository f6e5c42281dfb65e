// Ending a run early. The message has been written before FatalError is
// thrown; the tool's main catches it, lets output files clean up and exits.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace support {

struct FatalError {
  int status = 1;
};

// Ends the run: throws FatalError with the status.
[[noreturn]] void fail(int status = 1);

// Writes text to standard error without buffering, then ends with status.
[[noreturn]] void fail_with(std::string_view text, int status = 1);

// The argument vector as strings (argv[0] included).
std::vector<std::string> arguments_of(int argc, char** argv);

// Runs a tool's body: allocation failures say "no memory", the interrupt
// removes pending outputs and ends with status 2, and a FatalError becomes
// the exit status. At the end, a failed write on standard output is
// reported ("<tool>: can't write standard output") and makes a status of 0
// into 1.
int run_tool(const std::function<int()>& body);

}  // namespace support
