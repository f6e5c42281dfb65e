// The assembler's run state. One Assembler holds everything a run of ca8
// keeps: the options, the target's settings, the symbol, keyword and section
// tables, the lexer's scan state, the messages and the pass counters. Each
// concern has its own header with the functions that work on it:
//
//   symbols.h      SymbolEntry, lookup_symbol, reset_symbols
//   keywords.h     KeywordEntry, add_keyword, find_keyword, install_keywords
//   sections.h     SectionEntry, find_section, section directives
//   emission.h     emit_byte, emit_value16/32, emit_relocation, info_append
//   lexer.h        tokens, scan_identifier, parse_numeric_constant
//   expressions.h  parse_expression
//   diagnostics.h  the error latch and message forms
//   object_writer.h  number_symbols, write_object_file
//   source_input.h the input stack, file records, include search
//   macros.h       macro and repeat bodies and their expansion
//   conditionals.h conditional assembly
//   statements.h   one statement: label, keyword, dispatch, listing state
//   directives.h   the directive handlers
//   listing.h      what the statement level hands the listing
//   debug_records.h  where debug records are made
//   run.h          the program: options, operands, passes
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembler/conditionals.h"
#include "assembler/debug_records.h"
#include "assembler/diagnostics.h"
#include "assembler/keywords.h"
#include "assembler/lexer.h"
#include "assembler/listing.h"
#include "assembler/macros.h"
#include "assembler/object_file.h"
#include "assembler/sections.h"
#include "assembler/source_input.h"
#include "assembler/source_position.h"
#include "assembler/symbols.h"
#include "support/options.h"
#include "support/path_list.h"

namespace assembler {

// The option variables, one per entry of ca8's option table.
struct AssemblerOptions {
  int absolute = 0;                 // -a
  int no_branch_optimization = 0;   // -b
  int cross_reference = 0;          // -c
  support::PathList definitions;    // -d
  support::TextOption error_file;   // +e
  int form_feed = 0;                // -ff
  int force_title = 0;              // -ft
  int fill_byte = 0;                // -f
  int gnu_messages = 0;             // -ge
  support::TextOption header;       // -h
  support::PathList include_paths;  // -i
  int listing = 0;                  // -l
  support::TextOption listing_name; // +l
  int make_dependencies = 0;        // -md
  int label_syntax = 0;             // -mi
  int old_syntax = 0;               // -m
  support::TextOption output;       // -o
  int public_equates = 0;           // -pe
  int keep_locals = 0;              // -pl
  int all_public = 0;               // -p
  int suppress_info = 0;            // -si
  int undefined_each_use = 0;       // -u
  int verbose = 0;                  // -v
  support::TextOption verilog;      // +v
  int no_debug_path = 0;            // -xp
  int full_debug = 0;               // -xx
  int line_debug = 0;               // -x
};

// What the target keeps from one pass to the next (defined by the target).
struct TargetRunState;

// What the target processor sets up.
struct TargetState {
  std::uint8_t processor_code = 6;     // object header
  std::uint8_t processor_variant = 3;  // object header
  std::uint32_t page_divisor = 65536;  // page() of an absolute value
  std::uint8_t default_section_attributes = section_attribute::HILO;
  bool scross = true;                  // widened branches use the 24-bit jump
  std::shared_ptr<TargetRunState> run_state;  // made by the target's init
};

// Points where the layers above the core step in; an empty one does nothing.
struct AssemblerHooks {
  // Around a change of the current section by section, switch and bsct,
  // called only with -x: the line debug information closes the current
  // range before and opens a new one after.
  std::function<void(Assembler&)> before_section_change;
  std::function<void(Assembler&)> after_section_change;
};

struct Assembler {
  AssemblerOptions options;
  TargetState target;
  SymbolTable symbols;
  KeywordTable keywords;
  SectionTable sections;
  LexerState lexer;
  Diagnostics diagnostics;
  FileNames file_names;
  std::vector<DebugRecord> debug_records;  // in source order, for one pass
  ListingSink* listing = nullptr;          // set while a pass writes the listing
  ListingOutput listing_output;            // the listing and Verilog files
  DebugState debug;                        // how the record list follows the passes
  AssemblerHooks hooks;
  InputState input;
  MacroState macros;
  ConditionalStack conditionals;
  ListingState listing_state;

  std::string source_name;  // the operand being assembled
  std::string object_name;
  std::string listing_name;
  // " 2 Jan 2011 14:05": made at the start of the first operand; heads the
  // listing pages and the ".info." lines.
  std::string date_text;
  // Lines that the last pass read from its source (the debug header of the
  // next pass, also of the next operand's first pass).
  std::int32_t source_lines_read = 0;

  int pass = 0;               // 0 in the first pass
  bool another_pass = false;  // a later pass must follow: its errors are dropped
  std::int32_t global_line = 0;  // lines delivered in this pass, from every input
  int local_scope = 0;           // local-label scope counter
  SymbolEntry* last_label = nullptr;
  // Where messages and first references point: the .sfile position when
  // one is in force, else the current file and line.
  SourcePosition position;
};

// A value that the code depends on (a label, a relocatable equ, the place
// of a branch) differs from the previous pass: another pass must follow.
// Once errors were counted only pass 1 asks, so that a faulty source does
// not repeat its passes.
inline void request_another_pass(Assembler& assembler) {
  if (assembler.pass != 0 && (assembler.diagnostics.error_count() == 0 || assembler.pass == 1))
    assembler.another_pass = true;
}

}  // namespace assembler
