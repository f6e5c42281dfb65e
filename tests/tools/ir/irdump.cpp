// irdump: prints an intermediate-code file one record a line, in the text
// form that irasm reads back. A malformed file (unknown tag, truncated
// record, bad length) ends with a message and status 1 after the records
// that could be read.
//   irdump [-offsets] file
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ir_dumper.h"

int main(int argc, char** argv) {
  irtest::DumpOptions options;
  std::string input;
  int operands = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-offsets") {
      options.offsets = true;
    } else {
      input = arg;
      ++operands;
    }
  }
  if (operands != 1) {
    std::fputs("usage: irdump [-offsets] file\n", stderr);
    return 1;
  }
  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "irdump: can't open %s\n", input.c_str());
    return 1;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text;
  irtest::DumpResult result = irtest::dump_ir(bytes, text, options);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  if (!result.ok) {
    std::fprintf(stderr, "irdump: %s: %s\n", input.c_str(), result.message.c_str());
    return 1;
  }
  return 0;
}
