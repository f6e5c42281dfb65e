// printf-style formatting into a std::string. Only constant formats are
// passed here; text from input goes in as an argument, never as the format.
#pragma once

#include <cstdarg>
#include <string>

namespace support {

[[gnu::format(printf, 1, 2)]] std::string format(const char* fmt, ...);
[[gnu::format(printf, 1, 0)]] std::string vformat(const char* fmt, std::va_list args);

}  // namespace support
