// The shared pieces of the expression parts: leaves and the predicates
// that recognise constants, integer constants cut to the STM8 widths,
// decay, structural comparison and logical negation of trees, the -ck
// store warnings, and constant expressions.
#include <cmath>

#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

Type* Expressions::basic(BasicType which) { return parser_.records.predefined(which); }

Type* Expressions::pointer_to(Type* base, std::uint16_t pointee_space) {
  Type* type = parser_.records.new_type(TypeKind::pointer, base);
  type->pointee_space = pointee_space;
  return type;
}

void Expressions::depth_check() {
  if (nesting_ <= MAX_NESTING && nodes_ <= MAX_EXPRESSION_NODES) return;
  if (bounded_) throw TooComplex{};
  parser_.diagnostics.fatal("expression too complex");
}

void Expressions::warn(const char* format, ...) {
  if (skipped_operands_ != 0) return;
  std::va_list arguments;
  va_start(arguments, format);
  parser_.diagnostics.report_list(format, arguments);
  va_end(arguments);
}

ExprNode* Expressions::new_node(ExprOp op) {
  // Only the nodes of an expression being parsed count.
  if (nesting_ > 0) {
    ++nodes_;
    depth_check();
  }
  return parser_.records.new_expr_node(op);
}

ExprNode* Expressions::new_node(ExprOp op, ExprNode* left, ExprNode* right, Type* type) {
  ExprNode* node = new_node(op);
  node->left = left;
  node->right = right;
  node->type = type;
  return node;
}

bool Expressions::is_int_constant(const ExprNode* node) {
  return node != nullptr && node->is_leaf() && !node->has_leaf(leaf::CONTENTS | leaf::NAMED) &&
         node->type != nullptr && is_integer_kind(integer_type_of(node->type)->kind);
}

bool Expressions::is_scalar_constant(const ExprNode* node) {
  if (node == nullptr || !node->is_leaf() || node->has_leaf(leaf::CONTENTS | leaf::NAMED | leaf::LITERAL)) return false;
  const TypeKind kind = integer_type_of(node->type)->kind;
  return is_integer_kind(kind) || kind == TypeKind::pointer;
}

bool Expressions::is_float_constant(const ExprNode* node) {
  return node != nullptr && node->is_leaf() && !node->has_leaf(leaf::CONTENTS) && node->type != nullptr &&
         is_floating_kind(node->type->kind);
}

bool Expressions::is_address_constant(const ExprNode* node) {
  if (node == nullptr || !node->is_leaf() || node->type == nullptr) return false;
  return node->type->is(TypeKind::function) || (!node->has_leaf(leaf::CONTENTS) && node->type->is(TypeKind::pointer));
}

bool Expressions::is_plain_address_leaf(const ExprNode* node) {
  return node != nullptr && node->is_leaf() && !node->has_leaf(leaf::CONTENTS) && !node->has_node(node::CAST) &&
         node->type != nullptr && node->type->is(TypeKind::pointer);
}

ExprNode* Expressions::make_int_constant(ExprNode* node, std::int32_t value) {
  if (node == nullptr) node = new_node(ExprOp::leaf);
  *node = ExprNode{};
  node->value = value;
  node->type = basic(BasicType::int_);
  return node;
}

ExprNode* Expressions::make_constant(std::int32_t value, Type* type) {
  ExprNode* node = new_node(ExprOp::leaf);
  node->value = value;
  node->type = type;
  return node;
}

ExprNode* Expressions::make_float_constant(double value, Type* type) {
  ExprNode* node = new_node(ExprOp::leaf);
  node->leaf_flags = leaf::LITERAL;
  node->literal = &parser_.literals.pool_double(value);
  node->type = type;
  return node;
}

double Expressions::float_value(const ExprNode* node) const {
  // double is float on the target: the value is rounded to float, as the
  // target holds it.
  if (node->literal != nullptr) return static_cast<float>(LiteralPool::double_value(*node->literal));
  // An integer constant read as its type reads it.
  const TypeKind kind = integer_type_of(node->type)->kind;
  return is_unsigned_kind(kind) ? static_cast<float>(static_cast<std::uint32_t>(node->value))
                                : static_cast<float>(node->value);
}

const Token* Expressions::copy_current_token() {
  return parser_.records.keep_token(parser_.tokens.copy_current_token());
}

std::int32_t cut_to_kind(std::int32_t value, TypeKind kind) {
  switch (kind) {
    case TypeKind::char_:
      return static_cast<std::int8_t>(static_cast<std::uint8_t>(value));
    case TypeKind::unsigned_char:
      return static_cast<std::uint8_t>(value);
    case TypeKind::short_:
    case TypeKind::int_:
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    case TypeKind::unsigned_short:
    case TypeKind::unsigned_int:
      return static_cast<std::uint16_t>(value);
    default:
      return value;
  }
}

std::int32_t wrap::apply_operator(ExprOp op, std::int32_t a, std::int32_t b, bool unsigned_arithmetic,
                                  bool unsigned_shift) {
  switch (op) {
    case ExprOp::add:
      return add(a, b);
    case ExprOp::subtract:
      return subtract(a, b);
    case ExprOp::multiply:
      return multiply(a, b);
    case ExprOp::divide:
      if (b == 0) return 0;
      return unsigned_arithmetic ? from(bits(a) / bits(b)) : divide(a, b);
    case ExprOp::modulo:
      if (b == 0) return 0;
      return unsigned_arithmetic ? from(bits(a) % bits(b)) : remainder(a, b);
    case ExprOp::shift_left:
      return shift_left(a, b);
    case ExprOp::shift_right:
      return unsigned_shift ? shift_right_unsigned(bits(a), b) : shift_right_signed(a, b);
    case ExprOp::bit_and:
      return a & b;
    case ExprOp::bit_xor:
      return a ^ b;
    case ExprOp::bit_or:
      return a | b;
    default:
      return 0;
  }
}

std::int32_t Expressions::truncate_constant(std::int32_t value, const Type* type) const {
  if (parser_.options.keep_constant_width) return value;
  return cut_to_kind(value, integer_type_of(type)->kind);
}

void Expressions::truncate_constant(ExprNode* constant, const Type* type) const {
  constant->value = truncate_constant(constant->value, type);
}

ExprNode* Expressions::convert_to_type(ExprNode* expression, Type* type) {
  if (parser_.types.same_type(expression->type, type)) return expression;
  ExprNode* cast = new_node(ExprOp::cast, expression, nullptr, type);
  return check_cast(cast);
}

Type* Expressions::decay_to_pointer(ExprNode* expression) {
  Type* type = expression->type;
  Type* pointee = type->is(TypeKind::array) ? type->base : type;
  std::uint16_t pointee_space = 0;
  if (expression->is_leaf() && expression->has_leaf(leaf::NAMED))
    pointee_space = expression->symbol->space;
  else if (expression->is_leaf() && expression->has_leaf(leaf::LITERAL) && !parser_.options.strict_ansi)
    pointee_space = space::CONST;
  if (parser_.options.strict_ansi && expression->has_node(node::COMPUTED)) parser_.diagnostics.report("invalid lvalue");
  if (expression->is_leaf()) {
    expression->leaf_flags &= static_cast<std::uint8_t>(~leaf::CONTENTS);
  } else if (expression->op == ExprOp::indirect && expression->left != nullptr) {
    // *p as an array is p itself.
    ExprNode* pointer = expression->left;
    pointee_space = pointer->type->pointee_space;
    *expression = *pointer;
  }
  Type* decayed = pointer_to(pointee, pointee_space);
  expression->type = decayed;
  return decayed;
}

void Expressions::decay(ExprNode* expression) {
  if (expression != nullptr && expression->type != nullptr &&
      (expression->type->is(TypeKind::array) || expression->type->is(TypeKind::function)))
    decay_to_pointer(expression);
}

bool Expressions::same_expression(const ExprNode* first, const ExprNode* second, bool strict) {
  if (first == nullptr || second == nullptr) return first == second;
  if (first->op != second->op) return false;
  const Type* a = first->type;
  const Type* b = second->type;
  if (a != b) {
    if (a == nullptr || b == nullptr) return false;
    if (!(a->is(TypeKind::pointer) && b->is(TypeKind::pointer)) && !parser_.types.same_type(a, b)) return false;
    if (is_bitfield_kind(a->kind) && (a->bit_offset != b->bit_offset || a->bit_width != b->bit_width)) return false;
  }
  switch (first->op) {
    case ExprOp::leaf:
      if ((first->leaf_flags & ~leaf::INIT_TARGET) != (second->leaf_flags & ~leaf::INIT_TARGET)) return false;
      if (first->symbol != second->symbol || first->literal != second->literal || first->value != second->value)
        return false;
      // A volatile object is read anew each time.
      return !(strict && first->has_leaf(leaf::CONTENTS) && first->symbol != nullptr &&
               (first->symbol->space & space::VOLATILE) != 0);
    case ExprOp::indirect:
      if (strict && first->left->type->is(TypeKind::pointer) &&
          (first->left->type->pointee_space & space::VOLATILE) != 0)
        return false;
      return same_expression(first->left, second->left, true);
    case ExprOp::call:
    case ExprOp::post_increment:
    case ExprOp::post_decrement:
      return false;
    case ExprOp::cast:
    case ExprOp::negate:
    case ExprOp::address:
    case ExprOp::logical_not:
    case ExprOp::complement:
      return same_expression(first->left, second->left, true);
    case ExprOp::conditional:
      return same_expression(first->left, second->left, true) &&
             same_expression(first->middle, second->middle, true) &&
             same_expression(first->right, second->right, true);
    case ExprOp::bit_xor:
    case ExprOp::bit_or:
    case ExprOp::equal:
    case ExprOp::not_equal:
    case ExprOp::add:
    case ExprOp::multiply:
    case ExprOp::bit_and:
      if (same_expression(first->left, second->left, true) && same_expression(first->right, second->right, true))
        return true;
      return same_expression(first->left, second->right, true) && same_expression(first->right, second->left, true);
    default:
      if (is_assignment(first->op)) return false;
      return same_expression(first->left, second->left, true) && same_expression(first->right, second->right, true);
  }
}

ExprNode* Expressions::negate_condition(ExprNode* test) {
  switch (test->op) {
    case ExprOp::comma:
      test->right = negate_condition(test->right);
      return test;
    case ExprOp::logical_and:
    case ExprOp::logical_or:
      test->op = test->op == ExprOp::logical_and ? ExprOp::logical_or : ExprOp::logical_and;
      test->left = negate_condition(test->left);
      test->right = negate_condition(test->right);
      return test;
    default:
      break;
  }
  if (is_comparison(test->op)) {
    test->op = static_cast<ExprOp>(((code(test->op) - 1) ^ 1) + 1);
  } else if (is_int_constant(test)) {
    make_int_constant(test, test->value == 0 ? 1 : 0);
  }
  return test;
}

void Expressions::check_assignment_range(ExprOp op, Type* target, ExprNode* value) {
  const Type* type = integer_type_of(target);
  if (type->is(TypeKind::bit)) return;
  if (is_int_constant(value) && !is_floating_kind(type->kind)) {
    unsigned width = value_width(type);
    const bool signed_target = !is_unsigned_kind(type->kind) && !type->is(TypeKind::pointer);
    std::uint32_t bits = wrap::bits(value->value);
    if (signed_target) {
      --width;
      if (value->value < 0 && !is_unsigned_kind(integer_type_of(value->type)->kind)) bits = ~bits;
    }
    if (width < 32 && (bits >> width) != 0) warn("W2value out of range");
    return;
  }
  decay(value);
  if (!type->is(TypeKind::pointer) || value->type->is(TypeKind::pointer) || op == ExprOp::assign) {
    const auto weight = [](const Type* t) {
      const std::uint32_t size = TypeRules::quiet_size(t);
      return is_floating_kind(t->kind) ? 2 * size : size;
    };
    const std::uint32_t target_size = weight(type);
    const std::uint32_t value_size = weight(integer_type_of(value->type));
    if (target_size != 0 && value_size != 0 && target_size < value_size)
      warn("W1truncating assignment");
  }
}

ExprNode* Expressions::simplify_bit_test(ExprNode* comparison) {
  if ((comparison->op != ExprOp::equal && comparison->op != ExprOp::not_equal) ||
      !is_int_constant(comparison->right))
    return comparison;
  const std::int32_t c = comparison->right->value;
  ExprNode* shift = comparison->left;
  if ((c != 0 && c != 1) || shift->op != ExprOp::shift_right || !is_int_constant(shift->right)) return comparison;
  ExprNode* masked = shift->left;
  if (masked->op != ExprOp::bit_and || !is_int_constant(masked->right)) return comparison;
  const std::int32_t b = shift->right->value;
  if (b < 0 || b >= 32) return comparison;
  const std::uint32_t m = wrap::bits(masked->right->value);
  if ((m & ((1u << b) - 1)) != 0) return comparison;
  if (c == 0) {
    comparison->left = masked;
  } else if ((m >> b) == 1) {
    comparison->left = masked;
    comparison->right->value = 0;
    comparison->op = comparison->op == ExprOp::equal ? ExprOp::not_equal : ExprOp::equal;
  }
  return comparison;
}

ConstantValue Expressions::parse_constant_expression(ConstantMode mode) {
  if (mode != ConstantMode::preprocessor) return read_constant_expression(mode);
  // The state that a parse abandoned half way would leave behind.
  const int ternary = ternary_depth;
  const int conditional = conditional_depth;
  ExprNode* const known = known_values_;
  const std::uint32_t counter = assignment_counter;
  const bool saved_bounded = bounded_;
  const bool saved_forced = const_replacement_forced_;
  const bool saved_off = const_replacement_off_;
  const bool saved_member = member_address_mode;
  const int saved_skipped = skipped_operands_;
  bounded_ = true;
  ConstantValue result;
  try {
    result = read_constant_expression(mode);
  } catch (const TooComplex&) {
    ternary_depth = ternary;
    conditional_depth = conditional;
    known_values_ = known;
    assignment_counter = counter;
    const_replacement_off_ = saved_off;
    member_address_mode = saved_member;
    skipped_operands_ = saved_skipped;
    result = ConstantValue{};
    result.type = basic(BasicType::int_);
  }
  bounded_ = saved_bounded;
  const_replacement_forced_ = saved_forced;
  return result;
}

ConstantValue Expressions::read_constant_expression(ConstantMode mode) {
  if (mode == ConstantMode::preprocessor) const_replacement_forced_ = true;
  ExprNode* expression = parse_assignment_expression();
  ConstantValue result;
  result.type = basic(BasicType::int_);
  if (expression == nullptr) {
    if (mode != ConstantMode::optional) parser_.diagnostics.report("missing expression");
    return result;
  }
  result.present = true;
  if (!is_int_constant(expression) || expression->has_node(node::COMPUTED)) {
    fold_expression(expression);
    parser_.diagnostics.report("invalid constant expression");
  }
  if (expression->is_leaf()) {
    result.value = expression->value;
    result.type = expression->type;
  }
  return result;
}

}  // namespace parser
