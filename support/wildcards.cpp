/*
 * Expands wildcard operands in place of the patterns, keeping the operands' order. Results gather
 * in a separate vector, and running out of memory or length on the way ends the run through
 * expansion_overflow.
 */
#include <algorithm>
#include <cctype>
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
      std::vector<std::string> names = platform::find_matching_files(operand);
      // Where case tells no files apart, the names found are given in lower
      // case; elsewhere the case is part of the name and stays.
      if constexpr (platform::FILE_NAMES_IGNORE_CASE) {
        for (std::string& name : names)
          for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Sorted after lowering, since the change of case can alter the order: "B" sorts before
        // "a", but "b" after it.
        std::sort(names.begin(), names.end());
      }
      for (const std::string& name : names) expanded.push_back(directory + name);
    }
  } catch (const std::bad_alloc&) {
    expansion_overflow();
  } catch (const std::length_error&) {
    expansion_overflow();
  }
  // Without a wildcard the operands are left untouched.
  if (wildcard_seen) operands = std::move(expanded);
}

}  // namespace support
