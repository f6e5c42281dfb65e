/*
 * Turns each message into one line of text and keeps the count of errors. The variadic entry
 * points only collect their arguments; report_with then tells warnings from errors, finds the
 * position, builds the prefix and writes. The last position and the set of warning lines written
 * carry over from message to message and decide which repeats are dropped. Until configure is
 * called the warning level is 0, so warnings are dropped.
 */
#include "parser/diagnostics.h"

#include "parser/source_input.h"
#include "support/fatal.h"
#include "support/format.h"
#include "support/options.h"

namespace parser {

void Diagnostics::configure(bool gnu_form, int warning_level, std::string source_name) {
  gnu_form_ = gnu_form;
  warning_level_ = warning_level;
  source_name_ = std::move(source_name);
}

std::string Diagnostics::prefix_without_position(std::string_view file_name, bool error) const {
  std::string file(file_name);
  if (gnu_form_) return support::format("%s:1:1:%s ", file.c_str(), error ? "" : " warning:");
  return support::format("#%s %s %s:0 ", error ? "error" : "warning", support::tool_name().c_str(), file.c_str());
}

void Diagnostics::write_line(const std::string& prefix, const std::string& text) {
  error_file_.write(prefix + text + "\n");
}

void Diagnostics::report(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  report_list(format, arguments);
  va_end(arguments);
}

void Diagnostics::fatal(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  report_list(format, arguments);
  va_end(arguments);
  // The run ends as every run with errors does: a "+e" file is closed and
  // named on standard error.
  finish();
  support::fail(1);
}

void Diagnostics::report_at(std::string_view file, long line, const char* format, ...) {
  const FixedPosition fixed{file, line};
  std::va_list arguments;
  va_start(arguments, format);
  report_with(&fixed, format, arguments);
  va_end(arguments);
}

void Diagnostics::report_list(const char* format, std::va_list arguments) { report_with(nullptr, format, arguments); }

void Diagnostics::report_with(const FixedPosition* fixed, const char* format, std::va_list arguments) {
  // A warning's text begins with "W" and its level digit.
  bool error = true;
  // With warning level 4, a "W5" text is shown and a "W3" text is dropped. A negative level leaves
  // error set, so the warning is written and counted as an error.
  if (format[0] == 'W' && format[1] >= '0' && format[1] <= '9') {
    const int level = format[1] - '0';
    format += 2;
    if (warning_level_ == 0) return;
    if (warning_level_ > 0) {
      if (level < warning_level_) return;
      error = false;
    }
  }

  // Without a position there is nothing to compare, so these messages skip the check for repeats
  // and leave the last position alone.
  if (input_ == nullptr || !input_->any_file_opened()) {
    write_line(prefix_without_position(source_name_, error), support::vformat(format, arguments));
    if (error) ++errors_;
    return;
  }

  const SourcePosition position =
      fixed != nullptr ? SourcePosition{fixed->line, -1, 0} : input_->current_position();
  const bool has_column = position.column >= 0;
  // Once an error was counted, a second message at the same place is
  // dropped: with a column when line and column match; without one only
  // while the current token is cleared (lines are being read).
  if (errors_ > 0 && last_line_ == position.line) {
    if (has_column ? last_column_ == position.column : input_->current_token_cleared()) return;
  }

  const std::string file(fixed != nullptr ? fixed->file : input_->current_file_name());
  std::string prefix;
  if (gnu_form_) {
    prefix = support::format("%s:%ld:%d:%s ", file.c_str(), position.line, has_column ? position.column : 1,
                             error ? "" : " warning:");
  } else {
    prefix = support::format("#%s %s %s:%ld", error ? "error" : "warning", support::tool_name().c_str(),
                             file.c_str(), position.line);
    // A token of length 3 at column 5 gives "(5+3)", one of length 1 gives "(5)".
    if (!has_column)
      prefix += ' ';
    else if (position.length >= 2)
      prefix += support::format("(%d+%d) ", position.column, position.length);
    else
      prefix += support::format("(%d) ", position.column);
  }
  const std::string text = support::vformat(format, arguments);
  // The line is inserted before the flag is tested, so warnings written while the flag was off are
  // also known once it is set.
  if (!error && !warnings_written_.insert(prefix + text).second && drop_repeated_warnings) return;
  last_line_ = position.line;
  if (has_column) last_column_ = position.column;
  write_line(prefix, text);
  if (error) ++errors_;
}

}  // namespace parser
