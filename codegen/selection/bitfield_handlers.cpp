// Bit-field code. A field lives in a unit of 8, 16 or 32 bits stored most
// significant byte first; its bits are numbered from the unit's least
// significant bit (offset 0) up. The handlers write template text in which
// the unit's bytes are named by the operand letter with a byte adjustment:
// byte 0 (at the address, the most significant) "H", byte 1 "V", byte 2
// "UH", byte 3 "UV"; a char unit "BB" (byte mode, no blank).
//
// Values travel in A (a char unit's field), XA (a 16-bit unit's field: XL
// the high byte, A the low one) and c_lreg (a 32-bit unit's field, most
// significant byte first).
#include "codegen/selection/bitfield_handlers.h"

#include <bit>
#include <functional>
#include <memory>
#include <string_view>

#include "codegen/generator.h"
#include "codegen/selection/code_rows.h"
#include "codegen/selection/templates.h"
#include "codegen/trees/operators.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

// The head of a row-shaped text: patterns 0 and 0, a special row.
constexpr std::string_view ROW_HEADER{"\x00\x00\x80", 3};

// One bit-field operand.
struct Field {
  unsigned unit = 8;         // bits in the unit: 8, 16 or 32
  unsigned offset = 0;       // of the field's lowest bit
  unsigned width = 1;
  std::uint32_t mask = 1;    // the field's bits in the unit
  std::uint32_t ones = 1;    // width ones, unshifted
  char letter = 'L';         // the operand's template letter
  bool fixed = false;        // at a fixed address: the bit instructions reach it
  unsigned bytes() const { return unit / 8; }
};

Field field_of(const Location& at, char letter) {
  Field f;
  switch (type_code(at.type)) {
    case TYPE_BITS16: f.unit = 16; break;
    case TYPE_BITS32: f.unit = 32; break;
    default: f.unit = 8; break;
  }
  if (type_code(at.type) == TYPE_BIT) {
    f.offset = 0;
    f.width = 1;
  } else {
    f.offset = bit_offset(at.type);
    f.width = bit_width(at.type);
  }
  f.ones = f.width >= 32 ? 0xFFFFFFFFu : (1u << f.width) - 1;
  f.mask = f.ones << f.offset;
  f.letter = letter;
  f.fixed = at.reg == REG_NONE && at.indirection <= IND_MEMORY;
  return f;
}

// The byte of the unit at the address plus `index`, in template letters.
std::string byte_name(const Field& f, unsigned index) {
  std::string name;
  if (f.unit == 8) {
    name = "BB";
  } else {
    switch (index) {
      case 0: name = "H"; break;
      case 1: name = "V"; break;
      case 2: name = "UH"; break;
      default: name = "UV"; break;
    }
  }
  name += f.letter;
  return name;
}

// The byte index (from the address) of unit bit n.
unsigned byte_index_of_bit(const Field& f, unsigned bit) { return f.bytes() - 1 - bit / 8; }

// Byte `index` (from the address) of a value laid out like the unit.
unsigned unit_byte(const Field& f, std::uint32_t value, unsigned index) {
  return (value >> (8 * (f.bytes() - 1 - index))) & 0xFFu;
}

// A byte of c_lreg as plain text: "c~lreg", "c~lreg+1" ...
std::string lreg_byte(Generator& g, unsigned index) {
  g.run.pseudo_registers_used |= PSEUDO_C_LREG;
  return index == 0 ? std::string("c~lreg") : "c~lreg+" + std::to_string(index);
}

std::string number(unsigned value) { return std::to_string(value); }

// The shifts of A by n bits toward bit 0 (loading: srl, or rlc past 6) or
// away from it (storing: sll, or rrc past 6); 4 to 6 start with a swap.
// Past a swap or a rotation the bits beside the field are not clean, so a
// mask follows.
std::string shift_a(unsigned n, bool right) {
  const char* shift = right ? "D2 a;" : "D4 a;";
  const char* rotate = right ? "D5 a;" : "D3 a;";
  std::string t;
  if (n <= 3) {
    for (unsigned i = 0; i < n; ++i) t += shift;
  } else if (n <= 6) {
    t += "Z2 a;";
    for (unsigned i = 4; i < n; ++i) t += shift;
  } else {
    for (unsigned i = n; i < 9; ++i) t += rotate;
  }
  return t;
}
std::string shift_a_right(unsigned n) { return shift_a(n, true); }
std::string shift_a_left(unsigned n) { return shift_a(n, false); }

bool shift_is_plain(unsigned n) { return n <= 3; }

// Far and eeprom units need their own access sequences.
bool is_far(const Location& at) {
  return (at.flags & LOC_FAR) != 0 || at.reg == REG_X_EXT || at.reg == REG_Y_EXT;
}
bool is_eeprom(const Location& at) { return (at.flags & SYM_EEPROM) != 0; }

// Text being built for one handler: pieces end in ";", the last one is
// dropped at the end (the expander ends every template itself).
class Text {
 public:
  void add(std::string_view piece) { text_ += piece; }
  bool empty() const { return text_.empty(); }
  // Saves A around the text when A is taken.
  void keep_a(bool a_free) {
    if (!a_free && !text_.empty()) text_ = "P a;" + text_ + "E a;";
  }
  std::string finish() const {
    std::string out(ROW_HEADER);
    std::string_view body = text_;
    if (!body.empty() && body.back() == ';') body.remove_suffix(1);
    out += body;
    return out;
  }

 private:
  std::string text_;
};

// The code that sets the bits `m` of one byte to `v` (v within m). An empty
// name means the byte is in A. Returns whether A was used as scratch.
bool byte_update(Text& t, const std::string& name, bool fixed, unsigned m, unsigned v) {
  if (m == 0) return false;
  if (!name.empty() && fixed && std::popcount(m) == 1) {
    t.add((v != 0 ? " bset " : " bres ") + name + ",#" + number(static_cast<unsigned>(std::countr_zero(m))) + ";");
    return false;
  }
  if (m == 0xFF) {
    if (v == 0) {
      t.add(name.empty() ? "Q a;" : "Q " + name + ";");
      return false;
    }
    if (name.empty()) {
      t.add("M a,#" + number(v) + "I;");
      return true;
    }
    if (fixed) {
      t.add(" mov " + name + ",#" + number(v) + "I;");
      return false;
    }
    t.add("M a,#" + number(v) + "I;M " + name + ",a;");
    return true;
  }
  if (!name.empty()) t.add("M a," + name + ";");
  if (v != m) t.add("N1#" + number(~m & 0xFFu) + "I;");
  if (v != 0) t.add("N3#" + number(v) + "I;");
  if (!name.empty()) t.add("M " + name + ",a;");
  return true;
}

// c_lreg cut to the field's width: the bytes of `ones` that are not all
// ones are masked.
void reduce_lreg(Generator& g, Text& t, std::uint32_t ones) {
  for (unsigned k = 0; k < 4; ++k) {
    unsigned m = (ones >> (8 * (3 - k))) & 0xFFu;
    if (m == 0xFF) continue;
    std::string name = lreg_byte(g, k);
    if (m == 0) t.add("Q " + name + ";");
    else t.add("M a," + name + ";N1#" + number(m) + "I;M " + name + ",a;");
  }
}

// A multi-byte unit reached through a pointer stored in memory: the pointer
// goes into X first, so that the byte adjustments address the unit.
void pointer_into_x(Text& t, const Location& at, char letter) {
  if (at.indirection >= IND_POINTER) t.add(std::string("&") + letter);
}

// The field's value out of A (a char unit's byte, the field from bit
// `offset` up): shifted down and masked.
void extract_from_a(Text& t, const Field& f, unsigned offset, unsigned end) {
  t.add(shift_a_right(offset));
  bool clean = end == 8 && shift_is_plain(offset);
  if ((f.ones & 0xFFu) != 0xFF && !clean) t.add("N1#" + number(f.ones & 0xFFu) + "I;");
}

// The field's value out of the unit's word in X, into XA (9 bits or more)
// or A.
void extract_from_x(Text& t, const Field& f) {
  unsigned offset = f.offset;
  if (f.width >= 9) {
    for (unsigned i = 0; i < offset; ++i) t.add("D2Wx;");
    t.add("Arx,a;");
    unsigned high = (f.ones >> 8) & 0xFFu;
    if (high != 0xFF && f.offset + f.width != 16) t.add("A a,xl;N1#" + number(high) + "I;A a,xl;");
    return;
  }
  unsigned end = offset + f.width;
  while (end > 8) {
    t.add("D2Wx;");
    --end;
    --offset;
  }
  t.add("MBa,xl;QWx;");
  extract_from_a(t, f, offset, end);
}

// The field's value (A, or XA for a 16-bit unit's field) shifted to its
// place in the unit; for a 16-bit unit XL then holds the unit's high byte.
// Returns false when the value is not where the shift needs it.
bool shift_into_place(Text& t, const Field& f, std::uint8_t value) {
  unsigned low = f.mask & 0xFFu;
  unsigned high = f.unit == 16 ? (f.mask >> 8) & 0xFFu : 0;
  if (high == 0) {
    t.add(shift_a_left(f.offset));
  } else if (low == 0) {
    t.add(shift_a_left(f.offset - 8));
  } else {
    if (value != REG_XA) return false;
    if (f.offset == 7) {
      t.add("D2Wx;D3Ba;MBxl,a;QBa;D3Ba;");
    } else {
      for (unsigned i = 0; i < f.offset; ++i) t.add("D4Ba;D5Wx;");
    }
  }
  return true;
}

// The bytes of a unit in far memory. At a far address each byte is read and
// written with ldf and the extended address; behind a far pointer the
// pointer is parked whole in c_x or c_y (its low word behind the page byte)
// and ldf ([c_x.e],x) reaches a byte with its offset in the index register.
// The bit instructions reach no far byte.
class FarUnit {
 public:
  FarUnit(Generator& g, const Location& at, const Field& f, bool x_taken) : f_(f) {
    if (at.reg == REG_NONE && at.indirection <= IND_MEMORY) {
      fixed_ = true;
      return;
    }
    bool in_pair = (at.reg == REG_X_EXT || at.reg == REG_Y_EXT) && at.indirection == IND_MEMORY && at.name.empty();
    if (in_pair) {
      index_ = at.reg == REG_Y_EXT ? 'y' : 'x';
      base_ = at.offset;
    } else {
      // Any other far pointer is brought into X with c_x first ("O": X is
      // the handler's to take; "&": only when free).
      setup_ = std::string(x_taken ? "O" : "&") + f.letter;
      owns_x_ = at.reg == REG_X || at.reg == REG_X_EXT;
    }
    pointer_ = std::string(extension_name(g, index_ == 'y' ? REG_Y_EXT : REG_X_EXT));
    setup_ += "MW" + pointer_ + "+1," + index_ + ";";
  }
  bool fixed() const { return fixed_; }
  // Whether reaching the unit needs X free: a pointer is loaded into it
  // (X that holds a part of the address is the load's own).
  bool loads_x() const { return !fixed_ && setup_.front() != 'M' && !owns_x_; }
  RegisterSet index_set() const { return fixed_ ? 0 : index_ == 'y' ? SET_Y : SET_X; }
  const std::string& setup() const { return setup_; }
  // A := the byte at the unit's address plus k (the flags follow the byte).
  std::string read(unsigned k) const {
    if (fixed_) return "Ca," + byte_name(f_, k) + ";";
    return reach(k) + "Ca," + indexed() + ";";
  }
  // The byte at the unit's address plus k := A.
  std::string write(unsigned k) const {
    if (fixed_) return "C" + byte_name(f_, k) + ",a;";
    return reach(k) + "C" + indexed() + ",a;";
  }

 private:
  std::string reach(unsigned k) const {
    return std::string("MW") + index_ + ",#" + number(static_cast<unsigned>(base_) + k) + "I;";
  }
  std::string indexed() const { return "([" + pointer_ + ".e]," + index_ + ")"; }

  const Field& f_;
  bool fixed_ = false;
  bool owns_x_ = false;
  char index_ = 'x';
  std::int32_t base_ = 0;
  std::string pointer_;
  std::string setup_;
};

void take_intact(Generator& g, RegisterSet set) {
  g.function.intact_registers &= static_cast<RegisterSet>(~set);
}

std::optional<std::string> far_bitfield_load(Generator& g, const Location& at, const Field& f, std::uint8_t target,
                                             RegisterSet free) {
  bool into_xa = target == REG_XA;
  bool x_taken = into_xa;
  FarUnit unit(g, at, f, x_taken);
  if (unit.loads_x() && !x_taken && (free & SET_X) == 0) return std::nullopt;
  Text t;
  t.add(unit.setup());
  if (f.unit == 32) {
    if (target != REG_C_LREG) return std::nullopt;
    for (unsigned k = 4; k-- > 0;) t.add(unit.read(k) + "M " + lreg_byte(g, k) + ",a;");
    if (f.offset != 0) t.add("M a,#" + number(f.offset) + "I;Klursh;");
    if (f.width != 32 && f.offset + f.width != 32) reduce_lreg(g, t, f.ones);
    t.keep_a((free & SET_A) != 0);
  } else {
    if (!into_xa && target != REG_A) return std::nullopt;
    if (f.unit == 16 && !into_xa && (free & SET_X) == 0) return std::nullopt;
    if (f.unit == 8) {
      t.add(unit.read(0));
      extract_from_a(t, f, f.offset, f.offset + f.width);
      if (into_xa) t.add("QWx;");
    } else {
      // The word through the stack into X, high byte first out.
      t.add(unit.read(1) + "P a;" + unit.read(0) + "P a;EWx;");
      extract_from_x(t, f);
      take_intact(g, SET_X);
    }
  }
  take_intact(g, static_cast<RegisterSet>(SET_A | unit.index_set() | (into_xa ? SET_X : 0)));
  return t.finish();
}

// The field's bytes set from `source(k)` (the new bits of byte k, in
// their place and within the field, as an operand text), each through A.
template <class Source>
void far_merge(Text& t, const FarUnit& unit, const Field& f, Source source) {
  for (unsigned k = f.bytes(); k-- > 0;) {
    unsigned m = unit_byte(f, f.mask, k);
    if (m == 0) continue;
    if (m == 0xFF) {
      t.add("M a," + source(k) + ";" + unit.write(k));
      continue;
    }
    t.add(unit.read(k) + "N1#" + number(~m & 0xFFu) + "I;N3" + source(k) + ";" + unit.write(k));
  }
}

std::optional<std::string> far_bitfield_store_const(Generator& g, const Location& at, const Field& f,
                                                    std::uint32_t c, RegisterSet free) {
  FarUnit unit(g, at, f, false);
  if (unit.loads_x() && (free & SET_X) == 0) return std::nullopt;
  std::uint32_t v = (c & f.ones) << f.offset;
  Text t;
  t.add(unit.setup());
  for (unsigned k = f.bytes(); k-- > 0;) {
    unsigned m = unit_byte(f, f.mask, k);
    unsigned b = unit_byte(f, v, k);
    if (m == 0) continue;
    if (m == 0xFF) {
      t.add((b == 0 ? std::string("Q a;") : "M a,#" + number(b) + "I;") + unit.write(k));
      continue;
    }
    t.add(unit.read(k));
    if (b != m) t.add("N1#" + number(~m & 0xFFu) + "I;");
    if (b != 0) t.add("N3#" + number(b) + "I;");
    t.add(unit.write(k));
  }
  t.keep_a((free & SET_A) != 0);
  take_intact(g, static_cast<RegisterSet>(SET_A | unit.index_set()));
  return t.finish();
}

// The value's bytes, shifted into place and masked, are pushed: the low
// byte first, so that the unit's byte k (of a 16-bit unit) is at (k+1,sp).
// Returns the number of bytes pushed.
unsigned push_value_bytes(Text& t, const Field& f) {
  unsigned low = f.mask & 0xFFu;
  if (f.unit == 8) {
    t.add("N1#" + number(low) + "I;P a;");
    return 1;
  }
  unsigned high = (f.mask >> 8) & 0xFFu;
  if (high == 0 || low == 0) {
    // A alone holds the byte that the field lies in.
    t.add("N1#" + number(high == 0 ? low : high) + "I;P a;P a;");
    return 2;
  }
  t.add("N1#" + number(low) + "I;P a;M a,xl;N1#" + number(high) + "I;P a;");
  return 2;
}

std::string stack_byte(unsigned k) { return "(" + number(k + 1) + ",sp)"; }

std::optional<std::string> far_bitfield_store(Generator& g, const Location& at, const Field& f, std::uint8_t value,
                                              RegisterSet free) {
  bool x_taken = value == REG_XA;
  FarUnit unit(g, at, f, x_taken);
  if (unit.loads_x() && !x_taken && (free & SET_X) == 0) return std::nullopt;
  Text t;
  if (f.unit == 32) {
    if (value != REG_C_LREG) return std::nullopt;
    if (f.width != 32 && f.offset + f.width != 32) reduce_lreg(g, t, f.ones);
    if (f.offset != 0) t.add("M a,#" + number(f.offset) + "I;Kllsh;");
    t.add(unit.setup());
    far_merge(t, unit, f, [&g](unsigned k) { return lreg_byte(g, k); });
    t.keep_a((free & SET_A) != 0);
  } else {
    if (value != REG_A && value != REG_XA) return std::nullopt;
    if (!shift_into_place(t, f, value)) return std::nullopt;
    unsigned pushed = push_value_bytes(t, f);
    t.add(unit.setup());
    far_merge(t, unit, f, [](unsigned k) { return stack_byte(k); });
    for (unsigned i = 0; i < pushed; ++i) t.add("E a;");
  }
  take_intact(g, static_cast<RegisterSet>(SET_A | unit.index_set() | (x_taken ? SET_X : 0)));
  return t.finish();
}

// Z set when the field equals c; A is free.
std::optional<std::string> far_bitfield_compare(Generator& g, const Location& at, const Field& f, std::uint32_t c,
                                                RegisterSet free) {
  if (f.unit == 32 || type_code(at.type) == TYPE_BIT) return std::nullopt;
  FarUnit unit(g, at, f, false);
  if (unit.loads_x() && (free & SET_X) == 0) return std::nullopt;
  Text t;
  t.add(unit.setup());
  take_intact(g, static_cast<RegisterSet>(SET_A | unit.index_set()));
  if ((c & ~f.ones) != 0) {
    t.add("M a,#1I;");
    return t.finish();
  }
  unsigned offset = f.offset;
  if (f.unit == 8) {
    t.add(unit.read(0));
  } else if (offset < 8) {
    t.add(unit.read(1));
  } else {
    t.add(unit.read(0));
    offset -= 8;
  }
  std::uint32_t d = c << offset;
  std::uint32_t e = f.ones << offset;
  unsigned d_low = d & 0xFFu;
  if (offset != 0 || f.width < 8) t.add((d_low != 0 ? "N1#" : "N2#") + number(e & 0xFFu) + "I;");
  if (d_low != 0) t.add("X a,#" + number(d_low) + "I;");
  if (f.unit == 16 && e > 0xFF) {
    unsigned d_high = (d >> 8) & 0xFFu;
    unsigned e_high = (e >> 8) & 0xFFu;
    t.add(" jrne T;" + unit.read(0));
    if (e_high != 0xFF) t.add((d_high != 0 ? "N1#" : "N2#") + number(e_high) + "I;");
    if (d_high != 0) t.add("X a,#" + number(d_high) + "I;");
  }
  return t.finish();
}

// An eeprom unit is written through the library's byte writers, its
// address in X and Y: eewbb (the byte at X := A) for a byte wholly inside
// the field, eewbf (the byte at Y := its bits outside the mask in A and
// XL's inside it) for a partly covered one. `source(k)` names byte k's new
// bits (in their place, within the field) as an operand text.
template <class Source>
void eeprom_write(Generator& g, Text& t, const Field& f, Source source) {
  t.add(std::string("O") + f.letter + "MWy,x;");
  unsigned at = 0;  // the unit byte that Y addresses
  for (unsigned k = 0; k < f.bytes(); ++k) {
    unsigned m = unit_byte(f, f.mask, k);
    if (m == 0) continue;
    for (; at < k; ++at) t.add("F3Wy;");
    if (m == 0xFF) t.add("MWx,y;M a," + source(k) + ";Keewbb;");
    else t.add("M a," + source(k) + ";MBxl,a;M a,#" + number(m) + "I;Keewbf;");
  }
  take_intact(g, SET_A | SET_X | SET_Y);
}

std::optional<std::string> eeprom_bitfield_store(Generator& g, const Field& f, std::uint8_t value,
                                                 const std::uint32_t* constant, RegisterSet free) {
  bool x_taken = value == REG_XA;
  bool a_taken = value == REG_A || value == REG_XA;
  if ((free & SET_Y) == 0 || (!x_taken && (free & SET_X) == 0)) return std::nullopt;
  Text t;
  if (constant != nullptr) {
    std::uint32_t v = (*constant & f.ones) << f.offset;
    eeprom_write(g, t, f, [&f, v](unsigned k) { return "#" + number(unit_byte(f, v, k)) + "I"; });
  } else if (f.unit == 32) {
    if (value != REG_C_LREG) return std::nullopt;
    if (f.width != 32 && f.offset + f.width != 32) reduce_lreg(g, t, f.ones);
    if (f.offset != 0) t.add("M a,#" + number(f.offset) + "I;Kllsh;");
    eeprom_write(g, t, f, [&g](unsigned k) { return lreg_byte(g, k); });
  } else {
    if (!a_taken) return std::nullopt;
    if (!shift_into_place(t, f, value)) return std::nullopt;
    unsigned pushed = push_value_bytes(t, f);
    eeprom_write(g, t, f, [](unsigned k) { return stack_byte(k); });
    for (unsigned i = 0; i < pushed; ++i) t.add("E a;");
  }
  if (!a_taken) t.keep_a((free & SET_A) != 0);
  return t.finish();
}

// The bytes of a far or eeprom unit for a read-modify-write through A: far
// bytes with ldf, eeprom bytes read in place (X holds the unit's address)
// and written by eewbb.
struct UnitBytes {
  std::string setup;
  std::function<std::string(unsigned)> read;
  std::function<std::string(unsigned)> write;
  RegisterSet uses = 0;
};

std::optional<UnitBytes> unit_bytes(Generator& g, const Location& at, const Field& f, RegisterSet free) {
  UnitBytes u;
  if (is_eeprom(at)) {
    if ((free & SET_X) == 0) return std::nullopt;
    u.setup = std::string("&") + f.letter;
    u.read = [f](unsigned k) { return "M a," + byte_name(f, k) + ";"; };
    u.write = [](unsigned k) {
      std::string steps;
      for (unsigned i = 0; i < k; ++i) steps += "F3Wx;";
      std::string back;
      for (unsigned i = 0; i < k; ++i) back += "F4Wx;";
      return steps + "Keewbb;" + back;
    };
    u.uses = SET_X;
    return u;
  }
  auto unit = std::make_shared<FarUnit>(g, at, f, false);
  if (unit->loads_x() && (free & SET_X) == 0) return std::nullopt;
  u.setup = unit->setup();
  u.read = [unit](unsigned k) { return unit->read(k); };
  u.write = [unit](unsigned k) { return unit->write(k); };
  u.uses = unit->index_set();
  return u;
}

// And-, or- and xor-assign of the in-place constant v (the test "N2" too)
// on a far or eeprom unit, byte by byte through A.
std::optional<std::string> far_or_eeprom_logic(Generator& g, const Location& at, const Field& f,
                                               std::string_view parameter, std::uint32_t v, RegisterSet free) {
  std::optional<UnitBytes> unit = unit_bytes(g, at, f, free);
  if (!unit) return std::nullopt;
  Text t;
  t.add(unit->setup);
  if (parameter == "N2") {
    // The test: the flags of the field's bits and-ed with the constant, from
    // the one byte that they lie in.
    if ((free & SET_A) == 0) return std::nullopt;
    unsigned low = unit_byte(f, v, f.bytes() - 1);
    unsigned high = f.unit == 16 ? unit_byte(f, v, 0) : 0;
    if (low != 0 && high != 0) return std::nullopt;
    unsigned k = low != 0 || f.unit == 8 ? f.bytes() - 1 : 0;
    t.add(unit->read(k) + "N2#" + number(low != 0 ? low : high) + "I;");
    take_intact(g, static_cast<RegisterSet>(SET_A | unit->uses));
    return t.finish();
  }
  enum class Operation { clear, set, toggle } operation = Operation::toggle;
  if (parameter == " bres" || parameter == "N1#") operation = Operation::clear;
  else if (parameter == " bset" || parameter == "N3#") operation = Operation::set;
  for (unsigned index = 0; index < f.bytes(); ++index) {
    unsigned m = unit_byte(f, f.mask, index);
    unsigned b = unit_byte(f, v, index);
    unsigned change = operation == Operation::clear ? m & ~b & 0xFFu : b;
    if (m == 0 || change == 0) continue;
    const char* instruction = operation == Operation::clear ? "N1#" : operation == Operation::set ? "N3#" : "N4#";
    unsigned immediate = operation == Operation::clear ? ~change & 0xFFu : change;
    t.add(unit->read(index) + instruction + number(immediate) + "I;" + unit->write(index));
  }
  t.keep_a((free & SET_A) != 0);
  take_intact(g, static_cast<RegisterSet>(SET_A | unit->uses));
  return t.finish();
}

}  // namespace

std::optional<std::string> bitfield_load(Generator& g, TreeNode& node, RegisterSet free, const CodeRow&,
                                         RegisterSet&) {
  const Location& at = node.right->result;
  Field f = field_of(at, 'R');
  std::uint8_t target = node.left->result.reg;
  if (is_far(at)) return far_bitfield_load(g, at, f, target, free);
  CurrentFunction& fn = g.function;
  Text t;

  if (f.unit == 32) {
    if (target != REG_C_LREG) return std::nullopt;
    bool a_free = (free & SET_A) != 0;
    pointer_into_x(t, at, 'R');
    for (unsigned k = 4; k-- > 0;) t.add("M a," + byte_name(f, k) + ";M " + lreg_byte(g, k) + ",a;");
    // The logical shift: an unsigned field that reaches bit 31 is not
    // sign-filled.
    if (f.offset != 0) t.add("M a,#" + number(f.offset) + "I;Klursh;");
    if (f.width != 32 && f.offset + f.width != 32) reduce_lreg(g, t, f.ones);
    t.keep_a(a_free);
    fn.intact_registers &= static_cast<RegisterSet>(~SET_A);
    return t.finish();
  }

  bool into_xa = target == REG_XA;
  if (!into_xa && target != REG_A) return std::nullopt;
  bool x_needed = f.unit == 16 || into_xa;
  if (x_needed && !into_xa && (free & SET_X) == 0) return std::nullopt;

  unsigned low_mask = f.ones & 0xFFu;
  if (f.width == 1 && f.fixed && f.offset != 0 && f.offset != 1 && f.offset != 8 && f.offset != 9) {
    // The bit through the carry: A cleared, btst, rlc.
    t.add("QBa; btst " + byte_name(f, byte_index_of_bit(f, f.offset)) + ",#" + number(f.offset % 8) + ";D5Ba;");
    if (into_xa) t.add("QWx;");
  } else if (f.unit == 8) {
    t.add("MBa,R;" + shift_a_right(f.offset));
    bool clean = f.offset + f.width == 8 && shift_is_plain(f.offset);
    if (low_mask != 0xFF && !clean) t.add("N1#" + number(low_mask) + "I;");
    if (into_xa) t.add("QWx;");
  } else {
    pointer_into_x(t, at, 'R');
    t.add(at.reg == REG_Y && at.indirection == IND_MEMORY ? "MWx,y;MWx,%R;" : "MWx,R;");
    unsigned offset = f.offset;
    if (f.width >= 9) {
      for (unsigned i = 0; i < offset; ++i) t.add("D2Wx;");
      t.add("Arx,a;");
      unsigned high = (f.ones >> 8) & 0xFFu;
      if (high != 0xFF && f.offset + f.width != 16) t.add("A a,xl;N1#" + number(high) + "I;A a,xl;");
    } else {
      unsigned end = offset + f.width;
      while (end > 8) {
        t.add("D2Wx;");
        --end;
        --offset;
      }
      t.add("MBa,xl;QWx;" + shift_a_right(offset));
      bool clean = end == 8 && shift_is_plain(offset);
      if (low_mask != 0xFF && !clean) t.add("N1#" + number(low_mask) + "I;");
    }
    fn.intact_registers &= static_cast<RegisterSet>(~SET_X);
  }
  fn.intact_registers &= static_cast<RegisterSet>(~SET_A);
  if (into_xa) fn.intact_registers &= static_cast<RegisterSet>(~SET_X);
  return t.finish();
}

std::optional<std::string> bitfield_store_const(Generator& g, TreeNode& node, RegisterSet free, const CodeRow&,
                                                RegisterSet&) {
  const Location& at = node.left->result;
  Field f = field_of(at, 'L');
  auto c = static_cast<std::uint32_t>(node.right->result.offset);
  if (is_eeprom(at)) return eeprom_bitfield_store(g, f, REG_NONE, &c, free);
  if (is_far(at)) return far_bitfield_store_const(g, at, f, c, free);
  CurrentFunction& fn = g.function;
  bool a_free = (free & SET_A) != 0;
  Text t;

  if (f.unit == 32) {
    std::uint32_t v = (c & f.ones) << f.offset;
    pointer_into_x(t, at, 'L');
    bool uses_a = false;
    for (unsigned k = 4; k-- > 0;)
      uses_a |= byte_update(t, byte_name(f, k), f.fixed, unit_byte(f, f.mask, k), unit_byte(f, v, k));
    if (uses_a) {
      t.keep_a(a_free);
      fn.intact_registers &= static_cast<RegisterSet>(~SET_A);
    }
    return t.finish();
  }

  unsigned low3 = c & 7u;
  if (f.fixed && (f.width <= 2 || (f.width == 3 && low3 != 0 && low3 != 7))) {
    // One bit instruction per bit, no register.
    for (unsigned i = 0; i < f.width; ++i) {
      unsigned bit = f.offset + i;
      t.add(((c >> i) & 1u) != 0 ? " bset " : " bres ");
      t.add(byte_name(f, byte_index_of_bit(f, bit)) + ",#" + number(bit % 8) + ";");
    }
    return t.finish();
  }

  std::uint32_t v = (c << f.offset) & f.mask;
  bool through_register = at.reg != REG_NONE && at.reg != REG_Y && at.reg != REG_STACK_SLOT;
  if (f.unit == 8 || through_register || (free & SET_X) == 0 || at.indirection >= IND_POINTER) {
    bool uses_a = false;
    for (unsigned k = 0; k < f.bytes(); ++k) {
      unsigned index = f.bytes() - 1 - k;  // the low byte first
      uses_a |= byte_update(t, byte_name(f, index), f.fixed, unit_byte(f, f.mask, index), unit_byte(f, v, index));
    }
    if (uses_a) {
      t.keep_a(a_free);
      fn.intact_registers &= static_cast<RegisterSet>(~SET_A);
    }
    return t.finish();
  }
  // The word in XA: three rrwa turn the low byte, then the high one, into
  // A and leave A as it was.
  bool through_y = at.reg == REG_Y;
  t.add(through_y ? "MWx,y;MWx,%L;Arx,a;" : "MWx,L;Arx,a;");
  byte_update(t, "", false, f.mask & 0xFFu, v & 0xFFu);
  t.add("Arx,a;");
  byte_update(t, "", false, (f.mask >> 8) & 0xFFu, (v >> 8) & 0xFFu);
  t.add("Arx,a;MWL,x;");
  fn.intact_registers &= static_cast<RegisterSet>(~SET_X);
  return t.finish();
}

std::optional<std::string> bitfield_store(Generator& g, TreeNode& node, RegisterSet free, const CodeRow&,
                                          RegisterSet&) {
  const Location& at = node.left->result;
  Field f = field_of(at, 'L');
  std::uint8_t value = node.right->result.reg;
  if (is_eeprom(at)) return eeprom_bitfield_store(g, f, value, nullptr, free);
  if (is_far(at)) return far_bitfield_store(g, at, f, value, free);
  CurrentFunction& fn = g.function;
  Text t;

  if (f.unit == 32) {
    if (value != REG_C_LREG) return std::nullopt;
    pointer_into_x(t, at, 'L');
    if (f.width != 32 && f.offset + f.width != 32) reduce_lreg(g, t, f.ones);
    if (f.offset != 0) t.add("M a,#" + number(f.offset) + "I;Kllsh;");
    for (unsigned k = 4; k-- > 0;) {
      unsigned m = unit_byte(f, f.mask, k);
      if (m == 0) continue;
      std::string unit_name = byte_name(f, k);
      std::string lreg = lreg_byte(g, k);
      if (m == 0xFF) t.add("M a," + lreg + ";M " + unit_name + ",a;");
      else t.add("M a," + unit_name + ";N1#" + number(~m & 0xFFu) + "I;N3" + lreg + ";M " + unit_name + ",a;");
    }
    t.keep_a((free & SET_A) != 0);
    fn.intact_registers &= static_cast<RegisterSet>(~SET_A);
    return t.finish();
  }

  if (value != REG_A && value != REG_XA) return std::nullopt;
  fn.intact_registers &= static_cast<RegisterSet>(~SET_A);
  if (f.width == 1 && f.fixed) {
    // Bit 0 of the value into the carry, the carry into the bit.
    t.add("D2 a; bccm " + byte_name(f, byte_index_of_bit(f, f.offset)) + ",#" + number(f.offset % 8) + ";");
    return t.finish();
  }
  unsigned low = f.mask & 0xFFu;
  unsigned high = f.unit == 16 ? (f.mask >> 8) & 0xFFu : 0;
  if (high != 0 && low != 0 && value != REG_XA) return std::nullopt;
  if (f.unit != 8) pointer_into_x(t, at, 'L');
  std::string low_name = byte_name(f, f.bytes() - 1);
  std::string high_name = f.unit == 16 ? byte_name(f, 0) : "";
  // A := ((A ^ byte) & m) ^ byte keeps the byte's bits outside the field.
  auto merge = [&t](const std::string& name, unsigned m) {
    if (m == 0xFF) t.add("M " + name + ",a;");
    else t.add("N4" + name + ";N1#" + number(m) + "I;N4" + name + ";M " + name + ",a;");
  };
  if (high == 0) {
    t.add(shift_a_left(f.offset));
    merge(low_name, low);
  } else if (low == 0) {
    // The field lies in the high byte: the value's low byte shifted there.
    t.add(shift_a_left(f.offset - 8));
    merge(high_name, high);
  } else {
    if (f.offset == 7) {
      t.add("D2Wx;D3Ba;MBxl,a;QBa;D3Ba;");
    } else {
      for (unsigned i = 0; i < f.offset; ++i) t.add("D4Ba;D5Wx;");
    }
    merge(low_name, low);
    t.add("M a,xl;");
    merge(high_name, high);
    fn.intact_registers &= static_cast<RegisterSet>(~SET_X);
  }
  return t.finish();
}

std::optional<std::string> bitfield_compare(Generator& g, TreeNode& node, RegisterSet free, const CodeRow&,
                                            RegisterSet&) {
  const Location& at = node.left->result;
  if (is_far(at)) {
    if ((free & SET_A) == 0) return std::nullopt;
    return far_bitfield_compare(g, at, field_of(at, 'L'), static_cast<std::uint32_t>(node.right->result.offset), free);
  }
  CurrentFunction& fn = g.function;
  if (type_code(at.type) == TYPE_BIT) {
    // The bit into the carry: the relation is tested on C.
    node.need |= NEED_SECONDARY;
    return std::string(ROW_HEADER) + " btstBL";
  }
  if ((free & SET_A) == 0) return std::nullopt;
  Field f = field_of(at, 'L');
  if (f.unit == 32) return std::nullopt;
  auto c = static_cast<std::uint32_t>(node.right->result.offset);
  Text t;
  fn.intact_registers &= static_cast<RegisterSet>(~SET_A);
  if ((c & ~f.ones) != 0) {
    // A constant with bits outside the field never equals it: Z cleared.
    t.add("M a,#1I;");
    return t.finish();
  }
  unsigned offset = f.offset;
  unsigned width = f.width;
  if (f.unit == 8) {
    t.add("MBa,L;");
  } else if (offset < 8) {
    pointer_into_x(t, at, 'L');
    t.add("M a,VL;");
  } else {
    pointer_into_x(t, at, 'L');
    t.add("M a,HL;");
    offset -= 8;
  }
  std::uint32_t d = c << offset;
  std::uint32_t e = f.ones << offset;
  unsigned d_low = d & 0xFFu;
  unsigned e_low = e & 0xFFu;
  if (offset != 0 || width < 8) t.add((d_low != 0 ? "N1#" : "N2#") + number(e_low) + "I;");
  if (d_low != 0) t.add("X a,#" + number(d_low) + "I;");
  if (f.unit == 16 && e > 0xFF) {
    // The high byte counts only when the low ones are equal.
    unsigned d_high = (d >> 8) & 0xFFu;
    unsigned e_high = (e >> 8) & 0xFFu;
    t.add(" jrne T;M a,HL;");
    if (e_high != 0xFF) t.add((d_high != 0 ? "N1#" : "N2#") + number(e_high) + "I;");
    if (d_high != 0) t.add("X a,#" + number(d_high) + "I;");
  }
  return t.finish();
}

std::optional<std::string> bitfield_increment(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                              RegisterSet&) {
  const Location& at = node.left->result;
  Field f = field_of(at, 'L');
  if (f.unit != 8) return std::nullopt;
  bool add = row.text.view() == "3";
  std::int32_t k = node.right->result.offset;
  if (k < 0) {
    k = -k;
    add = !add;
  }
  unsigned v = (static_cast<std::uint32_t>(k) << f.offset) & f.mask;
  Text t;
  if (is_far(at) || is_eeprom(at)) {
    std::optional<UnitBytes> unit = unit_bytes(g, at, f, free);
    if (!unit) return std::nullopt;
    t.add(unit->setup + unit->read(0));
    std::string step = v == 1 ? std::string(add ? "F3Ba;" : "F4Ba;")
                              : std::string(add ? "F1" : "F2") + "Ba,#" + number(v) + "I;";
    if ((f.mask & 0x80u) != 0) {
      t.add(step + unit->write(0));
    } else {
      // The old byte on the stack keeps the bits above the field.
      unsigned keep = f.mask | (f.mask - 1);
      t.add("P a;" + step + "N4(1,sp);N1#" + number(keep) + "I;N4(1,sp);" + unit->write(0) + "E a;");
    }
    t.keep_a((free & SET_A) != 0);
    take_intact(g, static_cast<RegisterSet>(SET_A | unit->uses));
    return t.finish();
  }
  if ((f.mask & 0x80u) != 0) {
    // Carries out of the field fall off the byte.
    if (v == 1) t.add(add ? "F3BL;" : "F4BL;");
    else t.add("MBa,L;" + std::string(add ? "F1" : "F2") + "Ba,#" + number(v) + "I;MBL,a;");
  } else {
    unsigned keep = f.mask | (f.mask - 1);  // the field and the bits below it
    t.add("MBa,L;");
    if (v == 1) t.add(add ? "F3Ba;" : "F4Ba;");
    else t.add(std::string(add ? "F1" : "F2") + "Ba,#" + number(v) + "I;");
    t.add("N4L;N1#" + number(keep) + "I;N4L;MBL,a;");
  }
  t.keep_a((free & SET_A) != 0);
  g.function.intact_registers &= static_cast<RegisterSet>(~SET_A);
  return t.finish();
}

std::optional<std::string> bitfield_logic_const(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                                RegisterSet&) {
  const Location& at = node.left->result;
  Field f = field_of(at, 'L');
  if (f.unit == 32) return std::nullopt;
  std::string_view parameter = row.text.view();
  bool complement = node.op == OP_COMPL_SELF;
  std::uint32_t k = complement ? f.ones : static_cast<std::uint32_t>(node.right->result.offset);
  std::uint32_t v = (k << f.offset) & f.mask;
  bool a_free = (free & SET_A) != 0;
  Text t;
  bool test = parameter == "N2";
  if (is_far(at) || (is_eeprom(at) && !test)) return far_or_eeprom_logic(g, at, f, parameter, v, free);

  if (parameter == "N2") {
    // A test: the flags of the field and-ed with the constant.
    if (!a_free) return std::nullopt;
    t.add("MBa,L;N2#" + number(v & 0xFFu) + "I;");
    g.function.intact_registers &= static_cast<RegisterSet>(~SET_A);
    return t.finish();
  }

  enum class Operation { clear, set, toggle } operation = Operation::toggle;
  // The table keeps one separator: " bres", " bset", " bcpl".
  if (parameter == " bres" || parameter == "N1#") operation = Operation::clear;
  else if (parameter == " bset" || parameter == "N3#") operation = Operation::set;
  bool bit_instructions = parameter.front() == ' ' && f.fixed;

  if (bit_instructions && f.width == 1) {
    // The complement always flips the bit; and-assign clears it for an even
    // constant; or- and xor-assign act for an odd one.
    bool effective = complement || (((k & 1u) != 0) != (operation == Operation::clear));
    if (!effective) return t.finish();
    const char* mnemonic = operation == Operation::clear ? " bres " : operation == Operation::set ? " bset " : " bcpl ";
    t.add(mnemonic + byte_name(f, byte_index_of_bit(f, f.offset)) + ",#" + number(f.offset % 8) + ";");
    return t.finish();
  }

  bool uses_a = false;
  if (f.unit != 8) pointer_into_x(t, at, 'L');
  for (unsigned index = 0; index < f.bytes(); ++index) {
    unsigned m = unit_byte(f, f.mask, index);
    if (m == 0) continue;
    unsigned b = unit_byte(f, v, index);
    unsigned change = operation == Operation::clear ? m & ~b & 0xFFu : b;
    if (change == 0) continue;
    std::string name = byte_name(f, index);
    if (bit_instructions && std::popcount(change) == 1) {
      const char* mnemonic =
          operation == Operation::clear ? " bres " : operation == Operation::set ? " bset " : " bcpl ";
      t.add(mnemonic + name + ",#" + number(static_cast<unsigned>(std::countr_zero(change))) + ";");
      continue;
    }
    const char* instruction = operation == Operation::clear ? "N1#" : operation == Operation::set ? "N3#" : "N4#";
    unsigned immediate = operation == Operation::clear ? ~change & 0xFFu : change;
    t.add("M a," + name + ";" + instruction + number(immediate) + "I;M " + name + ",a;");
    uses_a = true;
  }
  if (uses_a) {
    t.keep_a(a_free);
    g.function.intact_registers &= static_cast<RegisterSet>(~SET_A);
  }
  return t.finish();
}

}  // namespace codegen
