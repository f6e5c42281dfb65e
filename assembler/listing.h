// The listing: what the statement level keeps for it, and the calls through
// which passes and statements hand it their lines.
//
// The listing is written by the pass that has the listing option set: the
// extra pass after the code is stable, or, with -b, every ordinary pass
// (each one starts the file afresh). Every pass starts with the listing
// bits clear and a.listing empty; a pass that writes the listing then calls
// open_listing, which sets the WRITTEN bit and points a.listing at its
// sink, which receives the code bytes and the error lines. After each
// statement the statement level calls list_statement when the state is
// exactly WRITTEN, or list_expanded_line for a line of an unlisted macro
// expansion that has an error, and then flushes the line's error (which
// reaches the listing through the sink). After the last pass of an operand
// (and after the object file), finish_listing adds the symbol table and the
// page fill and closes the files.
//
// What reaches the listing besides: the C source lines of .source arrive
// as ordinary comment lines (";", the number, a blank and the text) through
// the input, in the pass that writes the listing only, and are listed like
// any statement; every delivered line, C lines included, counts in
// a.global_line, which each statement copies to global_line below (the
// line numbers of -c). Titles and subtitles are gathered in the first pass;
// paging and the page length are set by -ft, title and plen; page and spc
// call the functions below. Page headers show the title whose line lies at
// most a page ahead of the line that starts the page.
//
// The hidden Verilog side file (+v) is created with the listing and takes
// the lines that begin with "&" and those of funa.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assembler/diagnostics.h"
#include "support/output_file.h"

namespace assembler {

struct Assembler;

namespace listing_bit {
inline constexpr std::uint8_t WRITTEN = 1;              // this pass writes the listing
inline constexpr std::uint8_t UNLISTED_EXPANSION = 2;   // inside a macro expansion that is not listed
inline constexpr std::uint8_t LINE_NOT_LISTED = 4;      // this line stays out of the listing
inline constexpr std::uint8_t NOLIST = 8;               // nolist is in force
}  // namespace listing_bit

// How the address column of a line is shown.
enum class AddressMode : std::uint8_t {
  WhenBytes = 0,  // the address only when the line emitted bytes
  Always = 1,     // the address always (a label, org)
  Value = 2,      // no address; the value of an equ or set as four bytes
};

// A (line, text) pair of the title and subtitle lists. The line counts
// the lines assembled without the C source lines (a.input.assembly_line),
// so that it means the same place in the first pass, which gathers the
// titles, and in the pass that writes the listing.
using TitleEntry = std::pair<std::int32_t, std::string>;

// Columns of a listing line.
inline constexpr int LISTING_LINE_WIDTH = 4;
inline constexpr int LISTING_ADDRESS_WIDTH = 4;
inline constexpr std::size_t LISTING_CODE_COLUMNS = 6;
// Code bytes kept for a line; only the first LISTING_CODE_COLUMNS show.
inline constexpr std::size_t LISTING_BYTES_KEPT = 40;
// Below this page length there are no page headers.
inline constexpr std::int32_t LISTING_MIN_PAGE_LENGTH = 10;

struct ListingState {
  std::uint8_t bits = 0;  // listing_bit
  // The switches of clist, dlist and mlist, all off at every pass start.
  bool clist = false;
  bool dlist = false;
  bool mlist = false;

  // The current line, set for every statement of a pass that writes the
  // listing.
  std::string text;             // the line as read, with its newline (a
                                // continued section declaration shows as
                                // "\tswitch\t" and its name)
  std::int32_t file_line = 0;   // the line in the current file
  std::int32_t global_line = 0; // the global line count of the pass (-c)
  std::int32_t address = 0;     // location plus base at the start, or where
                                // an instruction, org or data marks it
  AddressMode mode = AddressMode::WhenBytes;
  std::int32_t value = 0;       // with AddressMode::Value
  std::vector<std::uint8_t> bytes;  // emitted for the line, at most LISTING_BYTES_KEPT

  // In the pass that writes the listing, the global line of each assembled
  // line (index: a.input.assembly_line - 1). Symbols keep their definition
  // and uses as assembled lines; the symbol table of -c shows them as the
  // global lines that number the listing, C source lines included.
  std::vector<std::int32_t> global_lines;

  // Paging, for the whole operand: on with -ft or when a title appears.
  bool paging = false;
  std::int32_t page_length = 66;  // plen; no headers below 10
  // Gathered in the first pass; reset per operand.
  std::vector<TitleEntry> titles;
  std::vector<TitleEntry> subtitles;
};

// The files of the pass that writes the listing and the position on the
// page. It receives the code bytes and the error lines of that pass.
class ListingOutput final : public ListingSink {
 public:
  void code_byte(std::uint8_t byte) override;
  void error_line(std::string_view message) override;

  Assembler* assembler = nullptr;
  support::OutputFile file;
  support::OutputFile verilog;
  // The Verilog file could not be created: no further attempt in this run.
  bool verilog_dropped = false;
  int page = 0;                  // 0 before the first page
  std::int64_t lines_on_page = 0;
};

// The address column now shows the current location plus base (the place
// where an instruction, a data item or org puts its bytes).
void mark_listing_address(Assembler& assembler, AddressMode mode = AddressMode::WhenBytes);

// At the start of a pass that writes the listing: creates the listing file
// (a.listing_name) and, with +v, the Verilog file. On success the WRITTEN
// bit is set and a.listing receives the code bytes and error lines; when
// the listing cannot be created, the file-level prefix and "can't create
// %s\n" go to standard error and the pass writes no listing.
void open_listing(Assembler& assembler);
// A line whose listing state is exactly WRITTEN.
void list_statement(Assembler& assembler);
// A line of an unlisted macro expansion that has an error.
void list_expanded_line(Assembler& assembler);
// The listing's place for a line that was assembled: its global line in
// the pass that writes the listing (the line itself when none is known).
std::int32_t listing_line_of(const Assembler& assembler, std::int32_t assembly_line);
// Called by the input for each line assembled (not for C source lines).
void note_assembled_line(Assembler& assembler);
// page: ends the page when paging is on.
void listing_page(Assembler& assembler);
// spc: count blank lines.
void listing_space(Assembler& assembler, std::int32_t count);
// A line of the Verilog file (text with its newline); nothing when the
// file is not open.
void write_verilog_line(Assembler& assembler, std::string_view text);
// After the last pass of an operand: the symbol table with -c, the page
// fill, and the listing and Verilog files closed. Also called when the
// listing was dropped, so that nothing stays open.
void finish_listing(Assembler& assembler);
// The symbol table of -c.
std::string symbol_table_text(const Assembler& assembler);

}  // namespace assembler
