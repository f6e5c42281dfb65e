// A stand-in for cp8, cg8, co8 and ca8 in the driver's black-box tests, on
// POSIX hosts and, as pass_recorder.exe, under wine.
//
// Copied under a pass's name, it appends one line to passes.log beside
// itself: its name and each argument in brackets, so the tests see exactly
// what it received. It reads its input (the last argument) and writes it to
// its -o file followed by its own name, so the object file shows the road
// the code took; with -md it prints a dependency line instead.
//
// An input line "fail <pass> <action>" makes that pass fail instead:
// a number exits with it, "kill" ends the stub by a signal, "selfint" by the
// interrupt, and "interrupt", "terminate" and "hangup" send SIGINT, SIGTERM
// or SIGHUP to the driver only and wait for the driver to pass the signal
// on; on Windows only numbers are taken.
#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::size_t last_separator(const std::string& path) { return path.find_last_of("/\\"); }

std::string directory_of(const std::string& path) {
  std::size_t cut = last_separator(path);
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// The pass's name: the file name without directory and extension.
std::string name_of(const std::string& path) {
  std::size_t cut = last_separator(path);
  std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
  return name.substr(0, name.find('.'));
}

[[noreturn]] void act(const std::string& action, [[maybe_unused]] const std::string& log_path,
                      [[maybe_unused]] const std::string& self) {
#ifndef _WIN32
  if (action == "kill") raise(SIGKILL);
  if (action == "selfint") {
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
  }
  int signal_to_driver = action == "interrupt" ? SIGINT
                         : action == "terminate" ? SIGTERM
                         : action == "hangup"    ? SIGHUP
                                                 : 0;
  if (signal_to_driver != 0) {
    kill(getppid(), signal_to_driver);
    // The driver passes the signal on, which ends the stub; give up after a
    // while so a broken driver fails the test instead of hanging it.
    for (int i = 0; i < 100; ++i) usleep(100000);
    std::ofstream(log_path, std::ios::app) << self << " was not interrupted\n";
    std::_Exit(99);
  }
#endif
  std::_Exit(std::atoi(action.c_str()));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  std::string self = name_of(args[0]);

  const std::string log_path = directory_of(args[0]) + "passes.log";
  std::ofstream log(log_path, std::ios::app | std::ios::binary);
  log << self;
  for (std::size_t i = 1; i < args.size(); ++i) log << " [" << args[i] << "]";
  log << "\n";
  log.close();

  std::string output;
  bool dependencies = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size()) output = args[i + 1];
    if (args[i] == "-md") dependencies = true;
  }
  const std::string& input = args.back();
  std::ifstream in(input, std::ios::binary);
  if (argc < 2 || !in) {
    std::fprintf(stderr, "%s: can't read %s\n", self.c_str(), input.c_str());
    return 1;
  }
  std::stringstream content;
  content << in.rdbuf();

  std::string line;
  for (std::istringstream lines(content.str()); std::getline(lines, line);) {
    std::istringstream words(line);
    std::string fail, pass, action;
    if (words >> fail >> pass >> action && fail == "fail" && pass == self) act(action, log_path, self);
  }

  if (dependencies) {
    std::printf("%s: %s\n", output.c_str(), input.c_str());
    return 0;
  }
  std::ofstream out(output, std::ios::binary);
  out << content.str() << self << "\n";
  return out ? 0 : 1;
}
