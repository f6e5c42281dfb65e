#include <chrono>
#include <cstdint>
#include <random>

#include "platform/platform.h"
#include "platform/process.h"

namespace platform {

std::string unique_file_stem() {
  static unsigned counter = 0;
  std::uint64_t bits = static_cast<std::uint64_t>(process_id()) * 0x9E3779B97F4A7C15ull;
  bits ^= static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  bits += ++counter;
  try {
    std::random_device device;
    bits ^= (static_cast<std::uint64_t>(device()) << 32) | device();
  } catch (...) {
    // No random source: the process id and the clock still differ between runs.
  }
  static constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuv";
  std::string stem = "s";
  for (int i = 0; i < 10; ++i, bits >>= 5) stem += DIGITS[bits & 31];
  stem += '.';
  return stem;
}

}  // namespace platform
