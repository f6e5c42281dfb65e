#include "codegen/selection/code_rows.h"

#include <array>
#include <bit>
#include <string_view>

#include "codegen/generator.h"
#include "codegen/selection/bitfield_handlers.h"
#include "codegen/selection/compare_handlers.h"
#include "codegen/selection/long_handlers.h"
#include "codegen/selection/move_rows.h"
#include "codegen/selection/selection_hooks.h"
#include "codegen/selection/templates.h"
#include "codegen/trees/operators.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

// Pattern values below 0x10.
constexpr std::uint8_t PATTERN_MINUS_ONE = 0x09;
constexpr std::uint8_t PATTERN_WORD = 0x0A;
constexpr std::uint8_t PATTERN_ONE_BIT_CLEAR = 0x0B;
constexpr std::uint8_t PATTERN_ONE_BIT_SET = 0x0C;
constexpr std::uint8_t PATTERN_BYTE = 0x0D;
constexpr std::uint8_t PATTERN_LOW_BYTE_ZERO = 0x0E;
constexpr std::uint8_t PATTERN_ANY_CONSTANT = 0x0F;
constexpr std::uint8_t PATTERN_ONE_NONZERO_BYTE = 0x27;
constexpr unsigned CLASS_IMMEDIATE = 3;
constexpr unsigned CLASS_ACCUMULATOR = 4;
constexpr unsigned CLASS_DIRECT = 13;
constexpr unsigned CLASS_FAR = 14;

// A leaf with no class byte, indirection or name: what the constant
// patterns accept (is_constant_node also limits the type).
bool is_plain_constant(const TreeNode& node) {
  const Location& s = node.source;
  return node.is_leaf() && s.reg == REG_NONE && s.indirection == 0 && s.name.empty();
}

bool constant_fits(std::uint8_t pattern, std::int32_t value, unsigned pattern_type) {
  auto bits = static_cast<std::uint32_t>(value);
  if (pattern <= 8) return value == pattern;
  switch (pattern) {
    case PATTERN_MINUS_ONE: return value == -1;
    case PATTERN_WORD: return bits <= 0xFFFF;
    case PATTERN_ONE_BIT_CLEAR: {
      std::uint32_t mask = pattern_type > TYPE_UCHAR ? 0xFFFFu : 0xFFu;
      return std::popcount(~bits & mask) == 1;
    }
    case PATTERN_ONE_BIT_SET: return std::popcount(bits) == 1 && (pattern_type > TYPE_UCHAR || bits < 0x100);
    case PATTERN_BYTE: return bits <= 0xFF;
    case PATTERN_LOW_BYTE_ZERO: return (bits & 0xFF) == 0;
    case PATTERN_ANY_CONSTANT: return true;
    case PATTERN_ONE_NONZERO_BYTE: {
      int nonzero = 0;
      for (int shift = 0; shift < 32; shift += 8) nonzero += ((bits >> shift) & 0xFF) != 0;
      return nonzero <= 1;
    }
    default: return value == PATTERN_CONSTANT_TABLE[pattern & 0x0F];
  }
}

// The type a constant's value needs: the smallest of char, unsigned char,
// int and unsigned int that holds it, else its own.
unsigned constant_value_type(std::int32_t value, unsigned own) {
  if (value >= -128 && value <= 127) return TYPE_CHAR;
  if (value >= 0 && value <= 255) return TYPE_UCHAR;
  if (value >= -32768 && value <= 32767) return TYPE_INT;
  if (value >= 0 && value <= 65535) return TYPE_UINT;
  return own;
}

bool in_x(const Location& where) { return where.reg == REG_X || where.reg == REG_X_EXT; }

// An operand whose class is far memory really is far: its own flags, or
// for an indirection the space of the pointer it goes through, say so.
bool really_far(const Generator& g, const TreeNode& operand, RegisterSet free) {
  if ((node_mode(g, operand, free) & MODE_FAR) == 0) return false;
  if ((operand.source.flags & LOC_FAR) != 0) return true;
  return operand.op == OP_INDIRECTION && operand.left != nullptr && (operand.left->source.space & SYM_FAR) != 0;
}

struct Needs {
  std::uint16_t left = 0;
  std::uint16_t right = 0;
  std::uint16_t node = 0;
};

struct Types {
  unsigned left = 0;
  unsigned right = 0;
  unsigned result = 0;
};

// Whether a row may be tried at all for this node, before its patterns.
bool row_eligible(const Generator& g, const TreeNode& node, const CodeRow& row, const Types& types,
                  bool left_in_place, RegisterSet free) {
  bool compare = node.op == OP_COMPARE;
  std::uint8_t flags = row.flags;
  if (compare) {
    auto need = static_cast<std::uint8_t>(g.function.relation_need & ROW_VALID_MASK);
    if ((flags & need) != need) return false;
  }
  if ((flags & ROW_VOID) != 0 && types.result != 0) return false;
  if ((flags & ROW_VOID) == 0 && types.result == 0 &&
      (pattern_class_bits(row.left, node.op) & (MODE_INDEX_REGISTER | MODE_ACCUMULATOR)) == 0)
    return false;
  if ((flags & ROW_USES_A) != 0 && pattern_class(row.right) != CLASS_ACCUMULATOR && (free & SET_A) == 0) return false;
  if ((flags & ROW_REALLY_FAR) != 0) {
    bool far = (pattern_class(row.left) == CLASS_FAR && !is_constant_pattern(row.left) &&
                really_far(g, *node.left, free)) ||
               (pattern_class(row.right) == CLASS_FAR && !is_constant_pattern(row.right) &&
                really_far(g, *node.right, free));
    if (!far) return false;
  }
  if (!compare) {
    if ((flags & ROW_USES_X) != 0 && ((free & SET_X) == 0 || in_x(node.left->result))) return false;
    if ((flags & ROW_INLINE_LONG) != 0 && g.options.inline_long == 0) return false;
  }
  if (row.is_special() && !row.is_guard() && row.handler == H_BLOCK_COPY && row.right >= 0x80 &&
      node.source.size > 2)
    return false;
  if (node.op == OP_ASSIGN && row.right == PATTERN_BYTE && left_in_place &&
      (node.left->result.flags & SYM_VOLATILE) != 0)
    return false;
  if (!is_constant_pattern(row.left) && pattern_class(row.left) == CLASS_DIRECT &&
      (row.right == PATTERN_ONE_BIT_CLEAR || row.right == PATTERN_ONE_BIT_SET) && node.left->source.indirection > 1 &&
      (node.left->source.flags & LOC_TINY) == 0)
    return false;
  return true;
}

// One walk of the operator's list with the given needs.
const CodeRow* walk_rows(Generator& g, TreeNode& node, std::span<const CodeRow> rows, const Types& types,
                         const Needs& needs, bool left_in_place, RegisterSet free) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CodeRow& row = rows[i];
    if (!row_eligible(g, node, row, types, left_in_place, free)) continue;
    PatternState state;
    if (!operand_fits_pattern(g, state, *node.left, row.left, needs.left, types.left, node.op)) continue;
    if (!operand_fits_pattern(g, state, *node.right, row.right, needs.right, types.right, node.op)) continue;
    if (!operand_fits_pattern(g, state, node, row.left, needs.node, types.result, node.op)) continue;
    if (row.is_guard()) {
      i += row.guard_count();
      continue;
    }
    return &row;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// The special handlers. Each is built with the code it belongs to (bit-fields,
// block copies, longs, compares, moves); until then it stops the run.

template <std::size_t N>
struct HandlerName {
  char text[N];
  constexpr HandlerName(const char (&name)[N]) {  // NOLINT
    for (std::size_t i = 0; i < N; ++i) text[i] = name[i];
  }
};

template <HandlerName Name>
std::optional<std::string> unbuilt_handler(Generator& g, TreeNode&, RegisterSet, const CodeRow&, RegisterSet&) {
  internal_error(g, std::string(Name.text) + " not built yet");
}

constexpr std::array<SpecialHandlerFunction, SPECIAL_HANDLER_COUNT> SPECIAL_HANDLERS{
    bitfield_compare,      bitfield_store_const,
    bitfield_store,        bitfield_load,
    block_copy,            long_move,
    bitfield_increment,    bitfield_logic_const,
    move_by_table,         word_compare,
    long_logic_const,      word_op_xy,
    push_long,             far_pointer_compare,
    divide,                far_pointer_add,
    long_compare_call,     runtime_op_call,
};

}  // namespace

std::uint16_t pattern_class_bits(std::uint8_t pattern, std::uint8_t op) {
  unsigned cls = pattern_class(pattern);
  unsigned type = pattern_type(pattern);
  std::uint16_t bits = PATTERN_CLASS_TABLE[cls];
  if (cls == 6 || cls == 7) {
    if ((type > TYPE_UINT && type != TYPE_FAR_POINTER) || op == 0) bits &= static_cast<std::uint16_t>(~MODE_INDEX_REGISTER);
    else if (op == OP_ASSIGN) bits |= MODE_FAR;
  }
  return bits;
}

unsigned type_rank(unsigned type) {
  switch (type) {
    case TYPE_BIT: return 1;
    case TYPE_BITS8: return 3;
    case TYPE_FAR_POINTER: return 11;
    default: return 2 * type;
  }
}

bool operand_fits_pattern(const Generator& g, PatternState& state, const TreeNode& operand, std::uint8_t pattern,
                          std::uint16_t class_need, unsigned type, std::uint8_t op) {
  (void)g;
  if (is_constant_pattern(pattern)) {
    if (pattern == PATTERN_ANY_CONSTANT) return is_plain_constant(operand);
    // The parser types a constant stored into a bit as a bit ("b &= 0"
    // stores the bit constant 0): its value picks the row as any other's.
    bool bit_constant = is_plain_constant(operand) && type_code(operand.source.type) == TYPE_BIT;
    return (is_constant_node(operand) || bit_constant) &&
           constant_fits(pattern, operand.source.offset, state.pattern_type);
  }
  unsigned want = pattern_type(pattern);
  state.pattern_type = want;
  if (is_constant_node(operand)) {
    if (type_rank(type) > type_rank(want)) {
      unsigned needed = constant_value_type(operand.source.offset, type);
      if (type_rank(want) < type_rank(needed)) return false;
    }
  } else {
    if (want == TYPE_FAR_POINTER && type != TYPE_FAR_POINTER) {
      if (is_symbol_node(operand)) type = TYPE_FAR_POINTER;
      else if (type < TYPE_LONG) return false;
    }
    if (type_rank(want) < type_rank(type)) return false;
    if (class_need != 0 && type_rank(want) != type_rank(type)) return false;
  }
  unsigned cls = pattern_class(pattern);
  if (class_need == 0) return cls != CLASS_IMMEDIATE && cls != CLASS_DIRECT;
  return (class_need & pattern_class_bits(pattern, op)) != 0;
}

const CodeRow* find_code_row(Generator& g, TreeNode& node, bool left_in_place, RegisterSet free) {
  const CodeTableEntry* entry = code_table_entry(node.op);
  if (entry == nullptr || node.left == nullptr || node.right == nullptr) return nullptr;
  const TreeNode& left = *node.left;
  const TreeNode& right = *node.right;
  const TypeTables& tables = g.types;
  bool compare = node.op == OP_COMPARE;
  bool assign = node.op == OP_ASSIGN;

  Types types{type_code(left.source.type), type_code(right.source.type), type_code(node.source.type)};
  if (types.left == TYPE_BIT && types.result != 0) types.result = TYPE_BIT;
  if (node.source.type == TYPE_BIT && types.left == TYPE_BITS8) types.result = TYPE_BITS8;
  // A bit "and" a constant keeps the bit only when the constant's lowest
  // bit is set: the constant is reduced to that bit, so that an even one
  // meets the row that clears the bit and an odd one the empty row.
  if ((node.op == OP_AND || node.op == op_byte(ir::Op::IR_OP_AND_ASSIGN)) && types.result == TYPE_BIT &&
      is_constant_node(*node.right)) {
    node.right->source.offset &= 1;
    node.right->result.offset &= 1;
  }
  if (!left_in_place && !compare && !assign) {
    if (types.result > TYPE_UCHAR && types.result != TYPE_BITS8 && types.result != TYPE_BIT) {
      types.left = tables.promotion[types.left];
    } else if (types.result != 0 && (is_bitfield_type(static_cast<TypeWord>(types.left)) || types.left == TYPE_BIT)) {
      types.left = types.left == TYPE_BITS8 || types.left == TYPE_BIT ? TYPE_UCHAR : tables.promotion[types.left];
    }
  }
  if ((entry->type_flags & TYPES_LEFT_BY_REPRESENTATION) != 0) {
    types.left = tables.representation[types.left];
    types.result = tables.representation[types.result];
  }
  if ((entry->type_flags & TYPES_RIGHT_BY_REPRESENTATION) != 0) types.right = tables.representation[types.right];

  Needs needs;
  if (left_in_place) needs.left = location_mode(g, left, free);
  else if (compare || assign || node.op == OP_STRUCT_COPY || (node.op == OP_AND && types.result == 0))
    needs.left = node_mode(g, left, free);
  if (needs.left != 0) needs.right = node_mode(g, right, free);
  if (left_in_place && needs.left != 0 && needs.right == 0 && left.source.type <= TYPE_UCHAR)
    needs.right = MODE_ACCUMULATOR;
  if (is_assignment_operator(left.op) && is_assignment_operator(right.op) && types.left >= TYPE_LONG &&
      types.left <= TYPE_FLOAT) {
    needs.right = 0;
    if (compare) needs.left = 0;
  }
  if (node.op == OP_STRUCT_COPY ? (left.source.flags & SYM_EEPROM) == 0
                                : is_assignment_operator(node.op) && (needs.left & (MODE_DIRECT | MODE_STACK)) != 0)
    needs.node = needs.left;

  // The first walk, then with the right need relaxed, then the left need.
  for (;;) {
    if (const CodeRow* row = walk_rows(g, node, entry->rows, types, needs, left_in_place, free)) return row;
    if (needs.right != 0) {
      needs.right = 0;
    } else if (!left_in_place && needs.left != 0) {
      needs.left = 0;
      // A structure copy's value is its destination address: once that
      // may be moved, so may the value.
      if (node.op == OP_STRUCT_COPY) needs.node = 0;
    } else {
      return nullptr;
    }
  }
}

bool same_location(const Generator& g, const Location& a, const Location& b) {
  if (a.reg != b.reg || a.indirection != b.indirection || a.flags != b.flags) return false;
  if ((a.flags & SYM_VOLATILE) != 0) return false;
  if (g.types.representation[type_code(a.type)] != g.types.representation[type_code(b.type)]) return false;
  if (is_bitfield_type(a.type) && a.type != b.type) return false;
  return a.name == b.name && a.offset == b.offset;
}

const SpecialHandlerFunction& special_handler(std::uint8_t index) { return SPECIAL_HANDLERS.at(index); }

RegisterSet apply_row(Generator& g, TreeNode& node, const CodeRow& row, RegisterSet free) {
  TreeNode& left = *node.left;
  TreeNode& right = *node.right;

  // 1. The node's value is where the left operand is.
  node.result = left.result;
  if (node.op == OP_ADD) node.result.flags |= static_cast<std::uint16_t>(right.result.flags & (LOC_TINY | SYM_EEPROM));
  node.need = static_cast<std::uint16_t>(left.need & NEED_HOLDS_RESULT);
  unsigned promoted = g.types.promote(node.source.type);
  if (g.types.representation[promoted] == g.types.representation[type_code(node.result.type)])
    node.result.type = with_type_code(node.result.type, promoted);

  // 2. Pushed operands.
  if ((row.flags & ROW_VOID) != 0 || (left.need & NEED_RELEASED) != 0) {
    node.result.reg = unpushed_register(node.result.reg);
    left.need |= NEED_RELEASED;
    node.need = 0;
  } else if (is_pushed_register(node.result.reg) && node.result.reg != REG_PUSHED_POINTER) {
    node.result.reg = unpushed_register(node.result.reg);
    left.need |= NEED_POPPED;
  }
  if (node.op == OP_ASSIGN && right.result.reg == REG_XA && (right.need & NEED_RELEASED) != 0 &&
      type_code(node.result.type) <= TYPE_UCHAR) {
    right.result.reg = REG_A;
    free |= SET_X;
  }

  // 3. Pushed operands come back, the left first.
  if (is_pushed_register(left.result.reg)) {
    bool pop = (left.need & (NEED_RELEASED | NEED_POPPED)) != 0;
    free = restore_spilled(g, left, free, pop, &node);
    if (free == 0) return 0;
  }
  if (is_pushed_register(right.result.reg)) {
    free = restore_spilled(g, right, free, (right.need & NEED_HOLDS_RESULT) != 0, &node);
    if (free == 0) return 0;
  }

  // 4. Registers released after the operation are free after the row, not
  // while its code runs.
  RegisterSet released = 0;
  if ((left.need & NEED_RELEASED) != 0) released |= register_code_mask(left.result.reg);
  if ((right.need & NEED_RELEASED) != 0) released |= register_code_mask(right.result.reg);
  // A stack slot's SP is no register to give back.
  released &= static_cast<RegisterSet>(~SET_STACK);
  auto after = static_cast<RegisterSet>(free | released);

  // 5. An assignment of a place to itself.
  if (node.op == OP_ASSIGN && same_location(g, left.result, right.result)) return after;

  // 6. What the row's code uses and leaves.
  if ((row.flags & ROW_USES_A) != 0) g.function.intact_registers &= static_cast<RegisterSet>(~SET_A);
  if ((row.flags & ROW_USES_X) != 0 && node.op != OP_COMPARE)
    g.function.intact_registers &= static_cast<RegisterSet>(~SET_X);
  if ((row.flags & ROW_SETS_FLAGS) != 0) node.need |= NEED_FLAGS_VALID;

  // 7. The template, the row's own or one its handler builds.
  if (row.is_special()) {
    if (row.is_guard()) internal_error(g, "GUARD");
    RegisterSet handler_after = after;
    std::optional<std::string> text = special_handler(row.handler)(g, node, free, row, handler_after);
    if (!text) return 0;
    // A handler's text is row-shaped: three header bytes, then the template.
    std::string_view code = *text;
    code.remove_prefix(code.size() < 3 ? code.size() : 3);
    if (!expand_template(g, node, code, free)) return 0;
    return handler_after;
  }
  if (!expand_template(g, node, row.text.view(), free)) return 0;
  return after;
}

}  // namespace codegen
