#include "optimizer/optimizer.h"

namespace optimizer {

// Code factorization of repeated runs into subroutines (with -f). Not there
// yet: the chunk passes unchanged.
void Optimizer::factorize_chunk() {}

}  // namespace optimizer
