/*
 * Carries out the directives of the assembler: run_directive picks a handler by the keyword's row
 * and hands it the row's value or the statement's label where it needs them. A handler reads its
 * operands from the lexer, pushes back a token it cannot use, and changes the shared state: the
 * current section's location, the symbols, the last label and the listing state. The handlers run
 * again in each pass, so one-time effects are tied to pass 0, and errors that must show up there
 * are forced, since ordinary ones are not latched in the first pass. Sizes and positions are
 * checked in 64 bits before bytes are emitted.
 */
#include "assembler/directives.h"

#include <cstdio>

#include "assembler/assembler.h"
#include "assembler/debug_records.h"
#include "assembler/emission.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"
#include "assembler/statements.h"
#include "assembler/target.h"
#include "support/format.h"

namespace assembler {

namespace {

// An absolute operand value; a relocatable one is "relocatable expression
// not allowed" and false.
bool absolute(Assembler& assembler, const ExpressionValue& value) {
  // The result is false in the first pass too, although nothing is latched then, so callers must
  // go by the result and not by the error latch. Some return on false; others go on with a
  // harmless value, such as alignment 1 or count 0, to read the remaining operands.
  if (!value.is_relocatable()) return true;
  record_line_error(assembler, AsmError::RelocatableNotAllowed);
  return false;
}

// The next token when it is one of code; otherwise it stays.
bool take_token(Assembler& assembler, TokenCode code) {
  // A token that does not match must go back before anything else is read, since the caller or the
  // end-of-statement check still has to see it.
  Token token = asm_next_token(assembler);
  if (token.code == code) return true;
  push_back_token(assembler, token);
  return false;
}

std::uint8_t fill_byte(const Assembler& assembler) { return static_cast<std::uint8_t>(assembler.options.fill_byte); }

// Whether count more bytes fit the current section; "value too large"
// otherwise (before any of them is emitted, so that a huge count costs no
// time).
bool room_for(Assembler& assembler, std::int64_t count) {
  // The room left is computed by subtraction, so a large count is not added to the location first.
  // Filling the section exactly to the limit is accepted. A negative count would pass as well, so
  // callers have to rule it out beforehand, as org does by comparing its target with the location.
  if (count <= LOCATION_LIMIT - static_cast<std::int64_t>(assembler.sections.current->location)) return true;
  record_line_error(assembler, AsmError::ValueTooLarge);
  return false;
}

// Fill bytes until the location plus base is a multiple of alignment.
void align_to(Assembler& assembler, std::int64_t alignment, std::uint8_t fill) {
  // Besides saving work for alignment 1, this keeps zero and negative values away from the
  // division below.
  if (alignment <= 1) return;
  // Going through an unsigned 32-bit value keeps the remainder non-negative for addresses with the
  // top bit set. At address 0x1003 with alignment 4 the remainder is 3, and 4 - 3 = 1 fill byte is
  // emitted.
  std::int64_t address = static_cast<std::uint32_t>(current_address(assembler));
  std::int64_t remainder = address % alignment;
  if (remainder == 0) return;
  if (room_for(assembler, alignment - remainder)) emit_fill(assembler, alignment - remainder, fill);
}

// With -x, the size of the data item at the last label.
void note_data_size(Assembler& assembler) {
  // Must run after the bytes are emitted, as the size is the distance from the label to the
  // current address. With a label at 0x100, three words give 0x106 - 0x100 = 6; a further byte
  // item under the same last label raises it to 7. org and restore clear last_label so that a size
  // does not reach across a jump or into another section.
  if (assembler.options.line_debug && assembler.last_label != nullptr)
    assembler.last_label->size = current_address(assembler) - assembler.last_label->value;
}

// What a redefinition leaves in place: marks about the symbol's use, which do not depend on its
// value. The other object flags are rebuilt by directive_define, so nothing stale stays from an
// earlier pass or an earlier set.
constexpr std::uint8_t KEPT_OBJECT_FLAGS = object_flag::PUBLIC | object_flag::REFERENCED;
// The kind of address, inherited by a relocatable equate. The mask is applied to symbol flags and
// to section attributes alike, so these bits must have the same positions in both.
constexpr std::uint8_t TAKEN_OBJECT_FLAGS =
    object_flag::ZERO_PAGE | object_flag::BIT | object_flag::LONG | object_flag::CODE;

// equ and set (value 1) with the label, #define with the name after it.
void directive_define(Assembler& assembler, const KeywordEntry& keyword, std::string_view label) {
  const bool is_set = keyword.value == 1;
  // Told apart by name, because its row has the same value, 0, as equ.
  const bool c_define = keyword.name == "#define";
  std::string_view name = label;
  if (c_define) {
    skip_blanks(assembler);
    name = scan_identifier(assembler);
    if (name.empty()) {
      force_line_error(assembler, AsmError::MissingLabel);
      skip_rest_of_statement(assembler);
      return;
    }
  }
  SymbolEntry& symbol = lookup_symbol(assembler, name);
  // Checked before the expression is read and before any field is changed, so a register symbol
  // keeps its meaning.
  if (symbol.has(symbol_flag::REGISTER)) {
    force_line_error(assembler, AsmError::BadSymbolName, name);
    skip_rest_of_statement(assembler);
    return;
  }

  // The value of a "#define" with nothing after the name: it becomes the absolute number 1.
  ExpressionValue value{1, nullptr, 0, value_kind::ABSOLUTE};
  // Holds just while the operand is read. It is cleared below before the first return that
  // follows, and a new early return in between would leave it set for later statements.
  assembler.lexer.define_line = c_define;
  if (!(c_define && statement_ended(assembler))) value = parse_expression(assembler);
  int bit = -1;
  // An optional ":n" names a bit of the address. A bad number is reported but leaves bit at -1, so
  // the symbol is still defined, as a plain value.
  if (take_token(assembler, TokenCode::Colon)) {
    ExpressionValue number = parse_expression(assembler);
    if (number.is_relocatable() || number.value < 0 || number.value > 7)
      record_line_error(assembler, "invalid bit number");
    else
      bit = number.value;
  }
  assembler.lexer.define_line = false;

  // Tested in pass 0 alone, because in later passes each symbol is already defined from the pass
  // before. Only a set of a symbol made by set may repeat; equ after set and set after equ are
  // both errors.
  if (assembler.pass == 0 && symbol.is_defined() && !(is_set && symbol.has(symbol_flag::SET))) {
    force_line_error(assembler, AsmError::MultiplyDefined, name);
    symbol.mark_multiply_defined();
    return;
  }
  note_definition(assembler, symbol);
  // A bit address is the byte address times 8 plus the bit: 16:3 gives 16 * 8 + 3 = 131. The
  // unsigned arithmetic wraps for large addresses, where a signed product would overflow.
  std::int32_t result =
      bit < 0 ? value.value : static_cast<std::int32_t>(static_cast<std::uint32_t>(value.value) * 8u + static_cast<std::uint32_t>(bit));

  if (!value.is_relocatable()) {
    if (bit >= 0 && value.symbol != nullptr && value.symbol->has(symbol_flag::BIT))
      record_line_error(assembler, "invalid bit definition");
    symbol.value = result;
    symbol.section = 0;
    symbol.object_flags =
        static_cast<std::uint8_t>((symbol.object_flags & KEPT_OBJECT_FLAGS) | object_flag::DEFINED | object_flag::ABSOLUTE);
    // An earlier pass may have seen the same name as standing for an undefined target or as a bit,
    // so both marks are dropped and BIT is set again only when this operand has one.
    symbol.flags &= static_cast<std::uint16_t>(~(symbol_flag::STANDS_FOR | symbol_flag::BIT));
    symbol.target = nullptr;
    if (bit >= 0) symbol.flags |= symbol_flag::BIT;
    // SET has to be recorded in the first pass, since the check for repeated definitions above
    // relies on it. Symbols made by set are left out of the public equates.
    if (assembler.pass == 0) {
      if (is_set)
        symbol.flags |= symbol_flag::SET;
      else if (assembler.options.public_equates)
        symbol.object_flags |= object_flag::PUBLIC;
    }
    assembler.listing_state.mode = AddressMode::Value;
    assembler.listing_state.value = result;
    return;
  }

  // A symbol that can be changed along the way must be a plain number, so a relocatable value
  // leaves it as it was.
  if (is_set) {
    record_line_error(assembler, AsmError::RelocatableNotAllowed);
    return;
  }
  SymbolEntry* target = value.symbol;
  if (bit >= 0 && target != nullptr &&
      (target->has(symbol_flag::BIT) || (target->object_flags & object_flag::BIT) != 0)) {
    record_line_error(assembler, "invalid bit definition");
    return;
  }
  // With no symbol in the expression the value belongs to the section being assembled, so the kind
  // of address comes from that section's attributes.
  std::uint8_t taken = target != nullptr ? static_cast<std::uint8_t>(target->object_flags & TAKEN_OBJECT_FLAGS)
                                         : static_cast<std::uint8_t>(assembler.sections.current->attributes & TAKEN_OBJECT_FLAGS);
  // Compared before the assignment below. A relocatable value that differs from the last pass
  // means code that already used the symbol was assembled with the old one.
  if (symbol.value != result) request_another_pass(assembler);
  symbol.value = result;
  symbol.section = value.section;
  symbol.object_flags = static_cast<std::uint8_t>((symbol.object_flags & KEPT_OBJECT_FLAGS) | object_flag::DEFINED | taken);
  symbol.flags &= static_cast<std::uint16_t>(~(symbol_flag::STANDS_FOR | symbol_flag::BIT));
  symbol.target = nullptr;
  if (bit >= 0) symbol.flags |= symbol_flag::BIT;
  // Section 0 here means that the value has no place yet. Linking a symbol to itself, as in "a equ
  // a+1", would make a chain without an end, hence the test against the symbol itself first.
  if (value.section == 0) {
    // An external or not yet defined target: the symbol stands for it.
    if (target == &symbol) {
      record_line_error(assembler, "recursive definition of symbol %.*s", name);
    } else if (target != nullptr) {
      symbol.flags |= symbol_flag::STANDS_FOR;
      symbol.target = target;
    }
  }
}

void directive_fail(Assembler& assembler) {
  // A string becomes the message as it stands. Otherwise the operand is a number that is put into
  // the message: 3 gives "fail 3".
  Token token = asm_next_token(assembler);
  if (token.code == TokenCode::String) {
    record_line_error_text(assembler, assembler.lexer.string);
    return;
  }
  push_back_token(assembler, token);
  ExpressionValue value = parse_expression(assembler);
  if (absolute(assembler, value)) record_line_error(assembler, "fail %s", std::to_string(value.value));
}

void directive_messg(Assembler& assembler) {
  Token token = asm_next_token(assembler);
  // The operand is checked in every pass, since a syntax error is latched only after the first
  // one; the text itself goes out in pass 0 alone and so appears once.
  if (token.code != TokenCode::String) {
    record_line_error(assembler, AsmError::SyntaxError);
    push_back_token(assembler, token);
    return;
  }
  // With -md standard output holds the dependency lines alone.
  if (assembler.pass != 0 || assembler.options.make_dependencies) return;
  std::string text = assembler.lexer.string + "\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// align n [, fill] (value 1) and even (value 0).
void directive_align(Assembler& assembler, std::uint8_t value) {
  // even keeps this alignment and the default fill byte and reads no operand.
  std::int64_t alignment = 2;
  std::uint8_t fill = fill_byte(assembler);
  if (value == 1) {
    ExpressionValue n = parse_expression(assembler);
    alignment = n.value;
    if (!absolute(assembler, n)) {
      // Alignment 1 makes align_to do nothing, while the fill operand is still read, so that one
      // bad operand does not leave the rest of the line behind.
      alignment = 1;
    } else if (n.value < 1) {
      record_line_error(assembler, "illegal alignment");
      alignment = 1;
    }
    if (take_token(assembler, TokenCode::Comma)) {
      ExpressionValue f = parse_expression(assembler);
      if (absolute(assembler, f)) {
        if (fits_signed_byte(f))
          fill = static_cast<std::uint8_t>(f.value);
        else
          record_line_error(assembler, "illegal fill value");
      }
    }
  }
  align_to(assembler, alignment, fill);
}

void directive_base(Assembler& assembler) {
  ExpressionValue base = parse_expression(assembler);
  if (!absolute(assembler, base)) return;
  // Any other value leaves the present default base in force.
  if (base.value == 2 || base.value == 8 || base.value == 10 || base.value == 16)
    assembler.lexer.default_base = base.value;
  else
    record_line_error(assembler, "invalid base");
}

void emit_item(Assembler& assembler, const ExpressionValue& value, int size) {
  switch (size) {
    case 1: emit_value16(assembler, value, FieldWidth::Byte); break;
    case 2: emit_value16(assembler, value, FieldWidth::Word); break;
    default: emit_value32(assembler, value); break;
  }
}

// A string item of dc: its characters; in word and long items it ends on
// an item boundary.
void emit_string_item(Assembler& assembler, const std::string& text, int size) {
  std::uint8_t fill = fill_byte(assembler);
  // The fill goes in front of the text, so that the text's end falls on the boundary. "abc" as a
  // word item at 0x101 gets one byte to reach 0x102, then (2 - 3 % 2) % 2 = 1 byte of padding and
  // the three characters, ending at 0x106. The outer remainder turns a full item of padding into
  // none.
  if (size > 1) {
    align_to(assembler, size, fill);
    std::size_t padding = (static_cast<std::size_t>(size) - text.size() % static_cast<std::size_t>(size)) %
                          static_cast<std::size_t>(size);
    if (!room_for(assembler, static_cast<std::int64_t>(padding + text.size()))) return;
    emit_fill(assembler, static_cast<std::int64_t>(padding), fill);
  }
  for (char c : text) emit_byte(assembler, static_cast<std::uint8_t>(c));
}

// dc and its variants; the value is the item size.
void directive_dc(Assembler& assembler, std::uint8_t size) {
  // Done before the address is marked and before any byte is emitted, so that the data and its
  // listed address belong to the real section.
  leave_offset_section(assembler);
  mark_listing_address(assembler);
  do {
    Token token = asm_next_token(assembler);
    if (token.code == TokenCode::String) {
      // Copied because reading the token after it may overwrite the lexer's string; the copy is
      // put back below before the expression parser sees the token.
      std::string text = assembler.lexer.string;
      Token after = asm_next_token(assembler);
      push_back_token(assembler, after);
      // A string as a whole item; a shorter one than a word or long item is
      // a character constant.
      if ((after.code == TokenCode::Comma || after.code == TokenCode::End) && (size == 1 || text.size() >= size)) {
        emit_string_item(assembler, text, size);
        // In a do loop this jumps to the condition, which takes the comma for the next item.
        continue;
      }
      assembler.lexer.string = text;
    }
    // The second token to be pushed back: the one that followed the string went first, so the
    // string is read again before it.
    push_back_token(assembler, token);
    ExpressionValue value = parse_expression(assembler);
    // The item is emitted even after this error, so the addresses that follow keep their places.
    if (size == 1 && !assembler.options.old_syntax && !fits_signed_byte(value))
      record_line_error(assembler, AsmError::ValueTooLarge);
    emit_item(assembler, value, size);
  } while (take_token(assembler, TokenCode::Comma));
  note_data_size(assembler);
}

void directive_dcb(Assembler& assembler, std::uint8_t size) {
  leave_offset_section(assembler);
  mark_listing_address(assembler);
  ExpressionValue count = parse_expression(assembler);
  std::int64_t times = count.value;
  if (!absolute(assembler, count)) {
    // A bad count acts as 0, so the value operand is still read and checked but nothing is
    // emitted.
    times = 0;
  } else if (count.value < 0) {
    record_line_error(assembler, AsmError::ValueTooLarge);
    times = 0;
  }
  if (!asm_expect_token(assembler, TokenCode::Comma)) return;
  ExpressionValue value = parse_expression(assembler);
  if (size == 1 && !fits_signed_byte(value)) record_line_error(assembler, AsmError::BadRelocatable);
  // Both factors are small enough for a 64-bit product, and the whole block is checked at once: 3
  // words need 6 bytes, and either all of them are emitted or none.
  if (!room_for(assembler, times * size)) return;
  for (std::int64_t i = 0; i < times; ++i) emit_item(assembler, value, size);
  note_data_size(assembler);
}

// ds and rmb; the value is the log2 of the item size.
void directive_ds(Assembler& assembler, std::uint8_t shift) {
  ExpressionValue count = parse_expression(assembler);
  if (!absolute(assembler, count)) return;
  // A count of 0 is accepted only under the old syntax, where it reserves nothing.
  if (count.value < (assembler.options.old_syntax ? 0 : 1)) {
    record_line_error(assembler, "illegal size");
    return;
  }
  // Widened before the shift, so a large count cannot lose its top bits: 3 long items are 3 << 2 =
  // 12 bytes. Unlike dc and dcb, ds does not leave the offset section, so it can move the location
  // there.
  std::int64_t bytes = static_cast<std::int64_t>(count.value) << shift;
  if (!room_for(assembler, bytes)) return;
  emit_fill(assembler, bytes, fill_byte(assembler));
  note_data_size(assembler);
}

void directive_org(Assembler& assembler) {
  ExpressionValue value = parse_expression(assembler);
  if (!absolute(assembler, value)) return;
  // Comes after the operand check, so a faulty org leaves the section and the last label
  // untouched.
  leave_offset_section(assembler);
  assembler.last_label = nullptr;
  SectionEntry& section = *assembler.sections.current;
  std::int64_t target = value.value;
  if (section.has(section_attribute::ABS)) {
    // In an absolute section an org at the start sets the base; later ones
    // are addresses too.
    if (section.location == 0) section.base = value.value;
    // The location counts from the base. An org to 0x8000 at the start sets the base and gives
    // target 0, so no fill. After 4 bytes, an org to 0x8010 gives target 0x10 and emits 12 fill
    // bytes. In other sections the operand is itself the location.
    target = static_cast<std::int64_t>(value.value) - section.base;
  }
  if (target < section.location)
    record_line_error(assembler, "cannot move back current pc");
  else if (room_for(assembler, target - section.location))
    emit_fill(assembler, target - section.location, fill_byte(assembler));
  // After the move, so that the listing shows the address reached.
  mark_listing_address(assembler, AddressMode::Always);
}

void directive_offset(Assembler& assembler) {
  ExpressionValue value = parse_expression(assembler);
  std::int32_t start = 0;
  if (absolute(assembler, value)) {
    if (value.value < 0 || value.value > LOCATION_LIMIT)
      record_line_error(assembler, AsmError::ValueTooLarge);
    else
      start = value.value;
  }
  // Entered even after a bad operand, from 0, so that the lines that follow do not end up in the
  // section before it.
  enter_offset_section(assembler, start);
}

void directive_save_restore(Assembler& assembler, std::uint8_t value) {
  // Leaving the offset section first makes save push the section underneath it, so that a later
  // restore does not return to the offset section.
  leave_offset_section(assembler);
  SectionTable& sections = assembler.sections;
  if (value == 0) {
    sections.stack.push_back(sections.current);
    return;
  }
  if (sections.stack.empty()) {
    record_line_error(assembler, "missing save directive");
    return;
  }
  // The two notifications have to enclose the switch: the first still sees the old section as
  // current, the second the new one.
  before_section_change(assembler);
  set_current_section(assembler, *sections.stack.back());
  sections.stack.pop_back();
  assembler.last_label = nullptr;
  after_section_change(assembler);
}

void directive_lit(Assembler& assembler, std::string_view label) {
  Token token = asm_next_token(assembler);
  if (token.code != TokenCode::String) {
    record_line_error(assembler, "bad literal definition");
    push_back_token(assembler, token);
    return;
  }
  SymbolEntry& symbol = lookup_symbol(assembler, label);
  // In the first pass the name must be unused. Even a mere reference counts, because earlier
  // statements have then already treated it as an ordinary symbol.
  if (assembler.pass == 0 && (symbol.is_defined() || symbol.is_referenced() || symbol.is_public() ||
                              !symbol.references.empty() || symbol.has(symbol_flag::REGISTER))) {
    force_line_error(assembler, AsmError::MultiplyDefined, label);
    return;
  }
  // The clash was reported in pass 0; later passes just leave the register alone.
  if (symbol.has(symbol_flag::REGISTER)) return;
  note_definition(assembler, symbol);
  symbol.flags |= symbol_flag::LITERAL;
  symbol.text = assembler.lexer.string;
  symbol.object_flags |= object_flag::DEFINED;
}

// xdef, xref and variants; the value tells what an external becomes. The
// names are read as they stand, so that a faulty one makes no symbol.
void directive_xref(Assembler& assembler, std::uint8_t kind) {
  for (;;) {
    skip_blanks(assembler);
    std::string_view name = scan_identifier(assembler);
    if (name.empty()) {
      force_line_error(assembler, AsmError::MissingLabel);
      return;
    }
    // Uses find and not lookup_symbol, so the checks below run before any entry is made for the
    // name. A rejected name does not end the loop, and the rest of the list is still read.
    const SymbolEntry* existing = assembler.symbols.find(name, assembler.local_scope);
    if (is_local_label_name(name) || (existing != nullptr && existing->has(symbol_flag::REGISTER))) {
      force_line_error(assembler, AsmError::BadSymbolName, name);
    } else {
      SymbolEntry& symbol = lookup_symbol(assembler, name);
      record_reference(assembler, symbol);
      symbol.object_flags |= object_flag::PUBLIC;
      // The kind matters only while the symbol has no definition here; a defined one has its kind
      // from its definition. Kinds 2 and 3 add no flag.
      if (!symbol.is_defined() && symbol.section == 0) {
        switch (kind) {
          case 1: symbol.object_flags |= object_flag::ZERO_PAGE; break;
          case 4: symbol.object_flags |= object_flag::LONG; break;
          case 5: symbol.object_flags |= object_flag::BIT; break;
          case 6: symbol.object_flags |= object_flag::BIT | object_flag::ZERO_PAGE; break;
          default: break;
        }
      }
    }
    skip_blanks(assembler);
    if (current_char(assembler) != ',') return;
    advance_char(assembler);
  }
}

void directive_info(Assembler& assembler) {
  Token token = asm_next_token(assembler);
  if (token.code == TokenCode::String) {
    info_append(assembler, assembler.lexer.string);
    return;
  }
  push_back_token(assembler, token);
  // With no operand a line end is appended, so strings from several statements can build up one
  // line.
  if (token.code == TokenCode::End)
    info_append(assembler, "\n");
  else
    record_line_error(assembler, AsmError::SyntaxError);
}

void directive_funa(Assembler& assembler) {
  skip_blanks(assembler);
  std::string_view name = scan_identifier(assembler);
  if (name.empty()) {
    record_line_error(assembler, AsmError::SyntaxError);
    return;
  }
  std::int32_t value = current_address(assembler);
  // Without a comma the value is the current address. One plus or minus term may follow in either
  // case, added in unsigned arithmetic so that it wraps; 0x12 is written as 16'h0012.
  if (take_token(assembler, TokenCode::Comma)) value = funa_helper(assembler);
  Token token = asm_next_token(assembler);
  if (token.code == TokenCode::Plus || token.code == TokenCode::Minus) {
    auto term = static_cast<std::uint32_t>(funa_helper(assembler));
    auto sum = static_cast<std::uint32_t>(value);
    value = static_cast<std::int32_t>(token.code == TokenCode::Plus ? sum + term : sum - term);
  } else {
    push_back_token(assembler, token);
  }
  write_verilog_line(assembler, support::format("%.*s = 16'h%04x;\n", static_cast<int>(name.size()), name.data(),
                                                static_cast<unsigned>(value)));
}

void directive_section_with_label(Assembler& assembler, std::string_view label) {
  directive_section(assembler, label);
  // A declaration that continues a merged section lists as a switch.
  if (assembler.sections.last_declaration_continued)
    assembler.listing_state.text = "\tswitch\t" + std::string(label) + "\n";
}

// clist, dlist and mlist: "on", or "off" ("of" is enough), in either case;
// other text leaves the switch and stays unread.
void directive_listing_switch(Assembler& assembler, std::uint8_t which) {
  std::optional<bool> on = scan_on_off(assembler);
  if (!on) return;
  ListingState& listing = assembler.listing_state;
  (which == 0 ? listing.clist : which == 1 ? listing.dlist : listing.mlist) = *on;
}

void directive_title(Assembler& assembler, bool subtitle) {
  Token token = asm_next_token(assembler);
  if (token.code != TokenCode::String) {
    record_line_error(assembler, AsmError::MissingString);
    push_back_token(assembler, token);
    return;
  }
  ListingState& listing = assembler.listing_state;
  // Only a title turns paging on. Both kinds are stored in pass 0 alone, with their assembly line,
  // because later passes would add them again.
  if (!subtitle) listing.paging = true;
  if (assembler.pass == 0)
    (subtitle ? listing.subtitles : listing.titles).emplace_back(assembler.input.assembly_line, assembler.lexer.string);
}

void directive_plen(Assembler& assembler) {
  ExpressionValue length = parse_expression(assembler);
  if (absolute(assembler, length)) assembler.listing_state.page_length = length.value;
}

void directive_spc(Assembler& assembler) {
  // Used when the statement has no operand.
  std::int32_t count = 1;
  if (!statement_ended(assembler)) {
    ExpressionValue value = parse_expression(assembler);
    if (!absolute(assembler, value)) return;
    // A count read from an operand in error (an unclosed quote makes the
    // rest of the line a string worth hundreds of millions) is no count.
    if (assembler.diagnostics.has_latched()) return;
    count = value.value;
  }
  listing_space(assembler, count);
}

}  // namespace

// The label matters to define, lit, section and macro only, and the value is read differently by
// each handler. The switch has no default, so a compiler can warn when a directive is added to the
// enumeration without a case.
void run_directive(Assembler& assembler, const KeywordEntry& keyword, std::string_view label) {
  const std::uint8_t value = keyword.value;
  switch (keyword.directive) {
    case Directive::None: break;
    case Directive::Define: directive_define(assembler, keyword, label); break;
    case Directive::If: directive_if(assembler, value); break;
    case Directive::Else: directive_else(assembler); break;
    case Directive::Endif: directive_endif(assembler); break;
    case Directive::Fail: directive_fail(assembler); break;
    case Directive::Messg: directive_messg(assembler); break;
    case Directive::Include: directive_include(assembler); break;
    case Directive::Align: directive_align(assembler, value); break;
    case Directive::Base: directive_base(assembler); break;
    case Directive::Dc: directive_dc(assembler, value); break;
    case Directive::Dcb: directive_dcb(assembler, value); break;
    case Directive::Ds: directive_ds(assembler, value); break;
    case Directive::Org: directive_org(assembler); break;
    case Directive::Offset: directive_offset(assembler); break;
    case Directive::SaveRestore: directive_save_restore(assembler, value); break;
    // Local names are looked up together with this number, so names from before the statement no
    // longer match after it.
    case Directive::Local: ++assembler.local_scope; break;
    case Directive::Lit: directive_lit(assembler, label); break;
    case Directive::Xref: directive_xref(assembler, value); break;
    case Directive::End: directive_end(assembler); break;
    case Directive::EndBody: break;
    // The operands are accepted and ignored.
    case Directive::Tabs: skip_rest_of_statement(assembler); break;
    case Directive::Info: directive_info(assembler); break;
    case Directive::Funa: directive_funa(assembler); break;
    case Directive::Section: directive_section_with_label(assembler, label); break;
    case Directive::Switch: directive_switch(assembler, value); break;
    case Directive::Macro: directive_macro(assembler, label); break;
    case Directive::Mexit: directive_mexit(assembler); break;
    case Directive::Repeat: directive_repeat(assembler, value); break;
    case Directive::Rexit: directive_rexit(assembler); break;
    case Directive::Source: directive_source(assembler); break;
    case Directive::Sfile: directive_sfile(assembler); break;
    case Directive::List:
      if (value == 0)
        assembler.listing_state.bits &= static_cast<std::uint8_t>(~listing_bit::NOLIST);
      else
        assembler.listing_state.bits |= listing_bit::NOLIST;
      break;
    case Directive::ListingSwitch: directive_listing_switch(assembler, value); break;
    case Directive::Title: directive_title(assembler, false); break;
    case Directive::Subtitle: directive_title(assembler, true); break;
    case Directive::Page: listing_page(assembler); break;
    case Directive::Plen: directive_plen(assembler); break;
    case Directive::Spc: directive_spc(assembler); break;
    case Directive::Debug: debug_directive(assembler, value); break;
    case Directive::Scross: directive_scross(assembler); break;
    case Directive::Scheck: directive_scheck(assembler); break;
  }
}

}  // namespace assembler
