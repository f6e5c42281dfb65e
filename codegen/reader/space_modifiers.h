// The parser's space words mapped to the generator's SymbolFlags, and the
// debug table of that mapping.
#pragma once

#include <optional>
#include <string_view>

namespace codegen {

class Generator;

// With a file: the ".dopt" record naming the table. Without: the table
// itself, in the debug section, at the end of the run.
void emit_space_table_debug(Generator& g, std::optional<std::string_view> file);

}  // namespace codegen
