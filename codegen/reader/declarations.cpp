/*
 * Turns the records that are not statements into assembler directives as they are read.
 * process_declarations takes a tag and the matching reader consumes the rest of that record, so
 * the input stands at the next tag when the loop goes round. State that outlives a record, such as
 * file names, vector mode, an open assembly block or a run of equates, stays in g.declarations. An
 * unhandled tag is handed back already consumed, with its operands still unread.
 */
#include "codegen/reader/declarations.h"

#include "codegen/selection/builtins.h"
#include "codegen/function/switch_code.h"
#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/output/sections.h"
#include "codegen/reader/names.h"
#include "codegen/reader/space_modifiers.h"
#include "include/ir_format.h"
#include "include/ir_io.h"

namespace codegen {

namespace {

using ir::Tag;

constexpr int tag_byte(Tag tag) { return ir::byte_of(tag); }

// Text from the intermediate code that fills whole lines: written as it is,
// with a line end after it when it has none.
void write_text_lines(Generator& g, std::string_view text) {
  write_chars(g, text);
  if (text.empty() || text.back() != '\n') put_out_char(g, '\n');
}

// The head of a data definition. Zero data may go to a bss section: the
// zero fills that follow are summed, and when the definition ends there the
// object is all zeros.
void begin_data(Generator& g, const IrName& name, SymbolFlags flags, bool space_given) {
  DeclarationState& d = g.declarations;
  bool bit = is_bit_symbol(name.text);
  if (space_given && (flags & SYM_VECTOR) != 0) d.vector = {true, false};
  bool constant = space_given && (flags & (SYM_CONST | SYM_EEPROM)) != 0;
  std::uint32_t zeros = 0;
  if (!g.options.no_bss && !bit && !constant) {
    int next;
    while ((next = get_ir_byte(g)) == tag_byte(Tag::IR_ZERO_FILL)) zeros += read_ir_u32(g);
    if (next == tag_byte(Tag::IR_DATA_END)) {
      switch_section(g, (flags & SYM_FAR) != 0 ? SECTION_FBSS : (flags & SYM_TINY) != 0 ? SECTION_UBSCT : SECTION_BSS);
      asm_printf(g, "%p:;", {name.text});
      write_zero_bytes(g, zeros);
      // The look-ahead has consumed the end record, so the main loop will not see it and vector
      // mode has to be cleared here.
      d.vector = {};
      d.const_object_name.clear();
      return;
    }
    // Other items follow, so the tag goes back for the main loop and the summed zeros are written
    // after the label: fills of 3 and 5 give one run of 8 bytes.
    unget_ir_byte(g, next);
  }
  switch_section(g, bit ? SECTION_BIT : space_given ? data_section_kind(flags) : SECTION_DATA);
  asm_printf(g, "%p:;", {name.text});
  write_zero_bytes(g, zeros);
  if (space_given && (flags & SYM_CONST) != 0) d.const_object_name = name.text;
  else d.const_object_name.clear();
}

void read_file_record(Generator& g) {
  IrName name = read_ir_name(g);
  ir::FileText parts = ir::file_text_parts(name.raw);
  DeclarationState& d = g.declarations;
  g.run.file_name = " " + parts.name;
  d.file_name = parts.name;
  d.directory = parts.directory;
  // asm_printf takes formatter text, so this form goes through verbatim, while file_name and
  // directory stay raw for sfile_line, whose result is written with write_chars.
  d.quoted_file_name = "\"" + verbatim(parts.name) + "\"";
}

void read_xdef(Generator& g) {
  IrName name = read_ir_name(g);
  SymbolAttributes attributes = read_symbol_attributes(g, name);
  asm_printf(g, " xdef %p;", {name.text});
  if ((attributes.flags & SYM_INTERRUPT) != 0 && (attributes.flags & SYM_FUNCTION) == 0)
    report_error(g, "bad @interrupt usage:", display_text(name.text));
}

void read_xref(Generator& g) {
  IrName name = read_ir_name(g);
  SymbolAttributes attributes = read_symbol_attributes(g, name);
  if ((attributes.flags & SYM_BUILTIN) != 0 && builtin_unused(g, name.text)) return;
  if (is_bit_symbol(name.text)) asm_printf(g, " xbit %p;", {name.text});
  else if ((attributes.flags & SYM_TINY) != 0) asm_printf(g, " xref.b %p;", {name.text});
  else asm_printf(g, " xref %p;", {name.text});
}

void read_equate(Generator& g) {
  read_ir_u8(g);
  IrName name = read_ir_name(g);
  std::uint32_t address = read_ir_u32(g);
  // A bit object's address counts bits: 83 gives byte 10, bit 3.
  if (is_bit_symbol(name.text)) asm_printf(g, "%p: equ %l:%u;", {name.text, address / 8, address % 8});
  else asm_printf(g, "%p: equ %l;", {name.text, address});
  // Text that begins with ">" carries a scope number, so the object belongs to a function and gets
  // no public symbol.
  if (!g.options.no_alias_xdef && name.text[0] != '>') asm_printf(g, " xdef %p;", {name.text});
}

void read_section_record(Generator& g) {
  std::uint16_t word = read_ir_u16(g);
  std::string name = read_ir_counted_string(g);
  // The section bit is taken out before the mapping, which would treat it as a space modifier, and
  // comes back as SECTION_BIT_REQUEST.
  SymbolFlags flags = map_space_flags(g, static_cast<std::uint16_t>(word & ~ir::IR_SECTION_BIT));
  if ((word & ir::IR_SECTION_BIT) != 0) flags |= SECTION_BIT_REQUEST;
  select_user_section(g, flags, name);
}

void read_asm_text(Generator& g) {
  // One length byte limits a record to 255 characters. Each record gets its own .sfile line, and
  // in_asm_block tells process_declarations that the block is still open.
  std::uint8_t n = read_ir_u8(g);
  std::string text = g.input->reader().chars(n);
  g.declarations.in_asm_block = true;
  write_chars(g, sfile_line(g));
  write_text_lines(g, text);
}

// The end of a top-level in-line assembly block: the current section's
// directive again, then the bare ".sfile" that ends the block's positions.
void end_asm_block(Generator& g) {
  g.declarations.in_asm_block = false;
  // The block's text may have changed the assembler's section without g.sections.current knowing,
  // so the directive is written although the generator's own section is the same.
  for (const SectionKindEntry& entry : g.sections.kinds) {
    if (entry.identifier == g.sections.current) {
      emit_section_directive(g, *entry.section);
      break;
    }
  }
  asm_printf(g, " .sfile;");
}

void read_debug_record(Generator& g, int tag) {
  read_ir_u8(g);
  IrName name = read_ir_name(g);
  switch_section(g, SECTION_DEBUG);
  DeclarationState& d = g.declarations;
  if (tag == tag_byte(Tag::IR_DEBUG_LABEL)) {
    asm_printf(g, "%p:;", {name.text});
  } else if (tag == tag_byte(Tag::IR_DEBUG_STATIC_NAME)) {
    asm_printf(g, "%T\"%p\";", {verbatim(name.raw)});
  } else {
    std::string quoted = "\"" + verbatim(name.raw) + "\"";
    emit_space_table_debug(g, quoted);
    asm_printf(g, "%G%p;", {quoted});
    if (d.quoted_file_name.empty()) d.quoted_file_name = quoted;
  }
}

void read_error_text(Generator& g) {
  std::uint16_t n = read_ir_u16(g);
  std::string text = g.input->reader().chars(n);
  // The message goes into the output and reading continues; the flag reaches the exit status at
  // the end of generator_main.
  g.run.error_flag = true;
  write_text_lines(g, text);
}

}  // namespace

std::string sfile_line(const Generator& g) {
  const DeclarationState& d = g.declarations;
  return "\t.sfile\t\"" + d.directory + d.file_name + "\"," + std::to_string(g.run.line) + "\n";
}

int process_declarations(Generator& g, bool in_function) {
  DeclarationState& d = g.declarations;
  for (;;) {
    int tag = get_ir_byte(g);
    // This stands before the returns below, so that the end of the input or the start of a
    // function also closes the run with " list".
    if (g.options.listing && !g.options.no_alias_xdef) {
      bool equate = tag == tag_byte(Tag::IR_EQUATE);
      if (equate && !d.in_equate_run) asm_printf(g, " nolist;");
      if (!equate && d.in_equate_run) asm_printf(g, " list;");
      d.in_equate_run = equate;
    }
    // Line records may stand between the texts of one block; another tag, or the end of the input,
    // closes it before that tag is handled.
    if (d.in_asm_block && tag != tag_byte(Tag::IR_ASM_TEXT) && tag != tag_byte(Tag::IR_LINE)) end_asm_block(g);
    if (tag <= 0) return tag;

    switch (static_cast<Tag>(tag)) {
      case Tag::IR_FILE: read_file_record(g); break;
      case Tag::IR_LINE: g.run.line = read_ir_u16(g); break;
      case Tag::IR_DATA_BEGIN: {
        read_ir_u8(g);
        IrName name = read_ir_name(g);
        begin_data(g, name, 0, false);
        break;
      }
      case Tag::IR_DATA_BEGIN_SPACE: {
        read_ir_u8(g);
        // The space word comes before the name in the record, so the two reads must stay separate
        // statements in this order.
        SymbolFlags flags = map_space_flags(g, read_ir_u16(g));
        IrName name = read_ir_name(g);
        begin_data(g, name, flags, true);
        break;
      }
      case Tag::IR_XDEF: read_xdef(g); break;
      case Tag::IR_XREF: read_xref(g); break;
      case Tag::IR_EQUATE: read_equate(g); break;
      case Tag::IR_INT_ITEM: read_int_item(g); break;
      case Tag::IR_FLOAT_ITEM: read_float_item(g); break;
      case Tag::IR_ZERO_FILL: read_zero_fill(g); break;
      case Tag::IR_STRING_CHUNK: read_string_chunk(g); break;
      case Tag::IR_POOL_LABEL: {
        read_ir_u8(g);
        SymbolFlags flags = map_space_flags(g, read_ir_u16(g));
        IrName name = read_ir_name(g);
        // SYM_CONST is put back because map_space_flags may drop it; pool data thus go to the
        // const or far const section.
        switch_section(g, data_section_kind(static_cast<SymbolFlags>(flags | SYM_CONST)));
        asm_printf(g, "%p:;", {name.text});
        break;
      }
      case Tag::IR_ADDR_NEAR:
      case Tag::IR_ADDR_TINY:
      case Tag::IR_ADDR_FAR: read_address_item(g, static_cast<std::uint8_t>(tag)); break;
      case Tag::IR_DATA_END: d.vector = {}; break;
      case Tag::IR_SPACE_DECL: declare_space_modifier(g, read_ir_name(g).raw); break;
      case Tag::IR_SECTION: read_section_record(g); break;
      case Tag::IR_ASM_TEXT:
        // The text's length byte is still unread here, so the caller must take the whole record
        // after the tag.
        if (in_function) return tag;
        read_asm_text(g);
        break;
      case Tag::IR_DEBUG_STRING:
        asm_printf(g, "%S\"{%p\";", {verbatim(read_ir_counted_string(g))});
        break;
      case Tag::IR_DEBUG_LABEL:
      case Tag::IR_DEBUG_STATIC_NAME:
      case Tag::IR_DEBUG_FILE: read_debug_record(g, tag); break;
      case Tag::IR_LINE_RANGE:
        g.function.first_line = read_ir_u16(g);
        g.function.brace_line = read_ir_u16(g);
        d.position_line = 0;
        break;
      case Tag::IR_ERROR_TEXT: read_error_text(g); break;
      case Tag::IR_CASE_TABLE: return read_switch_table(g);
      default: return tag;
    }
  }
}

void emit_source_lines(Generator& g, std::uint16_t first, std::uint16_t last) {
  DeclarationState& d = g.declarations;
  if (!g.options.listing || g.run.in_function_body || first == 0) return;
  // Closes the gap to the lines already shown: with 10 shown last, a call for 15 to 20 writes
  // 11-20. A start at or before the last shown line is kept as given.
  if (g.options.full_source && d.last_source_line < first) first = static_cast<std::uint16_t>(d.last_source_line + 1);
  std::string record = "\t.source\t\"" + d.directory + d.file_name + ":" + std::to_string(first);
  if (last != first) record += "-" + std::to_string(last);
  write_chars(g, record + "\"\n");
  flush_output(g);
  if (last > d.last_source_line) d.last_source_line = last;
}

}  // namespace codegen
