// The names whose "xref" lines close the assembly text: the run-time
// routines that the code calls and the external symbols it refers to (the
// static frames of @nostack callees). Each name is kept once; the lists are
// written newest first, routines before symbols.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace codegen {

class Generator;

struct ExternalLists {
  std::vector<std::string> routines;  // in the order first noted
  std::unordered_set<std::string> routine_names;
  std::vector<std::string> symbols;
  std::unordered_set<std::string> symbol_names;
};

// Records a routine; its name ends at a zero byte, ";" or "?".
void note_runtime_routine(Generator& g, std::string_view name);
// Records a routine and returns the formatter text of its call, " call
// c_name" (" callf d_name" with -fl), without a line end: for the code
// buffer as for the output. Template calls, which also count code size and
// divisions, go through runtime_call_text of selection/templates.h.
std::string routine_call_text(Generator& g, std::string_view name);
// Records a routine and writes its call.
void emit_runtime_call(Generator& g, std::string_view name);
// Records an external symbol by its internal name text.
void note_external_symbol(Generator& g, std::string_view name);
// The "xref" lines of both lists.
void write_external_lists(Generator& g);

}  // namespace codegen
