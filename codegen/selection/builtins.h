// Builtin functions: calls of functions declared with the modifier builtin
// that are expanded in line where they can be (the carry flag, the
// interrupt line and mask tests, copy and fill loops). Any other call of
// them is an ordinary call, and only then does the builtin's name get an
// external reference.
#pragma once

#include <cstdint>
#include <string_view>

#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// true when the call was expanded in line (or the builtin was bad), with
// free updated; false otherwise, with free set to 0 when the expansion
// needs registers that are not free (the caller retries), else unchanged
// (the caller compiles an ordinary call).
bool gen_builtin(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet& free);

// Whether the internal name (a leading "f" of a far function is skipped)
// is a builtin that no call has compiled as an ordinary call.
bool builtin_unused(const Generator& g, std::string_view name);

}  // namespace codegen
