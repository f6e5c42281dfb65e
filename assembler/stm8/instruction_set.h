// The STM8 instruction set as the assembler sees it: register names,
// operand modes, the mnemonics and the opcode table that decides which
// operand forms each mnemonic accepts and how they encode.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace assembler::stm8 {

// Operand modes: what parse_operand returns and what the table's columns
// hold. Register modes are the register codes.
namespace mode {
inline constexpr std::uint8_t NONE = 0;
inline constexpr std::uint8_t A = 1;
inline constexpr std::uint8_t X = 2;
inline constexpr std::uint8_t Y = 3;
inline constexpr std::uint8_t S = 4;
inline constexpr std::uint8_t CC = 5;
inline constexpr std::uint8_t SP = 6;
inline constexpr std::uint8_t XH = 7;
inline constexpr std::uint8_t XL = 8;
inline constexpr std::uint8_t YH = 9;
inline constexpr std::uint8_t YL = 10;
inline constexpr std::uint8_t SHORT = 11;          // address 0..255
inline constexpr std::uint8_t LONG = 12;           // 16-bit address
inline constexpr std::uint8_t BYTE = 13;           // #byte
inline constexpr std::uint8_t WORD = 14;           // #word
inline constexpr std::uint8_t X_INDEX = 15;        // (X)
inline constexpr std::uint8_t SHORT_X = 16;        // (short,X)
inline constexpr std::uint8_t LONG_X = 17;         // (long,X)
inline constexpr std::uint8_t Y_INDEX = 18;        // (Y)
inline constexpr std::uint8_t SHORT_Y = 19;        // (short,Y)
inline constexpr std::uint8_t LONG_Y = 20;         // (long,Y)
inline constexpr std::uint8_t SHORT_PTR = 21;      // [short]
inline constexpr std::uint8_t LONG_PTR = 22;       // [long]
inline constexpr std::uint8_t SHORT_PTR_X = 23;    // ([short],X)
inline constexpr std::uint8_t SHORT_PTR_Y = 24;    // ([short],Y)
inline constexpr std::uint8_t LONG_PTR_X = 25;     // ([long],X)
inline constexpr std::uint8_t LONG_PTR_Y = 26;     // ([long],Y)
inline constexpr std::uint8_t BIT = 27;            // bit number
inline constexpr std::uint8_t SHORT_SP = 28;       // (short,SP)
inline constexpr std::uint8_t EXT = 29;            // 24-bit address
inline constexpr std::uint8_t EXT_X = 30;          // (ext,X): in the table only
inline constexpr std::uint8_t EXT_Y = 31;          // (ext,Y): in the table only
// In the second mode: a relative displacement byte ends the instruction.
inline constexpr std::uint8_t RELATIVE = 0x80;
// An operand that could not be read (its error is reported): no row takes it.
inline constexpr std::uint8_t BAD = 0x7F;

constexpr bool is_register(std::uint8_t m) { return m >= A && m <= YL; }
constexpr bool is_indirect(std::uint8_t m) { return m >= SHORT_PTR && m <= LONG_PTR_Y; }
}  // namespace mode

// Whether a table column of mode row_mode takes an operand parsed as
// parsed. The wider forms take the narrower ones; since the narrower rows
// come first, the search picks the shortest encoding.
constexpr bool mode_accepts(std::uint8_t row_mode, std::uint8_t parsed) {
  switch (row_mode) {
    case mode::LONG: return parsed == mode::SHORT || parsed == mode::LONG;
    case mode::WORD: return parsed == mode::BYTE || parsed == mode::WORD;
    case mode::LONG_PTR: return parsed == mode::SHORT_PTR || parsed == mode::LONG_PTR;
    case mode::LONG_PTR_X: return parsed == mode::SHORT_PTR_X || parsed == mode::LONG_PTR_X;
    case mode::LONG_PTR_Y: return parsed == mode::SHORT_PTR_Y || parsed == mode::LONG_PTR_Y;
    case mode::EXT: return parsed == mode::SHORT || parsed == mode::LONG || parsed == mode::EXT;
    case mode::EXT_X: return parsed == mode::X_INDEX || parsed == mode::SHORT_X || parsed == mode::LONG_X;
    case mode::EXT_Y: return parsed == mode::Y_INDEX || parsed == mode::SHORT_Y || parsed == mode::LONG_Y;
    default: return parsed == row_mode;
  }
}

// Prefix selectors (bits 7..5 of a row's third byte).
namespace prefix {
inline constexpr std::uint8_t NONE = 0;
inline constexpr std::uint8_t P72 = 1;
inline constexpr std::uint8_t P90 = 2;
// The forms the processor offers only with X: EXGW X,Y (0x51) and 0x72
// before, EXGW X,Y after.
inline constexpr std::uint8_t SWAP_XY = 3;
inline constexpr std::uint8_t P91 = 4;
inline constexpr std::uint8_t P92 = 6;
}  // namespace prefix

// One row of the opcode table, four bytes as the instruction set is
// described: the opcode; the mnemonic's index (1-based); the prefix
// selector in bits 7..5 and the first operand's mode in bits 4..0; the
// second operand's mode in bits 6..0 with the RELATIVE mark in bit 7.
struct OpcodeRow {
  std::uint8_t opcode = 0;
  std::uint8_t mnemonic = 0;
  std::uint8_t selector_mode = 0;
  std::uint8_t second = 0;

  constexpr std::uint8_t selector() const { return static_cast<std::uint8_t>(selector_mode >> 5); }
  constexpr std::uint8_t first_mode() const { return selector_mode & 0x1F; }
  // The second mode with the RELATIVE mark.
  constexpr std::uint8_t second_mode() const { return second; }
  constexpr bool relative() const { return (second & mode::RELATIVE) != 0; }
  // A row without operand modes: an instruction without operands.
  constexpr bool no_operands() const { return first_mode() == 0 && second == 0; }
};

inline constexpr std::size_t OPCODE_ROW_COUNT = 590;
inline constexpr std::size_t MNEMONIC_COUNT = 104;

// The rows grouped by mnemonic in index order, ended by a zero row.
extern const std::array<OpcodeRow, OPCODE_ROW_COUNT + 1> OPCODE_TABLE;

// Index (1-based) of a mnemonic's first row in OPCODE_TABLE; 0 is unused.
extern const std::array<std::uint16_t, MNEMONIC_COUNT + 1> FIRST_ROW;

// The mnemonics; a mnemonic's index is its position plus 1.
inline constexpr std::array<std::string_view, MNEMONIC_COUNT> MNEMONIC_NAMES{{
    "adc",   "add",   "addw",  "and",   "bccm",  "bcp",   "bcpl",  "bkpt",  "bres",  "bset",  "btjf",
    "btjt",  "call",  "callf", "callr", "ccf",   "clr",   "clrw",  "cp",    "cpl",   "cplw",  "cpw",
    "dec",   "decw",  "div",   "divw",  "exg",   "exgw",  "halt",  "inc",   "incw",  "iret",  "jp",
    "jpf",   "jra",   "jrc",   "jreq",  "jrf",   "jrh",   "jrih",  "jril",  "jrm",   "jrmi",  "jrnc",
    "jrne",  "jrnh",  "jrnm",  "jrnv",  "jrpl",  "jrsge", "jrsgt", "jrsle", "jrslt", "jrt",   "jruge",
    "jrugt", "jrule", "jrult", "jrv",   "ld",    "ldf",   "ldw",   "mov",   "mul",   "neg",   "negw",
    "nop",   "or",    "pop",   "popw",  "push",  "pushw", "rcf",   "ret",   "retf",  "rim",   "rlc",
    "rlcw",  "rlwa",  "rrc",   "rrcw",  "rrwa",  "rvf",   "sbc",   "scf",   "sim",   "sla",   "slaw",
    "sll",   "sllw",  "sra",   "sraw",  "srl",   "srlw",  "sub",   "subw",  "swap",  "swapw", "tnz",
    "tnzw",  "trap",  "wfe",   "wfi",   "xor",
}};

// The index of a mnemonic by name (lower case), 0 when there is none.
constexpr std::uint8_t mnemonic_index(std::string_view name) {
  for (std::size_t i = 0; i < MNEMONIC_NAMES.size(); ++i)
    if (MNEMONIC_NAMES[i] == name) return static_cast<std::uint8_t>(i + 1);
  return 0;
}

// The mnemonics the encoder treats apart.
namespace mnemonic {
inline constexpr std::uint8_t BTJF = mnemonic_index("btjf");
inline constexpr std::uint8_t BTJT = mnemonic_index("btjt");
inline constexpr std::uint8_t CALL = mnemonic_index("call");
inline constexpr std::uint8_t CALLR = mnemonic_index("callr");
inline constexpr std::uint8_t JP = mnemonic_index("jp");
inline constexpr std::uint8_t JPF = mnemonic_index("jpf");
inline constexpr std::uint8_t JRA = mnemonic_index("jra");
inline constexpr std::uint8_t JRF = mnemonic_index("jrf");
inline constexpr std::uint8_t JRT = mnemonic_index("jrt");
inline constexpr std::uint8_t MOV = mnemonic_index("mov");
}  // namespace mnemonic

struct RegisterName {
  std::string_view name;
  std::uint8_t code;  // also the operand mode
};

// Both cases of each name. "s" is a register that no instruction takes.
inline constexpr std::array<RegisterName, 20> REGISTER_TABLE{{
    {"a", mode::A},   {"A", mode::A},   {"x", mode::X},   {"X", mode::X},   {"y", mode::Y},
    {"Y", mode::Y},   {"s", mode::S},   {"S", mode::S},   {"cc", mode::CC}, {"CC", mode::CC},
    {"sp", mode::SP}, {"SP", mode::SP}, {"xh", mode::XH}, {"XH", mode::XH}, {"xl", mode::XL},
    {"XL", mode::XL}, {"yh", mode::YH}, {"YH", mode::YH}, {"yl", mode::YL}, {"YL", mode::YL},
}};

// The row the encoder uses for operands parsed as first and second (the
// second with the RELATIVE mark for a branch), searched from the
// mnemonic's first row; OPCODE_ROW_COUNT when none fits.
std::size_t find_row(std::size_t first_row, std::uint8_t first, std::uint8_t second);

}  // namespace assembler::stm8
