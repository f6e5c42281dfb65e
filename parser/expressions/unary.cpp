// The unary operators -, *, &, ! and ~: their types, misuse and folding.
#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {

// A negated or complemented constant of an int-sized kind keeps 16 bits,
// as its promoted type does.
std::int32_t cut_sixteen(std::int32_t value, TypeKind kind) {
  switch (kind) {
    case TypeKind::char_:
    case TypeKind::unsigned_char:
    case TypeKind::short_:
      return cut_to_kind(value, TypeKind::int_);
    default:
      return cut_to_kind(value, kind);
  }
}

// A structure that a call returns or an assignment stores is a value
// without a name: its members are reached through its address, which the
// code generator gives it (the call's result place, the assignment's
// target), never by retyping the node.
bool is_structure_value(const ExprNode* operand) {
  return (operand->op == ExprOp::call || operand->op == ExprOp::assign) && operand->type != nullptr &&
         is_aggregate_kind(operand->type->kind);
}

// The space an assignment's target lies in, which the address of the
// stored structure points into.
std::uint16_t target_space(const ExprNode* assignment) {
  const ExprNode* target = assignment->left;
  if (target == nullptr) return 0;
  if (target->is_leaf()) return target->symbol != nullptr ? target->symbol->space : 0;
  if (target->op == ExprOp::indirect && target->left != nullptr && target->left->type != nullptr)
    return target->left->type->pointee_space;
  return 0;
}

}  // namespace

ExprNode* Expressions::check_unary(ExprNode* node) {
  Diagnostics& diagnostics = parser_.diagnostics;
  TypeRules& types = parser_.types;
  if (node->op != ExprOp::address) replace_const_read(node->left);
  ExprNode* operand = node->left;
  Type* type = operand->type;

  switch (node->op) {
    case ExprOp::negate: {
      const Type* integer = integer_type_of(type);
      if (!is_arithmetic_kind(integer->kind)) {
        diagnostics.report("invalid operand type");
        node->type = type;
        return node;
      }
      // An operand narrowed by a cast is no longer the value of its
      // operator: -(unsigned char)(-x) is not x.
      const bool own_value = !operand->has_node(node::CAST) && types.same_type(types.promote_type(type), type);
      if (operand->op == ExprOp::negate && own_value) {
        operand->left->node_flags |= node::COMPUTED;
        return operand->left;
      }
      if (operand->op == ExprOp::subtract && own_value) {
        std::swap(operand->left, operand->right);
        return operand;
      }
      Type* promoted = types.promote_type(type);
      if (is_int_constant(operand)) {
        operand->value = cut_sixteen(wrap::negate(operand->value), integer->kind);
        operand->type = promoted;
        return operand;
      }
      if (is_float_constant(operand)) {
        LiteralEntry* old = operand->literal;
        if (old->use_count > 0) --old->use_count;
        return make_float_constant(-float_value(operand), type);
      }
      node->type = promoted;
      return node;
    }

    case ExprOp::complement: {
      const Type* integer = integer_type_of(type);
      if (code(integer->kind) >= 76) {
        diagnostics.report("invalid operand type");
        node->type = type;
        return node;
      }
      if (operand->op == ExprOp::complement && !operand->has_node(node::CAST) &&
          types.same_type(types.promote_type(type), type)) {
        operand->left->node_flags |= node::COMPUTED;
        return operand->left;
      }
      Type* promoted = types.promote_type(type);
      if (is_int_constant(operand)) {
        operand->value = cut_sixteen(~operand->value, integer->kind);
        operand->type = promoted;
        return operand;
      }
      node->type = promoted;
      return node;
    }

    case ExprOp::indirect: {
      // A structure value keeps its type: a member at offset 0 is read
      // through its address like any other member.
      if (operand->op == ExprOp::address && operand->left->op != ExprOp::call && !is_structure_value(operand->left)) {
        ExprNode* object = operand->left;
        object->type = integer_type_of(operand->type->base);
        return object;
      }
      decay(operand);
      type = operand->type;
      if (!type->is(TypeKind::pointer) || type->base == nullptr || type->base->is(TypeKind::void_)) {
        diagnostics.report("invalid indirection operand");
        node->type = type;
        return node;
      }
      Type* result = integer_type_of(type->base);
      const std::uint16_t pointee = type->pointee_space;
      // A plain address leaf whose object is read directly becomes the read.
      if (is_plain_address_leaf(operand) &&
          ((pointee & space::CODE) != 0 ||
           ((pointee & (space::QUALIFIERS | space::USER)) == 0 && (pointee & space::MEMORY) != space::FAR))) {
        operand->leaf_flags |= leaf::CONTENTS;
        operand->node_flags &= static_cast<std::uint8_t>(~(node::CAST | node::COMPUTED));
        operand->type = result;
        return operand;
      }
      node->type = result;
      node->node_flags &= static_cast<std::uint8_t>(~node::COMPUTED);
      return node;
    }

    case ExprOp::address: {
      if (operand->has_node(node::COMPUTED)) {
        diagnostics.report("invalid lvalue");
        node->type = pointer_to(type, 0);
        return node;
      }
      if (integer_type_of(type)->is(TypeKind::bit) || is_bitfield_kind(integer_type_of(type)->kind)) {
        diagnostics.report("invalid address type");
        node->type = pointer_to(basic(BasicType::int_), 0);
        return node;
      }
      if (operand->op == ExprOp::indirect) {
        ExprNode* pointer = operand->left;
        pointer->type = pointer_to(type, pointer->type->pointee_space);
        if (member_address_mode) pointer->node_flags &= static_cast<std::uint8_t>(~node::COMPUTED);
        return pointer;
      }
      if (!operand->is_leaf()) {
        // Only a member access takes the address of an assignment: the
        // member is then read, and marked no lvalue by the caller.
        if (!is_structure_value(operand) || (operand->op == ExprOp::assign && !member_address_mode))
          diagnostics.report("invalid address expression");
        node->type = pointer_to(type, operand->op == ExprOp::assign ? target_space(operand) : 0);
        return node;
      }
      Symbol* symbol = operand->symbol;
      if (!operand->has_leaf(leaf::CONTENTS) ||
          (symbol != nullptr && (symbol->storage == StorageClass::register_ ||
                                 symbol->storage == StorageClass::register_parameter))) {
        diagnostics.report("invalid address operand");
        node->type = pointer_to(type, 0);
        return node;
      }
      operand->leaf_flags &= static_cast<std::uint8_t>(~leaf::CONTENTS);
      operand->type = pointer_to(type, symbol != nullptr ? symbol->space : 0);
      if (symbol != nullptr) symbol->flags |= mark::ADDRESS_USED | (member_address_mode ? 0 : mark::ADDRESS_TAKEN);
      return operand;
    }

    case ExprOp::logical_not: {
      if (operand->op == ExprOp::logical_not) return operand->left;
      if (is_int_constant(operand)) return make_int_constant(operand, operand->value == 0 ? 1 : 0);
      if (make_test_expression(node->left) != nullptr) return negate_condition(node->left);
      diagnostics.report("invalid operand type");
      node->type = basic(BasicType::int_);
      return node;
    }

    default:
      break;
  }
  diagnostics.report("PANIC! unknown op %x", code(node->op));
  return node;
}

}  // namespace parser
