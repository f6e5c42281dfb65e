/*
 * Takes one source line from the input through label, keyword and operands to its listing line.
 * parse_statement reads the recording and conditional state first, splits off the label and
 * keyword, and then tries the cases in a fixed order: body line, empty line, skipped code, errors,
 * label definition, macro, instruction, directive. Every path ends in finish_statement, which
 * lists the line and flushes its error. The stages share the lexer position, the pushed-back
 * tokens and the listing bits, so a stage must leave the lexer where the next one is to read.
 */
#include "assembler/statements.h"

#include "assembler/assembler.h"
#include "assembler/debug_records.h"
#include "assembler/directives.h"
#include "assembler/lexer.h"
#include "assembler/target.h"

namespace assembler {

namespace {

// The mark holds for one line; finish_statement clears it after listing.
void keep_out_of_listing(Assembler& assembler) { assembler.listing_state.bits |= listing_bit::LINE_NOT_LISTED; }

// The end of every statement: the listing line, else the expanded form of
// an unlisted line with an error, then the line's error.
void finish_statement(Assembler& assembler, bool listed_in_no_output_section = false) {
  ListingState& listing = assembler.listing_state;
  const SectionEntry* section = assembler.sections.current;
  if (section != nullptr && section->has_flag(section_flag::NO_OUTPUT) && !listing.dlist &&
      !listed_in_no_output_section)
    keep_out_of_listing(assembler);
  // An equality, not a mask test: any further bit, such as LINE_NOT_LISTED, keeps the statement
  // from being listed normally.
  if (listing.bits == listing_bit::WRITTEN)
    list_statement(assembler);
  else if ((listing.bits & listing_bit::WRITTEN) && (listing.bits & listing_bit::UNLISTED_EXPANSION) &&
           assembler.diagnostics.has_latched())
    list_expanded_line(assembler);
  flush_line_error(assembler);
  listing.bits &= static_cast<std::uint8_t>(~listing_bit::LINE_NOT_LISTED);
}

// "." and a digit: the labels of generated debug blocks, which open no new
// local-label scope.
bool is_generated_label(std::string_view name) { return name.size() > 1 && name[0] == '.' && name[1] >= '0' && name[1] <= '9'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A label that begins with a digit: the lexer reads such a text as a number
// (or a local label, which scan_identifier takes), so no symbol can bear
// the name, yet written before ":" it is a name, and a bad one. Consumes the
// name and its ":"; empty, with nothing consumed, when there is none.
std::string_view scan_digit_label(Assembler& assembler) {
  const std::string_view text = assembler.lexer.text;
  const std::size_t start = assembler.lexer.pos;
  if (!is_digit(current_char(assembler))) return {};
  auto is_name_char = [](char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.' || c == '$';
  };
  while (is_name_char(current_char(assembler))) advance_char(assembler);
  const std::size_t end = assembler.lexer.pos;
  skip_blanks(assembler);
  // Blanks may stand before the colon, so "1ab :" yields "1ab". Without a colon the position goes
  // back to the start, and the caller sees the text untouched.
  if (current_char(assembler) != ':') {
    assembler.lexer.pos = start;
    return {};
  }
  advance_char(assembler);
  return text.substr(start, end - start);
}

// The directives that take a label beginning with a digit themselves.
bool judges_own_label(const KeywordEntry* keyword) {
  return keyword != nullptr && (keyword->directive == Directive::Macro || keyword->directive == Directive::Section);
}

}  // namespace

void mark_listing_address(Assembler& assembler, AddressMode mode) {
  ListingState& listing = assembler.listing_state;
  listing.address = current_address(assembler);
  // WhenBytes updates the address alone, so an Always that define_label set for the same line
  // survives.
  if (mode != AddressMode::WhenBytes) listing.mode = mode;
}

// The suffix is returned with its dot. "ld.w" has four characters with the dot at index 2, so "ld"
// is tried first and the suffix is ".w". If the shorter name is unknown, the full name is looked
// up and the suffix stays empty.
KeywordMatch lookup_statement_keyword(Assembler& assembler, std::string_view name) {
  KeywordMatch match;
  std::size_t n = name.size();
  std::size_t suffix_length = 0;
  if (n >= 3 && name[n - 2] == '.')
    suffix_length = 1;
  else if (n >= 4 && name[n - 3] == '.')
    suffix_length = 2;
  if (suffix_length != 0) {
    KeywordEntry* shorter = find_keyword(assembler, name.substr(0, n - suffix_length - 1));
    // The exception for directives covers one-character suffixes alone; with two characters a
    // directive found by the shorter name is accepted, suffix included.
    if (shorter != nullptr && !(suffix_length == 1 && shorter->has(keyword_flag::DIRECTIVE))) {
      match.keyword = shorter;
      match.suffix = name.substr(n - suffix_length);
    } else {
      match.keyword = find_keyword(assembler, name);
    }
  } else {
    match.keyword = find_keyword(assembler, name);
  }
  // "\\" in the expansion reaches the keyword that a macro shadows.
  if (match.keyword != nullptr && assembler.input.skip_shadowing && match.keyword->has(keyword_flag::MACRO) &&
      match.keyword->shadowed)
    match.keyword = match.keyword->shadowed.get();
  return match;
}

bool statement_ended(Assembler& assembler) {
  LexerState& lexer = assembler.lexer;
  // Pushed-back tokens were read before the present position, so the last of them decides and the
  // text is not looked at.
  if (!lexer.pushed.empty()) return lexer.pushed.back().code == TokenCode::End;
  skip_blanks(assembler);
  if (!at_statement_end(assembler)) return false;
  if (lexer.literals.empty()) return true;
  // The statement goes on after the end of an open literal.
  Token token = asm_next_token(assembler);
  // The token was read just to look ahead; it goes back so that the next reader still gets it.
  push_back_token(assembler, token);
  return token.code == TokenCode::End;
}

void skip_rest_of_statement(Assembler& assembler) {
  // Restarts the lexer on the same line with the position at its end, so that a later
  // statement_ended finds nothing left over.
  start_statement(assembler, assembler.input.line, assembler.input.line.size());
}

void define_label(Assembler& assembler, std::string_view name, bool make_public) {
  SymbolEntry& symbol = lookup_symbol(assembler, name);
  // A register name is refused before anything in the symbol is changed.
  if (symbol.has(symbol_flag::REGISTER)) {
    force_line_error(assembler, AsmError::BadSymbolName, name);
    return;
  }
  // Only the first pass can tell a duplicate by the symbol being defined already, since in later
  // passes that is the normal case. It therefore leaves a mark, by which passes that write the
  // listing repeat the error. The duplicate still goes on to take the current location.
  if (assembler.pass == 0 && symbol.is_defined()) {
    force_line_error(assembler, AsmError::MultiplyDefined, name);
    symbol.mark_multiply_defined();
  } else if (!symbol.is_defined()) {
    note_definition(assembler, symbol);
  } else if (symbol.is_multiply_defined() && (assembler.listing_state.bits & listing_bit::WRITTEN)) {
    record_line_error(assembler, AsmError::MultiplyDefined, name);
  }

  const SectionEntry& section = *assembler.sections.current;
  constexpr std::uint8_t TAKEN = section_attribute::ZPAGE | section_attribute::BIT | section_attribute::LONG |
                                 section_attribute::CODE;
  // Only PUBLIC and REFERENCED outlive a redefinition; the other flags are rebuilt from the
  // current section.
  symbol.object_flags = static_cast<std::uint8_t>((symbol.object_flags & (object_flag::PUBLIC | object_flag::REFERENCED)) |
                                                  object_flag::DEFINED | (section.attributes & TAKEN));
  if (section.has(section_attribute::ABS)) {
    symbol.object_flags |= object_flag::ABSOLUTE;
    // Section 0 stands for no section, since the address is already final; the encoder likewise
    // takes no target with section 0 as a place in the current section.
    symbol.section = 0;
  } else {
    symbol.section = section.number;
  }
  if (section.has_flag(section_flag::NO_OUTPUT)) symbol.flags |= symbol_flag::NO_OUTPUT;
  symbol.flags &= static_cast<std::uint16_t>(~(symbol_flag::STANDS_FOR | symbol_flag::BIT));
  symbol.target = nullptr;
  std::int32_t value = current_address(assembler);
  // Code earlier in this pass may have used the old value. If a label was at 0x8010 and a
  // shortened jump before it now puts it at 0x800F, those uses are right only after another pass.
  if (symbol.value != value) request_another_pass(assembler);
  symbol.value = value;
  if (make_public) symbol.object_flags |= object_flag::PUBLIC;
  // An ordinary label starts a new scope for local labels; local and generated ones must not, or
  // the local labels around them would be split apart.
  if (!symbol.has(symbol_flag::LOCAL) && !is_generated_label(name)) ++assembler.local_scope;
  assembler.last_label = &symbol;
  assembler.listing_state.mode = AddressMode::Always;
}

void parse_statement(Assembler& assembler) {
  const std::string& line = assembler.input.line;
  const AssemblerOptions& options = assembler.options;
  ListingState& listing = assembler.listing_state;
  start_statement(assembler, line);
  // Taken before the label or keyword acts, so the listing shows the address at which the
  // statement began.
  if (listing.bits & listing_bit::WRITTEN) {
    listing.text = line;
    listing.file_line = current_file_line(assembler);
    listing.global_line = assembler.global_line;
    listing.address = current_address(assembler);
    listing.mode = AddressMode::WhenBytes;
    listing.value = 0;
    listing.bytes.clear();
  }
  // Both states are read before the keyword runs: a directive that changes them is still handled
  // by the state its line began in.
  const bool assembling = is_assembling(assembler);
  const bool recording = recording_body(assembler);

  if (options.verilog && !line.empty() && line.front() == '&') {
    if (assembling && !recording) write_verilog_line(assembler, std::string_view(line).substr(1));
    keep_out_of_listing(assembler);
    finish_statement(assembler);
    return;
  }

  // The label and the keyword.
  std::string_view label;
  std::string_view keyword_name;
  bool label_public = false;
  bool digit_label = false;  // a label that no symbol can bear
  const bool escapes = recording || !assembling;
  if (options.old_syntax && !line.empty() && line.front() == '*') {
    // Label and keyword stay empty, so the line ends below as an empty statement without an error.
    skip_rest_of_statement(assembler);  // a comment line
  } else {
    skip_blanks(assembler);
    const std::size_t start = assembler.lexer.pos;
    char c = current_char(assembler);
    if (c == '#' || c == '-') {
      advance_char(assembler);
      scan_identifier(assembler, escapes);
      // The leading character stays part of the name: "#if" is looked up with its "#".
      keyword_name = std::string_view(line).substr(start, assembler.lexer.pos - start);
    } else if (std::string_view name = scan_identifier(assembler, escapes); !name.empty()) {
      const std::size_t after = assembler.lexer.pos;
      skip_blanks(assembler);
      if (current_char(assembler) == ':') {
        advance_char(assembler);
        label = name;
        label_public = options.label_syntax != 0;
      } else if (options.old_syntax && start == 0) {
        // In the old syntax a name in the first column is a label even without a colon; an
        // indented one is a keyword.
        label = name;
      } else {
        // Back to just behind the name, because a macro call takes its argument text from this
        // position.
        assembler.lexer.pos = after;
        keyword_name = name;
      }
    } else {
      label = scan_digit_label(assembler);
      digit_label = !label.empty();
      label_public = options.label_syntax != 0;
    }
    if (!label.empty()) {
      skip_blanks(assembler);
      keyword_name = scan_identifier(assembler, escapes);
    }
  }
  KeywordMatch match;
  if (!keyword_name.empty()) match = lookup_statement_keyword(assembler, keyword_name);
  KeywordEntry* keyword = match.keyword;

  // Bodies take every line up to their end.
  if (recording) {
    // Read before the line is recorded, as the line that ends the body may also end the recording.
    bool repeat_body = assembler.macros.recorder.kind == Recording::Repeat;
    record_body_line(assembler, keyword, line);
    if (repeat_body) keep_out_of_listing(assembler);
    finish_statement(assembler);
    return;
  }

  if (label.empty() && keyword_name.empty()) {
    if (!assembling) {
      if (!listing.clist) keep_out_of_listing(assembler);
    } else if (!statement_ended(assembler)) {
      record_line_error(assembler, AsmError::BadCommentDelimiter);
    }
    finish_statement(assembler);
    return;
  }

  if (!assembling) {
    if (!listing.clist || (keyword != nullptr && keyword->has(keyword_flag::DEBUG) && !listing.dlist))
      keep_out_of_listing(assembler);
    // Only keywords flagged for skipped code run here, such as those that must follow the nesting
    // of conditionals. Labels are not defined, and unknown names are no error.
    if (keyword != nullptr && keyword->has(keyword_flag::IN_SKIPPED_CODE)) run_directive(assembler, *keyword, label);
    finish_statement(assembler);
    return;
  }

  // Tested before the label is defined, so a line with an unknown instruction leaves its label
  // undefined.
  if (!keyword_name.empty() && keyword == nullptr) {
    force_line_error(assembler, AsmError::UnknownInstruction, keyword_name);
    finish_statement(assembler);
    return;
  }

  if (digit_label && !judges_own_label(keyword)) {
    force_line_error(assembler, AsmError::BadSymbolName, label);
    // Without its name a directive that needs one does nothing; anything
    // else is assembled without the label.
    if (keyword != nullptr && keyword->has(keyword_flag::NEEDS_LABEL)) {
      skip_rest_of_statement(assembler);
      finish_statement(assembler);
      return;
    }
    label = {};
  }

  // Defined before the keyword runs, so the label gets the address where the statement starts.
  // Directives that need a label, and the section directive, receive the name themselves instead
  // of having it defined as an address.
  if (!label.empty() &&
      (keyword == nullptr || (!keyword->has(keyword_flag::NEEDS_LABEL) && keyword->directive != Directive::Section)))
    define_label(assembler, label, label_public);

  if (keyword == nullptr) {
    if (!statement_ended(assembler)) record_line_error(assembler, AsmError::BadCommentDelimiter);
    finish_statement(assembler);
    return;
  }

  if (keyword->has(keyword_flag::NOT_LISTED) || (keyword->has(keyword_flag::IN_SKIPPED_CODE) && !listing.clist) ||
      (keyword->has(keyword_flag::DEBUG) && !listing.dlist))
    keep_out_of_listing(assembler);

  if (keyword->has(keyword_flag::NEEDS_LABEL) && label.empty()) {
    force_line_error(assembler, AsmError::MissingLabel);
    finish_statement(assembler);
    return;
  }
  if (keyword->has(keyword_flag::MACRO)) {
    // The arguments go over as raw text from the lexer position, so this path has no check for
    // leftover tokens.
    invoke_macro(assembler, *keyword, match.suffix, std::string_view(line).substr(assembler.lexer.pos));
    finish_statement(assembler);
    return;
  }
  if (keyword->has(keyword_flag::INSTRUCTION)) {
    // Comes first because the line record, the listing address and the encoded bytes all depend on
    // the current section.
    leave_offset_section(assembler);
    if (options.line_debug) add_line_record(assembler);
    mark_listing_address(assembler);
    encode_instruction(assembler, keyword->first_row);
  } else {
    run_directive(assembler, *keyword, label);
  }

  if (!statement_ended(assembler)) record_line_error(assembler, AsmError::BadCommentDelimiter);
  // An Xref line is listed even in a section without output, where other lines need dlist.
  finish_statement(assembler, keyword->directive == Directive::Xref);
}

}  // namespace assembler
