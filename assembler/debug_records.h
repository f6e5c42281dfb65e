// Debug records: the compiler's debug directives and the assembler's own
// line debug information (-x), called from the program frame and the
// statement level at these points:
//
//   start_debug_records  once at start of the run, after the -d symbols
//                        (builds the header macro when -x is on; installs
//                        a.hooks.before/after_section_change)
//   debug_pass_start     every pass, before the source is opened: empties
//                        or rewinds the record list
//   play_debug_header    every pass, once the source is open and the -h
//                        header pushed: with -x, plays the header macro
//                        with the source name and a.source_lines_read
//   add_line_record      before each instruction, with -x
//   debug_directive      .dcall ... .dopt (the keyword's value is the type)
//   debug_pass_end       every pass, when the input is exhausted (and, with
//                        -x, the structure-offset section left): with -x
//                        the closing range record and the symbol table
#pragma once

#include <cstdint>

namespace assembler {

struct Assembler;

void start_debug_records(Assembler& assembler);
void debug_pass_start(Assembler& assembler);
void play_debug_header(Assembler& assembler);
void add_line_record(Assembler& assembler);
void debug_directive(Assembler& assembler, std::uint8_t type);
void debug_pass_end(Assembler& assembler);

}  // namespace assembler
