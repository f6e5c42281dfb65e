/*
 * Turns one assignment into template text, which is returned rather than emitted here. Longs and
 * floats branch off early to run-time routine calls. For other types the type code picks a table,
 * both operands are reduced to kinds, and the first row that matches the kinds and the free
 * registers supplies the template. The operand Locations in the node are rewritten on the way
 * (c_lreg becomes memory, extended registers may become plain ones), so the caller must use them
 * as they stand after the call. The generator's records of intact registers and used pseudo
 * registers are updated as well.
 */
#include "codegen/selection/move_rows.h"

#include <cstdio>
#include <string_view>

#include "codegen/generator.h"
#include "codegen/output/formatter.h"

namespace codegen {

namespace {

// The head of a row-shaped text: patterns 0 and 0, a special row.
constexpr std::string_view ROW_HEADER{"\x00\x00\x80", 3};

bool is_float_code(unsigned code) { return code == TYPE_FLOAT || code == TYPE_DOUBLE; }

// A register code without its extension byte.
std::uint8_t plain_register(std::uint8_t reg) {
  if (reg == REG_X_EXT) return REG_X;
  if (reg == REG_Y_EXT) return REG_Y;
  return reg;
}

// c_lreg as the memory it is: a value of `width` bytes is its last bytes.
void as_c_lreg_memory(Generator& g, Location& where, unsigned width) {
  where.reg = REG_NONE;
  where.indirection = IND_MEMORY;
  where.name = "c~lreg";
  where.offset = static_cast<std::int32_t>(4 - width);
  where.flags = static_cast<std::uint16_t>((where.flags & ~LOC_FAR) | LOC_MEMORY | LOC_TINY);
  // The location no longer carries a register code that shows c_lreg is in use, so the use is
  // recorded here. With a width of 2 the offset is 4 - 2 = 2, which names c~lreg+2; a byte gets
  // offset 3.
  g.run.pseudo_registers_used |= PSEUDO_C_LREG;
}

// Whether a destination at a direct address is the pointer the source is
// read through.
bool same_address(const Location& destination, const Location& source) {
  // Registers and indirection are not compared. The callers first check that the destination kind
  // is direct and the source kind is a pointer, and the comparison means nothing without that.
  return destination.name == source.name && destination.offset == source.offset;
}

// Longs and floats (one operand in far memory): through c_lreg and the
// run-time routines, converted on the way out of c_lreg.
std::string long_move(Generator& g, const TreeNode& node) {
  const Location& destination = node.left->result;
  const Location& source = node.right->result;
  unsigned to = type_code(destination.type);
  unsigned from = type_code(source.type);
  bool source_far = (source.flags & LOC_FAR) != 0;
  std::string text(ROW_HEADER);
  if (!source_far) {
    // A float going to a long gives Kftol;&LKrtofl after the header: the conversion must come
    // first, because the second routine stores c_lreg. When both sides are floats or both are
    // integers, no conversion is added.
    if (is_float_code(from) && !is_float_code(to)) text += "Kftol;";
    else if (!is_float_code(from) && is_float_code(to)) text += from == TYPE_LONG ? "Kltof;" : "Kultof;";
  }
  text += source_far ? "&RKfltor" : "&LKrtofl";
  (void)g;
  return text;
}

}  // namespace

std::uint8_t operand_kind(const Location& where) {
  std::uint8_t kind = KIND_NONE;
  bool named = !where.name.empty();
  bool far = (where.flags & LOC_FAR) != 0;
  switch (where.indirection) {
    case IND_VALUE:
      switch (where.reg) {
        case REG_A:
        case REG_XA: kind = KIND_A; break;
        case REG_X:
        case REG_X_EXT: kind = KIND_X; break;
        case REG_Y:
        case REG_Y_EXT: kind = KIND_Y; break;
        case REG_SP: kind = KIND_PUSH; break;
        case REG_C_LREG: kind = KIND_C_LREG; break;
        case REG_NONE:
          // Zero has a kind of its own so that the tables can hold separate rows for it. A name
          // rules that out even at offset 0, since the address is not known to be zero.
          if (!named) kind = where.offset == 0 ? KIND_ZERO : KIND_CONSTANT;
          else kind = far ? KIND_FAR_ADDRESS : KIND_CONSTANT;
          break;
        default: break;
      }
      break;
    case IND_MEMORY:
      switch (where.reg) {
        case REG_NONE: kind = KIND_DIRECT; break;
        case REG_X: kind = KIND_INDEXED_X; break;
        case REG_Y: kind = KIND_INDEXED_Y; break;
        case REG_X_EXT: kind = KIND_EXTENDED_X; break;
        case REG_Y_EXT: kind = KIND_EXTENDED_Y; break;
        // A far operand in a stack slot has no kind, so it ends in the diagnostic below.
        case REG_STACK_SLOT: kind = far ? KIND_NONE : KIND_STACK; break;
        default: break;
      }
      break;
    case IND_POINTER:
      switch (where.reg) {
        case REG_NONE: kind = KIND_POINTER; break;
        case REG_X:
        case REG_X_EXT: kind = KIND_POINTER_X; break;
        case REG_Y:
        case REG_Y_EXT: kind = KIND_POINTER_Y; break;
        default: break;
      }
      break;
    default: break;
  }
  // This relies on the numbering of the kinds: a far form lies exactly KIND_FAR above its near
  // form, and only kinds below KIND_STACK have one.
  if (kind != KIND_NONE && kind < KIND_STACK && far) kind = static_cast<std::uint8_t>(kind + KIND_FAR);
  if (kind == KIND_NONE) {
    std::fprintf(stderr, "otyp failure refs=%d idx=%o ty=%o\n", where.indirection, where.reg, where.type);
    std::fflush(stderr);
  }
  return kind;
}

std::optional<MoveTableId> move_table_for_type(unsigned type) {
  if (type <= TYPE_UCHAR || type == TYPE_BIT || type == TYPE_BITS8) return MoveTableId::byte;
  if (type <= TYPE_UINT) return MoveTableId::word;
  if (type == TYPE_FAR_POINTER) return MoveTableId::far_pointer;
  return std::nullopt;
}

std::optional<std::string> move_by_table(Generator& g, TreeNode& node, RegisterSet free, const CodeRow&,
                                         RegisterSet&) {
  unsigned type = type_code(node.source.type);
  if (type == 0) type = type_code(node.left->result.type);
  if (type >= TYPE_LONG && type <= TYPE_DOUBLE) return long_move(g, node);

  Location& destination = node.left->result;
  Location& source = node.right->result;
  std::optional<MoveTableId> table = move_table_for_type(type);
  std::uint8_t left_kind = operand_kind(destination);
  std::uint8_t right_kind = operand_kind(source);
  if (table) {
    unsigned width = *table == MoveTableId::byte ? 1 : *table == MoveTableId::word ? 2 : 3;
    if (right_kind == KIND_C_LREG) {
      as_c_lreg_memory(g, source, width);
      right_kind = KIND_DIRECT;
    }
    if (left_kind == KIND_C_LREG) {
      as_c_lreg_memory(g, destination, width);
      left_kind = KIND_DIRECT;
    }
    if (*table == MoveTableId::far_pointer) {
      // A named address that was not marked far still needs its page byte when it fills a far
      // pointer. A bare number keeps the constant kind.
      if (right_kind == KIND_CONSTANT && !source.name.empty()) {
        right_kind = KIND_FAR_ADDRESS;
        source.type = with_type_code(source.type, TYPE_FAR_POINTER);
      }
      // Here the destination is the very cell that holds the source's pointer. A store made in
      // parts would change the pointer before the rest is read through it, so these moves have
      // their own table.
      if (left_kind == KIND_DIRECT && right_kind >= 13 && right_kind <= 15 && same_address(destination, source))
        table = MoveTableId::far_pointer_same_address;
    } else if (*table == MoveTableId::word && left_kind == KIND_DIRECT && right_kind >= KIND_POINTER &&
               right_kind <= KIND_POINTER_Y && same_address(destination, source)) {
      table = MoveTableId::word_same_address;
    }
  }

  RegisterSet lookup_free = free;
  // The pushed value may be loaded over the pointer it is read through, as that register belongs
  // to this operand. It counts as free only for the search; free itself stays unchanged.
  if (left_kind == KIND_PUSH && source.indirection > 0 && (node.right->need & NEED_HOLDS_RESULT) != 0)
    lookup_free |= register_code_mask(source.reg);

  const MoveRow* found = nullptr;
  if (table && left_kind != KIND_NONE && right_kind != KIND_NONE) {
    for (const MoveRow& row : move_table(*table)) {
      // The first fit wins, so the order of the rows in a table is their priority. A row is passed
      // over when it needs even one register that is not free.
      if (row.left_kind == left_kind && row.right_kind == right_kind && (row.need & ~lookup_free) == 0) {
        found = &row;
        break;
      }
    }
  }
  if (found == nullptr) {
    std::fprintf(stderr, "fmove abort ltyp=%d rtyp=%d ty=%o\n", left_kind, right_kind, type);
    std::fflush(stderr);
    return std::nullopt;
  }
  if (!found->built) internal_error(g, "no move template for kinds " + std::to_string(left_kind) + " and " +
                                           std::to_string(right_kind));

  g.function.intact_registers &= static_cast<RegisterSet>(~(found->need | found->save));
  // Done only after the search, which had to see the extended kinds.
  if (left_kind == 14 || left_kind == 15) destination.reg = plain_register(destination.reg);
  if (right_kind == 14 || right_kind == 15) source.reg = plain_register(source.reg);

  std::string_view code = found->text.view();
  // A leading X is an instruction to this function and not part of the template, so it is cut off
  // before the text is joined.
  if (!code.empty() && code.front() == 'X') {
    code.remove_prefix(1);
    source.reg = exchanged_index_register(source.reg);
  }
  // If a row saves A and X while only X is free, just A is pushed and the text becomes PBa, the
  // code, EBa. A push destination saves nothing, because a later pop would take the value just
  // pushed.
  RegisterSet saved = left_kind == KIND_PUSH ? 0 : static_cast<RegisterSet>(found->save & ~free);
  std::string body;
  auto add = [&body](std::string_view piece) {
    if (piece.empty()) return;
    if (!body.empty()) body += ';';
    body += piece;
  };
  if ((saved & SET_A) != 0) add("PBa");
  if ((saved & SET_X) != 0) add("PWx");
  if ((saved & SET_Y) != 0) add("PWy");
  add(code);
  if ((node.left->need & NEED_RELEASED) == 0) add(found->left_follow.view());
  if ((node.right->need & NEED_HOLDS_RESULT) == 0) add(found->right_follow.view());
  // The pops mirror the pushes above, last in and first out.
  if ((saved & SET_Y) != 0) add("EWy");
  if ((saved & SET_X) != 0) add("EWx");
  if ((saved & SET_A) != 0) add("EBa");
  std::string text(ROW_HEADER);
  text += body;
  if (text.find("c~x") != std::string::npos) g.function.gen_flags |= GEN_C_X;
  if (text.find("c~y") != std::string::npos) g.function.gen_flags |= GEN_C_Y;
  return text;
}

}  // namespace codegen
