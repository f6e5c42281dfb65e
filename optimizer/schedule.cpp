#include "optimizer/optimizer.h"

namespace optimizer {

// Scheduling of single instructions between an index-register load and its
// use, after the rules. Not there yet: the chunk passes unchanged.
void Optimizer::schedule_index_loads() {}

}  // namespace optimizer
