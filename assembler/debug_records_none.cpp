// Stands in for the debug records while they are not part of the build:
// the debug directives are read and checked, and no record is made.
#include "assembler/assembler.h"
#include "assembler/debug_records.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"

namespace assembler {

void start_debug_records(Assembler&) {}
void debug_pass_start(Assembler& assembler) { assembler.debug_records.clear(); }
void play_debug_header(Assembler&) {}
void add_line_record(Assembler&) {}
void debug_pass_end(Assembler&) {}

void debug_directive(Assembler& assembler, std::uint8_t type) {
  Token token = asm_next_token(assembler);
  if (token.code != TokenCode::String) {
    record_line_error(assembler, AsmError::MissingString);
    push_back_token(assembler, token);
    return;
  }
  if (type == 128 && asm_expect_token(assembler, TokenCode::Comma)) parse_expression(assembler);
}

}  // namespace assembler
