// Entry points of stages that read the intermediate code but belong to
// function code: the switch tables and the builtin table. Until those stages
// exist, a switch table ends the run loudly and no builtin counts as used.
#pragma once

#include <string_view>

namespace codegen {

class Generator;

// IR_CASE_TABLE just read: the switch table. Returns what the declaration
// loop hands the function loop: CASE_TABLE_PENDING (reader/declarations.h)
// when a table of 1- or 2-byte values waits for its dispatch code, or the
// IR_CASE_END tag after a table of 4-byte values, whose data it wrote.
int read_switch_table(Generator& g);
// Whether function code called the builtin of that name; an xref of an
// unused builtin is not written.
bool builtin_used(Generator& g, std::string_view name);

}  // namespace codegen
