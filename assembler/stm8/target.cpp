// The STM8 target: its settings, registers, mnemonics and own directives.
#include "assembler/target.h"

#include "assembler/assembler.h"
#include "assembler/emission.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"
#include "assembler/stm8/encoder.h"
#include "assembler/stm8/instruction_set.h"

namespace assembler {

using namespace stm8;

void stm8_init(Assembler& assembler) {
  TargetState& target = assembler.target;
  target.processor_code = 6;
  target.processor_variant = 3;
  target.page_divisor = 65536;
  target.scross = true;
  target.default_section_attributes = section_attribute::HILO;
  target.run_state = std::make_shared<TargetRunState>();

  // The REGISTER flag carries these entries through reset_symbols: this loop runs once, so a name
  // without it would be gone after the first operand.
  for (const RegisterName& name : REGISTER_TABLE) {
    SymbolEntry& symbol = lookup_symbol(assembler, name.name);
    symbol.flags |= symbol_flag::REGISTER;
    symbol.object_flags |= object_flag::DEFINED | object_flag::ABSOLUTE;
    symbol.value = name.code;
  }

  add_keyword(assembler, "scross", 0, keyword_flag::DIRECTIVE).directive = Directive::Scross;
  add_keyword(assembler, ".scheck", 0, keyword_flag::DIRECTIVE | keyword_flag::NOT_LISTED).directive =
      Directive::Scheck;
  // FIRST_ROW is read one place ahead of the names: the mnemonic at index 0 takes entry 1, so both
  // tables must keep the same order.
  for (std::size_t i = 0; i < MNEMONIC_NAMES.size(); ++i)
    add_keyword(assembler, MNEMONIC_NAMES[i], 0, keyword_flag::INSTRUCTION).first_row = FIRST_ROW[i + 1];
}

void stm8_pass_hook(Assembler& assembler) {
  // A scross directive may have changed this in the pass before; a new pass has to start from the
  // same setting.
  assembler.target.scross = true;
  if (TargetRunState* state = assembler.target.run_state.get()) {
    // The first pass of an operand starts afresh (its sections are new).
    if (assembler.pass == 0) {
      state->starts.clear();
      return;
    }
    // What the pass before left in current becomes previous and the older list is emptied: at pass
    // 2, previous comes from pass 1.
    for (auto& [section, starts] : state->starts) {
      starts.previous.swap(starts.current);
      starts.current.clear();
    }
  }
}

void directive_scross(Assembler& assembler) {
  // Without a result from scan_on_off the setting stays as it was.
  if (std::optional<bool> on = scan_on_off(assembler)) assembler.target.scross = *on;
}

void directive_scheck(Assembler& assembler) {
  ExpressionValue value = parse_expression(assembler);
  emit_relocation(assembler, relocation_type::MARKER, value);
}

}  // namespace assembler
