/*
 * Copies the generator's counters, masks and code position into a GenState and writes them back;
 * restoring only reads the snapshot, so one save can serve several attempts in turn.
 */
#include "codegen/selection/gen_state.h"

#include <algorithm>

#include "codegen/function/code_buffer.h"
#include "codegen/generator.h"

namespace codegen {

void save_gen_state(Generator& g, GenState& state, std::uint16_t value) {
  const CurrentFunction& f = g.function;
  state.label_counter = g.labels.last;
  state.intact_registers = f.intact_registers;
  state.fragment_start = g.code.buffer.fragment_start;
  state.code_end = code_end(g);
  state.code_size = f.code_size;
  state.push_depth = f.push_depth;
  state.frame_low = f.frame_low;
  state.temp_offset = f.temp_offset;
  state.gen_flags = f.gen_flags;
  state.value = value;
}

std::uint16_t restore_gen_state(Generator& g, const GenState& state) {
  CurrentFunction& f = g.function;
  // With a saved counter of 10 and a last long label of 12, the counter becomes 12.
  g.labels.last = std::max<std::uint32_t>(state.label_counter, g.declarations.last_long_label);
  // take_intact can only clear bits, so registers given up by a failed attempt come back through
  // this assignment.
  f.intact_registers = state.intact_registers;
  truncate_code_text(g, state.code_end, state.fragment_start);
  f.code_size = state.code_size;
  f.push_depth = state.push_depth;
  f.frame_low = state.frame_low;
  f.temp_offset = state.temp_offset;
  f.gen_flags = state.gen_flags;
  return state.value;
}

}  // namespace codegen
