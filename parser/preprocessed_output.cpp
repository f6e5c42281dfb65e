// The preprocessed text of -e: every line the parser would see, written
// back as its tokens with their blank texts. Directive lines and skipped
// lines give nothing; pragma lines are copied. With -cr comments go and
// "#line" lines keep the positions; lines of #asm blocks stand between
// "#asm" and "#endasm"; a very long line is split.
#include "parser/parser.h"
#include "parser/stages.h"
#include "support/format.h"

namespace parser {

namespace {

// More than this many characters on an output line, outside #asm blocks,
// and the next token goes on a new line.
constexpr long OUTPUT_SPLIT_LENGTH = 2048;

class PreprocessedWriter {
 public:
  explicit PreprocessedWriter(Parser& parser)
      : parser_(parser), remove_comments_(parser.options.remove_comments != 0) {}

  void write_line(const TokenList& line, LineKind kind) {
    if (kind == LineKind::assembly) {
      if (!in_assembly_ || line.front().block_start) {
        if (in_assembly_) put("#endasm\n");
        put("#asm\n");
        in_assembly_ = true;
      }
    } else if (kind == LineKind::text && in_assembly_) {
      put("#endasm\n");
      in_assembly_ = false;
    }
    if (remove_comments_) mark_position(line.front().line);
    // Assembly text is written as it stands; C text must read back as the
    // same tokens.
    const bool text = kind == LineKind::text;
    const bool split = kind != LineKind::assembly;
    // The tokens written last on this output line with no blank between.
    std::string_view before, previous;
    for (const PpToken& token : line) {
      if (split && column_ > OUTPUT_SPLIT_LENGTH && !token.is_line_end()) {
        put("\n");
        ++expected_line_;
        before = previous = {};
      }
      if (!token.blank.empty()) {
        before = previous = {};
      } else if (text && parser_.preprocessor.tokenizer().run_together(before, previous, token.text)) {
        // Tokens that an expansion put side by side need a blank between
        // them where they would read back as others ("- -1", "a b" from
        // I(a)I(b)).
        put(" ");
        before = previous = {};
      }
      if (!remove_comments_) {
        put(token.blank);
        put(token.text);
      } else if (token.is_line_end()) {
        put("\n");
      } else {
        // Only the blanks and tabs that begin the blank text stay; a
        // comment becomes one blank.
        const std::size_t lead = std::min(token.blank.find_first_not_of(" \t"), token.blank.size());
        if (lead > 0)
          put(token.blank.substr(0, lead));
        else if (!token.blank.empty())
          put(" ");
        put(token.text);
      }
      before = previous;
      previous = token.text;
    }
    ++expected_line_;
    flush();
  }

  // The blank text before the first token of a line that gave nothing: it
  // ends a comment whose beginning an earlier line wrote.
  void write_comment_end(std::string_view blank) {
    put(blank);
    put("\n");
    flush();
  }

  void finish() {
    if (in_assembly_) put("#endasm\n");
    flush();
  }

 private:
  void mark_position(long line) {
    const std::string_view file = parser_.input.current_file_name();
    if (marked_ && file == file_ && line == expected_line_) return;
    put(support::format("#line %ld \"%s\"\n", line, doubled_backslashes(file).c_str()));
    marked_ = true;
    file_ = file;
    expected_line_ = line;
  }

  // A line is gathered and written whole.
  void put(std::string_view text) {
    if (text.empty()) return;
    pending_ += text;
    const std::size_t newline = text.rfind('\n');
    if (newline == std::string_view::npos)
      column_ += static_cast<long>(text.size());
    else
      column_ = static_cast<long>(text.size() - newline - 1);
  }

  void flush() {
    parser_.output.write(pending_);
    pending_.clear();
  }

  Parser& parser_;
  const bool remove_comments_;
  std::string pending_;
  bool in_assembly_ = false;
  long column_ = 0;  // characters written on the current output line
  // With -cr: the file and line that the next output line stands for.
  bool marked_ = false;
  std::string file_;
  long expected_line_ = 0;
};

}  // namespace

void write_preprocessed_output(Parser& parser) {
  Preprocessor& preprocessor = parser.preprocessor;
  // With -md the lines are only processed: the dependency line grows as
  // files are opened.
  const bool writing = !parser.options.make_dependencies;
  PreprocessedWriter writer(parser);
  // Whether the text written so far ends inside a comment.
  bool comment_written_open = false;
  while (std::optional<std::string_view> text = parser.input.read_logical_line(false)) {
    const bool began_in_comment = parser.input.comment_open;
    TokenList tokens = preprocessor.scan_line(*text);
    const std::string_view first_blank = tokens.front().blank;
    std::optional<TokenList> line = preprocessor.process_line(std::move(tokens));
    if (!writing) continue;
    if (line) {
      writer.write_line(*line, preprocessor.last_line_kind());
      comment_written_open = parser.input.comment_open && !parser.options.remove_comments;
    } else if (comment_written_open && began_in_comment) {
      writer.write_comment_end(first_blank);
      comment_written_open = false;
    }
  }
  if (writing) writer.finish();
}

}  // namespace parser
