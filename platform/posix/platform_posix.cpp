/*
 * Answers questions about the process, its files and its environment through POSIX calls. A
 * directory search splits the pattern, reads one directory and filters its names through
 * wildcard_match. Interrupts pass through one global: set_interrupt_handler stores the handler
 * there and installs on_interrupt_signal, which calls it and then ends the process.
 */
#include "platform/platform.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/posix/interrupt_signals.h"

namespace platform {

unsigned long process_id() { return static_cast<unsigned long>(::getpid()); }

FileStatus file_status(const std::string& path) {
  struct stat st {};
  // The default result is missing with size 0. stat follows symbolic links, so a link to a
  // directory counts as a directory and a dangling one as missing.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  FileStatus status;
  status.size = static_cast<unsigned long long>(st.st_size);
  if (S_ISDIR(st.st_mode))
    status.kind = FileKind::directory;
  else if (S_ISREG(st.st_mode))
    status.kind = FileKind::regular;
  else
    status.kind = FileKind::other;
  return status;
}

std::optional<std::string> get_environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string own_program_path() {
  std::string buffer(PATH_MAX, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0) return {};
  // readlink writes no terminator; its count alone gives the length.
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

namespace {

// Matches "*" (any run) and "?" (one character) as the system's directory
// search does; everything else must be equal.
bool wildcard_match(std::string_view pattern, std::string_view name) {
  // star is the last "*" seen and resume the name position where its run ends. On a mismatch the
  // run grows by one character and matching restarts after the star: "*.c" against "a.c.c" first
  // matches ".c" at 1, finds name left over, and succeeds with ".c" at 3.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::vector<std::string> find_matching_files(const std::string& pattern) {
  std::size_t cut = pattern.find_last_of("/\\");
  std::string directory = cut == std::string::npos ? "." : pattern.substr(0, cut + 1);
  std::string leaf = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (wildcard_match(leaf, name)) names.emplace_back(name);
  }
  ::closedir(dir);
  // readdir gives no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

void write_stderr(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

namespace {
InterruptHandler g_interrupt_handler = nullptr;
extern "C" void on_interrupt_signal(int) {
  // The _exit below also covers a null handler and one that returns.
  if (g_interrupt_handler != nullptr) g_interrupt_handler();
  ::_exit(2);
}
}  // namespace

void set_interrupt_handler(InterruptHandler handler) {
  // Stored before any signal is hooked, so the first one caught already finds it.
  g_interrupt_handler = handler;
  struct sigaction action {};
  action.sa_handler = on_interrupt_signal;
  sigemptyset(&action.sa_mask);
  // One handler runs at a time: a second signal waits until the first one
  // has ended the process.
  for (const posix::InterruptSignal& signal : posix::INTERRUPT_SIGNALS) sigaddset(&action.sa_mask, signal.number);
  for (const posix::InterruptSignal& signal : posix::INTERRUPT_SIGNALS)
    if (posix::takes_signal(signal)) ::sigaction(signal.number, &action, nullptr);
}

bool remove_file(const char* path) { return ::unlink(path) == 0; }

void exit_now(int status) { ::_exit(status); }

}  // namespace platform
