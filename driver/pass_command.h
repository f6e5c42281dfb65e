// The command of one pass, built twice over: the text that -v and -x show,
// with its double quotes, and the argument vector that the pass receives.
// Option texts reach the pass split into words as a command line would be;
// file names reach it whole, whatever characters they hold.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/path_list.h"

namespace driver {

// A command text longer than this is refused.
inline constexpr std::size_t COMMAND_TEXT_LIMIT = 32730;

class PassCommand {
 public:
  // Starts the command with the program, shown in double quotes.
  PassCommand(std::string_view directory, std::string_view program_name);

  // Appends to the shown text only. A text that would pass the limit ends
  // the run with "command line too long" (status 1).
  void append_bounded(std::string_view piece);
  // Appends option text: shown as written; the pass receives its words.
  void add_options(std::string_view text);
  // Appends lead and a name in double quotes (shown_tail also inside the
  // quotes, shown only): the pass receives lead's words, then the name.
  void add_quoted(std::string_view lead, std::string_view name, std::string_view shown_tail = {});

  const std::string& text() const { return text_; }
  // The text from the program's name on: directory and opening quote left out.
  std::string_view shown_text() const { return std::string_view(text_).substr(name_offset_); }
  const std::vector<std::string>& arguments() const { return arguments_; }

 private:
  std::string text_;
  std::size_t name_offset_ = 0;
  std::vector<std::string> arguments_;
};

// The pieces one after another.
std::string joined(std::initializer_list<std::string_view> pieces);

// Words of a command text: blanks separate words; double quotes group and
// are removed; backslashes are literal except before a double quote, where
// each pair gives one backslash and an odd one makes the quote literal.
std::vector<std::string> split_command_words(std::string_view text);

// Writes a list's entries in order, each after a blank: with letter 'i' as
// -i and the entry in double quotes, with 'd' as -d and the entry, without
// a letter with a "-" unless the entry begins with "-" or "+". Entries that
// begin with "&" are held back; the last of them goes at the end, without
// its "&".
void append_option_list(PassCommand& command, char letter, const support::PathList& list);

}  // namespace driver
