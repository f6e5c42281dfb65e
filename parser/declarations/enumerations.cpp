// Enumeration bodies: the enumerators with their values, and the smallest
// integer type that holds them all.
#include "parser/declarations/declarations.h"
#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {

// A constant's value as its type reads it: unsigned types are never
// negative.
std::int64_t value_of(const ConstantValue& constant) {
  // 0xFFFFFFFF of an unsigned type reads as 4294967295 here, not as -1, which steers the choice of
  // base type to unsigned_long.
  if (constant.type != nullptr && is_unsigned_kind(constant.type->kind))
    return static_cast<std::uint32_t>(constant.value);
  return constant.value;
}

}  // namespace

// Each constant is put into the current scope and also chained through next_enumerator in source
// order; the minimum and maximum pick the base type once the list is read.
void Declarations::parse_enum_body(Type* enumeration) {
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  RecordPools& records = parser_.records;
  const ParserOptions& options = parser_.options;
  const bool in_prototype = prototype_depth > 0;
  Symbol*& scope = in_prototype ? prototype_constants : ordinary_scope;
  // Inside a prototype the whole list of its own constants is searched for a duplicate; elsewhere
  // the innermost scope is the limit.
  Symbol* const stop = in_prototype ? nullptr : scope_boundary;

  // Values in 64 bits: an unsigned long enumerator stays positive.
  std::int64_t running = 0;
  // Both start at 0, so 0 lies inside the range: {A = -5} gives -5 to 0 and char_.
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;
  Symbol* first = nullptr;
  Symbol* last = nullptr;
  bool after_comma = false;
  for (;;) {
    const Token& token = tokens.next_token();
    if (!token.is(TokenKind::identifier)) {
      const bool trailing_comma = options.c99 && after_comma && token.is(TokenKind::right_brace);
      tokens.unget_token();
      if (!trailing_comma) diagnostics.report("missing enumeration member");
      break;
    }
    InternedName* name = token.name;
    if (find_symbol(name, scope, stop) != nullptr)
      diagnostics.report("redeclared enum member %.*s", static_cast<int>(name->text.size()), name->text.c_str());
    if (tokens.next_token().is(TokenKind::assign)) {
      // Later names count on from here: {A = 5, B} makes B 6.
      running = value_of(parser_.expressions.parse_constant_expression(ConstantMode::required));
    } else {
      tokens.unget_token();
    }
    // Declared after its value: the name means an outer one there.
    Symbol* constant = records.new_symbol(scope, name, StorageClass::enum_constant,
                                          records.predefined(BasicType::int_));
    constant->flags = mark::USED | mark::DECLARED;
    // The constant keeps the low 32 bits while running stays wide: 4294967295 is stored as -1 but
    // still raises maximum.
    constant->value = static_cast<std::int32_t>(static_cast<std::uint32_t>(running));
    (last == nullptr ? first : last->next_enumerator) = constant;
    last = constant;
    if (running < minimum)
      minimum = running;
    else if (running > maximum)
      maximum = running;
    ++running;
    if (!tokens.next_token().is(TokenKind::comma)) {
      tokens.unget_token();
      break;
    }
    after_comma = true;
  }
  if (!tokens.next_token().is(TokenKind::right_brace)) {
    diagnostics.report("missing } in enum definition");
    tokens.unget_token();
  }

  BasicType choice;
  if (minimum < 0) {
    // {A = -1, B = 200} fails this test on B and gets short_; {A = 200} alone gets unsigned_char,
    // and {A = 300} unsigned_short.
    if (minimum >= -128 && maximum < 128)
      choice = BasicType::char_;
    else if (minimum < -32768 || maximum > 32767)
      choice = BasicType::long_;
    else
      choice = BasicType::short_;
  } else {
    if (maximum < 256)
      choice = BasicType::unsigned_char;
    else if (maximum >= 65536)
      choice = BasicType::unsigned_long;
    else
      choice = BasicType::unsigned_short;
  }
  if (options.no_enum_optimization) {
    // int is taken as 16 bits: {A = 40000} chose unsigned_short but exceeds 32767, so it is
    // reported. The type becomes int_ regardless.
    if (choice == BasicType::long_ || choice == BasicType::unsigned_long ||
        (choice == BasicType::unsigned_short && maximum >= 32768))
      diagnostics.report("enum value out of int range");
    choice = BasicType::int_;
  }
  Type* integer = records.predefined(choice);
  enumeration->base = integer;
  enumeration->members = first;
  // The constants carried int while the list was being read, since the base type depends on the
  // last value too.
  for (Symbol* constant = first; constant != nullptr; constant = constant->next_enumerator) constant->type = integer;
  if (last != nullptr) last->flags |= mark::LAST_ENUMERATOR;
}

}  // namespace parser
