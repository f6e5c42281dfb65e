// The frame of a function: each block places its locals below the ones of
// the blocks around it, the most used nearest to the frame base, and gives
// the bytes back at its end, so sibling blocks share them.
#include <algorithm>

#include "parser/initialisers/data_output.h"
#include "parser/lowering/lowering.h"
#include "parser/parser.h"

namespace parser {

namespace {

bool is_parameter(const Symbol* symbol) {
  return symbol->storage == StorageClass::parameter || symbol->storage == StorageClass::register_parameter;
}

// The classes of objects that lowering places, writes or drops; typedef
// names and enumeration constants of a block are left as they are.
bool is_object_class(StorageClass storage) {
  switch (storage) {
    case StorageClass::auto_:
    case StorageClass::register_:
    case StorageClass::parameter:
    case StorageClass::register_parameter:
    case StorageClass::static_:
    case StorageClass::extern_:
    case StorageClass::none:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Lowering::make_automatic(Symbol& symbol) { symbol.storage = StorageClass::auto_; }

std::vector<Symbol*> Lowering::order_locals_by_use(const StmtNode* block) const {
  // The block holds its symbols newest first; they are placed in the order
  // of declaration, and a stable sort keeps that order among equal counts.
  std::vector<Symbol*> symbols;
  for (Symbol* symbol = block->locals; symbol != nullptr; symbol = symbol->next) symbols.push_back(symbol);
  std::reverse(symbols.begin(), symbols.end());
  if (parser_.options.keep_local_order == 0)
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const Symbol* a, const Symbol* b) { return a->use_count > b->use_count; });
  return symbols;
}

void Lowering::lower_block(StmtNode* block) {
  const std::int32_t saved_offset = local_offset;
  place_locals(block);
  for (StmtNode* statement = block->body; statement != nullptr; statement = statement->next)
    if ((statement->flags & stmt::SKIPPED) == 0) lower_statement(statement);
  local_offset = saved_offset;
}

void Lowering::place_locals(StmtNode* block) {
  const bool pack_bits = parser_.options.pack_bit_variables != 0;
  std::vector<Symbol*> order = order_locals_by_use(block);
  // The open group of packed bit locals: its first member and how many
  // bits it holds.
  Symbol* group = nullptr;
  unsigned group_bits = 0;
  std::vector<Symbol*> sharing;

  for (Symbol* symbol : order) {
    if (!symbol->has(mark::DECLARED)) {
      const InternedName* name = symbol->name;
      Token place;
      place.line = symbol->first_line;
      place.column = symbol->first_column;
      place.length = name != nullptr ? static_cast<int>(name->text.size()) : 0;
      const TokenStream::MessagePlace at(parser_.tokens, place);
      parser_.diagnostics.report("%.*s undefined", place.length, name != nullptr ? name->text.c_str() : "");
      symbol->flags |= mark::LOWERED;
      continue;
    }
    const bool placed_class = is_object_class(symbol->storage);
    if (placed_class && ((!symbol->has(mark::USED) && !symbol->has(mark::PASSED_IN_REGISTER)) ||
                         symbol->has(mark::INLINE_BOUND))) {
      // Never used (or replaced by an in-line argument): no place at all.
      symbol->storage = StorageClass::extern_;
      symbol->flags |= mark::LOWERED;
      continue;
    }
    bool joined_group = false;
    switch (symbol->storage) {
      case StorageClass::shared_slot:
        sharing.push_back(symbol);
        break;
      case StorageClass::register_:
        make_automatic(*symbol);
        [[fallthrough]];
      case StorageClass::auto_: {
        if (integer_type_of(symbol->type)->is(TypeKind::bit)) {
          Type* bit = parser_.records.new_type(TypeKind::bit, nullptr);
          bit->bit_width = 1;
          symbol->type = bit;
          if (pack_bits && group != nullptr) {
            // The next bit of the open group; the eighth closes it.
            symbol->value = group->value;
            bit->bit_offset = static_cast<std::uint8_t>(group_bits++);
            if (group_bits == 8) group = nullptr;
            joined_group = true;
            break;
          }
          if (pack_bits) {
            group = symbol;
            group_bits = 1;
          }
        }
        local_offset -= static_cast<std::int32_t>(parser_.types.type_size(symbol->type));
        symbol->value = local_offset;
        break;
      }
      case StorageClass::extern_:
        data_output().write_external_reference(*symbol);
        break;
      case StorageClass::static_:
        if (symbol->type->is(TypeKind::function) || symbol->has(mark::WRITTEN)) break;
        {
          // An uninitialised local static: zeros.
          DataOutput& output_to = data_output();
          output_to.write_space_declarations();
          output_to.write_data_head(*symbol);
          output_to.write_zero_fill(parser_.types.type_size(symbol->type));
          output_to.write_data_end();
          symbol->flags |= mark::WRITTEN;
        }
        break;
      default:
        break;
    }
    if (!joined_group) symbol->flags |= mark::LOWERED;
  }
  // A group left with a single bit is a plain bit.
  if (group != nullptr && group_bits == 1) group->type->bit_width = 0;

  for (Symbol* symbol : sharing) {
    const Symbol* owner = symbol->representative;
    if (owner == nullptr) continue;
    symbol->storage = owner->storage;
    symbol->value = owner->value;
    symbol->space = owner->space;
    symbol->flags |= mark::SHARES_SLOT;
  }
  lowest_local_offset = std::min(lowest_local_offset, local_offset);

  if (parser_.options.keep_local_order != 0) return;
  // The list again: the other symbols in their new order, then the
  // parameters from the highest offset down.
  std::vector<Symbol*> parameters;
  std::vector<Symbol*> others;
  for (Symbol* symbol : order) (is_parameter(symbol) ? parameters : others).push_back(symbol);
  std::stable_sort(parameters.begin(), parameters.end(),
                   [](const Symbol* a, const Symbol* b) { return a->value > b->value; });
  others.insert(others.end(), parameters.begin(), parameters.end());
  Symbol* list = nullptr;
  for (auto it = others.rbegin(); it != others.rend(); ++it) {
    (*it)->next = list;
    list = *it;
  }
  block->locals = list;
}

}  // namespace parser
