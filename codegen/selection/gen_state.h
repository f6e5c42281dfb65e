// Snapshots of the generator state around one attempt of instruction
// selection. An attempt that fails is taken back whole: its text (the code
// buffer is cut back to where it stood), its labels, the registers it used
// as scratch, its pushes, stack temporaries and size estimate.
//
// Operand Locations and `need` marks are not part of a snapshot: the next
// attempt generates its operands again, which sets them afresh.
#pragma once

#include <cstdint>

#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

struct GenState {
  std::uint32_t label_counter = 0;
  RegisterSet intact_registers = 0;
  std::uint32_t fragment_start = 0;
  std::uint32_t code_end = 0;
  std::uint32_t code_size = 0;
  std::int32_t push_depth = 0;
  std::int32_t frame_low = 0;
  std::int32_t temp_offset = 0;
  std::uint16_t gen_flags = 0;
  std::uint16_t value = 0;  // one value of the caller's, given back by restore
};

void save_gen_state(Generator& g, GenState& state, std::uint16_t value = 0);
// Puts everything back and returns the caller's value. The label counter
// never goes below the last label of a pooled long constant: that label is
// written to the constant section already and stays taken.
std::uint16_t restore_gen_state(Generator& g, const GenState& state);

}  // namespace codegen
