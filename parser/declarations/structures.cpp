// Tags and the bodies of structures and unions: members laid out byte by
// byte without padding, bit-fields packed into char, short, int or long
// units, and the members of anonymous structures and unions taken over.
#include <unordered_set>

#include "parser/declarations/declarations.h"
#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {

// The "%.*s" of a message takes its precision as an int, so the size is cast here once for all the
// callers.
int length_of(const InternedName* name) { return static_cast<int>(name->text.size()); }

// The unit of a bit-field of an integer kind (0: none) and its bits.
TypeKind unit_of(TypeKind kind) {
  // Signed and unsigned kinds map to the same unit, so a signed and an unsigned field of the same
  // width class can share one. Every kind not listed gives void_, which parse_struct_body reports
  // as an invalid bit-field type.
  switch (kind) {
    case TypeKind::char_:
    case TypeKind::unsigned_char:
      return TypeKind::char_;
    case TypeKind::short_:
    case TypeKind::unsigned_short:
      return TypeKind::short_;
    case TypeKind::int_:
    case TypeKind::unsigned_int:
      return TypeKind::int_;
    case TypeKind::long_:
    case TypeKind::unsigned_long:
      return TypeKind::long_;
    default:
      return TypeKind::void_;
  }
}

unsigned unit_bits(TypeKind unit) {
  switch (unit) {
    case TypeKind::char_:
      return 8;
    case TypeKind::long_:
      return 32;
    // Both short and int units count 16 bits here; an int unit may still shrink to one byte when
    // it is closed.
    default:
      return 16;
  }
}

}  // namespace

// The running state of a structure or union body.
struct Declarations::StructLayout {
  Type* type = nullptr;
  bool is_union = false;
  std::uint32_t offset = 0;  // running byte offset; always 0 in a union
  // Grows to the largest member of a union. A structure leaves it at 0 and takes its size from
  // offset.
  std::uint32_t size = 0;
  // The open bit-field unit: its kind (void: none), whether it carries the
  // closing mark, the bits used and its first member.
  TypeKind unit = TypeKind::void_;
  // Set by an unnamed zero-width field. The unit stays open until the next member, but place_bits
  // then starts a new unit even if the bits would have fitted.
  bool closing_mark = false;
  unsigned bits_used = 0;
  // Stays null while only unnamed fields have used bits, so it need not be the field at bit 0.
  Symbol* unit_first = nullptr;
  Symbol* first = nullptr;
  // Points at the link that takes the next member, at first the layout's own first field. A copied
  // layout would still append through the original, so pass it by reference.
  Symbol** tail = &first;
  // Names are interned, so comparing pointers is enough to find duplicates.
  std::unordered_set<const InternedName*> names;
};

// Type and tag symbol point at each other, so the type is made first without a tag and linked
// afterwards. Inside a prototype the tag goes into prototype_tags instead of the current tag
// scope.
Type* Declarations::new_tag(TypeKind kind, InternedName* name) {
  Type* type = parser_.records.new_type(kind, nullptr);
  type->tag = parser_.records.new_symbol(prototype_depth > 0 ? prototype_tags : tag_scope, name,
                                         StorageClass::none, type);
  return type;
}

// Reads what follows struct, union or enum and returns the type meant. A tag without a body takes
// any visible tag of the same kind; a tag with a body completes or redefines only one of the
// innermost scope, and otherwise makes a new type that hides the outer one.
Type* Declarations::parse_tag_type(TokenKind keyword, std::uint16_t) {
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  const TypeKind kind = keyword == TokenKind::keyword_struct  ? TypeKind::struct_
                        : keyword == TokenKind::keyword_union ? TypeKind::union_
                                                              : TypeKind::enum_;
  const Token& token = tokens.next_token();
  Type* type = nullptr;
  bool body = false;
  if (token.is(TokenKind::identifier)) {
    InternedName* name = token.name;
    declarator_seen = true;
    Symbol* found = nullptr;
    bool innermost = false;
    // The tags of the prototype come first. A tag found further out while in a prototype is not
    // innermost, so a body there makes a new tag and does not touch the outer one.
    if (prototype_depth > 0) {
      found = find_symbol(name, prototype_tags, nullptr);
      innermost = found != nullptr;
    }
    if (found == nullptr) {
      // The search is split at tag_boundary to learn where the tag was found: a hit in the first
      // part counts as innermost, a hit beyond it does not.
      found = find_symbol(name, tag_scope, tag_boundary);
      innermost = found != nullptr && prototype_depth == 0;
      if (found == nullptr) found = find_symbol(name, tag_boundary, nullptr);
    }
    body = tokens.next_token().is(TokenKind::left_brace);
    if (!body) tokens.unget_token();
    if (found != nullptr) {
      if (found->type->kind != kind) {
        // A tag of another kind in an outer scope is simply hidden. In both cases type stays null
        // and a new tag is made below.
        if (innermost) diagnostics.report("redefined tag type %.*s", length_of(name), name->text.c_str());
      } else if (!body) {
        type = found->type;
      } else if (innermost) {
        // A non-null member list marks a type as defined. After the message the second body goes
        // to a fresh type, so the first definition stays as it was.
        if (found->type->members != nullptr)
          diagnostics.report("redefined tag name %.*s", length_of(name), name->text.c_str());
        else
          type = found->type;  // completed now
      }
    }
    // Reached with null for an unknown name, a different kind, a body that hides an outer tag, or
    // a redefinition.
    if (type == nullptr) type = new_tag(kind, name);
  } else if (token.is(TokenKind::left_brace)) {
    body = true;
    type = parser_.records.new_type(kind, nullptr);
  } else {
    diagnostics.report("incomplete type");
    tokens.unget_token();
    // The caller still gets a usable type after the error, and the token that did not fit is left
    // for it to read.
    return parser_.records.predefined(BasicType::int_);
  }

  if (body) {
    declarator_seen = true;
    if (kind == TypeKind::enum_)
      parse_enum_body(type);
    else
      parse_struct_body(type);
  } else if (kind == TypeKind::enum_ && type->members == nullptr) {
    if (!parser_.options.no_enum_optimization) diagnostics.report("undefined enum type");
    // The base becomes int whether or not the message was given, so an enumeration without
    // enumerators still has an underlying type.
    type->base = parser_.records.predefined(BasicType::int_);
  }
  return type;
}

// Ends the open bit-field unit and adds its bytes to the layout. It must run before the next
// offset is taken and before the final size is read. With no unit open it only resets the state.
// For int a:3 and int b:4, 7 bits are used, so with packing on the unit takes 1 byte.
void Declarations::close_unit(StructLayout& layout) {
  if (layout.unit != TypeKind::void_ && layout.bits_used > 0) {
    std::uint32_t bytes = 0;
    switch (layout.unit) {
      case TypeKind::char_:
        bytes = 1;
        break;
      case TypeKind::short_:
        bytes = 2;
        break;
      case TypeKind::long_:
        bytes = 4;
        break;
      default:
        // Only an int unit has a variable size; char, short and long units take their full 1, 2 or
        // 4 bytes however few bits are used.
        bytes = choose_bitfield_unit(layout.unit_first, layout.bits_used);
        break;
    }
    if (layout.is_union)
      layout.size = std::max(layout.size, bytes);
    else
      layout.offset += bytes;
  }
  layout.unit = TypeKind::void_;
  layout.closing_mark = false;
  layout.bits_used = 0;
  layout.unit_first = nullptr;
}

// Returns the bytes of an int unit and, when it fits in one byte, rewrites the fields already
// placed in it. Each field has a type of its own from place_bits, so changing the kind in place
// affects no other member.
std::uint32_t Declarations::choose_bitfield_unit(Symbol* first_member, unsigned bits_used) {
  if (parser_.options.no_bitfield_packing || bits_used > 8) return 2;
  // Up to 8 bits: the unit shrinks to a char unit, counted from its top
  // with -rb.
  for (Symbol* member = first_member; member != nullptr && is_bitfield_kind(member->type->kind);
       member = member->next) {
    // The walk stops at the member that caused the unit to close: it is already in the list, but
    // still has its declared type and not a bit-field kind.
    member->type->kind = TypeKind::char_bitfield;
    // Reversed offsets were counted from the top of 16 bits. A first field of width 3 got 16 - 0 -
    // 3 = 13, and 13 - 8 = 5 is its place counted from the top of 8.
    if (parser_.options.reverse_bitfields) member->type->bit_offset = static_cast<std::uint8_t>(member->type->bit_offset - 8);
  }
  return 1;
}

// Gives a field its byte offset and bit position, opening a new unit when needed. A null member is
// an unnamed field, which only uses up bits. After int a:10, a field int b:8 would need 18 bits of
// 16, so the unit is closed with 2 bytes and b starts at bit 0 of the next one.
void Declarations::place_bits(StructLayout& layout, Symbol* member, TypeKind unit, unsigned width) {
  const unsigned bits = unit_bits(unit);
  if (layout.unit == TypeKind::void_) {
    layout.unit = unit;
  } else if (layout.unit != unit || layout.closing_mark || layout.bits_used + width > bits) {
    close_unit(layout);
    layout.unit = unit;
  }
  if (member != nullptr) {
    if (layout.unit_first == nullptr) layout.unit_first = member;
    member->value = static_cast<std::int32_t>(layout.is_union ? 0 : layout.offset);
    // The bit-field kinds must stand three codes after their unit kinds in TypeKind; reordering
    // that enumeration breaks this step.
    Type* field = parser_.records.new_type(kind_of_code(code(unit) + 3), nullptr);
    // For width 3 in a char unit with 2 bits used, the offset is 2, or 8 - 2 - 3 = 3 when
    // reversed.
    field->bit_offset = static_cast<std::uint8_t>(parser_.options.reverse_bitfields ? bits - layout.bits_used - width
                                                                                    : layout.bits_used);
    field->bit_width = static_cast<std::uint8_t>(width);
    member->type = field;
  }
  layout.bits_used += width;
}

// Closes any open unit first, so the member begins on the byte after it. There is no padding: a
// 1-byte member followed by a 2-byte one gives offsets 0 and 1 and a size of 3.
void Declarations::place_member(StructLayout& layout, Symbol* member) {
  close_unit(layout);
  member->value = static_cast<std::int32_t>(layout.is_union ? 0 : layout.offset);
  const Type* type = member->type;
  const bool incomplete_aggregate = is_aggregate_kind(type->kind) && type->members == nullptr;
  // An aggregate without members counts as 0 in a union, without asking type_size; in a structure
  // type_size is asked even then.
  const std::uint32_t size = layout.is_union && incomplete_aggregate ? 0 : parser_.types.type_size(type);
  if (layout.is_union)
    layout.size = std::max(layout.size, size);
  else
    layout.offset += size;
}

// Appends a member to the list without placing it; place_member or place_bits must follow to set
// its offset. A duplicate name or an unfit type is reported, but the member is still added.
Symbol* Declarations::add_member(StructLayout& layout, const Symbol& declarator) {
  Diagnostics& diagnostics = parser_.diagnostics;
  Symbol* member = parser_.records.new_symbol(declarator.name, StorageClass::member, declarator.type);
  member->space = declarator.space;
  if (declarator.name != nullptr && !layout.names.insert(declarator.name).second)
    diagnostics.report("redefined member %.*s", length_of(declarator.name), declarator.name->text.c_str());
  const Type* type = declarator.type;
  // The mark is set by parse_struct_body while the body is read, so this catches a structure that
  // contains itself. A pointer to it is no aggregate and passes.
  if (is_aggregate_kind(type->kind) && type->tag != nullptr && type->tag->flags == mark::BEING_DEFINED)
    diagnostics.report("embedded usage of tag name %.*s", length_of(type->tag->name), type->tag->name->text.c_str());
  else if (type->is(TypeKind::enum_) && type->members == nullptr)
    diagnostics.report("incomplete enum type");
  *layout.tail = member;
  layout.tail = &member->next;
  return member;
}

// Copies the named members of an anonymous aggregate into the enclosing list, right after the
// anonymous member itself. The aggregate must be placed already, since its offset is added to each
// copy.
void Declarations::take_over_members(StructLayout& layout, Symbol* anonymous) {
  const Type* type = anonymous->type;
  const bool from_union = type->is(TypeKind::union_);
  for (const Symbol* member = type->members; member != nullptr; member = member->next) {
    // Nothing is lost by skipping unnamed members: the names inside a nested anonymous aggregate
    // were copied into this list when its own body was parsed.
    if (member->name == nullptr) continue;
    if (!layout.names.insert(member->name).second)
      parser_.diagnostics.report("redefined anonymous member %.*s", length_of(member->name),
                                 member->name->text.c_str());
    Symbol* copy = parser_.records.new_symbol(member->name, StorageClass::member, member->type);
    copy->space = anonymous->space;
    // A member at offset 2 of an aggregate placed at offset 4 gets offset 6.
    copy->value = member->value + anonymous->value;
    copy->flags = member->flags;
    if (from_union && member != type->members) copy->flags |= mark::LATER_UNION_MEMBER;
    *layout.tail = copy;
    layout.tail = &copy->next;
  }
}

// Parses the members after the opening brace, which the caller has read, up to the closing one.
// Size and members are stored only at the end, so until then the type counts as incomplete.
void Declarations::parse_struct_body(Type* structure) {
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  const ParserOptions& options = parser_.options;
  StructLayout layout;
  layout.type = structure;
  layout.is_union = structure->is(TypeKind::union_);
  Symbol* tag = structure->tag;
  if (tag != nullptr) tag->flags = mark::BEING_DEFINED;

  Symbol record{};
  while (parse_decl_specifiers(record, ClassList::none)) {
    if (record.storage != StorageClass::none) diagnostics.report("unexpected storage class");
    bool implicit_reported = false;
    for (;;) {
      // Each declarator starts from a fresh copy of the specifiers, so in "int *a, b;" the pointer
      // of a does not reach b.
      Symbol declarator = record;
      const bool found = parse_declarator(declarator);
      const bool named = declarator.name != nullptr;
      if (named && implicit_int && options.extra_checks && !implicit_reported) {
        diagnostics.report("W5implicit int type in struct/union declaration");
        implicit_reported = true;
      }
      if (tokens.next_token().is(TokenKind::colon)) {
        // A bit-field, named or not.
        if (options.check_signed_bitfields && (specifier_bits & 0x40) != 0) {
          diagnostics.report("signed bitfield not supported");
          // Cleared so that further bit-fields of the same declaration do not repeat the message.
          specifier_bits &= static_cast<std::uint16_t>(~0x40);
        }
        const ConstantValue width = parser_.expressions.parse_constant_expression(ConstantMode::required);
        const TypeKind unit = unit_of(integer_type_of(declarator.type)->kind);
        if (unit == TypeKind::void_) {
          diagnostics.report("invalid bitfield type");
        } else {
          const unsigned maximum = unit == TypeKind::int_ ? 8 * scalar_size(TypeKind::int_) : unit_bits(unit);
          std::int64_t bits = width.value;
          if (bits < 0 || bits > static_cast<std::int64_t>(maximum)) {
            diagnostics.report("invalid bitfield size");
            // A negative or too large width is replaced by the maximum, and the field is still
            // laid out.
            bits = maximum;
          }
          // With int a:3, int :0 and int b:2 the zero width sets the closing mark; b then closes
          // the unit of a, which takes 1 byte with packing on, and starts at bit 0 of byte 1.
          if (bits == 0) {
            if (named) {
              diagnostics.report("invalid bitfield size");
            } else if (layout.unit != TypeKind::void_) {
              // An unnamed zero width closes the open unit; an empty one
              // is dropped.
              if (layout.bits_used > 0)
                layout.closing_mark = true;
              else
                layout.unit = TypeKind::void_;
            }
          } else {
            Symbol* member = named ? add_member(layout, declarator) : nullptr;
            place_bits(layout, member, unit, static_cast<unsigned>(bits));
          }
        }
      } else {
        tokens.unget_token();
        const Type* type = declarator.type;
        if (!found) {
          // No declarator at all: an anonymous structure or union member.
          if (!options.strict_ansi && is_aggregate_kind(type->kind)) {
            // The order of these three calls matters: the member must exist to be placed, and its
            // offset must be known before its members are taken over.
            Symbol* anonymous = add_member(layout, declarator);
            place_member(layout, anonymous);
            take_over_members(layout, anonymous);
          } else {
            diagnostics.report("missing member name");
          }
        } else if (!named) {
          diagnostics.report("missing member name");
        } else if (type->is(TypeKind::function)) {
          diagnostics.report("invalid function member");
        } else {
          Symbol* member = add_member(layout, declarator);
          // A member of bit type is a one-bit field in a char unit.
          if (type->is(TypeKind::bit)) {
            place_bits(layout, member, TypeKind::char_, 1);
            // place_bits has just given the member a new type, so the flag is set on that one and
            // not on the declared bit type.
            member->type->boolean = true;
          } else {
            place_member(layout, member);
          }
        }
      }
      if (!tokens.next_token().is(TokenKind::comma)) {
        tokens.unget_token();
        break;
      }
    }
    if (!tokens.next_token().is(TokenKind::semicolon)) {
      diagnostics.report("missing ; in member definition");
      tokens.unget_token();
    }
  }
  if (!tokens.next_token().is(TokenKind::right_brace)) {
    diagnostics.report("missing } in struct/union definition");
    tokens.unget_token();
  }
  if (layout.first == nullptr) diagnostics.report("missing member declaration");
  // The last unit has not been counted yet. A char followed by int f:4 has offset 1 here and 2
  // after the call, with packing on.
  close_unit(layout);
  structure->size = layout.is_union ? layout.size : layout.offset;
  // An empty body leaves this null, so the type still counts as not defined.
  structure->members = layout.first;
  if (tag != nullptr) tag->flags = 0;
}

}  // namespace parser
