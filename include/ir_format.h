// The intermediate-code file: the byte stream that cp8 writes and cg8 reads.
// Every tag, operator byte, type code, leaf class and flag is named here once
// for both programs. The read and write primitives are in ir_io.h.
//
// The stream: a 5-byte header, counted strings up to a zero length byte, then
// records, each a one-byte tag and a payload that the tag fixes. No record
// carries a length or a version; the file ends after its last record (or at a
// zero tag). Fields are bytes, u16 and u32, little-endian; signed values are
// two's complement in the same widths.
//
// Three byte contexts exist: records outside functions, records inside a
// function body (where the outside records may stand too), and operators
// inside an expression tree. Record tags are unique across the first two;
// operator bytes reuse record values and are told apart by position only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ir {

// ---------------------------------------------------------------------------
// Header (IrHeader), at offset 0.
//   0  IR_FILE_MAGIC
//   1  target flags (the writer writes 0)
//   2  option flags
//   3  IR_VERSION_MARK
//   4  configuration byte (the writer writes 0; above IR_CONFIG_MAX is rejected)
//   5  counted strings: tool name, version, build date, then one per option
//      word; a zero length byte ends them
inline constexpr std::uint8_t IR_FILE_MAGIC = 0xCB;
inline constexpr std::uint8_t IR_VERSION_MARK = 0xFF;
inline constexpr std::uint8_t IR_CONFIG_MAX = 3;
inline constexpr std::size_t IR_HEADER_FIXED_SIZE = 5;

// Target flags (byte 1). The reader accepts and ignores IR_TARGET_ACCEPTED,
// and rejects any bit of IR_TARGET_REJECTED.
inline constexpr std::uint8_t IR_TARGET_WORD_ALIGN = 0x04;
inline constexpr std::uint8_t IR_TARGET_ACCEPTED = 0x1C;
inline constexpr std::uint8_t IR_TARGET_REJECTED = 0xE3;

// Option flags (byte 2); bits 4 to 7 are 0.
inline constexpr std::uint8_t IR_OPT_DOUBLE_IS_FLOAT = 0x01;  // always set
inline constexpr std::uint8_t IR_OPT_CHAR_ARGS = 0x02;        // char arguments and results stay one byte; always set
inline constexpr std::uint8_t IR_OPT_DEBUG = 0x04;            // -x, -xd, -xx
inline constexpr std::uint8_t IR_OPT_DEBUG_DATA = 0x08;       // -xd

// ---------------------------------------------------------------------------
// Counted texts. A counted string is a length byte n and n characters, no
// terminator. A length never counts anything but the bytes that follow it: a
// text that does not fit is refused by the writer ("name too long"), never
// written with a wrapped length. The same bound holds for the characters of
// an IrNameRef, whose length byte counts them plus one.
inline constexpr std::size_t IR_TEXT_MAX = 254;

// ---------------------------------------------------------------------------
// IrNameRef: byte L, u16 N, then (only when L > 0) byte F and L - 1 characters.
//   L = 0: anonymous: N is a label (pool entry, debug label), or 0 for no name
//          (the null reference, three zero bytes).
//   L > 0, symbol names: F has IR_NAME_SYMBOL and a kind in its low bits; N is
//          0 at file scope, the label of a static object, or the function scope
//          number (2, 4, ...) of an absolute object declared in a function.
//   L > 0, other names (files, space modifiers, debug names): N = 0, F = 0.
inline constexpr std::uint8_t IR_NAME_SYMBOL = 0x80;
inline constexpr std::uint8_t IR_NAME_KIND_MASK = 0x07;
inline constexpr std::uint8_t IR_NAME_OBJECT = 1;
inline constexpr std::uint8_t IR_NAME_FUNCTION = 4;
inline constexpr std::uint8_t IR_NAME_FUNCTION_DOUBLE = 5;  // read only: double is the float
inline constexpr std::uint8_t IR_NAME_FUNCTION_STRUCT = 6;  // returns a structure or union
inline constexpr std::uint8_t IR_NAME_FAR = 0x08;           // space word has both space bits
inline constexpr std::uint8_t IR_NAME_ABSOLUTE = 0x10;      // absolute-address object or alias
inline constexpr std::uint8_t IR_NAME_BIT = 0x20;           // the bit type

// ---------------------------------------------------------------------------
// IrTypeDescriptor: the type byte (code in bits 0-3, IR_TYPE_HAS_SPACE in bit
// 7, bits 4-6 zero), then in this order when present: u16 own space word
// (bit 7), u16 pointed-to space (code 11), byte bit offset and byte width
// (codes 4, 7, 13; 0 and 0 for the bit type), u32 size (code 14).
inline constexpr std::uint8_t IR_TYPE_CODE_MASK = 0x0F;
inline constexpr std::uint8_t IR_TYPE_HAS_SPACE = 0x80;
inline constexpr std::uint8_t IR_TYPE_RESERVED_BITS = 0x70;

enum class TypeCode : std::uint8_t {
  IR_TYPE_CHAR = 1,
  IR_TYPE_UCHAR = 2,         // also void
  IR_TYPE_INT = 3,           // short, int; arrays and functions are written as int
  IR_TYPE_BITS16 = 4,        // bit-field in a 16-bit or int unit
  IR_TYPE_UINT = 5,
  IR_TYPE_LONG = 6,
  IR_TYPE_BITS32 = 7,        // bit-field in a long unit
  IR_TYPE_ULONG = 8,
  IR_TYPE_FLOAT = 9,         // float, which double is
  IR_TYPE_DOUBLE = 10,       // never written; read as the float
  IR_TYPE_POINTER = 11,
  IR_TYPE_FAR_POINTER = 12,  // never written; the reader's own 3-byte pointer
  IR_TYPE_BITS8 = 13,        // bit-field in a char unit; offset 0 and width 0: the bit type
  IR_TYPE_STRUCT = 14,       // structure or union
};

inline constexpr bool is_bitfield_code(std::uint8_t code) {
  return code == 4 || code == 7 || code == 13;
}

// ---------------------------------------------------------------------------
// Space words (SpaceFlags of the parser). The space field is bits 12-13 as a
// whole; user modifiers announced by IR_SPACE_DECL take 0x80, 0x40, ... in
// the order of their records.
inline constexpr std::uint16_t IR_SPACE_CONST = 0x8000;
inline constexpr std::uint16_t IR_SPACE_VOLATILE = 0x4000;
inline constexpr std::uint16_t IR_SPACE_FIELD = 0x3000;
inline constexpr std::uint16_t IR_SPACE_FAR = 0x3000;
inline constexpr std::uint16_t IR_SPACE_NEAR = 0x2000;
inline constexpr std::uint16_t IR_SPACE_TINY = 0x1000;
inline constexpr std::uint16_t IR_SPACE_FUNCTION = 0x0800;
inline constexpr std::uint16_t IR_SPACE_NOSTACK = 0x0400;
inline constexpr std::uint16_t IR_SPACE_INLINE = 0x0200;
inline constexpr std::uint16_t IR_SPACE_FIRST_USER_BIT = 0x0080;

// Section word of IR_SECTION: the kind bits below plus the space bits; an
// initialised-data section has none of the kind bits.
inline constexpr std::uint16_t IR_SECTION_CONST = 0x8000;
inline constexpr std::uint16_t IR_SECTION_UNINITIALISED = 0x4000;
inline constexpr std::uint16_t IR_SECTION_CODE = 0x0800;
inline constexpr std::uint16_t IR_SECTION_BIT = 0x0100;

// ---------------------------------------------------------------------------
// Line fields. Bit 15 of the line of IR_LABEL marks the test label of a loop,
// so a line is at most IR_LINE_MAX in every line field: a source line beyond
// it is written as IR_LINE_MAX (ir_io.h: line_field).
inline constexpr std::uint16_t IR_LINE_LOOP_MARK = 0x8000;
inline constexpr std::uint16_t IR_LINE_MAX = 0x7FFF;

// Data sizes.
inline constexpr std::size_t IR_CHUNK_MAX = 255;      // IR_STRING_CHUNK, IR_ASM_TEXT
inline constexpr std::size_t IR_ASM_CALL_TEXT_MAX = 254;  // text of IR_OP_ASM(_NOARGS)
inline constexpr std::size_t IR_FLOAT_BYTES = 8;      // IR_FLOAT_ITEM: an IEEE double, little-endian
// A floating pool entry owns the labels L, L + 2, L + 4, L + 6, one per form;
// a reference to the 4-byte float uses L + IR_POOL_FLOAT_FORM.
inline constexpr std::uint16_t IR_POOL_FLOAT_FORM = 4;

// ---------------------------------------------------------------------------
// Record tags. Payloads follow the tag in the order given.
enum class Tag : std::uint8_t {
  IR_END = 0x00,  // where a tag is expected: the end of the input

  // Outside functions (also allowed between a function's statements).
  IR_FILE = 0x13,              // IrNameRef (N = 0, F = 0): the source name; with -xp: base name, 0x00, directory
  IR_LINE = 0x14,              // u16 line
  IR_SPACE_DECL = 0xBA,        // IrNameRef (N = 0, F = 0): a user space modifier without "@"
  IR_SECTION = 0xCC,           // u16 section word; counted name, or 0x00 for the default section
  IR_ASM_TEXT = 0xCB,          // byte n (1 to 255); n bytes of assembler text
  IR_DATA_BEGIN = 0x83,        // byte alignment (0); IrNameRef
  IR_DATA_BEGIN_SPACE = 0xC7,  // byte alignment (0); u16 space word; IrNameRef
  IR_EQUATE = 0xC9,            // byte 0; IrNameRef; u32 address (bit object: byte address * 8 + bit)
  IR_INT_ITEM = 0x89,          // byte size (1 to 4); u32 value
  IR_FLOAT_ITEM = 0x85,        // byte size (2, 4 or 8); 8 bytes IEEE double
  IR_STRING_CHUNK = 0x94,      // byte n (0 to 255); n bytes; fewer than 255 ends the string
  IR_ZERO_FILL = 0x93,         // u32 count
  IR_ADDR_TINY = 0xC5,         // IrNameRef; u32 offset: 1-byte address constant
  IR_ADDR_NEAR = 0xC0,         // IrNameRef; u32 offset: 2-byte address constant
  IR_ADDR_FAR = 0xC8,          // IrNameRef; u32 offset: 3-byte address; 4-byte reference in debug data
  IR_POOL_LABEL = 0xB8,        // byte alignment; u16 space word; IrNameRef (L = 0, N = label)
  IR_DATA_END = 0xD2,          // none
  IR_XDEF = 0x84,              // IrNameRef; u16 space word; u32 size
  IR_XREF = 0x90,              // IrNameRef; u16 space word; u32 size
  IR_LINE_RANGE = 0xFB,        // u16 declaration line; u16 opening-brace line
  IR_ERROR_TEXT = 0xFE,        // u16 n; n characters (never written; the reader counts an error)

  // Debug records.
  IR_DEBUG_FILE = 0xD7,         // byte 0; IrNameRef (N = 0, F = 0): source file name
  IR_DEBUG_STATIC_NAME = 0xD6,  // byte 0; IrNameRef (N = 0, F = 0): file "~" function
  IR_DEBUG_LABEL = 0xD5,        // byte 0; IrNameRef (L = 0, N = label)
  IR_DEBUG_STRING = 0xBB,       // byte n; n characters

  // A function. IR_FUNCTION_END closes every function's body, debug or not;
  // only the IR_FILE record in front of it depends on -x.
  IR_FUNCTION_BEGIN = 0x86,  // IrNameRef; u16 space word; u32 size of a struct result, else 0
  // Calling convention of the first two arguments: they travel paired in X
  // (the first in XH, the second in XL) exactly when the callee's prototype
  // has two fixed one-byte parameters, not structures or unions, in those
  // places; a callee without a prototype pairs two one-byte scalar
  // arguments alike; a variadic callee with one fixed char parameter is
  // never paired. The one rule holds on both sides: a callee writes
  // IR_FIRST_ARG_TYPE as short exactly for such a pair, and cp8 merges two
  // one-byte constant arguments into one short constant (the first in the
  // high byte) only in a call to a callee that pairs them.
  IR_FIRST_ARG_TYPE = 0xD9,  // IrTypeDescriptor (only with a first parameter that is not void)
  IR_ARG_SIZE = 0xDA,        // u32 total size of the parameters
  IR_FRAME_SIZE = 0x81,      // u32 lowest local offset, negative (only when not 0)
  IR_FUNCTION_END = 0xD3,    // none

  // Statements.
  IR_EVAL = 0x96,         // expression tree
  IR_JUMP = 0x8B,         // u16 label
  IR_LABEL = 0x8C,        // u16 label; u16 line (0 none; IR_LINE_LOOP_MARK: a loop's test label)
  IR_CASE_LABEL = 0x82,   // u16 label; u16 line
  IR_JUMP_LT = 0x8D,      // u16 label; left tree; right tree
  IR_JUMP_GE = 0x87,
  IR_JUMP_GT = 0x88,
  IR_JUMP_LE = 0x8E,
  IR_JUMP_EQ = 0x8A,
  IR_JUMP_NE = 0x8F,
  IR_RETURN = 0x92,       // none
  IR_SWITCH_BYTE = 0xBE,  // u16 table label
  IR_SWITCH_WORD = 0x95,  // u16 table label
  IR_SWITCH_LONG = 0xBD,  // u16 table label
  IR_POSITION = 0xBC,     // u16 line; u16 column; u16 end line; u16 end column (-l only)

  // Read only, never written.
  IR_REGISTER_RESET = 0x91,  // none: forget what the registers hold
  IR_IGNORED_D0 = 0xD0,      // none
  IR_IGNORED_D1 = 0xD1,      // none

  // Switch table (IrSwitchTable).
  IR_CASE_TABLE = 0xB9,  // byte 0; u16 table label; u16 default label; u16 cases; u16 selector size
  IR_CASE_RUN = 0xCD,    // u16 n; u32 first value; n u16 labels (selector sizes 1 and 2 only)
  IR_CASE_LIST = 0xCE,   // u16 count; count pairs of u32 value and u16 label, ascending
  IR_CASE_END = 0x97,    // none
};

// 0xBF is no tag: cg8 hands a waiting case table from its declaration loop
// to its function loop out of band (CASE_TABLE_PENDING), so a 0xBF in a file
// is bad input like any other unknown tag.

// ---------------------------------------------------------------------------
// Expression trees, in prefix order: operator byte, IrTypeDescriptor, then
// for IR_OP_LEAF the leaf payload, else the left subtree, the extra part
// (IR_OP_COND: its then-subtree; IR_OP_ASM and IR_OP_ASM_NOARGS: byte n + 1,
// n text bytes, one 0x00), and a right subtree when IR_OP_HAS_RIGHT is set.
inline constexpr std::uint8_t IR_OP_HAS_RIGHT = 0x80;

enum class Op : std::uint8_t {
  IR_OP_LEAF = 0x00,
  IR_OP_ADD = 0xDE,
  IR_OP_SUB = 0xD8,
  IR_OP_MUL = 0xE2,
  IR_OP_DIV = 0x85,
  IR_OP_MOD = 0x99,
  IR_OP_SHL = 0x97,
  IR_OP_SHR = 0xA0,
  IR_OP_AND = 0xC1,
  IR_OP_XOR = 0xA3,
  IR_OP_OR = 0x9C,
  IR_OP_LT = 0x95,
  IR_OP_GE = 0x90,
  IR_OP_GT = 0x8F,
  IR_OP_LE = 0x96,
  IR_OP_EQ = 0x94,
  IR_OP_NE = 0x9B,
  IR_OP_LOGAND = 0x82,
  IR_OP_LOGOR = 0x9D,
  IR_OP_ASSIGN = 0x88,
  IR_OP_ADD_ASSIGN = 0x8E,
  IR_OP_SUB_ASSIGN = 0x8B,
  IR_OP_MUL_ASSIGN = 0x91,
  IR_OP_DIV_ASSIGN = 0x87,
  IR_OP_MOD_ASSIGN = 0x8C,
  IR_OP_SHL_ASSIGN = 0x89,
  IR_OP_SHR_ASSIGN = 0x8A,
  IR_OP_AND_ASSIGN = 0x86,
  IR_OP_XOR_ASSIGN = 0x92,
  IR_OP_OR_ASSIGN = 0x8D,
  IR_OP_POSTINC = 0xAA,  // target, step (1 or the pointed-to size)
  IR_OP_POSTDEC = 0xA7,
  IR_OP_COMMA = 0xA8,
  IR_OP_COND = 0x9F,     // test, then (extra), else (right)
  IR_OP_NEG = 0x6C,
  IR_OP_COMPL = 0x43,
  IR_OP_NOT = 0x5A,
  IR_OP_DEREF = 0x6B,
  IR_OP_ADDR = 0x64,     // only over a call returning a structure
  IR_OP_CAST = 0x66,     // the node's type is the target type
  IR_OP_CALL = 0xA9,     // callee, arguments
  IR_OP_CALL_NOARGS = 0x69,
  IR_OP_ARG = 0xA5,      // argument, rest (typed int)
  IR_OP_ASM = 0xB4,      // callee, text (extra), arguments
  IR_OP_ASM_NOARGS = 0x71,
  IR_OP_NEG_SELF = 0x72,    // x = -x: target
  IR_OP_COMPL_SELF = 0x73,  // x = ~x (and on a bit target x = !x, x ^= 1): target
};

inline constexpr bool op_has_right(std::uint8_t op) { return (op & IR_OP_HAS_RIGHT) != 0; }

// IrLeaf, after its type descriptor: IrNameRef; u32 offset (a constant's
// value); byte class; byte contents (1: the memory at name + offset; 0: the
// value name + offset itself).
enum class LeafClass : std::uint8_t {
  IR_CLASS_MEMORY = 0,    // file scope, statics, externals, absolute objects, constants, pool entries
  IR_CLASS_RESULT = 1,    // the function's result (target of the assignment before IR_RETURN)
  IR_CLASS_SELECTOR = 2,  // the switch value
  IR_CLASS_LOCAL = 32,    // automatic local: offset is the frame offset
  IR_CLASS_PARAM = 160,   // parameter: offset from 0 upward
};

constexpr std::uint8_t byte_of(Tag tag) { return static_cast<std::uint8_t>(tag); }
constexpr std::uint8_t byte_of(Op op) { return static_cast<std::uint8_t>(op); }
constexpr std::uint8_t byte_of(TypeCode code) { return static_cast<std::uint8_t>(code); }
constexpr std::uint8_t byte_of(LeafClass leaf_class) { return static_cast<std::uint8_t>(leaf_class); }

}  // namespace ir
