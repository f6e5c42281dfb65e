/*
 * Answers questions about types by following the base links from a type to what it points to,
 * contains or returns. An enumeration is replaced by its integer type before its kind decides
 * anything, so the two compare and measure alike. The sizes rest on scalar_size and pointer_size,
 * with type_size adding messages to what quiet_size computes. same_type and same_parameters call
 * each other for function types, and assignable_types ends in same_type once its own pointer rules
 * are met. common_type promotes both operands before it compares ranks. The types passed in are
 * read and not changed.
 */
#include "parser/types/type_rules.h"

#include "parser/parser.h"

namespace parser {

// A bit-field kind gives the size of its storage unit, not its width: a 3-bit int field gives 2.
// The width is value_width's concern.
unsigned scalar_size(TypeKind kind) {
  switch (kind) {
    case TypeKind::bit:
    case TypeKind::char_:
    case TypeKind::unsigned_char:
    case TypeKind::char_bitfield:
      return 1;
    case TypeKind::short_:
    case TypeKind::unsigned_short:
    case TypeKind::short_bitfield:
    case TypeKind::int_:
    case TypeKind::unsigned_int:
    case TypeKind::int_bitfield:
    case TypeKind::pointer:
      return 2;
    case TypeKind::long_:
    case TypeKind::unsigned_long:
    case TypeKind::long_bitfield:
    case TypeKind::float_:
    case TypeKind::double_:
      return 4;
    default:
      return 0;
  }
}

// The mask drops the qualifier and code bits, so a pointer to const is as large as a pointer to
// the same thing without const.
unsigned pointer_size(std::uint16_t pointee_space) {
  switch (pointee_space & space::MEMORY) {
    case space::TINY:
      return 1;
    case space::FAR:
      return 3;
    default:
      return 2;
  }
}

// The type must not be null. The bit-field test comes first because quiet_size knows only the
// storage unit: a 3-bit int field gives 3 here, not 16.
unsigned value_width(const Type* type) {
  type = integer_type_of(type);
  if (is_bitfield_kind(type->kind)) return type->bit_width;
  // The bit type takes a whole byte in scalar_size, so without this line its width would come out
  // as 8.
  if (type->is(TypeKind::bit)) return 1;
  return 8 * TypeRules::quiet_size(type);
}

std::uint32_t TypeRules::quiet_size(const Type* type) {
  type = integer_type_of(type);
  switch (type->kind) {
    case TypeKind::pointer:
      return pointer_size(type->pointee_space);
    case TypeKind::array:
      // Nested arrays multiply level by level: int [3][4] gives 3 * (4 * 2) = 24. A dimension
      // still open is 0 and makes the whole size 0.
      return type->base == nullptr ? 0 : quiet_size(type->base) * type->dimension;
    case TypeKind::struct_:
    case TypeKind::union_:
      // The member list, not the size field, tells whether a structure is complete.
      return type->members == nullptr ? 0 : type->size;
    case TypeKind::enum_:
      return 2;  // an enumeration whose integer type is not chosen yet: int
    default:
      return scalar_size(type->kind);
  }
}

std::uint32_t TypeRules::type_size(const Type* type) {
  Diagnostics& diagnostics = parser_.diagnostics;
  // The test runs before integer_type_of replaces the type, because the enumeration's own member
  // list is needed for it. The message does not stop the call: the size of the integer type, or 2
  // without one, is still returned.
  if (type->is(TypeKind::enum_)) {
    if (type->members == nullptr && !parser_.options.no_enum_optimization) diagnostics.report("enum size unknown");
    type = integer_type_of(type);
  }
  switch (type->kind) {
    case TypeKind::array:
      if (type->dimension == 0) {
        diagnostics.report("array size unknown");
        return 0;
      }
      // Sizes are 32-bit on the target; an absurd array wraps rather than
      // overflowing on the host.
      return type_size(type->base) * type->dimension;
    case TypeKind::struct_:
    case TypeKind::union_:
      if (type->members == nullptr) {
        diagnostics.report("struct/union size unknown");
        return 0;
      }
      return type->size;
    default:
      break;
  }
  // Scalars, pointers and enumerations without an integer type arrive here, along with functions
  // and void, whose size of 0 leads to the message.
  const std::uint32_t size = quiet_size(type);
  if (size == 0) diagnostics.report("size unknown");
  return size;
}

// The first parameter speaks for the whole list: an empty "()" has no parameter record, and an
// identifier list has records without types.
bool TypeRules::has_prototype(const Type* function) {
  return function->parameters != nullptr && function->parameters->type != nullptr;
}

// "(void)" is stored as a void record followed by exactly one closing record, so a void record
// standing alone does not match.
bool TypeRules::has_void_parameter_list(const Type* function) {
  const Symbol* first = function->parameters;
  return first != nullptr && first->type != nullptr && first->type->is(TypeKind::void_) && first->next != nullptr &&
         first->next->next == nullptr;
}

namespace {

// The parameters of a prototype before its terminator (or before a "void"
// parameter); nothing when it is variadic.
int fixed_parameter_count(const Type* function, bool& variadic) {
  int count = 0;
  const Symbol* parameter = function->parameters;
  for (; parameter != nullptr; parameter = parameter->next) {
    if (parameter->type != nullptr && parameter->type->is(TypeKind::void_)) break;
    ++count;
  }
  // Reaching the end of the list without meeting a void record marks the function as variadic.
  // Records int, char, void give 2 and false; a lone int record gives 1 and true.
  variadic = parameter == nullptr;
  return count;
}

int list_length(const Symbol* parameter) {
  int count = 0;
  for (; parameter != nullptr; parameter = parameter->next) ++count;
  return count;
}

bool points_to_void(const Type* type) { return type->base != nullptr && type->base->is(TypeKind::void_); }

}  // namespace

bool TypeRules::same_parameters(const Type* first, const Type* second) {
  const bool first_typed = has_prototype(first);
  const bool second_typed = has_prototype(second);
  if (first_typed && second_typed) {
    const Symbol* a = first->parameters;
    const Symbol* b = second->parameters;
    // The closing void records are compared like parameters. Against a variadic list, which has
    // none, one walk ends earlier than the other and the final test fails.
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
      const Type* ta = a->type;
      const Type* tb = b->type;
      if (ta->is(TypeKind::pointer) && tb->is(TypeKind::pointer)) {
        if (parser_.options.strict_ansi &&
            (ta->pointee_space & space::QUALIFIERS) != (tb->pointee_space & space::QUALIFIERS))
          return false;
        // A pointer to void on either side matches any other pointer parameter.
        if (points_to_void(ta) || points_to_void(tb)) continue;
      }
      if (!same_type(ta, tb)) return false;
    }
    return a == nullptr && b == nullptr;
  }
  if (!first_typed && !second_typed) return true;
  // One side has a prototype: it must not be variadic, and an identifier
  // list on the other side must have as many names.
  const Type* prototype = first_typed ? first : second;
  const Type* other = first_typed ? second : first;
  bool variadic = false;
  const int fixed = fixed_parameter_count(prototype, variadic);
  if (variadic) return false;
  // A prototype (int, char) agrees with f() and with f(a, b), but not with f(a).
  return other->parameters == nullptr || list_length(other->parameters) == fixed;
}

// Compares level by level until both chains end together. For a function the parameters are
// compared at its own level and the return type at the next one. Two null types count as
// identical.
bool TypeRules::same_type(const Type* first, const Type* second) {
  while (first != nullptr) {
    if (second == nullptr) return false;
    first = integer_type_of(first);
    second = integer_type_of(second);
    if (first->kind != second->kind) return false;
    switch (first->kind) {
      case TypeKind::struct_:
      case TypeKind::union_:
        // Two different complete structures are never identical; two
        // incomplete ones are.
        if (first != second && first->members != second->members) return false;
        break;
      case TypeKind::pointer:
        // Only the memory part of the space word counts here; differing qualifiers are left to the
        // callers that care about them.
        if (space::memory_of(first->pointee_space) != space::memory_of(second->pointee_space)) return false;
        break;
      case TypeKind::array:
        // An open dimension matches any other: int [] agrees with int [5], while int [4] and int
        // [5] differ.
        if (first->dimension != 0 && second->dimension != 0 && first->dimension != second->dimension) return false;
        break;
      case TypeKind::function:
        if (!same_parameters(first, second)) return false;
        break;
      default:
        break;
    }
    first = first->base;
    second = second->base;
  }
  return second == nullptr;
}

bool TypeRules::assignable_types(const Type* target, const Type* source) {
  target = integer_type_of(target);
  source = integer_type_of(source);
  if (is_aggregate_kind(target->kind)) return same_type(target, source);
  if (target->is(TypeKind::bit)) return !is_aggregate_kind(source->kind);
  if (!target->is(TypeKind::pointer))
    return !source->is(TypeKind::pointer) && !is_aggregate_kind(source->kind);
  // Only types are seen here, so an integer source is refused for a pointer target even if its
  // value is a constant zero.
  if (!source->is(TypeKind::pointer)) return false;

  const std::uint16_t to = target->pointee_space;
  const std::uint16_t from = source->pointee_space;
  // @tiny < @near < @far: the target must reach at least as far.
  if (space::memory_of(to) < space::memory_of(from)) return false;
  if ((from & space::CODE) != 0) {
    // Code pointers: far and near code are called differently.
    if ((space::memory_of(to) == space::FAR) != (space::memory_of(from) == space::FAR)) return false;
    // Two code pointers that differ in the NOSTACK bit are accepted only if the source points to a
    // function declared "(void)", one that takes no arguments.
    if ((to & space::CODE) != 0 && (to & space::NOSTACK) != (from & space::NOSTACK)) {
      const Type* function = source->base;
      if (function == nullptr || !function->is(TypeKind::function) || !has_void_parameter_list(function))
        return false;
    }
  }
  // Qualifiers may be gained but not lost: int * goes into const int *, the reverse is refused.
  if (parser_.options.strict_ansi && (from & space::QUALIFIERS & ~to) != 0) return false;
  const Type* to_base = target->base;
  const Type* from_base = source->base;
  // Inner pointers need exactly the same memory space, unlike the outermost one. They lie in
  // memory with their own size, for example 2 or 3 bytes, and storing the outer pointer cannot
  // convert them.
  while (to_base != nullptr && from_base != nullptr && to_base->is(TypeKind::pointer) &&
         from_base->is(TypeKind::pointer)) {
    if (space::memory_of(to_base->pointee_space) != space::memory_of(from_base->pointee_space)) return false;
    to_base = to_base->base;
    from_base = from_base->base;
  }
  if (to_base == nullptr || from_base == nullptr) return to_base == from_base;
  // The chains may differ in depth if one has reached void, so an int ** can be stored into a void
  // *.
  return to_base->is(TypeKind::void_) || from_base->is(TypeKind::void_) || same_type(to_base, from_base);
}

Type* TypeRules::promote_type(Type* type, bool argument) {
  RecordPools& records = parser_.records;
  type = integer_type_of(type);
  switch (type->kind) {
    case TypeKind::bit:
    case TypeKind::char_:
    case TypeKind::unsigned_char:
    case TypeKind::short_:
      return records.predefined(BasicType::int_);
    // An unsigned short has 16 bits like int, so int could not hold its upper half of values.
    case TypeKind::unsigned_short:
      return records.predefined(BasicType::unsigned_int);
    case TypeKind::char_bitfield:
    case TypeKind::short_bitfield:
    case TypeKind::int_bitfield:
      // One rule for every bit-field that fits 16 bits: int holds all of
      // its values up to 15 bits wide; a 16-bit field needs unsigned int.
      return records.predefined(type->bit_width <= 15 ? BasicType::int_ : BasicType::unsigned_int);
    case TypeKind::long_bitfield:
      return records.predefined(BasicType::unsigned_long);
    case TypeKind::pointer:
      if (argument && (type->pointee_space & space::MEMORY) == space::TINY)
        return records.predefined(BasicType::unsigned_int);
      return type;
    default:
      return type;
  }
}

// The numeric order of the TypeKind codes is the ranking, so moving an enumerator changes the
// result of mixed arithmetic. Kinds of equal rank, such as int and short, give false both ways
// round.
bool TypeRules::lower_rank(TypeKind first, TypeKind second) {
  // int ranks as short, unsigned int as unsigned short.
  const auto rank = [](TypeKind kind) {
    if (kind == TypeKind::int_) return code(TypeKind::short_);
    if (kind == TypeKind::unsigned_int) return code(TypeKind::unsigned_short);
    return code(kind);
  };
  return rank(second) < rank(first);
}

Type* TypeRules::common_type(Type* left, Type* right) {
  left = promote_type(left);
  right = promote_type(right);
  // On equal ranks the right operand's promoted type is returned.
  return lower_rank(left->kind, right->kind) ? left : right;
}

}  // namespace parser
