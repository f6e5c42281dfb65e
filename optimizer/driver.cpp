#include <cctype>

#include "optimizer/optimizer.h"

namespace optimizer {

void Optimizer::parse_disable_option(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char letter = static_cast<unsigned char>(text[i]);
    if (!std::isalpha(letter) || i + 1 >= text.size()) continue;
    char digit = text[i + 1];
    if (digit < '0' || digit > '7') continue;
    rule_disable_table[static_cast<std::size_t>(std::tolower(letter) - 'a')] |= static_cast<std::uint8_t>(1u << (digit - '0'));
    ++i;   // the digit is used up
  }
}

bool Optimizer::rule_disabled(std::string_view identifier) const {
  if (identifier.size() != 2 || !std::isalpha(static_cast<unsigned char>(identifier[0])) || identifier[1] < '0' ||
      identifier[1] > '7')
    return false;
  std::size_t letter = static_cast<std::size_t>(std::tolower(static_cast<unsigned char>(identifier[0])) - 'a');
  return (rule_disable_table[letter] >> (identifier[1] - '0')) & 1;
}

// The rewriting of a chunk. The label references are built here; the hints
// and the label, instruction and late rule phases belong here too and are
// not there yet, so the chunk otherwise passes through as read.
void Optimizer::optimize_chunk() { build_label_references(); }

}  // namespace optimizer
