// The directive handlers: symbols (equ, set, #define, lit, xref...), data
// (dc, dcb, ds), location (org, align, offset, save/restore), messages
// (fail, messg) and the listing switches, and the dispatch to the handlers
// of the other layers (input, macros, sections, listing, debug records and
// the target).
#pragma once

#include <string_view>

namespace assembler {

struct Assembler;
struct KeywordEntry;

// Runs a directive's handler; label is the statement's label (empty when
// none), the operand of the directives that need one.
void run_directive(Assembler& assembler, const KeywordEntry& keyword, std::string_view label);

}  // namespace assembler
