// The run of cg8: options, files, the header, declarations and functions.
#pragma once

#include <span>
#include <string>

namespace codegen {

class Generator;

// Returns the exit status; fatal conditions end the run with FatalError.
int generator_main(Generator& g, std::span<const std::string> arguments);

}  // namespace codegen
