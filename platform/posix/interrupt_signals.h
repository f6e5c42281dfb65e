// The signals that end a run the way Ctrl-C does, on POSIX hosts.
#pragma once

#include <signal.h>

#include <array>

namespace platform::posix {

struct InterruptSignal {
  int number;
  // Whether the signal stays ignored when the process was started with it
  // ignored. nohup and the like ignore the hang-up and the termination on
  // purpose; a shell ignores the interrupt in every background job, so the
  // interrupt is taken all the same.
  bool keeps_ignored;
};

// Ctrl-C, and the termination and hang-up that make, CI runners and a
// closed terminal send.
inline constexpr std::array<InterruptSignal, 3> INTERRUPT_SIGNALS{{
    {SIGINT, false},
    {SIGTERM, true},
    {SIGHUP, true},
}};

// Whether the signal is to be caught by this process.
inline bool takes_signal(const InterruptSignal& signal) {
  if (!signal.keeps_ignored) return true;
  struct sigaction current {};
  return ::sigaction(signal.number, nullptr, &current) != 0 || current.sa_handler != SIG_IGN;
}

}  // namespace platform::posix
