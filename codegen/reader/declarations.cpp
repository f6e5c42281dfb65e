#include "codegen/reader/declarations.h"

#include "codegen/generator.h"

namespace codegen {

int process_declarations(Generator& g, bool) { return get_ir_byte(g); }

}  // namespace codegen
