// Simplifications of the comparisons: tests of one-bit values and of
// other comparisons, comparisons that the range of the compared value
// decides, identical operands, and a ?: of constants compared with a
// constant.
//
// A comparison is decided with the usual conversions of the target, as it
// would be computed at run time: an unsigned comparison sees a negative
// constant as a large value.
#include <cstdint>

#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {


// A constant read in its own type.
std::int64_t value_in_own_type(const ExprNode* constant) {
  const TypeKind kind = integer_type_of(constant->type)->kind;
  const std::int32_t value = cut_to_kind(constant->value, kind);
  return is_unsigned_kind(kind) ? std::int64_t{wrap::bits(value)} : std::int64_t{value};
}

}  // namespace

ExprNode* Expressions::decided_comparison(ExprNode* compared, bool value) {
  if (parser_.options.extra_checks) warn("W2compare out of range");
  return keep_effects(compared, make_int_constant(nullptr, value ? 1 : 0));
}

ExprNode* Expressions::simplify_comparison(ExprNode* node) {
  TypeRules& types = parser_.types;
  ExprNode* x = node->left;
  ExprNode* constant = node->right;
  const Type* x_type = integer_type_of(x->type);

  if (is_int_constant(constant) && is_integer_kind(x_type->kind)) {
    // A one-bit x against 1 is a test against 0.
    if (is_one_bit(x_type) && constant->value == 1) {
      switch (node->op) {
        case ExprOp::less:
        case ExprOp::not_equal:
          node->op = ExprOp::equal;
          break;
        case ExprOp::greater:
          node->op = ExprOp::less;
          break;
        case ExprOp::less_equal:
          node->op = ExprOp::greater_equal;
          break;
        default:
          node->op = ExprOp::not_equal;
          break;
      }
      constant->value = 0;
    }

    // A comparison is 0 or 1.
    if (is_comparison(x->op) && (constant->value == 0 || constant->value == 1)) {
      const bool zero = constant->value == 0;
      switch (node->op) {
        case ExprOp::greater:
          return zero ? x : keep_effects(x, make_int_constant(nullptr, 0));
        case ExprOp::not_equal:
          return zero ? x : negate_condition(x);
        case ExprOp::less_equal:
          return zero ? negate_condition(x) : keep_effects(x, make_int_constant(nullptr, 1));
        case ExprOp::equal:
          return zero ? negate_condition(x) : x;
        case ExprOp::less:
          return zero ? keep_effects(x, make_int_constant(nullptr, 0)) : negate_condition(x);
        default:  // >=
          return zero ? keep_effects(x, make_int_constant(nullptr, 1)) : x;
      }
    }

    // The type the comparison is made in, and the constant as it sees it.
    Type* compared = types.common_type(x->type, constant->type);
    const bool unsigned_compare = is_unsigned_kind(integer_type_of(compared)->kind);
    const unsigned compare_bits = value_width(compared);
    std::int64_t c = value_in_own_type(constant);
    if (unsigned_compare && c < 0) c += std::int64_t{1} << compare_bits;

    if (node->op == ExprOp::greater_equal && c == 1) {
      node->op = ExprOp::greater;
      constant->value = 0;
      c = 0;
    } else if (node->op == ExprOp::less && c == 1 && is_unsigned_kind(x_type->kind)) {
      node->op = ExprOp::equal;
      constant->value = 0;
      c = 0;
    } else if (node->op == ExprOp::less_equal && c == -1 && !unsigned_compare) {
      node->op = ExprOp::less;
      constant->value = 0;
      c = 0;
    }

    // The range of x decides comparisons that cannot vary. A signed x in
    // an unsigned comparison has two ranges: it is left alone.
    const bool unsigned_x = is_unsigned_kind(x_type->kind);
    if (!unsigned_compare || unsigned_x) {
      const unsigned width = value_width(x_type);
      const std::int64_t lo = unsigned_x ? 0 : -(std::int64_t{1} << (width - 1));
      const std::int64_t hi = unsigned_x ? (std::int64_t{1} << width) - 1 : (std::int64_t{1} << (width - 1)) - 1;
      const ExprOp op = node->op;
      if (c > hi) {
        return decided_comparison(x, op == ExprOp::less || op == ExprOp::less_equal || op == ExprOp::not_equal);
      }
      if (c < lo) {
        return decided_comparison(x, op == ExprOp::greater || op == ExprOp::greater_equal || op == ExprOp::not_equal);
      }
      if (c == hi && (op == ExprOp::less_equal || op == ExprOp::greater))
        return decided_comparison(x, op == ExprOp::less_equal);
      if (c == lo && (op == ExprOp::greater_equal || op == ExprOp::less))
        return decided_comparison(x, op == ExprOp::greater_equal);
    }
  }

  // Identical operands without side effects; not for floating values,
  // which need not equal themselves.
  if (!is_floating_kind(integer_type_of(x->type)->kind) && same_expression(x, constant, true)) {
    const ExprOp op = node->op;
    return make_int_constant(nullptr,
                             op == ExprOp::less_equal || op == ExprOp::greater_equal || op == ExprOp::equal ? 1 : 0);
  }

  // (t ? a : b) == c and != c with constants a, b and c.
  if ((node->op == ExprOp::equal || node->op == ExprOp::not_equal) && x->op == ExprOp::conditional &&
      is_int_constant(x->middle) && is_int_constant(x->right) && is_int_constant(constant)) {
    Type* compared = types.common_type(x->type, constant->type);
    // The results are values of the ?: type before the comparison's.
    const std::int32_t a = truncate_constant(truncate_constant(x->middle->value, x->type), compared);
    const std::int32_t b = truncate_constant(truncate_constant(x->right->value, x->type), compared);
    const std::int32_t c = truncate_constant(constant->value, compared);
    const bool equal = node->op == ExprOp::equal;
    ExprNode* test = x->left;
    if (a == c && b == c) return keep_effects(test, make_int_constant(nullptr, equal ? 1 : 0));
    if (a == c) return equal ? test : negate_condition(test);
    if (b == c) return equal ? negate_condition(test) : test;
    return keep_effects(test, make_int_constant(nullptr, equal ? 0 : 1));
  }

  // Two char-sized operands of different signedness are compared as their
  // promoted values.
  const Type* right_type = integer_type_of(constant->type);
  if (!is_int_constant(constant) && is_integer_kind(x_type->kind) && is_integer_kind(right_type->kind) &&
      TypeRules::quiet_size(x_type) == 1 && TypeRules::quiet_size(right_type) == 1 &&
      is_unsigned_kind(x_type->kind) != is_unsigned_kind(right_type->kind)) {
    node->left = convert_to_type(x, types.promote_type(x->type));
    node->right = convert_to_type(constant, types.promote_type(constant->type));
  }
  return node;
}

}  // namespace parser
