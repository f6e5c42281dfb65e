// cp8_bench: compiles a generated unit of thousands of functions to
// intermediate code, then preprocesses generated sources with
// cp8 -e, and reports lines per second. The unit is compiled at a size and
// at twice that size, with the peak memory of each run; its time ratio
// should stay at most 2. Each preprocessing shape is run at a size and at
// four times that size; the time ratio beside it should stay near 4 (work
// that grows linearly with the input).
//
//   cp8_bench [-n LINES] [-r RUNS] [--cp8 PATH]
//
// The unit: thousands of short functions with locals, loops, switches,
// gotos, calls, structure members, and stores never read. Preprocessing shapes:
// ordinary macro-heavy text (object-like and function-like macros, nested
// invocations, "#" and "##", arguments over several lines); a chain of
// macros each using the one before; and a comment opened on a #define line
// that closes many lines later. Each program is run RUNS times and the
// fastest run counts.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "bench_util.h"

#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#define KZ_HAVE_RUSAGE 1
#endif

namespace {

namespace fs = std::filesystem;
using bench::cat;
using bench::shell_word;
using bench::time_command;

struct Options {
  long lines = 40000;
  int runs = 3;
  std::string cp8;
};

std::string number(long value) { return std::to_string(value); }

// Ordinary text: a fixed set of macros, then lines that use them.
std::string macro_text(long lines) {
  std::string text =
      "#define MIN(a, b) ((a) < (b) ? (a) : (b))\n"
      "#define MAX(a, b) ((a) > (b) ? (a) : (b))\n"
      "#define CLAMP(x, lo, hi) MIN(MAX(x, lo), hi)\n"
      "#define STR(x) #x\n"
      "#define XSTR(x) STR(x)\n"
      "#define CAT(a, b) a##b\n"
      "#define XCAT(a, b) CAT(a, b)\n"
      "#define REG(n) (*(volatile unsigned char *)(0x5000 + (n)))\n"
      "#define BIT(n) (1u << (n))\n"
      "#define SIZE 16\n"
      "#define ID(x) x\n";
  for (long i = 0; i < lines; ++i) {
    const std::string n = number(i);
    switch (i % 6) {
      case 0: text += cat("int XCAT(v, ", n, ") = CLAMP(", n, ", 0, SIZE);\n"); break;
      case 1: text += cat("const char *s", n, " = XSTR(CAT(name, ", n, "));\n"); break;
      case 2: text += cat("REG(", number(i % 256), ") |= BIT(", number(i % 8), ");\n"); break;
      case 3: text += cat("x = ID(ID(ID(MAX(a", n, ",\n    b))));\n"); ++i; break;
      case 4: text += cat("y = MIN(SIZE * ", n, ", MAX(1, 2)) + ID(", n, ");\n"); break;
      default: text += cat("/* comment ", n, " */ int w", n, "; // line comment\n"); break;
    }
  }
  return text;
}

// A chain: each macro is the one before plus one.
std::string chain_text(long lines) {
  std::string text = "#define M0 0\n";
  for (long i = 1; i < lines; ++i) text += cat("#define M", number(i), " (M", number(i - 1), " + 1)\n");
  text += cat("int deep = M", number(lines - 1), ";\n");
  return text;
}

// A comment that begins on a directive line and ends many lines later.
std::string comment_text(long lines) {
  std::string text = "#define X 1 /* begins here\n";
  for (long i = 0; i < lines; ++i) text += cat("int not_code_", number(i), " = ", number(i), ";\n");
  text += "ends here */ + 1\nint after = X;\n";
  return text;
}

// A unit of short functions of varied statements, in four kinds by turn:
// a loop with a branch, a switch, a while loop with a goto, structure
// members and stores never read. A unit stays within the label numbers
// that the intermediate code can carry: about one per two lines here.
std::string function_text(long lines) {
  std::string text =
      "struct rec { int a; char b; long c; };\n"
      "int table[16];\n"
      "int ext(int);\n";
  long written = 3;
  for (long f = 0; written < lines; ++f) {
    const std::string n = number(f);
    std::string body = cat("int fn", n, "(int p, char *q)\n{\n  int i, s, t;\n  long acc;\n  s = p;\n  t = ext(s);\n");
    switch (f % 4) {
      case 0:
        body += cat("  acc = 0;\n  for (i = 0; i < 16; i++)\n    if (q[i] == ", number(f % 7),
                    ")\n      s += table[i];\n    else\n      acc += i * t;\n  return s + (int)acc;\n");
        break;
      case 1:
        body += "  switch (p & 3) {\n  case 0: t = 1; break;\n  case 1: t = s; break;\n  default: t = ext(t);\n  }\n"
                "  return t;\n";
        break;
      case 2:
        body += "again:\n  while (s > 100)\n    s -= t + 1;\n  if (ext(s))\n    goto again;\n  return s;\n";
        break;
      default:
        body += "  {\n    struct rec r;\n    r.a = s;\n    r.c = t;\n    t = ext(r.a) + (int)r.c;\n  }\n"
                "  s = t;\n  s = ext(t);\n  return s;\n";
        break;
    }
    body += "}\n";
    text += body;
    for (char c : body) written += c == '\n';
  }
  return text;
}

// The largest resident size of the programs run so far, in KiB (0 where
// the host does not tell).
long peak_child_memory() {
#ifdef KZ_HAVE_RUSAGE
  rusage usage{};
  if (getrusage(RUSAGE_CHILDREN, &usage) == 0) return usage.ru_maxrss;
#endif
  return 0;
}

bool write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}

struct Shape {
  const char* name;
  std::string (*text)(long);
  long divisor;  // of the line count: the shape's base size
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!bench::read_command_line(argc, argv, "cp8_bench", "cp8", 1000, options.lines, options.runs, options.cp8))
    return 1;

  fs::path work = bench::work_directory("cp8_bench");
  int status = 0;
  // First, so that the peak memory of each run is its own: the smaller
  // unit, then the larger.
  {
    std::optional<double> times[2];
    for (int k = 0; k < 2; ++k) {
      const long lines = options.lines / 2 * (k == 0 ? 1 : 2);
      const fs::path source = work / cat("unit", number(k), ".c");
      if (!write_file(source, function_text(lines))) {
        std::fprintf(stderr, "cp8_bench: cannot write %s\n", source.string().c_str());
        status = 1;
        continue;
      }
      const std::string command = cat(shell_word(options.cp8), " -o ", shell_word((work / "out.kz1").string()),
                                      " ", shell_word(source.string()));
      times[k] = time_command("cp8_bench", command, options.runs);
      if (!times[k]) {
        status = 1;
        continue;
      }
      std::printf("%-8s %9ld lines  %8.3f s  %10.0f lines/s  peak %ld KiB\n", "unit", lines, *times[k],
                  static_cast<double>(lines) / *times[k], peak_child_memory());
    }
    if (times[0] && times[1]) std::printf("%-8s time ratio for 2x the lines: %.2f\n", "unit", *times[1] / *times[0]);
  }
  const Shape shapes[] = {
      {"macros", macro_text, 1},
      {"chain", chain_text, 10},
      {"comment", comment_text, 1},
  };
  for (const Shape& shape : shapes) {
    std::optional<double> times[2];
    for (int k = 0; k < 2; ++k) {
      const long lines = options.lines / shape.divisor * (k == 0 ? 1 : 4);
      const fs::path source = work / cat(shape.name, number(k), ".c");
      if (!write_file(source, shape.text(lines))) {
        std::fprintf(stderr, "cp8_bench: cannot write %s\n", source.string().c_str());
        status = 1;
        continue;
      }
      const std::string command =
          cat(shell_word(options.cp8), " -e -o ", shell_word((work / "out.p").string()), " ", shell_word(source.string()));
      times[k] = time_command("cp8_bench", command, options.runs);
      if (!times[k]) {
        status = 1;
        continue;
      }
      std::printf("%-8s %9ld lines  %8.3f s  %10.0f lines/s\n", shape.name, lines, *times[k],
                  static_cast<double>(lines) / *times[k]);
    }
    if (times[0] && times[1])
      std::printf("%-8s time ratio for 4x the lines: %.2f\n", shape.name, *times[1] / *times[0]);
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return status;
}
