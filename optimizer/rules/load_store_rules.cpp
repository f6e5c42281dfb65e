// Rules on loads and stores: loads of known values, dead and redundant
// loads, dead stores, clears, mov and byte copies through A, constants
// stepped in a register.
//
// Memory is compared by operand text. Two direct operands of different
// names are different objects; an operand reached through an index
// register or a pointer ("(x)", "(2,y)", "[p.w]") may be any object whose
// address a register may hold, and a call may write any object: a walk that
// meets one of them where the value of memory matters ends there.
#include <string>

#include "optimizer/operand_text.h"
#include "optimizer/rules/rule_support.h"
#include "optimizer/rules/rules.h"
#include "support/options.h"

namespace optimizer {

using namespace rules;

namespace {


constexpr std::uint32_t NZ = MASK_N | MASK_Z;
// What a load may write and still be deleted when nobody reads it.
constexpr std::uint32_t VALUE_BITS = MASK_A | MASK_X | MASK_Y | MASK_FLAGS;

// The register (A, X or Y) that a load of a register writes: its first
// operand. 0 for other lines.
std::uint32_t loaded_register(const LineNode& line) {
  if (line.row() != ROW_LD && line.row() != ROW_LDW && line.row() != ROW_LDF) return 0;
  if (line.defs & MASK_MEMORY) return 0;
  std::uint32_t reg = register_operand_mask(first_operand(line));
  return (reg == MASK_A || reg == MASK_X || reg == MASK_Y) ? reg : 0;
}

// A load of a register from an immediate or memory.
bool is_value_load(const LineNode& line) {
  return loaded_register(line) != 0 && (line.uses & (MASK_IMMEDIATE | MASK_MEMORY)) != 0;
}

// A store of a register into memory: "ld m,a", "ldw m,x".
std::uint32_t stored_register(const LineNode& line) {
  if ((line.row() != ROW_LD && line.row() != ROW_LDW && line.row() != ROW_LDF) || (line.defs & MASK_MEMORY) == 0)
    return 0;
  std::uint32_t reg = register_operand_mask(second_operand(line));
  return (reg == MASK_A || reg == MASK_X || reg == MASK_Y) ? reg : 0;
}

bool is_call(const LineNode& line) {
  return line.is_bare_call() || (line.opcode().operand_class == CLASS_JUMP && (line.defs & MASK_SP) != 0) ||
         (line.defs & MASK_ROUTINE) != 0;
}

// A memory operand reached through an index register or a pointer.
bool through_pointer(std::string_view operand) {
  if (operand.find('[') != std::string_view::npos) return true;
  if (!operand.starts_with('(')) return false;
  std::size_t comma = operand.rfind(',');
  std::string_view index = operand.substr(comma == std::string_view::npos ? 1 : comma + 1);
  if (index.ends_with(')')) index.remove_suffix(1);
  return (register_operand_mask(index) & (MASK_X | MASK_Y)) != 0;
}

bool on_stack(std::string_view operand) {
  return operand.starts_with('(') && (operand.ends_with(",sp)") || operand.ends_with(",SP)"));
}

// Whether two memory operands, of width1 and width2 bytes, may overlap.
bool may_overlap(std::string_view operand1, int width1, std::string_view operand2, int width2) {
  if (through_pointer(operand1) || through_pointer(operand2)) return true;
  if (on_stack(operand1) != on_stack(operand2)) return false;
  return compare_operand_offsets(operand1, width1, operand2, width2) != OFFSETS_APART;
}

// The memory operands that a line writes: none, one or (exg) two.
struct Written {
  std::string_view operands[2];
  int count = 0;
  bool unknown = false;   // a call, or memory written where the text does not say
};

Written memory_written(const LineNode& line) {
  Written w;
  if (is_call(line)) {
    w.unknown = true;
    return w;
  }
  if ((line.defs & MASK_MEMORY) == 0) return w;
  switch (line.opcode().operand_class) {
    case CLASS_EXCHANGE:
      w.operands[w.count++] = first_operand(line);
      w.operands[w.count++] = second_operand(line);
      break;
    case CLASS_LOAD:
    case CLASS_MODIFY:
    case CLASS_WRITE:
      w.operands[w.count++] = first_operand(line);
      break;
    default:
      w.unknown = true;
  }
  return w;
}

int width_of(const LineNode& line) { return line.width ? 2 : 1; }

// Whether a line may write the memory operand m of width bytes.
bool may_write(const LineNode& line, std::string_view m, int width) {
  Written w = memory_written(line);
  if (w.unknown) return true;
  for (int i = 0; i < w.count; ++i) {
    std::string_view operand = w.operands[i];
    if (register_operand_mask(operand) != 0 || operand.starts_with('#')) continue;
    if (may_overlap(operand, width_of(line), m, width)) return true;
  }
  return false;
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

namespace {

// The end of a backward walk of rule L1: what it found on one path.
enum class PathEnd { same_value, unknown };

}  // namespace

// Dead loads, and loads of a value that the register holds on every path.
bool rule_l1(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  if (!is_value_load(*x)) return false;
  std::uint32_t reg = loaded_register(*x);
  const std::uint32_t writes = x->defs & VALUE_BITS;
  auto delete_if_dead = [&] {
    if (!dead_after(optimizer, x, writes)) return false;
    LineNode* before = optimizer.previous_in_flow(x, false);
    destroy(optimizer, x);
    optimizer.delete_dead_predecessors(before);
    return true;
  };
  if (x->uses & reg) return delete_if_dead();
  const std::uint32_t src = source_registers(*x);
  std::string_view source = second_operand(*x);
  const bool memory = (x->uses & MASK_MEMORY) != 0;
  const int width = width_of(*x);
  const std::string stored = swap_operands(x->text);
  // With the flags live, only a same load or store just before X (nothing
  // writing the flags between) leaves them as X would.
  LineNode* flag_source = nullptr;
  if (!dead_after(optimizer, x, x->defs & MASK_FLAGS)) {
    optimizer.path_guard = true;
    for (LineNode* p = previous_in_path(optimizer, x); p != nullptr; p = previous_in_path(optimizer, p)) {
      if (p->row() == x->row() && (p->text == x->text || p->text == stored)) {
        flag_source = p;
        break;
      }
      if (p->defs & (writes | src | MASK_FLAGS)) break;
    }
    if (flag_source == nullptr) return false;
    optimizer.reset_path_walk();
  }
  // Every path back must reach the same load, or a store of the register
  // into the source, with neither the register nor the source changed since.
  optimizer.pop_pending_path(true);
  optimizer.path_guard = true;
  LineNode* p = optimizer.previous_in_flow(x, true);
  for (int steps = 0; p != nullptr && steps < 100000; ++steps) {
    bool same = p->row() == x->row() && !p->keep() && (p->text == x->text || (memory && p->text == stored));
    if (same && (flag_source == nullptr || p == flag_source)) {
      if (optimizer.pending_mask == 0) {
        destroy(optimizer, x);
        return true;
      }
      p = optimizer.pop_pending_path(false);
      continue;
    }
    if (is_call(*p) || (p->defs & (src | reg)) || (p->defs & MASK_END)) break;
    if (memory && may_write(*p, source, width)) break;
    p = optimizer.previous_in_flow(p, true);
  }
  optimizer.pop_pending_path(true);
  return delete_if_dead();
}

// A clear of a register that holds zero already.
bool rule_c0(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t reg = register_operand_mask(x->text);
  if (reg != MASK_A && reg != MASK_X && reg != MASK_Y) return false;
  optimizer.path_guard = true;
  for (LineNode* p = previous_in_path(optimizer, x); p != nullptr && dead_after(optimizer, x, NZ);
       p = previous_in_path(optimizer, p)) {
    if ((p->defs & reg) == 0) continue;
    if (p->row() != x->row() || p->text != x->text) break;
    destroy(optimizer, x);
    return true;
  }
  // Forward, on the straight path: the first line that reads the cleared
  // register or its flags.
  bool flags_written = false;
  for (LineNode* p = next_straight(optimizer, x); p != nullptr; p = next_straight(optimizer, p)) {
    if ((p->uses & (reg | NZ | MASK_FLOW)) == 0) {
      if (p->defs & reg) return false;
      if (p->defs & NZ) flags_written = true;
      if (is_call(*p) || (p->defs & (MASK_END | MASK_LABEL_BRANCH))) return false;
      continue;
    }
    if (p->keep() || (p->uses & (NZ | MASK_FLOW))) return false;
    std::string_view operand = second_operand(*p);
    if (reg == MASK_A && register_operand_mask(first_operand(*p)) == MASK_A && (p->uses & MASK_A) &&
        (p->uses & REGISTER_BITS & ~MASK_A) == 0) {
      if (p->row() == ROW_OR) {   // 0 | m is m, with the flags of m
        replace(optimizer, p, "ld a," + std::string(operand));
        destroy(optimizer, x);
        return true;
      }
      if (p->row() == ROW_AND && (!flags_written || dead_after(optimizer, p, NZ))) {   // 0 & m is 0
        destroy(optimizer, p);
        return true;
      }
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
      !may_overlap(second_operand(*y), 1, destination, 1)) {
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

// The offset of a stack slot, "(3,sp)" or "(OFST-2,sp)", or nothing.
std::optional<std::int32_t> stack_slot(std::string_view operand, std::int32_t ofst) {
  if (!on_stack(operand) || operand.size() < 6) return std::nullopt;
  std::string_view inside = operand.substr(1, operand.size() - 5);
  std::int32_t base = 0;
  if (inside.starts_with("OFST")) {
    base = ofst;
    inside.remove_prefix(4);
    if (inside.empty()) return base;
    if (inside[0] != '+' && inside[0] != '-') return std::nullopt;
  }
  bool negative = !inside.empty() && inside[0] == '-';
  if (!inside.empty() && (inside[0] == '+' || inside[0] == '-')) inside.remove_prefix(1);
  std::int32_t value = 0;
  if (inside.empty() || support::parse_number(inside, value) != inside.size()) return std::nullopt;
  return base + (negative ? -value : value);
}

// Whether the function computes the address of a stack slot anywhere
// ("ldw x,sp"): a pointer may then read a slot after any line.
bool stack_address_taken(const Optimizer& optimizer) {
  for (const LineNode* line = optimizer.chunk.head(); line != nullptr; line = line->next)
    if (line->is_instruction() && line->row() == ROW_LDW && (line->uses & MASK_SP) &&
        ((line->uses | line->defs) & MASK_MEMORY) == 0)
      return true;
  return false;
}

}  // namespace

// A store into memory that is written again before anything reads it, or
// into a stack slot that the function releases before it returns.
bool rule_s2(Optimizer& optimizer, RuleCall& call) {
  LineNode* x = call.line;
  std::uint32_t reg = stored_register(*x);
  if (reg == 0 || x->row() == ROW_LDF) return false;
  std::string_view destination = first_operand(*x);
  if (through_pointer(destination) || destination.starts_with("c_")) return false;
  const int width = width_of(*x);
  const std::uint32_t index = x->uses & MASK_SP;   // a stack slot moves with SP
  bool dead = false;
  // Forward along the one path: jumps followed, labels passed; a
  // conditional branch ends the walk.
  for (LineNode* p = optimizer.next_in_flow(x, 0); p != nullptr; p = optimizer.next_in_flow(p, 0)) {
    if (p->row() == x->row() && p->text == x->text) {
      dead = true;   // the same store again, nothing read the first
      break;
    }
    if (index && p->row() == ROW_ADDW && register_operand_mask(first_operand(*p)) == MASK_SP) {
      // The slot is released, and the function returns at once.
      std::optional<std::int32_t> released = immediate_value(second_operand(*p));
      std::optional<std::int32_t> slot = stack_slot(destination, optimizer.ofst_value);
      LineNode* r = optimizer.next_in_flow(p, Optimizer::FLOW_STOP_AT_LABEL);
      dead = released && slot && *slot >= 1 && *slot + width - 1 <= *released && r != nullptr &&
             (r->row() == ROW_RET || r->row() == ROW_RETF) && !stack_address_taken(optimizer);
      break;
    }
    if (is_call(*p) || (p->defs & (index | MASK_END)) || (p->uses & MASK_FLOW)) break;
    if (p->is_branch()) continue;   // an unconditional jump, followed
    // A later store that covers the destination whole.
    if (stored_register(*p) != 0 && width_of(*p) >= width && first_operand(*p) == destination) {
      dead = true;
      break;
    }
    // Anything that may read the destination keeps the store.
    if (p->uses & MASK_MEMORY) {
      if (through_pointer(p->text) || p->text.find('[') != std::string::npos) break;
      bool reads = false;
      for (std::string_view operand : {first_operand(*p), second_operand(*p)})
        if (!operand.empty() && register_operand_mask(operand) == 0 && !operand.starts_with('#') &&
            may_overlap(operand, width_of(*p), destination, width))
          reads = true;
      if (reads) break;
    }
    if (p->keep() && (p->uses & MASK_MEMORY)) break;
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
  if (through_pointer(m) || on_stack(m)) return false;
  LineNode* p = previous_straight(x);
  if (p == nullptr || p->row() != ROW_LD ||
      (p->text != "a," + std::string(m) && p->text != std::string(m) + ",a"))
    return false;
  // Up to A's next writer nothing may read or write the memory or the
  // flags, or leave the straight path.
  for (LineNode* q = next_straight(optimizer, x); q != nullptr; q = next_straight(optimizer, q)) {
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
    if (q->uses & MASK_MEMORY) return false;
    if ((q->defs & MASK_MEMORY) && may_write(*q, m, 1)) return false;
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
      if (!dead_after(optimizer, p, p->defs & MASK_FLAGS)) return false;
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
    if (is_call(*p) || (p->defs & (reg | index | MASK_FLOW | MASK_END | MASK_LABEL_BRANCH)) || (p->uses & MASK_FLOW))
      return false;
    if (may_write(*p, m, 2)) return false;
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
    if (is_call(*q) || (q->defs & (reg | index)) || may_write(*q, m, 2)) return false;
  }
  return false;
}

}  // namespace optimizer
