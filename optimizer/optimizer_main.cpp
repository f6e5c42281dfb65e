#include <cstdio>
#include <memory>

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
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

InputFile open_input(const std::string& path) {
  InputFile file(std::fopen(path.c_str(), "rb"));
  if (!file) fatal_error("can't open ", path);
  return file;
}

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

  InputFile input = open_input(input_path);
  if (options.disable) optimizer.parse_disable_option(*options.disable);
  if (static_cast<std::uint32_t>(options.factor_minimum) < 4) options.factor_minimum = 0;

  {
    LineReader page_zero_pass(input.get());
    optimizer.collect_page_zero_names(page_zero_pass);
  }
  input = open_input(input_path);

  // The output disappears again unless the whole run succeeds.
  support::OutputFile output_file;
  std::FILE* out = stdout;
  if (options.output) {
    if (!output_file.create(*options.output)) fatal_error("can't create ", *options.output);
    out = output_file.file();
  }

  LineReader reader(input.get());
  std::string text;
  while (optimizer.read_function_chunk(reader) > 0) {
    optimizer.optimize_chunk();
    optimizer.schedule_index_loads();
    if (options.factor_minimum != 0) optimizer.factorize_chunk();
    optimizer.write_chunk(text);
    std::fwrite(text.data(), 1, text.size(), out);
    text.clear();
  }
  input.reset();

  if (options.statistics)
    platform::write_stderr(support::format("opt: %d destructions, %d modifications\n", optimizer.destructions,
                                           optimizer.modifications));
  if (options.output && !output_file.keep()) fatal_error("can't create ", *options.output);
  return 0;
}

}  // namespace optimizer
