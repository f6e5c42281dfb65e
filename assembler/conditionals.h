// Conditional assembly: the stack of open if/else blocks. Code is assembled
// when the stack is empty or its top is on. An if met inside skipped code is
// not evaluated; it only tracks the nesting, and it and its else stay off.
#pragma once

#include <cstdint>
#include <vector>

namespace assembler {

struct Assembler;

enum class ConditionalKind : std::uint8_t {
  If,           // evaluated: on when the condition held
  SkippedIf,    // met in skipped code: off
  Else,         // else of an evaluated if: the condition reversed
  SkippedElse,  // else of a skipped if: off
};

struct Conditional {
  ConditionalKind kind;
  bool on;
};

struct ConditionalStack {
  std::vector<Conditional> entries;
  bool assembling() const { return entries.empty() || entries.back().on; }
};

// True outside skipped conditional code.
bool is_assembling(const Assembler& assembler);

// if family (value: the test), else, endif.
void directive_if(Assembler& assembler, std::uint8_t value);
void directive_else(Assembler& assembler);
void directive_endif(Assembler& assembler);

// At the end of a pass: "unclosed if" for an open conditional; the stack is
// emptied.
void close_conditionals(Assembler& assembler);
// At the end of an expansion: back to the depth at its start, "bad if/endif
// balance" when that depth is no longer on the stack.
void restore_conditional_depth(Assembler& assembler, std::size_t depth);

}  // namespace assembler
