// The pools that hand out the parser's records and take them back, the
// twelve predefined types, and the parser's label numbers.
//
// Symbols return to a free list when a function's scopes are released.
// Types, expression nodes and statements are handed out from arenas with a
// cursor: records before the cursor are in use, the ones after it wait to
// be handed out again. Types made at file scope are marked permanent before
// a function begins, so that only the function's own types are reused
// after it; expression and statement nodes are all reused after each
// function. Records never move, so pointers to them stay valid while they
// are in use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "parser/records/records.h"
#include "parser/token.h"

namespace parser {

class Diagnostics;

// The predefined types, in the order of PREDEFINED_TYPES.
enum class BasicType : std::uint8_t {
  unsigned_char,
  char_,
  unsigned_short,
  short_,
  unsigned_int,
  int_,
  unsigned_long,
  long_,
  float_,
  double_,  // its kind becomes float at start-up
  void_,
  bit,
};
inline constexpr std::size_t PREDEFINED_TYPE_COUNT = 12;

// The kind of each predefined type, in order.
inline constexpr std::array<TypeKind, PREDEFINED_TYPE_COUNT> PREDEFINED_TYPES{
    TypeKind::unsigned_char, TypeKind::char_,   TypeKind::unsigned_short, TypeKind::short_,
    TypeKind::unsigned_int,  TypeKind::int_,    TypeKind::unsigned_long,  TypeKind::long_,
    TypeKind::float_,        TypeKind::double_, TypeKind::void_,          TypeKind::bit,
};

class RecordPools {
 public:
  // The highest label number that the intermediate code can carry.
  static constexpr std::uint32_t MAX_LABEL_NUMBER = 0xFFFF;

  explicit RecordPools(Diagnostics& diagnostics);
  RecordPools(const RecordPools&) = delete;
  RecordPools& operator=(const RecordPools&) = delete;

  // A cleared Symbol linked at the head of the list, with its name (whose
  // declared mark is set), class and type.
  Symbol* new_symbol(Symbol*& list, InternedName* name, StorageClass storage, Type* type);
  // A cleared Symbol that belongs to no list yet.
  Symbol* new_symbol(InternedName* name, StorageClass storage, Type* type);
  // Returns the symbols from first up to, not including, stop to the free
  // list; returns stop.
  Symbol* release_scope(Symbol* first, Symbol* stop);

  // A cleared Type of the kind over the base. A permanent one is never
  // handed out again: it outlives the function that made it.
  Type* new_type(TypeKind kind, Type* base, bool permanent = false);
  // Every type handed out so far stays for the rest of the run.
  void mark_types();
  // Every type handed out since the mark will be handed out again.
  void release_types();

  // A cleared node with the operator. A permanent one is never handed out
  // again (the initial-value items of a file-scope object).
  ExprNode* new_expr_node(ExprOp op, bool permanent = false);
  // Every non-permanent node will be handed out again.
  void release_expr_nodes();
  StmtNode* new_flow_node(StmtKind kind);
  void release_flow_nodes();

  // A copy of a token kept for the run: where a later message stands.
  const Token* keep_token(const Token& token);

  // 3, 5, 7 and so on: the parser's labels are odd, the code generator's
  // even. Past 0xFFFF "file too large for label information" is reported,
  // and the value is still returned.
  std::uint32_t next_label_number();

  Type* predefined(BasicType type) { return &predefined_[static_cast<std::size_t>(type)]; }

  std::size_t free_symbol_count() const { return free_symbols_.size(); }

 private:
  template <typename Record>
  struct Arena {
    std::deque<Record> records;
    std::size_t cursor = 0;  // the next record to hand out
    std::size_t mark = 0;    // records before it are never handed out again
    Record* take() {
      if (cursor < records.size()) {
        Record* record = &records[cursor++];
        *record = Record{};
        return record;
      }
      records.emplace_back();
      cursor = records.size();
      return &records.back();
    }
  };

  Diagnostics& diagnostics_;
  std::array<Type, PREDEFINED_TYPE_COUNT> predefined_{};
  std::deque<Symbol> symbols_;
  std::vector<Symbol*> free_symbols_;
  Arena<Type> types_;
  std::deque<Type> permanent_types_;
  Arena<ExprNode> expressions_;
  std::deque<ExprNode> permanent_expressions_;
  Arena<StmtNode> statements_;
  std::deque<Token> kept_tokens_;
  std::uint32_t last_label_ = 1;
};

}  // namespace parser
