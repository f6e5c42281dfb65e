// Simplifications of stores: x = x op y as x op= y, a bit-field stored
// from a masked value, stores by constants that change nothing or have a
// known result, powers of two as shifts, the target as its own operand,
// and chains of stores of zero.
//
// A store that a rewrite removes leaves the read of its target; a volatile
// target keeps its store.
#include <cstdint>

#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {


bool commutes(ExprOp op) {
  return op == ExprOp::add || op == ExprOp::multiply || op == ExprOp::bit_and || op == ExprOp::bit_xor ||
         op == ExprOp::bit_or;
}

bool combines_with_store(ExprOp op) {
  return commutes(op) || op == ExprOp::divide || op == ExprOp::modulo || op == ExprOp::shift_left ||
         op == ExprOp::shift_right || op == ExprOp::subtract;
}

}  // namespace

bool Expressions::convert_to_compound(ExprNode* node) {
  ExprNode* target = node->left;
  ExprNode* value = node->right;
  if (value->op == ExprOp::cast && parser_.types.same_type(value->type, target->type)) value = value->left;
  if (value->is_leaf() || !combines_with_store(value->op) || value->left == nullptr || value->right == nullptr)
    return false;
  // An operation retyped by a narrowing cast, i = (char)(i + 1), is cut
  // before it is stored: the store does not do it.
  if (TypeRules::quiet_size(value->type) < TypeRules::quiet_size(target->type)) return false;
  ExprNode* operand = nullptr;
  if (same_expression(value->left, target, false))
    operand = value->right;
  else if (commutes(value->op) && same_expression(value->right, target, false))
    operand = value->left;
  if (operand == nullptr) return false;
  node->op = compound_of(value->op);
  node->right = operand;
  return true;
}

void Expressions::narrow_bitfield_store(ExprNode* node) {
  const Type* field = integer_type_of(node->left->type);
  if (!is_bitfield_kind(field->kind) || node->right->is_leaf()) return;
  const std::uint32_t mask = field->bit_width >= 32 ? ~0u : (1u << field->bit_width) - 1u;
  ExprNode* value = node->right;
  // Casts that keep every bit the field stores are looked through.
  while (value->op == ExprOp::cast) {
    const Type* to = integer_type_of(value->type);
    const unsigned bits = value_width(to);
    if (!(TypeRules::quiet_size(to) >= 4 || (bits < 32 && (mask >> bits) == 0))) return;
    value = value->left;
  }
  if (value->op == ExprOp::bit_and && is_int_constant(value->right) && (wrap::bits(value->right->value) & mask) == mask)
    node->right = value->left;
}

ExprNode* Expressions::simplify_assignment(ExprNode* node, ExprOp working) {
  ExprNode* target = node->left;
  ExprNode* value = node->right;
  const Type* target_type = integer_type_of(target->type);
  if (!is_integer_kind(target_type->kind) && !is_floating_kind(target_type->kind)) return node;
  // Without its store the node is only a read of the target; a volatile
  // target keeps the store.
  const bool droppable = is_pure(target);
  const auto only_target = [&]() { return droppable ? computed_value(target, node->type) : node; };
  const auto store = [&](std::int32_t constant) {
    node->op = ExprOp::assign;
    node->right = typed_constant(constant, target->type);
    return node;
  };
  const auto store_negation = [&]() {
    // x = -x reads a named target a second time; a computed address is
    // computed once, so such a target keeps its operator.
    if (!target->is_leaf()) return node;
    ExprNode* read = new_node(ExprOp::leaf);
    *read = *target;
    read->leaf_flags &= static_cast<std::uint8_t>(~leaf::INIT_TARGET);
    node->op = ExprOp::assign;
    node->right = check_unary(new_node(ExprOp::negate, read, nullptr, nullptr));
    return node;
  };

  if (is_int_constant(value) && working != ExprOp::assign && is_integer_kind(target_type->kind)) {
    const std::int32_t c = value->value;
    const unsigned width = value_width(target_type);
    const bool unsigned_target = is_unsigned_kind(target_type->kind);
    // The operation's own type: the target promoted against the constant.
    Type* operation = parser_.types.common_type(target->type, value->type);
    const bool signed_operation = !is_unsigned_kind(integer_type_of(operation)->kind);
    if (c == 0) {
      switch (working) {
        case ExprOp::multiply_assign:
        case ExprOp::and_assign:
          return store(0);
        case ExprOp::divide_assign:
          mark_zero_divisor(value, leaf::ZERO_DIVISOR);
          return node;
        case ExprOp::modulo_assign:
          mark_zero_divisor(value, leaf::ZERO_MODULUS);
          return node;
        case ExprOp::add_assign:
        case ExprOp::subtract_assign:
        case ExprOp::shift_left_assign:
        case ExprOp::shift_right_assign:
        case ExprOp::xor_assign:
        case ExprOp::or_assign:
          return only_target();
        default:
          return node;
      }
    }
    if (c == 1) {
      if (working == ExprOp::multiply_assign || working == ExprOp::divide_assign) return only_target();
      if (working == ExprOp::modulo_assign) return store(0);
    }
    if (c == -1) {
      // x /= -1 is x = -x only where the division is signed.
      if (working == ExprOp::multiply_assign || (working == ExprOp::divide_assign && signed_operation))
        return store_negation();
      if (working == ExprOp::and_assign) return only_target();
      if (working == ExprOp::or_assign) return store(-1);
    }
    const int n = power_of_two(c);
    if (n > 0 && static_cast<unsigned>(n) < width && node->op == working) {
      if (working == ExprOp::multiply_assign) {
        node->op = ExprOp::shift_left_assign;
        node->right = typed_constant(n, basic(BasicType::int_));
      } else if (working == ExprOp::divide_assign && unsigned_target) {
        node->op = ExprOp::shift_right_assign;
        node->right = typed_constant(n, basic(BasicType::int_));
      } else if (working == ExprOp::modulo_assign && unsigned_target) {
        node->op = ExprOp::and_assign;
        node->right = typed_constant((1 << n) - 1, value->type);
      }
    }
    return node;
  }

  // The target as its own operand (no side effect in either).
  if (is_integer_kind(target_type->kind) && same_expression(value, target, true)) {
    switch (node->op) {
      case ExprOp::add_assign:
        node->op = ExprOp::shift_left_assign;
        node->right = make_int_constant(nullptr, 1);
        return node;
      case ExprOp::subtract_assign:
      case ExprOp::modulo_assign:
      case ExprOp::xor_assign:
        return store(0);
      case ExprOp::divide_assign:
        return store(1);
      case ExprOp::and_assign:
      case ExprOp::or_assign:
      case ExprOp::assign:
        return computed_value(target, node->type);
      default:
        break;
    }
  }
  return node;
}

ExprNode* Expressions::split_zero_stores(ExprNode* node) {
  if (node->op != ExprOp::assign) return node;
  ExprNode* last = node->right;
  while (last->op == ExprOp::comma) last = last->right;
  if (last->op != ExprOp::assign || !is_int_constant(last->right) || last->right->value != 0) return node;
  // a = (..., b = 0) is (..., b = 0), (a = 0).
  ExprNode* zero = new_node(ExprOp::assign, node->left, typed_constant(0, node->left->type), node->left->type);
  if (!parser_.options.no_constant_propagation) {
    if (ternary_depth > 0)
      clear_known_values();
    else
      record_known_value(zero, zero->right);
  }
  ExprNode* comma = new_node(ExprOp::comma, node->right, zero, zero->type);
  comma->node_flags |= node::COMPUTED;
  return comma;
}

}  // namespace parser
