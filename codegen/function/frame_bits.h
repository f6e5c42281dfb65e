// Bit objects in the stack frame. A _Bool local that the parser gives a
// byte of its own (a bit object, whose operand names no bit number) may
// live in the frame, but the processor's bit instructions (bset, bres,
// bcpl, bccm, btjt, btjf and the btst macro) have no stack addressing. Code
// selection writes them as for any bit object; when a statement's fragment
// is closed, each such instruction on a stack slot is replaced by byte
// instructions on the slot that use no register.
//
// The slot then holds 0 or 1: every writer below stores one of those two
// values, and every test reads the whole byte.
//   bres s        clr s
//   bset s        clr s; inc s
//   bcpl s        dec s; neg s            (1 - s)
//   bccm s        clr s; rlc s            (clr keeps the carry)
//   btst s        neg s; neg s            (the carry is set when s is not 0)
//   btjt s,l      tnz s; jrne l
//   btjf s,l      tnz s; jreq l
// No replacement is longer than the instruction it replaces, so size
// estimates made for the layout stay upper bounds. The condition codes
// differ from the bit instructions' (which keep them) except for the carry
// of btst; nothing selected after a bit store reads them.
#pragma once

#include <string>
#include <string_view>

namespace codegen {

// The formatter text with the bit instructions on stack slots replaced;
// verbatim parts and bit instructions that name a bit number are kept.
std::string replace_frame_bit_instructions(std::string_view text);

}  // namespace codegen
