// The dump of an intermediate-code file: one record a line, names, types and
// trees spelled out in the builder's text form (ir_assembler.h), so that a
// dump assembles back into the same bytes. It reads through the shared
// primitives of include/ir_io.h and takes its byte values from the shared
// format header: a disagreement with the independent builder shows there.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace irtest {

struct DumpOptions {
  bool offsets = false;  // begin each line with the record's byte offset
};

struct DumpResult {
  bool ok = true;
  std::string message;  // why the file is malformed
};

// Appends the dump to out; on a malformed file the lines before the fault are
// kept and the result says what is wrong and where.
DumpResult dump_ir(std::span<const std::uint8_t> bytes, std::string& out, DumpOptions options = {});

}  // namespace irtest
