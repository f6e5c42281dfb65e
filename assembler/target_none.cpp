// Stands in for the instruction set while it is not part of the build: no
// registers, no mnemonics, so no instruction is ever met.
#include "assembler/target.h"

namespace assembler {

void stm8_init(Assembler&) {}
void stm8_pass_hook(Assembler&) {}
void encode_instruction(Assembler&, std::uint16_t) {}
void directive_scross(Assembler&) {}
void directive_scheck(Assembler&) {}

}  // namespace assembler
