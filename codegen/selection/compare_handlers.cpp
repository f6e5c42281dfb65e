#include "codegen/selection/compare_handlers.h"

#include <string_view>

#include "codegen/generator.h"

namespace codegen {

namespace {

// The head of a row-shaped text: patterns 0 and 0, a special row.
constexpr std::string_view ROW_HEADER{"\x00\x00\x80", 3};

bool is_x(std::uint8_t reg) { return reg == REG_X || reg == REG_X_EXT; }
bool is_y(std::uint8_t reg) { return reg == REG_Y || reg == REG_Y_EXT; }

bool in_memory(const Location& at) { return at.indirection > 0; }
bool is_immediate(const Location& at) {
  return at.indirection == 0 && at.reg == REG_NONE && (at.flags & LOC_STACK_ADDRESS) == 0;
}
bool is_register_value(const Location& at) {
  return at.indirection == 0 && at.reg != REG_NONE && at.reg != REG_STACK_SLOT && (at.flags & LOC_STACK_ADDRESS) == 0;
}
bool is_zero(const Location& at) { return is_immediate(at) && at.name.empty() && at.offset == 0; }
bool stack_slot(const Location& at) { return at.indirection > 0 && at.reg == REG_STACK_SLOT; }
// Memory reached through the index register of the family of reg.
bool through(const Location& at, std::uint8_t reg) {
  if (at.indirection <= 0) return false;
  return is_x(reg) ? is_x(at.reg) : is_y(at.reg);
}

char letter(bool y) { return y ? 'y' : 'x'; }
RegisterSet set_of(bool y) { return y ? SET_Y : SET_X; }
// The extension byte of X or Y in formatter notation.
std::string_view extension(bool y) { return y ? "c~y" : "c~x"; }

void leave_intact(Generator& g, RegisterSet used) {
  g.function.intact_registers = static_cast<RegisterSet>(g.function.intact_registers & ~used);
}

// The extension byte of X or Y used as scratch (its word at +1 too when
// whole is set).
void note_extension(Generator& g, bool y, bool whole) {
  CurrentFunction& f = g.function;
  if (y) {
    f.gen_flags |= static_cast<std::uint16_t>(GEN_C_Y | (whole ? GEN_C_Y_EXTENSION : 0));
    g.run.pseudo_registers_used |= PSEUDO_C_Y;
  } else {
    f.gen_flags |= static_cast<std::uint16_t>(GEN_C_X | (whole ? GEN_C_X_EXTENSION : 0));
    g.run.pseudo_registers_used |= PSEUDO_C_X;
  }
}

// What the row's flags ask the compare to leave: Z alone, an order alone,
// or an order that also decides equality.
enum class Sense : std::uint8_t { equality, order, order_with_equality };

Sense sense_of(const CodeRow& row) {
  std::uint8_t valid = row.flags & ROW_VALID_MASK;
  if (valid == ROW_VALID_Z) return Sense::equality;
  if ((valid & ROW_VALID_Z) == 0) return Sense::order;
  return Sense::order_with_equality;
}

// ---------------------------------------------------------------------------
// word_compare

// The index register that loads the left operand from memory for a compare
// with the right one: free, or the one the left is reached through, and
// not the one the right is reached through; cpw y has no stack form.
// Returns 'x', 'y' or 0.
char word_register(const Location& l, const Location& r, RegisterSet free) {
  for (bool y : {false, true}) {
    bool usable = (free & set_of(y)) != 0 || through(l, y ? REG_Y : REG_X);
    if (!usable || through(r, y ? REG_Y : REG_X)) continue;
    if (y && stack_slot(r)) continue;
    // The left's pointer must be in the register, or be movable into it.
    if (through(l, y ? REG_X : REG_Y) && (free & set_of(y)) == 0) continue;
    return letter(y);
  }
  return 0;
}

// Moves the left's pointer into the register that will load it, when it is
// in the other one.
void bring_pointer(std::string& text, Location& l, bool y) {
  if (!through(l, y ? REG_X : REG_Y)) return;
  text += y ? "MWy,x;" : "MWx,y;";
  l.reg = y ? REG_Y : REG_X;
}

std::optional<std::string> word_memory_against_memory(Generator& g, Location& l, Location& r, RegisterSet free,
                                                      const CodeRow& row) {
  Sense sense = sense_of(row);
  std::string text(ROW_HEADER);
  // Against 0 a load or a test decides all but the carry.
  if (is_zero(r) && (row.flags & ROW_VALID_C) == 0) {
    // ldw and tnz leave V as it was: cleared here, after the code that
    // computed the operand's address.
    if (sense != Sense::equality) text += " rvf;";
    for (bool y : {false, true}) {
      bool mine = (free & set_of(y)) != 0 || through(l, y ? REG_Y : REG_X);
      if (!mine || (through(l, y ? REG_X : REG_Y) && (free & set_of(y)) == 0)) continue;
      bring_pointer(text, l, y);
      text += y ? "MWy,L" : "MWx,L";
      leave_intact(g, set_of(y));
      return text;
    }
    if (sense == Sense::equality) {
      if ((free & SET_A) != 0) {
        leave_intact(g, SET_A);
        return text + "M a,VL;N3HL";
      }
      return text + "Z1 VL; jrne T;Z1 HL";
    }
    if (sense == Sense::order) return text + "Z1 HL";
    return std::nullopt;
  }
  char reg = word_register(l, r, free);
  if (reg != 0) {
    bool y = reg == 'y';
    bring_pointer(text, l, y);
    text += y ? "MWy,L;XWy,R" : "MWx,L;XWx,R";
    leave_intact(g, set_of(y));
    return text;
  }
  // Only Y is left and the right is a stack slot: the compare runs on X
  // with the two registers exchanged around it (exgw keeps the flags).
  bool y_usable = (free & SET_Y) != 0 || through(l, REG_Y);
  if (y_usable && stack_slot(r) && !through(l, REG_X)) {
    if (through(l, REG_Y)) l.reg = REG_X;
    leave_intact(g, SET_X | SET_Y);
    return text + "AWx,y;MWx,L;XWx,R;AWx,y";
  }
  return std::nullopt;
}

std::optional<std::string> word_memory_against_register(Generator& g, Location& l, const Location& r) {
  std::string text(ROW_HEADER);
  if (r.reg == REG_XA) {
    if (through(l, REG_X)) return std::nullopt;
    text += "Alx,a;MWc~x,x;";
    note_extension(g, false, false);
    if (through(l, REG_Y)) {
      text += "MWx,y;";
      l.reg = REG_X;
    }
    leave_intact(g, SET_A | SET_X);
    return text + "MWx,L;XWx,c~x";
  }
  if (r.reg != REG_X && r.reg != REG_Y) return std::nullopt;
  bool y = r.reg == REG_Y;
  // The right's register takes the left once the right is kept in its
  // extension byte.
  if (through(l, r.reg)) return std::nullopt;
  text += "MW";
  text += extension(y);
  text += y ? ",y;" : ",x;";
  note_extension(g, y, false);
  bring_pointer(text, l, y);
  text += y ? "MWy,L;XWy," : "MWx,L;XWx,";
  text += extension(y);
  leave_intact(g, set_of(y));
  return text;
}

std::optional<std::string> word_register_against_register(Generator& g, const Location& l, const Location& r) {
  std::string text(ROW_HEADER);
  if (l.reg == REG_XA) {
    if (r.reg != REG_Y) return std::nullopt;
    note_extension(g, true, false);
    leave_intact(g, SET_X | SET_A);
    return text + "Alx,a;MWc~y,y;XWx,c~y";
  }
  if (r.reg == REG_XA) {
    if (l.reg != REG_Y) return std::nullopt;
    note_extension(g, false, false);
    leave_intact(g, SET_X | SET_A);
    return text + "Alx,a;MWc~x,x;XWy,c~x";
  }
  if ((l.reg != REG_X && l.reg != REG_Y) || (r.reg != REG_X && r.reg != REG_Y) || l.reg == r.reg) return std::nullopt;
  bool y = r.reg == REG_Y;
  note_extension(g, y, false);
  text += "MW";
  text += extension(y);
  text += y ? ",y;XWx," : ",x;XWy,";
  text += extension(y);
  return text;
}

std::optional<std::string> word_register_against_memory(Generator& g, const Location& l, const Location& r,
                                                        const CodeRow& row) {
  std::string text(ROW_HEADER);
  if (l.reg == REG_XA) {
    if (through(r, REG_X)) return std::nullopt;
    leave_intact(g, SET_X | SET_A);
    if (!is_zero(r) || (row.flags & ROW_VALID_C) != 0) return text + "Alx,a;XWx,R";
    return text + ((row.flags & ROW_VALID_NV) != 0 ? " rvf;Alx,a;Z1Wx" : "Alx,a;Z1Wx");
  }
  if (l.reg != REG_X && l.reg != REG_Y) return std::nullopt;
  // cpw has no form through its own register; cpw y none through SP.
  if (through(r, l.reg)) return std::nullopt;
  if (l.reg == REG_Y && stack_slot(r)) {
    leave_intact(g, SET_X | SET_Y);
    return text + "AWx,y;XWx,R;AWx,y";
  }
  return text + "XWL,R";
}

// ---------------------------------------------------------------------------
// far_pointer_compare

struct FarForms {
  const char* equality;
  const char* order;
  const char* order_with_equality;
};

// By the right operand's kind, for a left operand in memory and for one in
// X or Y with its extension byte.
constexpr FarForms FAR_MEMORY_MEMORY{
    "M a,UHL;X a,UHR; jrne T;M a,VL;X a,VR; jrne T;M a,HL;X a,HR",
    "M a,UHL;F2 a,UHR;M a,VL; sbc a,VR;M a,HL; sbc a,HR",
    " scf;M a,UHL; sbc a,UHR;M a,VL; sbc a,VR;M a,HL; sbc a,HR"};
constexpr FarForms FAR_MEMORY_CONSTANT{
    "M a,UHL;X a,VR; jrne T;M a,VL;X a,HR; jrne T;M a,HL;X a,SVR",
    "M a,UHL;F2 a,VR;M a,VL; sbc a,HR;M a,HL; sbc a,SVR",
    " scf;M a,UHL; sbc a,VR;M a,VL; sbc a,HR;M a,HL; sbc a,SVR"};
constexpr FarForms FAR_MEMORY_REGISTER{
    "XWVR,VL; jrne T;M a,HR;X a,HL",
    "M a,UHL;MWYR+1,R;F2 a,YR+2;M a,VL; sbc a,YR+1;M a,HL; sbc a,HR",
    " scf;M a,UHL;MWYR+1,R; sbc a,YR+2;M a,VL; sbc a,YR+1;M a,HL; sbc a,HR"};
// The right in memory that no register reaches, or an address constant.
// The order form through the bytes also serves memory reached through a
// register, where subw has no form.
constexpr FarForms FAR_REGISTER_MEMORY{
    "XWL,VR; jrne T;M a,HL;X a,HR",
    "F2WL,VR;M a,HL; sbc a,HR",
    " scf;M a,Ll; sbc a,UHR;M a,WWLh; sbc a,VR;M a,HL; sbc a,HR"};
constexpr const char* FAR_REGISTER_BYTES_ORDER = "M a,Ll;F2 a,UHR;M a,WWLh; sbc a,VR;M a,HL; sbc a,HR";
constexpr FarForms FAR_REGISTER_REGISTER{
    "MWYR+1,R;XWL,YR+1; jrne $$;M a,YL;X a,YR",
    "MWYR+1,R;F2WL,YR+1;M a,YL; sbc a,YR",
    "MWYR+1,R;M a,Ll; scf; sbc a,YR+2;M a,WWLh; sbc a,YR+1;M a,YL; sbc a,YR"};
constexpr FarForms FAR_REGISTER_CONSTANT{
    "XWL,R; jrne T;M a,HL;X a,SVR",
    "F2WL,R;M a,HL; sbc a,SVR",
    " scf;M a,Ll; sbc a,VR;M a,WWLh; sbc a,HR;M a,HL; sbc a,SVR"};

const char* pick(const FarForms& forms, Sense sense) {
  switch (sense) {
    case Sense::equality: return forms.equality;
    case Sense::order: return forms.order;
    case Sense::order_with_equality: return forms.order_with_equality;
  }
  return forms.equality;
}

std::optional<std::string> far_memory_against_zero(Generator& g, const Location& l, RegisterSet free, Sense sense) {
  std::string text(ROW_HEADER);
  if (sense == Sense::equality) {
    if ((free & SET_A) != 0) {
      leave_intact(g, SET_A);
      return text + "M a,UHL;N3VL;N3HL";
    }
    if ((free & SET_X) != 0 && !through(l, REG_Y)) {
      leave_intact(g, SET_X);
      return text + "MWx,VL; jrne T;Z1 HL";
    }
    return text + "Z1 UHL; jrne T;Z1 VL; jrne T;Z1 HL";
  }
  if ((free & SET_A) == 0) return std::nullopt;
  leave_intact(g, SET_A);
  // Below 0 never holds; at most 0 is the borrow of the value less 1.
  if (sense == Sense::order) return text + "M a,UHL;F2 a,#0I;M a,VL; sbc a,#0I;M a,HL; sbc a,#0I";
  return text + "M a,UHL;F2 a,#1I;M a,VL; sbc a,#0I;M a,HL; sbc a,#0I";
}

}  // namespace

std::optional<std::string> word_compare(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                        RegisterSet&) {
  Location& l = node.left->result;
  Location& r = node.right->result;
  if (in_memory(l) && (in_memory(r) || is_immediate(r))) return word_memory_against_memory(g, l, r, free, row);
  if (in_memory(l) && is_register_value(r)) return word_memory_against_register(g, l, r);
  if (is_register_value(l) && is_register_value(r)) return word_register_against_register(g, l, r);
  if (is_register_value(l) && (in_memory(r) || is_immediate(r))) return word_register_against_memory(g, l, r, row);
  return std::nullopt;
}

std::optional<std::string> far_pointer_compare(Generator& g, TreeNode& node, RegisterSet free, const CodeRow& row,
                                               RegisterSet&) {
  Location& l = node.left->result;
  Location& r = node.right->result;
  Sense sense = sense_of(row);
  bool l_register = l.indirection == 0 && (l.reg == REG_X_EXT || l.reg == REG_Y_EXT);
  bool r_register = r.indirection == 0 && (r.reg == REG_X_EXT || r.reg == REG_Y_EXT);
  if (!l_register && !in_memory(l)) return std::nullopt;
  if (!r_register && !in_memory(r) && !is_immediate(r)) return std::nullopt;
  if (!l_register && is_zero(r)) return far_memory_against_zero(g, l, free, sense);

  std::string form;
  if (!l_register) {
    if (r_register) {
      form = pick(FAR_MEMORY_REGISTER, sense);
      // cpw has no form through its own register, cpw y none through SP:
      // the right's word is kept beside its extension byte and compared
      // byte by byte.
      if (sense == Sense::equality && (through(l, r.reg) || (is_y(r.reg) && stack_slot(l))))
        form = "MWYR+1,R;M a,UHL;X a,YR+2; jrne T;M a,VL;X a,YR+1; jrne T;M a,HL;X a,HR";
    } else if (is_immediate(r) && r.name.empty()) {
      form = pick(FAR_MEMORY_CONSTANT, sense);
    } else {
      form = pick(FAR_MEMORY_MEMORY, sense);
    }
  } else if (r_register) {
    if (is_x(l.reg) == is_x(r.reg)) return std::nullopt;
    form = pick(FAR_REGISTER_REGISTER, sense);
  } else if (is_immediate(r) && r.name.empty()) {
    form = pick(FAR_REGISTER_CONSTANT, sense);
  } else {
    bool reached = in_memory(r) && r.reg != REG_NONE && r.reg != REG_STACK_SLOT;
    if (sense == Sense::equality && (through(r, l.reg) || (is_y(l.reg) && stack_slot(r)) || !in_memory(r)))
      form = "M a,Ll;X a,UHR; jrne T;M a,WWLh;X a,VR; jrne T;M a,HL;X a,HR";
    else if (sense == Sense::order && (reached || !in_memory(r)))
      form = FAR_REGISTER_BYTES_ORDER;
    else
      form = pick(FAR_REGISTER_MEMORY, sense);
  }
  if ((free & SET_A) == 0) return std::nullopt;
  RegisterSet used = SET_A;
  if (l_register && form.find("F2WL") != std::string::npos) used |= register_code_mask(l.reg);
  if (form.find("YR+1") != std::string::npos) note_extension(g, is_y(r.reg), true);
  leave_intact(g, used);
  if (sense == Sense::order_with_equality) node.need |= NEED_SECONDARY;
  return std::string(ROW_HEADER) + form;
}

// c_lreg against a long that the byte and word instructions reach by
// themselves (a stack slot, a near fixed address or a plain constant): the
// compare is written out for the flags the branch reads, much cheaper than
// the call. Equality compares the words (X free) or the bytes; an order
// subtracts from the low byte up (the word form needs X); an order that
// also decides equality subtracts with the carry set first, so that the
// carry and N^V tell c_lreg - R - 1, and the branch takes the secondary
// relation. A is free. The byte and word names serve memory and constants
// alike (SVR, SHR: the upper bytes of a constant).
std::optional<std::string> long_compare_inline(Generator& g, TreeNode& node, RegisterSet free) {
  const Location& l = node.left->result;
  const Location& r = node.right->result;
  auto reached = [](const Location& at) {
    return at.indirection == 1 && (at.reg == REG_NONE || at.reg == REG_STACK_SLOT) && (at.flags & LOC_FAR) == 0;
  };
  // The left operand may also stay in memory that the instructions reach.
  if (!(l.indirection == 0 && l.reg == REG_C_LREG) && !reached(l)) return std::nullopt;
  bool constant = is_immediate(r) && r.name.empty();
  bool memory = reached(r);
  if (!constant && !memory) return std::nullopt;
  auto need = static_cast<std::uint8_t>(g.function.relation_need & ROW_VALID_MASK);
  if (need == 0) return std::nullopt;
  bool x_free = (free & SET_X) != 0;
  std::string text(ROW_HEADER);
  RegisterSet used = SET_A;
  if (need == ROW_VALID_Z) {
    if (x_free) {
      text += "MWx,UL;XWx,UR; jrne T;MWx,L;XWx,SR";
      used = SET_X;
    } else {
      text += "M a,UVL;X a,UVR; jrne T;M a,UHL;X a,UHR; jrne T;M a,VL;X a,SVR; jrne T;M a,HL;X a,SHR";
    }
  } else if ((need & ROW_VALID_Z) == 0) {
    if (x_free) {
      text += "MWx,UL;F2Wx,UR;M a,VL; sbc a,SVR;M a,HL; sbc a,SHR";
      used |= SET_X;
    } else {
      text += "M a,UVL;F2 a,UVR;M a,UHL; sbc a,UHR;M a,VL; sbc a,SVR;M a,HL; sbc a,SHR";
    }
  } else {
    text += " scf;M a,UVL; sbc a,UVR;M a,UHL; sbc a,UHR;M a,VL; sbc a,SVR;M a,HL; sbc a,SHR";
    node.need |= NEED_SECONDARY;
  }
  leave_intact(g, used);
  return text;
}

std::optional<std::string> long_compare_call(Generator& g, TreeNode& node, RegisterSet free, const CodeRow&,
                                             RegisterSet&) {
  // c_lcmp and c_flcmp use A.
  if ((free & SET_A) == 0) return std::nullopt;
  if (std::optional<std::string> inline_form = long_compare_inline(g, node, free)) return inline_form;
  // A constant that the compare above cannot take has no address for the
  // call: the rows after this one place it in memory. The call compares
  // c_lreg only.
  const Location& l = node.left->result;
  if (is_immediate(node.right->result) || !(l.indirection == 0 && l.reg == REG_C_LREG)) return std::nullopt;
  leave_intact(g, SET_A);
  bool far = (node.right->result.flags & LOC_FAR) != 0;
  return std::string(ROW_HEADER) + (far ? "&RKflcmp" : "&RKlcmp");
}

}  // namespace codegen
