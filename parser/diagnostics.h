// Every error and warning of cp8 goes through Diagnostics::report, which
// decides whether the message is shown, as what, and with which position,
// writes it to the message stream in the native or the GNU form, and counts
// the errors. The error count decides the exit status.
#pragma once

#include <string>
#include <unordered_set>

#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

#include "support/error_file.h"

namespace parser {

class SourceInput;

class Diagnostics {
 public:
  Diagnostics() = default;
  Diagnostics(const Diagnostics&) = delete;
  Diagnostics& operator=(const Diagnostics&) = delete;

  // gnu_form selects the GNU message form (-ge); warning_level is -1 (every
  // warning an error), 0 (warnings dropped) or 1 to 7; source_name is shown
  // for messages that come before any file is open.
  void configure(bool gnu_form, int warning_level, std::string source_name);
  // Where positions come from; without input every message has none.
  void attach_input(const SourceInput* input) { input_ = input; }

  // Creates the "+e" file as the message stream; false when it cannot be
  // created (the stream then stays standard error).
  bool open_error_file(const std::string& path) { return error_file_.open(path); }
  std::FILE* stream() const { return error_file_.stream(); }

  // Reports a message. A text beginning with "W" and a digit is a warning
  // of that level (the two characters are not shown); every other text is
  // an error, "PANIC! " texts included. Formats are constant texts; what
  // comes from the input goes in as an argument.
  [[gnu::format(printf, 2, 3)]] void report(const char* format, ...);
  [[gnu::format(printf, 2, 0)]] void report_list(const char* format, std::va_list arguments);

  // Reports a message at a file and line of the caller's choice, without a
  // column ("missing #endif directive" at the conditional left open).
  [[gnu::format(printf, 4, 5)]] void report_at(std::string_view file, long line, const char* format, ...);

  // Writes a note to the message stream as it stands; it is no error.
  void note(std::string_view text) { error_file_.write(text); }

  // Reports an error and ends the run at once with status 1; a "+e" file
  // is closed and named on standard error as at every end with errors.
  [[noreturn, gnu::format(printf, 2, 3)]] void fatal(const char* format, ...);

  // The prefix of a message that has no position, for the named file.
  std::string prefix_without_position(std::string_view file_name, bool error) const;

  int error_count() const { return errors_; }

  // While set, a warning whose line was written before is left out: an
  // @inline body, parsed again for each call, says each warning once.
  bool drop_repeated_warnings = false;

  // Ends the message stream: with "+e" the file is closed, and kept and
  // named on standard error when errors were counted, else removed.
  // Returns the exit status, 1 with errors, else 0.
  int finish() { return error_file_.finish(errors_ > 0); }

 private:
  void write_line(const std::string& prefix, const std::string& text);
  struct FixedPosition {
    std::string_view file;
    long line;
  };
  [[gnu::format(printf, 3, 0)]] void report_with(const FixedPosition* fixed, const char* format, std::va_list arguments);

  const SourceInput* input_ = nullptr;
  support::ErrorFile error_file_;
  bool gnu_form_ = false;
  int warning_level_ = 0;
  std::string source_name_;
  int errors_ = 0;
  // Every warning line written, with its position.
  std::unordered_set<std::string> warnings_written_;
  // The position of the last message written, to drop repeats.
  std::optional<long> last_line_;
  std::optional<int> last_column_;
};

}  // namespace parser
