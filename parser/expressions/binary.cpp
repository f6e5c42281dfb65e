// Binary and conditional operators: operand checks, result types (the
// usual arithmetic conversions, pointer arithmetic with the STM8 spaces,
// comparisons of type int) and constant folding.
#include <array>
#include <cmath>

#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {

// The comparison that two comparisons of the same operands joined by && or
// || give, or a constant. Rows: the left comparison, columns: the right
// one, both in the order < >= > <= == !=. Entries: an operator code, or
// 0 / 1 for the constants.
constexpr std::uint8_t K0 = 0;
constexpr std::uint8_t K1 = 1;
// These numbers must equal the ExprOp codes of the six comparisons, which run consecutively from
// 75: check_logical subtracts 75 from an operator to get a row or column and casts the entry found
// back to an operator. Entries 0 and 1 mean constants, so neither may be the code of a comparison.
constexpr std::uint8_t LT = 75, GE = 76, GT = 77, LE = 78, EQ = 79, NE = 80;
// For a < b && a <= b, row 0 and column 3 give LT, so the pair becomes a < b. For a < b && a >= b,
// row 0 and column 1 give the constant 0.
constexpr std::array<std::array<std::uint8_t, 6>, 6> AND_COMPARISON_TABLE{{
    {LT, K0, K0, LT, K0, LT},
    {K0, GE, GT, EQ, EQ, GT},
    {K0, GT, GT, K0, K0, GT},
    {LT, EQ, K0, LE, EQ, LT},
    {K0, EQ, K0, EQ, EQ, K0},
    {LT, GT, GT, LT, K0, NE},
}};
// For a < b || a == b, row 0 and column 4 give LE. For a < b || a >= b one side must hold, and the
// entry is the constant 1.
constexpr std::array<std::array<std::uint8_t, 6>, 6> OR_COMPARISON_TABLE{{
    {LT, K1, NE, LE, LE, NE},
    {K1, GE, GE, K1, GE, K1},
    {NE, GE, GT, K1, GE, NE},
    {LE, K1, K1, LE, LE, K1},
    {LE, GE, GE, LE, EQ, K1},
    {NE, K1, NE, K1, K1, NE},
}};

// The comparison with its operands exchanged: < and >, >= and <=.
ExprOp mirrored(ExprOp op) {
  // This exchanges the sides and does not negate: 5 < x becomes x > 5, not x >= 5. The default
  // covers == and !=, which read the same both ways.
  switch (op) {
    case ExprOp::less:
      return ExprOp::greater;
    case ExprOp::greater:
      return ExprOp::less;
    case ExprOp::greater_equal:
      return ExprOp::less_equal;
    case ExprOp::less_equal:
      return ExprOp::greater_equal;
    default:
      return op;
  }
}

// The type of the arguments decides the ordering, so callers choose signed, unsigned, 64-bit or
// floating comparison by what they pass. The default stands for !=, and the operator must
// therefore be one of the six comparisons.
bool compare(ExprOp op, auto a, auto b) {
  switch (op) {
    case ExprOp::less:
      return a < b;
    case ExprOp::greater_equal:
      return a >= b;
    case ExprOp::greater:
      return a > b;
    case ExprOp::less_equal:
      return a <= b;
    case ExprOp::equal:
      return a == b;
    default:
      return a != b;
  }
}

// An integer 0 is the one non-pointer operand that may stand beside a pointer in a comparison or a
// conditional without a type complaint.
bool is_zero_constant(const ExprNode* node) { return Expressions::is_int_constant(node) && node->value == 0; }

}  // namespace

// The divisor node itself carries the mark, together with a copy of the token being parsed now.
// Callers leave the division in the tree and do not fold it.
void Expressions::mark_zero_divisor(ExprNode* divisor, std::uint8_t flag) {
  divisor->leaf_flags |= flag;
  divisor->place = copy_current_token();
}

// Checks one operator node and returns the tree to use in its place, which may be an operand, a
// constant or a new node; callers must take the result and drop the pointer they passed.
// Incomplete nodes come back untouched.
ExprNode* Expressions::check_binary(ExprNode* node) {
  if (node == nullptr || node->left == nullptr || node->right == nullptr) return node;
  // Assignments leave before the operands are prepared below, because the left one is a target and
  // not a value. check_assignment applies replace_const_read to the right operand alone. Its
  // result can be a compound assignment by then, and just a plain = can head a chain such as a = b
  // = 0.
  if (is_assignment(node->op)) {
    ExprNode* result = check_assignment(node);
    return result->op == ExprOp::assign ? split_zero_stores(result) : result;
  }
  Diagnostics& diagnostics = parser_.diagnostics;
  replace_const_read(node->left);
  replace_const_read(node->right);
  // For a conditional, left is the test and right the else-operand, which may be void or a
  // structure. The then-operand in middle is handled in check_conditional.
  const bool conditional = node->op == ExprOp::conditional;
  const Type* left = integer_type_of(node->left->type);
  const Type* right = integer_type_of(node->right->type);
  if (left->is(TypeKind::void_) || (right->is(TypeKind::void_) && !conditional)) {
    diagnostics.report("illegal void operation");
  }
  // Structures stop here with the left operand's type, so the steps below see scalar operands,
  // apart from the branches of a conditional.
  if (is_aggregate_kind(left->kind) || (is_aggregate_kind(right->kind) && !conditional)) {
    diagnostics.report("incompatible struct/union operation");
    node->type = node->left->type;
    return node;
  }
  decay(node->left);
  decay(node->right);
  switch (node->op) {
    case ExprOp::conditional:
      return check_conditional(node);
    case ExprOp::logical_and:
    case ExprOp::logical_or:
      return check_logical(node);
    default:
      break;
  }
  // Comparisons are taken out before the pointer test, since two pointers may be compared with
  // operators that pointer arithmetic rejects.
  if (is_comparison(node->op)) return check_comparison(node);
  if (node->left->type->is(TypeKind::pointer) || node->right->type->is(TypeKind::pointer))
    return check_pointer_arithmetic(node);
  return check_arithmetic(node);
}

// Expects left and right already prepared by check_binary and prepares middle itself. Both
// branches are checked against each other before a constant test discards one, so a mismatch is
// reported even in a branch that is never used.
ExprNode* Expressions::check_conditional(ExprNode* node) {
  TypeRules& types = parser_.types;
  if (make_test_expression(node->left) == nullptr) parser_.diagnostics.report("invalid ? test expression");
  replace_const_read(node->middle);
  decay(node->middle);
  Type* then_type = types.promote_type(node->middle->type);
  Type* else_type = types.promote_type(node->right->type);
  if (!types.assignable_types(then_type, else_type) && !types.assignable_types(else_type, then_type) &&
      !(then_type->is(TypeKind::pointer) && is_zero_constant(node->right)) &&
      !(else_type->is(TypeKind::pointer) && is_zero_constant(node->middle)))
    parser_.diagnostics.report("incompatible operand types");
  // The higher-ranked type; the else-operand's on a tie.
  Type* higher = TypeRules::lower_rank(then_type->kind, else_type->kind) ? then_type : else_type;
  // With a constant test the conditional disappears and the chosen branch takes its place,
  // converted to the type the whole conditional would have had: 1 ? c : 5 with a char c gives c as
  // an int.
  if (is_int_constant(node->left)) {
    ExprNode* chosen = node->left->value != 0 ? node->middle : node->right;
    // The structure chosen is a value: none of its members is an lvalue.
    if (is_aggregate_kind(chosen->type->kind)) chosen->node_flags |= node::COMPUTED;
    // A bit-field is handed back with its own type, before the retyping and conversion below.
    if (is_bitfield_kind(chosen->type->kind)) return chosen;
    if (types.same_type(chosen->type, higher)) {
      chosen->type = higher;
      return chosen;
    }
    return convert_to_type(chosen, higher);
  }
  // The result must carry the qualifiers of both pointers. With one branch pointing to const and
  // the other to volatile data, neither has the full set, and a new pointer type with both is
  // made; the shared type object is not altered.
  if (then_type->is(TypeKind::pointer) && else_type->is(TypeKind::pointer)) {
    const std::uint16_t both = (then_type->pointee_space | else_type->pointee_space) & space::QUALIFIERS;
    if ((then_type->pointee_space & space::QUALIFIERS) != both || (else_type->pointee_space & space::QUALIFIERS) != both)
      higher = pointer_to(higher->base, static_cast<std::uint16_t>(higher->pointee_space | both));
  }
  node->type = higher;
  return node;
}

ExprNode* Expressions::check_logical(ExprNode* node) {
  const bool is_and = node->op == ExprOp::logical_and;
  Type* int_type = basic(BasicType::int_);
  node->type = int_type;
  // Both operands are turned into tests here, so the paths below can return one of them alone as
  // the result: it already has a truth value. The right operand is not converted if the left one
  // fails.
  if (make_test_expression(node->left) == nullptr || make_test_expression(node->right) == nullptr) {
    parser_.diagnostics.report("invalid conditional operand");
    return node;
  }
  ExprNode* left = node->left;
  ExprNode* right = node->right;
  // A constant decides when it is 0 for && and not 0 for ||.
  const auto decides = [&](const ExprNode* constant) { return (constant->value != 0) != is_and; };
  if (is_int_constant(left) && is_int_constant(right)) {
    const bool value = is_and ? left->value != 0 && right->value != 0 : left->value != 0 || right->value != 0;
    return make_int_constant(left, value ? 1 : 0);
  }
  // A deciding left constant drops the right operand even when it has side effects, because C
  // would not evaluate it: 0 && f() is 0. Otherwise the result is the right test, so 1 && x is the
  // test of x.
  if (is_int_constant(left)) {
    if (decides(left)) return make_int_constant(left, left->value != 0 ? 1 : 0);
    return right;
  }
  if (is_int_constant(right)) {
    // The left operand is evaluated before the right constant counts, so it can be dropped only
    // when pure. f() && 0 keeps its node and the call.
    if (decides(right)) return is_pure(left) ? make_int_constant(right, right->value != 0 ? 1 : 0) : node;
    return left;
  }
  if (same_expression(left, right, true)) return left;
  // Both comparisons must have the same operands in the same positions; a < b && b > a is not
  // matched here.
  if (is_comparison(left->op) && is_comparison(right->op) && same_expression(left->left, right->left, true) &&
      same_expression(left->right, right->right, true)) {
    const auto& table = is_and ? AND_COMPARISON_TABLE : OR_COMPARISON_TABLE;
    const std::uint8_t entry = table[code(left->op) - 75][code(right->op) - 75];
    // The constant replaces both comparisons, and otherwise the left node is reused with the new
    // operator and the right one dropped. Neither loses an effect, because same_expression was
    // asked for operands without side effects.
    if (entry <= 1) return make_int_constant(nullptr, entry);
    left->op = static_cast<ExprOp>(entry);
    return left;
  }
  return node;
}

// Offsets are kept in bytes: an integer operand is multiplied by the element size, and a
// difference of two pointers is divided by it. Constant offsets are folded into the address where
// there is one.
ExprNode* Expressions::check_pointer_arithmetic(ExprNode* node) {
  Diagnostics& diagnostics = parser_.diagnostics;
  TypeRules& types = parser_.types;
  ExprNode* left = node->left;
  ExprNode* right = node->right;
  if (!left->type->is(TypeKind::pointer)) {
    // Integer plus pointer: the pointer goes first.
    if (node->op != ExprOp::add) {
      diagnostics.report("invalid pointer operation");
      node->type = right->type;
      return node;
    }
    if (right->type->base != nullptr && right->type->base->is(TypeKind::void_))
      diagnostics.report("invalid void pointer");
    if (is_floating_kind(left->type->kind)) diagnostics.report("invalid pointer operand");
    // From here on the pointer is on the left in both cases, which the rest of the method relies
    // on. The exchange is valid because the operator is known to be +.
    std::swap(node->left, node->right);
    left = node->left;
    right = node->right;
  } else {
    if (left->type->base != nullptr && left->type->base->is(TypeKind::void_)) diagnostics.report("invalid void pointer");
    if (node->op != ExprOp::add && node->op != ExprOp::subtract) {
      diagnostics.report("invalid pointer operation");
      node->type = left->type;
      return node;
    }
  }
  Type* pointer = left->type;
  const std::uint32_t element = TypeRules::quiet_size(pointer->base);

  // Of two pointers only the difference is defined, and its type is an integer, not a pointer.
  if (right->type->is(TypeKind::pointer)) {
    if (node->op != ExprOp::subtract) {
      diagnostics.report("invalid pointer operation");
      node->type = pointer;
      return node;
    }
    const Type* other = right->type;
    // Pointers that differ just in memory space may be subtracted if their base types agree.
    // Within one memory space the whole types must match.
    if (!types.same_type(pointer, other) &&
        (space::memory_of(pointer->pointee_space) == space::memory_of(other->pointee_space) ||
         !types.same_type(pointer->base, other->base)))
      diagnostics.report("invalid pointer types");
    // One @far operand is enough to make the difference long; otherwise it is int.
    const bool far = (pointer->pointee_space & space::MEMORY) == space::FAR ||
                     (other->pointee_space & space::MEMORY) == space::FAR;
    Type* difference_type = basic(far ? BasicType::long_ : BasicType::int_);
    node->type = difference_type;
    ExprNode* difference = node;
    // Two addresses within the same symbol or literal differ by a constant. With 2-byte elements,
    // &a[5] - &a[2] has offsets 10 and 4, giving 6, and the division below folds that to 3.
    const bool same_object = is_plain_address_leaf(left) && is_plain_address_leaf(right) &&
                             left->symbol == right->symbol && left->literal == right->literal;
    if (same_object) difference = make_constant(wrap::subtract(left->value, right->value), difference_type);
    // The division goes through check_binary so that a constant difference is folded. Single-byte
    // elements need none.
    if (element > 1)
      difference = check_binary(
          new_node(ExprOp::divide, difference, make_constant(static_cast<std::int32_t>(element), difference_type),
                   nullptr));
    return difference;
  }

  if (code(integer_type_of(right->type)->kind) > 75) {
    diagnostics.report("invalid pointer operand");
    node->type = pointer;
    return node;
  }
  node->type = pointer;
  if (is_int_constant(right)) {
    if (right->value == 0) {
      // p + 0 is just p, but the mark keeps it from being assigned to: check_assignment rejects a
      // computed target as an invalid lvalue.
      left->node_flags |= node::COMPUTED;
      return left;
    }
    // With 2-byte elements p + 3 gives a step of 6 and p - 3 a step of -6. The sign goes into the
    // step because the address path below drops the operator.
    const std::int32_t scaled = wrap::multiply(right->value, static_cast<std::int32_t>(element));
    const std::int32_t step = node->op == ExprOp::subtract ? wrap::negate(scaled) : scaled;
    // Follows the left operands of nested additions down to the base, so in (a + i) + 3 the
    // constant still reaches the offset of a.
    ExprNode* base = left;
    while (base->op == ExprOp::add && base->left != nullptr) base = base->left;
    // A leaf without CONTENTS is an address and not a stored value, so the step can be added at
    // compile time. A pointer variable must be read at run time and keeps its addition.
    if (base->is_leaf() && !base->has_leaf(leaf::CONTENTS)) {
      base->value = wrap::add(base->value, step);
      // A constant address in page zero is a @tiny pointer; one that
      // leaves page zero is not.
      if (base == left && !base->has_leaf(leaf::NAMED | leaf::LITERAL)) {
        // Only a bare number is reclassified. From 0xFE a step of 4 gives 0x102, which loses
        // @tiny; an address without a memory space that lands in 1 to 0xFF gains it, and 0 is left
        // alone.
        const std::uint16_t pointee = left->type->pointee_space;
        const std::uint32_t address = wrap::bits(base->value);
        if ((pointee & space::MEMORY) == space::TINY && address > 0xFF)
          left->type = pointer_to(left->type->base, static_cast<std::uint16_t>(pointee & ~space::MEMORY));
        else if ((pointee & space::MEMORY) == 0 && address >= 1 && address <= 0xFF)
          left->type = pointer_to(left->type->base, static_cast<std::uint16_t>(pointee | space::TINY));
      }
      return left;
    }
    // The unsigned-looking scaled value is right here, not the signed step: the node stays, and a
    // subtraction still applies its own sign.
    right->value = scaled;
    return node;
  }
  if (element > 1)
    node->right = check_binary(new_node(ExprOp::multiply, right,
                                        make_constant(static_cast<std::int32_t>(element), basic(BasicType::int_)),
                                        nullptr));
  // This must follow the scaling, because the constants it moves are added to a byte offset.
  move_index_constant(node);
  return node;
}

// Changes the node in place, turning a + (i + 3) into (a + 3) + i so that the constant costs
// nothing at run time. Each early return leaves the sum as it was, with the same value.
void Expressions::move_index_constant(ExprNode* node) {
  ExprNode* pointer = node->left;
  // This is a reference to the node's operand, so assigning to index replaces the operand in the
  // tree.
  ExprNode*& index = node->right;
  // A char index converted to int is read as the char it is.
  if (index->op == ExprOp::cast && TypeRules::quiet_size(index->left->type) == 1 &&
      is_integer_kind(integer_type_of(index->left->type)->kind) && !is_bitfield_kind(index->left->type->kind))
    index = index->left;
  const std::uint16_t memory = pointer->type->pointee_space & space::MEMORY;
  const bool far = memory == space::FAR;
  // A far index that is an unsigned char times a constant cannot be
  // negative: it is computed as unsigned int.
  if (node->op == ExprOp::add && far && (index->op == ExprOp::multiply || index->op == ExprOp::shift_left) &&
      index->type->is(TypeKind::int_) && index->left->type->is(TypeKind::unsigned_char) &&
      is_int_constant(index->right) && index->right->value > 0)
    index->type = basic(BasicType::unsigned_int);

  // The constant of an index i ± c, (i ± c) * k or (i ± c) << k goes into
  // the address leaf's offset. A @tiny address stays as it is; a negative
  // constant only moves for a @far pointer, and there only out of a signed
  // sum (an unsigned one wraps at 16 bits, the far address does not).
  if (!is_plain_address_leaf(pointer) || memory == space::TINY) return;
  const Symbol* symbol = pointer->symbol;
  // The address of a structure or union passed as a parameter keeps its offset, and the constant
  // stays in the index.
  if (symbol != nullptr &&
      (symbol->storage == StorageClass::parameter || symbol->storage == StorageClass::register_parameter) &&
      is_aggregate_kind(integer_type_of(symbol->type)->kind))
    return;
  ExprNode* sum = index;
  std::int64_t scale = 1;
  // The scaled form: in (i + 3) << 1 the scale is 2 and the sum is i + 3, so the step is 6 and i
  // << 1 remains.
  if ((index->op == ExprOp::multiply || index->op == ExprOp::shift_left) && is_int_constant(index->right) &&
      (index->left->op == ExprOp::add || index->left->op == ExprOp::subtract)) {
    const std::int32_t k = index->right->value;
    if (index->op == ExprOp::shift_left && (k < 0 || k > 15)) return;
    scale = index->op == ExprOp::multiply ? k : std::int64_t{1} << k;
    sum = index->left;
  }
  // The sum must be a 16-bit one with its constant on the right, where check_arithmetic puts it
  // for additions.
  if ((sum->op != ExprOp::add && sum->op != ExprOp::subtract) || !is_int_constant(sum->right) ||
      TypeRules::quiet_size(sum->type) != 2)
    return;
  // The product is formed in 64 bits, where two 32-bit factors cannot overflow; the range test
  // below then rejects what does not fit the offset.
  std::int64_t step = std::int64_t{sum->right->value} * scale;
  // The two signs combine: in p - (i - 3) the step is -3 after this line and +3 after the next, as
  // p - i + 3 requires.
  if (sum->op == ExprOp::subtract) step = -step;
  if (node->op == ExprOp::subtract) step = -step;
  if (step < 0 && !far) return;
  // For a @far pointer an unsigned sum keeps its constant whatever the sign of the step.
  if (far && is_unsigned_kind(sum->type->kind)) return;
  if (step < INT32_MIN || step > INT32_MAX) return;
  pointer->value = wrap::add(pointer->value, static_cast<std::int32_t>(step));
  // Without its constant the sum is just its left operand, which may be narrower. It is brought to
  // the sum's type, so the index, or the multiplication or shift around it, keeps its width.
  if (sum == index) {
    index = computed_value(sum->left, sum->type);
  } else {
    index->left = convert_to_type(sum->left, sum->type);
  }
}

// Either operand may be an integer constant, since check_arithmetic admits both kinds. The default
// case is division, the only other operator it lets through.
ExprNode* Expressions::fold_float_constants(ExprNode* node, Type* type) {
  const double a = float_value(node->left);
  const double b = float_value(node->right);
  double result = 0;
  switch (node->op) {
    case ExprOp::add:
      result = a + b;
      break;
    case ExprOp::subtract:
      result = a - b;
      break;
    case ExprOp::multiply:
      result = a * b;
      break;
    default:
      if (b == 0) {
        // Division by zero is not folded: the node stays, with its type set and its divisor
        // marked.
        mark_zero_divisor(node->right, leaf::ZERO_DIVISOR);
        node->type = type;
        return node;
      }
      result = a / b;
      break;
  }
  // Each operation rounds to float, as on the target.
  return make_float_constant(static_cast<float>(result), type);
}

// Folds in the operation's type and not in the width of the host's integers. For a shift that type
// comes from the left operand alone, so the count is not cut to it.
ExprNode* Expressions::fold_integer_constants(ExprNode* node, Type* type) {
  const bool shift = node->op == ExprOp::shift_left || node->op == ExprOp::shift_right;
  const bool is_unsigned = is_unsigned_kind(type->kind);
  const std::int32_t a = truncate_constant(node->left->value, type);
  // A shift count is read as an unsigned char.
  const std::int32_t b = shift ? static_cast<std::uint8_t>(node->right->value) : truncate_constant(node->right->value, type);
  const bool division = node->op == ExprOp::divide || node->op == ExprOp::modulo;
  // The divisor is tested as the operation sees it, after truncation, and before apply_operator
  // can divide by it.
  if (division && b == 0) {
    mark_zero_divisor(node->right, node->op == ExprOp::divide ? leaf::ZERO_DIVISOR : leaf::ZERO_MODULUS);
    node->type = type;
    return node;
  }
  const std::int32_t result = wrap::apply_operator(node->op, a, b, is_unsigned, is_unsigned);
  // A result computed from a propagated value is itself a propagated value. Losing the flag would
  // make compare_constants treat it as a constant of the source and compare it by other rules.
  const std::uint8_t known = (node->left->leaf_flags | node->right->leaf_flags) & leaf::KNOWN_VALUE;
  // The operator works on 32-bit values, so its result is cut to the type once more.
  ExprNode* constant = make_constant(truncate_constant(result, type), type);
  constant->leaf_flags |= known;
  return constant;
}

// The order matters: rewrites of the operand forms, then the result type, constant folding, and
// last the integer simplifications, which rely on the type and on constants standing to the right.
ExprNode* Expressions::check_arithmetic(ExprNode* node) {
  Diagnostics& diagnostics = parser_.diagnostics;
  TypeRules& types = parser_.types;
  if (ExprNode* rewritten = rewrite_operand_forms(node)) return rewritten;
  const bool shift = node->op == ExprOp::shift_left || node->op == ExprOp::shift_right;
  Type* type;
  if (shift) {
    // The type of a shift is the promoted left operand; the count has no say in it, unlike the
    // operands of the other operators.
    type = types.promote_type(node->left->type);
    const Type* count = integer_type_of(node->right->type);
    if (is_floating_kind(count->kind)) diagnostics.report("invalid shift count type");
    // For a 16-bit type counts 0 to 15 pass and 16 is warned about. The shift is still built or
    // folded.
    if (is_int_constant(node->right) &&
        (node->right->value < 0 || node->right->value >= static_cast<std::int32_t>(8 * TypeRules::quiet_size(type))))
      warn("W2shift count out of range");
    if (count->is(TypeKind::long_) || count->is(TypeKind::unsigned_long))
      node->right = convert_to_type(node->right, basic(BasicType::int_));
  } else {
    type = types.common_type(node->left->type, node->right->type);
  }

  if (is_floating_kind(type->kind)) {
    if (node->op != ExprOp::add && node->op != ExprOp::subtract && node->op != ExprOp::multiply &&
        node->op != ExprOp::divide) {
      diagnostics.report("invalid floating point operation");
      node->type = type;
      return node;
    }
    // An integer constant beside a floating one is folded too, so 1 + 2.5f becomes 3.5f.
    const bool left_constant = is_float_constant(node->left) || is_int_constant(node->left);
    const bool right_constant = is_float_constant(node->right) || is_int_constant(node->right);
    if (left_constant && right_constant) return fold_float_constants(node, type);
    if (node->op == ExprOp::divide && right_constant && float_value(node->right) == 0)
      mark_zero_divisor(node->right, leaf::ZERO_DIVISOR);
  }

  // Constants go to the right of the commutative operators.
  const bool commutative = node->op == ExprOp::add || node->op == ExprOp::multiply || node->op == ExprOp::bit_and ||
                           node->op == ExprOp::bit_xor || node->op == ExprOp::bit_or;
  if (commutative) {
    // 5 + x becomes x + 5, and a leaf added to a larger tree goes to the right of it. Two integer
    // constants need no exchange, as they are folded next.
    const bool left_constant = is_int_constant(node->left) || is_float_constant(node->left);
    if ((left_constant && !is_int_constant(node->right)) || (node->left->is_leaf() && !node->right->is_leaf()))
      std::swap(node->left, node->right);
  }

  if (is_int_constant(node->left) && is_int_constant(node->right)) return fold_integer_constants(node, type);

  node->type = type;
  // Each simplification returns null when it does not apply, which lets the next one try. A
  // constant still on the left belongs to an operator that does not commute, such as 5 - x,
  // because the exchange above has moved the others.
  if (is_integer_kind(integer_type_of(type)->kind)) {
    ExprNode* simplified = nullptr;
    if (is_int_constant(node->right)) {
      simplified = simplify_constant_right(node, type);
      if (simplified == nullptr) simplified = reassociate(node, type);
    } else if (is_int_constant(node->left)) {
      simplified = simplify_constant_left(node, type);
      if (simplified == nullptr) simplified = simplify_subtraction_from_constant(node, type);
    } else {
      simplified = simplify_identical_operands(node, type);
    }
    if (simplified != nullptr) return simplified;
  }
  // A remaining floating operation over an integer constant takes the
  // constant as floating.
  if (is_floating_kind(node->left->type->kind) && is_int_constant(node->right))
    node->right = convert_to_type(node->right, node->left->type);
  return node;
}

// Chooses one of three readings of the stored values: as addresses, as the target would compare
// them, or as plain numbers. The choice can change the result: 40000u > -1 is true by plain
// numbers, but false in the common type unsigned int, where -1 wraps to the largest value.
bool Expressions::compare_constants(ExprOp op, const ExprNode* left, const ExprNode* right) {
  const Type* a = integer_type_of(left->type);
  const Type* b = integer_type_of(right->type);
  if (a->is(TypeKind::pointer) || b->is(TypeKind::pointer))
    return compare(op, wrap::bits(left->value), wrap::bits(right->value));
  const bool known = ((left->leaf_flags | right->leaf_flags) & leaf::KNOWN_VALUE) != 0;
  if (known || parser_.options.strict_ansi) {
    // A value known only by propagation compares as it would at run time,
    // and so does every constant under -sa.
    Type* common = parser_.types.common_type(left->type, right->type);
    const std::int32_t x = truncate_constant(left->value, common);
    const std::int32_t y = truncate_constant(right->value, common);
    if (is_unsigned_kind(common->kind)) return compare(op, wrap::bits(x), wrap::bits(y));
    return compare(op, x, y);
  }
  // Constants of the source compare by their mathematical values.
  const auto value = [](const ExprNode* n, const Type* t) -> std::int64_t {
    // The stored value may have its upper bits set, so 16-bit unsigned types are cut to 16 bits: a
    // stored -1 reads as 65535. In wider unsigned types it reads as 4294967295, which is why the
    // result is 64 bits wide.
    if (t->is(TypeKind::unsigned_short) || t->is(TypeKind::unsigned_int)) return static_cast<std::uint16_t>(n->value);
    if (is_unsigned_kind(t->kind)) return wrap::bits(n->value);
    return n->value;
  };
  return compare(op, value(left, a), value(right, b));
}

// Brings a single constant to the right, folds two constants, and leaves the rest to
// simplify_comparison.
ExprNode* Expressions::check_comparison(ExprNode* node) {
  Diagnostics& diagnostics = parser_.diagnostics;
  TypeRules& types = parser_.types;
  Type* int_type = basic(BasicType::int_);
  node->type = int_type;
  ExprNode* left = node->left;
  ExprNode* right = node->right;
  const bool pointer_and_zero = (left->type->is(TypeKind::pointer) && is_zero_constant(right)) ||
                                (right->type->is(TypeKind::pointer) && is_zero_constant(left));
  if (!pointer_and_zero && !types.assignable_types(left->type, right->type) &&
      !types.assignable_types(right->type, left->type))
    diagnostics.report("incompatible compare types");

  const auto constant = [](const ExprNode* n) { return is_scalar_constant(n) || is_float_constant(n); };
  // Exchanging the operands needs the mirrored operator to keep the meaning: 5 < x becomes x > 5.
  if (constant(left) && !constant(right)) {
    std::swap(node->left, node->right);
    node->op = mirrored(node->op);
    left = node->left;
    right = node->right;
  }
  // A floating value compared with 0.0 gets an integer 0 as its right operand. Two constants are
  // excluded, since they are folded below.
  if (is_float_constant(right) && float_value(right) == 0 && is_floating_kind(left->type->kind) &&
      !constant(left)) {
    node->right = make_int_constant(right, 0);
    right = node->right;
  }
  if (constant(left) && constant(right)) {
    // One floating constant makes the whole comparison floating; compare_constants handles
    // integers and addresses only.
    if (is_float_constant(left) || is_float_constant(right))
      return make_int_constant(left, compare(node->op, float_value(left), float_value(right)) ? 1 : 0);
    return make_int_constant(left, compare_constants(node->op, left, right) ? 1 : 0);
  }
  return simplify_comparison(node);
}

}  // namespace parser
