// Late folding of expressions before output: the statements of in-line
// prefixes are lowered, reads of parameters bound by an expansion become
// their arguments, divisions by a constant zero are reported, strlen of a
// string literal becomes its length, and calls of @inline functions that
// were not expanded are refused.
#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {

// A call of an @inline function named strlen whose argument is, under its
// casts, a string literal.
const ExprNode* strlen_literal(const ExprNode* call) {
  const ExprNode* callee = call->left;
  if (callee == nullptr || !callee->is_leaf() || callee->symbol == nullptr) return nullptr;
  const Symbol* function = callee->symbol;
  if ((function->space & space::INLINE) == 0 || function->name == nullptr || function->name->text != "strlen")
    return nullptr;
  const ExprNode* argument = call->right;
  if (argument != nullptr && argument->op == ExprOp::argument) argument = argument->left;
  while (argument != nullptr && argument->op == ExprOp::cast) argument = argument->left;
  if (argument == nullptr || !argument->is_leaf() || !argument->has_leaf(leaf::LITERAL) ||
      argument->has_leaf(leaf::CONTENTS) || argument->literal == nullptr ||
      argument->literal->kind != LiteralKind::string)
    return nullptr;
  return argument;
}

}  // namespace

namespace {

// The plain integer kinds that narrowing works on (bit-fields, the bit type
// and enumerations keep their width).
bool is_plain_integer(const Type* type) {
  if (type == nullptr) return false;
  switch (type->kind) {
    case TypeKind::char_:
    case TypeKind::unsigned_char:
    case TypeKind::short_:
    case TypeKind::unsigned_short:
    case TypeKind::int_:
    case TypeKind::unsigned_int:
    case TypeKind::long_:
    case TypeKind::unsigned_long:
      return true;
    default:
      return false;
  }
}

unsigned size_of_kind(unsigned kind) {
  switch (kind & ~0xFu) {
    case 16:
      return 1;
    case 32:
    case 48:
      return 2;
    case 64:
      return 4;
    default:
      return 0;
  }
}

// A read or an operation that a memory-mapped register may stand behind
// keeps its width.
bool is_volatile_leaf(const ExprNode* node) {
  return node->is_leaf() && node->has_leaf(leaf::NAMED) && node->symbol != nullptr &&
         (node->symbol->space & space::VOLATILE) != 0;
}

bool is_volatile_target(const ExprNode* address) {
  return address != nullptr && address->type != nullptr && address->type->is(TypeKind::pointer) &&
         (address->type->pointee_space & space::VOLATILE) != 0;
}

// A named volatile object, or an indirection through a pointer to one.
bool reads_volatile(const ExprNode* node) {
  return node != nullptr &&
         (is_volatile_leaf(node) || (node->op == ExprOp::indirect && is_volatile_target(node->left)));
}

bool is_memory_read(const ExprNode* node) {
  return node != nullptr && node->is_leaf() && node->has_leaf(leaf::CONTENTS) && !node->has_leaf(leaf::LITERAL);
}

bool is_bitfield(const ExprNode* node) {
  return node != nullptr && node->type != nullptr && is_bitfield_kind(node->type->kind);
}

bool is_char_sized(const Type* type) {
  return type != nullptr && (type->is(TypeKind::char_) || type->is(TypeKind::unsigned_char));
}

bool is_unsigned_type(const Type* type) {
  return type != nullptr && (type->is(TypeKind::pointer) || is_unsigned_kind(integer_type_of(type)->kind));
}

// The demand a value of the kind makes of its operands: its own width when
// that is no more than a char, else the whole.
unsigned own_char_demand(const Type* type) {
  return type != nullptr && code(type->kind) <= 17 ? code(type->kind) : 0;
}

}  // namespace

bool Expressions::fits_narrower_type(const ExprNode* node, unsigned demand) const {
  if (demand == 0) return false;
  if (is_int_constant(node)) return true;
  if (!is_plain_integer(node->type)) return false;
  return (demand & ~0xFu) >= (code(node->type->kind) & ~0xFu);
}

void Expressions::narrowed_type(ExprNode* node, unsigned demand) {
  if (node->has_node(node::CAST) || demand < 16 || demand > 65 || !is_plain_integer(node->type)) return;
  const unsigned size = size_of_kind(demand);
  // Never wider than the node was.
  if (size == 0 || size >= size_of_kind(code(node->type->kind))) return;
  const auto unsigned_char_operand = [&](const ExprNode* operand) {
    return operand != nullptr && operand->type != nullptr && operand->type->is(TypeKind::unsigned_char);
  };
  const bool binary = !node->is_leaf() && node->right != nullptr;
  const bool is_unsigned =
      is_unsigned_kind(node->type->kind) ||
      (demand == 17 && binary && (unsigned_char_operand(node->left) || unsigned_char_operand(node->right)));
  BasicType narrow = BasicType::char_;
  if (size == 1)
    narrow = is_unsigned ? BasicType::unsigned_char : BasicType::char_;
  else if ((demand & ~0xFu) == 32)
    narrow = is_unsigned ? BasicType::unsigned_short : BasicType::short_;
  else
    narrow = is_unsigned ? BasicType::unsigned_int : BasicType::int_;
  node->type = basic(narrow);
  if (is_int_constant(node)) node->value = cut_to_kind(node->value, node->type->kind);
}

Type* Expressions::retype_node(const Type* old, TypeKind kind) {
  Type* type = parser_.records.new_type(kind, nullptr);
  type->bit_offset = old->bit_offset;
  type->bit_width = old->bit_width;
  return type;
}

template <typename Move>
void Expressions::reduce_bitfield(ExprNode* node, bool keep_unit, Move move) {
  if (keep_unit || !is_bitfield(node)) return;
  unsigned offset = node->type->bit_offset;
  const unsigned width = node->type->bit_width;
  // Big-endian units: the low bits of the value lie in the unit's last bytes.
  if (node->type->is(TypeKind::long_bitfield)) {
    if (offset >= 16) {
      node->type = retype_node(node->type, TypeKind::int_bitfield);
      node->type->bit_offset = static_cast<std::uint8_t>(offset - 16);
    } else if (offset + width <= 16) {
      move(2);
      node->type = retype_node(node->type, TypeKind::int_bitfield);
    } else if (offset >= 8 && offset + width <= 24) {
      move(1);
      node->type = retype_node(node->type, TypeKind::int_bitfield);
      node->type->bit_offset = static_cast<std::uint8_t>(offset - 8);
    }
    offset = node->type->bit_offset;
  }
  if (node->type->is(TypeKind::short_bitfield) || node->type->is(TypeKind::int_bitfield)) {
    if (offset + width <= 8) {
      move(1);
      node->type = retype_node(node->type, TypeKind::char_bitfield);
    } else if (offset >= 8) {
      node->type = retype_node(node->type, TypeKind::char_bitfield);
      node->type->bit_offset = static_cast<std::uint8_t>(offset - 8);
    }
  }
}

void Expressions::add_constant_offset(ExprNode*& place, std::int32_t n) {
  ExprNode* address = place;
  if (address->is_leaf() && !address->has_leaf(leaf::CONTENTS)) {
    address->value = wrap::add(address->value, n);
    return;
  }
  if (address->op == ExprOp::add && address->right != nullptr && is_int_constant(address->right)) {
    address->right->value = wrap::add(address->right->value, n);
    return;
  }
  if (address->op == ExprOp::add && address->left != nullptr && address->left->is_leaf() &&
      !address->left->has_leaf(leaf::CONTENTS)) {
    address->left->value = wrap::add(address->left->value, n);
    return;
  }
  ExprNode* sum = new_node(ExprOp::add, address, make_int_constant(nullptr, n), address->type);
  place = sum;
}

void Expressions::fold_expression(ExprNode* node, unsigned demand) {
  if (node == nullptr) return;
  switch (node->op) {
    case ExprOp::inline_wrapper:
      if (node->statement != nullptr) return;  // a prefix's holder
      parser_.lowering.lower_statement_chain(node->left);
      fold_expression(node->right, demand);
      return;
    case ExprOp::leaf:
      fold_leaf(node, demand);
      return;
    case ExprOp::comma:
      fold_expression(node->left, 0);
      fold_expression(node->right, demand);
      if (fits_narrower_type(node->right, demand)) narrowed_type(node, demand);
      return;
    case ExprOp::conditional:
      fold_expression(node->left, 0);
      fold_expression(node->middle, demand);
      fold_expression(node->right, demand);
      if (fits_narrower_type(node->middle, demand) && fits_narrower_type(node->right, demand))
        narrowed_type(node, demand);
      return;
    case ExprOp::assign:
    case ExprOp::add_assign:
    case ExprOp::subtract_assign:
    case ExprOp::multiply_assign:
    case ExprOp::shift_left_assign:
    case ExprOp::and_assign:
    case ExprOp::xor_assign:
    case ExprOp::or_assign:
    case ExprOp::post_increment:
    case ExprOp::post_decrement:
      if ((node->op == ExprOp::post_increment || node->op == ExprOp::post_decrement) && node->left != nullptr &&
          bool_target(node->left)) {
        // Discarded ones became compound assignments: this value is used.
        bool_step_form(node);
        fold_expression(node, demand);
        return;
      }
      fold_assignment(node, demand);
      return;
    case ExprOp::cast:
      fold_cast(node, demand);
      return;
    case ExprOp::call:
      fold_call(node);
      return;
    case ExprOp::negate:
    case ExprOp::complement:
      fold_expression(node->left, demand);
      if (fits_narrower_type(node->left, demand)) narrowed_type(node, demand);
      return;
    case ExprOp::indirect:
      fold_indirection(node, demand);
      return;
    case ExprOp::shift_left:
    case ExprOp::shift_right:
      fold_shift(node, demand);
      return;
    case ExprOp::divide:
    case ExprOp::modulo:
      fold_division(node, demand);
      return;
    case ExprOp::less:
    case ExprOp::greater_equal:
    case ExprOp::greater:
    case ExprOp::less_equal:
    case ExprOp::equal:
    case ExprOp::not_equal:
    case ExprOp::logical_and:
    case ExprOp::logical_or:
      fold_comparison(node, demand);
      return;
    case ExprOp::add:
    case ExprOp::subtract:
    case ExprOp::multiply: {
      if (node->type != nullptr && node->type->is(TypeKind::pointer)) {
        fold_pointer_arithmetic(node, demand);
        return;
      }
      // The low bits of these results depend only on the low bits of their
      // operands; a floating operand needs the whole of the other one.
      const bool narrow = demand != 0 && is_plain_integer(node->type) && node->left != nullptr &&
                          node->right != nullptr && is_plain_integer(node->left->type) &&
                          is_plain_integer(node->right->type);
      fold_expression(node->left, narrow ? demand : 0);
      fold_expression(node->right, narrow ? demand : 0);
      if (narrow && fits_narrower_type(node->left, demand) && fits_narrower_type(node->right, demand))
        narrowed_type(node, demand);
      return;
    }
    case ExprOp::bit_and:
    case ExprOp::bit_or:
    case ExprOp::bit_xor:
      fold_bitwise(node, demand);
      return;
    default:
      // Right shifts and divisions in place, logical not, the other
      // compound assignments: every operand whole.
      fold_expression(node->left, 0);
      fold_expression(node->middle, 0);
      fold_expression(node->right, 0);
      return;
  }
}

void Expressions::fold_leaf(ExprNode* node, unsigned demand) {
  if (node->has_leaf(leaf::ZERO_DIVISOR | leaf::ZERO_MODULUS) && node->place != nullptr) {
    const TokenStream::MessagePlace place(parser_.tokens, *node->place);
    parser_.diagnostics.report(node->has_leaf(leaf::ZERO_DIVISOR) ? "zero divide" : "zero modulus");
  }
  const Symbol* symbol = node->has_leaf(leaf::NAMED) ? node->symbol : nullptr;
  // A read of a parameter bound by an in-line expansion that the expression
  // parser left as it was (a bare operand): the bound argument itself.
  // (Lowering has given such a local no place by now.)
  if (symbol != nullptr && node->has_leaf(leaf::CONTENTS) && symbol->has(mark::INLINE_BOUND) &&
      symbol->type != nullptr && !symbol->type->is(TypeKind::function) && symbol->initial_items != nullptr &&
      node->value == 0) {
    Type* type = node->type;
    *node = *symbol->initial_items;
    node->next_item = nullptr;
    if (is_int_constant(node)) node->type = type;
    symbol = node->has_leaf(leaf::NAMED) ? node->symbol : nullptr;
  }
  // A packed bit local reads its bit of the shared byte.
  if (parser_.options.pack_bit_variables != 0 && symbol != nullptr && node->has_leaf(leaf::CONTENTS) &&
      symbol->storage == StorageClass::auto_ && symbol->type != nullptr && symbol->type->is(TypeKind::bit) &&
      node->type != nullptr && node->type->is(TypeKind::bit))
    node->type = symbol->type;
  if (is_memory_read(node) && is_bitfield(node))
    reduce_bitfield(node, is_volatile_leaf(node),
                    [&](std::int32_t n) { node->value = wrap::add(node->value, n); });
  if (demand == 0) return;
  if (is_int_constant(node)) {
    if (demand < code(node->type->kind)) narrowed_type(node, demand);
    return;
  }
  // A read of memory: big-endian, so the low bytes lie at the end.
  if (!is_memory_read(node) || is_volatile_leaf(node) || node->type == nullptr) return;
  if (node->type->is(TypeKind::pointer)) {
    // Only the low bytes of an address are wanted; a pointer retyped by a
    // cast keeps what it is.
    if (node->has_node(node::CAST) || demand > 49) return;
    const std::uint32_t size = parser_.types.type_size(node->type);
    const bool byte = size_of_kind(demand) == 1;
    std::int32_t skip = 0;
    if (size == 3)
      skip = byte ? 2 : 1;
    else if (size == 2 && byte)
      skip = 1;
    if (skip == 0) return;
    node->value = wrap::add(node->value, skip);
    node->type = basic(byte ? BasicType::unsigned_char : BasicType::unsigned_int);
    return;
  }
  if (demand == 128) {
    // The low three bytes of a long make a far address; the cast above
    // gives the leaf its pointer type.
    if (node->type->is(TypeKind::long_) || node->type->is(TypeKind::unsigned_long)) {
      node->value = wrap::add(node->value, 1);
      node->type = nullptr;
    }
    return;
  }
  if (!is_plain_integer(node->type)) return;
  const unsigned size = size_of_kind(code(node->type->kind));
  const unsigned wanted = size_of_kind(demand);
  if (wanted == 0 || wanted >= size) return;
  node->value = wrap::add(node->value, static_cast<std::int32_t>(size - wanted));
  node->node_flags &= static_cast<std::uint8_t>(~node::CAST);
  narrowed_type(node, demand);
}

void Expressions::fold_assignment(ExprNode* node, unsigned demand) {
  ExprNode* target = node->left;
  const bool step = node->op == ExprOp::add_assign || node->op == ExprOp::subtract_assign ||
                    node->op == ExprOp::post_increment || node->op == ExprOp::post_decrement;
  // A step of a 1-byte pointer needs only the low byte of its amount.
  if (step && target != nullptr && target->type != nullptr && target->type->is(TypeKind::pointer) &&
      parser_.types.type_size(target->type) == 1)
    fold_expression(node->right, 17);
  // A bit-field target moves to the smallest unit that holds it, as a read.
  fold_expression(target, 0);
  if (target == nullptr || target->type == nullptr) {
    fold_expression(node->right, 0);
    return;
  }
  const bool bit_store = node->type != nullptr && node->type->is(TypeKind::bit) && target->type->is(TypeKind::bit);
  if ((is_bitfield(node) || bit_store) && node->type != target->type) node->type = target->type;
  if (node->op == ExprOp::post_increment || node->op == ExprOp::post_decrement) {
    if (fits_narrower_type(target, demand)) narrowed_type(node, demand);
    fold_expression(node->right, 0);
    return;
  }
  // Only the target's width of the value is stored (a shift's count is
  // wanted whole).
  const Type* stored = target->type;
  unsigned width = 0;
  if (is_plain_integer(stored) && code(stored->kind) <= 49) {
    width = code(stored->kind);
  } else if (is_bitfield_kind(stored->kind)) {
    if (stored->is(TypeKind::long_bitfield) && stored->bit_width > 16)
      width = 65;
    else if (stored->bit_width > 8 && !stored->is(TypeKind::char_bitfield))
      width = 33;
    else
      width = 17;
  }
  fold_expression(node->right, node->op == ExprOp::shift_left_assign ? 0 : width);
  if (is_bitfield_kind(stored->kind) && node->op != ExprOp::shift_left_assign) narrow_field_value(node);
}

// A field moved to a smaller unit takes its value in that unit's width: an
// integer value that stayed wider (a long shifted by a count that is not a
// whole byte, a quotient) is cut to it first, which keeps every bit the
// field stores.
void Expressions::narrow_field_value(ExprNode* node) {
  ExprNode* value = node->right;
  if (value == nullptr || is_int_constant(value) || !is_plain_integer(value->type)) return;
  BasicType unit = BasicType::unsigned_long;
  switch (node->left->type->kind) {
    case TypeKind::char_bitfield:
      unit = BasicType::unsigned_char;
      break;
    case TypeKind::short_bitfield:
    case TypeKind::int_bitfield:
      unit = BasicType::unsigned_int;
      break;
    default:
      return;
  }
  if (size_of_kind(code(value->type->kind)) <= size_of_kind(code(basic(unit)->kind))) return;
  node->right = new_node(ExprOp::cast, value, nullptr, basic(unit));
}

void Expressions::fold_cast(ExprNode* node, unsigned demand) {
  ExprNode* operand = node->left;
  if (demand != 0 && is_plain_integer(node->type) && demand < code(node->type->kind)) narrowed_type(node, demand);
  if (operand == nullptr) return;
  if (node->type->is(TypeKind::pointer) && operand->is_leaf()) {
    // An address made from an integer or another pointer: only its own
    // bytes are read.
    const bool far = parser_.types.type_size(node->type) == 3;
    fold_expression(operand, far ? 128 : 33);
    if (operand->type == nullptr) operand->type = node->type;
    return;
  }
  const unsigned kind = code(node->type->kind);
  const bool integer = is_plain_integer(node->type) && is_plain_integer(operand->type);
  const bool from_pointer = is_plain_integer(node->type) && operand->type != nullptr &&
                            operand->type->is(TypeKind::pointer) && operand->is_leaf();
  fold_expression(operand, (integer || from_pointer) && kind <= 63 ? kind : 0);
  // An operand of the cast's own size and family computes the same bits in
  // either signedness and takes the cast's type; a right shift, a division
  // and a modulus depend on their signedness, and a read through a pointer
  // keeps the type it reads.
  operand = node->left;
  if (!integer) return;
  if (is_int_constant(operand)) {
    operand->type = node->type;
    operand->value = cut_to_kind(operand->value, node->type->kind);
    return;
  }
  if (operand->type == nullptr || (code(operand->type->kind) & ~0xFu) != (kind & ~0xFu)) return;
  switch (operand->op) {
    case ExprOp::indirect:
    case ExprOp::shift_right:
    case ExprOp::divide:
    case ExprOp::modulo:
      return;
    default:
      operand->type = node->type;
  }
}

void Expressions::fold_comparison(ExprNode* node, unsigned demand) {
  if (node->op == ExprOp::equal || node->op == ExprOp::not_equal) narrow_masked_compare(node);
  // Each operand is wanted at its own width (which reduces bit-fields).
  const auto own = [](const ExprNode* operand) {
    return operand != nullptr && operand->type != nullptr && is_plain_integer(operand->type) &&
                   code(operand->type->kind) <= 63
               ? code(operand->type->kind)
               : 0u;
  };
  fold_expression(node->left, own(node->left));
  fold_expression(node->right, own(node->right));
  // The result is 0 or 1.
  if (demand != 0) narrowed_type(node, demand);
}

// (x & M) == K and != K with x a long in memory: the comparison looks only
// at the byte, or else the 16 bits, that hold every bit of M and K.
bool Expressions::narrow_masked_compare(ExprNode* node) {
  ExprNode* masked = node->left;
  ExprNode* compared = node->right;
  if (masked == nullptr || masked->op != ExprOp::bit_and || !is_int_constant(compared) ||
      masked->has_node(node::CAST) || !is_int_constant(masked->right))
    return false;
  ExprNode* x = masked->left;
  if (!is_memory_read(x) || reads_volatile(x) || x->type == nullptr) return false;
  const Type* integer = integer_type_of(x->type);
  if (!integer->is(TypeKind::long_) && !integer->is(TypeKind::unsigned_long)) return false;
  const auto bits = static_cast<std::uint32_t>(masked->right->value);
  const auto wanted = static_cast<std::uint32_t>(compared->value);
  const std::uint32_t all = bits | wanted;
  const auto narrow_to = [&](std::int32_t offset, unsigned shift, BasicType type) {
    x->value = wrap::add(x->value, offset);
    x->type = basic(type);
    x->node_flags &= static_cast<std::uint8_t>(~node::CAST);
    masked->type = basic(type);
    masked->right->value = static_cast<std::int32_t>(bits >> shift);
    masked->right->type = basic(type);
    if (wanted != 0) compared->value = static_cast<std::int32_t>(wanted >> shift);
    compared->type = basic(type);
    return true;
  };
  for (std::int32_t byte = 0; byte < 4; ++byte) {
    const unsigned shift = static_cast<unsigned>(24 - 8 * byte);
    if ((all & ~(0xFFu << shift)) == 0) return narrow_to(byte, shift, BasicType::unsigned_char);
  }
  for (std::int32_t byte = 0; byte < 3; ++byte) {
    const unsigned shift = static_cast<unsigned>(16 - 8 * byte);
    if ((all & ~(0xFFFFu << shift)) == 0) return narrow_to(byte, shift, BasicType::unsigned_short);
  }
  return false;
}

void Expressions::fold_pointer_arithmetic(ExprNode* node, unsigned demand) {
  ExprNode*& left = node->left;
  ExprNode*& right = node->right;
  const bool left_pointer = left != nullptr && left->type != nullptr && left->type->is(TypeKind::pointer);
  const bool right_pointer = right != nullptr && right->type != nullptr && right->type->is(TypeKind::pointer);
  if (left_pointer == right_pointer) {
    // Not a pointer and an index (the difference of two pointers is a
    // number of elements): every operand whole.
    fold_expression(left, 0);
    fold_expression(right, 0);
    return;
  }
  ExprNode* pointer = left_pointer ? left : right;
  ExprNode* index = left_pointer ? right : left;
  unsigned index_demand = demand;
  // A 1- or 2-byte address needs only 16 bits of its index.
  if (parser_.types.type_size(pointer->type) <= 2 && index != nullptr && is_plain_integer(index->type) &&
      code(index->type->kind) > 49 && (demand == 0 || demand > 49))
    index_demand = 49;
  fold_expression(index, index_demand);
  fold_expression(pointer, demand);
}

void Expressions::fold_division(ExprNode* node, unsigned demand) {
  fold_expression(node->left, 0);
  fold_expression(node->right, 0);
  if (demand == 0 || !is_plain_integer(node->type) || demand >= code(node->type->kind)) return;
  const ExprNode* left = node->left;
  const ExprNode* right = node->right;
  if (left == nullptr || right == nullptr || !fits_narrower_type(left, demand) ||
      !fits_narrower_type(right, demand) || left->type == nullptr || right->type == nullptr)
    return;
  if (is_unsigned_type(left->type) != is_unsigned_type(right->type)) return;
  // A quotient depends on every bit of its operands: a constant must keep
  // its value in the narrower type.
  Type* const before = node->type;
  narrowed_type(node, demand);
  for (const ExprNode* operand : {left, right}) {
    if (is_int_constant(operand) && cut_to_kind(operand->value, node->type->kind) != operand->value) {
      node->type = before;
      return;
    }
  }
}

void Expressions::fold_bitwise(ExprNode* node, unsigned demand) {
  ExprNode* left = node->left;
  ExprNode* right = node->right;
  const bool retyped = node->has_node(node::CAST);
  if (node->op == ExprOp::bit_and && is_int_constant(right) && right->value >= 0 && right->value <= 255) {
    // A mask of the low byte: only that byte of the left operand counts,
    // and the result is an unsigned char.
    if (demand == 0) {
      if (!reads_volatile(left)) fold_expression(left, 17);
    } else {
      fold_expression(left, demand);
    }
    if (!is_bitfield(left) && fits_narrower_type(left, 17) && !is_char_sized(node->type) && !retyped &&
        is_plain_integer(node->type)) {
      node->type = basic(BasicType::unsigned_char);
      right->type = basic(BasicType::unsigned_char);
      return;
    }
  } else {
    fold_expression(left, demand);
  }
  fold_expression(right, demand);
  if (retyped || left == nullptr || right == nullptr || !is_plain_integer(node->type)) return;
  const bool left_unsigned = is_unsigned_type(left->type);
  const bool right_unsigned = is_unsigned_type(right->type);
  // A constant with bit 7 set would turn a signed char's positive values
  // negative.
  const bool right_fits = is_int_constant(right)
                              ? right->value >= 0 && right->value < (left_unsigned ? 256 : 128)
                              : fits_narrower_type(right, 17);
  if ((node->op == ExprOp::bit_and || left_unsigned == right_unsigned) && fits_narrower_type(left, 17) &&
      !is_int_constant(left) && right_fits) {
    const bool is_unsigned = left_unsigned || (right_unsigned && !is_int_constant(right));
    node->type = basic(is_unsigned ? BasicType::unsigned_char : BasicType::char_);
    if (is_int_constant(right)) right->type = node->type;
    return;
  }
  if (demand != 0 && fits_narrower_type(left, demand) && fits_narrower_type(right, demand))
    narrowed_type(node, demand);
}

// Shifts by whole bytes of a value read from memory read the bytes that
// give the result instead.
void Expressions::fold_shift(ExprNode* node, unsigned demand) {
  const bool right_shift = node->op == ExprOp::shift_right;
  // A leaf widened to the shift's own type shifts as it is: the code
  // generator widens an operand to its operator's type.
  if (node->left != nullptr && node->left->op == ExprOp::cast && node->left->left != nullptr &&
      node->left->left->is_leaf() && node->left->type == node->type && node->left->left->type != nullptr &&
      is_plain_integer(node->type) && is_plain_integer(node->left->left->type) &&
      size_of_kind(code(node->left->left->type->kind)) < size_of_kind(code(node->type->kind)))
    node->left = node->left->left;
  ExprNode* left = node->left;
  const bool plain_read = left != nullptr && left->is_leaf() && left->has_leaf(leaf::CONTENTS) &&
                          !left->has_leaf(leaf::LITERAL) && !is_volatile_leaf(left) && is_plain_integer(left->type) &&
                          is_plain_integer(node->type);
  if (demand != 0 && demand <= 49 && plain_read && is_int_constant(node->right)) {
    const std::int32_t count = node->right->value;
    const unsigned kind = code(left->type->kind);
    const bool is_unsigned = is_unsigned_kind(left->type->kind);
    const auto replace_by_left = [&](std::int32_t offset, BasicType type) {
      left->value = wrap::add(left->value, offset);
      left->type = basic(type);
      left->node_flags &= static_cast<std::uint8_t>(~node::CAST);
      *node = *left;
    };
    if (kind > 63) {
      const std::int32_t k = size_of_kind(demand) == 1 ? 1 : 2;
      const BasicType part = k == 1 ? (is_unsigned ? BasicType::unsigned_char : BasicType::char_)
                                    : (is_unsigned ? BasicType::unsigned_short : BasicType::short_);
      if (!right_shift && count == 8) {
        left->value = wrap::add(left->value, 2);
        left->type = basic(BasicType::unsigned_short);
        narrowed_type(node, demand);
        return;
      }
      if (right_shift && count == 8) return replace_by_left(3 - k, part);
      if (right_shift && count == 16) return replace_by_left(2 - k, part);
      if (right_shift && count == 24)
        return replace_by_left(0, is_unsigned ? BasicType::unsigned_char : BasicType::char_);
      if (right_shift && count > 16 && count < 32) {
        left->type = basic(is_unsigned ? BasicType::unsigned_short : BasicType::short_);
        node->right->value = count - 16;
        narrowed_type(node, demand);
        return;
      }
    } else if (kind > 17 && size_of_kind(demand) == 1 && right_shift && count == 8) {
      // The top byte of a 16-bit value, at its own address.
      return replace_by_left(0, (demand & 1) != 0 ? BasicType::unsigned_char : BasicType::char_);
    }
  }
  fold_expression(node->left, right_shift ? 0 : demand);
  // A count beyond a byte shifts everything out either way.
  fold_expression(node->right, 17);
  left = node->left;
  if (!right_shift) {
    if (fits_narrower_type(left, demand)) narrowed_type(node, demand);
    return;
  }
  if (demand == 0 || left == nullptr || left->type == nullptr) return;
  if (is_int_constant(left)) {
    // The constant's high bits would come down: only a byte-sized
    // constant shifts in a byte.
    const std::int32_t top = left->type->is(TypeKind::char_) ? 128 : 256;
    if (demand == 17 && left->value >= 0 && left->value < top && !node->has_node(node::CAST)) {
      node->type = basic(BasicType::unsigned_char);
      left->type = node->type;
    }
    return;
  }
  if (!fits_narrower_type(left, demand)) return;
  const unsigned left_kind = code(left->type->kind);
  // The sign of the shift is the left operand's: a narrower node of the
  // other signedness would shift differently.
  if ((left_kind ^ demand) == 1) return;
  const ExprNode* count = node->right;
  if ((demand & 1) == 0 && left_kind == demand && count != nullptr && count->type != nullptr &&
      code(count->type->kind) == (demand | 1) && is_unsigned_type(node->type))
    return;
  narrowed_type(node, demand);
  // A narrowed node keeps the left operand's signedness.
  if (is_plain_integer(node->type) && size_of_kind(code(node->type->kind)) == size_of_kind(left_kind) &&
      node->type->kind != left->type->kind)
    node->type = left->type;
}

void Expressions::fold_call(ExprNode* node) {
  const ExprNode* literal = strlen_literal(node);
  if (literal != nullptr) {
    const std::string& bytes = literal->literal->bytes;
    const std::size_t end = bytes.find('\0');
    const auto length = static_cast<std::int32_t>(end == std::string::npos ? bytes.size() : end);
    if (literal->literal->use_count > 0) --literal->literal->use_count;
    Type* type = node->type;
    make_int_constant(node, length);
    node->type = type;
    return;
  }
  const ExprNode* callee = node->left;
  if (callee != nullptr && callee->is_leaf() && callee->symbol != nullptr &&
      (callee->symbol->space & space::INLINE) != 0 && callee->symbol->has(mark::INLINE_BODY) &&
      callee->symbol->value != 0)
    parser_.diagnostics.report("invalid inline function usage");
  fold_expression(node->left, 0);
  // Arguments chain to the right through argument links. Each keeps its
  // type, which says how it is passed; a char argument needs its byte only.
  const auto fold_argument = [&](ExprNode* argument) {
    if (argument == nullptr) return;
    argument->node_flags |= node::CAST;
    fold_expression(argument, own_char_demand(argument->type));
  };
  for (ExprNode* link = node->right; link != nullptr;) {
    if (link->op != ExprOp::argument) {
      fold_argument(link);
      break;
    }
    fold_argument(link->left);
    link = link->right;
  }
}

void Expressions::fold_indirection(ExprNode* node, unsigned demand) {
  if (is_bitfield(node))
    reduce_bitfield(node, is_volatile_target(node->left), [&](std::int32_t n) { add_constant_offset(node->left, n); });
  // Only the low bytes of the object are read: they lie at its end.
  if (demand != 0 && demand <= 49 && is_plain_integer(node->type) && demand < code(node->type->kind) &&
      !is_volatile_target(node->left)) {
    const unsigned size = size_of_kind(code(node->type->kind));
    const unsigned wanted = size_of_kind(demand);
    if (wanted != 0 && wanted < size) {
      add_constant_offset(node->left, static_cast<std::int32_t>(size - wanted));
      node->node_flags &= static_cast<std::uint8_t>(~node::CAST);
      narrowed_type(node, demand);
    }
  }
  fold_expression(node->left, 0);
}

}  // namespace parser
