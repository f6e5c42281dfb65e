// Simplifications of the arithmetic and bitwise operators: operand forms
// rewritten before the types are settled, operations with a constant that
// change nothing or decide the result, powers of two turned into shifts,
// identical operands, reassociated constants and factored operands.
//
// Every rewrite keeps what the program computes with the target's types
// (int 16 bits, long 32) and every side effect: an operand whose value a
// rewrite drops stays, when it is not pure, as the left operand of a comma.
#include <cstdint>

#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {

bool is_constant_value(const ExprNode* node, std::int32_t value) {
  return Expressions::is_int_constant(node) && node->value == value;
}


// All ones in the low width bits.
std::uint32_t low_mask(unsigned width) { return width >= 32 ? ~0u : (1u << width) - 1u; }

bool is_shift(ExprOp op) { return op == ExprOp::shift_left || op == ExprOp::shift_right; }

// The unsigned type of an integer kind's width.
BasicType unsigned_counterpart(TypeKind kind) {
  switch (kind) {
    case TypeKind::char_:
    case TypeKind::unsigned_char:
      return BasicType::unsigned_char;
    case TypeKind::short_:
    case TypeKind::unsigned_short:
      return BasicType::unsigned_short;
    case TypeKind::long_:
    case TypeKind::unsigned_long:
      return BasicType::unsigned_long;
    default:
      return BasicType::unsigned_int;
  }
}


}  // namespace

ExprNode* Expressions::keep_effects(ExprNode* dropped, ExprNode* result) {
  if (is_pure(dropped)) return result;
  ExprNode* comma = new_node(ExprOp::comma, dropped, result, result->type);
  comma->node_flags |= node::COMPUTED;
  return comma;
}

ExprNode* Expressions::computed_value(ExprNode* expression, Type* type) {
  ExprNode* result = convert_to_type(expression, type);
  if (!is_int_constant(result)) result->node_flags |= node::COMPUTED;
  return result;
}

ExprNode* Expressions::typed_constant(std::int32_t value, Type* type) {
  return make_constant(truncate_constant(value, type), type);
}

ExprNode* Expressions::rebuild(ExprOp op, ExprNode* left, ExprNode* right) {
  return check_binary(new_node(op, left, right, nullptr));
}

ExprNode* Expressions::rewrite_operand_forms(ExprNode* node) {
  TypeRules& types = parser_.types;
  const ExprOp op = node->op;
  ExprNode* left = node->left;
  ExprNode* right = node->right;
  const bool same_types = types.same_type(left->type, right->type);

  // x & ~x is 0 and x | ~x is -1, in either order. The strict comparison
  // only matches an x without side effects.
  if (op == ExprOp::bit_and || op == ExprOp::bit_or) {
    for (int i = 0; i < 2; ++i) {
      ExprNode* x = i == 0 ? left : right;
      const ExprNode* other = i == 0 ? right : left;
      if (other->op == ExprOp::complement && same_expression(x, other->left, true))
        return typed_constant(op == ExprOp::bit_and ? 0 : -1, types.promote_type(x->type));
    }
  }

  // The operators over two complements or two negations, when both
  // operands have one type (else the widening of one of them would differ).
  if (same_types && left->op == right->op) {
    if (left->op == ExprOp::complement && (op == ExprOp::bit_and || op == ExprOp::bit_or)) {
      ExprNode* inner = rebuild(op == ExprOp::bit_and ? ExprOp::bit_or : ExprOp::bit_and, left->left, right->left);
      return check_unary(new_node(ExprOp::complement, inner, nullptr, nullptr));
    }
    if (left->op == ExprOp::negate) {
      if (op == ExprOp::add || op == ExprOp::subtract)
        return check_unary(new_node(ExprOp::negate, rebuild(op, left->left, right->left), nullptr, nullptr));
      const TypeKind kind = integer_type_of(left->type)->kind;
      // -a / -b is a / b only where division is signed: unsigned, the
      // negations wrap.
      if (op == ExprOp::multiply || (op == ExprOp::divide && !is_unsigned_kind(kind)))
        return rebuild(op, left->left, right->left);
    }
  }

  // 1 - b of a one-bit b is b ^ 1.
  if (op == ExprOp::subtract && is_constant_value(left, 1) && is_one_bit(integer_type_of(right->type)))
    return rebuild(ExprOp::bit_xor, right, left);

  // Factoring a shared operand: x*a ± x*b, (x & a) | (x & b),
  // (x & a) ^ (x & b), (x | a) & (x | b).
  ExprOp inner = ExprOp::leaf;
  ExprOp joined = op;
  if (op == ExprOp::add || op == ExprOp::subtract)
    inner = ExprOp::multiply;
  else if (op == ExprOp::bit_or || op == ExprOp::bit_xor)
    inner = ExprOp::bit_and;
  else if (op == ExprOp::bit_and)
    inner = ExprOp::bit_or;
  // Floating products are left alone: x * (a + b) rounds differently.
  if (inner != ExprOp::leaf && same_types && left->op == inner && right->op == inner &&
      !is_floating_kind(integer_type_of(left->type)->kind) && !same_expression(left, right, true)) {
    for (int i = 0; i < 4; ++i) {
      ExprNode* x = (i & 1) == 0 ? left->left : left->right;
      ExprNode* a = (i & 1) == 0 ? left->right : left->left;
      ExprNode* y = (i & 2) == 0 ? right->left : right->right;
      ExprNode* b = (i & 2) == 0 ? right->right : right->left;
      if (!same_expression(x, y, true)) continue;
      Type* type = left->type;
      return convert_to_type(rebuild(inner, x, rebuild(joined, a, b)), type);
    }
  }

  // (a << n) op (b << n) and (a >> n) op (b >> n) for &, | and ^: one
  // shift over the combined operands, when both shifts have one type (so
  // the same signedness as well).
  if ((op == ExprOp::bit_and || op == ExprOp::bit_or || op == ExprOp::bit_xor) && same_types &&
      is_shift(left->op) && left->op == right->op && same_expression(left->right, right->right, true)) {
    Type* type = left->type;
    return convert_to_type(rebuild(left->op, rebuild(op, left->left, right->left), left->right), type);
  }
  return nullptr;
}

ExprNode* Expressions::simplify_constant_right(ExprNode* node, Type* type) {
  TypeRules& types = parser_.types;
  const ExprOp op = node->op;
  ExprNode* x = node->left;
  ExprNode* constant = node->right;
  const std::int32_t c = constant->value;
  const TypeKind kind = integer_type_of(type)->kind;
  const bool unsigned_type = is_unsigned_kind(kind);
  const unsigned type_bits = value_width(type);

  // (int)&obj ± c: the constant goes into the address leaf's offset.
  if ((op == ExprOp::add || op == ExprOp::subtract) && x->is_leaf() && !x->has_leaf(leaf::CONTENTS) &&
      x->has_leaf(leaf::NAMED | leaf::LITERAL) && x->has_node(node::CAST) &&
      is_integer_kind(integer_type_of(x->type)->kind) &&
      TypeRules::quiet_size(x->type) >= TypeRules::quiet_size(constant->type)) {
    x->value = op == ExprOp::add ? wrap::add(x->value, c) : wrap::subtract(x->value, c);
    return x;
  }

  // A ?: with constant results: the operation applies to both.
  if (x->op == ExprOp::conditional && is_int_constant(x->middle) && is_int_constant(x->right) &&
      !((op == ExprOp::divide || op == ExprOp::modulo) && c == 0)) {
    const bool unsigned_shift = is_unsigned_kind(integer_type_of(x->type)->kind);
    const auto apply = [&](ExprNode* operand) {
      // Each result is first a value of the ?: type, then of the type.
      const std::int32_t a = truncate_constant(truncate_constant(operand->value, x->type), type);
      const std::int32_t b = is_shift(op) ? static_cast<std::uint8_t>(c) : truncate_constant(c, type);
      return typed_constant(wrap::apply_operator(op, a, b, unsigned_type, unsigned_shift), type);
    };
    x->middle = apply(x->middle);
    x->right = apply(x->right);
    x->type = type;
    return x;
  }

  if (c == 0) {
    switch (op) {
      case ExprOp::divide:
        mark_zero_divisor(constant, leaf::ZERO_DIVISOR);
        return nullptr;
      case ExprOp::modulo:
        mark_zero_divisor(constant, leaf::ZERO_MODULUS);
        return nullptr;
      case ExprOp::shift_left:
      case ExprOp::shift_right:
      case ExprOp::bit_xor:
      case ExprOp::bit_or:
      case ExprOp::add:
      case ExprOp::subtract:
        return computed_value(x, type);
      case ExprOp::multiply:
      case ExprOp::bit_and:
        return keep_effects(x, typed_constant(0, type));
      default:
        return nullptr;
    }
  }

  // (k - y) ± c with a constant k of the same type: (k ± c) - y.
  if ((op == ExprOp::add || op == ExprOp::subtract) && x->op == ExprOp::subtract && is_int_constant(x->left) &&
      types.same_type(x->left->type, type) && types.same_type(x->type, type)) {
    const std::int32_t k = op == ExprOp::add ? wrap::add(x->left->value, c) : wrap::subtract(x->left->value, c);
    ExprNode* y = x->right;
    if (truncate_constant(k, type) == 0) return check_unary(new_node(ExprOp::negate, convert_to_type(y, type), nullptr, nullptr));
    return rebuild(ExprOp::subtract, typed_constant(k, type), y);
  }

  if (c == 1) {
    if (op == ExprOp::divide || op == ExprOp::multiply) return computed_value(x, type);
    // The 0 keeps the type of the expression: an unsigned long x % 1
    // stays unsigned long where it meets other operands.
    if (op == ExprOp::modulo) return keep_effects(x, typed_constant(0, type));
  }

  if (c == -1) {
    switch (op) {
      case ExprOp::divide:
        // Unsigned, x / -1 is a division by the largest value.
        if (unsigned_type) return nullptr;
        [[fallthrough]];
      case ExprOp::multiply:
        return check_unary(new_node(ExprOp::negate, convert_to_type(x, type), nullptr, nullptr));
      case ExprOp::bit_xor:
        return check_unary(new_node(ExprOp::complement, convert_to_type(x, type), nullptr, nullptr));
      case ExprOp::bit_or:
        return keep_effects(x, typed_constant(-1, type));
      case ExprOp::bit_and:
        return computed_value(x, type);
      default:
        break;
    }
  }

  const Type* x_type = integer_type_of(x->type);
  if (!is_integer_kind(x_type->kind)) return nullptr;
  const unsigned width = value_width(x_type);
  const std::uint32_t mask = low_mask(width);
  const bool unsigned_x = is_unsigned_kind(x_type->kind);
  const int n = power_of_two(c);
  // The constant as the operation sees it, in the type's bits.
  const std::uint32_t bits = wrap::bits(truncate_constant(c, type)) & low_mask(type_bits);
  const bool full_width = width == type_bits;

  switch (op) {
    case ExprOp::divide:
      // x / 2^n is a shift where the division is unsigned; x goes to the
      // type first, so a signed x meets an unsigned division as its
      // unsigned value.
      if (n > 0 && static_cast<unsigned>(n) < type_bits && (unsigned_x || unsigned_type))
        return rebuild(ExprOp::shift_right, convert_to_type(x, type), typed_constant(n, basic(BasicType::int_)));
      return nullptr;
    case ExprOp::shift_right:
      if (unsigned_x && c > 0 && static_cast<unsigned>(c) >= width) return keep_effects(x, typed_constant(0, type));
      return nullptr;
    case ExprOp::modulo:
      if (n > 0 && static_cast<unsigned>(n) < type_bits && (unsigned_x || unsigned_type))
        return rebuild(ExprOp::bit_and, convert_to_type(x, type), typed_constant((1 << n) - 1, type));
      return nullptr;
    case ExprOp::bit_and:
      if ((bits & mask) == mask && (full_width || unsigned_x)) return computed_value(x, type);
      // A low mask over a bit-field: the field itself, or a narrower read
      // of its low bits.
      if (is_bitfield_kind(x_type->kind) && (x->is_leaf() || x->op == ExprOp::indirect)) {
        const int k = power_of_two(wrap::add(c, 1));
        if (k >= 1 && static_cast<unsigned>(k) < width) {
          Type* narrow = parser_.records.new_type(x_type->kind, nullptr);
          narrow->bit_offset = x_type->bit_offset;
          narrow->bit_width = static_cast<std::uint8_t>(k);
          x->type = narrow;
          x->node_flags |= node::COMPUTED;
          return convert_to_type(x, type);
        }
      }
      return nullptr;
    case ExprOp::shift_left:
      if (c > 0 && static_cast<unsigned>(c) >= 8 * TypeRules::quiet_size(types.promote_type(x->type)))
        return keep_effects(x, typed_constant(0, type));
      return nullptr;
    case ExprOp::bit_xor:
      if (((width == 16 && type_bits < 32) || width == 32) && (bits & mask) == mask &&
          (full_width || (unsigned_x && (bits & ~mask) == 0)))
        return check_unary(new_node(ExprOp::complement, convert_to_type(x, type), nullptr, nullptr));
      return nullptr;
    case ExprOp::bit_or:
      // Every bit x can have is set: the mask itself, in the type of the
      // expression.
      if ((bits & mask) == mask && (full_width || (unsigned_x && (bits & ~mask) == 0)))
        return keep_effects(x, typed_constant(wrap::from(mask), type));
      return nullptr;
    case ExprOp::multiply:
      if (n > 0 && static_cast<unsigned>(n) < type_bits)
        return rebuild(ExprOp::shift_left, convert_to_type(x, type), typed_constant(n, basic(BasicType::int_)));
      return nullptr;
    default:
      return nullptr;
  }
}

ExprNode* Expressions::simplify_constant_left(ExprNode* node, Type* type) {
  const ExprOp op = node->op;
  ExprNode* y = node->right;
  if (!is_constant_value(node->left, 0)) return nullptr;
  Type* result_type = is_floating_kind(type->kind) ? basic(BasicType::int_) : type;
  if (op == ExprOp::divide || op == ExprOp::modulo) return keep_effects(y, typed_constant(0, result_type));
  if (op == ExprOp::subtract) return check_unary(new_node(ExprOp::negate, convert_to_type(y, type), nullptr, nullptr));
  return nullptr;
}

ExprNode* Expressions::simplify_identical_operands(ExprNode* node, Type* type) {
  // A cast on either side is looked through when it keeps every value of
  // its operand (else (char)x - x is no 0). The strict comparison: a
  // volatile read or a side effect is never the same value twice.
  const auto uncast = [](ExprNode* operand) {
    if (operand->op != ExprOp::cast) return operand;
    const Type* to = integer_type_of(operand->type);
    const Type* from = integer_type_of(operand->left->type);
    if (!is_integer_kind(to->kind) || !is_integer_kind(from->kind)) return operand;
    const bool to_unsigned = is_unsigned_kind(to->kind);
    const bool from_unsigned = is_unsigned_kind(from->kind);
    const bool keeps = to_unsigned == from_unsigned ? value_width(to) >= value_width(from)
                                                    : !to_unsigned && value_width(to) > value_width(from);
    return keeps ? operand->left : operand;
  };
  if (!same_expression(uncast(node->left), uncast(node->right), true)) return nullptr;
  const bool floating = is_floating_kind(type->kind);
  switch (node->op) {
    case ExprOp::divide:
      return floating ? nullptr : typed_constant(1, type);
    case ExprOp::subtract:
    case ExprOp::modulo:
    case ExprOp::bit_xor:
      return floating ? make_int_constant(nullptr, 0) : typed_constant(0, type);
    case ExprOp::bit_and:
    case ExprOp::bit_or:
      return computed_value(node->left, type);
    case ExprOp::add:
      if (floating) return nullptr;
      return rebuild(ExprOp::shift_left, convert_to_type(node->left, type), make_int_constant(nullptr, 1));
    default:
      return nullptr;
  }
}

ExprNode* Expressions::reassociate(ExprNode* node, Type* type) {
  TypeRules& types = parser_.types;
  const ExprOp op = node->op;
  ExprNode* inner = node->left;
  const std::int32_t p = node->right->value;
  if (inner->is_leaf() || !is_int_constant(inner->right) || is_floating_kind(type->kind)) return nullptr;
  const std::int32_t r = inner->right->value;
  ExprNode* x = inner->left;
  const TypeKind kind = integer_type_of(type)->kind;
  const bool unsigned_type = is_unsigned_kind(kind);
  const unsigned type_bits = value_width(type);
  const bool same = types.same_type(inner->type, type);
  const bool additive = inner->op == ExprOp::add || inner->op == ExprOp::subtract;

  // (x * R) / P with R a multiple of P: only signed, where the product
  // cannot wrap in a defined program.
  if (op == ExprOp::divide && inner->op == ExprOp::multiply && same && !unsigned_type && p != 0 && p != -1 &&
      r % p == 0) {
    const std::int32_t quotient = r / p;
    if (quotient == 1) return computed_value(x, type);
    return rebuild(ExprOp::multiply, x, typed_constant(quotient, type));
  }

  if (same && inner->op == op) {
    switch (op) {
      case ExprOp::multiply:
        return rebuild(ExprOp::multiply, x, typed_constant(wrap::multiply(r, p), type));
      case ExprOp::divide: {
        // x / R / P is x / (R * P) while the product fits the type; past it
        // an unsigned quotient is always 0.
        if (r == 0 || p == 0) return nullptr;
        if (unsigned_type) {
          const std::uint64_t product = std::uint64_t{wrap::bits(r) & low_mask(type_bits)} *
                                        std::uint64_t{wrap::bits(p) & low_mask(type_bits)};
          if (product > low_mask(type_bits)) return keep_effects(x, typed_constant(0, type));
          return rebuild(ExprOp::divide, x, typed_constant(wrap::from(static_cast<std::uint32_t>(product)), type));
        }
        const std::int64_t product = std::int64_t{r} * std::int64_t{p};
        const std::int64_t limit = std::int64_t{1} << (type_bits - 1);
        if (product < -limit || product >= limit) return nullptr;
        return rebuild(ExprOp::divide, x, typed_constant(static_cast<std::int32_t>(product), type));
      }
      case ExprOp::shift_left:
      case ExprOp::shift_right: {
        // Counts are combined while the sum stays below the width; a sum at
        // or past it gives 0, or the sign for a signed right shift.
        if (r < 0 || p < 0 || static_cast<unsigned>(r) >= type_bits || static_cast<unsigned>(p) >= type_bits)
          return nullptr;
        const std::int32_t sum = r + p;
        if (static_cast<unsigned>(sum) < type_bits)
          return rebuild(op, x, typed_constant(sum, basic(BasicType::int_)));
        if (op == ExprOp::shift_left || unsigned_type) return keep_effects(x, typed_constant(0, type));
        return rebuild(op, x, typed_constant(static_cast<std::int32_t>(type_bits - 1), basic(BasicType::int_)));
      }
      default:
        break;
    }
  }

  if (same && additive && (op == ExprOp::add || op == ExprOp::subtract)) {
    // (x ± R) ± P: one constant.
    const std::int32_t first = inner->op == ExprOp::add ? r : wrap::negate(r);
    const std::int32_t total =
        truncate_constant(op == ExprOp::add ? wrap::add(first, p) : wrap::subtract(first, p), type);
    if (total == 0) return computed_value(x, type);
    // A negative total is subtracted, except the one that has no
    // positive counterpart in the type.
    if (total < 0 && truncate_constant(wrap::negate(total), type) > 0)
      return rebuild(ExprOp::subtract, x, typed_constant(wrap::negate(total), type));
    return rebuild(ExprOp::add, x, typed_constant(total, type));
  }

  if (same && additive && (op == ExprOp::multiply || op == ExprOp::shift_left)) {
    // (x ± R) * P is x * P ± R * P; (x ± R) << P is (x << P) ± (R << P).
    if (op == ExprOp::shift_left && (p < 0 || static_cast<unsigned>(p) >= type_bits)) return nullptr;
    const std::int32_t scaled = op == ExprOp::multiply ? wrap::multiply(r, p) : wrap::shift_left(r, p);
    // x goes to the type first: a shift computes in x's own promoted type.
    ExprNode* product = rebuild(op, convert_to_type(x, type),
                                typed_constant(p, op == ExprOp::multiply ? type : basic(BasicType::int_)));
    return rebuild(inner->op, product, typed_constant(scaled, type));
  }

  if (op == ExprOp::bit_and && inner->op == ExprOp::shift_right) {
    const Type* x_type = integer_type_of(x->type);
    const unsigned width = value_width(x_type);
    if (!is_integer_kind(x_type->kind) || r < 0 || static_cast<unsigned>(r) >= width || p < 0) return nullptr;
    const std::uint32_t h = low_mask(width - static_cast<unsigned>(r));
    const std::uint32_t mask = wrap::bits(p);
    const bool unsigned_x = is_unsigned_kind(x_type->kind);
    if ((mask & h) == 0 && unsigned_x) return keep_effects(x, typed_constant(0, type));
    if (mask > h || is_bitfield_kind(x_type->kind)) return nullptr;
    // Only bits of x itself are kept: an unsigned x gives them without the
    // sign's copies.
    Type* unsigned_type_of_x = basic(unsigned_counterpart(x_type->kind));
    ExprNode* source = unsigned_x ? x : convert_to_type(x, unsigned_type_of_x);
    if (mask == h)
      return convert_to_type(rebuild(ExprOp::shift_right, source, inner->right), type);
    const std::uint32_t reach = mask << r;
    if (reach >= 1 && reach <= 255 && !x_type->is(TypeKind::unsigned_char)) {
      Type* byte = basic(BasicType::unsigned_char);
      ExprNode* narrow = convert_to_type(source, byte);
      ExprNode* shifted = check_binary(new_node(ExprOp::shift_right, narrow, inner->right, nullptr));
      ExprNode* masked = check_binary(new_node(ExprOp::bit_and, shifted, typed_constant(p, byte), nullptr));
      return convert_to_type(masked, type);
    }
    if (source != x) {
      inner->left = source;
      inner->type = types.promote_type(source->type);
    }
    return nullptr;
  }
  return nullptr;
}

ExprNode* Expressions::simplify_subtraction_from_constant(ExprNode* node, Type* type) {
  // c - (x + k), c - (k - x), c - (x - k).
  ExprNode* inner = node->right;
  if (node->op != ExprOp::subtract || !is_int_constant(node->left) || inner->is_leaf() ||
      !parser_.types.same_type(inner->type, type) || is_floating_kind(type->kind))
    return nullptr;
  const std::int32_t c = node->left->value;
  if (inner->op == ExprOp::add && is_int_constant(inner->right)) {
    const std::int32_t k = truncate_constant(wrap::subtract(c, inner->right->value), type);
    if (k == 0) return check_unary(new_node(ExprOp::negate, convert_to_type(inner->left, type), nullptr, nullptr));
    return rebuild(ExprOp::subtract, typed_constant(k, type), inner->left);
  }
  if (inner->op == ExprOp::subtract && is_int_constant(inner->left)) {
    const std::int32_t k = truncate_constant(wrap::subtract(c, inner->left->value), type);
    if (k == 0) return computed_value(inner->right, type);
    return rebuild(ExprOp::add, inner->right, typed_constant(k, type));
  }
  if (inner->op == ExprOp::subtract && is_int_constant(inner->right)) {
    const std::int32_t k = truncate_constant(wrap::add(c, inner->right->value), type);
    if (k == 0) return check_unary(new_node(ExprOp::negate, convert_to_type(inner->left, type), nullptr, nullptr));
    return rebuild(ExprOp::subtract, typed_constant(k, type), inner->left);
  }
  return nullptr;
}

}  // namespace parser
