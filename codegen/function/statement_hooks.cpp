#include "codegen/function/statement_hooks.h"

#include <optional>
#include <string>

#include "codegen/generator.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

// Until instruction selection exists, the one expression statement that
// function code is made of is generated here: a leaf loaded into the
// register of the switch value or of the result (A, X or c_lreg) in its own
// width. The leaf is a constant, a parameter still in its argument
// register, a parameter or local in the frame, or an object at a near or
// page-zero address. Everything else ends the run loudly.
struct LeafMove {
  std::string text;
  std::uint32_t size = 0;
  RegisterSet written = 0;
};

std::string number(std::int64_t value) { return std::to_string(value); }

// The place of a leaf's value in memory as an operand, `extra` bytes on:
// a frame slot relative to OFST, or a name and an offset.
std::optional<std::string> memory_operand(const Generator& g, const Location& where, std::int32_t extra) {
  if (where.indirection != IND_MEMORY) return std::nullopt;
  if (where.reg == REG_STACK_SLOT && where.name.empty()) {
    std::int64_t n = static_cast<std::int64_t>(where.offset) + 1 + g.function.push_depth + extra;
    return "(OFST" + std::string(n < 0 ? "" : "+") + number(n) + ",sp)";
  }
  if (where.reg != REG_NONE || where.name.empty() || (where.flags & LOC_FAR) != 0 ||
      (where.space & SYM_FAR) != 0)
    return std::nullopt;
  std::int64_t offset = static_cast<std::int64_t>(where.offset) + extra;
  return where.name + (offset == 0 ? "" : (offset > 0 ? "+" : "") + number(offset));
}

// A 4-byte value into c_lreg, a word at a time through X.
LeafMove long_move(const std::string& high, const std::string& low, std::uint32_t load_size) {
  return {" ldw x," + high + "; ldw c_lreg,x; ldw x," + low + "; ldw c_lreg+2,x;", 2 * (load_size + 2),
          SET_X | SET_C_LREG};
}

std::optional<LeafMove> leaf_move(Generator& g, const TreeNode& target, const TreeNode& value) {
  const Location& to = target.source;
  const Location& from = value.source;
  if (!target.is_leaf() || !value.is_leaf() || !to.name.empty() || to.indirection != IND_VALUE) return std::nullopt;
  // A bit-field or a bit is a part of its byte, a structure no value: each
  // needs code of its own.
  for (const Location* l : {&to, &from})
    if (is_bitfield_type(l->type) || is_struct_type(l->type) || type_code(l->type) == TYPE_BIT ||
        (l->flags & LOC_BIT) != 0)
      return std::nullopt;
  unsigned width = to.reg == REG_A ? 1 : to.reg == REG_X ? 2 : to.reg == REG_C_LREG ? 4 : 0;
  if (width == 0 || g.types.size_of(to.type) != width || g.types.size_of(from.type) != width) return std::nullopt;

  if (from.indirection == IND_VALUE && from.reg == REG_NONE && from.name.empty()) {
    auto v = static_cast<std::uint32_t>(from.offset);
    switch (width) {
      case 1: return (v & 0xFF) == 0 ? LeafMove{" clr a;", 1, SET_A} : LeafMove{" ld a,#" + number(v & 0xFF) + ";", 2, SET_A};
      case 2: return (v & 0xFFFF) == 0 ? LeafMove{" clrw x;", 1, SET_X} : LeafMove{" ldw x,#" + number(v & 0xFFFF) + ";", 3, SET_X};
      default: return long_move("#" + number(v >> 16), "#" + number(v & 0xFFFF), 3);
    }
  }
  if ((from.flags & LOC_ARG_REGISTER) != 0) {
    // The first argument, still where it arrived.
    std::uint8_t arrived = g.function.first_arg_class_read == 1 ? REG_A : REG_X;
    if (arrived != to.reg || !argument_register_intact(g)) return std::nullopt;
    g.function.gen_flags |= GEN_ARG_IN_REGISTER;
    return LeafMove{};
  }
  std::optional<std::string> operand = memory_operand(g, from, 0);
  if (!operand) return std::nullopt;
  std::uint32_t load = from.reg == REG_STACK_SLOT ? 2 : 3;
  switch (width) {
    case 1: return LeafMove{" ld a," + *operand + ";", load, SET_A};
    case 2: return LeafMove{" ldw x," + *operand + ";", load, SET_X};
    default: return long_move(*operand, *memory_operand(g, from, 2), load);
  }
}

}  // namespace

void gen_expression_statement(Generator& g, TreeNode* tree) {
  std::optional<LeafMove> move;
  if (tree != nullptr && tree->op == ir::byte_of(ir::Op::IR_OP_ASSIGN)) move = leaf_move(g, *tree->left, *tree->right);
  if (!move) internal_error(g, "expression code generation not built yet");
  CurrentFunction& f = g.function;
  f.intact_registers &= static_cast<RegisterSet>(~move->written);
  if ((move->written & SET_C_LREG) != 0) g.run.pseudo_registers_used |= PSEUDO_C_LREG;
  append_code_fragment(g, move->text, move->size);
}

void gen_conditional_jump(Generator& g, std::uint8_t, BlockId, TreeNode*, TreeNode*) {
  internal_error(g, "condition code generation not built yet");
}

}  // namespace codegen
