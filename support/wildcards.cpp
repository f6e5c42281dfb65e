#include <new>
#include <stdexcept>

#include "platform/platform.h"
#include "support/fatal.h"
#include "support/options.h"
#include "support/path_list.h"

namespace support {

void expansion_overflow() { fail_with(tool_name() + ": too many expanded filenames\n"); }

void expand_wildcards(std::vector<std::string>& operands) {
  if (operands.empty()) return;
  std::vector<std::string> expanded;
  bool wildcard_seen = false;
  try {
    expanded.reserve(EXPANSION_INITIAL_CAPACITY);
    for (const std::string& operand : operands) {
      if (operand.find_first_of("*?") == std::string::npos) {
        expanded.push_back(operand);
        continue;
      }
      wildcard_seen = true;
      std::size_t cut = last_path_separator(operand);
      std::string directory = cut == std::string::npos ? std::string() : operand.substr(0, cut + 1);
      // Names keep their case: file names are case-sensitive here.
      for (const std::string& name : platform::find_matching_files(operand)) expanded.push_back(directory + name);
    }
  } catch (const std::bad_alloc&) {
    expansion_overflow();
  } catch (const std::length_error&) {
    expansion_overflow();
  }
  if (wildcard_seen) operands = std::move(expanded);
}

}  // namespace support
