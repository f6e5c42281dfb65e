// The writer's translation tables: type kinds to type codes, operators to
// operator bytes, comparisons to conditional jumps.
#pragma once

#include <optional>

#include "include/ir_format.h"
#include "parser/records/records.h"

namespace parser {

struct TypeCodeRow {
  TypeKind kind;
  ir::TypeCode code;
};

struct OperatorCodeRow {
  ExprOp op;
  ir::Op code;
};

struct JumpCodeRow {
  ExprOp comparison;
  ir::Tag jump;
  ExprOp complement;  // the comparison that holds exactly when this one fails
};

// The type code of a kind (an enumeration is its integer type, resolved by
// the caller); nothing for a kind the file has no code for.
std::optional<ir::TypeCode> type_code_of(TypeKind kind);
// The operator byte of an operator; nothing for one the file has none for.
std::optional<ir::Op> operator_code_of(ExprOp op);
// The row of a comparison; null for any other operator.
const JumpCodeRow* jump_code_of(ExprOp comparison);

}  // namespace parser
