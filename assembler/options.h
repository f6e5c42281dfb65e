// The options of ca8: the option table, the usage text, and the options
// that imply others.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace assembler {

struct AssemblerOptions;

// The capacity of the -d and -i lists and of the include search list.
inline constexpr std::size_t ASSEMBLER_LIST_CAPACITY = 128;

// Parses the command line (the arguments after the program path) into
// options and returns the operands. Fails as the option parser does.
std::vector<std::string> parse_assembler_options(AssemblerOptions& options, std::string_view program,
                                                 std::span<const std::string> arguments);

std::string assembler_usage_text();

// Applied right after parsing, in this order: -xx sets -x; -x clears -p;
// -mi sets -m; -md clears -l.
void apply_early_implications(AssemblerOptions& options);
// Applied once the error output is open and the include list built: -c,
// +l and -u set -l; +v sets -l and -a.
void apply_late_implications(AssemblerOptions& options);

}  // namespace assembler
