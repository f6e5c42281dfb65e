/*
 * Formats into a 256-byte stack buffer and makes a second pass into a string only when the
 * reported length does not fit.
 */
#include "support/format.h"

#include <cstdio>

namespace support {

std::string vformat(const char* fmt, std::va_list args) {
  std::va_list copy;
  // The first pass consumes copy, which leaves args unread for the second.
  va_copy(copy, args);
  char small[256];
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), fmt, args);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

std::string format(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::string text = vformat(fmt, args);
  va_end(args);
  return text;
}

}  // namespace support
