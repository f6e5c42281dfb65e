// Code templates: the compact notation in which every selected instruction
// is written (the code table's rows, the move tables' rows and the texts the
// special handlers build), and its expansion into formatter text in the
// function's code buffer.
//
// A template is a string of letters. Upper-case letters are commands
// (mnemonics, operand modes, operands, labels, run-time calls, conditions);
// every other character (blanks, digits, lower-case letters, "#", ",", "(",
// ")", "[", "]", ".", ":", "+", "-", "~", "<", ">") is copied unchanged. A
// mnemonic letter writes only its control code; the separator before the
// operands belongs to the template (a blank, or the B or W letter).
//
//   A      exg; "Al"/"Ar" the texts " rlwa "/" rrwa "
//   B W    byte / word mode; write " " / "w " ("BB", "WW": the mode alone)
//   S H    upper-word mode; high-byte mode (upper-high right after S)
//   U V    byte adjustment +2 / +1, reset by the next operand
//   L R    the left / right operand in the current adjustment and mode
//   % G J  next operand with X and Y exchanged; one less / one more
//          indirection on the operand named next (kept on the operand)
//   Y      the extension byte of the next operand's register
//   { }    "#" and the lowest set bit of the next operand's value
//          ({: of its complement, which the operand keeps)
//   & O    the next operand's pointer into X or Y (O: X counts as free)
//   C M P E Q X     ldf ld push pop clr cp (P, E: push depth, by "w")
//   D1-5 F1-4 N1-4 Z1-4 DV DW   shifts, add sub inc dec, and bcp or xor,
//          tnz swap neg cpl, div divw
//   K      run-time call of the name that follows (to ";", "?" or end)
//   I      one immediate byte more in the size estimate
//   T      the template's label: "T:" defines it, "T::" defines it and
//          starts a new one, "T" refers to it;  $$ the end label
//   ;      instruction end (a "VL:" marker after a volatile operand)
//   ?c...?...?   condition letter c: the first text when it holds, else
//          the second (no nesting)
//   !      the code uses c_x;  " ... "  copied unchanged;  `  nothing
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codegen/trees/tree_node.h"

namespace codegen {

class Generator;

// Operand modes of the template letters B, W, S, H and S H.
enum class OperandMode : std::uint8_t {
  byte = 0,
  word = 1,
  upper_word = 2,
  high = 3,
  upper_high = 6,
};

// Expands a template for node (whose operands are node.left and
// node.right, in their result Locations) into the function's code buffer,
// and adds its size estimate. Returns false when a pointer load (& or O)
// fails; the caller rolls the text back. An empty template writes nothing.
bool expand_template(Generator& g, TreeNode& node, std::string_view code_template, RegisterSet free);

// The value of one condition letter of a template.
bool template_condition(Generator& g, TreeNode& node, char letter, RegisterSet free);

// The text of an operand in a byte adjustment (0 to 3) and mode, with X and
// Y exchanged when asked; adds the operand's size to the estimate and notes
// c_lreg as used when the operand is in it.
std::string operand_text(Generator& g, const Location& operand, int adjust, OperandMode mode, bool exchange = false);
// The same appended to the code buffer.
void print_operand(Generator& g, const Location& operand, int adjust, OperandMode mode);

// The call of the run-time routine named in text after its first character
// (up to ";", "?" or the end), appended to out: " call c_NAME" as the
// formatter writes code 7, "d_" with -fl, and " callf c_NAME" for a far call
// without -fl. The name is recorded for the xref list; a division routine
// marks GEN_DIVIDES. Returns the position in text of the character that
// ends the name.
std::size_t runtime_call_text(Generator& g, std::string& out, std::string_view text, bool far_form);
// The same appended to the code buffer, for the special handlers. No row of
// the code table asks for the far form: the letter K always passes it
// clear, and only a handler that calls a far routine sets it.
std::size_t emit_runtime_call_text(Generator& g, std::string_view text, bool far_form);

// Register names as the assembly text writes them (in formatter notation):
// the name of a code ("?" for a code with none), the name of its extension
// byte (c~x for X, c~y for Y, marking the pseudo register's use; the
// register's own name for others), and the name of the first register whose
// set is the given one.
std::string_view register_name(std::uint8_t code);
std::string_view extension_name(Generator& g, std::uint8_t code);
std::string_view register_set_name(RegisterSet set);

}  // namespace codegen
