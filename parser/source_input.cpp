#include "parser/source_input.h"

#include <algorithm>

#include "parser/diagnostics.h"
#include "parser/token_cursor.h"
#include "platform/platform.h"
#include "support/dependency_line.h"

namespace parser {

namespace {

// The nine trigraphs: "??" and the character on the left stand for the
// character on the right.
struct Trigraph {
  char key;
  char replacement;
};
constexpr std::array<Trigraph, 9> TRIGRAPH_TABLE{{
    {'=', '#'},
    {'(', '['},
    {'/', '\\'},
    {')', ']'},
    {'\'', '^'},
    {'<', '{'},
    {'!', '|'},
    {'>', '}'},
    {'-', '~'},
}};

std::optional<char> trigraph_replacement(char key) {
  for (const Trigraph& t : TRIGRAPH_TABLE)
    if (t.key == key) return t.replacement;
  return std::nullopt;
}

// Replaces the trigraphs of text[0, length) in place; returns the new length.
std::size_t replace_trigraphs(char* text, std::size_t length) {
  std::size_t out = 0;
  for (std::size_t i = 0; i < length;) {
    std::optional<char> replacement;
    if (text[i] == '?' && i + 2 < length && text[i + 1] == '?') replacement = trigraph_replacement(text[i + 2]);
    if (replacement) {
      text[out++] = *replacement;
      i += 3;
    } else {
      text[out++] = text[i++];
    }
  }
  return out;
}

// Lines set by "#line" count in 32 bits, whatever the width of long on the
// host; they stop at the largest positive number rather than turn negative.
long next_line_number(long line, int step) {
  const std::int64_t next = static_cast<std::int64_t>(line) + step;
  return static_cast<long>(std::min<std::int64_t>(next, MAX_LINE_NUMBER));
}

}  // namespace

std::unique_ptr<InputStream> InputStream::open(const std::string& path) {
  // A directory opens for reading on some hosts and then reads as nothing;
  // it is no source file.
  if (path.empty() || platform::file_status(path).kind == platform::FileKind::directory) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return nullptr;
  return std::unique_ptr<InputStream>(new InputStream(file));
}

InputStream::InputStream(std::FILE* file) : file_(file) {
  std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
}

InputStream::~InputStream() { std::fclose(file_); }

SourceInput::SourceInput(Diagnostics& diagnostics)
    : diagnostics_(diagnostics), buffer_(new char[LINE_BUFFER_SIZE]) {
  buffer_[0] = '\0';
}

SourceInput::~SourceInput() = default;

bool SourceInput::open_source_file(std::string_view name, bool search) {
  // Each open file holds a stream; a file that includes itself would open
  // streams until the host has none left.
  if (stack_.size() >= MAX_INCLUDE_NESTING) diagnostics_.fatal("include nesting too deep");
  std::string path(name);
  std::unique_ptr<InputStream> stream = InputStream::open(path);
  if (!stream && search && !name.empty() && !support::is_path_separator(name.front()))
    stream = search_include_directories(name, path);
  if (!stream) {
    diagnostics_.report("can't open %s", std::string(name).c_str());
    return false;
  }
  enter_file(std::move(stream), std::move(path));
  return true;
}

std::unique_ptr<InputStream> SourceInput::search_include_directories(std::string_view name, std::string& found) {
  for (const std::string& directory : directories_) {
    if (directory.size() + 1 + name.size() > MAX_PATH_LENGTH) {
      diagnostics_.report("path too long: %.*s...", 40, directory.c_str());
      continue;
    }
    std::string candidate = directory;
    candidate += platform::PATH_SEPARATOR;
    candidate += name;
    if (std::unique_ptr<InputStream> stream = InputStream::open(candidate)) {
      found = std::move(candidate);
      return stream;
    }
  }
  return nullptr;
}

void SourceInput::enter_file(std::unique_ptr<InputStream> stream, std::string name) {
  if (stream_) {
    stack_.push_back(IncludeFrame{current_, std::move(stream_), line_override_, std::move(file_override_)});
    line_override_.reset();
    file_override_.reset();
  }
  if (dependencies_ != nullptr) dependencies_->add(name);
  SourceFile& file = files_.emplace_back();
  file.name = std::move(name);
  current_ = &file;
  stream_ = std::move(stream);
}

void SourceInput::end_current_file() {
  stream_.reset();
  if (comment_open) {
    diagnostics_.report("unclosed comment at end of file");
    comment_open = false;
  }
  if (on_file_end) on_file_end(*current_);
  if (!stack_.empty()) {
    current_ = stack_.back().file;
    stream_ = std::move(stack_.back().stream);
    line_override_ = stack_.back().line_override;
    file_override_ = std::move(stack_.back().file_override);
    stack_.pop_back();
  }
}

std::optional<std::size_t> SourceInput::read_source_line(std::size_t pos, std::size_t room, bool& cut,
                                                         bool within_file) {
  char* text = buffer_.get() + pos;
  // Room for the characters, the "\n" and the zero.
  const std::size_t limit = room - 2;
  cut = false;
  while (stream_) {
    std::size_t n = 0;
    bool any = false;
    for (int c; (c = stream_->get()) != EOF;) {
      any = true;
      if (c == '\r') {
        // A carriage return before the line feed belongs to the line end.
        int next = stream_->get();
        if (next == '\n') break;
        if (next != EOF) stream_->unget(next);
      }
      if (c == '\n') break;
      if (n == limit) {
        // The rest of an overlong line is dropped, so line numbers stay true.
        cut = true;
        while ((c = stream_->get()) != EOF && c != '\n') {
        }
        break;
      }
      text[n++] = static_cast<char>(c);
    }
    if (any) {
      text[n++] = '\n';
      text[n] = '\0';
      ++current_->lines;
      if (line_override_) *line_override_ = next_line_number(*line_override_, 1);
      return n;
    }
    if (within_file) return std::nullopt;
    // What follows a read error is unknown: the unit must not pass as whole.
    if (stream_->failed()) diagnostics_.report("can't read %s", current_->name.c_str());
    end_current_file();
  }
  return std::nullopt;
}

std::optional<std::string_view> SourceInput::read_logical_line(bool append) {
  std::size_t start, limit;
  if (append) {
    appended_after_ = line_end_;
    start = line_end_ + 1;
    limit = LINE_BUFFER_SIZE;
    if (start + 2 > limit) return std::nullopt;
  } else {
    if (on_fresh_line) on_fresh_line();
    start = 0;
    limit = LINE_BUFFER_ROOM;
  }
  if (end_of_input_) return std::nullopt;

  char* buffer = buffer_.get();
  line_starts_.clear();
  physical_lines_ = 0;
  std::size_t pos = start;
  bool cut = false;
  for (;;) {
    // An appended line and the continuation of a line come from the same
    // file: a directive's comment, a macro's arguments or a backslash at
    // the end of an included file never take lines of the file below.
    const bool within_file = append || physical_lines_ > 0;
    std::optional<std::size_t> read = read_source_line(pos, limit - pos, cut, within_file);
    if (!read) {
      if (!within_file) end_of_input_ = true;
      if (physical_lines_ == 0) return std::nullopt;
      // The file ended after a continuation; the line still gets its end.
      buffer[pos++] = '\n';
      buffer[pos] = '\0';
      break;
    }
    if (line_starts_.size() < MAX_LINE_STARTS) line_starts_.push_back(pos - start);
    ++physical_lines_;
    const std::size_t physical_length = replace_trigraphs(buffer + pos, *read);
    pos += physical_length;
    buffer[pos] = '\0';
    if (cut) break;
    // A backslash before the line end (also one written as a trigraph)
    // continues the line.
    if (physical_length >= 2 && buffer[pos - 2] == '\\') {
      pos -= 2;
      continue;
    }
    break;
  }
  line_end_ = pos;
  const std::size_t length = pos - start;
  if (cut)
    diagnostics_.report("line too long");
  else if (length - 1 > LOGICAL_LINE_LIMIT)
    diagnostics_.report("logical line too long");
  return std::string_view(buffer + start, length);
}

long SourceInput::current_line() const {
  if (applying_definitions_) return -1;
  if (cursor_ != nullptr)
    if (std::optional<ReplaySpot> replay = cursor_->replayed_position()) return replay->line;
  if (line_override_) return *line_override_;
  return current_ != nullptr ? current_->lines : 0;
}

std::string_view SourceInput::current_file_name() const {
  if (cursor_ != nullptr)
    if (std::optional<ReplaySpot> replay = cursor_->replayed_position()) return replay->file_name;
  if (file_override_) return *file_override_;
  return current_ != nullptr ? std::string_view(current_->name) : std::string_view();
}

SourcePosition SourceInput::current_position() const {
  if (cursor_ != nullptr)
    if (std::optional<TokenSpot> token = cursor_->current_token()) return {token->line, token->column, token->length};
  return {current_line(), -1, 0};
}

bool SourceInput::current_token_cleared() const { return cursor_ != nullptr && cursor_->current_token_cleared(); }

LinePosition SourceInput::position_in_line(std::size_t offset) const {
  if (line_starts_.empty()) return {current_line(), static_cast<int>(offset)};
  auto after = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
  std::size_t own = *std::prev(after);
  return {current_line() - static_cast<long>(line_starts_.end() - after), static_cast<int>(offset - own)};
}

void SourceInput::set_line_override(long next_line) { line_override_ = next_line_number(next_line, -1); }

void SourceInput::drop_appended_line() { line_end_ = appended_after_; }

void SourceInput::set_file_override(std::string name) { file_override_ = std::move(name); }

}  // namespace parser
