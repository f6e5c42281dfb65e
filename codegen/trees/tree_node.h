// Expression trees of cg8 and the locations of their operands.
//
// The tree reader (tree_reader.h) builds one tree of TreeNode records per
// expression of the intermediate code; instruction selection works on them.
// Every node has two Locations: `source`, where a leaf's operand lives as it
// was read (for an interior node only the type, space and size of its value),
// and `result`, where generation has put the node's value. A Location says
// where a value is: a register, a stack slot, memory at a name plus an offset,
// memory reached through a pointer, or an immediate.
//
// Children are host pointers (`left`, `right`, `extra`) into the statement's
// TreeArena; no node is ever addressed through a number that could be cut.
// Every unary operator has the arena's empty node as its right operand, so
// that every interior node has two operands.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/symbol_flags.h"
#include "codegen/tables/type_tables.h"
#include "include/ir_format.h"

namespace codegen {

class Generator;

// ---------------------------------------------------------------------------
// Type words (tables/type_tables.h has the codes and the fields). After a
// tree is read no node keeps TYPE_POINTER: a pointer is typed by its size
// (TYPE_UCHAR into page zero, TYPE_FAR_POINTER into far memory, TYPE_UINT
// otherwise) and the space it points into is the Location's `space`.
using TypeWord = std::uint16_t;

// The same word with another code; a bit-field's offset and width are kept.
constexpr TypeWord with_type_code(TypeWord type, unsigned code) {
  return static_cast<TypeWord>((type & ~0x0Fu) | (code & 0x0Fu));
}
// Codes 4, 7 and 13.
constexpr bool is_bitfield_type(TypeWord type) {
  auto code = type_code(type);
  return code == TYPE_BITS16 || code == TYPE_BITS32 || code == TYPE_BITS8;
}
constexpr bool is_struct_type(TypeWord type) { return type_code(type) == TYPE_STRUCT; }
// A value of one byte: the char types, a char bit-field and a bit.
constexpr bool is_byte_code(unsigned code) {
  return code == TYPE_CHAR || code == TYPE_UCHAR || code == TYPE_BITS8 || code == TYPE_BIT;
}
// The field mask of a bit-field: width ones shifted up by the offset (a
// width of 32 gives all 32 bits).
constexpr std::uint32_t bitfield_mask(TypeWord type) {
  std::uint64_t ones = (std::uint64_t{1} << bit_width(type)) - 1;
  return static_cast<std::uint32_t>(ones << bit_offset(type));
}

// ---------------------------------------------------------------------------
// Register codes: the `reg` field of a Location. For a leaf as read it is the
// location code that the leaf's class gave it.
inline constexpr std::uint8_t REG_NONE = 0;
inline constexpr std::uint8_t REG_A = 8;
inline constexpr std::uint8_t REG_X = 9;
inline constexpr std::uint8_t REG_Y = 10;
inline constexpr std::uint8_t REG_C_LREG = 11;    // the 4-byte pseudo register in page zero
inline constexpr std::uint8_t REG_X_EXT = 12;     // X with its extension byte c_x: a far pointer
inline constexpr std::uint8_t REG_Y_EXT = 13;     // Y with c_y
inline constexpr std::uint8_t REG_XA = 14;        // X and A together
inline constexpr std::uint8_t REG_SP = 18;        // the stack pointer; as a wanted place, a push
inline constexpr std::uint8_t REG_STACK_SLOT = 19;  // a frame slot: `offset` is its frame offset
inline constexpr std::uint8_t REG_STRUCT_TEMP = 20; // a stack temporary for a struct result
// Added to a code: the value was pushed from that register and waits on the
// stack. REG_PUSHED_POINTER: the operand is reached through a pointer that
// was pushed; `aux` bit 0 says whether it had an extension byte.
inline constexpr std::uint8_t REG_PUSHED = 0x20;
inline constexpr std::uint8_t REG_PUSHED_POINTER = 0x35;

constexpr bool is_pushed_register(std::uint8_t reg) { return (reg & REG_PUSHED) != 0; }
// The register with X and Y exchanged, the extended forms too.
constexpr std::uint8_t exchanged_index_register(std::uint8_t reg) {
  switch (reg) {
    case REG_X: return REG_Y;
    case REG_Y: return REG_X;
    case REG_X_EXT: return REG_Y_EXT;
    case REG_Y_EXT: return REG_X_EXT;
    default: return reg;
  }
}
constexpr std::uint8_t unpushed_register(std::uint8_t reg) { return static_cast<std::uint8_t>(reg & ~REG_PUSHED); }

// Register sets: 16-bit masks.
using RegisterSet = std::uint16_t;
inline constexpr RegisterSet SET_A = 0x1;
inline constexpr RegisterSet SET_X = 0x2;
inline constexpr RegisterSet SET_Y = 0x4;
inline constexpr RegisterSet SET_C_LREG = 0x8;
inline constexpr RegisterSet SET_XA = SET_X | SET_A;
inline constexpr RegisterSet SET_STACK = 0x20;
inline constexpr RegisterSet SET_VOID = 0x200;  // in a wanted set: no value is wanted
// A, X, Y and c_lreg: what a function and a statement start with.
inline constexpr RegisterSet SET_ALL_REGISTERS = 0xF;

// GEN_REGISTER_TABLE: code, assembler name ("~" is written "_" by the
// formatter) and set, in the order the name lookup walks them. A code that is
// not here has no name ("?") and an empty set.
struct GenRegister {
  std::uint8_t code;
  std::string_view name;
  RegisterSet set;
};
inline constexpr std::array<GenRegister, 9> GEN_REGISTER_TABLE{{
    {REG_A, "a", SET_A},
    {REG_X, "x", SET_X},
    {REG_Y, "y", SET_Y},
    {REG_X_EXT, "x", SET_X},
    {REG_Y_EXT, "y", SET_Y},
    {REG_XA, "xa", SET_XA},
    {REG_C_LREG, "c~lreg", SET_C_LREG},
    {REG_SP, "sp", SET_STACK},
    {REG_STACK_SLOT, "sp", SET_STACK},
}};
inline constexpr std::string_view UNKNOWN_REGISTER_NAME = "?";

// ---------------------------------------------------------------------------
// Location flags. The bits not named here are the SymbolFlags of the
// operand's space (eeprom 0x4, volatile 0x80, constant 0x100, ...).
inline constexpr std::uint16_t LOC_MEMORY = 0x1;          // set when the indirection is not 0
inline constexpr std::uint16_t LOC_TINY = 0x2;            // a zero-page address (SYM_TINY)
inline constexpr std::uint16_t LOC_ARG_REGISTER = 0x8;    // the parameter arrives in the first-argument register
inline constexpr std::uint16_t LOC_BIT = 0x20;            // a bit object
inline constexpr std::uint16_t LOC_FAR = 0x40;            // far memory (SYM_FAR)
inline constexpr std::uint16_t LOC_STACK_ADDRESS = 0x4000;  // the address of a stack slot

// Indirection counts.
inline constexpr std::int8_t IND_VALUE = 0;     // the value itself: a constant, an address, a register
inline constexpr std::int8_t IND_MEMORY = 1;    // the contents of the addressed memory
inline constexpr std::int8_t IND_POINTER = 2;   // contents reached through a pointer held in that memory

// Where a value is.
struct Location {
  TypeWord type = 0;
  SymbolFlags space = 0;     // the value's space; for a pointer, the space it points into
  std::uint32_t size = 0;    // size of a struct or union value
  std::int32_t base = 0;     // a stack address: the push depth its offset refers to
  std::int32_t offset = 0;   // a constant's value, or the byte offset from name, frame or register
  std::string name;          // symbol name in internal form; empty for none
  std::uint8_t reg = REG_NONE;  // register code (`register` is a C++ keyword)
  std::int8_t indirection = IND_VALUE;
  std::uint16_t flags = 0;   // LOC_* and the space's SymbolFlags
  std::uint16_t aux = 0;     // REG_PUSHED_POINTER: bit 0 an extension byte; nostack: twice the temporary's offset
  std::int32_t pushed_at = 0;  // REG_PUSHED_POINTER: the push depth just after the pointer went onto the stack

  bool operator==(const Location&) const = default;
};

// ---------------------------------------------------------------------------
// Location classes: what kind of operand a Location is, as 16-bit masks. A
// code row names the classes each operand may have.
using ModeSet = std::uint16_t;
inline constexpr ModeSet MODE_POINTER = 0x1;         // contents whose address must first go to a register
inline constexpr ModeSet MODE_DIRECT = 0x2;          // memory at a fixed address (or through a pointer there)
inline constexpr ModeSet MODE_CONSTANT = 0x4;        // an immediate: a constant or a symbol's address
inline constexpr ModeSet MODE_INDEXED = 0x8;         // memory through an index register plus offset or symbol
inline constexpr ModeSet MODE_INDEX_REGISTER = 0x10; // a value in X, Y or an extended X or Y
inline constexpr ModeSet MODE_SP = 0x20;             // the stack pointer; wanted: a push
inline constexpr ModeSet MODE_OTHER = 0x40;          // an address value that cannot be used directly
inline constexpr ModeSet MODE_ACCUMULATOR = 0x80;    // a value in A, XA or c_lreg
inline constexpr ModeSet MODE_STACK = 0x100;         // a stack slot 0 to 250 bytes above SP
inline constexpr ModeSet MODE_BIT = 0x800;           // a bit object
inline constexpr ModeSet MODE_FAR = 0x2000;          // far memory
inline constexpr ModeSet MODE_ADDRESS = 0x4000;      // register or stack slot plus symbol or offset

// Option of location_mode and node_mode: no short stack classes (MODE_STACK
// and a stack slot's MODE_ADDRESS).
inline constexpr std::uint16_t MODE_OPTION_NO_SHORT_STACK = 0x400;
// The reach of SP-relative addressing that the short stack classes use.
inline constexpr std::int32_t SHORT_STACK_REACH = 250;

// ---------------------------------------------------------------------------
// The `need` word of a node: the register need in the low bits (computed by
// the reader, saturating at NEED_COUNT_MASK) and marks.
inline constexpr std::uint16_t NEED_COUNT_MASK = 0x001F;
inline constexpr std::uint16_t NEED_POPPED = 0x0020;         // a pushed operand is popped when restored
inline constexpr std::uint16_t NEED_HOLDS_RESULT = 0x0800;   // the node owns its result's registers
inline constexpr std::uint16_t NEED_RELEASED = 0x1000;       // its registers are released after use
inline constexpr std::uint16_t NEED_SECONDARY = 0x2000;      // the relation takes its secondary form
inline constexpr std::uint16_t NEED_FLAGS_VALID = 0x4000;    // the condition codes hold the result
inline constexpr std::uint16_t NODE_SPILL_STORE = 0x8000;    // the assignment made by spill_subtree

constexpr unsigned need_count(std::uint16_t need) { return need & NEED_COUNT_MASK; }

// ---------------------------------------------------------------------------
// Operators: the operator bytes of the intermediate code (ir::Op), 0 for a
// leaf, and the generator's own.
inline constexpr std::uint8_t OP_LEAF = 0x00;
inline constexpr std::uint8_t OP_INDIRECTION = 0x6B;  // the intermediate code's dereference
inline constexpr std::uint8_t OP_NEGATION = 0x6C;     // also made by operand swapping
inline constexpr std::uint8_t OP_ADDRESS_OF = 0x64;
inline constexpr std::uint8_t OP_STRUCT_COPY = 0xA4;  // an assignment of a structure
inline constexpr std::uint8_t OP_COMPARE = 0xAE;      // made from a relational operator

constexpr std::uint8_t op_byte(ir::Op op) { return ir::byte_of(op); }

struct TreeNode {
  std::uint8_t op = OP_LEAF;
  std::uint16_t need = 0;
  Location result;
  Location source;
  TreeNode* left = nullptr;   // interior nodes: the operands; a unary one has the empty node right
  TreeNode* right = nullptr;
  TreeNode* extra = nullptr;  // the first arm of ?:, or a call's struct temporary
  std::string asm_text;       // the callee leaf of an _asm call: the assembler text

  bool is_leaf() const { return op == OP_LEAF; }
};

// The nodes of one statement. Nodes are made here and freed together when
// the statement is done (or back to a mark); a pointer to a node is valid
// until then. The empty node is the statement's one right operand of every
// unary operator: the unsigned char constant 0.
class TreeArena {
 public:
  TreeArena();
  TreeArena(const TreeArena&) = delete;
  TreeArena& operator=(const TreeArena&) = delete;

  // A cleared node.
  TreeNode* new_node();
  TreeNode* empty_node() { return empty_.get(); }

  // Nodes made so far, as a mark for release_to.
  std::size_t mark() const { return nodes_.size(); }
  // Frees every node made after the mark.
  void release_to(std::size_t mark);
  // Frees every node and makes the empty node afresh.
  void clear();

 private:
  std::vector<std::unique_ptr<TreeNode>> nodes_;
  std::unique_ptr<TreeNode> empty_;
};

// ---------------------------------------------------------------------------
// Making and changing nodes. A new node comes from the generator's arena.
TreeNode* new_tree_node(Generator& g);
// Operator, need, name and both Locations cleared, children dropped.
void clear_tree_node(TreeNode& node);
// An interior node: operator, the value's type and space, the operands.
void set_tree_node(TreeNode& node, std::uint8_t op, TypeWord type, SymbolFlags space, TreeNode* left,
                   TreeNode* right);
// need 0; result: the given fields, base and offset 0, no name, flags
// LOC_MEMORY when the indirection is not 0.
void init_location(TreeNode& node, TypeWord type, SymbolFlags space, std::uint8_t reg, std::int8_t indirection);

// The address of an operand: an indirection node's child, or the leaf itself
// with one level of indirection less, typed as a pointer into its former
// space. "ADDROF1" for a leaf without indirection, "ADDROF2" for any other
// interior node.
TreeNode* take_address(Generator& g, TreeNode* node);
// One level of indirection more, typed `type`: a leaf without indirection
// becomes memory, an address-of node gives its operand, a comma applies it to
// its right operand, any other node is wrapped in an indirection node.
TreeNode* make_indirection(Generator& g, TreeNode* node, TypeWord type);

// ---------------------------------------------------------------------------
// Classes. location_mode classifies a node's result Location, node_mode a
// node as read. `options` is the free-register set of the caller, of which
// only MODE_OPTION_NO_SHORT_STACK is read.
ModeSet location_mode(const Generator& g, const TreeNode& node, std::uint16_t options);
ModeSet node_mode(const Generator& g, const TreeNode& node, std::uint16_t options);
// A stack slot's distance above SP: its frame offset plus the push depth
// less (frame_low - 1).
std::int32_t stack_offset(const Generator& g, std::int32_t frame_offset);

// ---------------------------------------------------------------------------
// Predicates on nodes as read (their source Location).
// A leaf of integer type (code up to 8) without name, register or indirection.
bool is_constant_node(const TreeNode& node);
// The same with a name allowed and the far pointer type too: a constant or a
// symbol's address.
bool is_address_leaf(const TreeNode& node);
// An address leaf with a name.
bool is_symbol_node(const TreeNode& node);
// A leaf that is a register's value (no name, offset 0, no indirection): its
// set; else 0.
RegisterSet node_register(const TreeNode& node);
// =, and the op= forms.
bool is_assignment_operator(std::uint8_t op);
// Whether the tree holds a call; with a name, a call with arguments whose
// function operand is a leaf of that name (internal form).
bool tree_calls(const TreeNode* node, std::string_view name = {});

// ---------------------------------------------------------------------------
// Registers.
// The set of a register code; 0 for a code outside GEN_REGISTER_TABLE.
RegisterSet register_code_mask(std::uint8_t code);
// The registers a node's result holds: its code's set without SET_STACK while
// the node carries NEED_HOLDS_RESULT and is not pushed, else none.
RegisterSet register_mask(const TreeNode& node);
// a & b when that is not empty, else b.
constexpr RegisterSet register_set_or_default(RegisterSet a, RegisterSet b) { return (a & b) != 0 ? a & b : b; }
// The register code of a register variable's leaf class: 1 A, 2 X, 4 Y, 3 XA,
// 8 c_lreg, 0x20 SP; 0 for any other class.
std::uint8_t register_class_code(std::uint8_t leaf_class);
// Whether the first argument's register (A for class 1, else X) has not been
// used as scratch since the function began or the registers were reset.
bool argument_register_intact(const Generator& g);

// ---------------------------------------------------------------------------
// Names in internal form (reader/names.h; is_bit_symbol is there too).
// The kind of a function name by the sigil behind its "<": 'w' for "&" (it
// returns a struct), 'n' for "@", 'r' for "^" (it returns a double), 0 else.
char name_space_class(std::string_view name);

}  // namespace codegen
