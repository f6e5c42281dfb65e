// Which memory a line may read or write, for the rules that keep a value of
// memory in mind along a walk (redundant loads, dead stores, stores into
// the pseudo registers).
//
// Memory is compared by operand text. Two direct operands of different
// names are different objects, and a direct name is never a stack slot.
// Stack slots ("(3,sp)", "(OFST-1,sp)") are compared by their offsets,
// which hold only while SP does not move: a walk that keeps a stack slot
// in mind ends at every writer of SP. An operand reached through an index
// register or a pointer ("(x)", "(2,y)", "[p.w]", "([p.w],x)") may be any
// object whose address a register or a pointer may hold, stack slots
// included, and a call (of a function or of a run-time routine) may read
// and write any object: against them every operand may overlap.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "optimizer/line.h"

namespace optimizer::rules {

// An operand reached through an index register or a pointer.
bool through_pointer(std::string_view operand);
// A stack slot: "(n,sp)".
bool on_stack(std::string_view operand);
// The offset from SP of a stack slot ("(3,sp)", "(OFST-2,sp)" with the
// frame's OFST value), or nothing when the text is no such slot.
std::optional<std::int32_t> stack_slot(std::string_view operand, std::int32_t ofst);
// An operand that names memory: not a register, not an immediate.
bool is_memory_operand(std::string_view operand);

// Whether two memory operands of width1 and width2 bytes may share a byte,
// at one value of SP and of the index registers.
bool may_overlap(std::string_view operand1, int width1, std::string_view operand2, int width2, std::int32_t ofst);

// A call of a function or of a run-time routine, or a trap: it may read and
// write any memory.
bool is_call(const LineNode& line);

// The bytes a line moves: 2 for a word instruction, else 1.
inline int width_of(const LineNode& line) { return line.width ? 2 : 1; }

// Whether the line may write, or read, the memory operand m of width bytes
// (a stack slot also through a push, a pop, a call or a return).
bool may_write(const LineNode& line, std::string_view m, int width, std::int32_t ofst);
bool may_read(const LineNode& line, std::string_view m, int width, std::int32_t ofst);

// The same questions by operand text alone, for rules that walk without
// following SP: a stack slot counts as unnamed memory.

// Whether a line reads or writes memory through a register or a pointer
// ("(x)", "(3,y)", "[p.w]", "([p.w],x)"): it may touch any object whose
// address a register or a pointer holds. Stack slots ("(n,sp)") count only
// with `stack`.
bool indexed_or_indirect(const LineNode& line, bool stack = false);

// A line that may read or write a place that its text does not name: an
// access through an index register, the stack or a pointer, or a call (no
// routine is known to leave memory alone).
bool may_touch_unnamed_memory(const LineNode& line);

// Whether a line may write the byte (width 1) or word (width 2) at
// `place`, an operand text: a write through a pointer, the stack or a call
// may write anything; a write by name counts when one of its operands is
// the place or lies next to it.
bool may_write_place(const LineNode& line, std::string_view place, int width);
// The same for a read or a write.
bool may_touch_place(const LineNode& line, std::string_view place, int width);

// The memory operand of a line that reads or writes memory by name: the
// operand that is neither a register nor an immediate ("_v" of "ld a,_v").
std::string_view memory_operand(const LineNode& line);

}  // namespace optimizer::rules
