// Host services of the compiler driver: running a pass as a child process,
// temporary files that no other program can share, and the notification of
// a development-environment window. posix/ and win32/ each implement them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class ProgramEnding {
  exited,       // the program ended by itself; status holds its exit status
  interrupted,  // the interrupt reached this process or ended the program
  killed,       // the program was ended by another signal or exception
  not_started,  // the program could not be started
};

struct ProgramResult {
  ProgramEnding ending = ProgramEnding::not_started;
  int status = 0;
};

// Starts arguments[0] (a path, not searched for) with exactly these
// arguments and waits for it to end. Standard streams are inherited. While
// the program runs, the interrupt does not end this process: it is passed on
// to the program as the signal that arrived, and the result then says
// interrupted whatever the program did, so the caller can clean up before
// ending itself. A program ended by one of the interrupt's signals counts as
// interrupted too.
ProgramResult run_program(const std::vector<std::string>& arguments);

// A file name that no other running program is likely to make at the same
// time: letters and digits ending in ".", without directory.
std::string unique_file_stem();

enum class CreateResult { created, exists, failed };

// Creates path as a new empty file. Fails with exists when anything of that
// name exists already, a link included, which is never followed.
CreateResult create_new_file(const std::string& path);

// Posts message (both message parameters 0) to a window of the development
// environment. Does nothing where the host has no such windows.
void notify_window(std::int32_t window, std::int32_t message);

}  // namespace platform
