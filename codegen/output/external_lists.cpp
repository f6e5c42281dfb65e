/*
 * Collects the names that need "xref" lines and writes those lines from the end of each list. A
 * set beside each vector rejects duplicates in constant time while the vector keeps the order.
 */
#include "codegen/output/external_lists.h"

#include "codegen/generator.h"
#include "codegen/output/formatter.h"

namespace codegen {

void note_runtime_routine(Generator& g, std::string_view name) {
  // The explicit length 3 keeps the zero byte in the search set. If none of the three is found,
  // npos makes substr keep the whole name.
  name = name.substr(0, name.find_first_of(std::string_view(";?\0", 3)));
  ExternalLists& lists = g.externals;
  if (lists.routine_names.emplace(name).second) lists.routines.emplace_back(name);
}

std::string routine_call_text(Generator& g, std::string_view name) {
  note_runtime_routine(g, name);
  return std::string(1, CODE_CALL) + (g.options.far_library ? "d~" : "c~") + std::string(name);
}

void emit_runtime_call(Generator& g, std::string_view name) { asm_printf(g, routine_call_text(g, name)); }

void note_external_symbol(Generator& g, std::string_view name) {
  ExternalLists& lists = g.externals;
  if (lists.symbol_names.emplace(name).second) lists.symbols.emplace_back(name);
}

void write_external_lists(Generator& g) {
  const char* prefix = g.options.far_library ? "d~" : "c~";
  for (auto it = g.externals.routines.rbegin(); it != g.externals.routines.rend(); ++it)
    asm_printf(g, " xref %p%p;", {prefix, *it});
  for (auto it = g.externals.symbols.rbegin(); it != g.externals.symbols.rend(); ++it)
    asm_printf(g, " xref %p;", {*it});
}

}  // namespace codegen
