/*
 * Maps the parser's enumerations to the codes of the intermediate file through three constant
 * tables, each searched from the front by its own lookup function. Rows are found by their key, so
 * their order carries no meaning as long as each key occurs once. A key without a row is not
 * reported here: the lookup returns an empty result and the caller decides what to do. The array
 * sizes are written out, so a new row needs its count raised too; a count above the number of rows
 * compiles and leaves zero-filled rows at the end, which a search could match.
 */
#include "parser/ir_writer/code_tables.h"

#include <algorithm>
#include <array>

namespace parser {

namespace {

using ir::Op;
using ir::Tag;
using ir::TypeCode;

// Columns: parser kind, type code. Arrays and functions are written as int;
// double never occurs (it is the float) and keeps its own code.
constexpr std::array<TypeCodeRow, 21> TYPE_CODE_TABLE{{
    {TypeKind::bit, TypeCode::IR_TYPE_BITS8},
    {TypeKind::char_, TypeCode::IR_TYPE_CHAR},
    {TypeKind::unsigned_char, TypeCode::IR_TYPE_UCHAR},
    {TypeKind::char_bitfield, TypeCode::IR_TYPE_BITS8},
    {TypeKind::short_, TypeCode::IR_TYPE_INT},
    {TypeKind::unsigned_short, TypeCode::IR_TYPE_UINT},
    {TypeKind::short_bitfield, TypeCode::IR_TYPE_BITS16},
    {TypeKind::int_, TypeCode::IR_TYPE_INT},
    {TypeKind::unsigned_int, TypeCode::IR_TYPE_UINT},
    {TypeKind::int_bitfield, TypeCode::IR_TYPE_BITS16},
    {TypeKind::long_, TypeCode::IR_TYPE_LONG},
    {TypeKind::unsigned_long, TypeCode::IR_TYPE_ULONG},
    {TypeKind::long_bitfield, TypeCode::IR_TYPE_BITS32},
    {TypeKind::float_, TypeCode::IR_TYPE_FLOAT},
    {TypeKind::double_, TypeCode::IR_TYPE_DOUBLE},
    {TypeKind::struct_, TypeCode::IR_TYPE_STRUCT},
    {TypeKind::union_, TypeCode::IR_TYPE_STRUCT},
    {TypeKind::void_, TypeCode::IR_TYPE_UCHAR},
    {TypeKind::pointer, TypeCode::IR_TYPE_POINTER},
    {TypeKind::array, TypeCode::IR_TYPE_INT},
    {TypeKind::function, TypeCode::IR_TYPE_INT},
}};

// Columns: parser operator, operator byte. A call's byte depends on its
// arguments and on _asm, and is chosen by the call writer.
constexpr std::array<OperatorCodeRow, 42> OPERATOR_CODE_TABLE{{
    {ExprOp::leaf, Op::IR_OP_LEAF},
    {ExprOp::comma, Op::IR_OP_COMMA},
    {ExprOp::conditional, Op::IR_OP_COND},
    {ExprOp::post_increment, Op::IR_OP_POSTINC},
    {ExprOp::post_decrement, Op::IR_OP_POSTDEC},
    {ExprOp::argument, Op::IR_OP_ARG},
    {ExprOp::cast, Op::IR_OP_CAST},
    {ExprOp::call, Op::IR_OP_CALL},
    {ExprOp::negate, Op::IR_OP_NEG},
    {ExprOp::indirect, Op::IR_OP_DEREF},
    {ExprOp::address, Op::IR_OP_ADDR},
    {ExprOp::logical_not, Op::IR_OP_NOT},
    {ExprOp::complement, Op::IR_OP_COMPL},
    {ExprOp::divide, Op::IR_OP_DIV},
    {ExprOp::modulo, Op::IR_OP_MOD},
    {ExprOp::shift_left, Op::IR_OP_SHL},
    {ExprOp::shift_right, Op::IR_OP_SHR},
    {ExprOp::bit_xor, Op::IR_OP_XOR},
    {ExprOp::bit_or, Op::IR_OP_OR},
    {ExprOp::less, Op::IR_OP_LT},
    {ExprOp::greater_equal, Op::IR_OP_GE},
    {ExprOp::greater, Op::IR_OP_GT},
    {ExprOp::less_equal, Op::IR_OP_LE},
    {ExprOp::equal, Op::IR_OP_EQ},
    {ExprOp::not_equal, Op::IR_OP_NE},
    {ExprOp::add_assign, Op::IR_OP_ADD_ASSIGN},
    {ExprOp::subtract_assign, Op::IR_OP_SUB_ASSIGN},
    {ExprOp::multiply_assign, Op::IR_OP_MUL_ASSIGN},
    {ExprOp::divide_assign, Op::IR_OP_DIV_ASSIGN},
    {ExprOp::modulo_assign, Op::IR_OP_MOD_ASSIGN},
    {ExprOp::shift_left_assign, Op::IR_OP_SHL_ASSIGN},
    {ExprOp::shift_right_assign, Op::IR_OP_SHR_ASSIGN},
    {ExprOp::and_assign, Op::IR_OP_AND_ASSIGN},
    {ExprOp::xor_assign, Op::IR_OP_XOR_ASSIGN},
    {ExprOp::or_assign, Op::IR_OP_OR_ASSIGN},
    {ExprOp::logical_and, Op::IR_OP_LOGAND},
    {ExprOp::logical_or, Op::IR_OP_LOGOR},
    {ExprOp::assign, Op::IR_OP_ASSIGN},
    {ExprOp::add, Op::IR_OP_ADD},
    {ExprOp::subtract, Op::IR_OP_SUB},
    {ExprOp::multiply, Op::IR_OP_MUL},
    {ExprOp::bit_and, Op::IR_OP_AND},
}};

// Columns: comparison, jump when it holds, its complement.
constexpr std::array<JumpCodeRow, 6> JUMP_CODE_TABLE{{
    {ExprOp::less, Tag::IR_JUMP_LT, ExprOp::greater_equal},
    {ExprOp::greater_equal, Tag::IR_JUMP_GE, ExprOp::less},
    {ExprOp::greater, Tag::IR_JUMP_GT, ExprOp::less_equal},
    {ExprOp::less_equal, Tag::IR_JUMP_LE, ExprOp::greater},
    {ExprOp::equal, Tag::IR_JUMP_EQ, ExprOp::not_equal},
    {ExprOp::not_equal, Tag::IR_JUMP_NE, ExprOp::equal},
}};

}  // namespace

// The mapping cannot be reversed, because several kinds share a code: short_ and int_ both give
// IR_TYPE_INT, struct_ and union_ both give IR_TYPE_STRUCT.
std::optional<ir::TypeCode> type_code_of(TypeKind kind) {
  for (const TypeCodeRow& row : TYPE_CODE_TABLE)
    if (row.kind == kind) return row.code;
  // IrWriter::type_descriptor reports this case and goes on with the char code, so the descriptor
  // it returns still has a code.
  return std::nullopt;
}

// For a call this returns the general IR_OP_CALL, which does not reflect the arguments.
std::optional<ir::Op> operator_code_of(ExprOp op) {
  for (const OperatorCodeRow& row : OPERATOR_CODE_TABLE)
    if (row.op == op) return row.code;
  return std::nullopt;
}

// The row belongs to a constant table that lives as long as the program, so callers may keep the
// pointer and must not free it. To jump when a comparison fails, look up its complement: less has
// the complement greater_equal, whose own row holds IR_JUMP_GE. Each complement in the table has
// such a row, so this second lookup finds one.
const JumpCodeRow* jump_code_of(ExprOp comparison) {
  const auto* row = std::find_if(JUMP_CODE_TABLE.begin(), JUMP_CODE_TABLE.end(),
                                 [&](const JumpCodeRow& r) { return r.comparison == comparison; });
  // The end test must come first, since the end position refers to no row and may not be
  // dereferenced.
  return row == JUMP_CODE_TABLE.end() ? nullptr : &*row;
}

}  // namespace parser
