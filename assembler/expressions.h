// Expressions: a value with its relocation kind, read from tokens by
// precedence climbing over the binary operators.
//
// Arithmetic is 32-bit and wraps. A relocatable value may only be moved by
// an absolute amount, or subtracted from another of its section to give an
// absolute distance; anything else is "bad relocatable expression". Errors
// are latched and the evaluation goes on with the values it has.
#pragma once

#include <cstdint>

#include "assembler/expression_value.h"

namespace assembler {

struct Assembler;

ExpressionValue parse_expression(Assembler& assembler);

// The value of one term for the funa directive: a "$", "@" or "%"
// constant, a number, a symbol's value or "*"; else "syntax error" and 0.
std::int32_t funa_helper(Assembler& assembler);

}  // namespace assembler
