// Assignment operators: =, the compound assignments, x++ and x-- (the
// prefix forms arrive as += 1 and -= 1). The target is checked, the store
// recorded for constant propagation, and the operand types checked.
#include "parser/expressions/expressions.h"
#include "parser/parser.h"

#include <cmath>

namespace parser {

namespace {

// The unsigned integer type of a bit-field's unit.
BasicType unit_type(TypeKind kind) {
  switch (kind) {
    case TypeKind::char_bitfield:
      return BasicType::unsigned_char;
    case TypeKind::short_bitfield:
      return BasicType::unsigned_short;
    case TypeKind::int_bitfield:
      return BasicType::unsigned_int;
    default:
      return BasicType::unsigned_long;
  }
}

}  // namespace

// A _Bool target whose compound assignments must store a test: a local
// that -pb packs into a bit of a byte, and a _Bool structure member, are
// stored as one-bit fields, which
// keeps only the low bit of a value, and a byte _Bool or a bit object keeps
// only the low byte of a product or an exclusive or; C's _Bool takes any
// value but 0 as 1. The target is read a second time, so it is a named
// object or an address without effects.
bool Expressions::bool_target(ExprNode* target) {
  if (target->type == nullptr || !is_bool(integer_type_of(target->type))) return false;
  return (target->is_leaf() && target->symbol != nullptr) || is_pure(target);
}

// x++ and x-- of a _Bool whose value is used, written as tests: b++ is
// b ? 1 : (b = 1, 0) and b-- is b ? (b = 0, 1) : (b = 1, 0). The node
// becomes the conditional; the target is read a second time.
void Expressions::bool_step_form(ExprNode* node) {
  ExprNode* target = node->left;
  Type* int_type = basic(BasicType::int_);
  const bool increment = node->op == ExprOp::post_increment;
  const auto store = [&](ExprNode* destination, std::int32_t bit, std::int32_t value) {
    ExprNode* assignment = new_node(ExprOp::assign, destination, make_constant(bit, int_type), target->type);
    return new_node(ExprOp::comma, assignment, make_constant(value, int_type), int_type);
  };
  ExprNode* test = copy_tree(target);
  test->leaf_flags &= static_cast<std::uint8_t>(~leaf::INIT_TARGET);
  node->middle = increment ? make_constant(1, int_type) : store(copy_tree(target), 0, 1);
  node->right = store(target, 1, 0);
  node->left = test;
  make_test_expression(node->left);
  node->op = ExprOp::conditional;
  node->type = int_type;
}

// A copy of an expression tree, each node its own.
ExprNode* Expressions::copy_tree(const ExprNode* node) {
  if (node == nullptr) return nullptr;
  ExprNode* copy = new_node(node->op);
  *copy = *node;
  copy->left = copy_tree(node->left);
  copy->middle = copy_tree(node->middle);
  copy->right = copy_tree(node->right);
  return copy;
}

// The compound assignments of a _Bool store a test, so that the low
// bit is C's value: b |= v as b |= v != 0, the others as
// b = (b op v) != 0 (the assignment path then makes the test). b &= v and
// b-- need nothing: the low bit of b & v and of b - 1 is already C's value;
// b++ is left to bool_step_form and discard_result_forms. Returns the
// assignment's operator afterwards.
ExprOp Expressions::store_bool_test(ExprNode* node) {
  ExprNode* target = node->left;
  ExprNode* value = node->right;
  const ExprOp op = node->op;
  const auto read = [&]() {
    ExprNode* copy = copy_tree(target);
    copy->leaf_flags &= static_cast<std::uint8_t>(~leaf::INIT_TARGET);
    return copy;
  };
  if (op == ExprOp::and_assign || !is_compound_assignment(op)) return op;
  const Type* value_type = value->type != nullptr ? integer_type_of(value->type) : nullptr;
  if (value_type == nullptr || !(is_integer_kind(value_type->kind) || is_floating_kind(value_type->kind) ||
                                 value_type->is(TypeKind::pointer)))
    return op;
  if (op == ExprOp::or_assign) {
    const bool one_bit = value_type->is(TypeKind::bit) ||
                         (is_bitfield_kind(value_type->kind) && value_type->bit_width == 1);
    if (is_int_constant(value))
      value->value = value->value != 0 ? 1 : 0;
    else if (!one_bit)
      make_test_expression(node->right);
    return op;
  }
  node->right = check_binary(new_node(binary_of(op), read(), value, nullptr));
  node->op = ExprOp::assign;
  return ExprOp::assign;
}

ExprNode* Expressions::check_assignment(ExprNode* node) {
  if (node->left == nullptr || node->right == nullptr) return node;
  Diagnostics& diagnostics = parser_.diagnostics;
  TypeRules& types = parser_.types;
  const ParserOptions& options = parser_.options;
  ExprOp op = node->op;
  ExprOp working = op == ExprOp::post_increment   ? ExprOp::add_assign
                         : op == ExprOp::post_decrement ? ExprOp::subtract_assign
                                                        : op;
  ExprNode* target = node->left;
  Type* target_type = integer_type_of(target->type);
  // The store was written as x = x op y: the + or - has scaled a pointer
  // operand already.
  bool converted = false;

  if (bool_target(target)) {
    op = store_bool_test(node);
    working = op == ExprOp::post_increment ? ExprOp::add_assign : op;
  }

  if (target->is_leaf() && target->has_leaf(leaf::NAMED)) {
    Symbol* symbol = target->symbol;
    symbol->prev_assign_stamp = symbol->assign_stamp;
    symbol->assign_stamp = assignment_counter++;
    symbol->flags |= mark::ASSIGNED;
  }
  replace_const_read(node->right);
  if (!options.no_constant_propagation) {
    if (ternary_depth > 0)
      clear_known_values();
    else if (is_aggregate_kind(target_type->kind))
      forget_known_values(target);
    else
      record_known_value(node, node->right);
  }
  if (options.extra_checks) check_assignment_range(working, target->type, node->right);

  if (is_bool(target_type) && op == ExprOp::assign) {
    ExprNode* value = node->right;
    const Type* value_type = integer_type_of(value->type);
    const bool one_bit = value_type->is(TypeKind::bit) ||
                         (is_bitfield_kind(value_type->kind) && value_type->bit_width == 1);
    if (!one_bit) {
      if (is_int_constant(value)) {
        if (value->value != 0 && value->value != 1) value->value = 1;
      } else if (make_test_expression(node->right) == nullptr) {
        diagnostics.report("invalid bit assignment");
      }
    }
  } else if (op == ExprOp::assign && convert_to_compound(node)) {
    // x = x op y is x op= y from here on.
    converted = true;
    op = node->op;
    working = op;
  }

  if (working == ExprOp::shift_left_assign || working == ExprOp::shift_right_assign) {
    const Type* count = integer_type_of(node->right->type);
    if (is_floating_kind(count->kind)) diagnostics.report("invalid shift count type");
    if (count->is(TypeKind::long_) || count->is(TypeKind::unsigned_long))
      node->right = convert_to_type(node->right, basic(BasicType::int_));
  }
  if (op == ExprOp::assign) narrow_bitfield_store(node);

  node->type = target->type;
  if ((op == ExprOp::post_increment || op == ExprOp::post_decrement) && is_bitfield_kind(target_type->kind))
    node->type = basic(unit_type(target_type->kind));

  if (target_type->is(TypeKind::array) || target_type->is(TypeKind::function) || target_type->is(TypeKind::void_))
    diagnostics.report("invalid assignment type");

  // The target must be an lvalue.
  if (target->has_node(node::COMPUTED) || (!target->is_leaf() && target->op != ExprOp::indirect)) {
    diagnostics.report("invalid lvalue");
  } else if (target->op == ExprOp::indirect) {
    if ((target->left->type->pointee_space & space::CONST) != 0) diagnostics.report("const assignment");
  } else if (!target->has_leaf(leaf::INIT_TARGET)) {
    if (!target->has_leaf(leaf::CONTENTS) || target->has_node(node::CAST))
      diagnostics.report("invalid lvalue");
    else if (target->symbol != nullptr && (target->symbol->space & space::CONST) != 0)
      diagnostics.report("const assignment");
  }

  ExprNode* value = node->right;
  const Type* value_type = integer_type_of(value->type);
  if (is_aggregate_kind(target_type->kind)) {
    if (target_type->members == nullptr)
      diagnostics.report("incomplete type for assignment");
    else if (!types.same_type(target_type, value->type))
      diagnostics.report("incompatible types in struct/union assignment");
    if (op != ExprOp::assign) diagnostics.report("invalid struct/union operation");
  } else if (target_type->is(TypeKind::pointer)) {
    decay(value);
    value_type = value->type;
    if (op == ExprOp::assign) {
      if (!(is_int_constant(value) && value->value == 0) && !types.assignable_types(target_type, value_type))
        diagnostics.report("incompatible pointer types");
    } else if ((working == ExprOp::add_assign || working == ExprOp::subtract_assign) &&
               is_integer_kind(value_type->kind)) {
      if (is_int_constant(value) && value->value == 0) return target;
      const std::uint32_t element = TypeRules::quiet_size(target_type->base);
      if (converted) {
        // Scaled by the + or - already.
      } else if (is_int_constant(value)) {
        value->value = wrap::multiply(value->value, static_cast<std::int32_t>(element));
      } else if (element > 1) {
        node->right = check_binary(new_node(ExprOp::multiply, value,
                                            make_constant(static_cast<std::int32_t>(element), basic(BasicType::int_)),
                                            nullptr));
      }
    } else if (working == ExprOp::add_assign || working == ExprOp::subtract_assign) {
      diagnostics.report("incompatible pointer operand");
    } else {
      diagnostics.report("incompatible pointer operation");
    }
  } else {
    if (value_type->is(TypeKind::pointer) && !target_type->is(TypeKind::bit))
      diagnostics.report("incompatible pointer assignment");
    else if (is_aggregate_kind(value_type->kind))
      diagnostics.report("incompatible struct/union assignment");
    else if (value_type->is(TypeKind::void_))
      diagnostics.report("illegal void usage");
    if (is_floating_kind(target_type->kind) || is_floating_kind(value_type->kind)) {
      if (working != ExprOp::assign && working != ExprOp::add_assign && working != ExprOp::subtract_assign &&
          working != ExprOp::multiply_assign && working != ExprOp::divide_assign)
        diagnostics.report("invalid floating point operation");
      else if (working == ExprOp::divide_assign && is_float_constant(value) && float_value(value) == 0)
        mark_zero_divisor(value, leaf::ZERO_DIVISOR);
    }
  }

  if (ExprNode* result = simplify_assignment(node, working); result != node) return result;
  // A floating constant stored into an integer is converted here; in a compound
  // assignment only when it holds a whole number, since `i -= 0.5f` computes in
  // floating point and a constant cut to 0 would leave `i` unchanged.
  if (is_float_constant(node->right) && !is_floating_kind(target_type->kind) && is_integer_kind(target_type->kind) &&
      (working == ExprOp::assign || std::trunc(float_value(node->right)) == float_value(node->right)))
    node->right = convert_to_type(node->right, target->type);
  return node;
}

}  // namespace parser
