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
    case ExprOp::or_assign: {
      fold_expression(node->left, 0);
      // Only the target's width of the value is stored.
      const Type* target = node->left != nullptr ? node->left->type : nullptr;
      const unsigned width = is_plain_integer(target) && code(target->kind) <= 49 ? code(target->kind) : 0;
      fold_expression(node->right, node->op == ExprOp::shift_left_assign ? 0 : width);
      return;
    }
    case ExprOp::cast: {
      ExprNode* operand = node->left;
      if (demand != 0 && is_plain_integer(node->type) && demand < code(node->type->kind)) narrowed_type(node, demand);
      const unsigned kind = code(node->type->kind);
      const bool integer = is_plain_integer(node->type) && operand != nullptr && is_plain_integer(operand->type);
      fold_expression(operand, integer && kind <= 63 ? kind : 0);
      return;
    }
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
    case ExprOp::less:
    case ExprOp::greater_equal:
    case ExprOp::greater:
    case ExprOp::less_equal:
    case ExprOp::equal:
    case ExprOp::not_equal:
    case ExprOp::logical_and:
    case ExprOp::logical_or:
      fold_expression(node->left, 0);
      fold_expression(node->right, 0);
      // The result is 0 or 1.
      if (demand != 0) narrowed_type(node, demand);
      return;
    case ExprOp::add:
    case ExprOp::subtract:
    case ExprOp::multiply:
    case ExprOp::bit_and:
    case ExprOp::bit_or:
    case ExprOp::bit_xor: {
      // The low bits of these results depend only on the low bits of their
      // operands; pointer arithmetic and floating operands keep the whole.
      const bool narrow = demand != 0 && is_plain_integer(node->type) && node->left != nullptr &&
                          node->right != nullptr && is_plain_integer(node->left->type) &&
                          is_plain_integer(node->right->type);
      fold_expression(node->left, narrow ? demand : 0);
      fold_expression(node->right, narrow ? demand : 0);
      if (narrow && fits_narrower_type(node->left, demand) && fits_narrower_type(node->right, demand))
        narrowed_type(node, demand);
      return;
    }
    default:
      // Division, remainder, right shifts, ++, --, the other compound
      // assignments and logical not: every operand whole.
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
  }
  if (demand == 0) return;
  if (is_int_constant(node)) {
    if (demand < code(node->type->kind)) narrowed_type(node, demand);
    return;
  }
  // A read of memory: big-endian, so the low bytes lie at the end.
  if (!node->has_leaf(leaf::CONTENTS) || node->has_leaf(leaf::LITERAL) || is_volatile_leaf(node) ||
      !is_plain_integer(node->type))
    return;
  const unsigned size = size_of_kind(code(node->type->kind));
  const unsigned wanted = size_of_kind(demand);
  if (wanted == 0 || wanted >= size) return;
  node->value = wrap::add(node->value, static_cast<std::int32_t>(size - wanted));
  node->node_flags &= static_cast<std::uint8_t>(~node::CAST);
  narrowed_type(node, demand);
}

// Shifts by whole bytes of a value read from memory read the bytes that
// give the result instead.
void Expressions::fold_shift(ExprNode* node, unsigned demand) {
  ExprNode* left = node->left;
  const bool right_shift = node->op == ExprOp::shift_right;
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
  fold_expression(node->right, 0);
  if (!right_shift && fits_narrower_type(node->left, demand)) narrowed_type(node, demand);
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
  // Arguments chain to the right through argument links.
  for (ExprNode* link = node->right; link != nullptr;) {
    if (link->op != ExprOp::argument) {
      fold_expression(link, 0);
      break;
    }
    fold_expression(link->left, 0);
    link = link->right;
  }
}

void Expressions::fold_indirection(ExprNode* node, unsigned demand) {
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
