/*
 * Passes each call on to the shared byte reader of the open input file, so that all of them,
 * push-back included, work on one reading position.
 */
#include "codegen/reader/ir_input.h"

#include "codegen/generator.h"

namespace codegen {

int get_ir_byte(Generator& g) { return g.input->reader().get(); }
void unget_ir_byte(Generator& g, int byte) { g.input->reader().unget(byte); }
std::uint8_t read_ir_u8(Generator& g) { return g.input->reader().u8(); }
std::uint16_t read_ir_u16(Generator& g) { return g.input->reader().u16(); }
std::uint32_t read_ir_u32(Generator& g) { return g.input->reader().u32(); }
std::string read_ir_counted_string(Generator& g) { return g.input->reader().counted_string(); }

}  // namespace codegen
