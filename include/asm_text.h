// Conventions of the compiler's assembly text on top of the assembler's
// language: what the code generator writes for the optimizer (marker labels,
// hints, pseudo-instructions, header comment lines) and what the optimizer
// reads and passes on. Header-only; shared by cg8 and co8.
#pragma once

#include <string>
#include <string_view>

namespace asm_text {

// Marker labels, written only when the optimizer runs; never real labels.
// FL: stands right after a function's entry label and after its last line:
// the optimizer works on the text between two of them as one function.
inline constexpr std::string_view FUNCTION_MARKER = "FL:";
// VL: follows a line that must not be changed, moved or deleted (a volatile
// operand, in-line assembly, a jump-table label); several may follow each other.
inline constexpr std::string_view VOLATILE_MARKER = "VL:";

// Hint pseudo-instructions, removed by the optimizer.
inline constexpr std::string_view HINT_A_LIVE = "noa";      // A carries a value into the next call or return
inline constexpr std::string_view HINT_X_LIVE = "nox";      // X carries a value into the next call or return
inline constexpr std::string_view HINT_STACK_ARGS = "nsa";  // "nsa\tLabel": ties a call's stack release to its argument code

// Pseudo-instructions that the macro file "macro.sm8" defines; the optimizer
// merges them with a following carry branch where it can.
inline constexpr std::string_view PSEUDO_BIT_TEST = "btst";        // bit into carry
inline constexpr std::string_view PSEUDO_INTERRUPT_LINE = "sci";   // carry := interrupt line high
inline constexpr std::string_view PSEUDO_INTERRUPT_MASK = "scm";   // carry := interrupts masked
inline constexpr std::string_view MACRO_FILE_LINE = "\tinclude\t\"macro.sm8\"";

// Header comment lines: the compiler's line, then one per pass.
inline constexpr std::string_view COMPILER_HEADER = "; C Compiler for STM8 (VARNOK Software)";
inline constexpr std::string_view PARSER_HEADER = "; Parser ";
inline constexpr std::string_view GENERATOR_HEADER = "; Generator ";
inline constexpr std::string_view OPTIMIZER_HEADER = "; Optimizer ";
inline constexpr std::string_view HEADER_SEPARATOR = " - ";   // between a pass's version and date

// Identification records: a pass's block is a line "\t.info\t\"name version:\"",
// one "\t.info\t\" -option\"" line per option, and a bare "\t.info" line.
inline constexpr std::string_view INFO_LINE = "\t.info";
// The first line of a pass's block: "\t.info\t\"name version:\"".
inline std::string info_title(std::string_view tool, std::string_view version) {
  return std::string(INFO_LINE) + "\t\"" + std::string(tool) + " " + std::string(version) + ":\"";
}
// One option line of a block: "\t.info\t\" -option\"".
inline std::string info_option(std::string_view option) {
  return std::string(INFO_LINE) + "\t\" -" + std::string(option) + "\"";
}

// The frame symbol: stack operands are written "(OFST+n,sp)" after a line
// "OFST:\tset\t" and the frame size.
inline constexpr std::string_view FRAME_SYMBOL = "OFST";
inline constexpr std::string_view FRAME_SYMBOL_LINE = "OFST:\tset\t";

// Zero-page pseudo registers.
inline constexpr std::string_view PSEUDO_X = "c_x";
inline constexpr std::string_view PSEUDO_Y = "c_y";
inline constexpr std::string_view PSEUDO_LONG = "c_lreg";

// Run-time routines are called as "c_" and the name ("d_" with far library calls).
inline constexpr std::string_view ROUTINE_PREFIX = "c_";
inline constexpr std::string_view FAR_ROUTINE_PREFIX = "d_";

// Section-crossing state: "\tscross\ton" or "\tscross\toff"; every file starts on.
inline constexpr std::string_view SCROSS = "scross";

// Labels that the optimizer makes: "LC" and a count of at least three digits,
// run over the whole file.
inline constexpr const char* MADE_LABEL_FORMAT = "LC%03d:";

// A label number as written: "L" and its octal digits, least significant
// first (8 is "L01", 10 is "L21", 64 is "L001").
inline std::string label_name(unsigned number) {
  std::string name = "L";
  do {
    name += static_cast<char>('0' + (number & 7));
    number >>= 3;
  } while (number != 0);
  return name;
}

}  // namespace asm_text
