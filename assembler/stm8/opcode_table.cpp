// The opcode table, generated at compile time from the instruction families:
// a family is one list of operand forms shared by several mnemonics that
// differ only in one opcode digit (or the whole opcode). The irregular
// mnemonics list their forms whole.
#include <span>

#include "assembler/stm8/instruction_set.h"

namespace assembler::stm8 {

namespace {

using namespace mode;

// A form: prefix selector, first mode, second mode (with RELATIVE), and the
// opcode; in a family the mnemonic's digit is or-ed into the opcode.
struct Form {
  // A small selector code, not the prefix byte itself. row_of shifts it left by five, so it must
  // stay at or below 7.
  std::uint8_t selector;
  // Must fit in five bits, because row_of ors it in below the selector without a mask. EXT_Y, 31,
  // is the largest mode that fits.
  std::uint8_t first;
  // Keeps a whole byte in the row, so RELATIVE can sit in bit 7 above the mode.
  std::uint8_t second;
  // In a family form the bits that the digit fills must be zero here, since the digit is or-ed in
  // and cannot clear a bit: 0xA0 with digit 0x9 gives 0xA9.
  std::uint8_t opcode;
};

// Short names for the selector codes, to keep the form lists readable. Unprefixed forms write a
// plain 0, which equals prefix::NONE.
constexpr std::uint8_t P72 = prefix::P72;
constexpr std::uint8_t P90 = prefix::P90;
constexpr std::uint8_t P91 = prefix::P91;
constexpr std::uint8_t P92 = prefix::P92;
constexpr std::uint8_t SWP = prefix::SWAP_XY;

// Byte arithmetic on A (adc add and bcp cp or sbc sub xor), digit low.
constexpr Form BYTE_ARITHMETIC[] = {
    {0, A, BYTE, 0xA0},          {0, A, SHORT, 0xB0},         {0, A, LONG, 0xC0},
    {0, A, X_INDEX, 0xF0},       {0, A, SHORT_X, 0xE0},       {0, A, LONG_X, 0xD0},
    {P90, A, Y_INDEX, 0xF0},     {P90, A, SHORT_Y, 0xE0},     {P90, A, LONG_Y, 0xD0},
    {P91, A, SHORT_PTR_Y, 0xD0}, {P92, A, SHORT_PTR, 0xC0},   {P92, A, SHORT_PTR_X, 0xD0},
    {P72, A, LONG_PTR, 0xC0},    {P72, A, LONG_PTR_X, 0xD0},  {0, A, SHORT_SP, 0x10},
};

// Read-modify-write on a byte (clr cpl dec inc neg rlc rrc sla sll sra srl
// swap tnz), digit low.
constexpr Form READ_MODIFY_WRITE[] = {
    {0, A, NONE, 0x40},          {0, SHORT, NONE, 0x30},      {0, X_INDEX, NONE, 0x70},
    {0, SHORT_X, NONE, 0x60},    {P90, Y_INDEX, NONE, 0x70},  {P90, SHORT_Y, NONE, 0x60},
    {P90, LONG_Y, NONE, 0x40},   {P91, SHORT_PTR_Y, NONE, 0x60}, {P92, SHORT_PTR, NONE, 0x30},
    {P92, SHORT_PTR_X, NONE, 0x60}, {P72, LONG, NONE, 0x50},  {P72, LONG_X, NONE, 0x40},
    {P72, LONG_PTR, NONE, 0x30}, {P72, LONG_PTR_X, NONE, 0x60}, {0, SHORT_SP, NONE, 0x00},
};

// The same on X or Y (the word forms), digit low.
constexpr Form WORD_READ_MODIFY_WRITE[] = {
    {0, X, NONE, 0x50},
    {P90, Y, NONE, 0x50},
};

// jp and call, digit low.
constexpr Form JUMP[] = {
    {0, LONG, NONE, 0xC0},         {0, X_INDEX, NONE, 0xF0},      {0, SHORT_X, NONE, 0xE0},
    {0, LONG_X, NONE, 0xD0},       {P90, Y_INDEX, NONE, 0xF0},    {P90, SHORT_Y, NONE, 0xE0},
    {P90, LONG_Y, NONE, 0xD0},     {P91, SHORT_PTR_Y, NONE, 0xD0}, {P92, SHORT_PTR, NONE, 0xC0},
    {P92, SHORT_PTR_X, NONE, 0xD0}, {P72, LONG_PTR, NONE, 0xC0},  {P72, LONG_PTR_X, NONE, 0xD0},
};

// Relative branches, the whole opcode from the mnemonic.
constexpr Form RELATIVE_BRANCH[] = {{0, NONE, RELATIVE, 0x00}};
// These branches reuse opcodes of unprefixed ones, so only the selector tells them apart: 0x29 is
// jrv without a prefix and jrh with P90, 0x2F is jrslt or jrih.
constexpr Form RELATIVE_BRANCH_90[] = {{P90, NONE, RELATIVE, 0x00}};

// Without operands, the whole opcode from the mnemonic.
constexpr Form NO_OPERANDS[] = {{0, NONE, NONE, 0x00}};
// Only wfe uses this list. It shares opcode 0x8F with wfi and differs from it by the prefix alone.
constexpr Form NO_OPERANDS_72[] = {{P72, NONE, NONE, 0x00}};

// The stack pointer form that add has beyond its family. It is the same encoding as the first row
// of addw, and no digit is or-ed into it.
constexpr Form ADD_ROWS[] = {{0, SP, BYTE, 0x5B}};
// The counterpart for sub, with the same encoding as the first row of subw.
constexpr Form SUB_ROWS[] = {{0, SP, BYTE, 0x52}};

// SP takes a BYTE constant only, so a constant parsed as WORD finds no row with SP. X and Y have
// no BYTE or SHORT rows: WORD and LONG accept the narrower operands, and "addw x,#1" gets 0x1C.
constexpr Form ADDW_ROWS[] = {
    {0, SP, BYTE, 0x5B},      {0, X, WORD, 0x1C},       {P72, X, LONG, 0xBB}, {P72, X, SHORT_SP, 0xFB},
    {P72, Y, WORD, 0xA9},     {P72, Y, LONG, 0xB9},     {P72, Y, SHORT_SP, 0xF9},
};

// Same operand forms as addw, but listed whole because the opcodes do not differ by one common
// digit: 0x1C becomes 0x1D while 0xBB becomes 0xB0.
constexpr Form SUBW_ROWS[] = {
    {0, SP, BYTE, 0x52},      {0, X, WORD, 0x1D},       {P72, X, LONG, 0xB0}, {P72, X, SHORT_SP, 0xF0},
    {P72, Y, WORD, 0xA2},     {P72, Y, LONG, 0xB2},     {P72, Y, SHORT_SP, 0xF2},
};

// A register is compared with memory indexed by the other one: Y with the X-indexed forms, X with
// the Y-indexed forms, so "cpw x,(x)" finds no row. The SHORT_PTR rows must stay ahead of the
// LONG_PTR rows for the same register, since LONG_PTR accepts a short pointer too.
constexpr Form CPW_ROWS[] = {
    {0, X, WORD, 0xA3},          {0, X, SHORT, 0xB3},          {0, X, LONG, 0xC3},
    {0, Y, X_INDEX, 0xF3},       {0, Y, SHORT_X, 0xE3},        {0, Y, LONG_X, 0xD3},
    {P92, X, SHORT_PTR, 0xC3},   {P92, Y, SHORT_PTR_X, 0xD3},  {P72, X, LONG_PTR, 0xC3},
    {P72, Y, LONG_PTR_X, 0xD3},  {0, X, SHORT_SP, 0x13},       {P90, Y, WORD, 0xA3},
    {P90, Y, SHORT, 0xB3},       {P90, Y, LONG, 0xC3},         {P90, X, Y_INDEX, 0xF3},
    {P90, X, SHORT_Y, 0xE3},     {P90, X, LONG_Y, 0xD3},       {P91, Y, SHORT_PTR, 0xC3},
    {P91, X, SHORT_PTR_Y, 0xD3},
};

// Loads have A first and stores have A second, so the two halves cannot match the same operands.
// Within each half the narrow row must precede the wide one: "ld a,0x20" parses as A, SHORT and
// stops at 0xB6, but with the LONG row first it would get the longer 0xC6 form.
constexpr Form LD_ROWS[] = {
    // loads
    {0, A, BYTE, 0xA6},          {0, A, SHORT, 0xB6},          {0, A, LONG, 0xC6},
    {0, A, X_INDEX, 0xF6},       {0, A, SHORT_X, 0xE6},        {0, A, LONG_X, 0xD6},
    {0, A, SHORT_SP, 0x7B},      {0, A, XL, 0x9F},             {0, A, XH, 0x9E},
    {P90, A, YL, 0x9F},          {P90, A, YH, 0x9E},           {P90, A, Y_INDEX, 0xF6},
    {P90, A, SHORT_Y, 0xE6},     {P90, A, LONG_Y, 0xD6},       {P91, A, SHORT_PTR_Y, 0xD6},
    {P92, A, SHORT_PTR, 0xC6},   {P92, A, SHORT_PTR_X, 0xD6},  {P72, A, LONG_PTR, 0xC6},
    {P72, A, LONG_PTR_X, 0xD6},
    // stores
    {0, SHORT, A, 0xB7},         {0, LONG, A, 0xC7},           {0, X_INDEX, A, 0xF7},
    {0, SHORT_X, A, 0xE7},       {0, LONG_X, A, 0xD7},         {0, SHORT_SP, A, 0x6B},
    {0, XL, A, 0x97},            {0, XH, A, 0x95},             {P90, YL, A, 0x97},
    {P90, YH, A, 0x95},          {P90, Y_INDEX, A, 0xF7},      {P90, SHORT_Y, A, 0xE7},
    {P90, LONG_Y, A, 0xD7},      {P91, SHORT_PTR_Y, A, 0xD7},  {P92, SHORT_PTR, A, 0xC7},
    {P92, SHORT_PTR_X, A, 0xD7}, {P72, LONG_PTR, A, 0xC7},     {P72, LONG_PTR_X, A, 0xD7},
};

// Indexed stores take the index from one register and the value from the other. The SWP rows carry
// the opcodes of the matching P72 rows with X and Y exchanged: "ldw ([long],Y),X" uses 0xDF, which
// under P72 stores Y through ([long],X). They come after the P91 rows, so a short pointer gets the
// plain Y form and only a long one needs the exchange.
constexpr Form LDW_ROWS[] = {
    // X loads
    {0, X, WORD, 0xAE},          {0, X, SHORT, 0xBE},          {0, X, LONG, 0xCE},
    {0, X, X_INDEX, 0xFE},       {0, X, SHORT_X, 0xEE},        {0, X, LONG_X, 0xDE},
    {0, X, Y, 0x93},             {0, X, SP, 0x96},             {P92, X, SHORT_PTR, 0xCE},
    {P92, X, SHORT_PTR_X, 0xDE}, {P72, X, LONG_PTR, 0xCE},     {P72, X, LONG_PTR_X, 0xDE},
    {0, X, SHORT_SP, 0x1E},
    // Y loads
    {P90, Y, X, 0x93},           {P90, Y, SP, 0x96},           {P90, Y, WORD, 0xAE},
    {P90, Y, SHORT, 0xBE},       {P90, Y, LONG, 0xCE},         {P90, Y, Y_INDEX, 0xFE},
    {P90, Y, SHORT_Y, 0xEE},     {P90, Y, LONG_Y, 0xDE},       {P91, Y, SHORT_PTR, 0xCE},
    {P91, Y, SHORT_PTR_Y, 0xDE}, {SWP, Y, LONG_PTR, 0xCE},     {SWP, Y, LONG_PTR_Y, 0xDE},
    {0, Y, SHORT_SP, 0x16},
    // X stores
    {0, SP, X, 0x94},            {0, SHORT, X, 0xBF},          {0, LONG, X, 0xCF},
    {0, X_INDEX, Y, 0xFF},       {0, SHORT_X, Y, 0xEF},        {0, LONG_X, Y, 0xDF},
    {P92, SHORT_PTR, X, 0xCF},   {P92, SHORT_PTR_X, Y, 0xDF},  {P72, LONG_PTR, X, 0xCF},
    {P72, LONG_PTR_X, Y, 0xDF},  {0, SHORT_SP, X, 0x1F},
    // Y stores
    {P90, SP, Y, 0x94},          {P90, SHORT, Y, 0xBF},        {P90, LONG, Y, 0xCF},
    {P90, Y_INDEX, X, 0xFF},     {P90, SHORT_Y, X, 0xEF},      {P90, LONG_Y, X, 0xDF},
    {P91, SHORT_PTR, Y, 0xCF},   {P91, SHORT_PTR_Y, X, 0xDF},  {SWP, LONG_PTR, Y, 0xCF},
    {SWP, LONG_PTR_Y, X, 0xDF},  {0, SHORT_SP, Y, 0x17},
};

// EXT, EXT_X and EXT_Y accept every narrower address, so "ldf a,(x)" encodes through the EXT_X
// row. No two rows here accept the same operands, so their order does not affect the result. P92
// goes with the LONG_PTR modes here, unlike in ld, where it marks short pointers.
constexpr Form LDF_ROWS[] = {
    {0, A, EXT, 0xBC},           {0, A, EXT_X, 0xAF},          {P90, A, EXT_Y, 0xAF},
    {P91, A, LONG_PTR_Y, 0xAF},  {P92, A, LONG_PTR_X, 0xAF},   {P92, A, LONG_PTR, 0xBC},
    {0, EXT, A, 0xBD},           {0, EXT_X, A, 0xA7},          {P90, EXT_Y, A, 0xA7},
    {P91, LONG_PTR_Y, A, 0xA7},  {P92, LONG_PTR_X, A, 0xA7},   {P92, LONG_PTR, A, 0xBD},
};

// EXT also accepts SHORT and LONG, so a target in low memory still gets the 24-bit form.
constexpr Form CALLF_ROWS[] = {{0, EXT, NONE, 0x8D}, {P92, LONG_PTR, NONE, 0x8D}};
constexpr Form JPF_ROWS[] = {{0, EXT, NONE, 0xAC}, {P92, LONG_PTR, NONE, 0xAC}};
// SHORT, SHORT must precede LONG, LONG. Two short addresses get 0x45; if either one is long the
// search falls through to 0x55, whose LONG columns also take the short one.
constexpr Form MOV_ROWS[] = {{0, LONG, BYTE, 0x35}, {0, SHORT, SHORT, 0x45}, {0, LONG, LONG, 0x55}};

// X,A and Y,A forms (mul div rlwa rrwa), the whole opcode from the mnemonic.
constexpr Form WORD_WITH_A[] = {{0, X, A, 0x00}, {P90, Y, A, 0x00}};
// The operand order is fixed: "divw y,x" finds no row.
constexpr Form DIVW_ROWS[] = {{0, X, Y, 0x65}};
// A must be written first. There is no SHORT row, so a short address is encoded as LONG.
constexpr Form EXG_ROWS[] = {{0, A, XL, 0x41}, {0, A, YL, 0x61}, {0, A, LONG, 0x31}};
constexpr Form EXGW_ROWS[] = {{0, X, Y, 0x51}};

// The single operand goes in the first mode, even for the constant. LONG takes short addresses as
// well.
constexpr Form PUSH_ROWS[] = {{0, A, NONE, 0x88}, {0, CC, NONE, 0x8A}, {0, BYTE, NONE, 0x4B}, {0, LONG, NONE, 0x3B}};
// As push, but without a constant form, since a pop needs a place to write to.
constexpr Form POP_ROWS[] = {{0, A, NONE, 0x84}, {0, CC, NONE, 0x86}, {0, LONG, NONE, 0x32}};
// pushw and popw, the whole opcode from the mnemonic.
constexpr Form WORD_STACK[] = {{0, X, NONE, 0x00}, {P90, Y, NONE, 0x00}};

// Bit instructions: an address and a bit number (added to the opcode
// twice), the branches with a displacement after them.
constexpr Form BSET_ROWS[] = {{P72, LONG, BIT, 0x10}};
// Bit 0 of the opcode tells bres from bset, which leaves room for the doubled bit number above it:
// for bit 3, bset becomes 0x10 + 6 = 0x16 and bres 0x17.
constexpr Form BRES_ROWS[] = {{P72, LONG, BIT, 0x11}};
// bcpl and bccm reuse the opcodes of bset and bres; only the P90 selector separates them.
constexpr Form BCPL_ROWS[] = {{P90, LONG, BIT, 0x10}};
constexpr Form BCCM_ROWS[] = {{P90, LONG, BIT, 0x11}};
// The mark makes the second mode 0x1B | 0x80 = 0x9B. find_row compares the mark apart from the
// mode, so a bit number without a branch target does not match.
constexpr Form BTJT_ROWS[] = {{P72, LONG, BIT | RELATIVE, 0x00}};
constexpr Form BTJF_ROWS[] = {{P72, LONG, BIT | RELATIVE, 0x01}};

// A mnemonic's rows: the forms of its family with its digit, then forms of
// its own.
struct MnemonicForms {
  // Compared with MNEMONIC_NAMES while the table is built, so an entry in the wrong place stops
  // the compilation.
  std::string_view name;
  std::span<const Form> family;
  // The low opcode digit, or the whole opcode for families whose forms hold 0x00.
  std::uint8_t digit;
  // These opcodes are complete and take no digit. Their rows follow the family's rows, so the
  // search reaches them last.
  std::span<const Form> own;
};

// An empty list adds no rows, so the builder needs no special case for a mnemonic that lacks one
// of the two kinds.
constexpr std::span<const Form> NO_FORMS{};

constexpr MnemonicForms family(std::string_view name, std::span<const Form> forms, std::uint8_t digit,
                               std::span<const Form> own = NO_FORMS) {
  return {name, forms, digit, own};
}
constexpr MnemonicForms own(std::string_view name, std::span<const Form> forms) {
  return {name, NO_FORMS, 0, forms};
}

// name, family and digit, own forms; in mnemonic index order
constexpr MnemonicForms MNEMONIC_FORMS[] = {
    family("adc", BYTE_ARITHMETIC, 0x9),
    family("add", BYTE_ARITHMETIC, 0xB, ADD_ROWS),
    own("addw", ADDW_ROWS),
    family("and", BYTE_ARITHMETIC, 0x4),
    own("bccm", BCCM_ROWS),
    family("bcp", BYTE_ARITHMETIC, 0x5),
    own("bcpl", BCPL_ROWS),
    family("bkpt", NO_OPERANDS, 0x8B),
    own("bres", BRES_ROWS),
    own("bset", BSET_ROWS),
    own("btjf", BTJF_ROWS),
    own("btjt", BTJT_ROWS),
    family("call", JUMP, 0xD),
    own("callf", CALLF_ROWS),
    family("callr", RELATIVE_BRANCH, 0xAD),
    family("ccf", NO_OPERANDS, 0x8C),
    family("clr", READ_MODIFY_WRITE, 0xF),
    family("clrw", WORD_READ_MODIFY_WRITE, 0xF),
    family("cp", BYTE_ARITHMETIC, 0x1),
    family("cpl", READ_MODIFY_WRITE, 0x3),
    family("cplw", WORD_READ_MODIFY_WRITE, 0x3),
    own("cpw", CPW_ROWS),
    family("dec", READ_MODIFY_WRITE, 0xA),
    family("decw", WORD_READ_MODIFY_WRITE, 0xA),
    family("div", WORD_WITH_A, 0x62),
    own("divw", DIVW_ROWS),
    own("exg", EXG_ROWS),
    own("exgw", EXGW_ROWS),
    family("halt", NO_OPERANDS, 0x8E),
    family("inc", READ_MODIFY_WRITE, 0xC),
    family("incw", WORD_READ_MODIFY_WRITE, 0xC),
    family("iret", NO_OPERANDS, 0x80),
    family("jp", JUMP, 0xC),
    own("jpf", JPF_ROWS),
    family("jra", RELATIVE_BRANCH, 0x20),
    family("jrc", RELATIVE_BRANCH, 0x25),
    family("jreq", RELATIVE_BRANCH, 0x27),
    family("jrf", RELATIVE_BRANCH, 0x21),
    family("jrh", RELATIVE_BRANCH_90, 0x29),
    family("jrih", RELATIVE_BRANCH_90, 0x2F),
    family("jril", RELATIVE_BRANCH_90, 0x2E),
    family("jrm", RELATIVE_BRANCH_90, 0x2D),
    family("jrmi", RELATIVE_BRANCH, 0x2B),
    family("jrnc", RELATIVE_BRANCH, 0x24),
    family("jrne", RELATIVE_BRANCH, 0x26),
    family("jrnh", RELATIVE_BRANCH_90, 0x28),
    family("jrnm", RELATIVE_BRANCH_90, 0x2C),
    family("jrnv", RELATIVE_BRANCH, 0x28),
    family("jrpl", RELATIVE_BRANCH, 0x2A),
    family("jrsge", RELATIVE_BRANCH, 0x2E),
    family("jrsgt", RELATIVE_BRANCH, 0x2C),
    family("jrsle", RELATIVE_BRANCH, 0x2D),
    family("jrslt", RELATIVE_BRANCH, 0x2F),
    family("jrt", RELATIVE_BRANCH, 0x20),
    family("jruge", RELATIVE_BRANCH, 0x24),
    family("jrugt", RELATIVE_BRANCH, 0x22),
    family("jrule", RELATIVE_BRANCH, 0x23),
    family("jrult", RELATIVE_BRANCH, 0x25),
    family("jrv", RELATIVE_BRANCH, 0x29),
    own("ld", LD_ROWS),
    own("ldf", LDF_ROWS),
    own("ldw", LDW_ROWS),
    own("mov", MOV_ROWS),
    family("mul", WORD_WITH_A, 0x42),
    family("neg", READ_MODIFY_WRITE, 0x0),
    family("negw", WORD_READ_MODIFY_WRITE, 0x0),
    family("nop", NO_OPERANDS, 0x9D),
    family("or", BYTE_ARITHMETIC, 0xA),
    own("pop", POP_ROWS),
    family("popw", WORD_STACK, 0x85),
    own("push", PUSH_ROWS),
    family("pushw", WORD_STACK, 0x89),
    family("rcf", NO_OPERANDS, 0x98),
    family("ret", NO_OPERANDS, 0x81),
    family("retf", NO_OPERANDS, 0x87),
    family("rim", NO_OPERANDS, 0x9A),
    family("rlc", READ_MODIFY_WRITE, 0x9),
    family("rlcw", WORD_READ_MODIFY_WRITE, 0x9),
    family("rlwa", WORD_WITH_A, 0x02),
    family("rrc", READ_MODIFY_WRITE, 0x6),
    family("rrcw", WORD_READ_MODIFY_WRITE, 0x6),
    family("rrwa", WORD_WITH_A, 0x01),
    family("rvf", NO_OPERANDS, 0x9C),
    family("sbc", BYTE_ARITHMETIC, 0x2),
    family("scf", NO_OPERANDS, 0x99),
    family("sim", NO_OPERANDS, 0x9B),
    family("sla", READ_MODIFY_WRITE, 0x8),
    family("slaw", WORD_READ_MODIFY_WRITE, 0x8),
    family("sll", READ_MODIFY_WRITE, 0x8),
    family("sllw", WORD_READ_MODIFY_WRITE, 0x8),
    family("sra", READ_MODIFY_WRITE, 0x7),
    family("sraw", WORD_READ_MODIFY_WRITE, 0x7),
    family("srl", READ_MODIFY_WRITE, 0x4),
    family("srlw", WORD_READ_MODIFY_WRITE, 0x4),
    family("sub", BYTE_ARITHMETIC, 0x0, SUB_ROWS),
    own("subw", SUBW_ROWS),
    family("swap", READ_MODIFY_WRITE, 0xE),
    family("swapw", WORD_READ_MODIFY_WRITE, 0xE),
    family("tnz", READ_MODIFY_WRITE, 0xD),
    family("tnzw", WORD_READ_MODIFY_WRITE, 0xD),
    family("trap", NO_OPERANDS, 0x83),
    family("wfe", NO_OPERANDS_72, 0x8F),
    family("wfi", NO_OPERANDS, 0x8F),
    family("xor", BYTE_ARITHMETIC, 0x8),
};

// Keeps this list and MNEMONIC_NAMES the same length, which build_tables relies on when it indexes
// both with one counter.
static_assert(std::size(MNEMONIC_FORMS) == MNEMONIC_COUNT);

// Packs a form into the layout that OpcodeRow's accessors take apart. For the cpw form {P90, X,
// Y_INDEX} the third byte is (2 << 5) | 2 = 0x42, from which selector() and first_mode() each read
// 2 again.
constexpr OpcodeRow row_of(const Form& form, std::uint8_t opcode, std::size_t mnemonic) {
  return OpcodeRow{opcode, static_cast<std::uint8_t>(mnemonic),
                   static_cast<std::uint8_t>((form.selector << 5) | form.first), form.second};
}

struct Tables {
  // Starts out all zero, and the builder leaves the extra last element so. Real mnemonic indices
  // begin at 1, so its mnemonic 0 belongs to no group.
  std::array<OpcodeRow, OPCODE_ROW_COUNT + 1> rows{};
  // Indexed by the 1-based mnemonic, but the values are row positions counted from 0. Element 0
  // stays 0, which is also where adc starts, so a lookup with mnemonic 0 must be ruled out
  // beforehand. Row positions go beyond 255, hence 16 bits.
  std::array<std::uint16_t, MNEMONIC_COUNT + 1> first_row{};
};

// Lays the rows out one mnemonic after another and notes where each group starts. adc fills rows 0
// to 14, add then starts at 15 and takes 16 rows with its SP form, so addw starts at 31.
constexpr Tables build_tables() {
  Tables tables;
  std::size_t next = 0;
  for (std::size_t m = 0; m < std::size(MNEMONIC_FORMS); ++m) {
    const MnemonicForms& forms = MNEMONIC_FORMS[m];
    // A throw reached during constant evaluation is a compile error, so this never becomes a
    // run-time exception.
    if (forms.name != MNEMONIC_NAMES[m]) throw "mnemonic forms out of index order";
    tables.first_row[m + 1] = static_cast<std::uint16_t>(next);
    for (const Form& form : forms.family)
      tables.rows[next++] = row_of(form, static_cast<std::uint8_t>(form.opcode | forms.digit), m + 1);
    for (const Form& form : forms.own) tables.rows[next++] = row_of(form, form.opcode, m + 1);
  }
  // Adding or removing a form means changing OPCODE_ROW_COUNT with it. With too few rows, zero
  // rows would otherwise be left inside the counted range.
  if (next != OPCODE_ROW_COUNT) throw "the opcode table does not hold its 590 rows";
  return tables;
}

// constexpr forces the build to run in the compiler, which is what turns the checks above into
// compile errors.
constexpr Tables TABLES = build_tables();

}  // namespace

// The extern declaration in the header gives this const array external linkage. Its initializer is
// a constant, so the table is filled before any dynamic initialization runs.
const std::array<OpcodeRow, OPCODE_ROW_COUNT + 1> OPCODE_TABLE = TABLES.rows;
const std::array<std::uint16_t, MNEMONIC_COUNT + 1> FIRST_ROW = TABLES.first_row;

// A linear search in which the first fitting row wins, so row order decides the encoding. For "add
// a,0x1234" it starts at row 15, passes BYTE and SHORT, and returns row 17, opcode 0xC0 | 0xB =
// 0xCB.
std::size_t find_row(std::size_t first_row, std::uint8_t first, std::uint8_t second) {
  // The group is identified by its first row, so first_row must come from FIRST_ROW; a position
  // inside a group would skip the rows before it.
  std::uint8_t mnemonic = OPCODE_TABLE[first_row].mnemonic;
  // The search must not run into the next mnemonic's rows, which may accept the same operands.
  for (std::size_t i = first_row; i < OPCODE_ROW_COUNT && OPCODE_TABLE[i].mnemonic == mnemonic; ++i) {
    const OpcodeRow& row = OPCODE_TABLE[i];
    // The RELATIVE marks must be equal and are then masked off, because mode_accepts knows only
    // plain modes. Without this test "jra" with no target would match its own row, as both modes
    // are NONE once masked.
    bool second_fits = (row.second_mode() & mode::RELATIVE) == (second & mode::RELATIVE) &&
                       mode_accepts(row.second_mode() & 0x7F, second & 0x7F);
    // The row's mode goes first, since acceptance works one way: a LONG column takes a SHORT
    // operand, but a SHORT column takes no LONG one.
    if (second_fits && mode_accepts(row.first_mode(), first)) return i;
  }
  // One past the last real row, so callers must compare with it before using the result as an
  // encoding; at that position the table holds the zero row.
  return OPCODE_ROW_COUNT;
}

}  // namespace assembler::stm8
