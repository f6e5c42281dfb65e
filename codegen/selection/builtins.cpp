// Builtins expanded in line: carry, irq, imask, memcpy and memset.
#include "codegen/selection/builtins.h"

#include <algorithm>
#include <string>

#include "codegen/function/code_buffer.h"
#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/selection/calls.h"
#include "codegen/tables/builtin_table.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

constexpr std::uint8_t OP_CALL_NOARGS = ir::byte_of(ir::Op::IR_OP_CALL_NOARGS);
constexpr std::uint8_t OP_ARG = ir::byte_of(ir::Op::IR_OP_ARG);

std::string_view without_far_mark(std::string_view name) {
  if (!name.empty() && name[0] == 'f') name.remove_prefix(1);
  return name;
}

// The entry of an internal name text (its characters are verbatim text).
const BuiltinEntry* find_builtin(std::string_view name) {
  std::string plain = display_text(without_far_mark(name));
  auto it = std::find_if(BUILTIN_TABLE.begin(), BUILTIN_TABLE.end(),
                         [&](const BuiltinEntry& e) { return e.name == plain; });
  return it == BUILTIN_TABLE.end() ? nullptr : &*it;
}

unsigned argument_count(const TreeNode& call) {
  if (call.op == OP_CALL_NOARGS) return 0;
  unsigned count = 1;
  for (const TreeNode* link = call.right; link != nullptr && link->op == OP_ARG; link = link->right) ++count;
  return count;
}

void emit(Generator& g, std::string_view text, std::uint32_t size) {
  append_code_text(g, text);
  g.function.code_size += size;
}

// The value of carry(): the flag as a condition, or 0 or 1 in A.
bool gen_carry(Generator& g, TreeNode& node, RegisterSet& free) {
  node.result = Location{};
  node.result.type = TYPE_UCHAR;
  node.result.reg = REG_A;
  if (type_code(node.source.type) == TYPE_NONE) {
    node.need = NEED_FLAGS_VALID | NEED_SECONDARY;
    return true;
  }
  if ((free & SET_A) == 0) {
    free = 0;
    return true;
  }
  emit(g, " clr a; rlc a;", 2);
  free = static_cast<RegisterSet>(free & ~SET_A);
  g.function.intact_registers &= static_cast<RegisterSet>(~SET_A);
  node.need = NEED_FLAGS_VALID | NEED_HOLDS_RESULT;
  return true;
}

}  // namespace

bool gen_builtin(Generator& g, TreeNode& node, std::uint16_t, RegisterSet& free) {
  const TreeNode& callee = *node.left;
  std::string_view name = callee.source.name;
  if (name.empty()) {
    report_error(g, "bad builtin");
    set_call_result_register(node);
    return true;
  }
  const BuiltinEntry* entry = find_builtin(name);
  if (entry == nullptr) return false;
  if (entry->arguments == argument_count(node)) {
    switch (entry->use_bit) {
      case BUILTIN_CARRY: return gen_carry(g, node, free);
      case BUILTIN_IRQ:
      case BUILTIN_IMASK:
        if (type_code(node.source.type) == TYPE_NONE && !g.options.no_optimizer) {
          // At the start of the line: the macros test the line or the mask
          // into the carry.
          append_code_text(g, entry->use_bit == BUILTIN_IRQ ? "sci;" : "scm;");
          node.result = Location{};
          node.result.type = TYPE_UCHAR;
          node.need = NEED_FLAGS_VALID | NEED_SECONDARY;
          return true;
        }
        break;
      default: break;
    }
  }
  g.run.builtins_used |= entry->use_bit;
  return false;
}

bool builtin_unused(const Generator& g, std::string_view name) {
  const BuiltinEntry* entry = find_builtin(name);
  return entry != nullptr && (g.run.builtins_used & entry->use_bit) == 0;
}

}  // namespace codegen
