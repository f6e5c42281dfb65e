#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {

namespace {

// The program being waited for, and whether the interrupt arrived meanwhile.
// Read by the signal handler, so plain lock-free words.
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_interrupted = 0;

extern "C" void forward_interrupt(int) {
  g_interrupted = 1;
  pid_t child = g_child;
  if (child > 0) ::kill(child, SIGINT);
}

// Restores the interrupt handler that was in place before a program ran.
class InterruptForwarding {
 public:
  InterruptForwarding() {
    g_interrupted = 0;
    g_child = 0;
    struct sigaction action {};
    action.sa_handler = forward_interrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previous_);
  }
  ~InterruptForwarding() {
    g_child = 0;
    ::sigaction(SIGINT, &previous_, nullptr);
  }
  InterruptForwarding(const InterruptForwarding&) = delete;
  InterruptForwarding& operator=(const InterruptForwarding&) = delete;

 private:
  struct sigaction previous_ {};
};

}  // namespace

ProgramResult run_program(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return {ProgramEnding::not_started, 0};
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  InterruptForwarding forwarding;
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return {ProgramEnding::not_started, 0};
  g_child = pid;
  // An interrupt that came before the child was known is passed on now.
  if (g_interrupted) ::kill(pid, SIGINT);

  // Wait without reaping first, so the handler never signals a process id
  // that the system may already have given to another program.
  siginfo_t info {};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0) {
    if (errno != EINTR) break;
  }
  g_child = 0;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {ProgramEnding::killed, 1};
  }

  if (g_interrupted) return {ProgramEnding::interrupted, 2};
  if (WIFEXITED(status)) return {ProgramEnding::exited, WEXITSTATUS(status)};
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) return {ProgramEnding::interrupted, 2};
  return {ProgramEnding::killed, 1};
}

CreateResult create_new_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST ? CreateResult::exists : CreateResult::failed;
  ::close(fd);
  return CreateResult::created;
}

void notify_window(std::int32_t, std::int32_t) {}

}  // namespace platform
