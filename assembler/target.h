// The processor the assembler encodes for: its registers and mnemonics, the
// encoding of one instruction, branch relaxation, and its own directives.
// The statement level calls these; the STM8 implementation lives in stm8/.
#pragma once

#include <cstdint>

namespace assembler {

struct Assembler;

// Once at start: processor code, variant and page divisor, register symbols,
// mnemonic keywords, the target's directives, default section attributes.
void stm8_init(Assembler& a);
// At the start of every pass.
void stm8_pass_hook(Assembler& a);
// Reads the operands of an instruction whose first opcode row is first_row
// (the keyword's data) and emits it.
void encode_instruction(Assembler& a, std::uint16_t first_row);
// "scross on|off" and ".scheck expression".
void directive_scross(Assembler& a);
void directive_scheck(Assembler& a);

}  // namespace assembler
