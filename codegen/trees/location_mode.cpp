// The location classes of a node's result and of a node as read.
#include "codegen/generator.h"
#include "codegen/trees/tree_node.h"

namespace codegen {

std::int32_t stack_offset(const Generator& g, std::int32_t frame_offset) {
  return frame_offset + g.function.push_depth - (g.function.frame_low - 1);
}

namespace {

bool short_stack_allowed(std::uint16_t options) { return (options & MODE_OPTION_NO_SHORT_STACK) == 0; }

bool in_short_reach(const Generator& g, std::int32_t frame_offset, std::uint16_t options) {
  std::int32_t above_sp = stack_offset(g, frame_offset);
  return short_stack_allowed(options) && above_sp >= 0 && above_sp <= SHORT_STACK_REACH;
}

// The class of one Location.
ModeSet location_class(const Generator& g, const Location& where, std::uint16_t options) {
  std::uint8_t code = unpushed_register(where.reg);
  int indirection = where.indirection;
  bool pushed = is_pushed_register(where.reg);
  // A value wider than a char that waits on the stack is memory there.
  if (pushed && !is_byte_code(type_code(where.type))) indirection = IND_MEMORY;
  bool far_flag = (where.flags & LOC_FAR) != 0;

  if (code == REG_SP) return MODE_SP;
  if (indirection == IND_POINTER) {
    if (far_flag) return MODE_FAR;
    return code == REG_NONE ? MODE_DIRECT : MODE_INDEXED;
  }
  if (indirection > IND_POINTER) return MODE_POINTER;
  if (indirection == IND_MEMORY) {
    if ((where.flags & LOC_BIT) != 0) return MODE_BIT;
    if (code == REG_STACK_SLOT) return in_short_reach(g, where.offset, options) ? MODE_STACK : MODE_POINTER;
    bool pushed_far_pointer = where.reg == REG_PUSHED_POINTER && (where.aux & 1) != 0;
    if (far_flag || code == REG_X_EXT || code == REG_Y_EXT || pushed_far_pointer) return MODE_FAR;
    if (code == REG_NONE) return MODE_DIRECT;
    return where.name.empty() && where.offset < 0 ? MODE_POINTER : MODE_INDEXED;
  }
  // Indirection 0 (a negative count is no operand and is treated as 0).
  if (code == REG_NONE) return MODE_CONSTANT;
  if (code == REG_STACK_SLOT) return in_short_reach(g, where.offset, options) ? MODE_ADDRESS : MODE_OTHER;
  if (where.name.empty() && where.offset < 0) return MODE_OTHER;
  if (where.name.empty() && where.offset == 0 && (where.flags & LOC_STACK_ADDRESS) == 0) {
    switch (code) {
      case REG_A:
      case REG_C_LREG:
      case REG_XA: return MODE_ACCUMULATOR;
      case REG_X:
      case REG_Y:
      case REG_X_EXT:
      case REG_Y_EXT: return MODE_INDEX_REGISTER;
      default: return MODE_OTHER;
    }
  }
  return MODE_ADDRESS;
}

bool points_far(const TreeNode& pointer) {
  return type_code(pointer.source.type) == TYPE_FAR_POINTER || (pointer.source.space & SYM_FAR) != 0;
}
bool points_tiny(const TreeNode& pointer) {
  return type_code(pointer.source.type) == TYPE_UCHAR || (pointer.source.space & SYM_TINY) != 0;
}

// The class of an indirection node by the pointer under it.
ModeSet indirection_class(const Generator& g, const TreeNode& node, std::uint16_t options) {
  const TreeNode& pointer = *node.left;
  const Location& at = pointer.source;
  if (is_address_leaf(pointer)) return points_far(pointer) ? MODE_FAR : MODE_DIRECT;
  if (pointer.is_leaf() && at.reg == REG_STACK_SLOT && at.indirection == IND_VALUE)
    return in_short_reach(g, at.offset, options) ? MODE_STACK : MODE_INDEXED;
  if (points_far(pointer)) return MODE_FAR;
  if (points_tiny(pointer))
    return pointer.is_leaf() && at.indirection == IND_VALUE && at.reg == REG_NONE ? MODE_DIRECT : MODE_INDEXED;
  // A near pointer variable in page zero reaches a byte through the short
  // indirect form; everything else (a sum of a base and an index among them)
  // is indexed.
  bool in_page_zero = pointer.is_leaf() && at.indirection == IND_MEMORY && (at.flags & LOC_TINY) != 0 &&
                      (at.reg != REG_STACK_SLOT || g.function.nostack);
  if (in_page_zero && is_byte_code(type_code(node.source.type))) return MODE_DIRECT;
  return MODE_INDEXED;
}

}  // namespace

ModeSet location_mode(const Generator& g, const TreeNode& node, std::uint16_t options) {
  return location_class(g, node.result, options);
}

ModeSet node_mode(const Generator& g, const TreeNode& node, std::uint16_t options) {
  if (node.is_leaf()) {
    const Location& where = node.source;
    if ((where.flags & LOC_ARG_REGISTER) != 0 && argument_register_intact(g))
      return where.type <= TYPE_UCHAR ? MODE_ACCUMULATOR : MODE_INDEX_REGISTER;
    return location_class(g, where, options);
  }
  if (is_assignment_operator(node.op)) return node_mode(g, *node.left, options);
  if (node.op == OP_INDIRECTION) return indirection_class(g, node, options);
  return 0;
}

}  // namespace codegen
