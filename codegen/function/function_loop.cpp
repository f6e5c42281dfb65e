#include "codegen/function/function_loop.h"

#include "codegen/generator.h"

namespace codegen {

// Function code needs the tree reader and instruction selection; until they
// exist a function ends the run loudly instead of leaving its code out.
int generate_function(Generator& g) { internal_error(g, "function code generation not built yet"); }

}  // namespace codegen
