// The STM8 mnemonics that the optimizer knows, with its pseudo-instructions:
// what each reads and writes, its width, how its operands count, and which
// list of rewrite rules the driver tries on it. The rows are sorted by
// mnemonic; a line keeps its row number in its flags.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "optimizer/masks.h"

namespace optimizer {

// How the operand masks of a line join the row's masks (see parse_line).
enum class OperandClass : std::uint8_t {
  CLASS_LOAD,      // first operand written, second read
  CLASS_MODIFY,    // first operand read and written
  CLASS_JUMP,      // operands name a target; only index registers are read
  CLASS_READ,      // every operand read
  CLASS_NONE,      // operands do not count
  CLASS_WRITE,     // first operand written
  CLASS_EXCHANGE,  // every operand read and written
};
using enum OperandClass;

// The rule list of a row, by the mnemonics that share it. Which rules each
// list holds, and in which order the driver tries them, is the table of
// rules/rule_table.cpp.
enum class RuleList : std::uint8_t {
  none,
  carry,           // adc sbc
  add,             // add addw
  and_mask,        // and
  bit_compare,     // bcp
  bit_set,         // bres bset
  bit_test,        // btst
  clear,           // clr clrw
  compare,         // cp cpw
  unary,           // cpl cplw neg negw rlc rlcw rrc rrcw sla slaw
  step,            // dec decw inc incw
  exchange,        // exg exgw
  jump,            // iret jp jpf jra
  branch,          // the conditional relative branches
  load,            // ld ldw
  load_far,        // ldf
  move,            // mov
  multiply,        // mul
  or_mask,         // or
  pop,             // pop popw
  push,            // push pushw
  ret,             // ret retf
  rotate_word,     // rlwa rrwa
  clear_overflow,  // rvf
  interrupt_test,  // sci scm
  shift_left,      // sll sllw
  shift_right,     // sra sraw srl srlw
  subtract,        // sub subw
  swap_word,       // swapw
  test,            // tnz tnzw
  exclusive_or,    // xor
  count
};

struct OpcodeRow {
  std::string_view mnemonic;   // lower case
  std::uint32_t uses;
  std::uint32_t defs;
  std::uint16_t width;         // 1 for a word instruction, else 0
  OperandClass operand_class;
  RuleList rules;
};

namespace opcode_columns {
inline constexpr std::uint32_t A = MASK_A, X = MASK_X, Y = MASK_Y, SP = MASK_SP, FLOW = MASK_FLOW, C = MASK_C,
                               N = MASK_N, Z = MASK_Z, H = MASK_H, I = MASK_I, V = MASK_V, C_X = MASK_C_X,
                               C_Y = MASK_C_Y, HINT = MASK_HINT, END = MASK_END, LB = MASK_LABEL_BRANCH;
inline constexpr std::uint32_t CNZHV = C | N | Z | H | V;
inline constexpr std::uint32_t CALL_DEFS = A | X | Y | SP | CNZHV | C_X | C_Y;
inline constexpr std::uint32_t RETURN_DEFS = A | X | Y | SP | FLOW | C | N | Z | H | I | V | END;
inline constexpr std::uint16_t B = 0, W = 1;   // byte, word
}  // namespace opcode_columns

// clang-format off
inline constexpr auto OPTIMIZER_OPCODE_TABLE = [] {
  using namespace opcode_columns;
  using R = RuleList;
  // mnemonic     uses         defs              width class           rule list
  return std::array<OpcodeRow, 109>{{
    {"adc",       C,           CNZHV,            B, CLASS_MODIFY,   R::carry},
    {"add",       0,           CNZHV,            B, CLASS_MODIFY,   R::add},
    {"addw",      0,           CNZHV,            W, CLASS_MODIFY,   R::add},
    {"and",       0,           N | Z,            B, CLASS_MODIFY,   R::and_mask},
    {"bccm",      C,           0,                B, CLASS_MODIFY,   R::none},
    {"bcp",       0,           N | Z,            B, CLASS_READ,     R::bit_compare},
    {"bcpl",      0,           0,                B, CLASS_MODIFY,   R::none},
    {"bkpt",      0,           0,                B, CLASS_NONE,     R::none},
    {"bres",      0,           0,                B, CLASS_MODIFY,   R::bit_set},
    {"bset",      0,           0,                B, CLASS_MODIFY,   R::bit_set},
    {"btjf",      FLOW,        FLOW | C | LB,    B, CLASS_READ,     R::none},
    {"btjt",      FLOW,        FLOW | C | LB,    B, CLASS_READ,     R::none},
    {"btst",      0,           C,                B, CLASS_READ,     R::bit_test},
    {"call",      0,           CALL_DEFS,        B, CLASS_JUMP,     R::none},
    {"callf",     0,           CALL_DEFS,        B, CLASS_JUMP,     R::none},
    {"callr",     0,           CALL_DEFS,        B, CLASS_JUMP,     R::none},
    {"ccf",       C,           C,                B, CLASS_NONE,     R::none},
    {"clr",       0,           N | Z,            B, CLASS_WRITE,    R::clear},
    {"clrw",      0,           N | Z,            W, CLASS_WRITE,    R::clear},
    {"cp",        0,           CNZHV,            B, CLASS_READ,     R::compare},
    {"cpl",       0,           C | N | Z,        B, CLASS_MODIFY,   R::unary},
    {"cplw",      0,           C | N | Z,        W, CLASS_MODIFY,   R::unary},
    {"cpw",       0,           CNZHV,            W, CLASS_READ,     R::compare},
    {"dec",       0,           N | Z | V,        B, CLASS_MODIFY,   R::step},
    {"decw",      0,           N | Z | V,        W, CLASS_MODIFY,   R::step},
    {"div",       0,           C | Z,            B, CLASS_EXCHANGE, R::none},
    {"divw",      0,           C | Z,            W, CLASS_EXCHANGE, R::none},
    {"exg",       0,           0,                B, CLASS_EXCHANGE, R::exchange},
    {"exgw",      0,           0,                W, CLASS_EXCHANGE, R::exchange},
    {"halt",      I,           0,                B, CLASS_NONE,     R::none},
    {"inc",       0,           N | Z | V,        B, CLASS_MODIFY,   R::step},
    {"incw",      0,           N | Z | V,        W, CLASS_MODIFY,   R::step},
    {"iret",      SP,          RETURN_DEFS,      B, CLASS_NONE,     R::jump},
    {"jp",        0,           FLOW | LB,        B, CLASS_JUMP,     R::jump},
    {"jpf",       0,           FLOW | LB,        B, CLASS_JUMP,     R::jump},
    {"jra",       0,           FLOW | LB,        B, CLASS_JUMP,     R::jump},
    {"jrc",       FLOW | C,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jreq",      FLOW | Z,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrf",       0,           0,                B, CLASS_JUMP,     R::none},
    {"jrh",       FLOW | H,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrih",      FLOW | I,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jril",      FLOW | I,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrm",       FLOW | I,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrmi",      FLOW | N,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrnc",      FLOW | C,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrne",      FLOW | Z,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrnh",      FLOW | H,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrnm",      FLOW | I,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrnv",      FLOW | V,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrpl",      FLOW | N,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrsge",     FLOW | N | V,     FLOW | LB,   B, CLASS_JUMP,     R::branch},
    {"jrsgt",     FLOW | N | Z | V, FLOW | LB,   B, CLASS_JUMP,     R::branch},
    {"jrsle",     FLOW | N | Z | V, FLOW | LB,   B, CLASS_JUMP,     R::branch},
    {"jrslt",     FLOW | N | V,     FLOW | LB,   B, CLASS_JUMP,     R::branch},
    {"jruge",     FLOW | C,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrugt",     FLOW | C | Z, FLOW | LB,       B, CLASS_JUMP,     R::branch},
    {"jrule",     FLOW | C | Z, FLOW | LB,       B, CLASS_JUMP,     R::branch},
    {"jrult",     FLOW | C,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"jrv",       FLOW | V,    FLOW | LB,        B, CLASS_JUMP,     R::branch},
    {"ld",        0,           N | Z,            B, CLASS_LOAD,     R::load},
    {"ldf",       0,           N | Z,            B, CLASS_LOAD,     R::load_far},
    {"ldw",       0,           N | Z,            W, CLASS_LOAD,     R::load},
    {"mov",       0,           0,                B, CLASS_LOAD,     R::move},
    {"mul",       0,           C | H,            B, CLASS_MODIFY,   R::multiply},
    {"neg",       0,           CNZHV,            B, CLASS_MODIFY,   R::unary},
    {"negw",      0,           CNZHV,            W, CLASS_MODIFY,   R::unary},
    {"noa",       HINT,        A,                B, CLASS_NONE,     R::none},
    {"nop",       0,           0,                B, CLASS_NONE,     R::none},
    {"nox",       HINT,        X,                B, CLASS_NONE,     R::none},
    {"nsa",       HINT,        SP,               B, CLASS_NONE,     R::none},
    {"or",        0,           N | Z,            B, CLASS_MODIFY,   R::or_mask},
    {"pop",       SP,          SP,               B, CLASS_WRITE,    R::pop},
    {"popw",      SP,          SP,               W, CLASS_WRITE,    R::pop},
    {"push",      SP,          SP,               B, CLASS_READ,     R::push},
    {"pushw",     SP,          SP,               W, CLASS_READ,     R::push},
    {"rcf",       0,           C,                B, CLASS_NONE,     R::none},
    {"ret",       SP,          RETURN_DEFS,      B, CLASS_NONE,     R::ret},
    {"retf",      SP,          RETURN_DEFS,      B, CLASS_NONE,     R::ret},
    {"rim",       0,           I,                B, CLASS_NONE,     R::none},
    {"rlc",       C,           C | N | Z,        B, CLASS_MODIFY,   R::unary},
    {"rlcw",      C,           C | N | Z,        W, CLASS_MODIFY,   R::unary},
    {"rlwa",      0,           N | Z,            W, CLASS_EXCHANGE, R::rotate_word},
    {"rrc",       C,           C | N | Z,        B, CLASS_MODIFY,   R::unary},
    {"rrcw",      C,           C | N | Z,        W, CLASS_MODIFY,   R::unary},
    {"rrwa",      0,           N | Z,            W, CLASS_EXCHANGE, R::rotate_word},
    {"rvf",       0,           V,                B, CLASS_NONE,     R::clear_overflow},
    {"sbc",       C,           CNZHV,            B, CLASS_MODIFY,   R::carry},
    {"scf",       0,           C,                B, CLASS_NONE,     R::none},
    {"sci",       0,           C,                B, CLASS_JUMP,     R::interrupt_test},
    {"scm",       0,           C,                B, CLASS_JUMP,     R::interrupt_test},
    {"sim",       0,           I,                B, CLASS_NONE,     R::none},
    {"sla",       0,           C | N | Z,        B, CLASS_MODIFY,   R::unary},
    {"slaw",      0,           C | N | Z,        W, CLASS_MODIFY,   R::unary},
    {"sll",       0,           C | N | Z,        B, CLASS_MODIFY,   R::shift_left},
    {"sllw",      0,           C | N | Z,        W, CLASS_MODIFY,   R::shift_left},
    {"sra",       0,           C | N | Z,        B, CLASS_MODIFY,   R::shift_right},
    {"sraw",      0,           C | N | Z,        W, CLASS_MODIFY,   R::shift_right},
    {"srl",       0,           C | N | Z,        B, CLASS_MODIFY,   R::shift_right},
    {"srlw",      0,           C | N | Z,        W, CLASS_MODIFY,   R::shift_right},
    {"sub",       0,           CNZHV,            B, CLASS_MODIFY,   R::subtract},
    {"subw",      0,           CNZHV,            W, CLASS_MODIFY,   R::subtract},
    {"swap",      0,           N | Z,            B, CLASS_MODIFY,   R::none},
    {"swapw",     0,           N | Z,            W, CLASS_MODIFY,   R::swap_word},
    {"tnz",       0,           N | Z,            B, CLASS_READ,     R::test},
    {"tnzw",      0,           N | Z,            W, CLASS_READ,     R::test},
    {"trap",      SP,          SP | FLOW,        B, CLASS_NONE,     R::none},
    {"wfe",       I,           0,                B, CLASS_NONE,     R::none},
    {"wfi",       I,           0,                B, CLASS_NONE,     R::none},
    {"xor",       0,           N | Z,            B, CLASS_MODIFY,   R::exclusive_or},
  }};
}();
// clang-format on

inline constexpr int OPCODE_COUNT = static_cast<int>(OPTIMIZER_OPCODE_TABLE.size());

constexpr char to_lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The row of a mnemonic, its capital letters taken as small ones; the whole
// word must match. -1 when it is no mnemonic.
constexpr int find_opcode(std::string_view word) {
  constexpr std::size_t LONGEST = 5;
  if (word.empty() || word.size() > LONGEST) return -1;
  char lower[LONGEST] = {};
  for (std::size_t i = 0; i < word.size(); ++i) lower[i] = to_lower_ascii(word[i]);
  std::string_view key(lower, word.size());
  int low = 0, high = OPCODE_COUNT - 1;
  while (low <= high) {
    int mid = (low + high) / 2;
    std::string_view name = OPTIMIZER_OPCODE_TABLE[static_cast<std::size_t>(mid)].mnemonic;
    if (name == key) return mid;
    if (name < key) low = mid + 1; else high = mid - 1;
  }
  return -1;
}

// Row numbers by name, fixed when the program is built: opcode_index("ld").
consteval std::uint16_t opcode_index(std::string_view mnemonic) {
  int row = find_opcode(mnemonic);
  if (row < 0) throw "no such mnemonic";   // a compile-time error
  return static_cast<std::uint16_t>(row);
}

inline constexpr std::uint16_t ROW_CALL = opcode_index("call");
inline constexpr std::uint16_t ROW_CALLF = opcode_index("callf");
inline constexpr std::uint16_t ROW_CLR = opcode_index("clr");
inline constexpr std::uint16_t ROW_CLRW = opcode_index("clrw");
inline constexpr std::uint16_t ROW_EXGW = opcode_index("exgw");
inline constexpr std::uint16_t ROW_IRET = opcode_index("iret");
inline constexpr std::uint16_t ROW_JP = opcode_index("jp");
inline constexpr std::uint16_t ROW_JPF = opcode_index("jpf");
inline constexpr std::uint16_t ROW_JRA = opcode_index("jra");
inline constexpr std::uint16_t ROW_JRF = opcode_index("jrf");
inline constexpr std::uint16_t ROW_LD = opcode_index("ld");
inline constexpr std::uint16_t ROW_LDW = opcode_index("ldw");
inline constexpr std::uint16_t ROW_MOV = opcode_index("mov");
inline constexpr std::uint16_t ROW_NOA = opcode_index("noa");
inline constexpr std::uint16_t ROW_NOX = opcode_index("nox");
inline constexpr std::uint16_t ROW_NSA = opcode_index("nsa");
inline constexpr std::uint16_t ROW_POP = opcode_index("pop");
inline constexpr std::uint16_t ROW_POPW = opcode_index("popw");
inline constexpr std::uint16_t ROW_PUSH = opcode_index("push");
inline constexpr std::uint16_t ROW_PUSHW = opcode_index("pushw");
inline constexpr std::uint16_t ROW_RET = opcode_index("ret");
inline constexpr std::uint16_t ROW_RETF = opcode_index("retf");
inline constexpr std::uint16_t ROW_TNZ = opcode_index("tnz");
inline constexpr std::uint16_t ROW_TNZW = opcode_index("tnzw");

// The row for the low 9 bits of a line's flags.
constexpr const OpcodeRow& opcode_row(std::uint16_t flags) {
  return OPTIMIZER_OPCODE_TABLE[flags & LINE_ROW_BITS];
}

// Branch conditions. A branch row whose defs hold MASK_LABEL_BRANCH and not
// MASK_C has as condition number its distance from the iret row (jp 1 ...
// jrv 26); every other row has 0. Number 6, the row of jrf ("never"), is
// reached only as the opposite of an unconditional jump.
inline constexpr int CONDITION_COUNT = 28;

constexpr int condition_code(int row) {
  const OpcodeRow& r = OPTIMIZER_OPCODE_TABLE[static_cast<std::size_t>(row)];
  if ((r.defs & MASK_LABEL_BRANCH) == 0 || (r.defs & MASK_C) != 0) return 0;
  return row - ROW_IRET;
}

// The row of a condition number.
constexpr int condition_row(int condition) { return ROW_IRET + condition; }

// Condition numbers of the opposite tests, indexed by condition number
// (entries 0 and 27 are 0).
inline constexpr auto INVERSE_CONDITION_TABLE = [] {
  constexpr std::string_view OPPOSITES[][2] = {
      {"jrc", "jrnc"},   {"jreq", "jrne"},   {"jrh", "jrnh"},   {"jrih", "jril"},
      {"jrm", "jrnm"},   {"jrmi", "jrpl"},   {"jrnv", "jrv"},   {"jrsge", "jrslt"},
      {"jrsgt", "jrsle"}, {"jruge", "jrult"}, {"jrugt", "jrule"},
  };
  std::array<std::uint8_t, CONDITION_COUNT> table{};
  auto number = [](std::string_view m) { return static_cast<std::uint8_t>(find_opcode(m) - ROW_IRET); };
  for (const auto& pair : OPPOSITES) {
    table[number(pair[0])] = number(pair[1]);
    table[number(pair[1])] = number(pair[0]);
  }
  for (std::string_view always : {"jp", "jpf", "jra"}) table[number(always)] = number("jrf");
  table[number("jrf")] = number("jra");
  return table;
}();

// Checks of the table's shape that the searches and condition numbers rely on.
static_assert(OPCODE_COUNT == 109);
static_assert([] {
  for (std::size_t i = 1; i < OPTIMIZER_OPCODE_TABLE.size(); ++i)
    if (!(OPTIMIZER_OPCODE_TABLE[i - 1].mnemonic < OPTIMIZER_OPCODE_TABLE[i].mnemonic)) return false;
  return true;
}(), "the opcode table must be sorted without duplicates");
static_assert(condition_code(opcode_index("jrv")) == 26 && condition_code(opcode_index("jp")) == 1);
static_assert(condition_code(opcode_index("btjt")) == 0 && condition_code(ROW_JRF) == 0);
static_assert(condition_row(CONDITION_COUNT - 1) == ROW_LD);   // entry 27 is no branch

}  // namespace optimizer
