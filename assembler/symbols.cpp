/*
 * Stores the assembler's symbols and finds them by name. The buckets own the entries and give the
 * list order, while two maps, one for global names and one for local labels, hold plain pointers
 * to the same entries. Creating and dropping symbols must therefore keep buckets, maps, bucket
 * order and count in step. Other code reaches entries through lookup_symbol and may hold the
 * reference until reset_symbols drops the entry.
 */
#include "assembler/symbols.h"

#include "assembler/assembler.h"

namespace assembler {

// Each step shifts older characters up by three bits, so only the last three affect the result:
// "ab" gives 97 * 8 + 98 = 874, kept as 106.
std::uint8_t symbol_hash(std::string_view name) {
  std::uint8_t hash = 0;
  for (char c : name) hash = static_cast<std::uint8_t>(hash * 8 + static_cast<unsigned char>(c));
  return hash;
}

bool is_local_label_name(std::string_view name) {
  if (name.size() < 2 || name.back() != '$') return false;
  for (std::size_t i = 0; i + 1 < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

// The colon keeps keys apart: without it, "23$" in scope 1 and "3$" in scope 12 would both be
// "123$".
std::string SymbolTable::local_key(std::string_view name, int scope) {
  std::string key = std::to_string(scope);
  key += ':';
  key += name;
  return key;
}

SymbolEntry* SymbolTable::find(std::string_view name, int scope) const {
  if (is_local_label_name(name)) {
    auto found = locals_.find(local_key(name, scope));
    return found == locals_.end() ? nullptr : found->second;
  }
  auto found = globals_.find(name);
  return found == globals_.end() ? nullptr : found->second;
}

SymbolEntry& SymbolTable::create(std::string_view name, int scope) {
  auto symbol = std::make_unique<SymbolEntry>();
  symbol->name = std::string(name);
  if (is_local_label_name(name)) {
    symbol->flags = symbol_flag::LOCAL;
    // keep_only rebuilds the key of a local label from this field, so it must go on holding the
    // scope.
    symbol->line = scope;
    locals_.emplace(local_key(name, scope), symbol.get());
  } else {
    globals_.emplace(symbol->name, symbol.get());
  }
  std::uint8_t bucket = symbol_hash(name);
  // A bucket's first symbol goes to the head of the list; later ones follow
  // the last symbol of their bucket.
  if (buckets_[bucket].empty()) bucket_order_.insert(bucket_order_.begin(), bucket);
  // Growing the bucket moves the owning pointers, not the entries, so the pointers already in the
  // maps stay valid.
  buckets_[bucket].push_back(std::move(symbol));
  ++count_;
  return *buckets_[bucket].back();
}

std::vector<SymbolEntry*> SymbolTable::in_list_order() const {
  std::vector<SymbolEntry*> order;
  order.reserve(count_);
  for (std::uint8_t bucket : bucket_order_)
    for (const auto& symbol : buckets_[bucket]) order.push_back(symbol.get());
  return order;
}

// The maps are emptied first and refilled from the survivors, as their pointers to erased entries
// would dangle. A bucket left empty loses its place in the order; its next symbol puts it at the
// front again.
void SymbolTable::keep_only(const std::function<bool(const SymbolEntry&)>& keep) {
  globals_.clear();
  locals_.clear();
  count_ = 0;
  std::vector<std::uint8_t> order;
  for (std::uint8_t bucket : bucket_order_) {
    auto& symbols = buckets_[bucket];
    std::erase_if(symbols, [&](const std::unique_ptr<SymbolEntry>& symbol) { return !keep(*symbol); });
    if (symbols.empty()) continue;
    order.push_back(bucket);
    for (const auto& symbol : symbols) {
      if (symbol->has(symbol_flag::LOCAL))
        locals_.emplace(local_key(symbol->name, symbol->line), symbol.get());
      else
        globals_.emplace(symbol->name, symbol.get());
      ++count_;
    }
  }
  bucket_order_ = std::move(order);
}

SymbolEntry& lookup_symbol(Assembler& assembler, std::string_view name) {
  if (name.size() > SYMBOL_NAME_LIMIT) {
    record_line_error(assembler, AsmError::BadSymbolName, name);
    name = name.substr(0, SYMBOL_NAME_LIMIT);
  }
  // The search uses the cut name, so two long names with the same first 255 characters share one
  // entry.
  if (SymbolEntry* found = assembler.symbols.find(name, assembler.local_scope)) return *found;
  return assembler.symbols.create(name, assembler.local_scope);
}

void reset_symbols(Assembler& assembler) {
  assembler.symbols.keep_only([](const SymbolEntry& symbol) {
    return symbol.has(symbol_flag::FROM_COMMAND_LINE) || symbol.has(symbol_flag::REGISTER);
  });
  // What the previous operand did with a surviving symbol does not carry
  // over: its uses, its index, and whether it was exported or referenced.
  assembler.symbols.for_each([](SymbolEntry& symbol) {
    symbol.references.clear();
    symbol.first_reference = 0;
    symbol.object_index = 0;
    symbol.target = nullptr;
    symbol.object_flags &= static_cast<std::uint8_t>(~(object_flag::PUBLIC | object_flag::REFERENCED));
  });
  assembler.keywords.drop_macros();
  // The label may be one of the entries just destroyed.
  assembler.last_label = nullptr;
}

void note_definition(Assembler& assembler, SymbolEntry& symbol) {
  // Callers must come here before they set DEFINED, or nothing is recorded.
  if (symbol.is_defined()) return;
  if (!symbol.has(symbol_flag::LOCAL)) {
    symbol.file = assembler.position.file;
    symbol.line = assembler.position.line;
  }
  symbol.global_line = assembler.input.assembly_line;
}

void record_reference(Assembler& assembler, SymbolEntry& symbol) {
  if (assembler.pass != 0) return;
  std::int32_t line = assembler.input.assembly_line;
  if (symbol.references.empty() || symbol.references.back() != line) symbol.references.push_back(line);
  if (symbol.file == NO_FILE) symbol.file = assembler.position.file;
}

SymbolEntry& final_target(SymbolEntry& symbol) {
  // The walk is bounded, so that a cycle of symbols standing for each other
  // (both sides external) ends too.
  SymbolEntry* at = &symbol;
  for (int steps = 0; steps < 256 && at->has(symbol_flag::STANDS_FOR) && at->target != nullptr; ++steps) {
    // Stops a cycle through the start: for A to B to A, starting at A, the result is B. A cycle
    // that does not include the start runs until the step limit.
    if (at->target == &symbol) break;
    at = at->target;
  }
  return *at;
}

}  // namespace assembler
