// Plain moves by the move tables: the operand kind of a Location and special
// handler 8 of the code table, which picks the move row for the kinds of an
// assignment's destination and source and builds its template (with the
// scratch registers it uses pushed around it when they are not free).
// Longs and floats to or from far memory go through c_lreg and the run-time
// routines, converting between float and long on the way.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "codegen/tables/code_table.h"
#include "codegen/tables/move_table.h"
#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// The kind of an operand (tables/move_table.h), or 0 after the line
// "otyp failure refs=%d idx=%o ty=%o\n" on standard error: a diagnostic of
// the generator's own that sets no error flag and never reaches the output.
std::uint8_t operand_kind(const Location& where);

// Special handler 8: the row-shaped text (header 0x00, 0x00, 0x80 and the
// template) that moves node.right's value into node.left's Location, or
// none after "fmove abort ltyp=%d rtyp=%d ty=%o\n" on standard error when no
// row fits. free_out is left as the caller set it.
std::optional<std::string> move_by_table(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                         RegisterSet& free_out);

// The table a move of the type code takes (before the same-address forms),
// or none for a type the tables do not move.
std::optional<MoveTableId> move_table_for_type(unsigned type);

}  // namespace codegen
