#include "codegen/selection/stack_temp.h"

#include <algorithm>
#include <limits>

#include "codegen/generator.h"

namespace codegen {

std::int32_t alloc_stack_temp(Generator& g, std::uint32_t size) {
  CurrentFunction& f = g.function;
  if (!f.nostack) f.gen_flags |= GEN_FRAME_USED;
  // Sizes are at most a struct's 32 bits; the offset saturates instead of
  // wrapping, and a frame that large ends the statement's tries anyway.
  std::int64_t lowered = static_cast<std::int64_t>(f.temp_offset) - size;
  f.temp_offset = static_cast<std::int32_t>(std::max<std::int64_t>(lowered, std::numeric_limits<std::int32_t>::min()));
  if (f.temp_offset < f.frame_low) {
    f.frame_low = f.temp_offset;
    if (!f.nostack && f.temp_offset < FRAME_SHORT_LOW) f.frame_overflow = f.temp_offset;
  }
  return f.temp_offset;
}

}  // namespace codegen
