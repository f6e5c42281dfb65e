#include <cstdio>
#include <memory>
#include <optional>

#include "optimizer/optimizer.h"
#include "platform/platform.h"
#include "support/fatal.h"
#include "support/format.h"
#include "support/options.h"
#include "support/output_file.h"
#include "support/tool_info.h"

namespace optimizer {

void fatal_error(std::string_view message, std::string_view argument) {
  for (std::string_view piece : {std::string_view(support::tool_name()), std::string_view(": "), message, argument,
                                 std::string_view("\n")})
    if (!piece.empty()) platform::write_stderr(piece);
  throw support::FatalError{1};
}

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The input, read twice: once for the page-zero names, then chunk by chunk.
// A regular file is opened again for the second reading, so memory holds
// one function at a time; a pipe or a device cannot be read again and is
// read once into memory. A directory is no input.
class OptimizerInput {
 public:
  explicit OptimizerInput(std::string path) : path_(std::move(path)) {
    platform::FileKind kind = platform::file_status(path_).kind;
    if (kind == platform::FileKind::directory) fatal_error("can't open ", path_);
    reopen();
    if (kind == platform::FileKind::regular) return;
    text_.emplace();
    char block[1 << 16];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file_.get())) > 0) text_->append(block, got);
    if (std::ferror(file_.get())) fatal_error("can't read ", path_);
    file_.reset();
  }

  // A reader from the start of the input.
  LineReader reader() {
    if (text_) return LineReader(*text_);
    if (reads_++ > 0) reopen();
    return LineReader(file_.get());
  }

  // A read error ends the run: the rest of the input would be lost.
  void check(const LineReader& reader) const {
    if (reader.failed()) fatal_error("can't read ", path_);
  }

  void close() { file_.reset(); }

 private:
  void reopen() {
    file_.reset(std::fopen(path_.c_str(), "rb"));
    if (!file_) fatal_error("can't open ", path_);
  }

  std::string path_;
  std::unique_ptr<std::FILE, FileCloser> file_;
  std::optional<std::string> text_;
  int reads_ = 0;
};

}  // namespace

int optimizer_main(Optimizer& optimizer, std::span<const std::string> arguments) {
  Options& options = optimizer.options;
  const support::OptionEntry table[] = {
      {"c  keep original lines as comments", &options.keep_comments},
      {"d* disable specific optimizations", &options.disable},
      {"f# minimum code factorization", &options.factor_minimum},
      {"o* output file name", &options.output},
      {"v  print efficiency statistics", &options.statistics},
  };
  std::string_view program = arguments.empty() ? std::string_view("co8") : std::string_view(arguments[0]);
  std::vector<std::string> operands = support::parse_options(
      program, arguments.empty() ? arguments : arguments.subspan(1), support::CO8_TOOL, "file", table);
  if (operands.empty()) return 0;
  const std::string& input_path = operands.front();   // further operands are not read

  OptimizerInput input(input_path);
  // The output is never the input: creating it would empty the input first.
  if (options.output && support::same_file(*options.output, input_path))
    fatal_error("can't overwrite source file ", input_path);
  if (options.disable) optimizer.parse_disable_option(*options.disable);
  if (static_cast<std::uint32_t>(options.factor_minimum) < 4) options.factor_minimum = 0;

  {
    LineReader page_zero_pass = input.reader();
    optimizer.collect_page_zero_names(page_zero_pass);
    input.check(page_zero_pass);
  }
  LineReader reader = input.reader();

  // The output disappears again unless the whole run succeeds.
  support::OutputFile output_file;
  std::FILE* out = stdout;
  if (options.output) {
    if (!output_file.create(*options.output)) fatal_error("can't create ", *options.output);
    out = output_file.file();
  }

  std::string text;
  while (optimizer.read_function_chunk(reader) > 0) {
    optimizer.optimize_chunk();
    optimizer.schedule_index_loads();
    if (options.factor_minimum != 0) optimizer.factorize_chunk();
    optimizer.write_chunk(text);
    std::fwrite(text.data(), 1, text.size(), out);
    text.clear();
  }
  input.check(reader);
  input.close();

  if (options.statistics)
    platform::write_stderr(support::format("opt: %d destructions, %d modifications\n", optimizer.destructions,
                                           optimizer.modifications));
  if (options.output && !output_file.keep()) fatal_error("can't create ", *options.output);
  return 0;
}

}  // namespace optimizer
