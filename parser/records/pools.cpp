/*
 * Hands out cleared records and takes them back for reuse. Symbols return one by one through a
 * list of pointers, while types, expressions and statements are released in bulk by moving an
 * arena's cursor back. A released record keeps its contents only until it is handed out again, so
 * no pointer to it may be used after the release.
 */
#include "parser/records/pools.h"

#include "parser/diagnostics.h"
#include "parser/names.h"

namespace parser {

RecordPools::RecordPools(Diagnostics& diagnostics) : diagnostics_(diagnostics) {
  for (std::size_t i = 0; i < PREDEFINED_TYPE_COUNT; ++i) predefined_[i].kind = PREDEFINED_TYPES[i];
}

Symbol* RecordPools::new_symbol(InternedName* name, StorageClass storage, Type* type) {
  Symbol* symbol;
  if (!free_symbols_.empty()) {
    symbol = free_symbols_.back();
    free_symbols_.pop_back();
    *symbol = Symbol{};
  } else {
    symbol = &symbols_.emplace_back();
  }
  symbol->name = name;
  // A null name is allowed and leaves no mark to set.
  if (name != nullptr) name->declared_mark = 1;
  symbol->storage = storage;
  symbol->type = type;
  return symbol;
}

Symbol* RecordPools::new_symbol(Symbol*& list, InternedName* name, StorageClass storage, Type* type) {
  Symbol* symbol = new_symbol(name, storage, type);
  symbol->next = list;
  list = symbol;
  return symbol;
}

// With the list C, B, A and stop at A, C and B are freed and A is returned. If stop is not in the
// list, everything up to its end is freed.
Symbol* RecordPools::release_scope(Symbol* first, Symbol* stop) {
  for (Symbol* symbol = first; symbol != nullptr && symbol != stop;) {
    Symbol* next = symbol->next;
    free_symbols_.push_back(symbol);
    symbol = next;
  }
  return stop;
}

Type* RecordPools::new_type(TypeKind kind, Type* base, bool permanent) {
  Type* type = permanent ? &permanent_types_.emplace_back() : types_.take();
  type->kind = kind;
  type->base = base;
  return type;
}

void RecordPools::mark_types() { types_.mark = types_.cursor; }

// With the mark at 10 and the cursor at 14, records 10 to 13 are reused.
void RecordPools::release_types() { types_.cursor = types_.mark; }

ExprNode* RecordPools::new_expr_node(ExprOp op, bool permanent) {
  ExprNode* node = permanent ? &permanent_expressions_.emplace_back() : expressions_.take();
  node->op = op;
  return node;
}

void RecordPools::release_expr_nodes() { expressions_.cursor = 0; }

StmtNode* RecordPools::new_flow_node(StmtKind kind) {
  StmtNode* statement = statements_.take();
  statement->kind = kind;
  return statement;
}

void RecordPools::release_flow_nodes() { statements_.cursor = 0; }

const Token* RecordPools::keep_token(const Token& token) { return &kept_tokens_.emplace_back(token); }

std::uint32_t RecordPools::next_label_number() {
  last_label_ += 2;
  // 0xFFFF still passes; the next number, 0x10001, is the first reported.
  if (last_label_ > MAX_LABEL_NUMBER) diagnostics_.report("file too large for label information");
  return last_label_;
}

}  // namespace parser
