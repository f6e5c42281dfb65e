/*
 * Translates a register's spelling into its mask by a linear search through a constant table,
 * which is also published as a span.
 */
#include <algorithm>
#include <array>

#include "optimizer/tables.h"

namespace optimizer {

namespace {

// name  mask
constexpr std::array<RegisterName, 20> REGISTER_NAMES{{
    {"a", MASK_A},   {"A", MASK_A},
    {"x", MASK_X},   {"X", MASK_X},
    {"y", MASK_Y},   {"Y", MASK_Y},
    {"s", MASK_SP},  {"S", MASK_SP},
    {"sp", MASK_SP}, {"SP", MASK_SP},
    {"xh", MASK_XH}, {"XH", MASK_XH},
    {"xl", MASK_XL}, {"XL", MASK_XL},
    {"yh", MASK_YH}, {"YH", MASK_YH},
    {"yl", MASK_YL}, {"YL", MASK_YL},
    {"cc", MASK_CC}, {"CC", MASK_CC},
}};

}  // namespace

const std::span<const RegisterName> OPTIMIZER_REGISTER_NAMES = REGISTER_NAMES;

std::optional<std::uint32_t> find_register_name(std::string_view word) {
  // No spelling is longer than two characters, so longer words skip the search. Matching is exact:
  // "xh" and "XH" are found, "Xh" is not.
  if (word.empty() || word.size() > 2) return std::nullopt;
  auto found = std::find_if(REGISTER_NAMES.begin(), REGISTER_NAMES.end(),
                            [&](const RegisterName& r) { return r.name == word; });
  if (found == REGISTER_NAMES.end()) return std::nullopt;
  return found->mask;
}

}  // namespace optimizer
