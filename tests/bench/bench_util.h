// What the benchmark programs share: joining texts, quoting for the shell,
// timing a command, looking for a program.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace bench {

// Joins texts by appending (optimised builds of some compilers warn on
// sums that begin with a literal).
template <typename... Parts>
std::string cat(const Parts&... parts) {
  std::string text;
  (text.append(parts), ...);
  return text;
}

// A word for the shell: in single quotes, a quote in it written '\''.
inline std::string shell_word(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// The fastest of runs, in seconds; none when the command fails (reported
// under the benchmark's name).
inline std::optional<double> time_command(const char* bench_name, const std::string& command, int runs) {
  std::optional<double> best;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    int status = std::system(command.c_str());
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (status != 0) {
      std::fprintf(stderr, "%s: failed: %s\n", bench_name, command.c_str());
      return std::nullopt;
    }
    if (!best || elapsed.count() < *best) best = elapsed.count();
  }
  return best;
}

inline bool on_path(const std::string& program) {
  if (program.find('/') != std::string::npos) return std::filesystem::exists(program);
  return std::system(cat("command -v ", shell_word(program), " >/dev/null 2>&1").c_str()) == 0;
}

// The command line of a benchmark: "-n LINES", "-r RUNS", "--TOOL PATH"
// (the tool beside the benchmark unless given) and the further "--NAME
// PATH" options of `extra`. On a word it does not know, or fewer than
// min_lines lines or no run, it prints why and answers false.
inline bool read_command_line(int argc, char** argv, const char* bench_name, const char* tool, long min_lines,
                              long& lines, int& runs, std::string& tool_path,
                              std::initializer_list<std::pair<std::string_view, std::string*>> extra = {}) {
  tool_path = (std::filesystem::absolute(argv[0]).parent_path() / tool).string();
  std::string usage = cat("usage: ", bench_name, " [-n LINES] [-r RUNS] [--", tool, " PATH]");
  for (const auto& [name, target] : extra) usage += cat(" [--", std::string(name), " PATH]");
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string* target = nullptr;
    if (arg == cat("--", tool)) target = &tool_path;
    for (const auto& [name, place] : extra)
      if (arg == cat("--", std::string(name))) target = place;
    if (i + 1 >= argc || (arg != "-n" && arg != "-r" && target == nullptr)) {
      std::fprintf(stderr, "%s\n", usage.c_str());
      return false;
    }
    const char* value = argv[++i];
    if (arg == "-n")
      lines = std::atol(value);
    else if (arg == "-r")
      runs = std::atoi(value);
    else
      *target = value;
  }
  if (lines < min_lines || runs < 1) {
    std::fprintf(stderr, "%s: at least %ld lines and one run\n", bench_name, min_lines);
    return false;
  }
  return true;
}

// A small deterministic generator, so that every run works on the same text.
class Random {
 public:
  unsigned next(unsigned bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>((state_ >> 33) % bound);
  }

 private:
  unsigned long long state_ = 0x5EED;
};

// A fresh directory under the system's temporary one.
inline std::filesystem::path work_directory(const char* bench_name) {
  std::filesystem::path work =
      std::filesystem::temp_directory_path() /
      cat(bench_name, "_", std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(work);
  return work;
}

}  // namespace bench
