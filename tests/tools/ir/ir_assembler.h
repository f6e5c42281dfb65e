// The test builder of intermediate code: turns a small text into the bytes of
// an intermediate-code file, so the code generator can be tested from
// hand-made input and the parser's bytes compared with these.
//
// It knows the byte values and layouts on its own and shares nothing with the
// shared format header or its writer: a fault there shows up as a difference
// here instead of being copied.
//
// The text, one record a line (a record continues over lines while a
// parenthesis is open); "#" or ";" at the start of a token begins a comment:
//
//   IR_HEADER target options config "tool" "version" "date" "option"...
//   IR_<record> fields...            every record by its constant name
//   byte n... / u16 n... / u32 n... / chars "text"     raw bytes
//
// Fields:
//   numbers      decimal, -decimal or 0x hex, checked against the width
//   texts        "..." with \\ \" \n \t \r \0 \xHH; the count is derived
//   names        -  (null)   @N (label N)   "text" (N = 0, F = 0)
//                obj"x" fn"f" dfn"f" sfn"f" (a symbol of that kind), then
//                optionally [far,abs,bit,n=N]; name"x"[f=F,n=N] for any F
//   types        char uchar int bits16(o,w) uint long bits32(o,w) ulong float
//                double ptr(space) fptr bits8(o,w) struct(size), each
//                optionally followed by @space (the own space word)
//   trees        (leaf TYPE NAME OFFSET CLASS CONTENTS), CLASS one of memory
//                result selector local param or a number; (OP TYPE operands)
//                with OP the operator's constant name in lower case without
//                IR_OP_ (add, assign, call_noargs, ...); (cond T test then else);
//                (asm T callee "text" args) and (asm_noargs T callee "text")
//   floats       a decimal number, inf, -inf, nan, or bits(0xHHHHHHHHHHHHHHHH)
//   IR_LABEL / IR_CASE_LABEL   label line [loop]
//   IR_CASE_RUN  first label...          (the count is derived)
//   IR_CASE_LIST value:label...          (the count is derived)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace irtest {

struct AssembleError {
  int line;
  std::string message;
};

// Throws AssembleError at the first fault of the text.
std::vector<std::uint8_t> assemble_ir(std::string_view text);

}  // namespace irtest
