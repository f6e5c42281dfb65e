/*
 * Builds a pass's command in two forms in step: a quoted text for display and a list of arguments
 * for execution. Option text is split into words for the list, while a file name becomes one
 * argument even if it contains blanks. Both forms must grow together, so additions go through
 * add_options or add_quoted; append_bounded alone changes just the text.
 */
#include "driver/pass_command.h"

#include "support/fatal.h"

namespace driver {

PassCommand::PassCommand(std::string_view directory, std::string_view program_name) {
  std::string path(directory);
  path += program_name;
  add_quoted({}, path);
  // Skips the opening quote and the directory: with "/opt/" the offset is 6, and the shown text
  // starts at the program name.
  name_offset_ = 1 + directory.size();
}

void PassCommand::append_bounded(std::string_view piece) {
  // The check comes before the append, so a text of exactly the limit still passes.
  if (text_.size() + piece.size() > COMMAND_TEXT_LIMIT) support::fail_with("command line too long\n");
  text_ += piece;
}

void PassCommand::add_options(std::string_view text) {
  append_bounded(text);
  for (std::string& word : split_command_words(text)) arguments_.push_back(std::move(word));
}

void PassCommand::add_quoted(std::string_view lead, std::string_view name, std::string_view shown_tail) {
  append_bounded(lead);
  append_bounded("\"");
  append_bounded(name);
  append_bounded(shown_tail);
  append_bounded("\"");
  for (std::string& word : split_command_words(lead)) arguments_.push_back(std::move(word));
  // The name is not split, and shown_tail is left out because it matters only to the quoted text.
  arguments_.emplace_back(name);
}

std::string joined(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string text;
  text.reserve(size);
  for (std::string_view piece : pieces) text += piece;
  return text;
}

std::vector<std::string> split_command_words(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::vector<std::string> words;
  std::size_t i = 0;
  const std::size_t n = text.size();
  for (;;) {
    while (i < n && blank(text[i])) ++i;
    if (i == n) break;
    std::string word;
    bool quoted = false;
    while (i < n && (quoted || !blank(text[i]))) {
      if (text[i] == '\\') {
        std::size_t run = 0;
        while (i < n && text[i] == '\\') ++run, ++i;
        // Example: three backslashes and a quote give one backslash and a literal quote; with two
        // backslashes the quote is left for the next round, where it toggles grouping.
        if (i < n && text[i] == '"') {
          word.append(run / 2, '\\');
          if (run % 2 == 1) {
            word += '"';
            ++i;
          }
        } else {
          word.append(run, '\\');
        }
      } else if (text[i] == '"') {
        quoted = !quoted;
        ++i;
      } else {
        word += text[i++];
      }
    }
    // Pushed even when empty, so a bare pair of quotes yields an empty word.
    words.push_back(std::move(word));
  }
  return words;
}

void append_option_list(PassCommand& command, char letter, const support::PathList& list) {
  const std::string* last_held = nullptr;
  for (const std::string& entry : list) {
    if (entry.starts_with('&')) {
      last_held = &entry;
    } else if (letter == 'i') {
      // A directory that ends in a backslash gets a second one, so that the
      // closing quote stays a quote on the pass's command line.
      command.add_quoted(" -i ", entry, entry.ends_with('\\') ? "\\" : "");
    } else if (letter == 'd') {
      command.add_options(joined({" -d", entry}));
    } else {
      // An entry "x" is written as " -x", while "+x" stays " +x".
      bool signed_entry = entry.starts_with('-') || entry.starts_with('+');
      command.add_options(joined({signed_entry ? " " : " -", entry}));
    }
  }
  if (last_held != nullptr) command.add_options(joined({" ", std::string_view(*last_held).substr(1)}));
}

}  // namespace driver
