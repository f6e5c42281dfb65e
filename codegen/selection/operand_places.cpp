// Where operands are put: a register chosen for a value, a value forced into
// a wanted class, a value kept safe on the stack and put back, a pointer
// brought into X, an address computed into a register.
#include <string>

#include "codegen/function/code_buffer.h"
#include "codegen/generator.h"
#include "codegen/reader/data_items.h"
#include "codegen/selection/assignments.h"
#include "codegen/selection/code_rows.h"
#include "codegen/selection/selection.h"
#include "codegen/selection/selection_hooks.h"
#include "codegen/selection/stack_temp.h"
#include "codegen/selection/templates.h"

namespace codegen {

namespace {

// A single bit is handled as an unsigned byte, which lets the range tests below treat it like any
// other one-byte value.
unsigned code_of(TypeWord type) {
  unsigned code = type_code(type);
  return code == TYPE_BIT ? TYPE_UCHAR : code;
}

bool same_representation(const Generator& g, TypeWord a, TypeWord b) {
  return g.types.representation[type_code(a)] == g.types.representation[type_code(b)];
}

bool is_x(std::uint8_t reg) { return reg == REG_X || reg == REG_X_EXT; }
bool is_y(std::uint8_t reg) { return reg == REG_Y || reg == REG_Y_EXT; }
bool is_extended(std::uint8_t reg) { return reg == REG_X_EXT || reg == REG_Y_EXT; }


// The size is not worked out from the text. Each caller counts the bytes of its instructions by
// hand, so a change to a text must change its number too, or code_size drifts from the real code.
void emit(Generator& g, std::string_view text, std::uint32_t size) {
  append_code_text(g, text);
  g.function.code_size += size;
}

std::string plain_name(std::uint8_t reg) { return std::string(register_name(reg)); }

// The immediate word of an address value's name and offset: "#name+n".
std::string immediate_of(Generator& g, const Location& at) {
  // Only the name, the offset and the tiny flag are copied. The address may also have a base
  // register, which must stay out of the immediate because the caller adds it separately.
  Location imm;
  imm.type = TYPE_UINT;
  imm.name = at.name;
  imm.offset = at.offset;
  imm.flags = static_cast<std::uint16_t>(at.flags & LOC_TINY);
  return operand_text(g, imm, 0, OperandMode::word);
}

// The page byte of an address value's name and offset, as an immediate.
std::string page_of(Generator& g, const Location& at) {
  // A bare number gives its bits 16 to 23, so 0x012345 yields #1. With a name the page is not
  // known yet and is left to the operand text.
  if (at.name.empty()) return "#" + std::to_string((static_cast<std::uint32_t>(at.offset) >> 16) & 0xFF);
  Location imm;
  imm.type = TYPE_FAR_POINTER;
  imm.name = at.name;
  imm.offset = at.offset;
  return operand_text(g, imm, 0, OperandMode::high);
}

// Every register other than X ends as the Y form, so only index registers may be passed in. plain,
// by contrast, returns other codes unchanged.
std::uint8_t extended(std::uint8_t reg) { return is_x(reg) ? REG_X_EXT : REG_Y_EXT; }
std::uint8_t plain(std::uint8_t reg) { return is_x(reg) ? REG_X : is_y(reg) ? REG_Y : reg; }

// The bytes a spill pushed for a register code (with REG_PUSHED) and the aux word.
std::int32_t pushed_size(const Location& at) {
  switch (unpushed_register(at.reg)) {
    case REG_A: return 1;
    case REG_X:
    case REG_Y:
    case REG_XA: return 2;
    case REG_X_EXT:
    case REG_Y_EXT: return 3;
    case REG_C_LREG: return 4;
    default: break;
  }
  // Bit 0 of aux is set by spill_operand when it pushed an extension byte along with the pointer
  // word.
  if (at.reg == REG_PUSHED_POINTER) return (at.aux & 1) != 0 ? 3 : 2;
  return 0;
}

// A stack temporary of size bytes as a Location (the static frame in a
// @nostack function).
Location stack_temp_location(Generator& g, std::uint32_t size, TypeWord type) {
  Location at;
  at.type = type;
  at.offset = alloc_stack_temp(g, size);
  at.indirection = IND_MEMORY;
  at.flags = LOC_MEMORY;
  if (g.function.nostack) {
    at.name = g.function.static_frame_name;
  } else {
    at.reg = REG_STACK_SLOT;
  }
  return at;
}

}  // namespace

// A register value: no name, offset or indirection, a register code.
void take_argument_register(Generator& g, Location& at, std::uint8_t reg) {
  // No load is emitted: the value must already be in the register. The type and space of the
  // location are kept, while everything that would make it an address or a memory operand is
  // cleared.
  at.reg = reg;
  at.indirection = IND_VALUE;
  at.name.clear();
  at.offset = 0;
  at.flags = 0;
  g.function.gen_flags |= GEN_ARG_IN_REGISTER;
}

// The test is strict. X with an offset of 4 is an address still to be computed, not a value in a
// register, and a pushed register or a stack slot does not count either.
bool in_register(const Location& at) {
  switch (at.reg) {
    case REG_A:
    case REG_X:
    case REG_Y:
    case REG_XA:
    case REG_C_LREG:
    case REG_X_EXT:
    case REG_Y_EXT: return at.indirection == IND_VALUE && at.name.empty() && at.offset == 0;
    default: return false;
  }
}

bool is_small_operand(const TreeNode& node, bool unsigned_only) {
  // For a constant the value decides and the type is ignored: 65535 passes, while 65536 and -1 do
  // not.
  if (is_constant_node(node)) return node.source.offset >= 0 && node.source.offset <= 0xFFFF;
  unsigned code = type_code(node.source.type);
  if (unsigned_only) return code == TYPE_UCHAR || code == TYPE_UINT;
  return code < TYPE_LONG;
}

bool pointer_width_compatible(const TreeNode& node) {
  // False only when all four conditions meet: an unsigned byte, a tiny space, no tiny flag on the
  // operand itself, and at least one level of indirection.
  return !(type_code(node.source.type) == TYPE_UCHAR && (node.source.space & SYM_TINY) != 0 &&
           (node.source.flags & LOC_TINY) == 0 && node.source.indirection > 0);
}

// Picks a register for a value of the given type and emits nothing. temp is overwritten even when
// the answer is false, so a caller that goes on after a failure must set it up again. On success
// the register is struck from the intact set, as it is about to be written.
bool choose_register(Generator& g, Location& temp, std::uint16_t want, RegisterSet free, TypeWord type,
                     const TreeNode&) {
  CurrentFunction& f = g.function;
  unsigned code = code_of(type);
  temp = Location{};
  temp.type = type;
  bool x_free = (free & SET_X) != 0;
  bool y_free = (free & SET_Y) != 0;
  bool far = code == TYPE_FAR_POINTER;
  if (code <= TYPE_UINT || far) {
    bool wide = code == TYPE_INT || code == TYPE_BITS16 || code == TYPE_UINT || far;
    // When both classes are acceptable, a word or far pointer goes to an index register in
    // preference to XA, which would occupy A as well. Bytes do not meet this test and go on to A.
    if ((want & MODE_INDEX_REGISTER) != 0 && (want & MODE_ACCUMULATOR) != 0 && wide && (x_free || y_free)) {
      // prefer_y steers this choice too (a wide bit-field's pointer leaves
      // X to the field's value).
      bool take_y = !x_free || ((f.prefer_y & SET_Y) != 0 && y_free);
      temp.reg = take_y ? (far ? REG_Y_EXT : REG_Y) : (far ? REG_X_EXT : REG_X);
    } else if ((want & MODE_ACCUMULATOR) != 0 && (free & SET_A) != 0 && !far) {
      // A byte needs A alone, but a word here needs A and X together. With A free and X taken the
      // choice fails.
      if (code <= TYPE_UCHAR) temp.reg = REG_A;
      else if (x_free) temp.reg = REG_XA;
      else return false;
    } else if ((want & MODE_INDEX_REGISTER) != 0 && (x_free || y_free)) {
      bool take_y = !x_free || ((f.prefer_y & SET_Y) != 0 && y_free);
      temp.reg = take_y ? (far ? REG_Y_EXT : REG_Y) : (far ? REG_X_EXT : REG_X);
    } else {
      return false;
    }
  } else if ((want & MODE_ACCUMULATOR) != 0 && (free & SET_C_LREG) != 0) {
    // Types wider than a word, apart from far pointers, have c_lreg as their only register.
    temp.reg = REG_C_LREG;
  } else {
    return false;
  }
  f.intact_registers &= static_cast<RegisterSet>(~register_code_mask(temp.reg));
  if (temp.reg == REG_X_EXT) f.extension_use |= SET_X;
  if (temp.reg == REG_Y_EXT) f.extension_use |= SET_Y;
  return true;
}

// Brings node.result into one of the wanted classes and returns the registers still free, or 0 on
// failure. Each pass classifies the location afresh, applies the first step that fits and starts
// over, so the order of the steps matters. Helper calls and recursive calls follow the same
// convention, and their 0 is passed straight up.
RegisterSet force_location(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free, TypeWord type) {
  CurrentFunction& f = g.function;
  if (type == 0) type = node.source.type;
  // Each step changes the location towards the wanted class; a location
  // that no step changes would loop, so the steps are bounded.
  for (int step = 0; step < 8; ++step) {
    Location& at = node.result;
    if (free == 0) return 0;
    if ((want & WANT_VOID) != 0) {
      std::int32_t pushed = is_pushed_register(at.reg) ? pushed_size(at) : 0;
      // The amount must be worked out from the pushed register code before the operand is
      // forgotten, and push_depth must fall by the same number, since stack operands are addressed
      // relative to it.
      if (pushed != 0 && !f.nostack) {
        // Drops exactly what was pushed; addw sp leaves every register and
        // the value of any other operand alone.
        emit(g, " addw sp,#" + std::to_string(pushed) + ";", 2);
        f.push_depth -= pushed;
      }
      return static_cast<RegisterSet>(free | register_mask(node));
    }
    // A release request alone names no class to reach, so there is nothing to aim for.
    if ((want & static_cast<std::uint16_t>(~WANT_RELEASE)) == 0) return 0;
    ModeSet cls = location_mode(g, node, free);
    bool same = same_representation(g, at.type, type);
    // The only successful exit for a wanted class: both the class and the representation must
    // agree. The operand's registers leave the free set here, whichever step put it there.
    if ((cls & want) != 0 && same) {
      node.need |= static_cast<std::uint16_t>(want & WANT_RELEASE);
      return static_cast<RegisterSet>(free & ~register_mask(node));
    }
    unsigned code = code_of(type);
    unsigned own = code_of(at.type);
    if (same && cls == MODE_POINTER) {
      // The pointer into X, Y or an address constant, then the memory
      // through it.
      Location saved = at;
      // One level of indirection is peeled off. The pointer becomes a node of its own, is forced
      // into an index register or an address constant, and the level is then put back. A value
      // read through a pointer cell in memory thus becomes a value read through X or Y.
      if (at.indirection < 1) internal_error(g, "FORCE");
      TreeNode pointer;
      pointer.source = at;
      pointer.result = at;
      pointer.result.indirection = static_cast<std::int8_t>(at.indirection - 1);
      pointer.result.type = (at.flags & LOC_TINY) != 0 ? TYPE_UCHAR : TYPE_UINT;
      pointer.result.flags = static_cast<std::uint16_t>(at.flags & LOC_STACK_ADDRESS);
      if (pointer.result.indirection > 0) pointer.result.flags |= LOC_MEMORY;
      pointer.source = pointer.result;
      pointer.need = node.need;
      free = force_location(g, pointer, MODE_INDEX_REGISTER | MODE_ADDRESS, free, pointer.result.type);
      if (free == 0) return 0;
      at = pointer.result;
      at.indirection = static_cast<std::int8_t>(at.indirection + 1);
      at.type = saved.type;
      at.space = saved.space;
      at.flags = static_cast<std::uint16_t>(LOC_MEMORY | (at.flags & LOC_STACK_ADDRESS) |
                                            (saved.flags & (SYM_VOLATILE | SYM_EEPROM | SYM_CONST)));
      // The register holding the pointer now belongs to this operand, so that mark is carried
      // over. Loading a pointer can change the condition flags, so an earlier claim that they are
      // valid is dropped.
      node.need = static_cast<std::uint16_t>((node.need & ~NEED_FLAGS_VALID) | (pointer.need & NEED_HOLDS_RESULT));
      continue;
    }
    if (cls == MODE_BIT) {
      // Without the flag the next pass classifies the operand as ordinary memory and can load it.
      at.flags &= static_cast<std::uint16_t>(~LOC_BIT);
      continue;
    }
    bool plain_constant = at.indirection == IND_VALUE && at.reg == REG_NONE;
    if (plain_constant && at.name.empty() && code <= TYPE_ULONG && own <= TYPE_ULONG) {
      // Constants are converted at compile time, without code. 300 as an unsigned char becomes 300
      // & 0xFF = 44, and 200 as a signed char becomes -56. If the representation was already the
      // same, the next pass skips this block and goes on to load the value.
      if (!same || at.type != type) {
        // The value as the new type holds it.
        switch (code) {
          case TYPE_CHAR: at.offset = static_cast<std::int8_t>(at.offset); break;
          case TYPE_UCHAR: at.offset &= 0xFF; break;
          case TYPE_INT: at.offset = static_cast<std::int16_t>(at.offset); break;
          case TYPE_UINT: at.offset &= 0xFFFF; break;
          default: break;
        }
        at.type = type;
        if (same) continue;
        if (location_mode(g, node, free) & want) continue;
      }
    } else if (plain_constant && !at.name.empty()) {
      // An address has no number that could be cut or extended here, so only its type changes. The
      // inner test keeps an address that already has the type from going round without progress.
      if ((code == TYPE_FAR_POINTER && own <= TYPE_ULONG) || (code <= TYPE_UINT && own <= TYPE_UCHAR)) {
        if (at.type != type) {
          at.type = type;
          continue;
        }
      }
    }
    // The address is first computed in a register under its own type, and the next pass converts
    // it if needed. The recursive call asks for WANT_REGISTER, which keeps it from entering this
    // step again.
    if ((cls & (MODE_ADDRESS | MODE_OTHER)) != 0 && (want & WANT_REGISTER) == 0) {
      if ((at.flags & LOC_STACK_ADDRESS) != 0 || at.reg == REG_STACK_SLOT) at.type = TYPE_UINT;
      free = force_location(g, node, WANT_REGISTER, free, at.type);
      if (free == 0) return 0;
      continue;
    }
    // Narrowing in the accumulator needs no code. The low byte of XA is already in A, so an int
    // read as a char just drops X, which becomes free.
    if ((cls & MODE_ACCUMULATOR) != 0 && own < TYPE_LONG && code < own && !is_bitfield_type(type)) {
      at.type = type;
      if (code <= TYPE_UCHAR && at.reg == REG_XA) {
        at.reg = REG_A;
        free |= SET_X;
      }
      continue;
    }
    // An integer in memory read as a narrower one: its low bytes, which lie
    // at the higher addresses. Through a pointer stored in memory the
    // pointer is loaded first, since no addressing mode adds to the address
    // it holds.
    unsigned own_size = g.types.size_of(at.type);
    unsigned new_size = g.types.size_of(type);
    if (at.indirection >= IND_MEMORY && !is_pushed_register(at.reg) && !is_bitfield_type(at.type) &&
        !is_bitfield_type(type) && own <= TYPE_ULONG && code <= TYPE_ULONG && own != TYPE_BITS16 &&
        new_size < own_size && (at.flags & LOC_BIT) == 0) {
      // The pointer is loaded as a separate node, and the operand is rebuilt as memory behind that
      // register, where an offset can be added. Its own type is kept for now because the size
      // difference below is taken from it.
      if (at.indirection >= IND_POINTER) {
        TreeNode pointer;
        pointer.result = at;
        pointer.result.indirection = static_cast<std::int8_t>(at.indirection - 1);
        pointer.result.type = (at.flags & LOC_FAR) != 0 ? TYPE_FAR_POINTER : TYPE_UINT;
        pointer.result.flags = LOC_MEMORY;
        pointer.source = pointer.result;
        free = force_location(g, pointer, MODE_INDEX_REGISTER, free, pointer.result.type);
        if (free == 0) return 0;
        Location narrowed = pointer.result;
        narrowed.indirection = IND_MEMORY;
        narrowed.type = at.type;
        narrowed.space = at.space;
        narrowed.flags = static_cast<std::uint16_t>(LOC_MEMORY | (at.flags & (SYM_VOLATILE | SYM_CONST | SYM_EEPROM)));
        if (pointer.result.reg == REG_X_EXT || pointer.result.reg == REG_Y_EXT) narrowed.flags |= LOC_FAR;
        at = narrowed;
        node.need |= static_cast<std::uint16_t>(pointer.need & NEED_HOLDS_RESULT);
      }
      // For a long read as an int the offset grows by 4 - 2 = 2, and for a long read as a char by
      // 3.
      at.offset += static_cast<std::int32_t>(own_size - new_size);
      at.type = type;
      continue;
    }
    // A near address lies in page zero, so widening it means clearing the extension byte that goes
    // with the register.
    if (code == TYPE_FAR_POINTER && in_register(at) && (at.reg == REG_X || at.reg == REG_Y)) {
      emit(g, " clr " + std::string(extension_name(g, at.reg)) + ";", 2);
      at.reg = extended(at.reg);
      at.type = type;
      f.extension_use |= register_code_mask(at.reg);
      continue;
    }
    // The reverse needs no code: the word register already holds the low 16 bits and the extension
    // byte is simply ignored from here on. Byte types are left to the steps below.
    if (own == TYPE_FAR_POINTER && code <= TYPE_UINT && code > TYPE_UCHAR && in_register(at) && is_extended(at.reg)) {
      at.reg = plain(at.reg);
      at.type = type;
      continue;
    }
    if (plain_constant && at.name.empty() && (code == TYPE_LONG || code == TYPE_ULONG || code == TYPE_FLOAT ||
                                               code == TYPE_DOUBLE || code == TYPE_FAR_POINTER) &&
        (want & (MODE_DIRECT | MODE_FAR)) != 0) {
      // The constant is placed in memory under a label, because the caller accepts a memory
      // operand. The label must be obtained before offset is reused. A far pointer takes the last
      // three of the four bytes: 0x00012345 is stored as 00 01 23 45, and offset 1 starts at 01.
      std::uint16_t label = long_constant_label(g, at.offset);
      at.name = label_text(label);
      at.offset = code == TYPE_FAR_POINTER ? 1 : 0;
      at.indirection = IND_MEMORY;
      at.flags = LOC_MEMORY | SYM_CONST;
      at.type = type;
      continue;
    }
    // A register of its own, or a push.
    std::uint16_t offer = want;
    if (is_bitfield_type(at.type)) offer &= static_cast<std::uint16_t>(~MODE_INDEX_REGISTER);
    // When neither the accumulator nor a push was asked for, a free A is offered too, which gives
    // the value a place to pass through on its way to the wanted class.
    if ((free & SET_A) != 0 && (want & (MODE_ACCUMULATOR | MODE_SP)) == 0) offer |= MODE_ACCUMULATOR;
    // A bit-field's loader reads the unit before it writes the register, so
    // the field's own pointer register may take its value (not the pointer
    // of a destination that is read through a copy).
    RegisterSet choice = free;
    if ((is_bitfield_type(at.type) && at.indirection >= IND_MEMORY) || in_register(at) || at.indirection >= IND_MEMORY)
      choice |= static_cast<RegisterSet>(register_mask(node) & ~f.reserved);
    Location temp;
    // A push is the last resort and only if the caller allows it. temp has to be reset because the
    // failed choice has written to it, and the value is pushed in its promoted type.
    if (!choose_register(g, temp, offer, choice, type, node)) {
      if ((want & MODE_SP) == 0) return 0;
      temp = Location{};
      temp.reg = REG_SP;
      temp.type = static_cast<TypeWord>(g.types.promote(type));
    }
    // A destination only needs to know which register was chosen, so its old contents are not
    // moved there.
    if ((want & (WANT_VOID | WANT_DESTINATION)) != 0) {
      at = temp;
    } else {
      // An address that is still a register plus offset, a constant or a stack slot must be
      // computed, while anything else can be copied by a move.
      bool address = (cls & (MODE_ADDRESS | MODE_OTHER)) != 0 && at.indirection == IND_VALUE;
      RegisterSet after = address ? add_offset_to_pointer(g, temp, node, free, want) : gen_move(g, temp, node, free);
      if (after == 0 && temp.reg == REG_SP && !same && in_register(at)) {
        // No push converts this value (a float in c_lreg pushed as a
        // long): it is converted in its register first, then pushed.
        after = force_location(g, node, WANT_REGISTER, free, type);
        if (after == 0) return 0;
        free = after;
        continue;
      }
      if (after == 0) return 0;
      // A destination's pointer that a copy of it was read through stays taken.
      free = static_cast<RegisterSet>(after & ~f.reserved);
    }
    // The operand now owns its register, so later steps may overwrite it once the value has been
    // used. The loop then runs again, and the new location has to pass the same test at the top as
    // any other.
    if ((want & WANT_DESTINATION) == 0) node.need |= NEED_HOLDS_RESULT;
    free &= static_cast<RegisterSet>(~register_mask(node));
  }
  return 0;
}

// Frees the registers an operand occupies while keeping it reachable. A value is pushed, or moved
// to a stack temporary when the caller wants memory. For memory behind X or Y only the pointer is
// pushed, so the memory itself is read later. An operand that occupies no such register leaves
// free unchanged.
RegisterSet spill_operand(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  CurrentFunction& f = g.function;
  Location& at = node.result;
  if (in_register(at)) {
    unsigned code = type_code(at.type);
    if ((want & MODE_INDEXED) == 0 && !is_bitfield_type(at.type)) {
      std::uint16_t cls = 0;
      if ((code == TYPE_INT || code == TYPE_UINT) && (want & MODE_INDEX_REGISTER) != 0 && !is_x(at.reg) &&
          !is_y(at.reg))
        cls = MODE_INDEX_REGISTER;
      else if ((want & MODE_ACCUMULATOR) != 0 && (location_mode(g, node, free) & MODE_ACCUMULATOR) == 0 &&
               !(code == TYPE_INT || code == TYPE_UINT))
        cls = MODE_ACCUMULATOR;
      if (cls != 0) {
        // The operand's own register is offered as free, because the move into the other class
        // ends its use.
        free = force_location(g, node, cls, static_cast<RegisterSet>(free | register_mask(node)), at.type);
        if (free == 0) return 0;
      }
    }
    if ((want & (MODE_DIRECT | MODE_INDEXED | MODE_FAR)) == 0) {
      RegisterSet mask = register_code_mask(at.reg);
      std::string ext;
      switch (at.reg) {
        case REG_A: emit(g, " push a;", 1); f.push_depth += 1; break;
        case REG_X:
        case REG_Y:
          emit(g, " pushw " + plain_name(at.reg) + ";", at.reg == REG_X ? 1 : 2);
          f.push_depth += 2;
          break;
        // XA keeps the high byte in XL and the low byte in A, which is not the layout of a word.
        // For 0x1234, swapw brings 0x12 into the high half and ld xl,a fills in 0x34, so the stack
        // receives an ordinary word.
        case REG_XA: emit(g, " swapw x; ld xl,a; pushw x;", 3); f.push_depth += 2; break;
        case REG_X_EXT:
        case REG_Y_EXT:
          ext = std::string(extension_name(g, at.reg));
          // The page goes last and therefore lies at the lowest address, which leaves the three
          // bytes in memory order: page, high, low.
          emit(g, " pushw " + plain_name(at.reg) + "; push " + ext + ";", at.reg == REG_X_EXT ? 4 : 5);
          f.push_depth += 3;
          break;
        case REG_C_LREG:
          // Pushed from the last byte to the first for the same reason: the stack grows downwards,
          // and the long ends up there in its normal order.
          emit(g, " push c~lreg+3; push c~lreg+2; push c~lreg+1; push c~lreg;", 12);
          g.run.pseudo_registers_used |= PSEUDO_C_LREG;
          f.push_depth += 4;
          break;
        default: break;
      }
      // The original register stays readable under the pushed mark, which is how restore_spilled
      // knows where the value belongs. The depth is recorded after the push, so it marks the top
      // of this operand's bytes.
      at.reg = static_cast<std::uint8_t>(at.reg | REG_PUSHED);
      at.pushed_at = f.push_depth;
      return static_cast<RegisterSet>(free | mask);
    }
  }
  if (at.indirection == IND_VALUE && in_register(at)) {
    unsigned code = type_code(at.type);
    std::uint32_t size = code <= TYPE_UCHAR || code == TYPE_BITS8 ? 1 : g.types.size_of(at.type);
    Location temp = stack_temp_location(g, size, at.type);
    return gen_move(g, temp, node, free);
  }
  if (at.indirection >= IND_MEMORY && (is_x(at.reg) || is_y(at.reg))) {
    std::string reg = plain_name(at.reg);
    if (!is_extended(at.reg)) {
      // The address is the sum of a word in memory and the index register. Adding them now leaves
      // a single word to save and one level of indirection less.
      if (at.indirection == IND_POINTER && at.name == extension_name(g, at.reg)) {
        emit(g, " addw " + reg + "," + at.name + ";", 3);
        at.indirection = IND_MEMORY;
        at.name.clear();
      }
      emit(g, " pushw " + reg + ";", at.reg == REG_X ? 1 : 2);
      f.push_depth += 2;
      at.aux = 0;
    } else {
      std::string ext(extension_name(g, at.reg));
      std::string text = " pushw " + reg;
      std::uint32_t size = at.reg == REG_X_EXT ? 4 : 5;
      f.push_depth += 2;
      // Here two words are needed, the index register and the word kept behind the page byte. The
      // index is pushed first because its register is then reused to fetch the other word, which
      // makes 2 + 2 + 1 = 5 bytes on the stack.
      if (at.indirection == IND_POINTER) {
        text += "; ldw " + reg + "," + ext + "+1; pushw " + reg;
        f.push_depth += 2;
        size = at.reg == REG_X_EXT ? 3 + 4 : 5 + 5;
      }
      text += "; push " + ext + ";";
      f.push_depth += 1;
      emit(g, text, size);
      at.aux = 1;
    }
    RegisterSet mask = register_code_mask(at.reg);
    // The register code is given up on purpose: a pointer may come back in either index register,
    // while a pushed value returns to the one it came from.
    at.reg = REG_PUSHED_POINTER;
    at.pushed_at = f.push_depth;
    return static_cast<RegisterSet>(free | mask);
  }
  return free;
}

// Brings back what spill_operand pushed and returns the registers still free, or 0 if it cannot be
// done now. The register tests come before any code is emitted, so after such a failure the stack
// and push_depth still agree.
RegisterSet restore_spilled(Generator& g, TreeNode& node, RegisterSet free, bool pop, TreeNode* parent) {
  CurrentFunction& f = g.function;
  Location& at = node.result;
  if (at.reg == REG_PUSHED_POINTER) {
    // If the parent's right operand is in XA, X holds half of that value and must not be loaded
    // with the pointer.
    bool parent_xa = parent != nullptr && parent->right != nullptr && parent->right->result.reg == REG_XA;
    std::uint8_t reg = 0;
    // ([p.w],y) exists only for a pointer p in page zero.
    bool x_only = at.indirection == IND_POINTER && (at.aux & 1) == 0 && !at.name.empty() && (at.flags & LOC_TINY) == 0;
    if ((free & SET_X) != 0 && !parent_xa) reg = REG_X;
    else if ((free & SET_Y) != 0 && !x_only) reg = REG_Y;
    else return 0;
    std::string r = plain_name(reg);
    bool doubly = at.indirection == IND_POINTER;
    // Values pushed after the pointer lie above it: it is read where it is,
    // and popped only from the top.
    std::int32_t above = f.push_depth - at.pushed_at;
    if (above < 0 || (pop && above != 0)) return 0;
    // With the pointer pushed at depth 2 and another word at depth 4, above is 2 and the pointer
    // word is read at (3,sp).
    auto sp_at = [above](int n) { return "(" + std::to_string(above + n) + ",sp)"; };
    if ((at.aux & 1) == 0) {
      if (pop) {
        emit(g, " popw " + r + ";", reg == REG_X ? 1 : 2);
        f.push_depth -= 2;
      } else {
        emit(g, " ldw " + r + "," + sp_at(1) + ";", 3);
      }
      at.reg = reg;
    } else {
      std::uint8_t ext_reg = extended(reg);
      std::string ext(extension_name(g, ext_reg));
      if (pop) {
        // The pops run in reverse order of the spill: the page, then for a doubly indirect operand
        // the word that goes behind the page byte, and the index register last.
        std::string text = " pop " + ext;
        f.push_depth -= 1;
        if (doubly) {
          text += "; popw " + r + "; ldw " + ext + "+1," + r;
          f.push_depth -= 2;
          at.name = ext;
        }
        text += "; popw " + r + ";";
        f.push_depth -= 2;
        emit(g, text, doubly ? 8 : 4);
      } else {
        // Read in place, the page is at position 1, the pointer word at 2 and the index word at 4.
        // push_depth is not changed here, since the bytes stay on the stack.
        std::string tail = "; ldw " + r + "," + sp_at(2);
        if (doubly) {
          tail += "; ldw " + ext + "+1," + r + "; ldw " + r + "," + sp_at(4);
          at.name = ext;
        }
        tail += ";";
        if ((free & SET_A) != 0) {
          emit(g, " ld a," + sp_at(1) + "; ld " + ext + ",a" + tail, doubly ? 12 : 7);
        } else {
          // The page byte has to travel through A. When A is in use, it is parked in the low half
          // of the index register and fetched back before the tail loads that register, so the
          // tail must stay last.
          emit(g, " exg a," + r + "l; ld a," + sp_at(1) + "; ld " + ext + ",a; exg a," + r + "l" + tail,
               doubly ? 14 : 9);
        }
      }
      at.reg = ext_reg;
      f.extension_use |= register_code_mask(reg);
    }
    // The register was loaded only for this operand, and add_offset_to_pointer reads these marks
    // as permission to reuse it.
    node.need |= NEED_HOLDS_RESULT | NEED_RELEASED;
    if (at.indirection != IND_POINTER) at.indirection = IND_MEMORY;
    free &= static_cast<RegisterSet>(~register_code_mask(reg));
    f.intact_registers &= static_cast<RegisterSet>(~register_code_mask(reg));
    return free;
  }
  std::uint8_t reg = unpushed_register(at.reg);
  RegisterSet mask = register_code_mask(reg);
  switch (reg) {
    case REG_C_LREG:
      emit(g, " pop c~lreg; pop c~lreg+1; pop c~lreg+2; pop c~lreg+3;", 12);
      g.run.pseudo_registers_used |= PSEUDO_C_LREG;
      f.push_depth -= 4;
      break;
    case REG_X_EXT:
    case REG_Y_EXT: {
      if ((free & mask) != mask) return 0;
      std::string r = plain_name(reg);
      emit(g, " pop " + std::string(extension_name(g, reg)) + "; popw " + r + ";", 4);
      f.push_depth -= 3;
      break;
    }
    case REG_A:
      if ((free & SET_A) == 0) return 0;
      emit(g, " pop a;", 1);
      f.push_depth -= 1;
      break;
    case REG_X:
    case REG_Y:
      if ((free & mask) == 0) return 0;
      emit(g, " popw " + plain_name(reg) + ";", reg == REG_X ? 1 : 2);
      f.push_depth -= 2;
      break;
    case REG_XA:
      if ((free & SET_X) == 0 || (free & SET_A) == 0) return 0;
      // The exact reverse of the push: 0x1234 comes back in X, A takes 0x34, and swapw moves 0x12
      // down into XL.
      emit(g, " popw x; ld a,xl; swapw x;", 3);
      f.push_depth -= 2;
      break;
    default: return 0;
  }
  (void)pop;
  // A value is popped whatever pop says, so it must be on top of the stack when this is called.
  at.reg = reg;
  f.intact_registers &= static_cast<RegisterSet>(~mask);
  return static_cast<RegisterSet>(free & ~mask);
}

// Puts the address an operand is read through into X, with the page in the extension byte if it is
// far, and turns the operand into plain memory at X. The three branches cover a pointer that is
// itself a value, one stored in a cell with an index to add, and one simply stored in memory.
RegisterSet load_pointer(Generator& g, TreeNode& node, RegisterSet free) {
  CurrentFunction& f = g.function;
  Location& at = node.result;
  if (at.indirection < 1) internal_error(g, "GENPUSH");
  Location pointer = at;
  pointer.indirection = static_cast<std::int8_t>(at.indirection - 1);
  bool far = (at.flags & LOC_FAR) != 0 || is_extended(at.reg);
  std::uint8_t target = far ? REG_X_EXT : REG_X;
  bool own_x = is_x(at.reg);
  // X is overwritten, so it must be free or already belong to this operand.
  if ((free & SET_X) == 0 && !own_x) return 0;
  std::string text;
  std::uint32_t size = 0;
  bool uses_a = false;
  if (pointer.indirection == IND_VALUE) {
    bool immediate = pointer.reg == REG_NONE;
    if (immediate) {
      if (far) {
        text = " mov c~x," + page_of(g, pointer) + "; ldw x," + immediate_of(g, pointer) + ";";
        f.gen_flags |= GEN_C_X | GEN_C_X_EXTENSION;
        g.run.pseudo_registers_used |= PSEUDO_C_X;
        size = 7;
      } else {
        text = " ldw x," + immediate_of(g, pointer) + ";";
        size = 3;
      }
    } else if (is_y(pointer.reg) && pointer.name.empty() && pointer.offset == 0) {
      if (is_extended(pointer.reg)) {
        text = " mov c~x,c~y;";
        f.gen_flags |= GEN_C_X | GEN_C_X_EXTENSION | GEN_C_Y;
        g.run.pseudo_registers_used |= PSEUDO_C_X | PSEUDO_C_Y;
        size = 3;
        target = REG_X_EXT;
      }
      text += " ldw x,y;";
      size += 1;
    } else if (is_x(pointer.reg) && pointer.name.empty() && pointer.offset == 0 &&
               (pointer.flags & LOC_STACK_ADDRESS) == 0) {
      // The pointer is already where it should be. No text is produced, and an extended X stays
      // extended.
      target = pointer.reg == REG_X_EXT ? REG_X_EXT : target;
    } else {
      TreeNode value;
      value.result = pointer;
      value.source = pointer;
      value.need = node.need;
      Location temp;
      temp.type = far ? TYPE_FAR_POINTER : TYPE_UINT;
      temp.reg = target;
      // A register with an offset, or a stack address, is computed by the shared routine, which
      // emits its own code. X counts as free for it because the check above has granted its use.
      RegisterSet after = add_offset_to_pointer(g, temp, value, static_cast<RegisterSet>(free | SET_X), MODE_INDEX_REGISTER);
      if (after == 0) return 0;
    }
  } else if (pointer.reg != REG_NONE && !is_pushed_register(pointer.reg) && pointer.reg != REG_STACK_SLOT) {
    // A pointer stored at a name, indexed: ([name],x) is the pointer's value
    // plus the index register, which addw adds to it (the far pointer's
    // page taking the carry).
    Location cell = pointer;
    cell.reg = REG_NONE;
    cell.type = far ? TYPE_FAR_POINTER : TYPE_UINT;
    if (far) {
      uses_a = true;
      text = " ld a," + operand_text(g, cell, 0, OperandMode::byte) + "; ld c~x,a;";
      // The page byte comes first in the cell, so the word to be added starts one byte later.
      cell.offset += 1;
    }
    if (is_y(pointer.reg)) text += " ldw x,y;";
    text += " addw x," + operand_text(g, cell, 0, OperandMode::word) + ";";
    size += 10;
    if (far) {
      std::string carry = label_text(new_label(g));
      // With a stored pointer of 0x01FFF0 and an index of 0x20, the word sum wraps to 0x0010 and
      // sets the carry, so the page goes from 1 to 2. Without a carry the jump skips the
      // increment.
      text += " jrnc " + carry + "; inc c~x;" + carry + ":;";
      f.gen_flags |= GEN_C_X | GEN_C_X_EXTENSION;
      g.run.pseudo_registers_used |= PSEUDO_C_X;
    }
  } else {
    // The pointer is stored in memory: read it.
    pointer.type = far ? TYPE_FAR_POINTER : TYPE_UINT;
    if (far) {
      uses_a = true;
      if (is_y(pointer.reg)) {
        text = " ldw x,y;";
        pointer.reg = REG_X;
        size += 1;
      }
      text += " ld a," + operand_text(g, pointer, 0, OperandMode::byte) + "; ld c~x,a; ldw x," +
              operand_text(g, pointer, 1, OperandMode::word) + ";";
      f.gen_flags |= GEN_C_X | GEN_C_X_EXTENSION;
      g.run.pseudo_registers_used |= PSEUDO_C_X;
      size += 7;
    } else if (is_y(pointer.reg)) {
      text = " ldw y," + operand_text(g, pointer, 0, OperandMode::word) + "; ldw x,y;";
      size += 4;
    } else {
      text = " ldw x," + operand_text(g, pointer, 0, OperandMode::word) + ";";
      size += 2;
    }
  }
  if (uses_a && (free & SET_A) == 0) {
    text = " push a;" + text + " pop a;";
    size += 2;
  } else if (uses_a) {
    f.intact_registers &= static_cast<RegisterSet>(~SET_A);
  }
  if (!text.empty()) emit(g, text, size);
  TypeWord type = at.type;
  SymbolFlags space = at.space;
  std::uint16_t kept = static_cast<std::uint16_t>(at.flags & (SYM_VOLATILE | SYM_EEPROM | SYM_CONST));
  // X now holds the complete address, so the name, offset and old register must go, or they would
  // be applied a second time. Only the type, the space and the volatile, eeprom and const flags
  // survive.
  at = Location{};
  at.type = type;
  at.space = space;
  at.reg = target;
  at.indirection = IND_MEMORY;
  at.flags = static_cast<std::uint16_t>(LOC_MEMORY | kept);
  f.intact_registers &= static_cast<RegisterSet>(~SET_X);
  if (target == REG_X_EXT) f.extension_use |= SET_X;
  return static_cast<RegisterSet>(free & ~SET_X);
}

// Computes an address, given as a constant, a stack slot or an index register plus offset, into
// the register temp names or onto the stack. The sum is formed in an index register, and reached
// tracks where it ends up. If that is not the target, a table move finishes the job. A return of 0
// means failure.
RegisterSet add_offset_to_pointer(Generator& g, const Location& temp, TreeNode& node, RegisterSet free,
                                  std::uint16_t) {
  CurrentFunction& f = g.function;
  Location v = node.result;
  // A register owned by this operand may be overwritten by its own sum, so it counts as free.
  if ((node.need & (NEED_RELEASED | NEED_HOLDS_RESULT)) != 0) free |= register_code_mask(v.reg);
  f.intact_registers &= static_cast<RegisterSet>(~SET_X);
  std::uint8_t target = temp.reg;
  bool push = target == REG_SP;
  bool far_target = is_extended(target) || (push && code_of(temp.type) == TYPE_FAR_POINTER);
  std::string text;
  std::uint32_t size = 0;
  std::uint8_t reached = 0;  // the register that holds the result
  auto add = [&](const std::string& s, std::uint32_t n) {
    text += s;
    size += n;
  };
  bool has_offset = v.offset != 0 || !v.name.empty();
  // The whole mask must be free, not just a part of it; for a code that covers several registers
  // one free bit is not enough.
  auto free_has = [&](std::uint8_t reg) { return (free & register_code_mask(reg)) == register_code_mask(reg); };

  if (v.indirection != IND_VALUE) return 0;
  if (v.reg == REG_NONE) {
    // An address constant.
    std::uint8_t r = is_y(target) && free_has(REG_Y) ? REG_Y : REG_X;
    if (!free_has(r)) return 0;
    add("; ldw " + plain_name(r) + "," + immediate_of(g, v), 3);
    reached = r;
    if (far_target) {
      add("; mov " + std::string(extension_name(g, r)) + "," + page_of(g, v), 4);
      reached = extended(r);
    }
  } else if (v.reg == REG_STACK_SLOT) {
    std::uint8_t r = 0;
    if (is_x(target)) r = REG_X;
    else if (is_y(target)) r = REG_Y;
    else if (free_has(REG_X)) r = REG_X;
    else if (free_has(REG_Y)) r = REG_Y;
    else return 0;
    // SP plus the slot's distance from it: the operand text adds the push
    // depth kept in base, as for any stack address.
    Location offset;
    offset.type = TYPE_UINT;
    offset.offset = v.offset;
    offset.base = f.push_depth;
    offset.flags = LOC_STACK_ADDRESS;
    std::string rn = plain_name(r);
    // The Y form costs two bytes more, one for each of the two instructions.
    add("; ldw " + rn + ",sp; addw " + rn + "," + operand_text(g, offset, 0, OperandMode::word), r == REG_X ? 4 : 6);
    reached = r;
    if (far_target) {
      add("; clr " + std::string(extension_name(g, r)), 2);
      reached = extended(r);
    } else if (target == REG_C_LREG && r == REG_X) {
      // The near address becomes a long: the word goes into the last two bytes of c_lreg, and the
      // cleared X then supplies a zero high word. The low word must be stored before X is cleared.
      add("; ldw c~lreg+2,x; clrw x; ldw c~lreg,x", 5);
      g.run.pseudo_registers_used |= PSEUDO_C_LREG;
      reached = REG_C_LREG;
    } else if (target == REG_XA && r == REG_X) {
      add("; ld a,xl; swapw x", 2);
      reached = REG_XA;
    }
  } else if (is_x(v.reg) || is_y(v.reg)) {
    std::uint8_t src = plain(v.reg);
    bool src_far = is_extended(v.reg);
    // The register that computes the sum: the target's own (X for A and XA),
    // else the source's.
    std::uint8_t r = is_x(target) || target == REG_A || target == REG_XA ? REG_X : is_y(target) ? REG_Y : src;
    if (r != src && !free_has(r)) return 0;
    std::string rn = plain_name(r);
    if (r != src) {
      add("; ldw " + rn + "," + plain_name(src), r == REG_Y ? 2 : 1);
      if (src_far) add("; mov " + std::string(extension_name(g, r)) + "," + std::string(extension_name(g, src)), 3);
    }
    if (far_target || src_far) {
      // A 24-bit sum: the carry of the word addition goes into the
      // extension byte of the register that holds the word.
      std::string ext(extension_name(g, r));
      if (has_offset) {
        // A does the page arithmetic, so if it is in use its value is kept in the byte two after
        // the extension byte and loaded back at the end.
        bool keep_a = !free_has(REG_A);
        if (keep_a) add("; ld " + ext + "+2,a", 2);
        else f.intact_registers &= static_cast<RegisterSet>(~SET_A);
        // Adding 0x20 to 0x01FFF0 leaves 0x0010 in the word and sets the carry, and adc then makes
        // the page 1 + 0 + 1 = 2. Only loads may stand between addw and adc, because they leave
        // the carry alone.
        add("; addw " + rn + "," + immediate_of(g, v), r == REG_X ? 3 : 4);
        if (src_far) add("; ld a," + ext + "; adc a," + page_of(g, v), 4);
        else add("; ld a," + page_of(g, v) + "; adc a,#0", 4);
        add("; ld " + ext + ",a", 2);
        if (keep_a) add("; ld a," + ext + "+2", 2);
      } else if (!src_far) {
        add("; clr " + ext, 2);
      }
      reached = extended(r);
      f.gen_flags |= static_cast<std::uint16_t>(is_x(r) ? GEN_C_X | GEN_C_X_EXTENSION : GEN_C_Y | GEN_C_Y_EXTENSION);
      f.extension_use |= register_code_mask(r);
    } else {
      // Up to two single-byte steps are shorter than the three-byte addw. An offset of -2 becomes
      // two decw x, and an offset of 0 adds nothing at all.
      bool small = v.name.empty() && v.offset >= -2 && v.offset <= 2 && r == REG_X;
      if (small) {
        for (int i = 0; i < (v.offset < 0 ? -v.offset : v.offset); ++i) add(v.offset < 0 ? "; decw x" : "; incw x", 1);
      } else if (has_offset) {
        add("; addw " + rn + "," + immediate_of(g, v), r == REG_X ? 3 : 4);
      }
      reached = r;
      if (r == REG_X && (target == REG_A || target == REG_XA)) {
        // XA holds the high byte in XL and the low byte in A.
        add(target == REG_A ? "; ld a,xl" : "; ld a,xl; swapw x", target == REG_A ? 1 : 2);
        f.intact_registers &= static_cast<RegisterSet>(~SET_A);
        reached = target;
      }
    }
  } else {
    return 0;
  }

  if (push) {
    // Each push adds its bytes to push_depth, on which later stack operands depend. For XA and for
    // the extended registers the byte order is the same as in spill_operand.
    switch (reached) {
      case REG_A: add("; push a", 1); f.push_depth += 1; break;
      case REG_X:
      case REG_Y:
        add("; pushw " + plain_name(reached), reached == REG_X ? 1 : 2);
        f.push_depth += 2;
        if (code_of(temp.type) == TYPE_FAR_POINTER) {
          add("; push #0", 2);
          f.push_depth += 1;
        }
        break;
      case REG_XA: add("; swapw x; ld xl,a; pushw x", 3); f.push_depth += 2; break;
      case REG_X_EXT:
      case REG_Y_EXT:
        add("; pushw " + plain_name(reached) + "; push " + std::string(extension_name(g, reached)), 4);
        f.push_depth += 3;
        break;
      default: return 0;
    }
  }
  if (!text.empty()) {
    text.erase(0, 1);  // every piece starts with its separator
    text += ";";
    emit(g, text, size);
  }
  free &= static_cast<RegisterSet>(~register_code_mask(reached));
  // This happens, for example, when a sum formed in X is meant for c_lreg. The intermediate
  // register is described as an ordinary operand that owns it and is given back to the free set,
  // so the move may use it up.
  if (!push && reached != target) {
    // Another register was reached: the table move puts it where wanted.
    node.result = Location{};
    node.result.reg = reached;
    node.result.type = reached == REG_X_EXT || reached == REG_Y_EXT ? static_cast<TypeWord>(TYPE_FAR_POINTER)
                                                                     : static_cast<TypeWord>(TYPE_UINT);
    node.need = NEED_HOLDS_RESULT;
    free |= register_code_mask(reached);
    RegisterSet after = gen_move(g, temp, node, free);
    if (after == 0) return 0;
    free = after;
  }
  // The operand is now described by the target itself; the old base and offset are already part of
  // the computed value.
  node.result = temp;
  if (push) node.result.reg = REG_SP;
  return free;
}

}  // namespace codegen
