#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/posix/interrupt_signals.h"

extern char** environ;

namespace platform {

namespace {

// The program being waited for, and the interrupt signal that arrived
// meanwhile (0 for none). Read by the signal handler, so plain lock-free words.
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_interrupted = 0;

// The program gets the very signal that reached this process: a pass
// stopped by make's termination ends the way it would have ended alone.
extern "C" void forward_interrupt(int signal) {
  g_interrupted = signal;
  pid_t child = g_child;
  if (child > 0) ::kill(child, signal);
}

// Restores the handlers that were in place before a program ran.
class InterruptForwarding {
 public:
  InterruptForwarding() {
    g_interrupted = 0;
    g_child = 0;
    struct sigaction action {};
    action.sa_handler = forward_interrupt;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < posix::INTERRUPT_SIGNALS.size(); ++i) {
      const posix::InterruptSignal& signal = posix::INTERRUPT_SIGNALS[i];
      // A signal left ignored stays so; the program inherits that.
      installed_[i] = posix::takes_signal(signal) && ::sigaction(signal.number, &action, &previous_[i]) == 0;
    }
  }
  ~InterruptForwarding() {
    g_child = 0;
    for (std::size_t i = 0; i < posix::INTERRUPT_SIGNALS.size(); ++i)
      if (installed_[i]) ::sigaction(posix::INTERRUPT_SIGNALS[i].number, &previous_[i], nullptr);
  }
  InterruptForwarding(const InterruptForwarding&) = delete;
  InterruptForwarding& operator=(const InterruptForwarding&) = delete;

 private:
  std::array<struct sigaction, posix::INTERRUPT_SIGNALS.size()> previous_{};
  std::array<bool, posix::INTERRUPT_SIGNALS.size()> installed_{};
};

bool is_interrupt_signal(int number) {
  for (const posix::InterruptSignal& signal : posix::INTERRUPT_SIGNALS)
    if (signal.number == number) return true;
  return false;
}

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
  if (g_interrupted != 0) ::kill(pid, g_interrupted);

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

  if (g_interrupted != 0) return {ProgramEnding::interrupted, 2};
  if (WIFEXITED(status)) return {ProgramEnding::exited, WEXITSTATUS(status)};
  if (WIFSIGNALED(status) && is_interrupt_signal(WTERMSIG(status))) return {ProgramEnding::interrupted, 2};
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
