// co8_bench: optimizes a large generated text in the code generator's
// style with co8 and reports lines per second, for many small functions
// and for one function of all the lines; the large function is also timed
// at half its size, and the ratio of the two times shows how the work
// grows with a function's size (2 is linear).
//
//   co8_bench [-n LINES] [-r RUNS] [--co8 PATH]
//
// The functions mix loads, stores, arithmetic, compares and branches to
// labels before and after them, calls with their hints and index loads
// followed by their use. Each text is optimized RUNS times and the fastest
// run counts.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_util.h"

namespace {

namespace fs = std::filesystem;
using bench::cat;
using bench::Random;
using bench::shell_word;
using bench::time_command;

struct Options {
  long lines = 40000;
  int runs = 3;
  std::string co8;
};

std::string number(unsigned value) { return std::to_string(value); }

// One function of about `count` lines between its markers.
void function_text(std::vector<std::string>& lines, Random& random, long count, unsigned& label) {
  lines.push_back(cat("_f", number(label), ":"));
  lines.push_back("FL:");
  unsigned first = label;
  for (long k = 0; k < count; ++k) {
    if (k % 7 == 0) {
      lines.push_back(cat("L", number(++label), ":"));
      continue;
    }
    std::string back = cat("L", number(label > first + 1 ? label - random.next(2) : label));
    std::string ahead = cat("L", number(label + 1 + random.next(3)));
    switch (random.next(12)) {
      case 0: lines.push_back(cat("\tld\ta,_v", number(random.next(16)))); break;
      case 1: lines.push_back(cat("\tld\t_v", number(random.next(16)), ",a")); break;
      case 2: lines.push_back(cat("\tadd\ta,#", number(random.next(256)))); break;
      case 3: lines.push_back(cat("\tcp\ta,#", number(random.next(256)))); break;
      case 4: lines.push_back(cat("\tjrne\t", ahead)); break;
      case 5: lines.push_back(cat("\tjreq\t", back)); break;
      case 6: lines.push_back("\tnox"); lines.push_back("\tcall\t_g"); break;
      case 7: lines.push_back(cat("\tldw\tx,#_t", number(random.next(4)))); lines.push_back("\tld\ta,(2,x)"); break;
      case 8: lines.push_back(cat("\tldw\ty,_w", number(random.next(4)))); break;
      case 9: lines.push_back("\tincw\tx"); break;
      case 10: lines.push_back(cat("\tjra\t", ahead)); break;
      default: lines.push_back("\tpush\ta"); lines.push_back("\tpop\ta"); break;
    }
  }
  // Every label that a branch names exists.
  for (unsigned extra = 1; extra <= 3; ++extra) lines.push_back(cat("L", number(label + extra), ":"));
  label += 4;
  lines.push_back("\tret");
  lines.push_back("FL:");
}

std::vector<std::string> text_of(long lines_wanted, long function_size) {
  Random random;
  std::vector<std::string> lines = {"; co8_bench", "; generated", "; text"};
  unsigned label = 0;
  while (static_cast<long>(lines.size()) < lines_wanted)
    function_text(lines, random, std::min(function_size, lines_wanted - static_cast<long>(lines.size())), label);
  return lines;
}

bool write_text(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << '\n';
  return static_cast<bool>(out);
}

std::optional<double> time_co8(const Options& options, const fs::path& work, const std::string& name,
                               const std::vector<std::string>& lines) {
  fs::path input = work / cat(name, ".s");
  if (!write_text(input, lines)) {
    std::fprintf(stderr, "co8_bench: cannot write %s\n", input.string().c_str());
    return std::nullopt;
  }
  std::optional<double> seconds =
      time_command("co8_bench",
                   cat(shell_word(options.co8), " -o ", shell_word((work / cat(name, ".out.s")).string()), " ",
                       shell_word(input.string())),
                   options.runs);
  if (seconds) {
    auto total = static_cast<double>(lines.size());
    std::printf("%-18s %8.0f lines  %8.3f s  %10.0f lines/s\n", name.c_str(), total, *seconds, total / *seconds);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!bench::read_command_line(argc, argv, "co8_bench", "co8", 200, options.lines, options.runs, options.co8))
    return 1;

  fs::path work = bench::work_directory("co8_bench");
  std::optional<double> small = time_co8(options, work, "small functions", text_of(options.lines, 60));
  std::optional<double> half = time_co8(options, work, "one function, half", text_of(options.lines / 2, options.lines));
  std::optional<double> whole = time_co8(options, work, "one function", text_of(options.lines, options.lines));
  if (half && whole) std::printf("growth with the function's size (2 is linear): %.2f\n", *whole / *half);
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return small && half && whole ? 0 : 1;
}
