// The byte input of the intermediate-code file: the shared reader of
// include/ir_io.h over the open input file. The end of the input inside a
// record and a push-back beyond 128 bytes throw ir::ReadError, which the run
// turns into the internal errors "EOF" and "BACKCH".
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "include/ir_io.h"

namespace codegen {

class Generator;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class IrInput {
 public:
  explicit IrInput(std::FILE* file) : file_(file), reader_(file) {}
  ir::ByteReader& reader() { return reader_; }

 private:
  std::unique_ptr<std::FILE, FileCloser> file_;
  ir::ByteReader reader_;
};

// 0 to 255, or -1 at the end of the input.
int get_ir_byte(Generator& g);
void unget_ir_byte(Generator& g, int byte);
std::uint8_t read_ir_u8(Generator& g);
std::uint16_t read_ir_u16(Generator& g);
std::uint32_t read_ir_u32(Generator& g);
// A length byte and that many characters; empty for length 0.
std::string read_ir_counted_string(Generator& g);

}  // namespace codegen
