// Builtins expanded in line: carry, irq, imask, memcpy and memset.
#include "codegen/selection/builtins.h"

#include <algorithm>
#include <string>

#include "codegen/function/code_buffer.h"
#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/selection/calls.h"
#include "codegen/selection/selection.h"
#include "codegen/selection/templates.h"
#include "codegen/tables/builtin_table.h"
#include "codegen/trees/operators.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

// Expands calls of table-listed builtins in line and reports when an ordinary call must be
// compiled instead. gen_builtin looks the name up, compares the argument count with the table and
// hands the call to one expander. The two block builtins share one path: pointers become memory
// operands, the count goes into X, a loop template is expanded and the destination pointer becomes
// the value. They work on a copy of the free set, so the caller's set changes only on success. A
// known builtin left to an ordinary call sets its bit in g.run.builtins_used, which builtin_unused
// reads.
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

// The last argument stands alone without a link, so it is the initial 1 and each OP_ARG link adds
// one more. For f(a, b, c) the chain is link(a, link(b, c)): two links, count 3.
unsigned argument_count(const TreeNode& call) {
  if (call.op == OP_CALL_NOARGS) return 0;
  unsigned count = 1;
  for (const TreeNode* link = call.right; link != nullptr && link->op == OP_ARG; link = link->right) ++count;
  return count;
}

// The text is not measured: the caller must pass its size, or code_size drifts from the code.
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
  // Nothing has been written yet. gen_call returns this empty set as its own result, so the
  // failure reads as a lack of registers.
  if ((free & SET_A) == 0) {
    free = 0;
    return true;
  }
  // clr leaves the carry alone, so rlc can still rotate it into bit 0: carry set gives A = 1,
  // carry clear gives A = 0.
  emit(g, " clr a; rlc a;", 2);
  free = static_cast<RegisterSet>(free & ~SET_A);
  g.function.intact_registers &= static_cast<RegisterSet>(~SET_A);
  node.need = NEED_FLAGS_VALID | NEED_HOLDS_RESULT;
  return true;
}

// ---------------------------------------------------------------------------
// memcpy and memset: loops with X as the count and the index.

bool is_index(std::uint8_t reg) { return reg == REG_X || reg == REG_Y || reg == REG_X_EXT || reg == REG_Y_EXT; }

bool is_far_pointer(const TreeNode& node) {
  return type_code(node.source.type) == TYPE_FAR_POINTER || (node.source.space & SYM_FAR) != 0;
}

// A cast over a pointer argument that is not far is looked through.
TreeNode& without_near_cast(TreeNode& node) {
  if (node.op == OP_CAST && !is_far_pointer(*node.left)) return *node.left;
  return node;
}

// A count that needs no zero test.
bool nonzero_count(const TreeNode& count) {
  // The upper bound is what X can hold. A constant 65536 would be 0 there, so it counts as needing
  // the test, and its type, wider than unsigned int, then rules the expansion out.
  return is_constant_node(count) && count.source.offset >= 1 && count.source.offset <= 0xFFFF;
}

// A pointer argument as the memory it reaches: an address constant, a
// pointer variable read through, or a pointer parked in c_x or c_y.
struct BlockOperand {
  TreeNode node;                   // its result: the memory operand
  std::uint8_t parked = REG_NONE;  // the register the pointer came in
  bool address = false;            // an address constant (indirection 0 before)
  Location value;                  // the pointer's own value, for the result
};

// Turns a pointer argument into the operand the loop indexes with X. Returns false with free at 0
// when the pointer cannot be generated.
bool block_operand(Generator& g, TreeNode& argument, RegisterSet& free, BlockOperand& out) {
  TypeWord type = type_code(argument.source.type) == TYPE_UCHAR ? TYPE_UINT : argument.source.type;
  free = gen_node(g, argument, MODE_INDEX_REGISTER | MODE_CONSTANT | MODE_DIRECT, free, type);
  if (free == 0) return false;
  Location at = argument.result;
  // Saved before the indirection and the later offset change, so the builtin's value stays dst and
  // never becomes dst - 1.
  out.value = at;
  if (is_index(at.reg)) {
    std::string ext(extension_name(g, at.reg));
    // X is needed for the count, so a pointer that arrives in a register moves to that register's
    // memory word and is reached through it.
    emit(g, " ldw " + ext + "," + std::string(register_name(at.reg)) + ";", 2);
    g.function.gen_flags |= (at.reg == REG_X || at.reg == REG_X_EXT) ? GEN_C_X : GEN_C_Y;
    out.parked = at.reg;
    at = Location{};
    at.name = ext;
    at.indirection = IND_POINTER;
  } else {
    // Must be read before the next line raises the indirection: an address constant becomes plain
    // memory, a pointer variable becomes memory reached through a pointer.
    out.address = at.indirection == IND_VALUE;
    at.indirection = static_cast<std::int8_t>(at.indirection + 1);
  }
  at.flags = static_cast<std::uint16_t>((at.flags & ~LOC_FAR) | LOC_MEMORY);
  at.type = TYPE_UCHAR;
  out.node.result = at;
  out.node.source = at;
  return true;
}

// The count into X as an unsigned int, with no use of c_x or c_y.
bool count_into_x(Generator& g, TreeNode& count, RegisterSet& free) {
  CurrentFunction& f = g.function;
  f.extension_use = 0;
  RegisterSet saved_prefer_y = f.prefer_y;
  f.prefer_y = 0;
  free = gen_node(g, count, MODE_INDEX_REGISTER, free, TYPE_UINT);
  f.prefer_y = saved_prefer_y;
  return free != 0 && count.result.reg == REG_X && f.extension_use == 0;
}

// The builtin's value: the destination pointer.
void block_result(Generator& g, TreeNode& call, const BlockOperand& destination, std::uint16_t want,
                  RegisterSet& free) {
  Location& r = call.result;
  r = destination.value;
  r.type = call.source.type;
  call.need = NEED_HOLDS_RESULT;
  if ((want & WANT_VOID) != 0) return;
  // The loop has used up X, but the parked word still holds the start of the destination, so the
  // pointer is reloaded from it. A constant or a pointer variable needs no code.
  if (destination.parked != REG_NONE) {
    std::uint8_t reg = destination.parked;
    std::string ext(extension_name(g, reg));
    emit(g, " ldw " + std::string(register_name(reg)) + "," + ext + ";", 2);
    r = Location{};
    r.type = call.source.type;
    r.reg = reg;
    free = static_cast<RegisterSet>(free & ~register_code_mask(reg));
  }
}

// Arguments: destination, then the link of the second and the third.
struct ThreeArguments {
  TreeNode* first;
  TreeNode* second;
  TreeNode* third;
};
// Follows the links without checks, so the call must have exactly three arguments; gen_builtin
// compares the count with the table first.
ThreeArguments three_arguments(TreeNode& call) {
  TreeNode* link = call.right;
  return {link->left, link->right->left, link->right->right};
}

// 1 expanded, 0 no expansion, -1 registers lacking.
int gen_memcpy(Generator& g, TreeNode& call, std::uint16_t want, RegisterSet& free) {
  if ((free & (SET_A | SET_X | SET_Y)) != (SET_A | SET_X | SET_Y)) return -1;
  ThreeArguments a = three_arguments(call);
  TreeNode& count = *a.third;
  if (is_far_pointer(*a.first) || is_far_pointer(*a.second)) return 0;
  bool test = !nonzero_count(count);
  // X holds 16 bits, so a count that is not a constant from 1 to 65535 must have a type no wider
  // than unsigned int.
  if (test && type_code(count.source.type) > TYPE_UINT) return 0;
  RegisterSet f = free;
  BlockOperand destination, source;
  if (!block_operand(g, without_near_cast(*a.first), f, destination)) return 0;
  if (!block_operand(g, without_near_cast(*a.second), f, source)) return 0;
  // Both pointers are parked by now, so their registers are free again for the count.
  f |= register_code_mask(source.parked) | register_code_mask(destination.parked);
  if (!count_into_x(g, count, f)) return 0;
  Location& l = destination.node.result;
  Location& r = source.node.result;
  std::string_view text;
  // With two fixed addresses both bases are lowered by one and X runs from n down to 1. For n = 3
  // the offsets are 2, 1, 0, and the count's last step directly decides the jump.
  if (l.indirection == IND_MEMORY && r.indirection == IND_MEMORY) {
    l.offset -= 1;
    r.offset -= 1;
    text = test ? "Z1Wx; jreq $$;T:M a,(R,x);M (L,x),a;F4Wx; jrne T" : "T:M a,(R,x);M (L,x),a;F4Wx; jrne T";
  } else {
    // A pointer's base cannot be lowered in the text, so X is stepped before the copy and runs
    // from n - 1 to 0. The loads change the flags, so X is tested again before the jump. Without
    // the leading test a count of 0 would wrap and copy 65536 bytes.
    text = test ? "Z1Wx; jreq $$;T:F4Wx;M a,(R,x);M (L,x),a;Z1Wx; jrne T"
                : "T:F4Wx;M a,(R,x);M (L,x),a;Z1Wx; jrne T";
  }
  TreeNode copy;
  copy.left = &destination.node;
  copy.right = &source.node;
  if (!expand_template(g, copy, text, f)) return 0;
  g.function.intact_registers &= static_cast<RegisterSet>(~(SET_A | SET_X));
  // After the loop its registers are free again, so the set restarts from the caller's and
  // block_result takes out just the register holding the result.
  f = static_cast<RegisterSet>(free);
  block_result(g, call, destination, want, f);
  free = f;
  return 1;
}

int gen_memset(Generator& g, TreeNode& call, std::uint16_t want, RegisterSet& free) {
  // Y is not demanded here, as there is no second pointer to hold.
  if ((free & (SET_A | SET_X)) != (SET_A | SET_X)) return -1;
  ThreeArguments a = three_arguments(call);
  TreeNode& value = *a.second;
  TreeNode& count = *a.third;
  if (is_far_pointer(*a.first)) return 0;
  bool test = !nonzero_count(count);
  if (test && type_code(count.source.type) > TYPE_UINT) return 0;
  RegisterSet f = free;
  BlockOperand destination;
  if (!block_operand(g, without_near_cast(*a.first), f, destination)) return 0;
  f |= register_code_mask(destination.parked);
  Location& l = destination.node.result;
  if (destination.address) l.offset -= 1;
  // A constant zero has its own loop texts that do not use A, so just the count has to be loaded.
  bool zero = is_constant_node(value) && value.source.offset == 0;
  CurrentFunction& cf = g.function;
  if (zero) {
    if (!count_into_x(g, count, f)) return 0;
  } else {
    cf.extension_use = 0;
    // Value and count are generated as one pair, so that loading one does not destroy the other.
    TreeNode pair;
    pair.op = OP_ARG;
    pair.source.type = TYPE_UCHAR;
    pair.left = &value;
    pair.right = &without_near_cast(count);
    CodeRow row = make_row(0x42, 0x55, 0x00, "");
    RegisterSet saved_prefer_y = cf.prefer_y;
    cf.prefer_y = 0;
    f = gen_by_table(g, pair, MODE_ACCUMULATOR, f, &row);
    cf.prefer_y = saved_prefer_y;
    // The loop texts name A and X outright, so any other placement, or use of the word where the
    // destination may be parked, ends the expansion.
    if (f == 0 || value.result.reg != REG_A || pair.right->result.reg != REG_X || cf.extension_use != 0) return 0;
  }
  bool through = l.indirection == IND_POINTER;
  std::string_view text;
  if (!zero && through) {
    text = test ? "Z1Wx; jreq $$;T:F4Wx;M (L,x),a;Z1Wx; jrne T" : "T:F4Wx;M (L,x),a;Z1Wx; jrne T";
  } else if (!zero) {
    text = test ? "Z1Wx; jreq $$;T:M (L,x),a;F4Wx; jrne T" : "T:M (L,x),a;F4Wx; jrne T";
  } else if (through) {
    text = test ? "Z1Wx; jreq $$;T:F4Wx;Q (L,x);Z1Wx; jrne T" : "T:F4Wx;Q (L,x);Z1Wx; jrne T";
  } else {
    text = test ? "Z1Wx; jreq $$;T:Q (L,x);F4Wx; jrne T" : "T:Q (L,x);F4Wx; jrne T";
  }
  TreeNode fill;
  fill.left = &destination.node;
  fill.right = &destination.node;
  if (!expand_template(g, fill, text, f)) return 0;
  cf.intact_registers &= static_cast<RegisterSet>(~(SET_A | SET_X));
  f = free;
  block_result(g, call, destination, want, f);
  free = f;
  return 1;
}

}  // namespace

bool gen_builtin(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet& free) {
  const TreeNode& callee = *node.left;
  std::string_view name = callee.source.name;
  if (name.empty()) {
    // Returning true after the error keeps the caller from compiling an ordinary call with an
    // empty name; the result register still gives the node a usable value.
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
        // Expanded only as a condition and with the optimizer on; otherwise the call is compiled
        // as an ordinary one.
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
      case BUILTIN_MEMCPY:
      case BUILTIN_MEMSET: {
        RegisterSet attempt = free;
        int done = entry->use_bit == BUILTIN_MEMCPY ? gen_memcpy(g, node, want, attempt)
                                                     : gen_memset(g, node, want, attempt);
        if (done > 0) {
          free = attempt;
          return true;
        }
        // The use bit stays unset here, because the caller retries with more registers and the
        // call may still be expanded.
        if (done < 0) {
          free = 0;
          return false;
        }
        break;
      }
      default: break;
    }
  }
  // Reached by a known builtin with a wrong argument count, an unsuitable type or a failed
  // expansion.
  g.run.builtins_used |= entry->use_bit;
  return false;
}

// A name outside the table gives false. The answer is final only once every call has been
// compiled, since a later one can still set the bit.
bool builtin_unused(const Generator& g, std::string_view name) {
  const BuiltinEntry* entry = find_builtin(name);
  return entry != nullptr && (g.run.builtins_used & entry->use_bit) == 0;
}

}  // namespace codegen
