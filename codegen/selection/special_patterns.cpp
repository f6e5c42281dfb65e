#include "codegen/selection/special_patterns.h"

#include <optional>
#include <string>

#include "codegen/generator.h"
#include "codegen/selection/assignments.h"
#include "codegen/selection/code_rows.h"
#include "codegen/selection/gen_state.h"
#include "codegen/selection/selection.h"
#include "codegen/selection/templates.h"
#include "codegen/trees/operators.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

unsigned code_of(TypeWord type) { return type_code(type); }
bool is_word(unsigned code) { return code == TYPE_INT || code == TYPE_UINT; }

bool constant_is(const TreeNode& node, std::int32_t value) {
  return is_constant_node(node) && node.source.offset == value;
}

// A byte of a memory leaf as an unsigned char leaf: byte 0 is the high one.
TreeNode* byte_of_leaf(Generator& g, const TreeNode& leaf, int byte) {
  if (!leaf.is_leaf() || leaf.source.indirection != IND_MEMORY || is_bitfield_type(leaf.source.type) ||
      (leaf.source.flags & (LOC_BIT | LOC_ARG_REGISTER)) != 0)
    return nullptr;
  TreeNode* part = new_tree_node(g);
  part->source = leaf.source;
  part->source.type = TYPE_UCHAR;
  part->source.offset += byte;
  return part;
}

// Casts to a wider integer type looked through.
const TreeNode* under_widening_casts(const TreeNode* node) {
  while (node->op == OP_CAST && code_of(node->source.type) >= code_of(node->left->source.type) &&
         code_of(node->source.type) <= TYPE_ULONG && code_of(node->left->source.type) <= TYPE_ULONG)
    node = node->left;
  return node;
}

RegisterSet finish_in(TreeNode& node, const TreeNode& done, RegisterSet after) {
  node.result = done.result;
  node.result.type = node.source.type;
  node.need |= static_cast<std::uint16_t>(done.need & (NEED_HOLDS_RESULT | NEED_FLAGS_VALID));
  return after;
}

}  // namespace

int byte_part_kind(const TreeNode& node) {
  unsigned code = code_of(node.source.type);
  if (node.op == OP_AND && is_word(code)) {
    if (constant_is(*node.right, 0xFF00)) return 1;
    if (constant_is(*node.right, 0xFF)) return 4;
  }
  if (node.op == OP_SHR && code == TYPE_UINT && constant_is(*node.right, 8)) return 3;
  if (node.op == OP_SHL && code < TYPE_LONG && constant_is(*node.right, 8)) return 2;
  if (code == TYPE_UCHAR) return 5;
  return 0;
}

RegisterSet gen_byte_merge(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  if (!is_word(code_of(node.source.type)) || (free & SET_A) == 0 || (free & (SET_X | SET_Y)) == 0) return 0;
  TreeNode* high = node.left;
  TreeNode* low = node.right;
  auto kind_of = [](const TreeNode* n) {
    int kind = byte_part_kind(*n);
    // An unsigned char widened to int is still one byte.
    if (kind == 0 && n->op == OP_CAST && code_of(n->left->source.type) == TYPE_UCHAR) kind = 5;
    return kind;
  };
  int high_kind = kind_of(high);
  int low_kind = kind_of(low);
  if (!(high_kind == 1 || high_kind == 2)) {
    std::swap(high, low);
    std::swap(high_kind, low_kind);
  }
  if (!(high_kind == 1 || high_kind == 2) || low_kind < 3) return 0;
  TreeNode* low_byte = nullptr;
  switch (low_kind) {
    case 3: low_byte = byte_of_leaf(g, *low->left, 0); break;
    case 4: low_byte = byte_of_leaf(g, *low->left, 1); break;
    default: low_byte = low->op == OP_CAST ? low->left : low; break;
  }
  if (low_byte == nullptr) return 0;
  TreeNode merge;
  merge.op = OP_OR;
  merge.source = node.source;
  merge.source.type = TYPE_UINT;
  merge.left = high->left;
  merge.right = low_byte;
  CodeRow row = make_row(0x55, 0x42, 0x00, high_kind == 2 ? "AlL,a" : "M Ll,a");
  GenState snapshot;
  save_gen_state(g, snapshot);
  RegisterSet after = gen_by_table(g, merge, static_cast<std::uint16_t>(want & WANT_CONSUMABLE), free, &row);
  if (after == 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  if (high_kind == 2) g.function.intact_registers &= static_cast<RegisterSet>(~SET_A);
  return finish_in(node, merge, after);
}

RegisterSet gen_widening_multiply(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  (void)want;
  if ((free & SET_C_LREG) == 0) return 0;
  TreeNode* left = const_cast<TreeNode*>(under_widening_casts(node.left));
  TreeNode* right = const_cast<TreeNode*>(under_widening_casts(node.right));
  auto kind = [](const TreeNode* n) {
    unsigned code = code_of(n->source.type);
    if (code == TYPE_BITS16 || code == TYPE_BITS32) return static_cast<unsigned>(TYPE_UINT);
    if (code == TYPE_BITS8) return static_cast<unsigned>(TYPE_UCHAR);
    return code;
  };
  unsigned lk = kind(left);
  unsigned rk = kind(right);
  auto is_signed = [](unsigned k) { return k == TYPE_CHAR || k == TYPE_INT; };
  auto is_unsigned = [](unsigned k) { return k == TYPE_UCHAR || k == TYPE_UINT; };
  enum class Form { none, vmul, cmul, umul } form = Form::none;
  if (is_constant_node(*right) && right->source.offset >= 0 && right->source.offset <= 0xFFFF) {
    std::int32_t value = right->source.offset;
    if (is_signed(lk) && value <= 0x7FFF) form = Form::vmul;
    else if (is_unsigned(lk)) form = value >= 1 && value <= 255 ? Form::cmul : Form::umul;
  } else if (is_signed(lk) && is_signed(rk) && (lk == TYPE_INT || rk == TYPE_INT)) {
    form = Form::vmul;
  } else if (is_unsigned(lk) && is_unsigned(rk)) {
    if (rk == TYPE_UCHAR) form = Form::cmul;
    else if (lk == TYPE_UCHAR) {
      std::swap(left, right);
      form = Form::cmul;
    } else {
      form = Form::umul;
    }
  }
  if (form == Form::none) return 0;
  // An unsigned word times 256 is its two bytes moved up by one in c_lreg
  // ((u32)x << 8 arrives here): no call.
  const bool by_256 = form == Form::umul && is_constant_node(*right) && right->source.offset == 256;
  CodeRow row = form == Form::cmul ? make_row(0x55, 0x42, 0x00, "?1Kcmulx?Kcmuly?")
                : by_256           ? make_row(0x55, 0x0f, 0x00, "Q c~lreg;Q c~lreg+3;MWc~lreg+1,L")
                                   : make_row(0x55, 0x55, 0x00, form == Form::vmul ? "Kvmul" : "Kumul");
  TreeNode product;
  product.op = OP_MUL;
  product.source = node.source;
  product.source.type = TYPE_UINT;
  product.left = left;
  product.right = right;
  GenState snapshot;
  save_gen_state(g, snapshot);
  RegisterSet after = gen_by_table(g, product, MODE_INDEX_REGISTER, static_cast<RegisterSet>(free & ~SET_C_LREG), &row);
  if (after == 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  CurrentFunction& f = g.function;
  if (form != Form::cmul && !by_256) f.gen_flags |= GEN_C_X | GEN_C_Y;
  f.intact_registers &= static_cast<RegisterSet>(~(SET_A | SET_X | SET_Y | SET_C_LREG));
  g.run.pseudo_registers_used |= PSEUDO_C_LREG;
  node.result = Location{};
  node.result.type = node.source.type;
  node.result.reg = REG_C_LREG;
  node.need |= NEED_HOLDS_RESULT;
  RegisterSet operands = static_cast<RegisterSet>(register_code_mask(product.result.reg) | SET_A);
  return static_cast<RegisterSet>((after | operands | (free & (SET_X | SET_Y))) & ~SET_C_LREG);
}

bool same_tree(const Generator& g, const TreeNode& a, const TreeNode& b) {
  if (a.op != b.op) return false;
  if (a.is_leaf()) return same_location(g, a.source, b.source);
  if (is_assignment_operator(a.op) || a.op == OP_POSTINC || a.op == OP_POSTDEC) return false;
  if (a.op == OP_COND && !(a.extra != nullptr && b.extra != nullptr && same_tree(g, *a.extra, *b.extra))) return false;
  if (a.right != nullptr && b.right != nullptr && ir::op_has_right(a.op) && !same_tree(g, *a.right, *b.right)) return false;
  return a.left != nullptr && b.left != nullptr && same_tree(g, *a.left, *b.left);
}

RegisterSet gen_xy_add_sub(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  TreeNode& left = *node.left;
  TreeNode& right = *node.right;
  ModeSet right_class = node_mode(g, right, free);
  bool right_fits = is_constant_node(right) ||
                    ((right_class & (MODE_DIRECT | MODE_STACK)) != 0 && is_word(code_of(right.source.type)) &&
                     right.op != OP_INDIRECTION);
  if (!right_fits || !is_word(code_of(left.source.type))) return 0;
  CodeRow places = make_row(0x85, 0xA5, 0x04, "");
  GenState snapshot;
  save_gen_state(g, snapshot);
  RegisterSet after = gen_by_table(g, node, static_cast<std::uint16_t>(want & WANT_CONSUMABLE), free, &places);
  if (after == 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  const Location& at = left.result;
  bool sub = node.op == OP_SUB_ASSIGN;
  std::string add = sub ? "F2" : "F1";
  std::string text;
  std::uint8_t value = REG_X;
  bool keep_value = (want & (MODE_INDEX_REGISTER | MODE_ADDRESS)) != 0 && (want & WANT_VOID) == 0;
  RegisterSet used = 0;
  if (at.indirection == IND_MEMORY && at.reg == REG_X) {
    if ((after & SET_Y) == 0) {
      restore_gen_state(g, snapshot);
      return 0;
    }
    text = "MWy,x;MWx,L;" + add + "Wx,R;MW%L,x";
    if (!keep_value) text += "; ldw x,y";
    used = SET_Y;
  } else if (at.indirection == IND_MEMORY && at.reg == REG_Y) {
    if ((after & SET_X) == 0) {
      restore_gen_state(g, snapshot);
      return 0;
    }
    text = "MWx,y;MWx,%L;" + add + "Wx,R;MWL,x";
    used = SET_X;
  } else if (at.indirection == IND_MEMORY && (at.reg == REG_NONE || at.reg == REG_STACK_SLOT) &&
             (after & (SET_X | SET_Y)) != 0) {
    if ((after & SET_X) == 0) {
      text = "MWy,L;" + add + "Wy,R;MWL,y";
      value = REG_Y;
      used = SET_Y;
    } else {
      text = "MWx,L;" + add + "Wx,R;MWL,x";
      used = SET_X;
    }
  } else {
    restore_gen_state(g, snapshot);
    return 0;
  }
  if (!expand_template(g, node, text, after)) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  g.function.intact_registers &= static_cast<RegisterSet>(~(used | register_code_mask(value)));
  if (!keep_value) return static_cast<RegisterSet>(after | register_mask(left));
  node.result = Location{};
  node.result.type = left.result.type;
  node.result.reg = value;
  node.need |= NEED_HOLDS_RESULT;
  return static_cast<RegisterSet>((after | register_mask(left)) & ~register_code_mask(value));
}

namespace {

// A side of a copy read or written at a constant address plus an index:
// the sum, its index and its address.
struct IndexedSide {
  TreeNode* sum;
  TreeNode* index;
  const TreeNode* base;
};

std::optional<IndexedSide> indexed_side(TreeNode& side) {
  if (side.op != OP_INDIRECTION || side.left == nullptr || side.left->op != OP_ADD) return std::nullopt;
  TreeNode* sum = side.left;
  bool right_base = is_address_leaf(*sum->right) && !is_address_leaf(*sum->left);
  bool left_base = is_address_leaf(*sum->left) && !is_address_leaf(*sum->right);
  if (!right_base && !left_base) return std::nullopt;
  const TreeNode* base = right_base ? sum->right : sum->left;
  constexpr std::uint16_t UNREACHED = LOC_FAR | SYM_EEPROM;
  if ((base->source.flags & UNREACHED) != 0 || (sum->source.space & (SYM_FAR | SYM_EEPROM)) != 0 ||
      code_of(sum->source.type) == TYPE_FAR_POINTER)
    return std::nullopt;
  return IndexedSide{sum, right_base ? sum->left : sum->right, base};
}

// An index that reads no volatile object and calls nothing: computing it
// once for both sides is the same as twice.
bool plain_index(const TreeNode& node) {
  if (node.is_leaf()) return (node.source.flags & SYM_VOLATILE) == 0 && (node.source.space & SYM_VOLATILE) == 0;
  if (node.op == OP_CALL || node.op == OP_CALL_NOARGS || node.op == OP_ASM || node.op == OP_ASM_NOARGS) return false;
  if (node.left != nullptr && !plain_index(*node.left)) return false;
  if (node.extra != nullptr && !plain_index(*node.extra)) return false;
  return !(ir::op_has_right(node.op) && node.right != nullptr && !plain_index(*node.right));
}

// The indirection of side through the shared index register.
void address_through(TreeNode& side, const IndexedSide& at, const Location& index) {
  Location& r = side.result;
  r = at.base->source;
  r.reg = index.reg;
  r.indirection = IND_MEMORY;
  r.type = side.source.type;
  r.space = side.source.space;
  r.size = side.source.size;
  r.flags = static_cast<std::uint16_t>(
      LOC_MEMORY | ((at.base->source.flags | at.sum->source.space) & (SYM_TINY | SYM_VOLATILE | SYM_CONST)));
}

}  // namespace

RegisterSet gen_common_pointer(Generator& g, TreeNode& node, RegisterSet free) {
  // a[i] = b[i] with constant addresses: the index once in X or Y, both
  // sides addressed through it. Only an index known not to be negative
  // (or to wrap): the processor adds it to the address beyond 64 K.
  TreeNode& destination = *node.left;
  TreeNode& source = *node.right;
  unsigned code = code_of(destination.source.type);
  bool plain = code == TYPE_CHAR || code == TYPE_UCHAR || code == TYPE_INT || code == TYPE_UINT;
  if (!plain || code_of(source.source.type) != code) return 0;
  std::optional<IndexedSide> to = indexed_side(destination);
  std::optional<IndexedSide> from = indexed_side(source);
  if (!to || !from) return 0;
  if (!same_tree(g, *to->index, *from->index) || !is_small_operand(*to->index, false) ||
      !plain_index(*to->index) || index_bits(*to->index) >= 16)
    return 0;
  GenState snapshot;
  save_gen_state(g, snapshot);
  RegisterSet after = gen_node(g, *to->index, MODE_INDEX_REGISTER, free, TYPE_UINT);
  const Location& index = to->index->result;
  if (after == 0 || index.indirection != IND_VALUE || (index.reg != REG_X && index.reg != REG_Y) ||
      !index.name.empty() || index.offset != 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  address_through(destination, *to, index);
  address_through(source, *from, index);
  RegisterSet done = gen_move(g, destination.result, source, after);
  if (done == 0) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  node.result = destination.result;
  return static_cast<RegisterSet>(done | register_code_mask(index.reg));
}

namespace {

bool is_one_bit_type(TypeWord type) {
  return type_code(type) == TYPE_BIT || (is_bitfield_type(type) && bit_width(type) == 1);
}

// Casts to an integer type looked through: they keep bit 0 of a value, and
// a value that is 0 or 1 whole.
TreeNode* under_integer_casts(TreeNode* node) {
  auto integer = [](unsigned code) { return code != TYPE_NONE && code <= TYPE_ULONG && code != TYPE_BITS32; };
  while (node != nullptr && node->op == OP_CAST && node->left != nullptr && integer(code_of(node->source.type)))
    node = node->left;
  return node;
}

// The operand a one-bit source reads, and whether the bit stored is its
// complement: "~" of the operand (a cast to a narrower type between them),
// or a conditional selecting 1 and 0 on the operand tested against 0.
struct OneBitSource {
  TreeNode* operand;
  bool inverted;
};

std::optional<OneBitSource> one_bit_source(TreeNode* source, bool low_bit_only) {
  bool inverted = false;
  bool selects_zero_first = false;
  source = under_integer_casts(source);
  if (source->op == OP_COMPL && source->left != nullptr) {
    if (!low_bit_only) return std::nullopt;
    inverted = true;
    source = under_integer_casts(source->left);
  } else if (selects_one_and_zero(*source, selects_zero_first)) {
    TreeNode* test = source->left;
    if (test == nullptr || (test->op != OP_EQ && test->op != OP_NE) || test->right == nullptr ||
        !is_constant_node(*test->right) || test->right->source.offset != 0 || !test->right->source.name.empty())
      return std::nullopt;
    inverted = selects_zero_first != (test->op == OP_EQ);
    source = test->left;
  }
  if (source == nullptr || !is_one_bit_type(source->source.type)) return std::nullopt;
  return OneBitSource{source, inverted};
}

// A bit store's text expanded with the destination's byte as its left
// operand and `right` as its right one.
bool expand_bit_text(Generator& g, const BitPlace& destination, TreeNode* right, const std::string& text,
                     RegisterSet free) {
  TreeNode* left = new_tree_node(g);
  left->result = destination.byte;
  TreeNode holder;
  holder.left = left;
  holder.right = right;
  return expand_template(g, holder, text, free);
}

// The bit instructions alone, the source bit at a fixed address: btst
// copies it into the carry and bccm the carry into the destination; for
// "|=" and "&=" the bset or bres is jumped over on the source bit.
RegisterSet bit_to_bit(Generator& g, TreeNode& node, const BitPlace& destination, const BitPlace& source,
                       bool inverted, RegisterSet free) {
  TreeNode* right = new_tree_node(g);
  right->result = source.byte;
  std::string to = bit_operand_template(destination, 'L');
  std::string from = bit_operand_template(source, 'R');
  std::string text;
  if (node.op == OP_ASSIGN) {
    text = " btst " + from + (inverted ? "; ccf" : "") + "; bccm " + to;
  } else if (node.op == OP_OR_ASSIGN) {
    text = std::string(inverted ? " btjt " : " btjf ") + from + ",T; bset " + to;
  } else {
    text = std::string(inverted ? " btjf " : " btjt ") + from + ",T; bres " + to;
  }
  GenState snapshot;
  save_gen_state(g, snapshot);
  if (!expand_bit_text(g, destination, right, text, free)) {
    restore_gen_state(g, snapshot);
    return 0;
  }
  node.result = Location{};
  return free;
}

// A one-bit operand generated where the bit instructions do not reach it:
// in the frame, behind a pointer (in X or Y, far ones too), in far memory,
// or already in A (the first argument while A still holds it). Its byte
// comes into A, unless it is there, and the bit is shifted into the carry
// for bccm or tested for a jump over bset or bres. An operand that turns
// out to be at a fixed address after all takes the bit instructions.
RegisterSet bit_through_a(Generator& g, TreeNode& node, const BitPlace& destination, TreeNode& source,
                          bool inverted, RegisterSet free) {
  const Location& read = source.source;
  CurrentFunction& f = g.function;
  if ((free & SET_A) == 0 || (read.flags & SYM_VOLATILE) != 0 || (read.space & SYM_VOLATILE) != 0) return 0;
  // A bit object whose symbol names a bit has no byte of its own to load.
  if (type_code(read.type) == TYPE_BIT && ((read.flags & LOC_BIT) != 0 || is_bit_symbol(read.name))) return 0;
  GenState outer;
  save_gen_state(g, outer);
  auto fail = [&] {
    restore_gen_state(g, outer);
    return RegisterSet{0};
  };
  RegisterSet after = free;
  bool in_a = false;
  if (source.is_leaf() && (read.flags & LOC_ARG_REGISTER) != 0 && read.indirection == IND_MEMORY &&
      f.first_arg_class == 1 && argument_register_intact(g)) {
    // The first argument arrived in A and nothing has used A since.
    source.result = read;
    take_argument_register(g, source.result, REG_A);
    after = static_cast<RegisterSet>(free & ~SET_A);
    in_a = true;
  } else if ((source.is_leaf() && read.indirection == IND_MEMORY) || source.op == OP_INDIRECTION) {
    // A pointer goes into X or Y; A may serve on the way but must be free
    // again for the byte.
    constexpr std::uint16_t PLACES = MODE_DIRECT | MODE_INDEXED | MODE_STACK | MODE_FAR;
    after = gen_node(g, source, PLACES, free, 0);
    if (after == 0 || (after & SET_A) == 0) return fail();
  } else {
    return 0;
  }
  const Location& at = source.result;
  unsigned code = type_code(at.type);
  if (!is_one_bit_type(at.type) || (at.flags & SYM_EEPROM) != 0 || (at.space & SYM_EEPROM) != 0) return fail();
  unsigned bytes = code == TYPE_BITS16 ? 2 : code == TYPE_BITS32 ? 4 : 1;
  unsigned offset = code == TYPE_BIT ? 0 : bit_offset(at.type);
  int bit = static_cast<int>(offset % 8);
  bool far = (at.flags & LOC_FAR) != 0 || (at.space & SYM_FAR) != 0;
  if (in_a && bytes != 1) return fail();
  std::uint8_t reg = at.reg;
  bool memory = at.indirection == IND_MEMORY &&
                (reg == REG_NONE || reg == REG_X || reg == REG_Y || reg == REG_X_EXT || reg == REG_Y_EXT ||
                 (reg == REG_STACK_SLOT && !far));
  if (!in_a && !memory) return fail();
  TreeNode* byte = new_tree_node(g);
  byte->result = at;
  if (!in_a) {
    byte->result.type = TYPE_UCHAR;
    byte->result.offset += static_cast<std::int32_t>(bytes - 1 - offset / 8);
  }
  if (!in_a && reg == REG_NONE && !far) {
    // At a fixed address after all (through a constant pointer, or a frame
    // that is static). A bit object there is left to the general rows.
    if (code == TYPE_BIT) return fail();
    BitPlace place;
    place.byte = byte->result;
    place.bit = bit;
    RegisterSet done = bit_to_bit(g, node, destination, place, inverted, after);
    if (done == 0) return fail();
    return free;
  }
  // The load sets N and Z for a test of bit 7: ld, or the ldf that ends
  // every move row bringing a far byte into A.
  bool flags_from_load = !in_a;
  std::string text;
  if (!in_a) {
    if (far || reg == REG_X_EXT || reg == REG_Y_EXT) {
      Location a;
      a.reg = REG_A;
      a.indirection = IND_VALUE;
      a.type = TYPE_UCHAR;
      byte->need |= NEED_HOLDS_RESULT;
      after = gen_move(g, a, *byte, after);
      if (after == 0) return fail();
    } else {
      text = " ld a,R;";
    }
  }
  std::string to = bit_operand_template(destination, 'L');
  if (node.op == OP_ASSIGN) {
    // The bit into the carry: shifted out at the nearer end, bits 3 and 4
    // first swapped to the ends.
    if (bit <= 2) {
      for (int i = 0; i <= bit; ++i) text += " srl a;";
    } else if (bit == 3) {
      text += " swap a; sll a;";
    } else if (bit == 4) {
      text += " swap a; srl a;";
    } else {
      for (int i = bit; i < 8; ++i) text += " sll a;";
    }
    text += std::string(inverted ? " ccf;" : "") + " bccm " + to;
  } else {
    // The store is jumped over: for or-assign when the bit is clear, for
    // and-assign when it is set (the other way round when inverted).
    bool skip_when_set = (node.op == OP_AND_ASSIGN) != inverted;
    if (bit == 0) {
      text += skip_when_set ? " srl a; jrc T;" : " srl a; jrnc T;";
    } else if (bit == 7) {
      if (!flags_from_load) text += " tnz a;";
      text += skip_when_set ? " jrmi T;" : " jrpl T;";
    } else {
      text += " bcp a,#" + std::to_string(1u << bit) + (skip_when_set ? "; jrne T;" : "; jreq T;");
    }
    text += (node.op == OP_AND_ASSIGN ? " bres " : " bset ") + to;
  }
  if (!expand_bit_text(g, destination, byte, text, after)) return fail();
  f.intact_registers &= static_cast<RegisterSet>(~SET_A);
  node.result = Location{};
  // The pointer and A are used up.
  return free;
}

}  // namespace

RegisterSet gen_single_bit(Generator& g, TreeNode& node, std::uint16_t want, RegisterSet free) {
  // A one-bit source copied, and-ed or or-ed into a bit at a fixed address:
  // with the bit instructions alone when the source is at a fixed address
  // too, else through A.
  if ((want & WANT_VOID) == 0 || node.left == nullptr || node.right == nullptr) return 0;
  bool or_assign = node.op == OP_OR_ASSIGN;
  if (node.op != OP_ASSIGN && !or_assign && node.op != OP_AND_ASSIGN) return 0;
  std::optional<BitPlace> destination = direct_bit_place(*node.left, or_assign);
  if (!destination) return 0;
  // The low bit of ~b is !b: a one-bit field keeps only that bit (so does
  // the and of a bit object), but a bit object set to ~b is set (~b is
  // never 0) and a whole char or int would take the other bits too.
  bool low_bit_only =
      is_bitfield_type(node.left->source.type) || (destination->bit == BitPlace::OBJECT && node.op == OP_AND_ASSIGN);
  std::optional<OneBitSource> source = one_bit_source(node.right, low_bit_only);
  if (!source) return 0;
  if (std::optional<BitPlace> bit = direct_bit_place(*source->operand, false))
    return bit_to_bit(g, node, *destination, *bit, source->inverted, free);
  return bit_through_a(g, node, *destination, *source->operand, source->inverted, free);
}

}  // namespace codegen
