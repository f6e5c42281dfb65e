#include "codegen/function/function_hooks.h"

#include "codegen/generator.h"

namespace codegen {

int read_switch_table(Generator& g) { internal_error(g, "switch code generation not built yet"); }

// Builtins are expanded by the call code; without function code none is.
bool builtin_used(Generator&, std::string_view) { return false; }

}  // namespace codegen
