// Initialisers read into data items: scalars, arrays (strings among them),
// structures with their bit-field units, and unions.
#include "parser/initialisers/initialisers.h"

#include "parser/initialisers/data_output.h"
#include "parser/parser.h"

namespace parser {

namespace {

// Reads an initialiser and writes its bytes to the data output as they are read, in address order,
// so gaps are filled before a member and the rest of an aggregate after its last value.
// parse_initializer chooses by type, and the array, structure and union readers call it again for
// what they contain. Where the caller passes an item chain, the values are also recorded as a tree
// of items, for later reads of a constant object. An aggregate without braces of its own takes
// just its values from the list around it and leaves the "," after them there.
ExprNode* without_casts(ExprNode* expression) {
  while (expression->op == ExprOp::cast && expression->left != nullptr) expression = expression->left;
  return expression;
}

// The address of an object or literal, whatever type a cast gave it.
bool is_address_leaf(const ExprNode* node) {
  if (!node->is_leaf() || node->has_leaf(leaf::CONTENTS)) return false;
  return node->has_leaf(leaf::NAMED) ||
         (node->has_leaf(leaf::LITERAL) && node->literal != nullptr && node->literal->kind == LiteralKind::string);
}

// The size of the address a constant stands for.
unsigned address_size(const ExprNode* constant) {
  const Type* type = integer_type_of(constant->type);
  if (type->is(TypeKind::pointer)) return pointer_size(type->pointee_space);
  if (constant->has_leaf(leaf::NAMED)) return pointer_size(constant->symbol->space);
  return pointer_size(0);
}

}  // namespace

ExprNode* Initialisers::new_item(ExprOp op, std::uint32_t aggregate_size) {
  // Items are kept for the unit: they belong to objects of file scope.
  ExprNode* item = parser_.records.new_expr_node(op, true);
  item->aggregate_size = aggregate_size;
  return item;
}

// Stops before the "}" that closes the list being read, which the caller's expect_token then
// takes. Inner lists are counted: in "{1}, 2 }" the first "}" brings depth back to 0, and only the
// second finds it at 0 and ends the skip.
void Initialisers::skip_to_closing_brace() {
  TokenStream& tokens = parser_.tokens;
  int depth = 0;
  for (;;) {
    const Token& token = tokens.next_token();
    if (token.is(TokenKind::end_of_input)) return;
    if (token.is(TokenKind::left_brace)) ++depth;
    if (token.is(TokenKind::right_brace) && depth-- == 0) {
      tokens.unget_token();
      return;
    }
  }
}

// The type is a reference because an array of unknown size gets a new type here, with the
// dimension its values gave. Inner calls pass braces_required as false, since inner braces may be
// left out.
void Initialisers::parse_initializer(Type*& type, ItemChain* items, std::uint16_t space, bool braces_required) {
  switch (integer_type_of(type)->kind) {
    case TypeKind::struct_:
      parse_struct_initializer(type, items, space, braces_required);
      break;
    case TypeKind::union_:
      parse_union_initializer(type, items, space, braces_required);
      break;
    case TypeKind::array:
      parse_array_initializer(type, items, space, braces_required);
      break;
    default:
      parse_scalar_initializer(type, items, space);
      break;
  }
}

void Initialisers::parse_scalar_initializer(Type* type, ItemChain* items, std::uint16_t space) {
  Expressions& expressions = parser_.expressions;
  Diagnostics& diagnostics = parser_.diagnostics;
  const ParserOptions& options = parser_.options;
  RecordPools& records = parser_.records;
  const Type* object = integer_type_of(type);
  const TypeKind kind = object->kind;
  const bool braces = take(TokenKind::left_brace);

  ExprNode* value = expressions.parse_assignment_expression();
  if (value == nullptr) {
    diagnostics.report("missing initializer");
    value = expressions.make_constant(0, records.predefined(BasicType::int_));
  }
  expressions.decay(value);
  if (options.extra_checks) expressions.check_assignment_range(ExprOp::assign, type, value);
  if (kind == TypeKind::bit && !integer_type_of(value->type)->is(TypeKind::bit) &&
      expressions.make_test_expression(value) == nullptr)
    diagnostics.report("invalid bit initializer");
  expressions.fold_expression(value);
  // Casts that folding leaves, as around an address, are passed over so that the tests below see
  // the leaf itself; value keeps the type the casts gave.
  ExprNode* bare = without_casts(value);
  // An address, or a constant of pointer type, goes out as an address.
  bool address = is_address_leaf(bare) || integer_type_of(bare->type)->is(TypeKind::pointer);
  const std::uint32_t size = TypeRules::quiet_size(type);
  // Every way out from here on goes through close(), so that an opening brace gets its "}" read.
  // After an error nothing is written for the object.
  const auto close = [&] {
    if (braces) parser_.tokens.expect_token(TokenKind::right_brace);
  };

  if (kind == TypeKind::void_) {
    diagnostics.report("invalid void initialization");
    return close();
  }
  if (kind == TypeKind::pointer) {
    // A pointer takes the integer constant 0 or an address fixed before run time. An automatic
    // object lies in a frame that does not exist yet, so its address is refused; NAMED is tested
    // first because the symbol is read only for such a leaf.
    const bool null_pointer = Expressions::is_int_constant(bare) && bare->value == 0;
    const bool constant_address = bare->is_leaf() && !bare->has_leaf(leaf::CONTENTS) &&
                                  !(bare->has_leaf(leaf::NAMED) && is_automatic_class(bare->symbol->storage)) &&
                                  parser_.types.assignable_types(type, value->type);
    if (!null_pointer && !constant_address) {
      diagnostics.report("invalid pointer initializer");
      return close();
    }
    // A null pointer may have pointer type, which set address above; it goes out as a plain
    // integer 0.
    if (null_pointer) address = false;
  } else if (integer_type_of(value->type)->is(TypeKind::pointer)) {
    // An address needs a cast to get into an integer: in "long x = (long)&y" value has type long,
    // so it does not end here, and bare is the address of y.
    diagnostics.report("invalid initializer");
    return close();
  } else if (address) {
    // Written below.
  } else if (Expressions::is_int_constant(bare)) {
    if (is_floating_kind(kind)) bare = expressions.make_float_constant(expressions.float_value(bare), type);
  } else if (Expressions::is_float_constant(bare)) {
    if (!is_floating_kind(kind)) {
      // Defined for every value: saturated to 64 bits, then cut to the
      // object's type below.
      bare = expressions.make_constant(wrap::from_floating(expressions.float_value(bare)), type);
    }
  } else {
    diagnostics.report("invalid initializer expression");
    return close();
  }

  DataOutput& out = data_output();
  if (address) {
    // An address constant; in a 4-byte object its 3-byte form after a
    // zero byte.
    if (size < address_size(bare)) {
      diagnostics.report("invalid pointer initializer");
      return close();
    }
    if (size == 4) {
      out.write_int_item(1, 0);
      out.write_address_constant(*bare, 3);
    } else {
      out.write_address_constant(*bare, size);
    }
  } else if (!is_floating_kind(kind)) {
    bare->value = cut_to_kind(bare->value, kind == TypeKind::pointer ? TypeKind::unsigned_int : kind);
    out.write_int_item(size, bare->value);
  } else {
    const double floating = expressions.float_value(bare);
    const bool kept = (space & space::MEMORY) != space::FAR && (space & space::USER) == 0;
    if (items != nullptr && kept) {
      // The object's own bytes serve as the pool constant of its value.
      LiteralEntry& entry = parser_.literals.pool_double(floating);
      const std::uint16_t label = LiteralPool::pool_label(entry, [&records] { return records.next_label_number(); });
      constexpr std::uint8_t FLOAT_FORM = ir::IR_POOL_FLOAT_FORM;
      // The label is defined once per value: the first such object sets the bit in written, and
      // later ones with the same value add no second definition. It must come before
      // write_float_item, as it names the current place in the data.
      if ((entry.written & FLOAT_FORM) == 0) {
        entry.forms |= FLOAT_FORM;
        entry.written |= FLOAT_FORM;
        out.write_pool_label(label + std::uint32_t{FLOAT_FORM});
      }
    }
    out.write_float_item(size, floating);
    if (items != nullptr && !kept) {
      ExprNode* fill = new_item(ExprOp::item_fill);
      fill->value = static_cast<std::int32_t>(size);
      items->append(fill);
      return close();
    }
  }
  if (items != nullptr) {
    ExprNode* item = new_item(ExprOp::leaf);
    *item = *bare;
    // The copy took over the constant's link and type as well: an old link would tie foreign nodes
    // into the chain, and the item has to carry the object's type.
    item->next_item = nullptr;
    item->type = type;
    items->append(item);
  }
  close();
}

void Initialisers::parse_array_initializer(Type*& type, ItemChain* items, std::uint16_t space,
                                           bool braces_required) {
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  RecordPools& records = parser_.records;
  DataOutput& out = data_output();
  Type* element = type->base;
  std::uint32_t count = type->dimension;
  const bool braces = take(TokenKind::left_brace);

  const TypeKind element_kind = integer_type_of(element)->kind;
  const Token& first = tokens.next_token();
  // A string fills a char array as a whole, in braces or not. For other element types, such as
  // char pointers, the token goes back and is read as part of an element.
  if ((element_kind == TypeKind::char_ || element_kind == TypeKind::unsigned_char) && first.is(TokenKind::string)) {
    LiteralEntry* literal = first.literal;
    const std::string bytes = literal != nullptr ? literal->bytes : std::string();
    const auto length = static_cast<std::uint32_t>(bytes.size());
    if (count == 0) {
      // A new type is made, so the one passed in, which other declarations may share, keeps its
      // unknown size. "abc" gives a dimension of 3 + 1 = 4.
      Type* sized = records.new_type(TypeKind::array, element);
      sized->dimension = length + 1;
      type = sized;
      count = length + 1;
    }
    if (items != nullptr) {
      ExprNode* item = new_item(ExprOp::item_string, count);
      item->literal = literal;
      items->append(item);
    }
    if (count < length) {
      diagnostics.report("string too long");
    } else if (count == length) {
      // No room for the terminating zero.
      for (const char byte : bytes) out.write_int_item(1, cut_to_kind(static_cast<unsigned char>(byte), element_kind));
    } else {
      // The zero byte comes with the string: "abc" in a char[6] is 3 bytes, that zero and 6 - 3 -
      // 1 = 2 bytes of fill.
      out.write_string_data(bytes);
      if (count > length + 1) out.write_zero_fill(count - length - 1);
    }
    if (braces) tokens.expect_token(TokenKind::right_brace);
    return;
  }
  tokens.unget_token();

  if (!braces && braces_required) diagnostics.report("missing {");
  ExprNode* array_item = nullptr;
  ItemChain elements{nullptr};
  if (items != nullptr) {
    array_item = new_item(ExprOp::item_array);
    items->append(array_item);
    elements.tail = &array_item->left;
  }
  std::uint32_t read = 0;
  for (;;) {
    // The "}" is looked for before the count is checked, so "{1, 2, }" fills an int[2] without a
    // message, while in "{1, 2, 3}" the 3 is one too many.
    if (tokens.next_token().is(TokenKind::right_brace)) {
      tokens.unget_token();
      break;
    }
    tokens.unget_token();
    if (count != 0 && read == count) {
      if (!braces) break;  // the rest belongs to the aggregate around
      diagnostics.report("too many initializers");
      skip_to_closing_brace();
      break;
    }
    parse_initializer(element, items != nullptr ? &elements : nullptr, space, false);
    ++read;
    // A list without braces ends with its last element; the "," after it
    // belongs to the aggregate around.
    if (!braces && read == count) break;
    if (!take(TokenKind::comma)) break;
  }
  if (braces && read == 0) diagnostics.report("missing initializer");
  if (count == 0) {
    Type* sized = records.new_type(TypeKind::array, element);
    sized->dimension = read;
    type = sized;
    count = read;
  } else if (read < count) {
    // An int[5] with two values gets (5 - 2) * 2 = 6 zero bytes. They are not recorded as an item;
    // aggregate_size below covers them.
    out.write_zero_fill((count - read) * TypeRules::quiet_size(element));
  }
  if (array_item != nullptr) array_item->aggregate_size = TypeRules::quiet_size(type);
  if (braces) tokens.expect_token(TokenKind::right_brace);
}

void Initialisers::parse_struct_initializer(Type* type, ItemChain* items, std::uint16_t space,
                                            bool braces_required) {
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  DataOutput& out = data_output();
  const bool braces = take(TokenKind::left_brace);
  if (!braces && braces_required) diagnostics.report("missing {");
  if (type->members == nullptr) {
    diagnostics.report("unknown structure");
    if (braces) {
      skip_to_closing_brace();
      tokens.expect_token(TokenKind::right_brace);
    }
    return;
  }
  ExprNode* structure = nullptr;
  ItemChain members{nullptr};
  if (items != nullptr) {
    structure = new_item(ExprOp::item_struct, type->size);
    items->append(structure);
    members.tail = &structure->left;
  }
  ItemChain* member_items = items != nullptr ? &members : nullptr;
  const auto fill = [&](std::uint32_t bytes) {
    out.write_zero_fill(bytes);
    if (member_items != nullptr) {
      ExprNode* padding = new_item(ExprOp::item_fill);
      padding->value = static_cast<std::int32_t>(bytes);
      member_items->append(padding);
    }
  };

  // The bytes written so far, and the bit-field unit being filled.
  std::uint32_t position = 0;
  bool unit_pending = false;
  std::uint32_t unit_offset = 0;
  std::uint32_t unit_size = 0;
  std::uint32_t unit_bits = 0;
  // Bit-fields of one unit share bytes, and the output only moves forward, so their bits are
  // gathered and written as one integer when the unit is left. With nothing pending the call does
  // nothing and may be made freely.
  const auto write_unit = [&] {
    if (!unit_pending) return;
    out.write_int_item(unit_size, cut_to_kind(wrap::from(unit_bits), unit_size == 1   ? TypeKind::unsigned_char
                                                                      : unit_size == 2 ? TypeKind::unsigned_int
                                                                                       : TypeKind::unsigned_long));
    position = unit_offset + unit_size;
    unit_pending = false;
    unit_bits = 0;
  };

  for (Symbol* member = type->members; member != nullptr; member = member->next) {
    if (member->has(mark::LATER_UNION_MEMBER)) continue;
    if (tokens.next_token().is(TokenKind::right_brace)) {
      tokens.unget_token();
      break;
    }
    tokens.unget_token();
    const auto offset = static_cast<std::uint32_t>(member->value);
    Type* member_type = member->type;
    if (is_bitfield_kind(member_type->kind)) {
      // A different offset means a new unit, so the old one goes out first; only then is position
      // right for measuring the gap before the new one.
      if (unit_pending && unit_offset != offset) write_unit();
      if (!unit_pending && position < offset) {
        fill(offset - position);
        position = offset;
      }
      const ConstantValue value = parser_.expressions.parse_constant_expression(ConstantMode::required);
      const unsigned width = member_type->bit_width;
      // A shift by 32 is undefined for a 32-bit value, so full width is a case of its own. A 3-bit
      // field has mask 7, and a value of 9 is cut to 1.
      const std::uint32_t mask = width >= 32 ? ~0u : (1u << width) - 1u;
      // A _Bool member takes any value but 0 as 1.
      const std::uint32_t bits = member_type->boolean ? (value.value != 0 ? 1u : 0u) : wrap::bits(value.value);
      const std::uint32_t masked = bits & mask;
      if (member_items != nullptr) {
        ExprNode* item = new_item(ExprOp::leaf);
        item->type = member_type;
        item->value = wrap::from(masked);
        member_items->append(item);
      }
      // With 5 in a 3-bit field at bit 0 and 2 in a 2-bit field at bit 3, the unit becomes 5 | (2
      // << 3) = 21.
      unit_bits |= member_type->bit_offset >= 32 ? 0u : masked << member_type->bit_offset;
      unit_pending = true;
      unit_offset = offset;
      unit_size = scalar_size(member_type->kind);
    } else {
      write_unit();
      if (position < offset) {
        fill(offset - position);
        position = offset;
      }
      // member_type is a local copy: an array member of unknown size gets its dimension for this
      // object only, and position then counts the bytes that dimension takes.
      parse_initializer(member_type, member_items, space, false);
      position = offset + TypeRules::quiet_size(member_type);
    }
    // The last member ends the list; in braces a "," may still follow.
    const Symbol* next = member->next;
    while (next != nullptr && next->has(mark::LATER_UNION_MEMBER)) next = next->next;
    if (next == nullptr) {
      if (braces && take(TokenKind::comma)) {
        const bool more = !tokens.next_token().is(TokenKind::right_brace);
        tokens.unget_token();
        if (more) {
          diagnostics.report("too many initializers");
          skip_to_closing_brace();
        }
      }
      break;
    }
    if (!take(TokenKind::comma)) break;
  }
  // The last fields read may still be pending, and writing them moves position, so this comes
  // before the fill. The comparison also covers an array of unknown size that has run past
  // type->size, where the unsigned subtraction would wrap.
  write_unit();
  if (position < type->size) out.write_zero_fill(type->size - position);
  if (braces) tokens.expect_token(TokenKind::right_brace);
}

void Initialisers::parse_union_initializer(Type* type, ItemChain* items, std::uint16_t space,
                                           bool braces_required) {
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  const bool braces = take(TokenKind::left_brace);
  if (!braces && braces_required) diagnostics.report("missing {");
  if (type->members == nullptr) {
    diagnostics.report("unknown union");
    if (braces) {
      skip_to_closing_brace();
      tokens.expect_token(TokenKind::right_brace);
    }
    return;
  }
  ItemChain first{nullptr};
  if (items != nullptr) {
    ExprNode* item = new_item(ExprOp::item_union, type->size);
    items->append(item);
    first.tail = &item->left;
  }
  // Only the first member can be given a value; the bytes after it, up to the union's size, are
  // zero. A 1-byte first member in a 4-byte union is followed by 3 of them.
  Type* member_type = type->members->type;
  parse_initializer(member_type, items != nullptr ? &first : nullptr, space, false);
  const std::uint32_t used = TypeRules::quiet_size(member_type);
  if (used < type->size) data_output().write_zero_fill(type->size - used);
  if (braces) {
    take(TokenKind::comma);
    tokens.expect_token(TokenKind::right_brace);
  }
}

}  // namespace parser
