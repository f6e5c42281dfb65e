// The parser's input: the source file, the "-h" files and included files
// found through the include search, the include stack, physical lines
// joined into logical lines (trigraphs, backslash continuations, length
// limits), and where the parser currently is (file, line, column) for
// messages and for the intermediate code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/path_list.h"

namespace support {
class DependencyLine;
}

namespace parser {

class Diagnostics;
class TokenCursor;
struct Symbol;

// One per file opening, kept for the whole run (the list only grows), so
// references to a SourceFile and its name stay valid.
struct SourceFile {
  // Head of the file-scope symbols declared in this file, chained through
  // their aux_link; the debug records of the file describe them.
  Symbol* symbols = nullptr;
  long lines = 0;                   // lines read so far from this file
  std::uint16_t debug_first = 0;    // label numbers of the file's debug record,
  std::uint16_t debug_second = 0;   // 0 until it is written
  std::string name;                 // the path as opened
};

// A file opened for reading with its own fully buffered stream.
class InputStream {
 public:
  static constexpr std::size_t BUFFER_SIZE = 512;

  // Nothing when the file cannot be opened for reading or is a directory.
  static std::unique_ptr<InputStream> open(const std::string& path);
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  int get() { return std::getc(file_); }
  void unget(int c) { std::ungetc(c, file_); }
  // Whether the end of the text was a read error rather than the file's end.
  bool failed() const { return std::ferror(file_) != 0; }

 private:
  explicit InputStream(std::FILE* file);

  std::FILE* file_;
  std::array<char, BUFFER_SIZE> buffer_{};
};

// Lines are numbers of 32 bits: "#line" takes none larger, and counting
// stops there.
inline constexpr long MAX_LINE_NUMBER = 2147483647;

// Where a message is: line, column (-1 for none) and token length.
struct SourcePosition {
  long line = 0;
  int column = -1;
  int length = 0;
};

// A logical line's offset turned into the line and column of the physical
// line that holds it.
struct LinePosition {
  long line = 0;
  int column = 0;
};

class SourceInput {
 public:
  // The line buffer holds the current logical line and the lines appended
  // to it; a fresh logical line has LINE_BUFFER_ROOM bytes, its terminating
  // zero included.
  static constexpr std::size_t LINE_BUFFER_SIZE = 0x5000;
  static constexpr std::size_t LINE_BUFFER_ROOM = 0x4fff;
  // A longer logical line is reported but still delivered.
  static constexpr std::size_t LOGICAL_LINE_LIMIT = 0x4000;
  // Starts of the first physical lines of a logical line that are recorded.
  static constexpr std::size_t MAX_LINE_STARTS = 128;
  // The longest directory, separator and name the include search builds.
  static constexpr std::size_t MAX_PATH_LENGTH = 510;
  // Files open below the current one at most; opening one more ends the run
  // with "include nesting too deep".
  static constexpr std::size_t MAX_INCLUDE_NESTING = 200;

  explicit SourceInput(Diagnostics& diagnostics);
  SourceInput(const SourceInput&) = delete;
  SourceInput& operator=(const SourceInput&) = delete;
  ~SourceInput();

  // Set up before the first file is opened.
  void set_include_directories(support::PathList directories) { directories_ = std::move(directories); }
  const support::PathList& include_directories() const { return directories_; }
  // With -md every file opened is added to this line.
  void set_dependency_line(support::DependencyLine* line) { dependencies_ = line; }
  // The token stream, once there is one.
  void set_token_cursor(const TokenCursor* cursor) { cursor_ = cursor; }

  // Called before a fresh logical line is read: texts made for the previous
  // line may be released.
  std::function<void()> on_fresh_line;
  // Called when a file has been read to its end, while it is still the
  // current file (before the include stack is popped).
  std::function<void(SourceFile&)> on_file_end;

  // The tokenizer's comment state: a "/*" comment still open at the end of
  // the line scanned last. A file that ends inside a comment gets
  // "unclosed comment at end of file" and the comment is closed.
  bool comment_open = false;

  // Opens a file and makes it current, pushing the current one on the
  // include stack. The name is tried as written; when that fails and search
  // is set, each include directory is tried in order, unless the name begins
  // with a separator. Reports "can't open %s" and returns false when nothing
  // opens.
  bool open_source_file(std::string_view name, bool search);
  // Makes an already opened stream the current file under the given name
  // (the source, which is opened before the outputs are created).
  void enter_file(std::unique_ptr<InputStream> stream, std::string name);

  // The next logical line, or nothing at the end of all input. With append
  // the line is read after the current one (which stays in place, so texts
  // pointing into it stay valid); nothing when the buffer has no room left.
  // The text always ends with "\n" and is followed by a zero byte. An
  // appended line, like the continuation of a line, comes from the current
  // file: nothing at its end.
  std::optional<std::string_view> read_logical_line(bool append);
  // Gives the room of the line appended last back to the buffer, when
  // nothing points into its text any more (a line that lies wholly inside
  // a comment running on from a directive), so that such a comment may run
  // over any number of lines.
  void drop_appended_line();

  // The current physical line, honouring the "#line" override, the replay
  // of recorded tokens, and -1 while command-line definitions are applied.
  long current_line() const;
  // The current file name, honouring the "#line" name and the replay.
  std::string_view current_file_name() const;
  // From the current token when there is one, else the current line
  // without a column.
  SourcePosition current_position() const;
  bool current_token_cleared() const;
  // Line and column of an offset into the logical line read last. With
  // several physical lines, the line counts back from the current one by
  // the recorded starts after the offset, and the column counts from the
  // start of its own physical line.
  LinePosition position_in_line(std::size_t offset) const;

  // "#line": the next physical line read has this number, and the lines
  // after it count on from there, up to MAX_LINE_NUMBER. The setting belongs to the current file:
  // an included file starts with its own name and line count, and the
  // includer goes on from its own setting when the included file ends.
  void set_line_override(long next_line);
  // "#line" with a file name: messages and __FILE__ show this name.
  void set_file_override(std::string name);
  // While command-line definitions are applied the current line is -1.
  void set_applying_definitions(bool applying) { applying_definitions_ = applying; }

  bool any_file_opened() const { return !files_.empty(); }
  SourceFile* current_file() { return current_; }
  const SourceFile* current_file() const { return current_; }
  // Every file opened in the run, in opening order.
  const std::deque<SourceFile>& files() const { return files_; }
  std::size_t include_depth() const { return stack_.size(); }
  bool at_end_of_input() const { return end_of_input_; }
  // Physical lines in the logical line read last (counting beyond the
  // recorded starts).
  std::size_t physical_line_count() const { return physical_lines_; }

 private:
  struct IncludeFrame {
    SourceFile* file;
    std::unique_ptr<InputStream> stream;
    // The includer's "#line" settings, back in force when it goes on.
    std::optional<long> line_override;
    std::optional<std::string> file_override;
  };

  // Reads one physical line into the buffer at pos with room bytes (its
  // zero included). The stored text always ends with "\n"; cut is set when
  // the line did not fit, its rest is then dropped. Nothing at the end of
  // all input.
  // With within_file, the end of the current file gives nothing; else the
  // file is closed and reading goes on in the file below.
  std::optional<std::size_t> read_source_line(std::size_t pos, std::size_t room, bool& cut, bool within_file);
  void end_current_file();
  std::unique_ptr<InputStream> search_include_directories(std::string_view name, std::string& found);

  Diagnostics& diagnostics_;
  support::PathList directories_;
  support::DependencyLine* dependencies_ = nullptr;
  const TokenCursor* cursor_ = nullptr;

  std::deque<SourceFile> files_;
  SourceFile* current_ = nullptr;
  std::unique_ptr<InputStream> stream_;
  std::vector<IncludeFrame> stack_;

  std::optional<long> line_override_;
  std::optional<std::string> file_override_;
  bool applying_definitions_ = false;

  std::unique_ptr<char[]> buffer_;
  // Offset of the terminating zero of the logical line read last.
  std::size_t line_end_ = 0;
  // The end of the line before the one appended last.
  std::size_t appended_after_ = 0;
  std::vector<std::size_t> line_starts_;
  std::size_t physical_lines_ = 0;
  bool end_of_input_ = false;
};

}  // namespace parser
