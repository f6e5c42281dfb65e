// Jump threading over the flow graph of a function: branches skip blocks
// that only jump on, a block reached only by an unconditional jump is pulled
// in behind that jump, and what no walk reaches stays unreachable.
#pragma once

#include <cstdint>

#include "codegen/function/code_buffer.h"

namespace codegen {

class Generator;

// Walks the node list from first. A branch's target is followed through
// blocks that begin with a long jump, at most `count` steps, so that jump
// cycles end. An unconditional jump to a block that is neither an entry
// point nor placed yet becomes a placed-block node with the block's nodes
// behind it; a conditional branch to a block not visited yet walks that
// block first and makes it reachable.
void thread_jumps(Generator& g, NodeId first, std::uint16_t count);

// Threads the whole function: a walk from every entry-point block not yet
// visited, in the order of the block list.
void thread_function_jumps(Generator& g);

}  // namespace codegen
