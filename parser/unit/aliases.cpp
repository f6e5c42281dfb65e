// Located objects and aliases: a declarator followed by "@" and an address
// or the name of another located object.
#include "parser/parser.h"
#include "parser/unit/external_declarations.h"

namespace parser {

// Runs after hand_on has read the "@". On success the symbol becomes located and its value holds
// the address, or a bit position for a bit object. The error returns leave storage, space and
// value as they were and write nothing.
void ExternalDeclarations::parse_alias(Symbol& symbol, std::uint16_t declared_space) {
  Diagnostics& diagnostics = parser_.diagnostics;
  Expressions& expressions = parser_.expressions;
  TokenStream& tokens = parser_.tokens;
  const int length = symbol.name != nullptr ? static_cast<int>(symbol.name->text.size()) : 0;
  // The message does not end the call, so the expression after "@" is still read.
  if (symbol.has(mark::USED))
    diagnostics.report("redefined alias %.*s", length, symbol.name != nullptr ? symbol.name->text.c_str() : "");

  ExprNode* expression = expressions.parse_assignment_expression();
  if (expression == nullptr) {
    diagnostics.report("bad alias expression");
    return;
  }
  std::uint32_t address = 0;
  if (Expressions::is_int_constant(expression)) {
    address = static_cast<std::uint32_t>(expression->value);
  } else {
    // Folding reduces a sum such as another located name plus 3 to a single leaf; whatever remains
    // a tree is no usable address.
    expressions.fold_expression(expression);
    if (!expression->is_leaf()) {
      diagnostics.report("bad alias expression");
      return;
    }
    if (expression->has_leaf(leaf::NAMED)) {
      const Symbol* other = expression->symbol;
      if (other == nullptr || other->storage != StorageClass::located) {
        diagnostics.report("bad alias expression");
        return;
      }
      // With the other object at 0x5000 and an offset of 3, the address is 0x5003.
      address = static_cast<std::uint32_t>(other->value) + static_cast<std::uint32_t>(expression->value);
    } else if (!Expressions::is_int_constant(expression)) {
      // A string literal or the contents of an address: the value is kept,
      // the object stays what it was.
      symbol.value = expression->value;
      return;
    } else {
      address = static_cast<std::uint32_t>(expression->value);
    }
  }

  symbol.storage = StorageClass::located;
  const bool bit_object = symbol.type != nullptr && symbol.type->is(TypeKind::bit);
  std::uint32_t value = address;
  if (bit_object) {
    // Address 0x5000 with bit 3 becomes 0x5000 * 8 + 3 = 0x28003. Without a colon the number stays
    // unscaled, which suits an alias of another located bit, whose value is scaled already.
    if (tokens.next_token().is(TokenKind::colon)) {
      const ConstantValue bit = expressions.parse_constant_expression(ConstantMode::required);
      if (bit.value < 0 || bit.value > 7)
        diagnostics.report("bad bit number");
      else
        value = address * 8 + static_cast<std::uint32_t>(bit.value);
    } else {
      tokens.unget_token();
    }
  } else if (symbol.type != nullptr && !symbol.type->is(TypeKind::function)) {
    // The address decides the space a located object is reached in.
    if (address <= 0xFF) {
      // The declared word is tested because the symbol's own word may already contain defaults. A
      // memory modifier written in the source wins over @tiny.
      if ((declared_space & space::MEMORY) == 0)
        symbol.space = static_cast<std::uint16_t>((symbol.space & ~space::MEMORY) | space::TINY);
    } else if (address > 0xFFFF) {
      // Two bytes cannot hold such an address, so @far replaces even a written modifier.
      symbol.space = static_cast<std::uint16_t>((symbol.space & ~space::MEMORY) | space::FAR);
    } else if ((symbol.space & space::MEMORY) == space::TINY) {
      // A one-byte @tiny address cannot reach beyond 0xFF, so the memory part is cleared.
      symbol.space = static_cast<std::uint16_t>(symbol.space & ~space::MEMORY);
    }
  }
  symbol.value = static_cast<std::int32_t>(value);

  IrWriter& writer = parser_.ir;
  writer.write_space_declarations();
  // Storage, space and value must be final by now, since the head is written from the symbol.
  writer.write_data_head(symbol);
}

}  // namespace parser
