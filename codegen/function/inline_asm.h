// In-line assembly inside a function: each line of an assembly-text record
// is copied into the function's code as it is, between two ".sfile" lines
// that place it in the source, with its local labels replaced. "$N" starts a
// new local label, "$L" names the current one (it begins a line or follows a
// character that cannot end a name); the current label lives on across
// lines, statements and functions until the next "$N".
#pragma once

#include <cstdint>
#include <string_view>

namespace codegen {

class Generator;

// Size estimate of one copied line.
inline constexpr std::uint32_t ASM_LINE_SIZE = 3;

// Appends the text's lines to the code buffer; returns the size estimate.
std::uint32_t emit_inline_asm(Generator& g, std::string_view text);
// One assembly-text record as a statement: a text fragment at the current
// place; the current line moves on by one.
void gen_asm_line(Generator& g, std::string_view text);

}  // namespace codegen
