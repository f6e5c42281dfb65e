// irasm: the test builder's command line. Reads the text form of
// intermediate code and writes its bytes.
//   irasm [-o output] input        (input "-" reads standard input)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "ir_assembler.h"

// The source is read and assembled in full before the output is opened, so a source with a fault
// leaves an existing output file as it was.
int main(int argc, char** argv) {
  std::string output;
  std::string input;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (input.empty()) {
      input = arg;
    } else {
      // A second operand clears the first, so that leaving the loop here leads into the usage
      // message below.
      input.clear();
      break;
    }
  }
  if (input.empty()) {
    std::fputs("usage: irasm [-o output] input\n", stderr);
    return 1;
  }
  std::stringstream text;
  if (input == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream in(input, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "irasm: can't open %s\n", input.c_str());
      return 1;
    }
    text << in.rdbuf();
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes = irtest::assemble_ir(text.str());
  } catch (const irtest::AssembleError& e) {
    std::fprintf(stderr, "irasm: %s:%d: %s\n", input.c_str(), e.line, e.message.c_str());
    return 1;
  }
  std::FILE* out = output.empty() ? stdout : std::fopen(output.c_str(), "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "irasm: can't create %s\n", output.c_str());
    return 1;
  }
  bool good = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // The flush or close stands on the left of && so that it runs even after a short fwrite. Its own
  // result counts too, since buffered bytes may fail to reach the file only at this point.
  good = (out == stdout ? std::fflush(out) : std::fclose(out)) == 0 && good;
  if (!good) {
    std::fprintf(stderr, "irasm: can't write %s\n", output.empty() ? "standard output" : output.c_str());
    // A partly written file is removed so that a later step can't take it for a complete one.
    if (!output.empty()) std::remove(output.c_str());
    return 1;
  }
  return 0;
}
