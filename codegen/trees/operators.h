// The operator bytes of expression trees as named constants: those of the
// intermediate code (ir::Op) and, in tree_node.h, the generator's own
// (OP_LEAF, OP_INDIRECTION, OP_NEGATION, OP_ADDRESS_OF, OP_STRUCT_COPY,
// OP_COMPARE). Included by source files only, so that a file with local
// names of its own for some of them still builds.
#pragma once

#include <cstdint>

#include "codegen/trees/tree_node.h"
#include "include/ir_format.h"

namespace codegen {

inline constexpr std::uint8_t OP_ADD = op_byte(ir::Op::IR_OP_ADD);
inline constexpr std::uint8_t OP_SUB = op_byte(ir::Op::IR_OP_SUB);
inline constexpr std::uint8_t OP_MUL = op_byte(ir::Op::IR_OP_MUL);
inline constexpr std::uint8_t OP_DIV = op_byte(ir::Op::IR_OP_DIV);
inline constexpr std::uint8_t OP_MOD = op_byte(ir::Op::IR_OP_MOD);
inline constexpr std::uint8_t OP_SHL = op_byte(ir::Op::IR_OP_SHL);
inline constexpr std::uint8_t OP_SHR = op_byte(ir::Op::IR_OP_SHR);
inline constexpr std::uint8_t OP_AND = op_byte(ir::Op::IR_OP_AND);
inline constexpr std::uint8_t OP_XOR = op_byte(ir::Op::IR_OP_XOR);
inline constexpr std::uint8_t OP_OR = op_byte(ir::Op::IR_OP_OR);
inline constexpr std::uint8_t OP_LT = op_byte(ir::Op::IR_OP_LT);
inline constexpr std::uint8_t OP_GE = op_byte(ir::Op::IR_OP_GE);
inline constexpr std::uint8_t OP_GT = op_byte(ir::Op::IR_OP_GT);
inline constexpr std::uint8_t OP_LE = op_byte(ir::Op::IR_OP_LE);
inline constexpr std::uint8_t OP_EQ = op_byte(ir::Op::IR_OP_EQ);
inline constexpr std::uint8_t OP_NE = op_byte(ir::Op::IR_OP_NE);
inline constexpr std::uint8_t OP_LOGAND = op_byte(ir::Op::IR_OP_LOGAND);
inline constexpr std::uint8_t OP_LOGOR = op_byte(ir::Op::IR_OP_LOGOR);
inline constexpr std::uint8_t OP_ASSIGN = op_byte(ir::Op::IR_OP_ASSIGN);
inline constexpr std::uint8_t OP_ADD_ASSIGN = op_byte(ir::Op::IR_OP_ADD_ASSIGN);
inline constexpr std::uint8_t OP_SUB_ASSIGN = op_byte(ir::Op::IR_OP_SUB_ASSIGN);
inline constexpr std::uint8_t OP_MUL_ASSIGN = op_byte(ir::Op::IR_OP_MUL_ASSIGN);
inline constexpr std::uint8_t OP_DIV_ASSIGN = op_byte(ir::Op::IR_OP_DIV_ASSIGN);
inline constexpr std::uint8_t OP_MOD_ASSIGN = op_byte(ir::Op::IR_OP_MOD_ASSIGN);
inline constexpr std::uint8_t OP_SHL_ASSIGN = op_byte(ir::Op::IR_OP_SHL_ASSIGN);
inline constexpr std::uint8_t OP_SHR_ASSIGN = op_byte(ir::Op::IR_OP_SHR_ASSIGN);
inline constexpr std::uint8_t OP_AND_ASSIGN = op_byte(ir::Op::IR_OP_AND_ASSIGN);
inline constexpr std::uint8_t OP_XOR_ASSIGN = op_byte(ir::Op::IR_OP_XOR_ASSIGN);
inline constexpr std::uint8_t OP_OR_ASSIGN = op_byte(ir::Op::IR_OP_OR_ASSIGN);
inline constexpr std::uint8_t OP_POSTINC = op_byte(ir::Op::IR_OP_POSTINC);
inline constexpr std::uint8_t OP_POSTDEC = op_byte(ir::Op::IR_OP_POSTDEC);
inline constexpr std::uint8_t OP_COMMA = op_byte(ir::Op::IR_OP_COMMA);
inline constexpr std::uint8_t OP_COND = op_byte(ir::Op::IR_OP_COND);
inline constexpr std::uint8_t OP_COMPL = op_byte(ir::Op::IR_OP_COMPL);
inline constexpr std::uint8_t OP_NOT = op_byte(ir::Op::IR_OP_NOT);
inline constexpr std::uint8_t OP_CAST = op_byte(ir::Op::IR_OP_CAST);
inline constexpr std::uint8_t OP_CALL = op_byte(ir::Op::IR_OP_CALL);
inline constexpr std::uint8_t OP_CALL_NOARGS = op_byte(ir::Op::IR_OP_CALL_NOARGS);
inline constexpr std::uint8_t OP_ARG = op_byte(ir::Op::IR_OP_ARG);
inline constexpr std::uint8_t OP_ASM = op_byte(ir::Op::IR_OP_ASM);
inline constexpr std::uint8_t OP_ASM_NOARGS = op_byte(ir::Op::IR_OP_ASM_NOARGS);
inline constexpr std::uint8_t OP_NEG_SELF = op_byte(ir::Op::IR_OP_NEG_SELF);
inline constexpr std::uint8_t OP_COMPL_SELF = op_byte(ir::Op::IR_OP_COMPL_SELF);

// A call or in-line assembly, with or without arguments.
constexpr bool is_call_operator(std::uint8_t op) {
  return op == OP_CALL || op == OP_CALL_NOARGS || op == OP_ASM || op == OP_ASM_NOARGS;
}

// An operator whose value is 0 or 1 (a relation, logical not, and, or):
// never negative, so widening it needs no sign.
constexpr bool is_truth_value_operator(std::uint8_t op) {
  return op == OP_LT || op == OP_GE || op == OP_GT || op == OP_LE || op == OP_EQ || op == OP_NE || op == OP_NOT ||
         op == OP_LOGAND || op == OP_LOGOR;
}

static_assert(OP_INDIRECTION == op_byte(ir::Op::IR_OP_DEREF));
static_assert(OP_NEGATION == op_byte(ir::Op::IR_OP_NEG));
static_assert(OP_ADDRESS_OF == op_byte(ir::Op::IR_OP_ADDR));

}  // namespace codegen
