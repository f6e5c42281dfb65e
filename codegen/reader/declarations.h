// The declaration loop: every record that is not a statement becomes
// directives at once. It returns the first tag it does not handle.
#pragma once

namespace codegen {

class Generator;

// Returns the first unhandled tag, 0 for a zero tag, -1 at the end of the input.
int process_declarations(Generator& g, bool in_function);

}  // namespace codegen
