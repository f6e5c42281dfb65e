// Debug records: the compiler's debug directives and the assembler's own
// line debug information (-x), called from the program frame and the
// statement level at these points:
//
//   start_debug_records  once at start of the run, after the -d symbols
//                        (builds the header macro when -x is on; installs
//                        a.hooks.before/after_section_change)
//   debug_pass_start     every pass, before the source is opened: empties
//                        the record list or sets it up for comparison
//   play_debug_header    every pass, once the source is open and the -h
//                        header pushed: with -x, plays the header macro
//                        with the source name and a.source_lines_read
//   add_line_record      before each instruction, with -x
//   debug_directive      .dcall ... .dopt (the keyword's value is the type)
//   debug_pass_end       every pass, when the input is exhausted (and, with
//                        -x, the structure-offset section left): with -x
//                        the closing range record and the symbol table
//
// The records of a pass are kept in a.debug_records in source order. The
// first pass, and a pass after one whose records changed, stores every
// record; the other passes only compare: a record of another length or
// type than the one the previous pass made at the same place costs one
// more pass, and otherwise only its address and section are brought up to
// date.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace assembler {

struct Assembler;
struct MacroDefinition;

// Record types: those of the debug directives (their keyword values), of
// which the assembler's own line information uses three.
namespace debug_type {
inline constexpr std::uint8_t CALL = 0;          // .dcall
inline constexpr std::uint8_t ENTRY = 1;         // .dentry
inline constexpr std::uint8_t TABLE = 2;         // .dtable
inline constexpr std::uint8_t QUIT = 4;          // .dquit
inline constexpr std::uint8_t LINE = 8;          // .dline; a line record
inline constexpr std::uint8_t END_FUNCTION = 16; // .dendfn; a closed range
inline constexpr std::uint8_t START = 32;        // .dstart; an opened range
inline constexpr std::uint8_t SOURCE_FILE = 64;  // .dfile
inline constexpr std::uint8_t STRING = 65;       // .dstring
inline constexpr std::uint8_t OPTION = 128;      // .dopt
}  // namespace debug_type

// A record text keeps at most this many characters (one length byte).
inline constexpr std::size_t DEBUG_TEXT_LIMIT = 255;

enum class DebugListMode : std::uint8_t {
  Record,   // texts and types are stored
  Compare,  // only addresses and sections are updated
  Changed,  // a record differed: the next pass rebuilds the list
};

struct DebugState {
  DebugListMode mode = DebugListMode::Record;
  std::size_t next = 0;  // the record that the next one made replaces
  // The header block of -x, played at the start of every pass with the
  // source name (\1) and the line count of the previous pass (\2).
  std::shared_ptr<MacroDefinition> header;
  int header_expansion = 0;  // its expansion number in the first pass
};

// The header block of the line debug information, one line per row. "\\@"
// makes its labels unique (they open no local-label scope); with -m the ":"
// after a label becomes a blank.
inline constexpr std::array<std::string_view, 7> DEBUG_HEADER_MACRO{{
    " switch .debug\n",
    " .dfile \"\\1\"\n",
    "\\@1: dc.l \\@2,\\@3\n",
    "\\@2: dc.b \"\\1\",0,$8A\n",
    "\\@3: dc.l 0,\\@1,0,1,\\2,0,0\n",
    " switch .text\n",
    " .dstart \"\\1~:1-1\"\n",
}};

void start_debug_records(Assembler& assembler);
void debug_pass_start(Assembler& assembler);
void play_debug_header(Assembler& assembler);
void add_line_record(Assembler& assembler);
void debug_directive(Assembler& assembler, std::uint8_t type);
void debug_pass_end(Assembler& assembler);

// The pieces, for the tests.
std::shared_ptr<MacroDefinition> build_debug_header_macro(bool old_syntax);
// Takes the next record of the list (see above). keep_length: a text of
// another length than the stored one is no change (range records).
void add_debug_record(Assembler& assembler, std::string_view text, std::uint8_t type, bool keep_length = false);
// The ranges of -x: closed before a section change, opened after it.
void add_range_record(Assembler& assembler);
void open_range_record(Assembler& assembler);
// In ".debug": the table of the file's symbols with -xx, else a 32-bit 0.
void write_debug_symbols(Assembler& assembler);
// A file name as the debug records show it (without its directory under
// -xp).
std::string_view debug_file_name(const Assembler& assembler, std::string_view name);

}  // namespace assembler
