#include "codegen/function/function_hooks.h"

#include "codegen/generator.h"

namespace codegen {

// Builtins are expanded by the call code; without function code none is.
bool builtin_used(Generator&, std::string_view) { return false; }

}  // namespace codegen
