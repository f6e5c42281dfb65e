// Calls: the two call operators and the two in-line assembly operators of
// an expression tree.
//
// The calling convention: the arguments after the first are pushed last
// first (a structure whole, in memory order); a first argument that is a
// scalar of at most two bytes travels in A (one byte) or X (two bytes; a
// far pointer with its page byte in c_x), and two one-byte first arguments
// travel together in X, the first in XH and the second in XL. A structure
// result of more than two bytes is written through a hidden pointer pushed
// after all arguments; one of one or two bytes comes back in A or X, as
// scalars do (longs and floats in c_lreg). The caller removes what it
// pushed. A @nostack callee finds its arguments in its static frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// Generates one call node (call, call without arguments, _asm with and
// without arguments). want is the wanted class set (WANT_VOID when no
// value is needed), free the free-register set. Returns the free set
// afterwards, or 0 when the call cannot be generated with this free set.
RegisterSet gen_call(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free);

// The result of a call without structure result: A, X, X with c_x or
// c_lreg by the call's type, holding the value.
void set_call_result_register(TreeNode& call);

// The call-graph record of one call: the current function, ":", the
// callee's name (empty for a call through a pointer) and the suffix, as a
// line of its own.
void emit_call_graph_record(Generator& g, std::string_view callee, std::string_view suffix = {});

}  // namespace codegen
