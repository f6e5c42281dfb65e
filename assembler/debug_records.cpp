#include "assembler/debug_records.h"

#include <algorithm>
#include <vector>

#include "assembler/assembler.h"
#include "assembler/emission.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"
#include "assembler/macros.h"
#include "support/path_list.h"

namespace assembler {

namespace {

// Whether the current file has delivered a line yet: the header block
// played at the start of a pass comes before any, and makes no range
// records and does not count as the compiler's information.
bool source_line_current(const Assembler& assembler) { return current_file_line(assembler) > 0; }

// "name:line" of the current message position.
std::string position_text(const Assembler& assembler) {
  std::string text(debug_file_name(assembler, assembler.file_names.name(assembler.position.file)));
  text += ':';
  text += std::to_string(assembler.position.line);
  return text;
}

std::string range_text(const Assembler& assembler, bool opened) {
  std::string text(debug_file_name(assembler, assembler.file_names.name(assembler.position.file)));
  if (opened) text += '~';
  std::string line = std::to_string(assembler.position.line);
  text += ':';
  text += line;
  text += '-';
  text += line;
  return text;
}

// The compiler's debug directives take over from the line information of
// -x: it stays off for the rest of the run, and what it made so far goes,
// but for the call records.
void give_way_to_compiler_records(Assembler& assembler) {
  assembler.options.line_debug = 0;
  std::vector<DebugRecord>& records = assembler.debug_records;
  std::erase_if(records, [](const DebugRecord& record) { return record.type != debug_type::CALL; });
  assembler.debug.next = records.size();
  // The header block's labels no longer keep ".debug" in the object.
  for (char label = '1'; label <= '3'; ++label) {
    std::string name = ".";
    name += std::to_string(assembler.debug.header_expansion);
    name += label;
    if (SymbolEntry* symbol = assembler.symbols.find(name, assembler.local_scope))
      symbol->object_flags &= static_cast<std::uint8_t>(~object_flag::REFERENCED);
  }
  if (SectionEntry* debug = assembler.sections.debug) {
    debug->data.clear();
    debug->relocations.clear();
    debug->location = 0;
    debug->relocated_end = 0;
    debug->flags &= static_cast<std::uint16_t>(~section_flag::USED);
  }
}

// Emits into ".debug" and makes the current section current again (a
// structure-offset section in force included).
template <typename Emit>
void in_debug_section(Assembler& assembler, Emit&& emit) {
  SectionEntry* debug = assembler.sections.debug;
  if (debug == nullptr) return;
  SectionEntry* current = assembler.sections.current;
  assembler.sections.current = debug;
  emit(*debug);
  assembler.sections.current = current;
}

void emit_absolute32(Assembler& assembler, std::uint32_t value) {
  emit_value32(assembler, ExpressionValue{static_cast<std::int32_t>(value), nullptr, 0, value_kind::ABSOLUTE});
}

// A word whose bytes go high first whatever the section's order.
void emit_high_first(Assembler& assembler, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) emit_byte(assembler, static_cast<std::uint8_t>(value >> shift));
}

bool taken_for_debug_table(const SymbolEntry& symbol) {
  constexpr std::uint16_t LEFT_OUT = symbol_flag::FROM_COMMAND_LINE | symbol_flag::SET | symbol_flag::REGISTER |
                                     symbol_flag::LOCAL | symbol_flag::LITERAL | symbol_flag::NO_OUTPUT;
  return symbol.is_defined() && (symbol.is_public() || symbol.is_referenced()) && (symbol.flags & LEFT_OUT) == 0;
}

// The type word and class byte of a table row, by the size of the data at
// the symbol; sizes without a word of their own carry the size in the name
// area.
struct DebugSymbolKind {
  std::uint32_t type_word;
  bool size_in_name_area;
};

DebugSymbolKind kind_of_size(std::int32_t size) {
  switch (size) {
    case 0: return {0x58000000, false};
    case 1: return {0x0A000000, false};
    case 2: return {0x11000000, false};
    case 4: return {0x21000000, false};
    default: return {0x0A0000C0, true};
  }
}

std::uint8_t class_byte(const SymbolEntry& symbol) {
  if (symbol.size == 0) return symbol.is_public() ? 19 : 18;
  return symbol.is_public() ? 6 : 1;
}

}  // namespace

std::string_view debug_file_name(const Assembler& assembler, std::string_view name) {
  if (!assembler.options.no_debug_path) return name;
  std::size_t separator = support::last_path_separator(name);
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

std::shared_ptr<MacroDefinition> build_debug_header_macro(bool old_syntax) {
  auto body = std::make_shared<MacroDefinition>();
  for (std::string_view row : DEBUG_HEADER_MACRO) {
    std::string line(row);
    // Old syntax: a label is a name in the first column, not followed by ":".
    if (old_syntax && line.starts_with("\\@")) line[3] = ' ';
    body->lines.push_back(std::move(line));
  }
  return body;
}

void add_debug_record(Assembler& assembler, std::string_view text, std::uint8_t type, bool keep_length) {
  text = text.substr(0, DEBUG_TEXT_LIMIT);
  DebugState& state = assembler.debug;
  std::vector<DebugRecord>& records = assembler.debug_records;
  if (state.next >= records.size()) records.resize(state.next + 1);
  DebugRecord& record = records[state.next++];
  if (assembler.pass == 0 || state.mode == DebugListMode::Record) {
    record.text.assign(text);
    record.type = type;
  } else if (state.mode == DebugListMode::Compare &&
             (record.type != type || (!keep_length && record.text.size() != text.size()))) {
    state.mode = DebugListMode::Changed;
    assembler.another_pass = true;
    return;
  }
  record.address = current_address(assembler);
  record.section = assembler.sections.current->number;
}

void add_range_record(Assembler& assembler) {
  add_debug_record(assembler, range_text(assembler, false), debug_type::END_FUNCTION, true);
}

void open_range_record(Assembler& assembler) {
  add_debug_record(assembler, range_text(assembler, true), debug_type::START, true);
}

void start_debug_records(Assembler& assembler) {
  if (assembler.options.line_debug) assembler.debug.header = build_debug_header_macro(assembler.options.old_syntax != 0);
  assembler.hooks.before_section_change = [](Assembler& a) {
    if (source_line_current(a)) add_range_record(a);
  };
  assembler.hooks.after_section_change = [](Assembler& a) {
    if (source_line_current(a)) open_range_record(a);
  };
}

void debug_pass_start(Assembler& assembler) {
  DebugState& state = assembler.debug;
  if (assembler.pass == 0 || state.mode == DebugListMode::Changed) {
    assembler.debug_records.clear();
    state.mode = DebugListMode::Record;
  } else {
    state.mode = DebugListMode::Compare;
  }
  state.next = 0;
}

void play_debug_header(Assembler& assembler) {
  if (!assembler.options.line_debug || !assembler.debug.header) return;
  std::string name(debug_file_name(assembler, assembler.source_name));
  start_macro_expansion(assembler, assembler.debug.header, {name, std::to_string(assembler.source_lines_read)});
  assembler.debug.header_expansion = assembler.macros.expansion_counter;
}

void add_line_record(Assembler& assembler) {
  add_debug_record(assembler, position_text(assembler), debug_type::LINE);
}

void debug_directive(Assembler& assembler, std::uint8_t type) {
  Token token = asm_next_token(assembler);
  if (token.code != TokenCode::String) {
    record_line_error(assembler, AsmError::MissingString);
    push_back_token(assembler, token);
    return;
  }
  std::string text = assembler.lexer.string;
  if (type != debug_type::CALL && assembler.pass == 0 && assembler.options.line_debug &&
      source_line_current(assembler))
    give_way_to_compiler_records(assembler);
  add_debug_record(assembler, text, type);
  if (type != debug_type::OPTION || !asm_expect_token(assembler, TokenCode::Comma)) return;
  ExpressionValue value = parse_expression(assembler);
  in_debug_section(assembler, [&](SectionEntry&) { emit_value32(assembler, value); });
}

void debug_pass_end(Assembler& assembler) {
  DebugState& state = assembler.debug;
  if (assembler.options.line_debug) {
    add_range_record(assembler);
    write_debug_symbols(assembler);
  }
  // Fewer records than the pass before made: the stale ones must not reach
  // the object file.
  if (state.mode == DebugListMode::Compare && state.next < assembler.debug_records.size()) {
    state.mode = DebugListMode::Changed;
    assembler.another_pass = true;
  }
}

void write_debug_symbols(Assembler& assembler) {
  in_debug_section(assembler, [&](SectionEntry& debug) {
    std::vector<const SymbolEntry*> taken;
    if (assembler.options.full_debug)
      assembler.symbols.for_each([&](const SymbolEntry& symbol) {
        if (taken_for_debug_table(symbol)) taken.push_back(&symbol);
      });
    if (taken.empty()) {
      emit_absolute32(assembler, 0);
      return;
    }
    auto pointer = [&](std::uint32_t address) {
      emit_value32(assembler, ExpressionValue{static_cast<std::int32_t>(address), nullptr, debug.number,
                                              value_kind::RELOCATABLE});
    };
    const auto start = static_cast<std::uint32_t>(current_address(assembler));
    pointer(start + 4);
    // The rows point into the name area that follows them.
    std::uint32_t name_at = start + 4 + 16 * static_cast<std::uint32_t>(taken.size()) + 4;
    for (const SymbolEntry* symbol : taken) {
      DebugSymbolKind kind = kind_of_size(symbol->size);
      pointer(name_at);
      if (symbol->section != 0)
        emit_value32(assembler, ExpressionValue{symbol->value, nullptr, symbol->section, value_kind::RELOCATABLE});
      else
        emit_absolute32(assembler, static_cast<std::uint32_t>(symbol->value));
      emit_high_first(assembler, kind.type_word);
      std::uint32_t entry = static_cast<std::uint32_t>(symbol->name.size()) + 2;
      if (kind.size_in_name_area)
        pointer(name_at + entry);
      else
        emit_absolute32(assembler, 0);
      name_at += entry + (kind.size_in_name_area ? 4 : 0);
    }
    emit_absolute32(assembler, 0);
    for (const SymbolEntry* symbol : taken) {
      for (char c : symbol->name) emit_byte(assembler, static_cast<std::uint8_t>(c));
      emit_byte(assembler, 0);
      emit_byte(assembler, class_byte(*symbol));
      if (kind_of_size(symbol->size).size_in_name_area) emit_absolute32(assembler, static_cast<std::uint32_t>(symbol->size));
    }
  });
}

}  // namespace assembler
