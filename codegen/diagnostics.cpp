// The two message routines of cg8 and the label counter's limit.
#include "codegen/generator.h"
#include "support/fatal.h"
#include "support/options.h"

namespace codegen {

void report_error(Generator& g, std::string_view message, std::string_view argument) {
  const RunState& run = g.run;
  const std::string& function = run.plain_name;
  std::string line;
  if (g.options.gnu_messages) {
    std::string_view file = run.file_name;
    // The first character of file_name is printed only in the other form, right behind the tool
    // name. The test is needed because remove_prefix on an empty view is undefined.
    if (!file.empty()) file.remove_prefix(1);
    line.append(file).append(":").append(std::to_string(run.line)).append(":1: ");
  } else {
    line.append("#error ").append(support::tool_name()).append(run.file_name).append(":");
    line.append(std::to_string(run.line)).append("\t");
  }
  line.append(function);
  if (!function.empty()) line.append("() ");
  line.append(message).append(argument).append("\n");
  g.error_file.write(line);
  // The caller carries on after the message; the flag is what remembers the error.
  g.run.error_flag = true;
}

void fatal_error(Generator& g, std::string_view message, std::string_view argument) {
  report_error(g, message, argument);
  // The message has to be in the file before it is finished, and both come before the call to
  // fail.
  g.error_file.finish(true);
  support::fail(1);
}

void internal_error(Generator& g, std::string_view text) { fatal_error(g, "PANIC! ", text); }

std::uint16_t new_label(Generator& g) {
  // Labels go up in steps of 2 and must fit 16 bits: 0xFFFC still gives 0xFFFE, but one more step
  // would make 0x10000, which the cast cuts to 0.
  if (g.labels.last >= 0xFFFE) fatal_error(g, "too many labels");
  g.labels.last += 2;
  return static_cast<std::uint16_t>(g.labels.last);
}

}  // namespace codegen
