// Calls and in-line assembly calls: arguments, the call instruction, the
// interrupt frame of an @interrupt callee, the hints around the call, the
// call-graph record, the result's place and the stack clean-up.
#include "codegen/selection/calls.h"

#include <optional>
#include <string>
#include <utility>

#include "codegen/function/code_buffer.h"
#include "codegen/function/frame.h"
#include "codegen/function/inline_asm.h"
#include "codegen/generator.h"
#include "codegen/output/external_lists.h"
#include "codegen/output/formatter.h"
#include "codegen/selection/assignments.h"
#include "codegen/selection/builtins.h"
#include "codegen/selection/code_rows.h"
#include "codegen/selection/gen_state.h"
#include "codegen/selection/stack_temp.h"
#include "codegen/selection/selection.h"
#include "codegen/selection/templates.h"
#include "codegen/trees/operators.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

// What a call needs free: every register and the statement's own bit.
constexpr RegisterSet CALL_REGISTERS = SET_ALL_REGISTERS | SET_VOID;
// Where the callee may be when the call instruction reaches it.
constexpr std::uint16_t CALLEE_WANT = MODE_DIRECT | MODE_INDEXED | MODE_STACK | MODE_FAR;
// The callee's address: usable as it is, or to be forced into these.
constexpr std::uint16_t CALLEE_ADDRESS_USABLE = MODE_ADDRESS | MODE_INDEX_REGISTER | MODE_CONSTANT | MODE_DIRECT;
constexpr std::uint16_t CALLEE_ADDRESS_FORCED = MODE_ADDRESS | MODE_INDEX_REGISTER;
// The size class of a structure argument.
constexpr unsigned STRUCT_CLASS = 14;

void emit(Generator& g, std::string_view text, std::uint32_t size) {
  append_code_text(g, text);
  g.function.code_size += size;
}

void emit_label(Generator& g, std::uint16_t label) { append_code_text(g, label_text(label) + ":;"); }

// An argument label that no hint names is not written: its text becomes
// filler, so that it splits no sequence of the optimizer's.
void blank_out_label(Generator& g, std::uint32_t at) {
  std::string& text = g.code.buffer.text;
  for (std::size_t i = at; i < text.size() && text[i] != ';'; ++i) text[i] = CODE_FILLER;
  if (at < text.size()) {
    std::size_t end = text.find(';', at);
    if (end != std::string::npos) text[end] = CODE_FILLER;
  }
}

bool is_x(std::uint8_t reg) { return reg == REG_X || reg == REG_X_EXT; }
bool is_index(std::uint8_t reg) { return reg == REG_X || reg == REG_Y || reg == REG_X_EXT || reg == REG_Y_EXT; }
bool is_extended(std::uint8_t reg) { return reg == REG_X_EXT || reg == REG_Y_EXT; }
std::string reg_name(std::uint8_t reg) { return std::string(register_name(reg)); }

// A call whose structure result comes back through a hidden pointer.
bool hidden_result_pointer(const TreeNode& call) { return call.extra != nullptr && call.source.size > 2; }

unsigned argument_size_class(const Generator& g, const TreeNode& argument) {
  if (argument.source.size != 0) return STRUCT_CLASS;
  unsigned promoted = g.types.promotion[type_code(argument.source.type)];
  return promoted == TYPE_BIT ? TYPE_UCHAR : promoted;
}

TypeWord promoted_type(const Generator& g, const TreeNode& argument) {
  return g.types.promote(argument.source.type);
}

// The register that carries a first argument of the promoted type.
std::uint8_t argument_register(unsigned promoted) {
  if (promoted <= TYPE_UCHAR || promoted == TYPE_BIT) return REG_A;
  return promoted == TYPE_FAR_POINTER ? REG_X_EXT : REG_X;
}

// ---------------------------------------------------------------------------
// Arguments.

class ArgumentPusher {
 public:
  ArgumentPusher(Generator& g, const TreeNode& call) : g_(g), hidden_(hidden_result_pointer(call)) {}

  // Generates the list (a chain of argument links, the last argument alone)
  // and returns the bytes pushed.
  std::int32_t push(TreeNode& list, RegisterSet& free, int depth) {
    std::int32_t bytes = 0;
    if (list.op == OP_ARG) {
      TreeNode& first = *list.left;
      TreeNode& rest = *list.right;
      TreeNode& second = rest.op == OP_ARG ? *rest.left : rest;
      if (depth == 0 && !hidden_ && argument_size_class(g_, first) <= TYPE_UCHAR &&
          argument_size_class(g_, second) <= TYPE_UCHAR) {
        if (rest.op == OP_ARG) bytes += push(*rest.right, free, 2);
        pair(first, second, free);
        check(free);
        return bytes;
      }
      bytes += push(rest, free, depth + 1);
      bytes += one(first, free, depth);
    } else {
      bytes += one(list, free, depth);
    }
    check(free);
    return bytes;
  }

  // The first two arguments together in X: the first in XH, the second in
  // XL.
  void pair(TreeNode& first, TreeNode& second, RegisterSet& free) {
    CurrentFunction& f = g_.function;
    TreeNode node;
    node.op = OP_ARG;
    node.source.type = TYPE_UCHAR;
    node.left = &second;
    node.right = &first;
    CodeRow row = make_row(0x52, 0x42, 0x00, "");
    RegisterSet saved_prefer_y = f.prefer_y;
    f.prefer_y = 0;
    RegisterSet after = gen_by_table(g_, node, MODE_INDEX_REGISTER, free, &row);
    f.prefer_y = saved_prefer_y;
    if (after == 0) {
      free = 0;
      return;
    }
    if (second.result.reg == REG_Y) emit(g_, " ldw x,y;", 1);
    emit(g_, " ld xh,a;", 1);
    free = static_cast<RegisterSet>((after | SET_A | SET_Y) & ~SET_X);
    free = static_cast<RegisterSet>(free & (f.statement_registers | SET_VOID | SET_ALL_REGISTERS));
  }

  std::int32_t one(TreeNode& argument, RegisterSet& free, int depth) {
    if (argument_size_class(g_, argument) == STRUCT_CLASS) return push_struct(argument, free);
    unsigned code = type_code(argument.source.type);
    TypeWord promoted = promoted_type(g_, argument);
    if (depth == 0 && !hidden_ && (code <= TYPE_UINT || code == TYPE_FAR_POINTER || code == TYPE_BITS8)) {
      in_register(argument, free, promoted);
      return 0;
    }
    if (std::optional<std::int32_t> bytes = widened(argument, free)) return *bytes;
    free = gen_node(g_, argument, MODE_SP, free, promoted);
    return static_cast<std::int32_t>(g_.types.size[type_code(promoted)]);
  }

  // A char or int widened to a long: the int in X or Y is pushed as the low
  // word and its extension word above it (zeros, or the sign through A),
  // without c_lreg and its conversion routine. Nothing (and nothing
  // written) when the operand does not end up alone in X or Y.
  std::optional<std::int32_t> widened(TreeNode& argument, RegisterSet& free) {
    if (argument.op != OP_CAST || argument.left == nullptr) return std::nullopt;
    unsigned to = type_code(argument.source.type);
    if (to != TYPE_LONG && to != TYPE_ULONG) return std::nullopt;
    TreeNode& operand = *argument.left;
    unsigned from = type_code(operand.source.type);
    if (from != TYPE_CHAR && from != TYPE_UCHAR && from != TYPE_INT && from != TYPE_UINT) return std::nullopt;
    bool sign = (from == TYPE_CHAR || from == TYPE_INT) && !is_truth_value_operator(operand.op);
    if (sign && (free & SET_A) == 0) return std::nullopt;
    CurrentFunction& f = g_.function;
    GenState snapshot;
    save_gen_state(g_, snapshot);
    RegisterSet after = gen_node(g_, operand, MODE_INDEX_REGISTER, free, static_cast<TypeWord>(sign ? TYPE_INT : TYPE_UINT));
    const Location& at = operand.result;
    bool alone = after != 0 && at.indirection == IND_VALUE && (at.reg == REG_X || at.reg == REG_Y) && at.offset == 0 &&
                 at.name.empty() && (at.flags & LOC_STACK_ADDRESS) == 0;
    if (!alone || (sign && (after & SET_A) == 0)) {
      restore_gen_state(g_, snapshot);
      return std::nullopt;
    }
    std::string r = at.reg == REG_X ? "x" : "y";
    RegisterSet used = at.reg == REG_X ? SET_X : SET_Y;
    if (sign) {
      // The sign bit of the high byte into the carry, A := 0 or 0xFF.
      emit(g_, " pushw " + r + "; ld a," + r + "h; sll a; clr a; sbc a,#0; push a; push a;", 10);
      used |= SET_A;
    } else {
      emit(g_, " pushw " + r + "; clrw " + r + "; pushw " + r + ";", 6);
    }
    f.push_depth += 4;
    f.intact_registers &= static_cast<RegisterSet>(~used);
    free = static_cast<RegisterSet>(after | (free & used));
    return 4;
  }

  // A first argument in A, X or X with c_x.
  void in_register(TreeNode& argument, RegisterSet& free, TypeWord promoted) {
    CurrentFunction& f = g_.function;
    unsigned code = type_code(promoted);
    std::uint8_t target = argument_register(code);
    std::uint16_t want = target == REG_A ? MODE_ACCUMULATOR : MODE_INDEX_REGISTER;
    RegisterSet saved_prefer_y = f.prefer_y;
    f.prefer_y = 0;
    free = gen_node(g_, argument, want, free, promoted);
    f.prefer_y = saved_prefer_y;
    if (free == 0) return;
    Location& at = argument.result;
    if (is_pushed_register(at.reg)) {
      if (code == TYPE_FAR_POINTER) {
        emit(g_, " pop " + std::string(extension_name(g_, REG_X)) + "; popw x;", 4);
        f.push_depth -= 3;
      } else if (code >= TYPE_INT) {
        emit(g_, " popw x;", 1);
        f.push_depth -= 2;
      } else {
        emit(g_, " pop a;", 1);
        f.push_depth -= 1;
      }
      at = Location{};
      at.type = promoted;
      at.reg = target;
      argument.need |= NEED_HOLDS_RESULT;
      free = static_cast<RegisterSet>(free & ~register_code_mask(target));
      f.intact_registers &= static_cast<RegisterSet>(~register_code_mask(target));
      return;
    }
    if (at.reg != target) {
      // A value that stayed in Y (or a register variable) is moved over.
      Location destination;
      destination.type = promoted;
      destination.reg = target;
      free = gen_move(g_, destination, argument, free);
      if (free == 0) return;
      argument.result = destination;
      argument.need |= NEED_HOLDS_RESULT;
      free = static_cast<RegisterSet>(free & ~register_code_mask(target));
    }
  }

  // A structure argument, pushed from its last byte down so that it lies on
  // the stack in memory order.
  std::int32_t push_struct(TreeNode& argument, RegisterSet& free) {
    CurrentFunction& f = g_.function;
    auto size = static_cast<std::int32_t>(argument.source.size);
    bool far = type_code(argument.source.type) == TYPE_FAR_POINTER || (argument.source.flags & LOC_FAR) != 0;
    if (far || size > 4) {
      TypeWord type = far ? TYPE_FAR_POINTER : TYPE_UINT;
      free = gen_node(g_, argument, MODE_INDEX_REGISTER, free, type);
      if (free == 0) return 0;
      std::uint8_t reg = argument.result.reg;
      if (far && !is_extended(reg)) {
        free = force_location(g_, argument, MODE_INDEX_REGISTER, free, TYPE_FAR_POINTER);
        if (free == 0) return 0;
        reg = argument.result.reg;
      }
      std::string r = reg_name(reg);
      std::string ext(extension_name(g_, reg));
      f.gen_flags |= is_x(reg) ? (far ? GEN_C_X_EXTENSION : GEN_C_X) : (far ? GEN_C_Y_EXTENSION : GEN_C_Y);
      std::uint16_t loop = new_label(g_);
      std::string text = far ? " ldw " + ext + "+1," + r + ";" : " ldw " + ext + "," + r + ";";
      text += " ldw " + r + ",#" + std::to_string(size) + ";";
      text += label_text(loop) + ":;";
      text += " decw " + r + ";";
      text += far ? " ldf a,([" + ext + ".e]," + r + ");" : " ld a,([" + ext + ".w]," + r + ");";
      text += " push a; tnzw " + r + "; jrne " + label_text(loop) + ";";
      emit(g_, text, 10);
    } else {
      free = gen_node(g_, argument, MODE_ADDRESS | MODE_INDEX_REGISTER | MODE_CONSTANT, free, TYPE_UINT);
      if (free == 0) return 0;
      Location memory = argument.result;
      memory.indirection = static_cast<std::int8_t>(memory.indirection + 1);
      memory.flags |= LOC_MEMORY;
      memory.type = TYPE_UCHAR;
      for (std::int32_t i = size - 1; i >= 0; --i) {
        std::string text = " ld a," + operand_text(g_, memory, i, OperandMode::byte) + "; push a;";
        emit(g_, text, 1);
        f.push_depth += 1;
      }
      f.intact_registers &= static_cast<RegisterSet>(~SET_A);
    }
    free |= register_code_mask(argument.result.reg);
    free |= SET_A;
    if (far || size > 4) f.push_depth += size;
    return size;
  }

 private:
  void check(RegisterSet free) {
    if (free == 0) internal_error(g_, "ARG");
  }

  Generator& g_;
  bool hidden_;
};

// ---------------------------------------------------------------------------
// Arguments of a @nostack callee: stored into its static frame, the first
// one or two still in registers. The first argument's bytes keep their place
// in the frame even when it travels in a register.

class StaticFrameArguments {
 public:
  StaticFrameArguments(Generator& g, const TreeNode& call, std::string frame)
      : g_(g), call_(call), frame_(std::move(frame)) {}

  // Returns whether an argument was stored into a global frame symbol.
  bool store(TreeNode& list, RegisterSet& free, std::int32_t offset) {
    bool global = false;
    TreeNode& first = list.op == OP_ARG ? *list.left : list;
    TreeNode* rest = list.op == OP_ARG ? list.right : nullptr;
    TypeWord promoted = promoted_type(g_, first);
    std::int32_t bytes = first.source.size != 0 ? static_cast<std::int32_t>(first.source.size)
                                                : static_cast<std::int32_t>(g_.types.size[type_code(promoted)]);
    first.need &= static_cast<std::uint16_t>(NEED_COUNT_MASK);
    TreeNode* second = rest == nullptr ? nullptr : rest->op == OP_ARG ? rest->left : rest;
    if (offset == 0 && argument_size_class(g_, first) <= TYPE_UCHAR && second != nullptr &&
        argument_size_class(g_, *second) <= TYPE_UCHAR) {
      if (rest->op == OP_ARG) {
        if (tree_calls(&first)) into_temp(first, free);
        if (tree_calls(second)) into_temp(*second, free);
        global |= store(*rest->right, free, 2);
      }
      ArgumentPusher pusher(g_, call_);
      pusher.pair(first, *second, free);
    } else {
      if (rest != nullptr) {
        if (tree_calls(&first)) into_temp(first, free);
        global |= store(*rest, free, offset + bytes);
      }
      unsigned code = type_code(first.source.type);
      bool small_scalar = first.source.size == 0 && (code <= TYPE_UINT || code == TYPE_FAR_POINTER || code == TYPE_BITS8);
      if (offset == 0 && small_scalar && !hidden_result_pointer(call_)) {
        ArgumentPusher pusher(g_, call_);
        pusher.in_register(first, free, promoted);
      } else {
        copy(first, promoted, free, offset);
        global |= !frame_.empty() && frame_[0] != '>';
      }
    }
    if (free == 0) internal_error(g_, "SARG");
    return global;
  }

  // One argument into the frame symbol plus the offset, by an assignment
  // (a structure copy for a structure).
  void copy(TreeNode& argument, TypeWord type, RegisterSet& free, std::int32_t offset) {
    TreeNode* slot = new_tree_node(g_);
    Location& at = slot->source;
    at.name = frame_;
    at.offset = offset;
    at.space = SYM_NEAR;
    TreeNode* assign = new_tree_node(g_);
    if (argument.source.size != 0) {
      at.type = TYPE_UINT;
      at.size = argument.source.size;
      set_tree_node(*assign, OP_STRUCT_COPY, TYPE_UINT, SYM_NEAR, slot, &argument);
      assign->source.size = argument.source.size;
    } else {
      at.type = type;
      at.indirection = IND_MEMORY;
      at.flags = LOC_MEMORY;
      set_tree_node(*assign, OP_ASSIGN, type, argument.source.space, slot, &argument);
    }
    free = gen_node(g_, *assign, WANT_VOID, free, 0);
  }

 private:
  // An argument that holds a call is evaluated first into a stack
  // temporary, which the argument then names.
  void into_temp(TreeNode& argument, RegisterSet& free) {
    CurrentFunction& f = g_.function;
    TypeWord type = promoted_type(g_, argument);
    std::uint32_t size = argument.source.size != 0 ? argument.source.size : g_.types.size[type_code(type)];
    TreeNode* temp = new_tree_node(g_);
    Location& at = temp->source;
    at.type = type;
    at.offset = alloc_stack_temp(g_, size);
    at.indirection = IND_MEMORY;
    at.flags = LOC_MEMORY;
    if (f.nostack) at.name = f.static_frame_name;
    else at.reg = REG_STACK_SLOT;
    TreeNode* value = new_tree_node(g_);
    *value = argument;
    TreeNode* assign = new_tree_node(g_);
    set_tree_node(*assign, OP_ASSIGN, type, argument.source.space, temp, value);
    free = gen_node(g_, *assign, WANT_VOID, free, 0);
    TreeNode* reading = new_tree_node(g_);
    reading->source = at;
    argument = *reading;
  }

  Generator& g_;
  const TreeNode& call_;
  std::string frame_;
};

// ---------------------------------------------------------------------------
// The result.

// The registers holding the call's value by its type.
std::uint8_t result_register(TypeWord type) {
  unsigned code = type_code(type);
  if (code <= TYPE_UCHAR || code == TYPE_BIT) return REG_A;
  if (code <= TYPE_UINT) return REG_X;
  if (code == TYPE_FAR_POINTER) return REG_X_EXT;
  return REG_C_LREG;
}

// The memory of a structure result's temporary (or of the destination the
// call writes into).
Location temp_memory(const Generator& g, const TreeNode& temp) {
  Location at = temp.source;
  if (at.reg == REG_STRUCT_TEMP) {
    if (g.function.nostack) {
      at.reg = REG_NONE;
      at.name = g.function.static_frame_name;
    } else {
      at.reg = REG_STACK_SLOT;
    }
  }
  at.indirection = static_cast<std::int8_t>(at.indirection + 1);
  at.flags |= LOC_MEMORY;
  return at;
}

// Whether the structure's destination is addressed as it stands: a
// temporary or a named object, not an address that must be computed (a
// pointer held in memory, an element of an indexed array).
bool destination_addressed(const Generator& g, const TreeNode& temp) {
  return temp.is_leaf() && temp_memory(g, temp).indirection <= IND_MEMORY;
}

// A structure of one or two bytes came back in A or X: into its temporary,
// or into the destination the call writes into. A destination address that
// must be computed is computed after the call, with the value kept in its
// register; `temp.result` then holds that address for the call's value.
RegisterSet gen_argument_temp(Generator& g, TreeNode& call, RegisterSet free) {
  bool byte = call.source.size == 1;
  TreeNode value;
  value.result.type = byte ? TYPE_UCHAR : TYPE_UINT;
  value.result.reg = byte ? REG_A : REG_X;
  value.source = value.result;
  value.need = NEED_HOLDS_RESULT;
  free = static_cast<RegisterSet>(free & ~register_code_mask(value.result.reg));
  TreeNode& temp = *call.extra;
  Location destination;
  if (destination_addressed(g, temp)) {
    destination = temp_memory(g, temp);
  } else {
    constexpr std::uint16_t ADDRESS_WANT = MODE_CONSTANT | MODE_ADDRESS | MODE_INDEX_REGISTER;
    GenState snapshot;
    save_gen_state(g, snapshot);
    RegisterSet all = static_cast<RegisterSet>(free | register_code_mask(value.result.reg));
    RegisterSet after = gen_node(g, temp, ADDRESS_WANT, free, TYPE_UINT);
    if (after == 0) {
      // The address needs the value's register: the value waits on the
      // stack and comes back into a register the address left free.
      restore_gen_state(g, snapshot);
      CurrentFunction& f = g.function;
      emit(g, byte ? " push a;" : " pushw x;", 1);
      f.push_depth += byte ? 1 : 2;
      after = gen_node(g, temp, ADDRESS_WANT, all, TYPE_UINT);
      RegisterSet wanted = byte ? SET_A : (after & SET_X) != 0 ? SET_X : SET_Y;
      if (after == 0 || (after & wanted) == 0) {
        restore_gen_state(g, snapshot);
        return 0;
      }
      std::uint8_t reg = byte ? REG_A : wanted == SET_X ? REG_X : REG_Y;
      emit(g, byte ? " pop a;" : reg == REG_X ? " popw x;" : " popw y;", reg == REG_Y ? 2 : 1);
      f.push_depth -= byte ? 1 : 2;
      f.intact_registers &= static_cast<RegisterSet>(~wanted);
      value.result.reg = reg;
      value.source = value.result;
      after = static_cast<RegisterSet>(after & ~wanted);
    }
    free = after;
    destination = temp.result;
    destination.indirection = static_cast<std::int8_t>(destination.indirection + 1);
    destination.flags |= LOC_MEMORY;
  }
  destination.type = value.result.type;
  return gen_move(g, destination, value, free);
}

// Sets the call node's result; returns the bytes of a hidden result pointer
// still on the stack, which the caller removes.
std::int32_t call_result_location(Generator& g, TreeNode& call, std::uint16_t want, RegisterSet& free,
                                  const std::string& frame = {}, bool address_ready = false) {
  CurrentFunction& f = g.function;
  Location& r = call.result;
  if (call.extra == nullptr) {
    set_call_result_register(call);
    return 0;
  }
  bool hidden = call.source.size > 2;
  bool value_wanted = (want & WANT_VOID) == 0 && want != 0;
  std::int32_t left_on_stack = hidden && frame.empty() ? 2 : 0;
  TreeNode& temp = *call.extra;
  bool plain_temp = temp.is_leaf() && !address_ready;
  if (!plain_temp || type_code(call.source.type) == TYPE_UINT || (want & (MODE_DIRECT | MODE_INDEXED | MODE_STACK)) != 0) {
    r = Location{};
    r.type = call.source.type;
    r.space = call.source.space;
    r.reg = REG_X;
    r.indirection = type_code(call.source.type) == TYPE_UINT ? IND_VALUE : IND_MEMORY;
    if (r.indirection != IND_VALUE) r.flags = LOC_MEMORY;
    call.need |= NEED_HOLDS_RESULT;
    if (!value_wanted) return left_on_stack;
    if (hidden) {
      if (!frame.empty()) {
        emit(g, " ldw x," + frame + ";", 2);
      } else {
        emit(g, " popw x;", 1);
        f.push_depth -= 2;
        left_on_stack = 0;
      }
      free = static_cast<RegisterSet>(free & ~SET_X);
      f.intact_registers &= static_cast<RegisterSet>(~SET_X);
      return left_on_stack;
    }
    if (address_ready) {
      // The address is still where the store of the value left it.
      free = static_cast<RegisterSet>(free & ~register_code_mask(temp.result.reg));
    } else {
      RegisterSet after = gen_node(g, temp, MODE_CONSTANT | MODE_ADDRESS | MODE_INDEX_REGISTER, free, TYPE_UINT);
      if (after == 0) internal_error(g, "ARG");
      free = after;
    }
    TypeWord type = call.source.type;
    r = temp.result;
    r.type = type;
    call.need = static_cast<std::uint16_t>(call.need & ~NEED_HOLDS_RESULT) | (temp.need & NEED_HOLDS_RESULT);
    return left_on_stack;
  }
  TypeWord type = call.source.type;
  r = temp_memory(g, temp);
  r.type = type;
  return left_on_stack;
}

// The arguments of a call of a @nostack callee. A named callee's frame is
// its name with "$L"; through a pointer only arguments that travel in
// registers are possible. Returns the free set.
RegisterSet gen_static_frame_arguments(Generator& g, TreeNode& call, std::string& frame, RegisterSet free) {
  TreeNode& callee = *call.left;
  bool has_arguments = call.op == OP_CALL;
  if (callee.is_leaf() && !callee.source.name.empty()) {
    frame = callee.source.name + verbatim("$") + "L";
    if (has_arguments) {
      bool global = StaticFrameArguments(g, call, frame).store(*call.right, free, hidden_result_pointer(call) ? 2 : 0);
      if (global) note_external_symbol(g, frame);
    }
    return free;
  }
  bool valid = !hidden_result_pointer(call);
  if (valid && has_arguments) {
    TreeNode& list = *call.right;
    if (list.op != OP_ARG) {
      valid = argument_size_class(g, list) <= TYPE_UINT;
    } else {
      valid = list.right->op != OP_ARG && argument_size_class(g, *list.left) <= TYPE_UCHAR &&
              argument_size_class(g, *list.right) <= TYPE_UCHAR;
    }
  }
  if (!valid) {
    report_error(g, "invalid indirect call");
    call.op = OP_CALL_NOARGS;
    call.extra = nullptr;
    return free;
  }
  if (has_arguments) StaticFrameArguments(g, call, {}).store(*call.right, free, 0);
  return free;
}

// ---------------------------------------------------------------------------
// The callee.

// Whether the callee is reached through a pointer held in memory.
bool through_pointer_in_memory(const Location& at) { return at.reg == REG_NONE && at.indirection >= IND_POINTER; }

// The callee's record name when it is reached through a register: a symbol
// in constant memory indexed by the address sum below the indirection.
void register_callee_record(Generator& g, const TreeNode& callee) {
  const TreeNode* below = &callee;
  if (below->op == OP_INDIRECTION) below = below->left;
  const TreeNode* symbol = nullptr;
  if (below->op == OP_ADD) {
    if (is_symbol_node(*below->left)) symbol = below->left;
    else if (is_symbol_node(*below->right)) symbol = below->right;
  } else if (is_symbol_node(*below)) {
    symbol = below;
  }
  if (symbol != nullptr && (symbol->source.space & SYM_CONST) != 0) {
    emit_call_graph_record(g, symbol->source.name, ".T");
  } else {
    emit_call_graph_record(g, {});
  }
}

// The frame that the callee's iret unwinds: the return address of the label
// after the jump, Y, X, A and CC, CC last.
void gen_interrupt_call(Generator& g, TreeNode& callee) {
  const Location& at = callee.result;
  bool trap = at.reg == REG_NONE && at.name.empty() && at.indirection == IND_MEMORY;
  if (trap) {
    emit(g, " trap;", 1);
    return;
  }
  std::string text;
  std::uint32_t size = 15;
  bool in_reg = is_index(at.reg);
  std::string vector;
  if (in_reg) {
    // The pointer is saved before the frame is built: X and Y are pushed.
    std::uint8_t reg = at.reg;
    std::string ext(extension_name(g, reg));
    if (!is_extended(reg)) text += " clr " + ext + ";";
    text += " ldw " + ext + "+1," + reg_name(reg) + ";";
    g.function.gen_flags |= is_x(reg) ? GEN_C_X_EXTENSION : GEN_C_Y_EXTENSION;
    vector = "[" + ext + ".e]";
    size = 17;
  } else if (at.indirection >= IND_POINTER && (at.flags & LOC_FAR) == 0) {
    // A near pointer held in memory: jpf takes only a 24-bit vector.
    Location pointer = at;
    pointer.indirection = static_cast<std::int8_t>(at.indirection - 1);
    pointer.type = TYPE_UINT;
    std::string ext(extension_name(g, REG_X));
    text += " ldw x," + operand_text(g, pointer, 0, OperandMode::word) + "; clr " + ext + "; ldw " + ext + "+1,x;";
    g.function.gen_flags |= GEN_C_X_EXTENSION;
    vector = "[" + ext + ".e]";
    size = 20;
  } else {
    vector = operand_text(g, at, 0, OperandMode::word);
  }
  std::uint16_t back = new_label(g);
  std::string label = label_text(back);
  text += " ldw x,#" + label + "; pushw x; ld a,#page(" + label + "); push a;";
  text += " pushw y; pushw x; push a; push cc;";
  text += " jpf " + vector + ";";
  if (!g.options.no_optimizer) text += "VL:;";
  text += label + ":;";
  if (!g.options.no_optimizer) text += "VL:;";
  emit(g, text, size);
}

// Brings the callee where the call instruction reaches it. Returns the free
// set, 0 on failure.
RegisterSet gen_callee(Generator& g, TreeNode& callee, RegisterSet free) {
  CurrentFunction& f = g.function;
  // A function reached through the callee's pointer is the call's own
  // record, not an address taken.
  struct CalleeScope {
    CurrentFunction& f;
    explicit CalleeScope(CurrentFunction& fn) : f(fn) { ++f.callee_depth; }
    ~CalleeScope() { --f.callee_depth; }
    CalleeScope(const CalleeScope&) = delete;
    CalleeScope& operator=(const CalleeScope&) = delete;
  } scope(f);
  GenState snapshot;
  save_gen_state(g, snapshot);
  RegisterSet after = gen_node(g, callee, CALLEE_WANT, free, 0);
  if (after == 0) {
    bool a_free = (free & SET_A) != 0;
    bool x_free = (free & SET_X) != 0;
    if (a_free && x_free) internal_error(g, "FNCALL1");
    restore_gen_state(g, snapshot);
    // The argument register is kept on the stack meanwhile.
    RegisterSet all = static_cast<RegisterSet>(free | SET_A | SET_X);
    if (x_free) {
      emit(g, " push a;", 1);
      f.push_depth += 1;
      after = gen_node(g, callee, CALLEE_WANT, all, 0);
      if (after == 0) internal_error(g, "FNCALL2");
      emit(g, " pop a;", 1);
      f.push_depth -= 1;
    } else {
      emit(g, " pushw x;", 1);
      f.push_depth += 2;
      RegisterSet saved_prefer_y = f.prefer_y;
      f.prefer_y = SET_Y;
      after = gen_node(g, callee, CALLEE_WANT, static_cast<RegisterSet>(all & ~SET_A) | (free & SET_A), 0);
      f.prefer_y = saved_prefer_y;
      if (after == 0) internal_error(g, "FNCALL2");
      Location& at = callee.result;
      if (at.reg == REG_X_EXT) {
        emit(g, " ldw y,x; mov c~y,c~x;", 5);
        at.reg = REG_Y_EXT;
        f.gen_flags |= GEN_C_X | GEN_C_Y;
        g.run.pseudo_registers_used |= PSEUDO_C_X | PSEUDO_C_Y;
      } else if (at.reg == REG_X) {
        emit(g, " ldw y,x;", 2);
        at.reg = REG_Y;
      }
      emit(g, " popw x;", 1);
      f.push_depth -= 2;
      after = static_cast<RegisterSet>(after & ~SET_X & ~register_code_mask(at.reg));
    }
  }
  // The callee's address: usable as it is, or into X or Y.
  TreeNode address;
  address.result = callee.result;
  address.result.indirection = static_cast<std::int8_t>(address.result.indirection - 1);
  if (address.result.indirection == IND_VALUE) address.result.flags &= static_cast<std::uint16_t>(~LOC_MEMORY);
  bool far = (callee.result.flags & LOC_FAR) != 0;
  address.result.type = far ? TYPE_FAR_POINTER : TYPE_UINT;
  address.source = address.result;
  address.need = callee.need;
  if ((location_mode(g, address, after) & CALLEE_ADDRESS_USABLE) == 0) {
    after = force_location(g, address, CALLEE_ADDRESS_FORCED, after, address.result.type);
    if (after == 0) internal_error(g, "FNFORCE");
    SymbolFlags space = callee.result.space;
    callee.result = address.result;
    callee.result.indirection = static_cast<std::int8_t>(callee.result.indirection + 1);
    callee.result.flags |= LOC_MEMORY;
    callee.result.space = space;
  }
  return after;
}

// The call instruction of an ordinary callee, its hints and its record.
void gen_call_instruction(Generator& g, TreeNode& callee, std::uint16_t argument_label, RegisterSet free) {
  CurrentFunction& f = g.function;
  const Location& at = callee.result;
  std::string text;
  if (argument_label != 0) text += " nsa " + label_text(argument_label) + ";";
  if (!g.options.no_optimizer) {
    if ((free & SET_A) == 0) text += " noa;";
    if ((free & SET_X) == 0) text += " nox;";
  }
  bool far = (callee.source.space & SYM_FAR) != 0 || (at.space & SYM_FAR) != 0;
  std::uint32_t size = 1;
  bool in_reg = is_index(at.reg);
  if (in_reg && far) {
    std::string ext(extension_name(g, at.reg));
    text += " ldw " + ext + "+1," + reg_name(at.reg) + "; callf [" + ext + ".e];";
    f.gen_flags |= is_x(at.reg) ? GEN_C_X_EXTENSION : GEN_C_Y_EXTENSION;
    size += 6;
  } else if (at.reg == REG_STACK_SLOT) {
    Location address = at;
    address.indirection = IND_VALUE;
    address.flags = LOC_STACK_ADDRESS;
    address.base = f.push_depth;
    address.reg = REG_NONE;
    address.type = TYPE_UINT;
    std::string r = (free & SET_X) != 0 ? "x" : "y";
    text += " ldw " + r + ",sp; addw " + r + "," + operand_text(g, address, 0, OperandMode::word) + "; call (" + r +
            ");";
    size += 4;
  } else if (in_reg) {
    text += " call " + operand_text(g, at, 0, OperandMode::word) + ";";
  } else {
    bool far_call = far && at.indirection < IND_POINTER;
    if (far_call || (at.flags & LOC_FAR) != 0) {
      text += " callf ";
      size += 1;
    } else {
      text += " call ";
    }
    text += operand_text(g, at, 0, OperandMode::word) + ";";
  }
  emit(g, text, size);
  f.gen_flags |= GEN_CALLS;
  // The call-graph record.
  bool nodep = (callee.source.space & SYM_NODEP) != 0;
  if (at.reg == REG_NONE) {
    bool pointer = through_pointer_in_memory(at);
    if (!(nodep && pointer)) emit_call_graph_record(g, pointer ? std::string_view{} : std::string_view(at.name));
  } else if (at.reg != REG_STACK_SLOT && !nodep) {
    register_callee_record(g, callee);
  }
}

RegisterSet gen_asm_call(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  CurrentFunction& f = g.function;
  RegisterSet after = free;
  std::int32_t pushed = 0;
  if (node.op == OP_ASM) {
    if ((free & CALL_REGISTERS) != CALL_REGISTERS) return 0;
    ArgumentPusher pusher(g, node);
    pushed = pusher.push(*node.right, after, 0);
  }
  f.code_size += emit_inline_asm(g, node.left->asm_text);
  // The text takes its arguments off the stack.
  f.push_depth -= pushed;
  node.extra = nullptr;
  call_result_location(g, node, 0, after);
  f.intact_registers &= static_cast<RegisterSet>(~(SET_A | SET_X | SET_Y));
  if ((want & WANT_VOID) != 0) {
    // No value: nothing is held.
    node.need = NEED_FLAGS_VALID;
    return free;
  }
  node.need |= NEED_FLAGS_VALID;
  return static_cast<RegisterSet>(free & ~register_code_mask(node.result.reg));
}

}  // namespace

void set_call_result_register(TreeNode& call) {
  Location& r = call.result;
  r = Location{};
  r.type = call.source.type;
  r.space = call.source.space;
  r.reg = result_register(call.source.type);
  call.need |= NEED_HOLDS_RESULT;
}

void emit_call_graph_record(Generator& g, std::string_view callee, std::string_view suffix) {
  std::string text = " .dcall \"" + g.run.function_name + ":" + std::string(callee) + std::string(suffix) + "\";";
  append_code_text(g, text);
}

RegisterSet gen_call(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  CurrentFunction& f = g.function;
  TreeNode& callee = *node.left;
  if (node.op == OP_ASM || node.op == OP_ASM_NOARGS) return gen_asm_call(g, node, want, free);

  if ((callee.source.space & SYM_BUILTIN) != 0) {
    GenState snapshot;
    save_gen_state(g, snapshot);
    RegisterSet builtin_free = free;
    if (gen_builtin(g, node, want, builtin_free)) return builtin_free;
    restore_gen_state(g, snapshot);
    if (builtin_free == 0) return 0;
    callee.source.space &= static_cast<SymbolFlags>(~SYM_BUILTIN);
    callee.source.flags &= static_cast<std::uint16_t>(~SYM_BUILTIN);
    std::string_view name = callee.source.name;
    if (!name.empty() && name[0] == 'f') callee.source.space |= SYM_FAR;
  }
  if ((free & CALL_REGISTERS) != CALL_REGISTERS) return 0;
  // A function returning a structure whose call came without a temporary
  // (its value read through a member, the call typed as a pointer): where
  // the structure goes is not known here.
  if (node.extra == nullptr && callee.is_leaf() && name_space_class(callee.source.name) == 'w')
    internal_error(g, "structure result read through a member not built yet");

  RegisterSet after = free;
  std::int32_t pushed = 0;
  std::uint16_t argument_label = 0;
  std::string frame;
  bool nostack = (callee.source.space & SYM_NOSTACK) != 0;
  if (nostack) {
    after = gen_static_frame_arguments(g, node, frame, after);
  } else {
    std::uint16_t label = 0;
    std::uint32_t label_at = code_end(g);
    if (!g.options.no_optimizer) {
      label = new_label(g);
      emit_label(g, label);
    }
    if (node.op == OP_CALL) {
      ArgumentPusher pusher(g, node);
      pushed = pusher.push(*node.right, after, 0);
    }
    argument_label = (pushed > 0 || hidden_result_pointer(node)) ? label : 0;
    if (label != 0 && argument_label == 0) blank_out_label(g, label_at);
  }
  bool hidden = hidden_result_pointer(node);
  if (hidden && nostack) {
    // The result's address at the start of the static frame.
    TreeNode& temp = *node.extra;
    std::uint32_t size = temp.source.size;
    temp.source.size = 0;
    StaticFrameArguments(g, node, frame).copy(temp, TYPE_UINT, after, 0);
    temp.source.size = size;
    if (after == 0) internal_error(g, "SARG");
    if (!frame.empty() && frame[0] != '>') note_external_symbol(g, frame);
  } else if (hidden) {
    after = gen_node(g, *node.extra, MODE_SP, after, TYPE_UINT);
    if (after == 0) internal_error(g, "ARG");
  }

  f.intact_registers &= static_cast<RegisterSet>(~(SET_A | SET_X));
  after = gen_callee(g, callee, after);
  if (after == 0) return 0;
  bool interrupt = (callee.result.space & SYM_INTERRUPT) != 0 || (callee.source.space & SYM_INTERRUPT) != 0;
  if (interrupt) gen_interrupt_call(g, callee);
  else gen_call_instruction(g, callee, argument_label, after);
  f.intact_registers &= static_cast<RegisterSet>(~(SET_A | SET_X | SET_Y));

  RegisterSet result_free = free;
  bool address_ready = false;
  if (node.extra != nullptr && !hidden) {
    address_ready = !destination_addressed(g, *node.extra);
    result_free = gen_argument_temp(g, node, result_free);
    if (result_free == 0) internal_error(g, "ARG");
    result_free = free;
  }
  pushed += call_result_location(g, node, want, result_free, frame, address_ready);
  RegisterSet holding = register_mask(node);
  if (pushed != 0 && !interrupt) {
    unsigned adjust_free = FREE_A | FREE_X;
    if ((want & WANT_VOID) == 0) {
      if ((holding & SET_A) != 0) adjust_free &= ~FREE_A;
      if ((holding & SET_X) != 0) adjust_free &= ~FREE_X;
    }
    std::string text = stack_adjust_text(g, pushed, adjust_free);
    emit(g, text + ";", 2);
  }
  return static_cast<RegisterSet>((free | SET_A | SET_X) & ~holding & result_free);
}

}  // namespace codegen
