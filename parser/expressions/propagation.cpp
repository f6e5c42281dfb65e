// Reads replaced by known values: const objects with initialisers and
// characters of string literals (const replacement, off with -nc), and the
// value last stored into a plain variable within straight-line code
// (constant propagation, off with -cp).
//
// The known values are a list of entries, newest first, which the
// statement parts save and restore around branches; an entry is never
// changed once made, so a saved list stays as it was. An entry without a
// variable is a barrier: a store through a pointer or another untracked
// lvalue may have changed any variable that is not a local whose address
// is never taken, so behind the barrier only such locals stay known.
#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {

bool is_local(const Symbol* symbol) { return is_automatic_class(symbol->storage); }

// A named local whose value no store elsewhere can change.
bool is_private_local(const ExprNode* variable) {
  return variable->is_leaf() && variable->symbol != nullptr && is_local(variable->symbol) &&
         !variable->symbol->has(mark::ADDRESS_TAKEN);
}

bool is_far_pointer(const Type* type) {
  return type->is(TypeKind::pointer) && (type->pointee_space & space::MEMORY) == space::FAR;
}

}  // namespace

namespace {

// Takes part in constant propagation: a plain scalar variable, named or at
// a constant address, that no one else may change or read otherwise.
bool is_tracked(const ExprNode* variable) {
  const Type* type = integer_type_of(variable->type);
  if (type == nullptr || !is_scalar_kind(type->kind) || is_bitfield_kind(type->kind)) return false;
  if (variable->has_node(node::UNION_MEMBER)) return false;
  if (type->is(TypeKind::pointer) && (type->pointee_space & space::QUALIFIERS) != 0) return false;
  if (variable->is_leaf()) {
    if (!variable->has_leaf(leaf::CONTENTS) || !variable->has_leaf(leaf::NAMED) ||
        variable->has_leaf(leaf::LITERAL))
      return false;
    const Symbol* symbol = variable->symbol;
    return (symbol->space & space::QUALIFIERS) == 0 && !symbol->has(mark::ADDRESS_TAKEN);
  }
  if (variable->op == ExprOp::indirect && variable->left != nullptr && Expressions::is_scalar_constant(variable->left))
    return (variable->left->type->pointee_space & space::QUALIFIERS) == 0;
  return false;
}

}  // namespace

ExprNode* Expressions::known_value(const ExprNode* read) {
  if (parser_.options.no_constant_propagation || parser_.diagnostics.error_count() > 0) return nullptr;
  if (!is_tracked(read)) return nullptr;
  const bool private_local = is_private_local(read);
  for (const ExprNode* entry = known_values_; entry != nullptr; entry = entry->next_item) {
    if (entry->left == nullptr) {
      if (!private_local) return nullptr;
      continue;
    }
    if (!same_expression(entry->left, read, true)) continue;
    ExprNode* value = entry->right;
    if (value != nullptr && read->type->is(TypeKind::pointer) && is_far_pointer(read->type) != is_far_pointer(value->type))
      return nullptr;
    return value;
  }
  return nullptr;
}

void Expressions::record_known_value(ExprNode* assignment, ExprNode* value) {
  ExprNode* target = assignment->left;
  RecordPools& records = parser_.records;
  const auto push = [&](ExprNode* variable, ExprNode* known) {
    ExprNode* entry = records.new_expr_node(ExprOp::comma);
    entry->left = variable;
    entry->right = known;
    entry->next_item = known_values_;
    known_values_ = entry;
  };
  const auto copy = [&](const ExprNode* node) {
    ExprNode* duplicate = records.new_expr_node(node->op);
    *duplicate = *node;
    return duplicate;
  };
  if (!is_tracked(target)) {
    push(nullptr, nullptr);
    return;
  }
  // A store to a located object or to a constant address may change what
  // another name or address reads.
  if (!target->is_leaf() || target->symbol->storage == StorageClass::located) push(nullptr, nullptr);

  while (value->op == ExprOp::assign && parser_.types.same_type(value->type, target->type)) value = value->right;
  ExprNode* known = nullptr;
  const bool constant = is_scalar_constant(value) || is_float_constant(value) || is_address_constant(value);
  if (assignment->op == ExprOp::assign && conditional_depth == 0 && constant) {
    known = copy(value);
  } else {
    const bool private_local = is_private_local(target);
    const ExprNode* entry = known_values_;
    for (; entry != nullptr; entry = entry->next_item) {
      if (entry->left == nullptr) {
        if (!private_local) return;
        continue;
      }
      if (same_expression(entry->left, target, true)) break;
    }
    if (entry == nullptr) return;
    const ExprNode* old = entry->right;
    if (conditional_depth == 0 && is_compound_assignment(assignment->op) && old != nullptr && is_int_constant(old) &&
        is_int_constant(value)) {
      const bool is_unsigned = is_unsigned_kind(integer_type_of(old->type)->kind) ||
                               is_unsigned_kind(integer_type_of(value->type)->kind);
      const bool unsigned_shift = is_unsigned_kind(integer_type_of(old->type)->kind);
      const std::int32_t result =
          wrap::apply_operator(binary_of(assignment->op), old->value, value->value, is_unsigned, unsigned_shift);
      known = copy(old);
      known->value = result;
    }
  }
  if (known != nullptr) {
    const Type* target_type = integer_type_of(target->type);
    if (is_floating_kind(target_type->kind) || is_floating_kind(known->type->kind)) {
      known = convert_to_type(known, target->type);
    } else if (is_int_constant(known)) {
      known->value = truncate_constant(known->value, target->type);
    }
  }
  ExprNode* variable = copy(target);
  if (!target->is_leaf()) variable->left = copy(target->left);
  push(variable, known);
}

void Expressions::forget_known_values(const ExprNode* structure) {
  RecordPools& records = parser_.records;
  ExprNode* const head = known_values_;
  const auto push = [&](ExprNode* variable) {
    ExprNode* entry = records.new_expr_node(ExprOp::comma);
    entry->left = variable;
    entry->next_item = known_values_;
    known_values_ = entry;
  };
  if (!(structure->is_leaf() && structure->has_leaf(leaf::NAMED))) {
    push(nullptr);
    return;
  }
  for (const ExprNode* entry = head; entry != nullptr; entry = entry->next_item)
    if (entry->left != nullptr && entry->right != nullptr && entry->left->is_leaf() &&
        entry->left->symbol == structure->symbol)
      push(entry->left);
}

namespace {

// The size that an initial-value item covers.
std::uint32_t item_size(const ExprNode* item) {
  switch (item->op) {
    case ExprOp::item_fill:
      return static_cast<std::uint32_t>(item->value);
    case ExprOp::item_array:
    case ExprOp::item_struct:
    case ExprOp::item_union:
    case ExprOp::item_string:
      return item->aggregate_size;
    default:
      return TypeRules::quiet_size(item->type);
  }
}

bool same_unit(const ExprNode* a, const ExprNode* b) {
  const Type* x = a->type;
  const Type* y = b->type;
  return x != nullptr && y != nullptr && is_bitfield_kind(x->kind) && x->kind == y->kind;
}

}  // namespace

// What the initial-value items say about the bytes at offset, read with
// the read's type: a constant node, nullptr when they do not tell.
static ExprNode* value_in_items(Expressions& expressions, ExprNode* item, std::uint32_t offset,
                                const ExprNode* read, bool& gave_up) {
  std::uint32_t position = 0;
  const Type* read_type = read->type;
  const bool read_bitfield = is_bitfield_kind(read_type->kind);
  while (item != nullptr) {
    // The value items of the bit-fields of one unit count once.
    std::uint32_t size = item_size(item);
    ExprNode* unit_end = item;
    if (item->op == ExprOp::leaf && is_bitfield_kind(item->type->kind)) {
      std::uint32_t used = 0;
      ExprNode* scan = item;
      while (scan != nullptr && scan->op == ExprOp::leaf && same_unit(scan, item)) {
        const unsigned width = scan->type->bit_width;
        const std::uint32_t ones = width >= 32 ? ~0u : (1u << width) - 1u;
        const std::uint32_t bits = scan->type->bit_offset >= 32 ? 0 : ones << scan->type->bit_offset;
        if ((used & bits) != 0) break;
        used |= bits;
        unit_end = scan;
        scan = scan->next_item;
      }
    }
    if (offset >= position && offset < position + size) {
      switch (item->op) {
        case ExprOp::leaf:
          if (offset != position) {
            gave_up = true;
            return nullptr;
          }
          if (read_bitfield) {
            for (ExprNode* field = item;; field = field->next_item) {
              if (field->type->bit_offset == read_type->bit_offset && field->type->bit_width == read_type->bit_width)
                return field;
              if (field == unit_end) break;
            }
            return expressions.make_constant(0, read->type);
          }
          return item;
        case ExprOp::item_array:
        case ExprOp::item_struct:
          return value_in_items(expressions, item->left, offset - position, read, gave_up);
        case ExprOp::item_string: {
          const std::uint32_t index = offset - position;
          const std::string& bytes = item->literal->bytes;
          const std::int32_t character = index < bytes.size() ? static_cast<unsigned char>(bytes[index]) : 0;
          return expressions.make_constant(expressions.truncate_constant(character, read->type), read->type);
        }
        default:
          gave_up = true;
          return nullptr;
      }
    }
    position += size;
    item = unit_end->next_item;
  }
  return expressions.make_constant(0, read->type);
}

ExprNode* Expressions::replace_const_read(ExprNode*& place) {
  ExprNode* read = place;
  if (read == nullptr || read->type == nullptr || const_replacement_off_) return read;
  if (parser_.options.no_constant_replacement && !const_replacement_forced_) return read;
  const TypeKind kind = read->type->kind;
  if (kind == TypeKind::array || is_aggregate_kind(kind)) return read;

  ExprNode* value = nullptr;
  if (read->is_leaf() && read->has_leaf(leaf::CONTENTS) && read->has_leaf(leaf::NAMED) &&
      !read->has_node(node::SHARED)) {
    const Symbol* symbol = read->symbol;
    // A parameter of an expanded body bound to its argument: every read
    // is the argument itself.
    if (symbol->has(mark::INLINE_BOUND) && is_automatic_class(symbol->storage) && symbol->initial_items != nullptr &&
        read->value == 0) {
      ExprNode* replacement = parser_.records.new_expr_node(ExprOp::leaf);
      *replacement = *symbol->initial_items;
      replacement->next_item = nullptr;
      place = convert_to_type(replacement, read->type);
      return place;
    }
    if ((symbol->space & space::CONST) != 0 && (symbol->space & space::VOLATILE) == 0 &&
        symbol->initial_items != nullptr && read->value >= 0) {
      bool gave_up = false;
      value = value_in_items(*this, symbol->initial_items, static_cast<std::uint32_t>(read->value), read, gave_up);
      if (gave_up || (value != nullptr && !is_scalar_constant(value) && !is_float_constant(value) &&
                      !is_address_constant(value)))
        value = nullptr;
    }
  }
  if (value == nullptr) {
    // A character of a string literal at a constant index.
    const ExprNode* literal = nullptr;
    if (read->op == ExprOp::indirect && read->left != nullptr && read->left->is_leaf() &&
        read->left->has_leaf(leaf::LITERAL) && !read->left->has_leaf(leaf::CONTENTS))
      literal = read->left;
    else if (read->is_leaf() && read->has_leaf(leaf::LITERAL) && read->has_leaf(leaf::CONTENTS))
      literal = read;
    if (literal != nullptr && literal->literal->kind == LiteralKind::string && is_integer_kind(kind)) {
      const std::string& bytes = literal->literal->bytes;
      if (literal->value >= 0 && static_cast<std::size_t>(literal->value) <= bytes.size()) {
        const auto index = static_cast<std::size_t>(literal->value);
        const std::int32_t character = index < bytes.size() ? static_cast<unsigned char>(bytes[index]) : 0;
        if (literal->literal->use_count > 0) --literal->literal->use_count;
        value = make_constant(truncate_constant(character, read->type), read->type);
      }
    }
  }
  if (value == nullptr) value = known_value(read);
  if (value == nullptr) return read;

  ExprNode* replacement = parser_.records.new_expr_node(value->op);
  *replacement = *value;
  replacement->next_item = nullptr;
  if (is_bitfield_kind(replacement->type->kind)) replacement->type = basic(BasicType::int_);
  if (is_int_constant(replacement)) replacement->leaf_flags |= leaf::KNOWN_VALUE;
  place = convert_to_type(replacement, read->type);
  return place;
}

}  // namespace parser
