// The command line of cg8: its option values and the option table.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "support/options.h"

namespace codegen {

struct Options {
  int asm_unmarked = 0;            // -a: no VL: marker after in-line assembly lines
  int no_bss = 0;                  // -bss: zero-initialised data stays in the data sections
  int check_stack = 0;             // -ck: functions call the stack check at entry
  int constants_in_code = 0;       // -ct: constants go to the text section
  int line_information = 0;        // -dl#: line records without full debug information
  int no_divide_protection = 0;    // -dp
  support::TextOption error_file;  // +e: messages go to this file
  int far_library = 0;             // -fl: run-time routines called with callf and named d_
  int full_source = 0;             // -f: listing source records never skip lines
  int gnu_messages = 0;            // -ge
  int inline_long = 0;             // -i
  int listing = 0;                 // -l: list/nolist and .source records
  int no_alias_xdef = 0;           // -na: no xdef after the equ of an absolute object
  int no_cross = 0;                // -nc: functions do not cross sections
  int no_optimizer = 0;            // -no: output for the assembler directly
  support::TextOption output;      // -o: output file, else standard output
  int split_sections = 0;          // -sf: a new text section instance per function
  int verbose = 0;                 // -v
};

// Parses the command line (arguments[0] is the program) and returns the
// operands; prints usage or version and ends the run where asked.
std::vector<std::string> parse_generator_options(Options& options, std::span<const std::string> arguments);

}  // namespace codegen
