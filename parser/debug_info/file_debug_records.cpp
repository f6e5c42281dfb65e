/*
 * Opens a source file's debug block when it is first needed and closes it at the file's end; a
 * nonzero debug_first marks the block as open between calls.
 */
#include "parser/debug_info/file_debug_records.h"

#include "parser/source_input.h"

namespace parser {

void emit_file_debug_record(SourceInput& input, FileDebugWriter& writer, bool data_only,
                            const DebugFunction* function) {
  SourceFile* file = input.current_file();
  if (file == nullptr) return;
  if ((function != nullptr || file->symbols != nullptr) && file->debug_first == 0) {
    file->debug_first = writer.new_label();
    file->debug_second = writer.new_label();
    writer.write_file_record(input.current_file_name(), file->debug_first, file->debug_second);
  }
  if (function != nullptr) {
    if (!data_only) writer.write_function_entry(input.current_file_name(), *file, *function);
    return;
  }
  if (file->debug_first != 0) {
    writer.write_scope_record(*file);
    // Zero marks the block closed, so a later need draws two fresh labels.
    file->debug_first = 0;
  }
}

}  // namespace parser
