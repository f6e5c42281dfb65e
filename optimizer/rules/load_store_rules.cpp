// Rules on loads and stores: loads of known values, dead and redundant
// loads, dead stores, clears, mov and byte copies through A, constants
// stepped in a register, stores into the pseudo registers.
//
// What memory a line may touch is judged by memory_alias.h: a walk that
// keeps a value of memory in mind ends at (or, for a dead store, is kept
// alive by) every line that may touch it, and an access through an index
// register or a pointer, or a call, may touch anything.
#include <string>

#include "optimizer/operand_text.h"
#include "optimizer/rules/memory_alias.h"
#include "optimizer/rules/rule_support.h"
#include "optimizer/rules/rules.h"
#include "support/options.h"

namespace optimizer {

using namespace rules;

namespace {

constexpr std::uint32_t NZ = MASK_N | MASK_Z;
// What a load may write and still be deleted when nobody reads it.
constexpr std::uint32_t VALUE_BITS = MASK_A | MASK_X | MASK_Y | MASK_FLAGS;

bool is_load_row(const LineNode& line) {
  return line.row() == ROW_LD || line.row() == ROW_LDW || line.row() == ROW_LDF;
}

// The register (A, X or Y) that a load of a register writes: its first
// operand. 0 for other lines.
std::uint32_t loaded_register(const LineNode& line) {
  if (!is_load_row(line) || (line.defs & MASK_MEMORY)) return 0;
  std::uint32_t reg = register_operand_mask(first_operand(line));
  return (reg == MASK_A || reg == MASK_X || reg == MASK_Y) ? reg : 0;
}

// A load of a register from an immediate or memory.
bool is_value_load(const LineNode& line) {
  return loaded_register(line) != 0 && (line.uses & (MASK_IMMEDIATE | MASK_MEMORY)) != 0;
}

// A store of a register into memory: "ld m,a", "ldw m,x".
std::uint32_t stored_register(const LineNode& line) {
  if (!is_load_row(line) || (line.defs & MASK_MEMORY) == 0) return 0;
  std::uint32_t reg = register_operand_mask(second_operand(line));
  return (reg == MASK_A || reg == MASK_X || reg == MASK_Y) ? reg : 0;
}

// The registers named inside an operand's parentheses: "(3,x)" gives X.
std::uint32_t index_registers(std::string_view operand) {
  std::uint32_t mask = 0, index = 0;
  scan_operands(operand, 0, mask, index);
  return index & (MASK_X | MASK_Y | MASK_SP);
}

// What a load reads besides memory: its index registers and the pseudo
// registers its source names.
std::uint32_t source_registers(const LineNode& line) {
  std::uint32_t src = line.uses & (MASK_X | MASK_Y | MASK_SP | MASK_A);
  std::string_view m = second_operand(line);
  if (m.starts_with("c_x")) src |= MASK_C_X;
  if (m.starts_with("c_y")) src |= MASK_C_Y;
  return src;
}

// "ld a,#5" for the register and value.
std::string load_text(std::uint32_t reg, std::int32_t value) {
  std::string r(register_letter(reg));
  return (reg == MASK_A ? "ld a,#" : "ldw " + r + ",#") + std::to_string(value);
}

// Whether control comes to a label only from its one reference: no other
// reference, and the line before it never falls through.
bool sole_entry(const LineNode* label) {
  if (label->refs == nullptr || label->refs->count() != 1) return false;
  for (const LineNode* p = label->prev; p != nullptr; p = p->prev) {
    if (p->is_label()) return false;
    if (p->is_instruction()) return !p->falls_through();
    if (p->hand_jump) return true;
  }
  return true;
}

// previous_in_flow with `follow`, but none for a line that control never
// reaches: one right after a jump or return with no label between, whose
// "predecessor" is no way into it.
LineNode* previous_on_paths(Optimizer& optimizer, LineNode* line) {
  LineNode* p = optimizer.previous_in_flow(line, true);
  if (p == nullptr || p->falls_through()) return p;
  LineNode* before = line->prev;
  while (before != nullptr && before->is_text() && !before->hand_jump) before = before->prev;
  return before == p ? nullptr : p;
}

// One step forward along one path: the next instruction, or a label, which
// is returned so that the caller can note that other paths may join there.
// An unconditional jump is followed into its label when `any_jump`, the
// label then returned; otherwise only into a label that nothing else enters,
// which is passed as if the jump were not there. Null at an end of flow, a
// jump not followed, a label met twice, or the end of the chunk.
LineNode* next_on_path(Optimizer& optimizer, LineNode* line, bool any_jump) {
  LineNode* from = line;
  if (line->is_instruction() && line->is_unconditional_branch()) {
    LineNode* label = line->link;
    if (label == nullptr || (label->flags & LINE_MARK_PATH) || (!any_jump && !sole_entry(label))) return nullptr;
    optimizer.mark_label(label, LINE_MARK_PATH);
    if (any_jump) return label;
    from = label;
  } else if (line->is_instruction() && !line->falls_through()) {
    return nullptr;
  }
  for (LineNode* p = from->next; p != nullptr; p = p->next) {
    if (p->is_label()) {
      if (p->flags & LINE_MARK_PATH) return nullptr;   // around a loop
      optimizer.mark_label(p, LINE_MARK_PATH);
      return p;
    }
    if (p->is_instruction()) return p;
    if (p->hand_jump) return nullptr;
  }
  return nullptr;
}


}  // namespace

// Loads of values that are known: zero, a value that the register holds
// already, or one step or one shift away from it.
bool rule_l0(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t reg = loaded_register(*x);
  if (reg == 0 || x->row() == ROW_LDF) return false;
  std::string r(register_letter(reg));
  std::string_view source = second_operand(*x);
  std::optional<std::int32_t> n = immediate_value(source);
  if (n && *n == 0) {
    call.cursor = replace(optimizer, x, reg == MASK_A ? "clr a" : "clrw " + r);
    return true;
  }
  if ((x->uses & MASK_MEMORY) && reg == MASK_A && x->row() == ROW_LD) {
    // "clr m" / "ld a,m" is "clr a" / "ld m,a": the same value and flags.
    LineNode* p = previous_straight(x);
    if (p == nullptr || p->row() != ROW_CLR || p->keep() || p->text != source || through_pointer(source)) return false;
    std::string m(source);
    insert_after(optimizer, p, "ld " + m + ",a");
    insert_after(optimizer, p, "clr a");
    optimizer.delete_line(p);
    ++optimizer.modifications;
    optimizer.delete_line(x);
    return true;
  }
  if (!n) return false;
  const std::int32_t width_mask = reg == MASK_A ? 0xff : 0xffff;
  const std::int32_t value = *n & width_mask;
  if (LineNode* next = next_straight(optimizer, x); value != 0 && next != nullptr && next->row() == ROW_JREQ && !next->keep()) {
    destroy(optimizer, next);   // the load leaves Z clear
    return true;
  }
  // The value the register holds before X, found along the only path back.
  std::int32_t steps = 0;
  bool flags_between = false;   // a line after the register's last writer writes N or Z
  bool first = true;
  std::optional<std::int32_t> known;
  optimizer.path_guard = true;
  for (LineNode* p = previous_in_path(optimizer, x); p != nullptr; p = previous_in_path(optimizer, p)) {
    if ((p->defs & reg) == 0) {
      if (first && (p->defs & NZ)) flags_between = true;
      continue;
    }
    if ((p->defs & reg) != (p->defs & (MASK_A | MASK_X | MASK_Y)) || register_operand_mask(first_operand(*p)) != reg) return false;
    std::uint16_t row = p->row();
    if (row == (reg == MASK_A ? ROW_INC : ROW_INCW)) {
      ++steps;
    } else if (row == (reg == MASK_A ? ROW_DEC : ROW_DECW)) {
      --steps;
    } else if (row == x->row() && (p->defs & MASK_MEMORY) == 0 && immediate_value(second_operand(*p))) {
      known = *immediate_value(second_operand(*p));
      break;
    } else if (row == (reg == MASK_A ? ROW_CLR : ROW_CLRW)) {
      known = 0;
      break;
    } else {
      return false;
    }
    first = false;
  }
  if (!known) return false;
  const std::int32_t held = (*known + steps) & width_mask;
  std::string made;
  std::uint32_t differ = 0;   // flags the new line leaves otherwise than the load
  if (held == value) {
    // Deleted: the flags are the last writer's, right only when it set them
    // from this value and nothing wrote them since.
    if (flags_between && !dead_after(optimizer, x, NZ)) return false;
    destroy(optimizer, x);
    return true;
  }
  if (((held + 1) & width_mask) == value) {
    made = (reg == MASK_A ? "inc a" : "incw " + r);
    differ = MASK_V;
  } else if (((held - 1) & width_mask) == value) {
    made = (reg == MASK_A ? "dec a" : "decw " + r);
    differ = MASK_V;
  } else if (held != 0 && held * 2 == value) {
    made = (reg == MASK_A ? "sll a" : "sllw " + r);
    differ = MASK_C;
  } else if (reg == MASK_A && value != 0 && value * 2 == held) {
    made = "srl a";
    differ = MASK_C;
  } else {
    return false;
  }
  if (!dead_after(optimizer, x, differ)) return false;
  call.cursor = replace(optimizer, x, made);
  return true;
}

// A constant loaded into a register and then stepped: the stepped constant
// is loaded instead.
bool rule_i3(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t reg = register_operand_mask(x->text);
  if (reg != MASK_A && reg != MASK_X && reg != MASK_Y) return false;
  if (!dead_after(optimizer, x, x->defs & MASK_FLAGS)) return false;
  optimizer.path_guard = true;
  for (LineNode* p = previous_in_path(optimizer, x); p != nullptr; p = previous_in_path(optimizer, p)) {
    // The load's value and flags must reach X alone.
    if (p->is_conditional_branch() || (p->uses & (reg | MASK_FLAGS))) return false;
    if ((p->defs & (MASK_A | MASK_X | MASK_Y)) == 0) continue;
    if ((p->defs & reg) == 0) continue;
    std::optional<std::int32_t> n = immediate_value(second_operand(*p));
    if (p->keep() || loaded_register(*p) != reg || !n || (p->uses & MASK_MEMORY) || p->row() == ROW_LDF) return false;
    bool up = x->row() == ROW_INC || x->row() == ROW_INCW;
    std::int32_t value = (*n + (up ? 1 : -1)) & (reg == MASK_A ? 0xff : 0xffff);
    replace(optimizer, p, load_text(reg, value));
    destroy(optimizer, x);
    return true;
  }
  return false;
}

// Dead loads, and loads of a value that the register holds on every path.
bool rule_l1(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (!is_value_load(*x)) return false;
  const std::uint32_t reg = loaded_register(*x);
  const std::uint32_t writes = x->defs & VALUE_BITS;
  auto delete_if_dead = [&] {
    if (!dead_after(optimizer, x, writes)) return false;
    LineNode* before = optimizer.previous_in_flow(x, false);
    destroy(optimizer, x);
    optimizer.delete_dead_predecessors(before);
    return true;
  };
  // A load that reads its own register ("ldw x,(x)") is never the same as
  // an earlier one.
  if (x->uses & reg) return delete_if_dead();
  const std::uint32_t src = source_registers(*x);
  std::string_view source = second_operand(*x);
  const bool memory = (x->uses & MASK_MEMORY) != 0;
  const int width = width_of(*x);
  const std::int32_t ofst = optimizer.ofst_value;
  const std::string stored = swap_operands(x->text);
  // With the flags live, only a load or store of the same value on the one
  // path back, with nothing writing the flags between, leaves them as X
  // would: the walk below must end at that line.
  LineNode* flag_source = nullptr;
  if (!dead_after(optimizer, x, x->defs & MASK_FLAGS)) {
    optimizer.path_guard = true;
    for (LineNode* p = previous_in_path(optimizer, x); p != nullptr; p = previous_in_path(optimizer, p)) {
      if (p->row() == x->row() && operands_overlap(p->text, x->text)) {
        flag_source = p;
        break;
      }
      if (p->defs & (writes | src | MASK_FLAGS)) break;
    }
    if (flag_source == nullptr) return false;
    optimizer.reset_path_walk();
  }
  // Every path back must reach the same load, or a store of the register
  // into the source, with neither the register, nor what the source reads,
  // nor the source itself changed since.
  optimizer.pop_pending_path(true);
  optimizer.path_guard = true;
  std::uint32_t used = 0;   // what the lines walked so far read
  LineNode* p = previous_on_paths(optimizer, x);
  for (int steps = 0; p != nullptr && steps < 100000; ++steps) {
    const bool same = p->row() == x->row() && !p->keep() && (p->text == x->text || (memory && p->text == stored));
    if (same && (flag_source == nullptr || p == flag_source)) {
      if (optimizer.pending_mask == 0) {
        optimizer.pop_pending_path(true);
        destroy(optimizer, x);
        return true;
      }
      p = optimizer.pop_pending_path(false);
      continue;
    }
    if (same) break;   // the flags would differ
    // A test of the source where the register is free: a load there leaves
    // the same N and Z (and, for a word, the same N), and this load may
    // then go.
    if (memory && p->row() == ROW_TNZ && x->row() != ROW_LDF && !p->keep() && p->text == source &&
        dead_after(optimizer, p, reg | (reg == MASK_A ? 0 : MASK_Z))) {
      optimizer.pop_pending_path(true);
      call.cursor = replace(optimizer, p, (reg == MASK_A ? "ld a," : "ldw " + std::string(register_letter(reg)) + ",") +
                                              std::string(source));
      return true;
    }
    // "mov m,s" that shares the source: split through A, so that the load
    // or the store of A it leaves serves X.
    if (p->row() == ROW_MOV && operands_overlap(p->text, x->text)) {
      if (reg == MASK_A && x->row() == ROW_LD && (used & MASK_A) == 0 && !p->keep() &&
          dead_after(optimizer, p, MASK_A | NZ)) {
        optimizer.pop_pending_path(true);
        call.cursor = split_mov(optimizer, p);
        ++optimizer.modifications;
        return true;
      }
      break;
    }
    if (p->defs & reg) {
      // A writer of the register whose value nothing reads before X loads
      // the register again, on this path or any other from it.
      if ((used & (reg | MASK_FLOW)) == 0 && !p->keep() && (p->defs & (REGISTER_BITS | MASK_C_X | MASK_C_Y)) == reg &&
          (p->defs & (MASK_MEMORY | MASK_LABEL_BRANCH | MASK_END | MASK_ROUTINE)) == 0 && !is_call(*p) &&
          dead_after(optimizer, p, p->defs & MASK_FLAGS)) {
        optimizer.pop_pending_path(true);
        destroy(optimizer, p);
        return true;
      }
      break;
    }
    if (p->defs & src) {
      // A pop right after a push leaves SP as it was; what the pair moves
      // must not touch the register or the source (the byte the push writes
      // lies below every slot, but a pointer may reach it).
      LineNode* push = previous_straight(p);
      const bool pair = (p->row() == ROW_POP || p->row() == ROW_POPW) && push != nullptr && !through_pointer(source) &&
                        (push->row() == ROW_PUSH || push->row() == ROW_PUSHW) && push->width == p->width &&
                        (p->defs & src & ~MASK_SP) == 0 && (p->defs & reg) == 0 &&
                        !(memory && (p->defs & MASK_MEMORY) &&
                          may_overlap(first_operand(*p), width_of(*p), source, width, ofst));
      if (!pair) break;
      used |= p->uses | push->uses;
      p = previous_on_paths(optimizer, push);
      continue;
    }
    if (is_call(*p) || (p->defs & MASK_END)) break;
    if (memory && may_write(*p, source, width, ofst)) break;
    used |= p->uses;
    p = previous_on_paths(optimizer, p);
  }
  optimizer.pop_pending_path(true);
  return delete_if_dead();
}

// A clear of a register that holds zero already, or whose zero the next
// lines use only in ways that need no clear.
bool rule_c0(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  const std::uint32_t reg = register_operand_mask(x->text);
  if (reg != MASK_A && reg != MASK_X && reg != MASK_Y) return false;
  optimizer.path_guard = true;
  for (LineNode* p = previous_in_path(optimizer, x); p != nullptr && dead_after(optimizer, x, NZ);
       p = previous_in_path(optimizer, p)) {
    if ((p->defs & reg) == 0) continue;
    if (p->row() != x->row() || p->text != x->text) break;
    destroy(optimizer, x);
    return true;
  }
  optimizer.reset_path_walk();
  // Forward along the path: what of X (the zero in the register, its N and
  // Z) is still live, and whether other paths may have joined.
  std::uint32_t live = reg | NZ;
  bool joined = false;
  for (LineNode* p = next_on_path(optimizer, x, false); p != nullptr; p = next_on_path(optimizer, p, false)) {
    if (p->is_label()) {
      joined = true;
      continue;
    }
    if (p->is_conditional_branch() &&
        (p->link == nullptr || !optimizer.registers_dead_after(p->link, live) || (p->uses & live)))
      return false;
    if (p->uses & live) {
      if (joined || p->keep()) return false;
      std::string_view first = first_operand(*p), second = second_operand(*p);
      const bool operand_a = register_operand_mask(first) == MASK_A;
      if (reg == MASK_A && p->row() == ROW_OR && operand_a && (p->uses & live & ~MASK_A) == 0 &&
          (is_memory_operand(second) || second.starts_with('#'))) {
        // 0 | m is m, with the flags of m.
        replace(optimizer, p, "ld a," + std::string(second));
        destroy(optimizer, x);
        return true;
      }
      if (reg == MASK_A && p->row() == ROW_AND && operand_a && (p->uses & live & ~MASK_A) == 0 &&
          ((live & NZ) == NZ || dead_after(optimizer, p, NZ))) {
        destroy(optimizer, p);   // 0 & m is 0, with the flags of the clear
        return true;
      }
      if ((p->uses & live & ~reg) == 0 && (p->defs & MASK_FLAGS) == 0 && p->row() == ROW_LDW &&
          register_operand_mask(second) == reg && (register_operand_mask(first) == MASK_X ||
                                                   register_operand_mask(first) == MASK_Y) &&
          dead_after(optimizer, p, NZ)) {
        call.cursor = replace(optimizer, p, "clrw " + std::string(first));   // a copy of zero
        return true;
      }
      if ((p->uses & live & ~reg) == 0 && (p->defs & MASK_FLAGS) == 0 && p->row() == ROW_LD && operand_a &&
          reg != MASK_A && (register_operand_mask(second) & reg) == register_operand_mask(second) &&
          register_operand_mask(second) != 0 && dead_after(optimizer, p, NZ)) {
        call.cursor = replace(optimizer, p, "clr a");   // a byte of zero
        return true;
      }
      if (reg == MASK_A && (p->uses & live & ~MASK_A) == 0 && stored_register(*p) == MASK_A && p->row() == ROW_LD) {
        std::optional<std::int32_t> address;
        std::int32_t value = 0;
        if (!first.empty() && support::parse_number(first, value) == first.size()) address = value;
        const bool page_zero = (address && *address >= 0 && *address <= 255) || first.starts_with("c_") ||
                               first.starts_with("d_");
        if (page_zero && dead_after(optimizer, p, MASK_A)) {
          replace(optimizer, p, "clr " + std::string(first));
          --optimizer.modifications;   // counted as the clear it replaces
          destroy(optimizer, x);
          return true;
        }
      }
      return false;
    }
    const std::uint32_t written = p->defs & live;
    if (written == live) {
      destroy(optimizer, x);   // nothing read what X left
      return true;
    }
    if ((written & reg) != 0 && (written & reg) != (live & reg)) return false;
    live &= ~written;
  }
  return false;
}

namespace {

// The byte of X or Y that a "ld xl,a"-like line writes, else 0.
std::uint32_t byte_written(const LineNode& line, std::uint32_t reg) {
  if (line.row() != ROW_LD) return 0;
  std::uint32_t written = register_operand_mask(first_operand(line));
  return (written & reg) == written ? written : 0;
}

}  // namespace

// A word register cleared and then given its low byte: a second clear of
// it before the same byte is given again is not needed, and a rotation
// through A after the byte needs no clear at all.
bool rule_c4(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  const std::uint32_t reg = register_operand_mask(x->text);
  if (x->row() != ROW_CLRW || (reg != MASK_X && reg != MASK_Y)) return false;
  const std::uint32_t low = reg == MASK_X ? MASK_XL : MASK_YL;
  std::uint32_t first_byte = 0;   // the byte the first writer gave; the other is still zero
  bool first_loaded = false;      // that writer was a byte load, not a rotation
  LineNode* second_clear = nullptr;
  bool label_passed = false, branch_since_x = false, branch_since_clear = false;
  for (LineNode* p = next_on_path(optimizer, x, true); p != nullptr; p = next_on_path(optimizer, p, true)) {
    if (p->is_label()) {
      label_passed = true;
      continue;
    }
    if (p->is_conditional_branch()) {
      branch_since_x = branch_since_clear = true;
      continue;
    }
    if ((p->uses & reg) && (p->defs & reg) == 0) return false;   // the register is read
    if ((p->defs & reg) == 0) {
      if (p->defs & MASK_END) return false;
      continue;
    }
    if (first_byte == 0) {
      // The first writer: a byte load, or a rotation of zero through A
      // ("rlwa" leaves X = 0:A, which is the low byte given).
      if (std::uint32_t byte = byte_written(*p, reg); byte != 0 && (p->uses & reg) == 0) {
        first_byte = byte;
        first_loaded = true;
        continue;
      }
      if (p->row() == ROW_RLWA && register_operand_mask(first_operand(*p)) == reg) {
        first_byte = low;
        continue;
      }
      return false;
    }
    if (second_clear == nullptr && p->row() == ROW_CLRW && p->text == x->text && !label_passed && !p->keep()) {
      second_clear = p;
      branch_since_clear = false;
      continue;
    }
    if (second_clear != nullptr) {
      // The same byte given again: the other byte is zero without the clear.
      if (byte_written(*p, reg) == first_byte && (p->uses & reg) == 0 && !branch_since_clear &&
          dead_after(optimizer, second_clear, NZ)) {
        destroy(optimizer, second_clear);
        return true;
      }
      return false;
    }
    // "clrw x / ld xl,a / rlwa x": X becomes a:a either way, only A differs.
    if (p->row() == ROW_RLWA && register_operand_mask(first_operand(*p)) == reg && first_byte == low &&
        first_loaded && !branch_since_x && dead_after(optimizer, p, MASK_A) && dead_after(optimizer, x, NZ)) {
      call.cursor = x->next;
      destroy(optimizer, x);
      return true;
    }
    return false;
  }
  return false;
}

// mov: of zero, overwritten at once, or read back at once.
bool rule_m6(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::string_view destination = first_operand(*x), source = second_operand(*x);
  if (std::optional<std::int32_t> k = immediate_value(source); k && (*k & 0xff) == 0 && dead_after(optimizer, x, NZ)) {
    call.cursor = replace(optimizer, x, "clr " + std::string(destination));
    --optimizer.modifications;   // no count: the same size of work
    return true;
  }
  LineNode* y = next_straight(optimizer, x);
  if (y == nullptr) return false;
  // The next mov writes the same byte, and its source is not the byte itself.
  if (y->row() == ROW_MOV && first_operand(*y) == destination &&
      !may_overlap(second_operand(*y), 1, destination, 1, optimizer.ofst_value)) {
    destroy(optimizer, x);
    return true;
  }
  // "mov d,s" / "ld a,d" (or "ld a,s"): "ld a,s" / "ld d,a".
  if (y->row() == ROW_LD && !y->keep() && register_operand_mask(first_operand(*y)) == MASK_A &&
      (y->uses & (MASK_MEMORY | REGISTER_BITS)) == MASK_MEMORY &&
      (second_operand(*y) == destination || second_operand(*y) == source)) {
    insert_after(optimizer, x, "ld " + std::string(destination) + ",a");
    insert_after(optimizer, x, "ld a," + std::string(source));
    optimizer.delete_line(x);
    ++optimizer.modifications;
    optimizer.delete_line(y);
    return true;
  }
  return false;
}

// A byte copied through A that is dead afterwards: one mov (late).
bool rule_m7(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (x->row() != ROW_LD || register_operand_mask(first_operand(*x)) != MASK_A) return false;
  std::string_view source = second_operand(*x);
  if ((x->uses & (MASK_IMMEDIATE | MASK_MEMORY)) == 0 || (x->uses & REGISTER_BITS) || source.find('[') != std::string_view::npos)
    return false;
  LineNode* y = next_straight(optimizer, x);
  if (y == nullptr || y->row() != ROW_LD || (y->defs & MASK_MEMORY) == 0 || (y->uses & REGISTER_BITS) != MASK_A ||
      register_operand_mask(second_operand(*y)) != MASK_A || y->text.find('[') != std::string::npos)
    return false;
  std::string_view destination = first_operand(*y);
  if (!dead_after(optimizer, y, MASK_A | (y->defs & MASK_FLAGS))) return false;
  bool shared = operands_overlap(x->text, y->text);
  if (shared && y->keep()) return false;
  if (!optimizer.late_phase_or_request()) return false;
  if (!shared) {
    LineNode* made = insert_after(optimizer, y, "mov " + std::string(destination) + "," + std::string(source));
    made->flags |= LINE_KEEP;
    ++optimizer.modifications;
  } else {
    ++optimizer.destructions;
  }
  destroy(optimizer, x);
  optimizer.delete_line(y);
  return true;
}

namespace {

// Whether the function computes the address of a stack slot anywhere
// ("ldw x,sp", then "addw x,#n"): a pointer may then read a slot after
// any line, also after the frame's release when it was passed on.
bool stack_address_taken(const Optimizer& optimizer) {
  for (const LineNode* line = optimizer.chunk.head(); line != nullptr; line = line->next)
    if (line->is_instruction() && line->row() == ROW_LDW && (line->uses & MASK_SP) &&
        ((line->uses | line->defs) & MASK_MEMORY) == 0)
      return true;
  return false;
}

}  // namespace

namespace {

// Whether the line writes every byte of the memory operand m (the same
// text, so the same address while its index registers keep their values)
// and reads none of it.
bool covers(const LineNode& line, std::string_view m, int width, std::int32_t ofst) {
  if (!line.is_instruction() || (line.defs & MASK_MEMORY) == 0 || is_call(line)) return false;
  const std::uint16_t row = line.row();
  if (row != ROW_LD && row != ROW_LDW && row != ROW_CLR && row != ROW_MOV) return false;
  return first_operand(line) == m && width_of(line) >= width && !may_read(line, m, width, ofst);
}

// The symbol of a plain memory operand ("_v" of "_v+1"), empty for others.
std::string_view operand_symbol(std::string_view operand) {
  if (!is_memory_operand(operand) || operand.starts_with('(')) return {};
  return operand.substr(0, operand.find_first_of("+-"));
}

// Whether the line takes the address of the symbol as an immediate ("#_v",
// "#_v+1", "#high(_v)"), which may let a pointer read it later.
bool names_address(const LineNode& line, std::string_view symbol) {
  if ((line.uses & MASK_IMMEDIATE) == 0 || symbol.empty()) return false;
  std::string_view text = line.text;
  for (std::size_t at = text.find(symbol); at != std::string_view::npos; at = text.find(symbol, at + 1)) {
    const char before = at == 0 ? '\0' : text[at - 1];
    const std::size_t end = at + symbol.size();
    const char after = end < text.size() ? text[end] : '\0';
    if ((before == '#' || before == '(') && (after == '\0' || after == ')' || after == '+' || after == '-'))
      return true;
  }
  return false;
}

// After the release "addw sp,#n" that frees a stack slot: whether the
// function returns with nothing between that could read the freed bytes.
bool returns_after_release(Optimizer& optimizer, LineNode* release) {
  for (LineNode* q = optimizer.next_in_flow(release, 0); q != nullptr; q = optimizer.next_in_flow(q, 0)) {
    if (q->row() == ROW_RET || q->row() == ROW_RETF) return true;
    if (is_call(*q) || ((q->uses | q->defs) & (MASK_SP | MASK_MEMORY | MASK_FLOW | MASK_END))) return false;
  }
  return false;
}

// Whether the end-of-flow line leaves the function whose static frame
// holds destination: its operand names neither that function nor its
// "R" entry. A jump through a register ("jp (x)" of a switch table) may
// land anywhere in the function, which may read the slot again.
bool static_frame_left(std::string_view destination, const LineNode& end) {
  const std::size_t frame = destination.find("$L");
  if (frame == std::string_view::npos) return false;
  const std::string_view function = destination.substr(0, frame);
  const std::string_view target = first_operand(end);
  if (target.starts_with('(') || target.starts_with('[')) return false;
  return target != function && !(target.size() == function.size() + 1 && target.starts_with('R') &&
                                 target.substr(1) == function);
}

}  // namespace

// A store into memory that is written again before anything may read it,
// or into a stack slot that the function releases before it returns.
bool rule_s2(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  const std::uint32_t reg = stored_register(*x);
  if (reg == 0 || x->row() == ROW_LDF || std::string_view(x->text).substr(0, 2).find('[') != std::string_view::npos)
    return false;
  std::string_view destination = first_operand(*x);
  const int width = width_of(*x);
  const std::int32_t ofst = optimizer.ofst_value;
  const std::uint32_t index = index_registers(destination);   // what the destination's address depends on
  const bool pseudo = destination.starts_with("c_") || destination.starts_with("d_");
  const std::string_view symbol = operand_symbol(destination);
  bool dead = false;
  // Forward along the one path: jumps followed, labels passed; the walk
  // ends at whatever may read the destination or leave the path. One
  // conditional branch may be pending: the walk goes on along its fall
  // path, and the branch is dropped where its label is reached, from where
  // both paths go on together.
  LineNode* pending = nullptr;
  bool label_passed = false;      // other paths may have joined since X
  bool register_intact = true;    // nothing wrote the stored register since X
  bool kept_at_branch = false;    // ... up to the pending branch
  bool flags_written = false;     // a line since X wrote N or Z
  bool flags_kept_at_branch = false;
  for (LineNode* p = optimizer.next_in_flow(x, Optimizer::FLOW_RETURN_LABEL); p != nullptr && p != x;
       p = optimizer.next_in_flow(p, Optimizer::FLOW_RETURN_LABEL)) {
    if (p->is_label()) {
      if (pending != nullptr && p == pending->link) pending = nullptr;
      label_passed = true;
      continue;
    }
    if (covers(*p, destination, width, ofst)) {
      if (pending == nullptr) {
        dead = true;   // written again, nothing read the first
        break;
      }
      // The same store on the fall path, right before the branch's label,
      // which nothing else enters: moved after the label, it serves the
      // taken path too, where the register still holds what X stored.
      LineNode* after = p->next;
      while (after != nullptr && after->is_text() && !after->hand_jump) after = after->next;
      LineNode* label = pending->link;
      if (p->row() == x->row() && p->text == x->text && !p->keep() && !label_passed && kept_at_branch &&
          after == label && label->refs != nullptr && label->refs->count() == 1 &&
          (flags_kept_at_branch || optimizer.registers_dead_after(label, p->defs & MASK_FLAGS))) {
        optimizer.move_line_after(p, label);
        dead = true;
      }
      break;
    }
    if (p->defs & index) {
      // The slot is released, and the function returns at once. A slot
      // whose address the function computes may still be read through a
      // pointer: such stores stay.
      std::optional<std::int32_t> released = immediate_value(second_operand(*p));
      std::optional<std::int32_t> slot = stack_slot(destination, ofst);
      dead = pending == nullptr && (index == MASK_SP) && p->row() == ROW_ADDW &&
             register_operand_mask(first_operand(*p)) == MASK_SP && released && slot && *slot >= 1 &&
             *slot + width - 1 <= *released && !stack_address_taken(optimizer) && returns_after_release(optimizer, p);
      break;
    }
    if (p->is_conditional_branch() && pending == nullptr && p->link != nullptr && !may_read(*p, destination, width, ofst)) {
      pending = p;
      kept_at_branch = register_intact;
      flags_kept_at_branch = !flags_written;
      continue;
    }
    if (p->defs & MASK_END) {
      // A slot of a static frame ("_f$L+2") is dead once the function
      // returns or jumps away, unless the jump enters the frame's own
      // function again.
      dead = pending == nullptr && index == 0 && !p->text.starts_with('c') && static_frame_left(destination, *p);
      break;
    }
    if (may_read(*p, destination, width, ofst) || (p->uses & MASK_FLOW)) break;
    // The pseudo registers are read by run-time routines that a text names.
    if (pseudo && (p->text.find("c_") != std::string::npos || p->text.find("d_") != std::string::npos)) break;
    if (names_address(*p, symbol)) break;
    if (std::string_view(p->text).substr(0, 4).find('[') != std::string_view::npos) break;
    if (p->opcode().operand_class == CLASS_MODIFY && (p->defs & MASK_MEMORY) && (p->defs & MASK_FLAGS) == 0) break;
    if ((p->defs & MASK_SP) && (p->uses & MASK_SP) == 0) break;
    if (p->defs & reg) register_intact = false;
    if (p->defs & NZ) flags_written = true;
  }
  if (!dead) return false;
  LineNode* before = optimizer.previous_in_flow(x, false);
  if (dead_after(optimizer, x, x->defs & MASK_FLAGS)) {
    destroy(optimizer, x);
    optimizer.delete_dead_predecessors(before);
  } else {
    std::string r(register_letter(reg));
    call.cursor = replace(optimizer, x, reg == MASK_A ? "tnz a" : "tnzw " + r);
  }
  return true;
}

// An operation on memory that A holds (loaded from or stored into it just
// before): done on A where A is loaded from that memory again, and stored.
bool rule_p0(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (x->row() == ROW_CLR || x->width != 0 || (x->defs & MASK_MEMORY) == 0) return false;
  std::string_view m = x->text;
  // m may be reached through X or Y, or be a stack slot, as long as the
  // register or SP keeps its value up to the reload; never through A.
  const std::uint32_t index = index_registers(m) | (on_stack(m) ? MASK_SP : 0);
  if (m.find('[') != std::string_view::npos || (x->uses & MASK_A)) return false;
  LineNode* p = previous_straight(x);
  if (p == nullptr || p->row() != ROW_LD || p->keep() ||
      (p->text != "a," + std::string(m) && p->text != std::string(m) + ",a"))
    return false;
  // Up to A's next writer nothing may read or write the memory or the
  // flags, or leave the path; jumps are followed only into code that
  // nothing else enters, where A still holds what P left.
  for (LineNode* q = next_on_path(optimizer, x, false); q != nullptr && !q->is_label();
       q = next_on_path(optimizer, q, false)) {
    if (q->is_unconditional_branch()) continue;
    // The flags of the operation move to the reload: nothing between may
    // read them, nor write those that the store after the reload leaves.
    if (is_call(*q) || ((q->uses & (MASK_FLAGS | MASK_FLOW)) && (q->defs & MASK_A) == 0) ||
        ((q->defs & MASK_FLAGS & ~NZ) && (q->defs & MASK_A) == 0))
      return false;
    if (q->defs & MASK_A) {
      if (q->keep() || q->row() != ROW_LD || q->text != "a," + std::string(m)) return false;
      LineNode* at = insert_after(optimizer, q, std::string(x->mnemonic()) + " a");
      insert_after(optimizer, at, "ld " + std::string(m) + ",a");
      optimizer.delete_line(q);
      ++optimizer.modifications;
      optimizer.delete_line(x);
      return true;
    }
    if ((q->uses & MASK_MEMORY) || (q->defs & index)) return false;
    if (may_write(*q, m, 1, optimizer.ofst_value)) return false;
    if ((q->defs & (MASK_END | MASK_LABEL_BRANCH | MASK_SP)) || (q->uses & MASK_SP)) return false;
  }
  return false;
}

// Copies through memory (late): a word that X or Y holds and memory holds
// too. A later load of it into Y becomes a copy from X; a later store of
// the same register into it stores what is there already.
bool rule_l3(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (x->row() != ROW_LDW) return false;
  std::uint32_t reg = loaded_register(*x) != 0 ? loaded_register(*x) : stored_register(*x);
  if (reg != MASK_X && reg != MASK_Y) return false;
  const bool load = loaded_register(*x) != 0;
  std::string_view m = load ? second_operand(*x) : first_operand(*x);
  if (register_operand_mask(m) != 0 || m.starts_with('#') || through_pointer(m) || (load && (x->uses & reg)))
    return false;
  const std::string b = load ? x->text : swap_operands(x->text);   // "x,m"
  const std::uint32_t index = (x->uses & MASK_SP);
  for (LineNode* p = next_straight(optimizer, x); p != nullptr; p = next_straight(optimizer, p)) {
    if (reg == MASK_X && p->row() == ROW_LDW && p->text == "y," + std::string(m) && !p->keep()) {
      if (!dead_after(optimizer, p, p->defs & MASK_FLAGS)) break;
      call.cursor = replace(optimizer, p, "ldw y,x");
      return true;
    }
    if (p->row() == ROW_LDW && p->text == std::string(m) + "," + std::string(register_letter(reg)) && !p->keep()) {
      // The store writes what the memory holds already.
      if (dead_after(optimizer, p, p->defs & MASK_FLAGS))
        destroy(optimizer, p);
      else
        replace(optimizer, p, "tnzw " + std::string(register_letter(reg)));
      return true;
    }
    if (is_call(*p) || (p->defs & (reg | index | MASK_FLOW | MASK_END | MASK_LABEL_BRANCH)) || (p->uses & MASK_FLOW) ||
        may_write(*p, m, 2, optimizer.ofst_value))
      break;
  }
  if (!load || !dead_after(optimizer, x, x->defs & MASK_FLAGS)) return false;
  // Back along the one path: the other index register was copied from the
  // register just stored into the memory, and neither has changed since.
  const std::uint32_t other = reg == MASK_X ? MASK_Y : MASK_X;
  optimizer.reset_path_walk();
  optimizer.path_guard = true;
  for (LineNode* p = previous_in_path(optimizer, x); p != nullptr; p = previous_in_path(optimizer, p)) {
    if (p->defs & other) {
      if (p->row() != ROW_LDW || ((p->uses | p->defs) & (MASK_MEMORY | MASK_SP | MASK_IMMEDIATE)) ||
          register_operand_mask(first_operand(*p)) != other)
        return false;
      LineNode* store = previous_straight(p);
      if (store == nullptr || store->row() != ROW_LDW || store->text != std::string(m) + "," + std::string(second_operand(*p)))
        return false;
      call.cursor = replace(optimizer, x, "ldw " + std::string(register_letter(reg)) + "," +
                                              std::string(register_letter(other)));
      return true;
    }
    if (is_call(*p) || (p->defs & (index | MASK_END)) || may_write(*p, m, 2, optimizer.ofst_value)) return false;
  }
  return false;
}


// A word loaded and shifted again as it was just before: the register holds
// the shifted word still.
bool rule_s0(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t reg = register_operand_mask(x->text);
  if (x->row() != ROW_SLLW || (reg != MASK_X && reg != MASK_Y)) return false;
  LineNode* p = previous_straight(x);
  if (p == nullptr || p->row() != ROW_LDW || p->keep() || register_operand_mask(first_operand(*p)) != reg ||
      (p->uses & (MASK_MEMORY | reg)) != MASK_MEMORY)
    return false;
  std::string_view m = second_operand(*p);
  if (through_pointer(m) || !dead_after(optimizer, x, x->defs & MASK_FLAGS)) return false;
  const std::uint32_t index = p->uses & (MASK_X | MASK_Y | MASK_SP);
  const std::string stored = swap_operands(p->text);
  optimizer.path_guard = true;
  bool shifted = false;
  for (LineNode* q = previous_in_path(optimizer, p); q != nullptr; q = previous_in_path(optimizer, q)) {
    if (!shifted) {
      if (q->row() == x->row() && q->text == x->text) {
        shifted = true;
        continue;
      }
    } else if (q->row() == ROW_LDW && (q->text == p->text || q->text == stored)) {
      destroy(optimizer, p);
      destroy(optimizer, x);
      return true;
    }
    if (is_call(*q) || (q->defs & (reg | index)) || may_write(*q, m, 2, optimizer.ofst_value)) return false;
  }
  return false;
}


// Stores into the pseudo registers c_x and c_y: an unrelated load of A
// before one goes after it; one that stores what the pseudo register holds
// already goes.
bool rule_l4(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if ((x->row() != ROW_LD && x->row() != ROW_LDW) || (x->defs & (MASK_C_X | MASK_C_Y)) == 0) return false;
  const std::uint32_t r = stored_register(*x);
  std::string_view destination = first_operand(*x);
  if (r == 0 || through_pointer(destination)) return false;
  const int width = width_of(*x);
  const std::int32_t ofst = optimizer.ofst_value;
  LineNode* p = previous_straight(x);
  if (p == nullptr) return false;
  const std::uint32_t flags_both = p->defs & x->defs & MASK_FLAGS;
  if ((p->defs & MASK_A) && r != MASK_A && ((p->uses | p->defs) & r) == 0 && (p->defs & MASK_SP) == 0 &&
      !operands_overlap(p->text, x->text) && !p->keep() && !is_call(*p) &&
      (p->defs & (MASK_LABEL_BRANCH | MASK_END | MASK_C_X | MASK_C_Y)) == 0 && (p->uses & x->defs & MASK_FLAGS) == 0 &&
      !may_read(*p, destination, width, ofst) && !may_write(*p, destination, width, ofst) &&
      dead_after(optimizer, x, flags_both)) {
    optimizer.move_line_after(p, x);
    return true;
  }
  if (p->keep()) return false;
  if (!(p->row() == x->row() && loaded_register(*p) == r)) {
    // The same store earlier, with the register and the pseudo register
    // unchanged since.
    if (p->defs & r) return false;
    bool flags_between = false;
    optimizer.path_guard = true;
    for (LineNode* q = previous_in_path(optimizer, x); q != nullptr; q = previous_in_path(optimizer, q)) {
      if (q->row() == x->row() && q->text == x->text) {
        if (flags_between && !dead_after(optimizer, x, x->defs & MASK_FLAGS)) return false;
        destroy(optimizer, x);
        return true;
      }
      if ((q->defs & r) || is_call(*q) || (q->defs & (MASK_C_X | MASK_C_Y | MASK_END)) ||
          may_write(*q, destination, width, ofst))
        return false;
      if (q->defs & MASK_FLAGS) flags_between = true;
    }
    return false;
  }
  // P loads the register from s: find the same load and store of s into
  // the pseudo register earlier, with s and the pseudo register unchanged.
  std::string_view source = second_operand(*p);
  // A load that reads its own register ("ldw x,(x)") is taken only with a
  // pointer that a load from the stack gave, the same both times (below).
  if (!is_memory_operand(source)) return false;
  const std::uint32_t p_index = index_registers(source) & (MASK_X | MASK_Y);
  bool watch_sp = (p->uses & MASK_SP) != 0;
  LineNode* index_load = nullptr;   // the load from the stack that gave P's pointer
  std::optional<std::string> slot;
  LineNode* z = nullptr;
  optimizer.path_guard = true;
  for (LineNode* q = previous_in_path(optimizer, p); q != nullptr; q = previous_in_path(optimizer, q)) {
    if (q->row() == x->row() && (q->defs & MASK_MEMORY) && operands_overlap(q->text, x->text)) {
      z = q;
      break;
    }
    if (is_call(*q) || (q->defs & (MASK_C_X | MASK_C_Y | MASK_END))) return false;
    if (may_write(*q, destination, width, ofst) || may_write(*q, source, width_of(*p), ofst)) return false;
    if (slot && may_write(*q, *slot, 2, ofst)) return false;
    if (watch_sp && (q->defs & MASK_SP)) return false;
    if (q->defs & p_index) {
      if (index_load == nullptr && !q->keep() && q->row() == x->row() && loaded_register(*q) == (q->defs & p_index) &&
          on_stack(second_operand(*q))) {
        index_load = q;
        slot = std::string(second_operand(*q));
        watch_sp = true;
        continue;
      }
      return false;
    }
  }
  if (z == nullptr || first_operand(*z) != destination) return false;
  LineNode* z1 = previous_straight(z);
  if (z1 == nullptr || z1->keep() || z1->row() != p->row() || z1->text != std::string(register_letter(stored_register(*z))) + "," + std::string(source))
    return false;
  if (index_load != nullptr || (z1->defs & p_index)) {
    // The pointer must come from the same slot both times.
    LineNode* z2 = previous_straight(z1);
    if (index_load == nullptr || z2 == nullptr || z2->text != index_load->text || z2->row() != index_load->row())
      return false;
  } else if (p->uses & r) {
    return false;
  }
  const bool p_dead = dead_after(optimizer, x, (p->defs & (REGISTER_BITS | MASK_FLAGS)));
  destroy(optimizer, x);
  if (p_dead) destroy(optimizer, p);
  return true;
}

// A store of X or Y into the pseudo register, moved up to right after the
// line that gave the register its value.
bool rule_m5(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t reg = 0;
  if (x->text == "c_x+1,x")
    reg = MASK_X;
  else if (x->text == "c_y+1,y")
    reg = MASK_Y;
  if (reg == 0 || (x->row() != ROW_LD && x->row() != ROW_LDW) || !dead_after(optimizer, x, x->defs & MASK_FLAGS))
    return false;
  std::string_view destination = first_operand(*x);
  const std::string pointer = "[" + x->text.substr(0, 3);
  const std::int32_t ofst = optimizer.ofst_value;
  LineNode* previous = previous_straight(x);
  LineNode* w = previous;
  for (; w != nullptr; w = previous_straight(w)) {
    if (w->defs & reg) break;
    // Nothing between may read the register or touch the pseudo register.
    if ((w->uses & reg) || (w->defs & MASK_LABEL_BRANCH) || w->text.find(pointer) != std::string::npos ||
        is_call(*w) || ((w->uses | w->defs) & (MASK_C_X | MASK_C_Y)) || may_read(*w, destination, 2, ofst) ||
        may_write(*w, destination, 2, ofst))
      return false;
  }
  if (w == nullptr || w == previous || ((w->uses & reg) && (w->uses & MASK_MEMORY) == 0) ||
      (w->defs & (MASK_LABEL_BRANCH | MASK_END)) || !dead_after(optimizer, w, w->defs & MASK_FLAGS))
    return false;
  optimizer.move_line_after(x, w);
  return true;
}

}  // namespace optimizer
