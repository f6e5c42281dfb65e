// Register names of operands and the run-time routines whose register use
// the optimizer knows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "optimizer/opcode_table.h"

namespace optimizer {

struct LineNode;

struct RegisterName {
  std::string_view name;
  std::uint32_t mask;
};

// Each register name in lower and in upper case (20 rows).
extern const std::span<const RegisterName> OPTIMIZER_REGISTER_NAMES;

// The mask of a register name (case as in the table), or nothing.
std::optional<std::uint32_t> find_register_name(std::string_view word);

struct RuntimeRoutine {
  std::string_view name;   // after the "c_" or "d_" prefix
  std::uint32_t uses;
  std::uint32_t defs;
};

// Sorted by name.
extern const std::span<const RuntimeRoutine> RUNTIME_ROUTINE_TABLE;

// The routine of that exact name, or null.
const RuntimeRoutine* find_runtime_routine(std::string_view name);

// Gives a call or jump of a run-time routine ("c_" or "d_" and the name in its
// operand text) the routine's masks: uses become the routine's; defs become
// the routine's with MASK_FLAGS, together with the line's own defs when the
// line is a jump (MASK_LABEL_BRANCH); MASK_LABEL_BRANCH is dropped when
// MASK_END is set, and MASK_ROUTINE is added. A routine the table lacks
// leaves the line as it is.
void lookup_runtime_routine(LineNode& line);

}  // namespace optimizer
