// Stack temporaries of a statement: spilled subtrees, struct results and the
// values that selection keeps safe while it computes another operand. They
// lie below the function's locals and are given back after every statement
// (temp_offset returns to the locals' size).
#pragma once

#include <cstdint>

namespace codegen {

class Generator;

// A frame this far below the frame pointer is past the reach of the short
// stack addressing that the statement's code may have chosen: the statement
// is generated again for the final frame size.
inline constexpr std::int32_t FRAME_SHORT_LOW = -256;

// Lowers temp_offset by size and returns it, the new temporary's frame
// offset. The frame grows to hold it; outside @nostack functions the frame
// counts as used and a first drop below FRAME_SHORT_LOW is recorded in
// frame_overflow. A temporary that is no new low records nothing, so that a
// statement regenerated for the larger frame runs to its end.
std::int32_t alloc_stack_temp(Generator& g, std::uint32_t size);

}  // namespace codegen
