#include "codegen/selection/long_handlers.h"

#include <bit>
#include <span>
#include <string_view>

#include "codegen/generator.h"
#include "codegen/selection/compare_handlers.h"
#include "codegen/selection/selection.h"
#include "codegen/selection/templates.h"

namespace codegen {

namespace {

// The head of a row-shaped text: patterns 0 and 0, a special row.
constexpr std::string_view ROW_HEADER{"\x00\x00\x80", 3};

bool is_x(std::uint8_t reg) { return reg == REG_X || reg == REG_X_EXT; }
bool is_y(std::uint8_t reg) { return reg == REG_Y || reg == REG_Y_EXT; }
bool is_index(std::uint8_t reg) { return is_x(reg) || is_y(reg); }
std::string_view index_name(std::uint8_t reg) { return is_x(reg) ? "x" : "y"; }
RegisterSet index_set(std::uint8_t reg) { return is_x(reg) ? SET_X : SET_Y; }

bool immediate(const Location& at) { return at.indirection == IND_VALUE && at.reg == REG_NONE; }
bool in_c_lreg(const Location& at) { return at.indirection == IND_VALUE && at.reg == REG_C_LREG; }
bool register_value(const Location& at) { return at.indirection == IND_VALUE && at.reg != REG_NONE; }
// Memory at a fixed address (a word or byte instruction takes it as an
// extended address), c_lreg included.
bool fixed_memory(const Location& at) {
  return (at.indirection == IND_MEMORY && at.reg == REG_NONE && (at.flags & LOC_FAR) == 0) || in_c_lreg(at);
}
bool stack_slot(const Location& at) { return at.indirection == IND_MEMORY && at.reg == REG_STACK_SLOT; }
// Memory reached through X or Y (plus an offset, a name or a pointer).
bool through_index(const Location& at) { return at.indirection >= IND_MEMORY && is_index(at.reg); }
bool far_memory(const Location& at) {
  if (at.indirection < IND_MEMORY) return false;
  if ((at.flags & LOC_FAR) != 0 || at.reg == REG_X_EXT || at.reg == REG_Y_EXT) return true;
  return at.reg == REG_PUSHED_POINTER && (at.aux & 1) != 0;
}
// An operand that the word instructions (addw, subw, ldw of the other
// register) take as it is: an immediate, an extended address, a stack slot.
bool word_operand(const Location& at) { return immediate(at) || fixed_memory(at) || stack_slot(at); }
// The operand's registers may be changed: it owns them or gives them up
// after the operation.
bool owns_registers(const TreeNode& node) { return (node.need & (NEED_HOLDS_RESULT | NEED_RELEASED)) != 0; }

void take_intact(Generator& g, RegisterSet set) { g.function.intact_registers &= static_cast<RegisterSet>(~set); }

// A 4-byte operand whose bytes an offset reaches: not through a pointer
// stored in memory (the offset would move the pointer, not the value).
bool byte_addressable(const Location& at) { return at.indirection <= IND_MEMORY; }

// Pieces of a template joined by ";" (the last one left off, as the
// expander writes it).
class TemplateBuilder {
 public:
  TemplateBuilder& add(std::string_view piece) {
    if (piece.empty()) return *this;
    if (!body_.empty()) body_ += ';';
    body_ += piece;
    return *this;
  }
  bool empty() const { return body_.empty(); }
  std::string text() const { return std::string(ROW_HEADER) + body_; }

 private:
  std::string body_;
};

std::string join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view p : pieces) out += p;
  return out;
}

// ---------------------------------------------------------------------------
// 32-bit copies.

// The four-byte copy through a word register: low word first.
std::string word_copy(std::string_view r) {
  return join({"MW", r, ",UR;MWUL,", r, ";MW", r, ",SR;MWSL,", r});
}
// The four-byte copy through A, from the lowest byte up; SR and SHR give the
// upper bytes of a constant too.
constexpr std::string_view BYTE_COPY = "M a,UVR;M UVL,a;M a,UHR;M UHL,a;M a,SVR;M VL,a;M a,SHR;M HL,a";

// R can be loaded into the word register (twice, at +2 and +0).
bool word_loadable(const Location& r, std::uint8_t reg) {
  (void)reg;
  return word_operand(r);
}
// L can be stored from the word register: not through that register itself
// (ldw (off,y),x and ldw (off,x),y exist, the same-register stores do not).
bool word_storable(const Location& l, std::uint8_t reg) {
  if (fixed_memory(l) || stack_slot(l)) return true;
  if (l.indirection != IND_MEMORY || !is_index(l.reg)) return false;
  return is_x(reg) ? is_y(l.reg) : is_x(l.reg);
}

// c_lreg loaded from memory (ltor) or stored to memory (rtol): the memory
// operand's address into X, saving X around the call when it holds a value
// that is not the operand's own pointer.
std::string lreg_call(const TreeNode& memory, char letter, std::string_view routine, RegisterSet free) {
  bool own_x = through_index(memory.result) && is_x(memory.result.reg) && owns_registers(memory);
  std::string operand(1, letter);
  if ((free & SET_X) != 0 || own_x) return "&" + operand + "K" + std::string(routine);
  return "PWx;O" + operand + "K" + std::string(routine) + ";EWx";
}

// The run-time routines (by their near names) that use Y as scratch: a
// value held in Y is pushed around their call.
bool writes_y(std::string_view routine) {
  static constexpr std::string_view Y_SCRATCH[] = {"lmul", "ldiv", "lmod", "ludv", "lumd", "fadd", "fsub",
                                                   "fmul", "fdiv", "fgadd", "fgsub", "fgmul", "fgdiv"};
  for (std::string_view name : Y_SCRATCH)
    if (name == routine) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Structure copies. The operands are the two addresses.

bool far_address(const TreeNode& address) {
  const Location& at = address.result;
  return (at.flags & LOC_FAR) != 0 || (at.space & SYM_FAR) != 0 || at.reg == REG_X_EXT || at.reg == REG_Y_EXT ||
         type_code(at.type) == TYPE_FAR_POINTER;
}
SymbolFlags pointed_space(const TreeNode& address) {
  return static_cast<SymbolFlags>(address.result.space | address.source.space);
}
// An address that names memory once its indirection is raised: a constant,
// X or Y (plus an offset or a name), a stack slot's address.
bool plain_address(const Location& at) {
  if (at.indirection != IND_VALUE || (at.flags & LOC_STACK_ADDRESS) != 0) return false;
  return at.reg == REG_NONE || at.reg == REG_X || at.reg == REG_Y || at.reg == REG_STACK_SLOT;
}
void raise_to_memory(Location& at) {
  at.indirection = IND_MEMORY;
  at.flags |= LOC_MEMORY;
}
// X or Y alone (no offset or name) holds the address.
bool in_index_alone(const Location& at) {
  return at.indirection == IND_VALUE && is_index(at.reg) && at.offset == 0 && at.name.empty() &&
         (at.flags & LOC_STACK_ADDRESS) == 0;
}
// Both addresses into X and Y (with c_x, c_y for far ones), the destination
// first; false when the registers do not suffice.
bool addresses_in_index_registers(Generator& g, TreeNode& node, RegisterSet& free, bool far) {
  for (TreeNode* address : {node.left, node.right}) {
    const Location& at = address->result;
    bool placed = in_index_alone(at) && (!far || at.reg == REG_X_EXT || at.reg == REG_Y_EXT);
    if (placed) continue;
    TypeWord type = static_cast<TypeWord>(far ? TYPE_FAR_POINTER : TYPE_UINT);
    RegisterSet after = force_location(g, *address, MODE_INDEX_REGISTER, free, type);
    if (after == 0 || !in_index_alone(address->result)) return false;
    free = after;
  }
  return index_set(node.left->result.reg) != index_set(node.right->result.reg);
}

}  // namespace

std::optional<std::string> block_copy(Generator& g, TreeNode& node, RegisterSet free, const CodeRow&,
                                      RegisterSet&) {
  TreeNode& destination = *node.left;
  TreeNode& source = *node.right;
  std::uint32_t n = node.source.size != 0 ? node.source.size : destination.source.size;
  if (n == 0) return std::string(ROW_HEADER);
  std::string count = std::to_string(n);
  bool save_a = (free & SET_A) == 0;
  bool eeprom = ((pointed_space(destination) | destination.result.flags) & SYM_EEPROM) != 0;
  bool far = far_address(destination) || far_address(source);
  bool page_zero = (pointed_space(destination) & SYM_TINY) != 0 && (pointed_space(source) & SYM_TINY) != 0;
  TemplateBuilder t;
  if (save_a) t.add("PBa");
  take_intact(g, SET_A);
  if (!eeprom && !far && n <= 4 && plain_address(destination.result) && plain_address(source.result)) {
    // Byte by byte through A.
    raise_to_memory(destination.result);
    raise_to_memory(source.result);
    static constexpr std::string_view BYTES[] = {"M a,R;M L,a", "M a,VR;M VL,a", "M a,UR;M UL,a",
                                                 "M a,UVR;M UVL,a"};
    for (std::uint32_t i = 0; i < n; ++i) t.add(BYTES[i]);
  } else if (!eeprom && !far && n < 256 && immediate(destination.result) && immediate(source.result)) {
    // Two fixed addresses: a loop counting X down from n, both addresses
    // one less so that the count indexes the last byte first.
    bool save_x = (free & SET_X) == 0;
    raise_to_memory(destination.result);
    raise_to_memory(source.result);
    destination.result.offset -= 1;
    source.result.offset -= 1;
    if (save_x) t.add("PWx");
    t.add(join({"MWx,#I", count, ";T:M a,(R,x);M (L,x),a;F4Wx; jrne T"}));
    if (save_x) t.add("EWx");
    take_intact(g, SET_X);
  } else {
    RegisterSet left_free = free;
    if (!addresses_in_index_registers(g, node, left_free, far)) return std::nullopt;
    take_intact(g, SET_X | SET_Y);
    bool destination_in_x = is_x(destination.result.reg);
    if (eeprom && !destination_in_x) {
      t.add("AWx,y");
      destination_in_x = true;
    }
    bool long_count = n >= 256;
    if (long_count) {
      // The pointer in X parks in c_x (its low word behind the page byte
      // for a far one); X takes the count.
      g.run.pseudo_registers_used |= PSEUDO_C_X;
      t.add(far ? "!MWc~x+1,x" : "!MWc~x,x");
      t.add(join({"MWx,#II", count}));
    } else {
      t.add(join({"MBa,#I", count}));
    }
    std::string routine = eeprom ? "eewstr" : far ? "mvf" : page_zero && !long_count ? "mov" : "mvx";
    if (!eeprom) routine = (destination_in_x ? "xy" : "yx") + routine;
    if (long_count) routine += "l";
    t.add("K" + routine);
  }
  if (save_a) t.add("EBa");
  return t.text();
}

std::optional<std::string> long_move(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                     RegisterSet&) {
  const Location& l = node.left->result;
  const Location& r = node.right->result;
  TemplateBuilder t;
  // A conversion routine named by the row runs first, on c_lreg (it writes A).
  std::string_view parameter = row.text.view();
  bool save_a_for_parameter = !parameter.empty() && (free & SET_A) == 0;
  if (!parameter.empty()) {
    if (save_a_for_parameter) t.add("PBa");
    t.add(parameter);
    if (save_a_for_parameter) t.add("EBa");
    take_intact(g, SET_A);
  }
  if (!byte_addressable(l) || !byte_addressable(r)) return std::nullopt;
  bool inline_long = g.options.inline_long != 0;

  // Between c_lreg and a stack slot the words through X cost one byte more
  // than the address and the call, and a fraction of the time.
  if (in_c_lreg(l) && r.indirection == IND_MEMORY) {
    if ((inline_long || stack_slot(r)) && (free & SET_X) != 0 && word_loadable(r, REG_X)) {
      t.add("MWx,SR;MWSL,x;MWx,UR;MWUL,x");
    } else {
      t.add(lreg_call(*node.right, 'R', "ltor", free));
    }
    take_intact(g, SET_X | SET_A);
    return t.text();
  }
  if (in_c_lreg(r) && l.indirection == IND_MEMORY) {
    if ((inline_long || stack_slot(l)) && (free & SET_X) != 0 && word_storable(l, REG_X)) {
      t.add("MWx,UR;MWUL,x;MWx,SR;MWSL,x");
    } else {
      t.add(lreg_call(*node.left, 'L', "rtol", free));
    }
    take_intact(g, SET_X | SET_A);
    return t.text();
  }
  bool x_free = (free & SET_X) != 0;
  bool y_free = (free & SET_Y) != 0;
  if (fixed_memory(l) && (fixed_memory(r) || immediate(r))) {
    if (x_free) {
      t.add(word_copy("x"));
      take_intact(g, SET_X);
    } else if (y_free) {
      t.add(word_copy("y"));
      take_intact(g, SET_Y);
    } else {
      t.add(" mov UVL,UVR; mov UHL,UHR; mov VL,SVR; mov HL,SHR");
    }
    return t.text();
  }
  if (x_free && word_loadable(r, REG_X) && word_storable(l, REG_X)) {
    t.add(word_copy("x"));
    take_intact(g, SET_X);
    return t.text();
  }
  if (y_free && word_loadable(r, REG_Y) && word_storable(l, REG_Y)) {
    t.add(word_copy("y"));
    take_intact(g, SET_Y);
    return t.text();
  }
  // The source through an index register it owns: the pointer kept in the
  // other one while the first word passes.
  if (r.indirection == IND_MEMORY && is_index(r.reg) && owns_registers(*node.right)) {
    std::uint8_t reg = r.reg;
    std::uint8_t other = is_x(reg) ? REG_Y : REG_X;
    bool other_free = (free & index_set(other)) != 0;
    if (other_free && word_storable(l, reg) && !(l.indirection >= IND_MEMORY && is_index(l.reg))) {
      std::string_view a = index_name(reg);
      std::string_view b = index_name(other);
      t.add(join({"MW", b, ",", a, ";MW", a, ",UR;MWUL,", a, ";MW", a, ",", b, ";MW", a, ",SR;MWSL,", a}));
      take_intact(g, SET_X | SET_Y);
      return t.text();
    }
  }
  bool save_a = (free & SET_A) == 0;
  if (save_a) t.add("PBa");
  t.add(BYTE_COPY);
  if (save_a) t.add("EBa");
  take_intact(g, SET_A);
  return t.text();
}

std::optional<std::string> push_long(Generator& g, TreeNode& node, RegisterSet free, const CodeRow&,
                                     RegisterSet&) {
  const Location& r = node.right->result;
  bool x_free = (free & SET_X) != 0;
  bool y_free = (free & SET_Y) != 0;
  bool a_free = (free & SET_A) != 0;
  TemplateBuilder t;
  constexpr std::string_view PUSH_BYTES_THROUGH_A = "M a,UVR;P a;M a,UHR;P a;M a,SVR;P a;M a,SHR;P a";
  if (!byte_addressable(r)) return std::nullopt;
  if (immediate(r) || fixed_memory(r) || stack_slot(r)) {
    if (x_free) {
      t.add("MWx,UR;PWx;MWx,SR;PWx");
      take_intact(g, SET_X);
    } else if (y_free) {
      t.add("MWy,UR;PWy;MWy,SR;PWy");
      take_intact(g, SET_Y);
    } else if (!stack_slot(r)) {
      // push takes an immediate and an extended address itself.
      t.add("P UVR;P UHR;P SVR;P SHR");
    } else if (a_free) {
      t.add(PUSH_BYTES_THROUGH_A);
      take_intact(g, SET_A);
    } else {
      return std::nullopt;
    }
    return t.text();
  }
  if (!through_index(r)) return std::nullopt;
  bool via_x = is_x(r.reg);
  if (via_x && y_free) {
    bool keep_x = (g.function.intact_registers & SET_X) != 0;
    t.add("MWy,x;MWx,UR;PWx;MWx,y;MWx,SR;PWx");
    if (keep_x) t.add("MWx,y");
    take_intact(g, SET_X | SET_Y);
  } else if (!via_x && x_free) {
    t.add("MWx,y;MWx,U%R;PWx;MWx,y;MWx,%R;PWx");
    take_intact(g, SET_X);
  } else if (a_free) {
    t.add(PUSH_BYTES_THROUGH_A);
    take_intact(g, SET_A);
  } else {
    // No register to spare: room for the value first, the pointer saved
    // above it, each word placed with the pointer read back.
    std::string_view a = index_name(r.reg);
    t.add(join({" sub sp,#4;PW", a, ";MW", a, ",UR;MW(5,sp),", a, ";MW", a, ",(1,sp);MW", a, ",SR;MW(3,sp),", a,
                ";EW", a}));
    g.function.push_depth += 4;
    take_intact(g, index_set(r.reg));
  }
  return t.text();
}

namespace {

// A long (in c_lreg or near memory) and, or, xor a char in A: the low byte
// is combined through A; the others only take the char's extension, which
// for a signed char depends on its sign: a negative one complements them
// (xor), sets them (or) or keeps them (and), a positive one leaves them
// (xor, or) or clears them (and), as an unsigned char always does.
std::optional<std::string> long_logic_char(Generator& g, TreeNode& node, char operation) {
  // Only a signed char extends with its sign; unsigned chars, bits and
  // bit-fields (which the rows take by representation) extend with zeros.
  bool sign = type_code(node.right->source.type) == TYPE_CHAR;
  // The sign test's label ends its piece: the combining of the low byte
  // follows it directly.
  std::string_view text;
  switch (operation) {
    case '4':
      text = sign ? " tnz a; jrpl T;Z4 UL;Z4 VL;Z4 HL;T:N4BBUVL;MBUVL,a" : "N4BBUVL;MBUVL,a";
      break;
    case '3':
      text = sign ? " tnz a; jrpl T;Q UL;Z4 UL;Q VL;Z4 VL;Q HL;Z4 HL;T:N3BBUVL;MBUVL,a" : "N3BBUVL;MBUVL,a";
      break;
    case '1':
      text = sign ? " tnz a; jrmi T;Q UL;Q VL;Q HL;T:N1BBUVL;MBUVL,a" : "N1BBUVL;MBUVL,a;Q UL;Q VL;Q HL";
      break;
    default: return std::nullopt;
  }
  TemplateBuilder t;
  t.add(text);
  take_intact(g, SET_A);
  return t.text();
}

}  // namespace

std::optional<std::string> long_logic_const(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                            RegisterSet&) {
  const Location& l = node.left->result;
  std::string_view parameter = row.text.view();
  if (parameter.size() < 2 || !byte_addressable(l)) return std::nullopt;
  char operation = parameter[1];  // 1 and, 2 test, 3 or, 4 xor
  // The rows of a char in A (the pattern brought it there).
  if (!immediate(node.right->result)) {
    if (node.right->result.reg != REG_A || node.right->result.indirection != IND_VALUE) return std::nullopt;
    return long_logic_char(g, node, operation);
  }
  auto k = static_cast<std::uint32_t>(node.right->result.offset);
  bool word = g.types.size_of(l.type) == 2;
  // The bytes of L from the least significant one.
  static constexpr std::string_view LONG_BYTES[] = {"UVL", "UHL", "VL", "HL"};
  static constexpr std::string_view WORD_BYTES[] = {"VL", "HL"};
  std::span<const std::string_view> bytes = word ? std::span<const std::string_view>(WORD_BYTES)
                                                 : std::span<const std::string_view>(LONG_BYTES);
  bool bit_operations = fixed_memory(l) || register_value(l);
  TemplateBuilder t;
  bool uses_a = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string_view byte = bytes[i];
    unsigned b = (k >> (8 * i)) & 0xFFu;
    std::string number = std::to_string(b);
    int single_set = std::has_single_bit(b) ? std::countr_zero(b) : -1;
    unsigned cleared = ~b & 0xFFu;
    int single_clear = std::has_single_bit(cleared) ? std::countr_zero(cleared) : -1;
    switch (operation) {
      case '1':  // and
        if (b == 0) t.add(join({"Q ", byte}));
        else if (b == 0xFF) break;
        else if (single_clear >= 0 && bit_operations) t.add(join({" bres ", byte, ",#", std::to_string(single_clear)}));
        else {
          t.add(join({"M a,", byte, ";N1#I", number, ";M ", byte, ",a"}));
          uses_a = true;
        }
        break;
      case '3':  // or
        if (b == 0) break;
        if (b == 0xFF) t.add(join({"M a,#I255;M ", byte, ",a"}));
        else if (single_set >= 0 && bit_operations) t.add(join({" bset ", byte, ",#", std::to_string(single_set)}));
        else t.add(join({"M a,", byte, ";N3#I", number, ";M ", byte, ",a"}));
        uses_a = uses_a || b == 0xFF || single_set < 0 || !bit_operations;
        break;
      case '4':  // xor
        if (b == 0) break;
        if (b == 0xFF) {
          t.add(join({"Z4 ", byte}));
        } else {
          t.add(join({"M a,", byte, ";N4#I", number, ";M ", byte, ",a"}));
          uses_a = true;
        }
        break;
      case '2':  // test
        if (b == 0) break;
        if (b == 0xFF) t.add(join({"M a,", byte}));
        else t.add(join({"M a,", byte, ";N2#I", number}));
        uses_a = true;
        break;
      default: return std::nullopt;
    }
  }
  if (operation == '2' && t.empty()) {
    // A test against 0 is never true: bcp with 0 sets Z and leaves A.
    t.add("N2#I0");
  }
  if (uses_a) {
    take_intact(g, SET_A);
    if ((free & SET_A) == 0) {
      TemplateBuilder saved;
      std::string body = t.text().substr(ROW_HEADER.size());
      saved.add("PBa").add(body).add("EBa");
      return saved.text();
    }
  }
  return t.text();
}

std::optional<std::string> word_op_xy(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                      RegisterSet&) {
  const Location& l = node.left->result;
  const Location& r = node.right->result;
  std::string_view op = row.text.view();  // F1 add, F2 subtract
  bool subtract = op == "F2";
  TemplateBuilder t;
  if (l.indirection >= IND_MEMORY) {
    if (!register_value(r)) {
      // L read into a word register, combined, written back.
      if (!word_operand(r)) return std::nullopt;
      if (is_x(l.reg)) {
        if ((free & SET_Y) == 0) return std::nullopt;
        t.add(join({"MWy,x;MWy,%L;", op, "Wy,R;MWL,y"}));
        take_intact(g, SET_Y);
      } else if (through_index(l)) {
        if ((free & SET_X) == 0) return std::nullopt;
        t.add(join({"MWx,y;MWx,%L;", op, "Wx,R;MWL,x"}));
        take_intact(g, SET_X);
      } else if ((free & SET_X) != 0) {
        t.add(join({"MWx,L;", op, "Wx,R;MWL,x"}));
        take_intact(g, SET_X);
      } else if ((free & SET_Y) != 0) {
        t.add(join({"MWy,L;", op, "Wy,R;MWL,y"}));
        take_intact(g, SET_Y);
      } else {
        return std::nullopt;
      }
      return t.text();
    }
    if (!is_index(r.reg)) return std::nullopt;
    if (through_index(l)) {
      if (index_set(l.reg) == index_set(r.reg)) return std::nullopt;
      // R kept in its extension byte, L read through R's register.
      t.add(join({"MWYR,R;MWR,%R;MWR,%L;", op, "WR,YR;MWL,R"}));
    } else if (!subtract && (fixed_memory(l) || stack_slot(l))) {
      t.add(join({op, "WR,L;MWL,R"}));
    } else {
      t.add(join({"MWYR,R;MWR,L;", op, "WR,YR;MWL,R"}));
    }
    take_intact(g, index_set(r.reg));
    return t.text();
  }
  // L in X or Y.
  if (!register_value(l) || !is_index(l.reg)) return std::nullopt;
  if (word_operand(r)) {
    t.add(join({op, "WL,R"}));
    return t.text();
  }
  if (r.indirection < IND_MEMORY) return std::nullopt;
  if (is_index(r.reg)) {
    if (index_set(r.reg) == index_set(l.reg)) return std::nullopt;
    std::string_view rr = index_name(r.reg);
    if (owns_registers(*node.right)) {
      // R's value into its own register, then into L's extension byte.
      t.add(join({"MW", rr, ",R;MWYL,", rr, ";", op, "WL,YL"}));
      take_intact(g, index_set(r.reg));
      return t.text();
    }
    t.add(join({"MWYL,L;MW", index_name(l.reg), ",", rr, ";MWL,%R;", op, "WL,YL"}));
  } else {
    t.add(join({"MWYL,L;MWL,R;", op, "WL,YL"}));
  }
  // The difference was formed the other way round.
  if (subtract) t.add("Z3WL");
  return t.text();
}

std::optional<std::string> divide(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                  RegisterSet&) {
  const Location& r = node.right->result;
  if (!register_value(r) || !is_index(r.reg)) return std::nullopt;
  std::string_view parameter = row.text.view();  // div, mod, udv, umd
  bool is_unsigned = !parameter.empty() && parameter[0] == 'u';
  std::string_view rest = is_unsigned ? parameter.substr(1) : parameter;
  bool remainder = !rest.empty() && rest[0] == 'm';
  std::uint8_t other = is_x(r.reg) ? REG_Y : REG_X;
  bool save = (free & index_set(other)) == 0;
  TemplateBuilder t;
  if (save) t.add(join({"PW", index_name(other)}));
  if (is_x(r.reg)) t.add("AWx,y");
  if (is_unsigned) t.add("QWx;MBxl,a;DWx,y");
  else t.add("QWx;Z1Ba; jrpl T;F4Wx;T:Alx,a;Kidiv");
  t.add(remainder ? "MBa,yl" : "MBa,xl");
  if (save) t.add(join({"EW", index_name(other)}));
  take_intact(g, SET_A | SET_X | SET_Y);
  return t.text();
}

std::optional<std::string> far_pointer_add(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                           RegisterSet&) {
  const Location& l = node.left->result;
  const Location& r = node.right->result;
  if (!register_value(l) || !is_index(l.reg) || !byte_addressable(r)) return std::nullopt;
  std::string_view op = row.text.view();  // F1 add, F2 subtract
  bool subtract = op == "F2";
  if (through_index(r) && index_set(r.reg) == index_set(l.reg)) return std::nullopt;
  unsigned r_code = type_code(r.type);
  TemplateBuilder t;
  if (g.types.size_of(r.type) <= 2) {
    // The low word, then the carry (borrow) into the page byte; a signed
    // offset also adds its sign extension (0 or -1) to the page.
    std::string sign_test;
    if (word_operand(r)) {
      t.add(join({op, "WL,R"}));
      sign_test = "Z1 HR";
    } else {
      // R read through the other index register while the two are
      // exchanged, kept in L's extension bytes 1 and 2.
      t.add(join({"AWx,y;MWL,%R;MWHVL,WWL;AWx,y;", op, "WL,HVL"}));
      sign_test = "Z1 HVL";
    }
    bool is_signed = r_code == TYPE_INT || r_code == TYPE_CHAR;
    std::string_view carry = subtract ? "F4" : "F3";
    std::string_view sign = subtract ? "F3" : "F4";
    if (!is_signed || (immediate(r) && (r.offset & 0x8000) == 0)) {
      t.add(join({" jrnc T;", carry, " HL"}));
    } else if (immediate(r)) {
      // A negative constant: the carry and the sign extension cancel.
      t.add(join({" jrc T;", sign, " HL"}));
    } else {
      t.add(join({" jrnc T;", carry, " HL;T::", sign_test, "; jrpl T;", sign, " HL"}));
    }
    take_intact(g, index_set(l.reg) | index_set(r.reg));
    return t.text();
  }
  // A 32-bit value: its low word into the low word, its byte at + 1 with the
  // carry into the page byte, through A.
  bool save_a = (free & SET_A) == 0;
  if (save_a) t.add("P a");
  std::string_view carry = subtract ? " sbc" : " adc";
  if (word_operand(r)) {
    t.add(join({op, "WL,UR;M a,HL;", carry, " a,SVR;M HL,a"}));
  } else if (through_index(r)) {
    // R's byte at + 1 kept on the stack, its low word in L's extension
    // bytes 1 and 2, read while X and Y are exchanged.
    t.add(join({"AWx,y;M a,V%R;P a;MWL,U%R;MWHVL,WWL;AWx,y;", op, "WL,HVL;M a,HL;", carry,
                " a,(1,sp);M HL,a;E a"}));
    take_intact(g, index_set(r.reg));
  } else {
    return std::nullopt;
  }
  if (save_a) t.add("E a");
  else take_intact(g, SET_A);
  take_intact(g, index_set(l.reg));
  return t.text();
}

namespace {

// c_lreg plus or minus a stack slot, or a stack slot plus or minus c_lreg,
// in place of c_ladd, c_lsub, c_lgadd, c_lgsub: the low words through X,
// the upper bytes through A with the carry. A few bytes longer than the
// address and the call, a fraction of the time (these sit in loops).
std::optional<std::string> long_add_inline(Generator& g, const TreeNode& node, std::string_view routine,
                                           const TreeNode& operand, RegisterSet free) {
  bool add = routine == "ladd" || routine == "lgadd";
  if (!add && routine != "lsub" && routine != "lgsub") return std::nullopt;
  if ((free & (SET_A | SET_X)) != (SET_A | SET_X)) return std::nullopt;
  if (!stack_slot(operand.result)) return std::nullopt;
  const Location& other = (&operand == node.left ? node.right : node.left)->result;
  if (!in_c_lreg(other)) return std::nullopt;
  take_intact(g, SET_A | SET_X);
  std::string carry = add ? " adc" : " sbc";
  return std::string(ROW_HEADER) + join({"MWx,UL;", add ? "F1" : "F2", "Wx,UR;MWUL,x;M a,VL;", carry, " a,VR;M VL,a;M a,HL;",
                                         carry, " a,HR;M HL,a"});
}

}  // namespace

std::optional<std::string> runtime_op_call(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                           RegisterSet&) {
  std::string_view parameter = row.text.view();
  bool uses_c_x = !parameter.empty() && parameter.front() == '!';
  if (uses_c_x) parameter.remove_prefix(1);
  char load = '&';
  bool count_in_a = false;
  if (!parameter.empty() && parameter.front() == 'O') {
    load = 'O';
    parameter.remove_prefix(1);
  } else if (!parameter.empty() && parameter.front() == 'R') {
    count_in_a = true;
    parameter.remove_prefix(1);
  }
  if (parameter.size() < 2) internal_error(g, "runtime_op_call without a routine");
  bool right_operand = row.right >= 0x80;
  const TreeNode& operand = right_operand ? *node.right : *node.left;
  bool far = far_memory(operand.result);
  // The prefix letter is part of the far routine's name.
  std::string_view routine = far ? parameter : parameter.substr(1);
  if (routine == "lcmp" && (free & SET_A) != 0) {
    if (std::optional<std::string> inline_form = long_compare_inline(g, node, free)) return inline_form;
  }
  if (std::optional<std::string> inline_form = long_add_inline(g, node, routine, operand, free)) return inline_form;
  std::string text(ROW_HEADER);
  text += load;
  text += right_operand ? 'R' : 'L';
  // Nearly every routine uses A as scratch, also where the row does not
  // claim A: a value held in A is kept around the call.
  bool save_a = (free & SET_A) == 0 && !(count_in_a && node.right->result.reg == REG_A && (row.flags & ROW_USES_A) == 0);
  bool save_y = writes_y(parameter.substr(1)) && (free & SET_Y) == 0;
  if (save_y) text += "PWy;";
  if (save_a) text += "PBa;";
  if (count_in_a && node.right->result.reg != REG_A) text += "MBa,R;";
  if (uses_c_x && !far) text += '!';
  text += 'K';
  text += routine;
  if (save_a) text += ";EBa";
  if (save_y) text += ";EWy";
  take_intact(g, SET_A | SET_X);
  return text;
}

}  // namespace codegen

