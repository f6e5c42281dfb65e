// Casts and implicit conversions, with the rules of the pointer spaces.
#include <cmath>
#include <cstdint>

#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {

// An integer constant's value as a double, read as its type reads it.
double integer_as_double(std::int32_t value, TypeKind kind, unsigned width) {
  // An integer constant of -1 shows the cases: it reads as 255 for these two kinds, 65535 for an
  // unsigned kind of at most 16 bits, 4294967295 for the two kinds of the third test, and -1 for
  // the rest.
  if (kind == TypeKind::unsigned_char || kind == TypeKind::char_bitfield)
    return static_cast<std::uint8_t>(value);
  if (is_unsigned_kind(kind) && width <= 16) return static_cast<std::uint16_t>(value);
  if (kind == TypeKind::unsigned_long || kind == TypeKind::long_bitfield) return static_cast<std::uint32_t>(value);
  return value;
}

// Tells whether a conversion can be done by giving the operator node a narrower type. Right shift,
// division and modulo are refused because their low bits depend on the high bits of the operands:
// 0x100 >> 1 is 0x80, but shifting only the low byte gives 0. Retyping an indirect or an
// assignment would change the width of the memory access.
bool is_operator_retypable(ExprOp op) {
  if (code(op) < 32 || is_assignment(op)) return false;
  return op != ExprOp::indirect && op != ExprOp::shift_right && op != ExprOp::divide && op != ExprOp::modulo;
}

}  // namespace

std::int64_t wrap::saturate_to_64(double value) {
  // No value meets undefined behaviour on the host.
  if (std::isnan(value)) return 0;
  // The limit is 2 to the power 63, one above INT64_MAX, which has no exact double; hence >= here.
  // The lower limit is exact and fits, so only values below it are cut.
  if (value >= 9223372036854775808.0) return INT64_MAX;
  if (value < -9223372036854775808.0) return INT64_MIN;
  return static_cast<std::int64_t>(value);
}

// Returns the node that replaces the cast: the operand itself when retyping or folding does the
// conversion, or the cast node when one is still to be made. Callers must go on with the result,
// as the cast node may have dropped out of the tree. After a reported error some node still comes
// back.
ExprNode* Expressions::check_cast(ExprNode* cast) {
  Diagnostics& diagnostics = parser_.diagnostics;
  const ParserOptions& options = parser_.options;
  replace_const_read(cast->left);
  ExprNode* operand = cast->left;
  Type* target = cast->type;
  const Type* integer_target = integer_type_of(target);
  const TypeKind kind = integer_target->kind;

  if (kind == TypeKind::bit) {
    if (operand->type->is(TypeKind::bit)) return operand;
    // The test is written back through cast->left and may be a new node, so the lines below return
    // cast->left and not operand.
    if (make_test_expression(cast->left) == nullptr) {
      diagnostics.report("invalid cast operand");
      return cast;
    }
    cast->left->type = basic(BasicType::unsigned_char);
    return cast->left;
  }

  if (is_floating_kind(kind)) {
    if (code(operand->type->kind) >= 93) {
      diagnostics.report("invalid cast operand");
      return cast;
    }
    if (is_float_constant(operand)) {
      operand->type = target;
      return operand;
    }
    if (is_int_constant(operand)) {
      const Type* from = integer_type_of(operand->type);
      ExprNode* literal = make_float_constant(integer_as_double(operand->value, from->kind, value_width(from)), target);
      // The literal is a new node, so the zero divisor mark and its place have to be carried over
      // by hand.
      if (operand->has_leaf(leaf::ZERO_DIVISOR)) {
        literal->leaf_flags |= leaf::ZERO_DIVISOR;
        literal->place = operand->place;
      }
      return literal;
    }
    return cast;
  }

  if (is_aggregate_kind(kind) || kind == TypeKind::array || kind == TypeKind::function) {
    diagnostics.report("invalid cast type");
    return cast;
  }

  if (kind == TypeKind::void_) {
    if (operand->type->is(TypeKind::void_)) {
      operand->node_flags |= node::CAST;
      return operand;
    }
    return cast;
  }

  if (kind == TypeKind::pointer) {
    decay(operand);
    bool constant = is_int_constant(operand);
    if (operand->type->is(TypeKind::pointer)) {
      const std::uint16_t from = space::memory_of(operand->type->pointee_space);
      const std::uint16_t to = space::memory_of(target->pointee_space);
      if (from == to || (from == space::TINY && to == space::NEAR && is_plain_address_leaf(operand))) {
        operand->type = target;
        operand->node_flags |= node::CAST;
        return operand;
      }
      // The memory codes are compared as numbers: a higher code counts as the wider space, so
      // their order matters here.
      if (to > from) return cast;  // widening
      if (!options.pointer_narrowing) {
        diagnostics.report("invalid narrow pointer cast");
        return cast;
      }
      if (!is_scalar_constant(operand)) return cast;
      // An allowed narrowing of a constant pointer joins the integer constants below, where the
      // address is masked.
      constant = true;
    } else if (code(operand->type->kind) > 75) {
      diagnostics.report("invalid pointer cast operand");
      return cast;
    }
    if (!constant) return cast;
    // A constant address, cut to the space of what it points to.
    operand->type = target;
    operand->node_flags |= node::CAST;
    // The masks and limits work on the unsigned bits, so a negative value acts as a high address.
    // For a NEAR target 0x12345 becomes 0x2345, for a TINY one 0x45.
    std::uint32_t address = wrap::bits(operand->value);
    switch (target->pointee_space & space::MEMORY) {
      case space::TINY:
        address &= 0xFF;
        break;
      case space::NEAR:
        address &= 0xFFFF;
        break;
      case space::FAR:
        address &= 0xFFFFFF;
        break;
      // Address 0 keeps the target type unchanged, since the page-zero range starts at 1.
      default:
        // No space given: a page-zero address makes a @tiny pointer.
        if (address >= 1 && address <= 0xFF)
          operand->type = pointer_to(target->base, static_cast<std::uint16_t>(target->pointee_space | space::TINY));
        else if (address >= 0x10000 && pointer_size(target->pointee_space) <= 2)
          address &= 0xFFFF;
        break;
    }
    operand->value = wrap::from(address);
    return operand;
  }

  // An integer target.
  decay(operand);
  const Type* from = integer_type_of(operand->type);
  if (from->is(TypeKind::pointer)) {
    // Only reported: the conversion goes on below with the operand as it is.
    if (pointer_size(from->pointee_space) > TypeRules::quiet_size(integer_target) && !options.pointer_narrowing)
      diagnostics.report("invalid narrow pointer cast");
  } else if (code(from->kind) >= 93) {
    diagnostics.report("invalid cast operand");
    return cast;
  }
  if (is_float_constant(operand)) {
    const double value = float_value(operand);
    // The accepted range joins those of signed and unsigned 32-bit integers, so both -1.0 and
    // 4294967295.0 pass without a warning.
    if (options.extra_checks && (value >= 4294967296.0 || value < -2147483648.0))
      warn("W1float value too large for integer cast");
    ExprNode* constant = make_constant(wrap::from_floating(value), target);
    truncate_constant(constant, target);
    return constant;
  }
  if (is_int_constant(operand)) {
    truncate_constant(operand, target);
    operand->type = target;
    return operand;
  }
  if (kind == TypeKind::unsigned_char && operand->op == ExprOp::bit_and && is_int_constant(operand->right)) {
    // Only the low eight bits survive the cast, so a mask of 0x1FF serves as well as 0xFF.
    operand->right->value &= 0xFF;
    if (operand->right->value == 0) return make_constant(0, target);
    return cast;
  }
  const bool same = parser_.types.same_type(operand->type, target);
  // Kind codes stand in for size here: a source whose code is not below the target's counts as no
  // narrower, and bit-fields are let through whatever their code.
  const bool narrower = code(from->kind) >= code(kind) || is_bitfield_kind(from->kind);
  if ((same || is_operator_retypable(operand->op)) && narrower && !is_floating_kind(from->kind)) {
    operand->type = target;
    operand->node_flags |= node::CAST;
    return operand;
  }
  if (from->is(TypeKind::pointer) && is_plain_address_leaf(operand)) {
    operand->type = target;
    operand->node_flags |= node::CAST;
    return operand;
  }
  return cast;
}

}  // namespace parser
