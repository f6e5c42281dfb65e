// Declaration specifiers: storage class, space modifiers, qualifiers and
// type specifiers into a scratch Symbol.
#include <array>

#include "parser/declarations/declarations.h"
#include "parser/parser.h"

namespace parser {

namespace {

// Columns: token, bit of the specifier set.
struct SpecifierBit {
  TokenKind token;
  std::uint16_t bit;
};
constexpr std::array<SpecifierBit, 15> SPECIFIER_TABLE{{
    {TokenKind::keyword_bool, 0x4000},
    {TokenKind::keyword_char, 0x0001},
    {TokenKind::keyword_short, 0x0002},
    {TokenKind::keyword_int, 0x0004},
    {TokenKind::keyword_long, 0x0008},
    {TokenKind::keyword_float, 0x0010},
    {TokenKind::keyword_double, 0x0020},
    {TokenKind::keyword_signed, 0x0040},
    {TokenKind::keyword_unsigned, 0x0080},
    {TokenKind::keyword_const, 0x0100},
    {TokenKind::keyword_volatile, 0x0200},
    {TokenKind::keyword_void, 0x0400},
    {TokenKind::keyword_struct, 0x0800},
    {TokenKind::keyword_union, 0x0800},
    {TokenKind::keyword_enum, 0x0800},
}};

constexpr std::uint16_t CONST_BIT = 0x0100;
constexpr std::uint16_t VOLATILE_BIT = 0x0200;
constexpr std::uint16_t TAG_BIT = 0x0800;
// Stands for a typedef name in the set and has no row in SPECIFIER_TABLE. 'T int' gives 0x1004,
// which matches no combination and is reported.
constexpr std::uint16_t TYPEDEF_MARK = 0x1000;

// The allowed sets of type specifiers (const and volatile removed) and the
// type each gives; the tag row keeps the tag's type. Columns: bits, type.
struct TypeCombination {
  std::uint16_t bits;
  BasicType type;
};
// Bits add up whatever the order of the words: 'unsigned short int' is 0x080 + 0x002 + 0x004 =
// 0x086. The plain char row must stay first, because parse_decl_specifiers recognises it by its
// place.
constexpr std::array<TypeCombination, 26> TYPE_COMBINATION_TABLE{{
    {0x001, BasicType::char_},  // plain char: unsigned char with -u
    {0x041, BasicType::char_},
    {0x081, BasicType::unsigned_char},
    {0x002, BasicType::short_},
    {0x042, BasicType::short_},
    {0x082, BasicType::unsigned_short},
    {0x006, BasicType::short_},
    {0x046, BasicType::short_},
    {0x086, BasicType::unsigned_short},
    {0x004, BasicType::int_},
    {0x044, BasicType::int_},
    {0x084, BasicType::unsigned_int},
    {0x040, BasicType::int_},
    {0x080, BasicType::unsigned_int},
    {0x008, BasicType::long_},
    {0x048, BasicType::long_},
    {0x088, BasicType::unsigned_long},
    {0x00c, BasicType::long_},
    {0x04c, BasicType::long_},
    {0x08c, BasicType::unsigned_long},
    {0x010, BasicType::float_},
    {0x020, BasicType::double_},
    {0x028, BasicType::double_},  // long double
    {0x400, BasicType::void_},
    {0x4000, BasicType::bit},
    {TAG_BIT, BasicType::int_},  // the tag's type
}};

std::uint16_t specifier_bit(TokenKind kind) {
  for (const SpecifierBit& entry : SPECIFIER_TABLE)
    if (entry.token == kind) return entry.bit;
  return 0;
}

// The storage class keywords, always read as classes.
std::optional<StorageClass> storage_class_of(TokenKind kind) {
  // inline is missing here because it is a class only at file scope with c99, which
  // parse_decl_specifiers tests itself.
  switch (kind) {
    case TokenKind::keyword_extern:
      return StorageClass::extern_;
    case TokenKind::keyword_static:
      return StorageClass::static_;
    case TokenKind::keyword_auto:
      return StorageClass::auto_;
    case TokenKind::keyword_register:
      return StorageClass::register_;
    case TokenKind::keyword_typedef:
      return StorageClass::typedef_;
    default:
      return std::nullopt;
  }
}

bool class_allowed(ClassList list, StorageClass storage) {
  switch (list) {
    case ClassList::none:
    case ClassList::any:
      return true;
    case ClassList::file_scope:
      return storage == StorageClass::inline_ || storage == StorageClass::extern_ ||
             storage == StorageClass::static_ || storage == StorageClass::typedef_;
    case ClassList::parameter:
      return storage == StorageClass::register_;
  }
  return true;
}

}  // namespace

// Walks link by link through the block scopes and switches to the index at indexed_head_, so the
// cost does not grow with the file-scope part. The index is refreshed only for lookups from the
// head of the ordinary list outside functions, since block symbols are cut off later and must not
// be indexed.
Symbol* Declarations::find_symbol(const InternedName* name, Symbol* first, Symbol* stop) const {
  if (name == nullptr || name->declared_mark == 0) return nullptr;
  if (first == ordinary_scope && parser_.statements.function_scope == nullptr) index_file_scope();
  for (Symbol* symbol = first; symbol != nullptr && symbol != stop; symbol = symbol->next) {
    // With a stop the index is not used: it knows no boundary and could return a symbol beyond
    // stop.
    if (symbol == indexed_head_ && stop == nullptr) {
      // The rest of the walk is the indexed part: its newest symbol of the
      // name that is not hidden.
      const auto found = file_index_.find(name);
      if (found == file_index_.end()) return nullptr;
      // Newest first, so a later declaration wins. Hidden symbols are tested at lookup, and hiding
      // one needs no change to the index.
      for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
        if (!(*it)->has(mark::HIDDEN)) return *it;
      return nullptr;
    }
    if (symbol->name == name && !symbol->has(mark::HIDDEN)) return symbol;
  }
  return nullptr;
}

void Declarations::index_file_scope() const {
  if (ordinary_scope == indexed_head_) return;
  std::vector<Symbol*> added;
  // Relies on the old head still being in the list. If it had been unlinked, the walk would run to
  // the end and enter the older symbols a second time.
  for (Symbol* symbol = ordinary_scope; symbol != nullptr && symbol != indexed_head_; symbol = symbol->next)
    added.push_back(symbol);
  // Collected newest first, so entered in reverse to keep each name's symbols oldest first.
  for (auto it = added.rbegin(); it != added.rend(); ++it)
    if ((*it)->name != nullptr) file_index_[(*it)->name].push_back(*it);
  indexed_head_ = ordinary_scope;
}

const Symbol* Declarations::enumeration_constant(const InternedName& name) const {
  // The nearest symbol of the name decides: an inner variable that shadows a constant gives null,
  // not the outer constant.
  const Symbol* symbol = find_symbol(&name, ordinary_scope, nullptr);
  return symbol != nullptr && symbol->storage == StorageClass::enum_constant ? symbol : nullptr;
}

void Declarations::merge_space_flags(std::uint16_t& first, std::uint16_t second) {
  // Giving the same memory space twice passes. After a conflict is reported, the bits of both are
  // still merged.
  if ((first & space::MEMORY) != 0 && (second & space::MEMORY) != 0 &&
      (first & space::MEMORY) != (second & space::MEMORY))
    parser_.diagnostics.report("space attribute conflict");
  first |= second;
}

void Declarations::add_specifier_bit(std::uint16_t& set, std::uint16_t bit) {
  // A repeated qualifier is allowed from C99 on.
  const bool qualifier = bit == CONST_BIT || bit == VOLATILE_BIT;
  // 'long long' is reported and stays long_, since the bit is already set.
  if ((set & bit) != 0 && !(qualifier && parser_.options.c99))
    parser_.diagnostics.report("repeated type specification");
  set |= bit;
}

// Reads words in any order until one fits no case and is put back. Bits gather in set, which at
// the end selects a row of TYPE_COMBINATION_TABLE; tags and typedef names put their type into the
// record at once.
bool Declarations::parse_decl_specifiers(Symbol& record, ClassList allowed) {
  TokenStream& tokens = parser_.tokens;
  const ParserOptions& options = parser_.options;
  record.storage = StorageClass::none;
  record.flags = 0;
  record.space = 0;
  record.value = 0;
  record.name = nullptr;
  record.type = nullptr;
  // Kept apart from specifier_bits, which a structure body inside these specifiers overwrites
  // through the nested call.
  std::uint16_t set = 0;
  specifier_bits = 0;
  bool class_given = false;

  for (;;) {
    const Token& token = tokens.next_token();
    const TokenKind kind = token.kind;
    if (kind == TokenKind::at) {
      parser_.spaces.parse_space_modifier(record.space);
      continue;
    }
    std::optional<StorageClass> storage = storage_class_of(kind);
    if (!storage && kind == TokenKind::keyword_inline && allowed == ClassList::file_scope && options.c99)
      storage = StorageClass::inline_;
    if (storage) {
      // The first class wins: 'static extern' stays static_ after the report.
      if (class_given)
        parser_.diagnostics.report("invalid storage class");
      else
        record.storage = *storage;
      class_given = true;
      continue;
    }
    if (const std::uint16_t bit = specifier_bit(kind)) {
      specifier_bits |= bit;
      add_specifier_bit(set, bit);
      if (bit == TAG_BIT) record.type = parse_tag_type(kind, record.space);
      continue;
    }
    // A typedef name is looked up only while no type has been given. In 'T T' or 'int T' the last
    // T is therefore left for the declarator as the name being declared.
    if (kind == TokenKind::identifier && (set & ~(CONST_BIT | VOLATILE_BIT)) == 0) {
      Symbol* definition = find_symbol(token.name, ordinary_scope, nullptr);
      if (definition != nullptr && definition->storage == StorageClass::typedef_) {
        if (!options.c99 && (((set & CONST_BIT) != 0 && (definition->space & space::CONST) != 0) ||
                             ((set & VOLATILE_BIT) != 0 && (definition->space & space::VOLATILE) != 0)))
          parser_.diagnostics.report("repeated qualifier specification");
        set = static_cast<std::uint16_t>((set & (CONST_BIT | VOLATILE_BIT)) | TYPEDEF_MARK);
        record.type = definition->type;
        record.value = definition->value;
        record.flags |= definition->flags & mark::BEING_DEFINED;
        merge_space_flags(record.space, definition->space);
        definition->flags |= mark::USED;
        continue;
      }
    }
    tokens.unget_token();
    break;
  }

  // The refused class stays in record.storage after the report; parse_parameter_list then gives
  // such a parameter no default space.
  if (class_given && allowed != ClassList::none && !class_allowed(allowed, record.storage))
    parser_.diagnostics.report("illegal storage class");
  // Taken before the qualifiers leave set, so 'const' alone counts as given even though
  // implicit_int becomes true. parse_parameter_list uses a false result to recognise an identifier
  // list.
  const bool given = set != 0 || class_given || record.space != 0;
  if ((set & CONST_BIT) != 0) record.space |= space::CONST;
  if ((set & VOLATILE_BIT) != 0) record.space |= space::VOLATILE;
  set &= static_cast<std::uint16_t>(~(CONST_BIT | VOLATILE_BIT));

  RecordPools& records = parser_.records;
  // Set here, after the loop: a structure body read above parses its
  // members' specifiers through this function too and leaves the flag of
  // its last (empty) member list behind.
  implicit_int = set == 0;
  if (set == 0) {
    record.type = records.predefined(BasicType::int_);
  } else if (set == TYPEDEF_MARK) {
    // The typedef's type stays.
  } else {
    const TypeCombination* row = nullptr;
    for (const TypeCombination& combination : TYPE_COMBINATION_TABLE)
      if (combination.bits == set) row = &combination;
    // 'short long' is 0x00a, which has no row; after the report int_ is used, so the declaration
    // still has a type.
    if (row == nullptr) {
      parser_.diagnostics.report("illegal type specification");
      record.type = records.predefined(BasicType::int_);
    } else if (row->bits != TAG_BIT) {
      // 'signed char' is 0x041, a different row, and stays char_ under the option.
      const bool plain_char = row == &TYPE_COMBINATION_TABLE.front();
      record.type = records.predefined(plain_char && options.unsigned_char ? BasicType::unsigned_char : row->type);
    }
  }
  return given;
}

}  // namespace parser
