// A one-line text of an expression tree, for tests.
//
//   interior  (OP TYPE nNEED [marks] LEFT [RIGHT] [extra=NODE] [asm="..."])
//             RIGHT is left out when it is the statement's empty node
//   leaf      (TYPE WHERE [fl=0x..] [sp=0x..] [size=N] [base=N] [aux=N])
//
// WHERE is the leaf's source Location: one "*" per level of indirection,
// then the name (formatter marks dropped), the offset (+N or -N; alone when
// there is no name), and "@" with the register when there is one: a, x, y,
// c_lreg, xext, yext, xa, sp, slot (a stack slot), stemp (a struct
// temporary), or rN. TYPE: none char uchar int bits16(o,w) uint long
// bits32(o,w) ulong float double ptr fptr bits8(o,w) struct bit. Marks:
// spill (NODE_SPILL_STORE) and 0x.. for any other mark bits.
#pragma once

#include <string>

#include "codegen/generator.h"
#include "codegen/trees/tree_node.h"

namespace cgtest {

// Nodes deeper than max_depth below the root print as "...".
std::string dump_tree(codegen::Generator& g, const codegen::TreeNode* node, unsigned max_depth = 1000);
std::string type_text(codegen::TypeWord type);

}  // namespace cgtest
