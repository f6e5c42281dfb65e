// Per-file debug bookkeeping with -x. A file's debug record is written when
// it is first needed: for the first function written from it, or at its end
// when file-scope symbols were declared in it. At the end of the file its
// scope record closes it.
#pragma once

#include <cstdint>
#include <string_view>

namespace parser {

class SourceInput;
struct SourceFile;
struct StmtNode;
struct Symbol;

// A function whose records are being written.
struct DebugFunction {
  Symbol* symbol = nullptr;
  StmtNode* body = nullptr;
  long declaration_line = 0;
};

// The records themselves, written by the debug-information writer.
class FileDebugWriter {
 public:
  virtual ~FileDebugWriter() = default;
  // A fresh label number.
  virtual std::uint16_t new_label() = 0;
  // The file's debug record under the current file name.
  virtual void write_file_record(std::string_view file_name, std::uint16_t first, std::uint16_t second) = 0;
  // The entry of a function of the file; it moves the file's link label on.
  virtual void write_function_entry(std::string_view file_name, SourceFile& file, const DebugFunction& function) = 0;
  // The file's scope record: its symbols, both label numbers and its line
  // count.
  virtual void write_scope_record(SourceFile& file) = 0;
};

// For a function being written, or with no function at the end of the
// current file. data_only is -xd: no function entries.
void emit_file_debug_record(SourceInput& input, FileDebugWriter& writer, bool data_only,
                            const DebugFunction* function);

}  // namespace parser
