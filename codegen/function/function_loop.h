// The per-function driver: reads a function's records from IR_FUNCTION_BEGIN
// on and writes its code.
#pragma once

namespace codegen {

class Generator;

// Called with IR_FUNCTION_BEGIN just read. Returns the tag that ended the
// function's records and the declarations after it: IR_FUNCTION_BEGIN, 0,
// or -1 at the end of the input.
int generate_function(Generator& g);

}  // namespace codegen
