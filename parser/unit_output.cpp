#include "parser/unit_output.h"

namespace parser {

void UnitOutput::write(std::string_view text) {
  if (standard_output_)
    std::fwrite(text.data(), 1, text.size(), stdout);
  else
    file_.write(text);
}

void UnitOutput::put(char c) {
  if (standard_output_)
    std::fputc(static_cast<unsigned char>(c), stdout);
  else
    file_.put(c);
}

bool UnitOutput::finish() {
  if (standard_output_) {
    const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
    // The caller reports a failure in the parser's own message form; the
    // check of every tool at its end then has nothing more to say.
    std::clearerr(stdout);
    return written;
  }
  if (!file_.is_open()) return true;
  return file_.keep();
}

}  // namespace parser
