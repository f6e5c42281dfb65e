/*
 * Works out which earlier instruction wrote a register and which register the N and Z flags
 * currently describe, and builds instruction text. A table keyed by mnemonic is turned at compile
 * time into an array indexed by opcode row, so flags_register needs one lookup before it examines
 * the operands. Masks are the common currency: 0 means that no single whole register qualifies.
 * previous_writer also changes shared state, by setting path_guard on the optimizer.
 */
#include "optimizer/rules/rule_walks.h"

#include <array>

#include "optimizer/operand_text.h"
#include "optimizer/tables.h"
#include "support/options.h"

namespace optimizer::rules {

namespace {

// Which register N and Z describe after an instruction, by mnemonic.
enum class FlagSource : std::uint8_t {
  // Must stay the first enumerator: value-initialising the row array gives this value to each
  // opcode that FLAG_SOURCES does not list.
  none,             // no register alone
  first_register,   // the register the operation writes: "inc a", "addw x,#2", "div x,a"
  load_or_store,    // the register loaded, or the register stored: "ld a,_v", "ldw (x),y"
  tested,           // the register tested: "tnz a", "cp a,#0"
};

struct FlagSourceRow {
  std::string_view mnemonic;
  FlagSource source;
};

// clang-format off
// mnemonic   what N and Z describe
constexpr FlagSourceRow FLAG_SOURCES[] = {
  {"adc", FlagSource::first_register},  {"add", FlagSource::first_register},
  {"addw", FlagSource::first_register}, {"and", FlagSource::first_register},
  {"clr", FlagSource::first_register},  {"clrw", FlagSource::first_register},
  {"cp", FlagSource::tested},           {"cpl", FlagSource::first_register},
  {"cplw", FlagSource::first_register}, {"cpw", FlagSource::tested},
  {"dec", FlagSource::first_register},  {"decw", FlagSource::first_register},
  {"div", FlagSource::first_register},  {"divw", FlagSource::first_register},
  {"inc", FlagSource::first_register},  {"incw", FlagSource::first_register},
  {"ld", FlagSource::load_or_store},    {"ldf", FlagSource::load_or_store},
  {"ldw", FlagSource::load_or_store},   {"neg", FlagSource::first_register},
  {"negw", FlagSource::first_register}, {"or", FlagSource::first_register},
  {"rlc", FlagSource::first_register},  {"rlcw", FlagSource::first_register},
  {"rlwa", FlagSource::first_register}, {"rrc", FlagSource::first_register},
  {"rrcw", FlagSource::first_register}, {"rrwa", FlagSource::first_register},
  {"sbc", FlagSource::first_register},  {"sla", FlagSource::first_register},
  {"slaw", FlagSource::first_register}, {"sll", FlagSource::first_register},
  {"sllw", FlagSource::first_register}, {"sra", FlagSource::first_register},
  {"sraw", FlagSource::first_register}, {"srl", FlagSource::first_register},
  {"srlw", FlagSource::first_register}, {"sub", FlagSource::first_register},
  {"subw", FlagSource::first_register}, {"swap", FlagSource::first_register},
  {"swapw", FlagSource::first_register}, {"tnz", FlagSource::tested},
  {"tnzw", FlagSource::tested},         {"xor", FlagSource::first_register},
};
// clang-format on

// The table by opcode row.
constexpr auto FLAG_SOURCE_BY_ROW = [] {
  std::array<FlagSource, OPCODE_COUNT> rows{};
  for (const FlagSourceRow& row : FLAG_SOURCES) rows[static_cast<std::size_t>(find_opcode(row.mnemonic))] = row.source;
  return rows;
}();

}  // namespace

LineNode* previous_writer(Optimizer& optimizer, LineNode* line, std::uint32_t mask) {
  // Set before the walk starts and not reset here, even when no writer is found.
  optimizer.path_guard = true;
  // The walk starts before `line`, so its own writes do not count. One shared bit is enough: a
  // mask of A and X stops at the nearest instruction that writes either.
  for (LineNode* p = previous_instruction(optimizer, line); p != nullptr; p = previous_instruction(optimizer, p))
    if (p->defs & mask) return p;
  return nullptr;
}

std::uint32_t register_operand(std::string_view operand) {
  // Only whole registers named by one letter pass. Names such as "xl" or "sp" give 0 here,
  // although register_operand_mask recognises them.
  if (operand.size() != 1) return 0;
  switch (to_lower_ascii(operand[0])) {
    case 'a': return MASK_A;
    case 'x': return MASK_X;
    case 'y': return MASK_Y;
    default: return 0;
  }
}

std::uint32_t flags_register(const LineNode& line) {
  // Instructions that define MASK_ROUTINE or MASK_SP are ruled out before the table is consulted,
  // whatever their mnemonic.
  if (!line.is_instruction() || (line.defs & (MASK_ROUTINE | MASK_SP))) return 0;
  std::string_view first = first_operand(line.text), second = second_operand(line.text);
  switch (FLAG_SOURCE_BY_ROW[line.row()]) {
    case FlagSource::none:
      return 0;
    case FlagSource::first_register:
      return register_operand(first);
    case FlagSource::load_or_store:
      // "ld a,_v" ends here with MASK_A. For "ldw (x),y" the first operand is no bare register, so
      // the store check follows and the second operand gives MASK_Y.
      if (std::uint32_t loaded = register_operand(first)) return loaded;
      // A store: the first operand is memory, not some other register.
      if (find_register_name(first) || !(line.defs & MASK_MEMORY)) return 0;
      return register_operand(second);
    case FlagSource::tested:
      // The test instructions take a lone operand, so text with a second one is rejected.
      if (line.row() == ROW_TNZ || line.row() == ROW_TNZW) return second.empty() ? register_operand(first) : 0;
      // Comparing with zero leaves N and Z as the register's own value would set them; another
      // constant would describe a difference. The match is on exact text, so "#0x00" gives 0.
      return second == "#0" ? register_operand(first) : 0;
  }
  return 0;
}

std::string instruction_text(std::string_view mnemonic, std::string_view operands) {
  std::string text(mnemonic);
  // The space is added only with operands, so a bare mnemonic has no trailing blank; "ld" with
  // "a,_v" becomes "ld a,_v".
  if (!operands.empty()) {
    text += ' ';
    text += operands;
  }
  return text;
}

}  // namespace optimizer::rules
