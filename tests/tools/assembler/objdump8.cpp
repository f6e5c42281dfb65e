// objdump8 FILE: prints an object file of the assembler as text (see
// object_reader.h). A malformed file prints what is wrong on standard error
// and ends with status 1; the lines decoded before the fault are not shown,
// so a test never matches output of a broken file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "object_reader.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: objdump8 file\n");
    return 1;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "objdump8: cannot open %s\n", argv[1]);
    return 1;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  object_reader::Decoded decoded = object_reader::decode_object(bytes);
  if (!decoded.ok) {
    std::fprintf(stderr, "objdump8: %s: malformed object file: %s\n", argv[1], decoded.error.c_str());
    return 1;
  }
  std::fputs(decoded.text.c_str(), stdout);
  return 0;
}
