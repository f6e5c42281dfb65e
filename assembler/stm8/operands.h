// Reading one instruction operand into an addressing mode.
#pragma once

#include <cstdint>

#include "assembler/expression_value.h"

namespace assembler {
struct Assembler;
}

namespace assembler::stm8 {

struct Operand {
  std::uint8_t mode = 0;  // mode::*; NONE when absent, BAD after an error
  // The address, immediate value or offset; for an indexed operand without
  // an offset, absolute 0.
  ExpressionValue value;
};

// Reads the operand at the scan position: a register, "#" and an
// expression, an indexed or indirect form in parentheses or brackets, or
// an address. Absolute addresses pick the shortest mode they fit.
Operand parse_operand(Assembler& assembler);

}  // namespace assembler::stm8
