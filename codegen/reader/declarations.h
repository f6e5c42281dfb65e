// The declaration loop: every record that is not a statement becomes
// directives at once (data definitions, public and external symbols,
// absolute objects, section changes, top-level in-line assembly, debug
// records). It returns the first tag it does not handle.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "codegen/reader/data_items.h"

namespace codegen {

class Generator;

struct DeclarationState {
  std::string file_name;         // the current source file, as read
  std::string directory;         // its directory, when the parser gave it apart (-xp)
  std::string quoted_file_name;  // formatter text: the file name in double quotes, for debug records
  bool in_equate_run = false;    // " nolist" was written before a run of equates
  bool in_asm_block = false;     // a top-level in-line assembly block is open
  VectorMode vector;
  std::string const_object_name;  // internal name of the last const data definition, for call records
  std::unordered_map<std::int32_t, std::uint16_t> long_constants;  // the pool of 32-bit constants
  std::uint16_t last_long_label = 0;
  std::uint16_t position_line = 0;     // cleared by a function's line range
  std::uint16_t last_source_line = 0;  // the highest line a .source record showed
};

// What the declaration loop hands the function loop for a case table of 1-
// or 2-byte values: no byte value, so that no byte of the input (0xBF
// included) can be taken for it.
inline constexpr int CASE_TABLE_PENDING = 0x100;

// Returns the first unhandled tag, 0 for a zero tag, -1 at the end of the
// input, or what read_switch_table returns for a case table. Inside a
// function, in-line assembly text is handed back too.
int process_declarations(Generator& g, bool in_function);

// The ".sfile" line that places the lines after it in the source: the
// directory and the file name in double quotes, ",", the line.
std::string sfile_line(const Generator& g);

// With -l: the ".source" record of the lines first to last (first not 0).
void emit_source_lines(Generator& g, std::uint16_t first, std::uint16_t last);

}  // namespace codegen
