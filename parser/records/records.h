// The parser's records: every declaration, type, expression and statement
// that cp8 parses lives in a Symbol, a Type, an ExprNode or a StmtNode.
// The records come from the pools of pools.h and are linked by plain
// pointers; the pools keep every record in place for as long as it may be
// reached (for the unit, or for the function that made it).
#pragma once

#include <cstdint>

namespace parser {

struct ExprNode;
struct InternedName;
struct StmtNode;
struct LiteralEntry;
struct SourceFile;
struct Symbol;
struct Token;
struct Type;

// ---------------------------------------------------------------------------
// Codes

// Bit 0 of a kind marks unsigned, bit 1 a bit-field, so that kind & ~3
// names the integer family. The codes are ordered: the predicates below
// and the ranks of the usual conversions compare them.
enum class TypeKind : std::uint8_t {
  bit = 1,  // _Bool and bit objects
  char_ = 16,
  unsigned_char = 17,
  char_bitfield = 19,  // bit-fields are always unsigned
  short_ = 32,
  unsigned_short = 33,
  short_bitfield = 35,
  int_ = 48,
  unsigned_int = 49,
  int_bitfield = 51,
  long_ = 64,
  unsigned_long = 65,
  long_bitfield = 67,
  float_ = 88,
  double_ = 92,  // turned into float at start-up: double is the float here
  struct_ = 96,
  union_ = 100,
  enum_ = 104,
  void_ = 112,
  pointer = 128,
  array = 132,
  function = 136,
};

constexpr unsigned code(TypeKind kind) { return static_cast<unsigned>(kind); }
constexpr TypeKind kind_of_code(unsigned code) { return static_cast<TypeKind>(code); }

// Every integer kind, the long bit-field included.
constexpr bool is_integer_kind(TypeKind kind) { return code(kind) <= code(TypeKind::long_bitfield); }
constexpr bool is_floating_kind(TypeKind kind) { return code(kind) >= 80 && code(kind) <= 95; }
// Arithmetic kinds; with pointers they are the scalar kinds.
constexpr bool is_arithmetic_kind(TypeKind kind) { return code(kind) < 93; }
constexpr bool is_scalar_kind(TypeKind kind) { return is_arithmetic_kind(kind) || kind == TypeKind::pointer; }
constexpr bool is_bitfield_kind(TypeKind kind) {
  return kind == TypeKind::char_bitfield || kind == TypeKind::short_bitfield || kind == TypeKind::int_bitfield ||
         kind == TypeKind::long_bitfield;
}
// Unsigned integers, bit-fields and the bit type.
constexpr bool is_unsigned_kind(TypeKind kind) { return is_integer_kind(kind) && (code(kind) & 1) != 0; }
constexpr bool is_aggregate_kind(TypeKind kind) { return kind == TypeKind::struct_ || kind == TypeKind::union_; }

// Storage classes carry the token codes of their keywords where there is
// one.
enum class StorageClass : std::uint8_t {
  none = 0,  // file-scope object or function without class; space modifiers, tags
  located = 5,  // "@" after the declarator: located object or alias
  parameter = 25,
  shared_slot = 26,  // a local that shares the frame slot of its representative
  register_parameter = 28,
  inline_ = 93,  // transient: becomes the @inline space bit
  pointer = 99,  // not a class of symbols: the defaults of what pointers point to
  auto_ = 128,
  case_label = 130,  // an entry of a switch's case list
  enum_constant = 132,
  default_label = 134,
  extern_ = 139,
  register_ = 146,
  static_ = 151,
  member = 152,
  typedef_ = 154,
};

// Objects in a function's frame: automatic locals and parameters.
constexpr bool is_automatic_class(StorageClass storage) {
  return storage == StorageClass::auto_ || storage == StorageClass::register_ ||
         storage == StorageClass::parameter || storage == StorageClass::register_parameter;
}

// SpaceFlags: the space word of an object or function itself (in a
// Symbol), or of what a pointer points to (in a pointer Type).
namespace space {
inline constexpr std::uint16_t CONST = 0x8000;
inline constexpr std::uint16_t VOLATILE = 0x4000;
inline constexpr std::uint16_t QUALIFIERS = 0xC000;
inline constexpr std::uint16_t MEMORY = 0x3000;  // 0: not given, treated as @near
inline constexpr std::uint16_t TINY = 0x1000;    // 8-bit addresses
inline constexpr std::uint16_t NEAR = 0x2000;    // 16-bit addresses
inline constexpr std::uint16_t FAR = 0x3000;     // 24-bit addresses
inline constexpr std::uint16_t CODE = 0x0800;    // a function, or what a function pointer points to
inline constexpr std::uint16_t NOSTACK = 0x0400;
inline constexpr std::uint16_t INLINE = 0x0200;
inline constexpr std::uint16_t PACKED = 0x0100;
inline constexpr std::uint16_t USER = 0x00FF;  // one bit per user modifier, the first 0x80

// The memory space of a word, a missing one counting as @near.
constexpr std::uint16_t memory_of(std::uint16_t word) {
  return (word & MEMORY) != 0 ? static_cast<std::uint16_t>(word & MEMORY) : NEAR;
}
}  // namespace space

// SymbolMarks: bits of Symbol::flags.
namespace mark {
// On a tag: its body is being parsed (the whole word is exactly 1 then).
// On a typedef: carried into every declaration that uses it.
inline constexpr std::uint32_t BEING_DEFINED = 0x1;
inline constexpr std::uint32_t USED = 0x2;
inline constexpr std::uint32_t DECLARED = 0x4;
inline constexpr std::uint32_t LAST_ENUMERATOR = 0x8;
inline constexpr std::uint32_t PASSED_IN_REGISTER = 0x8;  // on the first parameter
inline constexpr std::uint32_t ADDRESS_USED = 0x10;  // "&" or a member access
inline constexpr std::uint32_t WRITTEN = 0x20;       // its file-scope record is written
inline constexpr std::uint32_t HIDDEN = 0x40;        // lookups pass it over
inline constexpr std::uint32_t CALLED = 0x100;
inline constexpr std::uint32_t USED_NOT_CALLED = 0x200;
inline constexpr std::uint32_t ADDRESS_TAKEN = 0x400;  // with ADDRESS_USED; no constant propagation
inline constexpr std::uint32_t FILE_SCOPE_DECLARATOR = 0x800;
inline constexpr std::uint32_t IMPLICIT_FUNCTION = 0x1000;
inline constexpr std::uint32_t ASSIGNED = 0x4000;
inline constexpr std::uint32_t INLINE_BODY = 0x10000;
inline constexpr std::uint32_t INLINE_BOUND = 0x10000;  // on a local: replaced by an in-line argument
inline constexpr std::uint32_t LOWERED = 0x40000;       // placed in its function's frame
inline constexpr std::uint32_t BLOCK_LOCATED = 0x200000;
inline constexpr std::uint32_t SHARES_SLOT = 0x400000;  // placed in another local's slot
inline constexpr std::uint32_t LATER_UNION_MEMBER = 0x100000;
}  // namespace mark

// Operators of expression trees. Operators carry the token code of their
// punctuator; unary minus, indirection and address-of are the codes of -,
// * and & with bit 6 cleared. The aggregate codes name initial-value items.
enum class ExprOp : std::uint8_t {
  leaf = 0,
  comma = 1,
  item_string = 4,  // initial-value item: a string
  conditional = 9,  // left the test, middle the then-operand, right the else-operand
  post_increment = 14,
  post_decrement = 15,
  argument = 25,  // left an argument, right the next link or the last argument
  cast = 26,      // left the operand, type the target
  call = 27,      // left the function, right the first argument or link
  negate = 34,
  indirect = 35,
  address = 40,
  logical_not = 61,
  complement = 62,
  divide = 68,
  modulo = 69,
  shift_left = 70,
  shift_right = 71,
  bit_xor = 73,
  bit_or = 74,
  less = 75,
  greater_equal = 76,
  greater = 77,
  less_equal = 78,
  equal = 79,
  not_equal = 80,
  add_assign = 81,
  subtract_assign = 82,
  multiply_assign = 83,
  divide_assign = 84,
  modulo_assign = 85,
  shift_left_assign = 86,
  shift_right_assign = 87,
  and_assign = 88,
  xor_assign = 89,
  or_assign = 90,
  logical_and = 91,
  logical_or = 92,
  assign = 95,
  add = 97,
  subtract = 98,
  multiply = 99,
  bit_and = 104,
  item_struct = 96,  // initial-value items
  item_union = 100,
  item_fill = 112,
  item_array = 132,
  inline_wrapper = 254,
};

constexpr unsigned code(ExprOp op) { return static_cast<unsigned>(op); }

constexpr bool is_compound_assignment(ExprOp op) { return code(op) >= 81 && code(op) <= 90; }
constexpr bool is_assignment(ExprOp op) {
  return op == ExprOp::assign || is_compound_assignment(op) || op == ExprOp::post_increment ||
         op == ExprOp::post_decrement;
}
constexpr bool is_comparison(ExprOp op) { return code(op) >= 75 && code(op) <= 80; }
// The compound assignment of a binary operator: bit 4 set, bit 5 cleared.
constexpr ExprOp compound_of(ExprOp binary) { return static_cast<ExprOp>((code(binary) | 0x10) & ~0x20u); }
// The binary operator of a compound assignment (its low four bits name it).
constexpr ExprOp binary_of(ExprOp compound) {
  constexpr ExprOp BY_LOW_BITS[] = {ExprOp::leaf,      ExprOp::add,        ExprOp::subtract,    ExprOp::multiply,
                                    ExprOp::divide,    ExprOp::modulo,     ExprOp::shift_left,  ExprOp::shift_right,
                                    ExprOp::bit_and,   ExprOp::bit_xor,    ExprOp::bit_or};
  const unsigned low = code(compound) & 0xF;
  return low <= 10 ? BY_LOW_BITS[low] : ExprOp::leaf;
}

// Leaf flags.
namespace leaf {
inline constexpr std::uint8_t CONTENTS = 0x01;  // the object's value; without it its address
inline constexpr std::uint8_t NAMED = 0x02;     // symbol is set
inline constexpr std::uint8_t LITERAL = 0x04;   // literal is set: a string or floating constant
inline constexpr std::uint8_t INIT_TARGET = 0x08;
// An integer constant known only through constant propagation or const
// replacement, or folded from one: comparisons of it follow the usual
// conversions, as they would at run time.
inline constexpr std::uint8_t KNOWN_VALUE = 0x10;
inline constexpr std::uint8_t ZERO_DIVISOR = 0x20;  // place holds the token to report at
inline constexpr std::uint8_t ZERO_MODULUS = 0x40;
}  // namespace leaf

// Node flags.
namespace node {
inline constexpr std::uint8_t CAST = 0x01;      // retyped by a cast: no lvalue
inline constexpr std::uint8_t HOLDS_ON_ENTRY = 0x02;  // a loop test known to hold before the first round
inline constexpr std::uint8_t COMPUTED = 0x04;  // a computed value: no lvalue
inline constexpr std::uint8_t UNION_MEMBER = 0x08;
inline constexpr std::uint8_t SHARED = 0x20;  // storage shared with another member: no const replacement
}  // namespace node

// ---------------------------------------------------------------------------
// Records

// One per declared name: object, function, parameter, typedef, tag,
// member, enumeration constant, space modifier, "#pragma attribute" entry.
struct Symbol {
  Symbol* next = nullptr;  // its scope list (newest first), member or parameter list
  // The file-scope symbols of the source file that declared it (debug
  // information); a rejected declaration's scratch record points to itself.
  Symbol* aux_link = nullptr;
  ExprNode* initial_items = nullptr;  // an object with an initialiser: its items
  // Declared type. For an enumeration constant: the enumeration's integer
  // type (int while its enumeration's body is read).
  Type* type = nullptr;
  // An enumeration constant: the next enumerator of its enumeration.
  Symbol* next_enumerator = nullptr;
  InternedName* name = nullptr;  // null for unnamed parameters and the prototype terminator
  // Enumeration constant: its value; member: its byte offset; located
  // object: its address (a bit object's times 8 plus the bit); static
  // object: its label number in the low 16 bits; local: its frame offset.
  std::int32_t value = 0;
  std::uint32_t aux_word = 0;
  // Stamps of the assignment counter: the latest assignment, the one
  // before it, the latest read.
  std::uint32_t assign_stamp = 0;
  std::uint32_t prev_assign_stamp = 0;
  std::uint32_t read_stamp = 0;
  // The first use of an undeclared name, or a parameter's position.
  long first_line = 0;
  int first_column = 0;
  std::uint32_t flags = 0;      // mark::
  std::uint32_t flow_word = 0;  // its bit in the data-flow masks, 0 when not tracked
  std::uint16_t debug_entry = 0;
  std::uint16_t debug_type_label = 0;
  std::uint16_t space = 0;      // space:: bits of the object or function itself
  std::uint16_t use_count = 0;  // saturates at 0xFFFF
  StorageClass storage = StorageClass::none;
  // A label or a case-list entry: the statement it labels.
  StmtNode* statement = nullptr;
  // A local of class shared_slot: the local whose slot it shares.
  Symbol* representative = nullptr;

  bool has(std::uint32_t bits) const { return (flags & bits) != 0; }
  // Counts uses without wrapping: a much-used name stays much used.
  void add_uses(unsigned count) {
    const unsigned total = use_count + count;
    use_count = static_cast<std::uint16_t>(total > 0xFFFF ? 0xFFFF : total);
  }
};

// One per distinct type built; the predefined types are shared. Only the
// fields of the type's kind are used.
struct Type {
  Type* base = nullptr;  // pointed-to, element, return or (enumeration) integer type
  TypeKind kind = TypeKind::int_;
  std::uint16_t debug_number = 0;
  std::uint16_t pointee_space = 0;  // pointer: the space word of what it points to
  std::uint32_t dimension = 0;      // array: number of elements, 0 unknown
  Symbol* parameters = nullptr;     // function: the parameter list, null for "()"
  Symbol* tag = nullptr;            // structure, union, enumeration: null when untagged
  std::uint8_t bit_offset = 0;      // bit-field: offset inside the storage unit
  std::uint8_t bit_width = 0;       // bit-field: width
  bool boolean = false;             // bit-field: a _Bool member (stores take any value but 0 as 1)
  // Structure, union: the first member; enumeration: the first enumerator;
  // function: the enumeration constants declared inside its prototype.
  Symbol* members = nullptr;
  std::uint32_t size = 0;           // structure, union: bytes, once complete
  Symbol* prototype_tags = nullptr; // function: the tags declared inside its prototype

  bool is(TypeKind k) const { return kind == k; }
};

// Expression trees, initial-value items and the entries of known values.
struct ExprNode {
  ExprOp op = ExprOp::leaf;
  std::uint8_t node_flags = 0;  // node::
  std::uint8_t leaf_flags = 0;  // leaf::
  Type* type = nullptr;
  ExprNode* left = nullptr;    // left or only operand; conditional: the test
  ExprNode* middle = nullptr;  // conditional: the then-operand
  ExprNode* right = nullptr;   // right operand
  Symbol* symbol = nullptr;    // named leaf
  LiteralEntry* literal = nullptr;  // literal leaf
  const Token* place = nullptr;     // zero divisor: where to report it
  // Integer constant: the value; leaf: the offset added to its address.
  std::int32_t value = 0;
  std::uint32_t aggregate_size = 0;  // initial-value items of aggregates
  ExprNode* next_item = nullptr;     // the chain of initial-value items or known values
  // In-line prefix: a statement of an expanded body that comes before the
  // expression of its wrapper.
  StmtNode* statement = nullptr;

  bool is_leaf() const { return op == ExprOp::leaf; }
  bool has_leaf(std::uint8_t bits) const { return (leaf_flags & bits) != 0; }
  bool has_node(std::uint8_t bits) const { return (node_flags & bits) != 0; }
};

// Statement kinds: the keyword token of the statement where there is one.
enum class StmtKind : std::uint8_t {
  expression = 0,
  reduced = 1,
  block = 16,
  assembly = 31,
  break_ = 129,
  continue_ = 133,
  do_ = 135,
  for_ = 141,
  goto_ = 142,
  if_ = 143,
  return_ = 147,
  switch_ = 153,
  while_ = 159,
  pending_inline = 253,
};

// Statement flags.
namespace stmt {
inline constexpr std::uint16_t BREAK_USED = 0x1;
inline constexpr std::uint16_t CONTINUE_USED = 0x2;
inline constexpr std::uint16_t GOTO_INSIDE = 0x4;  // a loop with a goto inside
inline constexpr std::uint16_t NO_FALLTHROUGH = 0x8;
inline constexpr std::uint16_t SKIPPED = 0x10;  // never reached: not written
inline constexpr std::uint16_t CASE_TARGET = 0x20;
inline constexpr std::uint16_t HAS_LABEL = 0x40;
inline constexpr std::uint16_t NO_POSITION = 0x800;
}  // namespace stmt

// Statement trees of a function body. The statement parts give the
// fields their full use.
struct StmtNode {
  StmtNode* next = nullptr;       // the next statement of a block
  ExprNode* expr = nullptr;       // the statement's expression
  const char* text = nullptr;     // an assembly line's text
  // First child statement: a block's first statement, the controlled
  // statement; break and continue: the statement they leave or continue.
  StmtNode* body = nullptr;
  // Second child statement: the else branch; a block: the next block of
  // its function.
  StmtNode* else_part = nullptr;
  ExprNode* init = nullptr;       // for: the initialisation
  ExprNode* step = nullptr;       // for: the step
  // goto: the label's symbol, or the case-list entry it jumps to.
  Symbol* target = nullptr;
  // A block: its symbols, newest first, as the scope list held them.
  Symbol* locals = nullptr;
  // A switch: its case list, ascending by value (default counts as 0).
  Symbol* cases = nullptr;
  const SourceFile* file = nullptr;
  long line = 0;
  int column = 0;
  long end_line = 0;
  int end_column = 0;
  long sep1_line = 0;
  int sep1_column = 0;
  long sep2_line = 0;
  int sep2_column = 0;
  std::uint16_t flags = 0;
  std::uint16_t label = 0;  // 0: none
  StmtKind kind = StmtKind::expression;
};

// Gives a statement made for another one that statement's file and
// positions of its first and last tokens.
inline void copy_position(StmtNode& to, const StmtNode& from) {
  to.file = from.file;
  to.line = from.line;
  to.column = from.column;
  to.end_line = from.end_line;
  to.end_column = from.end_column;
}

}  // namespace parser
