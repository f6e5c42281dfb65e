#include "support/command_file.h"

#include <cstdio>
#include <memory>

#include "platform/platform.h"
#include "support/format.h"

namespace support {

namespace {

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

struct Line {
  std::string text;   // without its line end
  bool had_end = false;
};

}  // namespace

CommandFile read_command_file(const std::string& path) {
  CommandFile result;
  // A directory opens for reading on some hosts and then reads as nothing:
  // it is a file that cannot be opened, not one without words.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      platform::file_status(path).kind == platform::FileKind::directory ? nullptr : std::fopen(path.c_str(), "rb"),
      &std::fclose);
  if (!file) {
    result.error = format("can't open file %s", path.c_str());
    return result;
  }

  // Read every line first: an over-long line anywhere is reported before
  // anything else. A CR before the LF belongs to the line end.
  std::vector<Line> lines;
  Line current;
  bool pending = false;
  for (int c; (c = std::fgetc(file.get())) != EOF;) {
    pending = true;
    if (c == '\n') {
      if (!current.text.empty() && current.text.back() == '\r') current.text.pop_back();
      current.had_end = true;
      lines.push_back(std::move(current));
      current = Line{};
      pending = false;
    } else {
      current.text.push_back(static_cast<char>(c));
    }
    if (current.text.size() > COMMAND_LINE_LIMIT + 1) break;  // surely too long; stop growing
  }
  if (pending) lines.push_back(std::move(current));
  // A read error is no end of file: what was read may lack words or lines.
  if (std::ferror(file.get())) {
    result.error = format("can't read file %s", path.c_str());
    return result;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].text.size() + (lines[i].had_end ? 1 : 0) > COMMAND_LINE_LIMIT) {
      result.error = format("line %d too long in file %s", static_cast<int>(i + 1), path.c_str());
      return result;
    }
  }

  for (const Line& line : lines) {
    const std::string& text = line.text;
    std::size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && is_white(text[i])) ++i;
      if (i == text.size()) break;
      char c = text[i];
      if (c == '#') break;
      if (c == '"' || c == '\'') {
        std::size_t close = text.find(c, i + 1);
        if (close == std::string::npos) {
          // The line as read, with its line end. (A comment cannot come
          // before the quote: it would have ended the line.)
          std::string shown = text + (line.had_end ? "\n" : "");
          result.words.clear();
          result.error = format("unmatched %c in: %s", c, shown.c_str());
          return result;
        }
        result.words.push_back(text.substr(i + 1, close - i - 1));
        i = close + 1;
      } else {
        std::size_t end = i;
        while (end < text.size() && !is_white(text[end])) ++end;
        result.words.push_back(text.substr(i, end - i));
        i = end;
      }
    }
  }
  if (result.words.empty()) result.error = format("no command found in %s", path.c_str());
  return result;
}

}  // namespace support
