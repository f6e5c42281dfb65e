// The type questions of the declaration and expression parsers: the size
// of a type on the STM8, identity, assignability, integer promotion and the
// common type of two arithmetic operands. Pointer sizes follow from the
// memory space of what they point to, and the @tiny, @near and @far
// spaces take part in identity and assignability.
#pragma once

#include <cstdint>

#include "parser/records/records.h"

namespace parser {

struct Parser;

// An enumeration counts as its integer type everywhere.
inline const Type* integer_type_of(const Type* type) {
  return type != nullptr && type->is(TypeKind::enum_) && type->base != nullptr ? type->base : type;
}
inline Type* integer_type_of(Type* type) {
  return type != nullptr && type->is(TypeKind::enum_) && type->base != nullptr ? type->base : type;
}

// The size of a scalar kind in bytes, 0 for the kinds that have none of
// their own (aggregates, arrays, functions, void). Pointers are 2 here;
// their real size depends on the space of what they point to.
unsigned scalar_size(TypeKind kind);

// The size of a pointer to something in the space word: 1 @tiny, 3 @far,
// else 2.
unsigned pointer_size(std::uint16_t pointee_space);

// The bits of a value of the type: a bit-field's width, 1 for the bit type,
// else 8 times its size (0 for types without a size).
unsigned value_width(const Type* type);

class TypeRules {
 public:
  explicit TypeRules(Parser& parser) : parser_(parser) {}

  // Bytes; 0 after a message for a type without a size.
  std::uint32_t type_size(const Type* type);
  // The size without messages (0 for types without a size).
  static std::uint32_t quiet_size(const Type* type);
  // Structurally identical.
  bool same_type(const Type* first, const Type* second);
  // May a value of the source type be stored into the target type.
  bool assignable_types(const Type* target, const Type* source);
  // Integer promotion. The argument flag widens a pointer to @tiny to
  // unsigned int; arguments are never promoted, so nothing asks for it.
  Type* promote_type(Type* type, bool argument = false);
  // True when the second kind ranks strictly below the first.
  static bool lower_rank(TypeKind first, TypeKind second);
  // The common type of two arithmetic operands: both promoted, the left
  // one's when the right one ranks lower, else the right one's.
  Type* common_type(Type* left, Type* right);

  // A function type whose parameter list is exactly "(void)".
  static bool has_void_parameter_list(const Type* function);
  // A function type with a prototype (parameters with types).
  static bool has_prototype(const Type* function);

 private:
  bool same_parameters(const Type* first, const Type* second);

  Parser& parser_;
};

}  // namespace parser
