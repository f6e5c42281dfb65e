// Source input: the lines that the statement level assembles, from the
// source file, include files, macro and repeat expansions and, in a pass
// that writes the listing, the C source lines that ".source" asks for.
//
// The input is a stack: opening a file or starting an expansion pushes the
// current input. Every file opened gets a file record (name and line
// counter) in the first pass, in the order of opening; later passes walk
// the same records again, so that messages of every pass name the same
// file and line. An expansion keeps the record of the file it was called
// from: its lines report the line of the call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "assembler/macros.h"
#include "support/dependency_line.h"
#include "support/path_list.h"

namespace assembler {

struct Assembler;

// A source line keeps at most this many characters before its line end; a
// longer one is "line too long" and is cut.
inline constexpr std::size_t SOURCE_LINE_LIMIT = 510;
// A C source line keeps at most this many characters; the rest is skipped.
inline constexpr std::size_t C_SOURCE_LINE_LIMIT = 501;
// A directory, a separator and a name of this length or more are skipped
// by the include search with "path too long".
inline constexpr std::size_t INCLUDE_PATH_LIMIT = 511;
// Files and expansions open at once; one more is an error rather than an
// endless recursion.
inline constexpr std::size_t INPUT_NESTING_LIMIT = 256;
// Work that included files and expansions may give one pass: every line
// they deliver and every file or expansion opened counts one. A recursion
// that branches (a file that includes itself twice, a macro that calls
// itself twice) doubles its work at every level and would outlast the
// nesting limit by ages; past this budget the pass ends with an error.
// A quarter of a million lines is far more than fills the largest device,
// and keeps a runaway to seconds a pass even in a sanitizer build.
inline constexpr std::int64_t EXPANSION_BUDGET = 250'000;

struct FileRecord {
  std::string name;  // as opened, directory of the include search included
  int file = -1;     // the interned name
  std::int32_t line = 0;
};

// A source or include file, read whole when first opened.
class SourceText {
 public:
  explicit SourceText(std::shared_ptr<const std::string> text) : text_(std::move(text)) {}
  // The whole text of a file; nothing when it cannot be opened or read (a
  // directory, a read error).
  static std::shared_ptr<const std::string> read(const std::string& path);
  // The next line with its line end (one is added to a last line without
  // one); false at the end.
  bool next_line(std::string& line, bool& too_long);

 private:
  std::shared_ptr<const std::string> text_;
  std::size_t pos_ = 0;
};

struct InputEntry {
  std::size_t record = static_cast<std::size_t>(-1);  // index in InputState::records
  std::unique_ptr<SourceText> file;                   // a file ...
  std::unique_ptr<MacroExpansion> expansion;          // ... or an expansion
  bool ended = false;                                 // the end directive met
};

struct CFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The C source that .source directives copy into the listing.
struct CSourceState {
  std::string name;
  std::unique_ptr<std::FILE, CFileCloser> file;
  std::int32_t lines_read = 0;
  std::int32_t wanted = 0;     // next line to deliver
  std::int32_t remaining = 0;  // lines still to deliver
  std::string last_request;    // the range text of the last .source
};

inline constexpr std::size_t NO_RECORD = static_cast<std::size_t>(-1);

struct InputState {
  // The -i directories and KZLIB, as the include search walks them.
  support::PathList include_directories;
  // With -md: the dependency line that the first pass adds file names to.
  support::DependencyLine* dependencies = nullptr;

  std::vector<FileRecord> records;  // per operand, in first-pass order
  // Per operand: the text of every file opened, by the name it was opened
  // with. Every pass reads the same text, and a pipe or a device, which
  // cannot be read a second time, is read once.
  std::unordered_map<std::string, std::shared_ptr<const std::string>> texts;
  std::size_t last_found = NO_RECORD;
  std::size_t source_record = NO_RECORD;  // the operand's own source
  std::vector<InputEntry> stack;          // back() is the current input

  std::string line;            // the line being assembled
  bool skip_shadowing = false; // "\\" appeared in its expansion
  // The expansion budget of a pass, and what this pass has spent of it.
  std::int64_t expansion_budget = EXPANSION_BUDGET;
  std::int64_t expansion_spent = 0;
  // Macros and files that ran into the nesting limit in this pass by
  // calling or including themselves. A later call or include of one would
  // walk the same recursion down to the limit again, each level assembling
  // its lines before the next call: it is refused at once with the same
  // message. The bodies are held so that no later definition reuses their
  // address.
  std::unordered_set<std::shared_ptr<const MacroDefinition>> runaway_macros;
  std::unordered_set<std::string> runaway_files;

  // Lines delivered in this pass without the C source lines: the order of
  // definitions (ifdef) and the base of .sfile positions, so that neither
  // depends on whether the pass writes the listing.
  std::int32_t assembly_line = 0;

  // .sfile: while set, messages name this file and count lines from base.
  bool alternate = false;
  int alternate_file = -1;
  std::int32_t alternate_base = 0;

  CSourceState c_source;
};

// Per operand: no file records.
void reset_input_for_operand(Assembler& assembler);
// Per pass: no input open, no C source, no alternate position.
void reset_input_for_pass(Assembler& assembler);

// Opens a source or include file (the name as given, else through the
// include search) and makes it the current input. "can't open %s" and false
// when nothing opens.
bool open_input_file(Assembler& assembler, std::string_view name);
// Makes an expansion the current input.
void push_expansion(Assembler& assembler, std::unique_ptr<MacroExpansion> expansion);
// Whether the expansion of a macro body (none for a repeat block) can
// start: below the nesting limit, within the expansion budget, and not a
// macro that already ran into the limit in this pass. Else "macro nesting
// too deep" is reported (in every pass) and every file and expansion opened
// from the operand's source ends: the recursion that led here is not walked
// again level by level, and the source goes on after the line that began it.
bool macro_nesting_allows(Assembler& assembler, const std::shared_ptr<const MacroDefinition>& body);

// The next line into a.input.line; false when all input is exhausted.
bool read_asm_line(Assembler& assembler);

// The expansions on the input stack, innermost first, up to the first file.
std::vector<MacroExpansion*> current_expansions(Assembler& assembler);

// Lines read from the operand's source in this pass.
std::int32_t source_lines_read(const Assembler& assembler);
// The line count of the current file (0 when none is open).
std::int32_t current_file_line(const Assembler& assembler);

// Directives.
void directive_include(Assembler& assembler);
void directive_end(Assembler& assembler);
void directive_source(Assembler& assembler);
void directive_sfile(Assembler& assembler);

}  // namespace assembler
