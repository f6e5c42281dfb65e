// ca8_bench: assembles a large generated source with ca8 and reports lines
// per second; when sdasstm8 is on the PATH, assembles the same code written
// in its syntax too, so that the two can be compared as a ratio.
//
//   ca8_bench [-n LINES] [-r RUNS] [--ca8 PATH] [--sdas PATH]
//
// The source mixes loads, stores, arithmetic, bit instructions, calls, and
// branches: short ones backward and forward, and forward jumps whose long
// and short forms the assembler settles over its passes. Each program is
// run RUNS times and the fastest run counts.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "bench_util.h"
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::cat;
using bench::Random;
using bench::on_path;
using bench::shell_word;
using bench::time_command;

struct Options {
  long lines = 50000;
  int runs = 3;
  std::string ca8;
  std::string sdas = "sdasstm8";
};

std::string hex(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%X", value);
  return buffer;
}

// The program's lines, each in the syntax of both assemblers: they differ
// only in the headers, so one text serves both.
std::vector<std::string> program_body(long count) {
  Random random;
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count));
  long label = 0;
  while (static_cast<long>(lines.size()) < count) {
    // A label every few lines; branches reach a label or two away.
    if (lines.size() % 6 == 0) {
      lines.push_back(cat("L", std::to_string(label), ":"));
      ++label;
      continue;
    }
    std::string near_back = cat("L", std::to_string(label > 1 ? label - 1 - random.next(2) : 0));
    std::string near_ahead = cat("L", std::to_string(label + random.next(2)));
    std::string far_ahead = cat("L", std::to_string(label + 20 + random.next(20)));
    switch (random.next(16)) {
      case 0: lines.push_back(cat("\tld a,#", hex(random.next(256)))); break;
      case 1: lines.push_back(cat("\tld a,(", hex(random.next(256)), ",x)")); break;
      case 2: lines.push_back(cat("\tldw x,#", hex(random.next(65536)))); break;
      case 3: lines.push_back(cat("\tld ", hex(0x100 + random.next(0x7F00)), ",a")); break;
      case 4: lines.push_back(cat("\tadd a,(", hex(random.next(256)), ",sp)")); break;
      case 5: lines.push_back(cat("\tldw y,(", hex(random.next(65536)), ",y)")); break;
      case 6: lines.push_back(cat("\tbset ", hex(0x5000 + random.next(256)), ",#", std::to_string(random.next(8)))); break;
      case 7: lines.push_back(cat("\tjrne ", near_back)); break;
      case 8: lines.push_back(cat("\tjreq ", near_ahead)); break;
      case 9: lines.push_back(cat("\tjp ", far_ahead)); break;
      case 10: lines.push_back(cat("\tcall ", near_ahead)); break;
      case 11: lines.push_back(cat("\tcpw x,#", hex(random.next(65536)))); break;
      case 12: lines.push_back(cat("\tmov ", hex(random.next(256)), ",", hex(random.next(256)))); break;
      case 13: lines.push_back("\tincw x"); break;
      case 14: lines.push_back(cat("\tbtjt ", hex(0x5000 + random.next(256)), ",#3,", near_back)); break;
      default: lines.push_back(cat("\tld a,[", hex(random.next(256)), "]")); break;
    }
  }
  // Every label that a branch names must exist.
  for (long extra = 0; extra < 42; ++extra) lines.push_back(cat("L", std::to_string(label + extra), ":\tnop"));
  return lines;
}

bool write_source(const fs::path& path, std::string_view header, const std::vector<std::string>& body) {
  std::ofstream out(path);
  out << header;
  for (const std::string& line : body) out << line << '\n';
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!bench::read_command_line(argc, argv, "ca8_bench", "ca8", 100, options.lines, options.runs, options.ca8,
                                {{"sdas", &options.sdas}}))
    return 1;

  fs::path work = bench::work_directory("ca8_bench");
  std::vector<std::string> body = program_body(options.lines);
  auto total = static_cast<double>(body.size());
  fs::path ca8_source = work / "bench.s";
  fs::path sdas_source = work / "bench_other.s";
  if (!write_source(ca8_source, "\tswitch .text\n", body) ||
      !write_source(sdas_source, "\t.area CODE\n", body)) {
    std::fprintf(stderr, "ca8_bench: cannot write the sources in %s\n", work.string().c_str());
    return 1;
  }

  int status = 0;
  std::optional<double> ca8 = time_command(
      "ca8_bench",
      cat(shell_word(options.ca8), " -o ", shell_word((work / "bench.o").string()), " ", shell_word(ca8_source.string())),
      options.runs);
  if (ca8) {
    std::printf("ca8       %8.0f lines  %8.3f s  %10.0f lines/s\n", total, *ca8, total / *ca8);
  } else {
    status = 1;
  }
  if (on_path(options.sdas)) {
    std::optional<double> sdas = time_command(
        "ca8_bench", cat(shell_word(options.sdas), " -o ", shell_word(sdas_source.string()), " >/dev/null"), options.runs);
    if (sdas) {
      std::printf("sdasstm8  %8.0f lines  %8.3f s  %10.0f lines/s\n", total, *sdas, total / *sdas);
      if (ca8) std::printf("ca8 speed relative to sdasstm8: %.2f\n", *sdas / *ca8);
    } else {
      status = 1;
    }
  } else {
    std::printf("sdasstm8 not found: no comparison\n");
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return status;
}
