// Space modifiers and the default spaces.
#include <array>

#include "parser/parser.h"
#include "parser/stages.h"
#include "parser/types/spaces.h"

namespace parser {

namespace {

struct BuiltInModifier {
  std::string_view name;
  std::uint16_t bits;
};

// The parser's own modifiers, in the order they are made. Columns: name,
// space bits. A user modifier takes the bit below the newest one's.
constexpr std::array<BuiltInModifier, 6> BUILT_IN_MODIFIERS{{
    {"tiny", space::TINY},
    {"near", space::NEAR},
    {"far", space::FAR},
    {"nostack", space::NOSTACK},
    {"inline", space::INLINE},
    {"packed", space::PACKED},
}};

}  // namespace

DefaultClass default_class_of(StorageClass storage) {
  switch (storage) {
    case StorageClass::static_:
      return DefaultClass::static_;
    case StorageClass::auto_:
    case StorageClass::register_:
    case StorageClass::parameter:
    case StorageClass::register_parameter:
      return DefaultClass::local;
    case StorageClass::pointer:
      return DefaultClass::pointee;
    default:
      return DefaultClass::external;
  }
}

void SpaceModel::init_space_modifiers() {
  for (const BuiltInModifier& modifier : BUILT_IN_MODIFIERS) {
    Symbol* symbol = parser_.records.new_symbol(space_modifier_list, &parser_.names.intern_name(modifier.name),
                                                StorageClass::none, nullptr);
    symbol->space = modifier.bits;
    symbol->flags = mark::DECLARED;
  }
  parser_.records.predefined(BasicType::double_)->kind = TypeKind::float_;
}

void SpaceModel::parse_space_modifier(std::uint16_t& word) {
  TokenStream& tokens = parser_.tokens;
  const Token& token = tokens.next_token();
  if (token.is(TokenKind::keyword_inline)) {
    word |= space::INLINE;
    return;
  }
  if (!token.is(TokenKind::identifier)) {
    tokens.unget_token();
    parser_.diagnostics.report("bad space modifier");
    return;
  }
  for (const Symbol* modifier = space_modifier_list; modifier != nullptr; modifier = modifier->next) {
    if (modifier->name != token.name) continue;
    if ((modifier->space & space::MEMORY) != 0 && (word & space::MEMORY) != 0) {
      parser_.diagnostics.report("ambiguous space modifier");
      return;
    }
    word |= modifier->space;
    return;
  }
  // A new user modifier. Once the bits run out it stays in the list with
  // none, so later uses add nothing and report nothing.
  const auto bits =
      static_cast<std::uint16_t>(space_modifier_list == nullptr ? 0x80 : space_modifier_list->space >> 1);
  Symbol* modifier = parser_.records.new_symbol(space_modifier_list, token.name, StorageClass::none, nullptr);
  modifier->space = bits;
  if (bits == 0) {
    parser_.diagnostics.report("too many space modifiers");
    return;
  }
  word |= bits;
}

void SpaceModel::apply_model_option(unsigned value) {
  if ((value & 0xFF) != 0) function_table_.fill(static_cast<std::uint16_t>((value & 0xFF) << 8));
  if (value >= 0x100) data_table_.fill(static_cast<std::uint16_t>(value & 0xFF00));
}

const DefaultSpaceTable& SpaceModel::const_table() const {
  switch (const_table_) {
    case ConstTable::data:
      return data_table_;
    case ConstTable::function:
      return function_table_;
    case ConstTable::separate:
      break;
  }
  return separate_const_table_;
}

std::uint16_t SpaceModel::apply_default_space(std::uint16_t word, StorageClass storage, TypeKind kind) const {
  const bool local = storage == StorageClass::auto_ || storage == StorageClass::parameter;
  const DefaultSpaceTable& table = kind == TypeKind::function                ? function_table_
                                   : (word & space::CONST) != 0 && !local ? const_table()
                                                                          : data_table_;
  const std::uint16_t entry = table[static_cast<std::size_t>(default_class_of(storage))];
  if ((word & space::MEMORY) == 0) {
    // Locals of a function that uses the stack stay without space while
    // functions default to @nostack.
    const bool stack_locals = local && (function_table_[0] & space::NOSTACK) != 0 &&
                              (current_function_space & space::NOSTACK) == 0;
    if (!stack_locals) word |= entry & space::MEMORY;
  }
  // Explicit @nostack or user modifiers keep every other default out.
  if ((word & (space::NOSTACK | space::USER)) == 0) word |= entry & ~space::MEMORY;
  return word;
}

// The space modifiers are registered once the source and the "-h" files
// are open. From then on the placement pragmas are carried out, and "#if"
// operands see the enumeration constants that the ordinary scope knows.
void register_space_modifiers(Parser& parser) {
  if (parser.options.model != 0) parser.spaces.apply_model_option(static_cast<unsigned>(parser.options.model));
  parser.spaces.init_space_modifiers();
  parser.preprocessor.placement_pragmas = &parser.spaces;
  parser.preprocessor.enumeration_value = [&parser](std::string_view name) -> std::optional<std::int32_t> {
    const Symbol* constant = parser.declarations.enumeration_constant(parser.names.intern_name(name));
    if (constant == nullptr) return std::nullopt;
    return constant->value;
  };
}

}  // namespace parser
