#include "codegen/reader/space_modifiers.h"

#include "codegen/generator.h"

namespace codegen {

void emit_space_table_debug(Generator& g, std::optional<std::string_view>) {
  internal_error(g, "space table of debug information not built yet");
}

}  // namespace codegen
