/*
 * Turns one line of assembly text into a LineNode. parse_line looks at the first character and
 * word to tell comments, directives, labels, bare calls, instructions and other text apart. For an
 * instruction, scan_operands collects the masks of each operand and set_instruction_masks joins
 * them with those of the opcode row. Some lines also change the optimizer's own state: ofst_value
 * and scross_far are set here as a side effect of reading.
 */
#include "include/asm_text.h"
#include "optimizer/operand_text.h"
#include "optimizer/optimizer.h"
#include "optimizer/tables.h"
#include "optimizer/text_scan.h"
#include "support/options.h"

namespace optimizer {

namespace {

std::string_view without_trailing_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Canonical operand text: every blank outside quotes removed.
std::string canonical_operands(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Holds the open quote character, so only the same one closes it: "a, #' '" becomes "a,#' '",
  // with the quoted blank kept.
  char quote = 0;
  for (char c : text) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (is_blank(c)) {
      continue;
    }
    out += c;
  }
  return out;
}

void make_text_line(LineNode* line, std::string_view text) {
  line->flags = LINE_TEXT;
  line->text = without_trailing_blanks(text);
}

// Masks of an instruction from its row and the masks of its operands:
// d the first operand, s the second, index the registers inside parentheses.
void set_instruction_masks(LineNode* line, const OpcodeRow& row, std::uint32_t d, std::uint32_t s,
                           std::uint32_t index) {
  const std::uint32_t ru = row.uses, rd = row.defs;
  std::uint32_t uses = 0, defs = 0;
  switch (row.operand_class) {
    // For "ld a,(x)", d is A, s is memory and index is X: the line reads X and memory, and writes
    // A, N and Z. For "ld a,xl" no memory or immediate is involved, so only A remains written.
    case CLASS_LOAD:
      uses = ru | s | index;
      defs = rd | d;
      // A copy between registers leaves the flags alone.
      if (!(uses & (MASK_IMMEDIATE | MASK_MEMORY)) && !(defs & MASK_MEMORY)) defs &= ~MASK_FLAGS;
      break;
    case CLASS_MODIFY:
      // For "mul x,a" this gives A, XL and XH, and the next step takes XH away again.
      uses = ru | s | d | index;
      // mul reads only the low byte of its index register.
      if (row.mnemonic.starts_with('m') && (rd & MASK_C)) uses &= ~(MASK_XH | MASK_YH);
      defs = rd | d;
      // Arithmetic on the stack pointer, as in "addw sp,#4", leaves the flags as they were.
      if (defs & MASK_SP) defs &= ~MASK_FLAGS;
      break;
    case CLASS_JUMP:
      // The target scans as a memory operand, but jumping to it reads no data, so d and s are left
      // out. "jp (x)" still reads X through index.
      uses = ru | index;
      defs = rd;
      break;
    case CLASS_READ:
      uses = ru | s | d | index;
      defs = rd;
      break;
    case CLASS_NONE:
      uses = ru;
      defs = rd;
      break;
    case CLASS_WRITE:
      // The address registers of a destination are read even though the destination is only
      // written: "clr (x)" reads X.
      uses = ru | index;
      defs = rd | d;
      break;
    case CLASS_EXCHANGE:
      uses = ru | s | d | index;
      defs = rd | s | d;
      break;
  }
  line->uses = uses;
  line->defs = defs;
}

}  // namespace

// Scans one operand and returns where it stopped: at a comma outside parentheses, at ";" or at the
// end. mask starts afresh in each call, while index_mask is only added to, so that one variable
// can gather the index registers of several operands.
std::size_t scan_operands(std::string_view text, std::size_t pos, std::uint32_t& mask, std::uint32_t& index_mask) {
  mask = 0;
  bool inside_parentheses = false;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == ';') break;
    if (is_blank(c) || c == '+') {
      ++pos;
    } else if (c == ',') {
      // In "(4,x)" the comma belongs to the operand: 4 counts as memory and x goes to index_mask.
      if (!inside_parentheses) break;
      ++pos;
    } else if (c == '#') {
      // An immediate takes the rest up to a comment (";" outside quotes).
      mask |= MASK_IMMEDIATE;
      char quote = 0;
      for (; pos < text.size(); ++pos) {
        char q = text[pos];
        if (quote != 0) {
          if (q == quote) quote = 0;
        } else if (q == '\'' || q == '"') {
          quote = q;
        } else if (q == ';') {
          break;
        }
      }
    } else if (c == '(' || c == '[') {
      mask |= MASK_MEMORY;
      if (c == '(') inside_parentheses = true;
      ++pos;
    } else if (c == ')') {
      inside_parentheses = false;
      ++pos;
    } else if (c == ']') {
      ++pos;
      if (text.substr(pos).starts_with(".w")) pos += 2;
    } else {
      std::size_t end = pos;
      while (end < text.size() && std::string_view(",+)]; \t").find(text[end]) == std::string_view::npos) ++end;
      // A name or number that is no register, and has no "#" before it, is an address, hence
      // memory.
      std::optional<std::uint32_t> reg = find_register_name(text.substr(pos, end - pos));
      if (!reg)
        mask |= MASK_MEMORY;
      else if (inside_parentheses)
        index_mask |= *reg;
      else
        mask |= *reg;
      pos = end;
    }
  }
  return pos;
}

LineNode* Optimizer::parse_line(std::string_view text) {
  LineNode* line = chunk.make_line();
  const std::size_t start = skip_blanks(text, 0);
  const char first = char_at(text, start);
  if (first == ';' || first == '.') {
    make_text_line(line, text);
    return line;
  }

  const std::size_t word_end = scan_word(text, start);
  const std::string_view word = text.substr(start, word_end - start);
  const std::size_t after_word = skip_blanks(text, word_end);

  // Must come before the test for "_", or a label such as "_main:" would be taken for a bare call.
  if (!word.empty() && char_at(text, after_word) == ':') {
    std::string_view from_word = text.substr(start);
    if (from_word.starts_with(asm_text::FRAME_SYMBOL_LINE)) {
      make_text_line(line, text);
      support::parse_number(from_word.substr(asm_text::FRAME_SYMBOL_LINE.size()), ofst_value, 10);
      return line;
    }
    // Only a comment may follow a pure label, and it is dropped: "L5 : ; loop" is stored as "L5:".
    // With other text behind the colon the line stays text.
    std::size_t rest = skip_blanks(text, after_word + 1);
    if (rest == text.size() || text[rest] == ';') {
      line->flags = LINE_LABEL;
      line->text.assign(word);
      line->text += ':';
    } else {
      make_text_line(line, text);
      line->flags |= LINE_LABEL_DEFINITION;
    }
    return line;
  }

  if (word.starts_with('_')) {
    // A call written as a bare name. Its text runs to the end of the line as
    // written: blanks between its words are kept, they may separate arguments.
    const OpcodeRow& call = OPTIMIZER_OPCODE_TABLE[ROW_CALL];
    line->flags = LINE_INSTRUCTION | LINE_BARE_CALL | ROW_CALL;
    line->uses = call.uses;
    line->defs = call.defs;
    line->width = call.width;
    line->text = without_trailing_blanks(text.substr(start));
    return line;
  }

  // A blank line also ends up here as text, since an empty word has no row.
  const int row_number = find_opcode(word);
  if (row_number < 0) {
    make_text_line(line, text);
    if (word.starts_with(asm_text::SCROSS)) {
      std::size_t next_word = skip_blanks(text, word_end);
      // The second letter of the next word decides: "on" sets scross_far, "off" clears it.
      char second = char_at(text, next_word + 1);
      scross_far = second == 'n' || second == 'N';
    }
    return line;
  }

  const OpcodeRow& row = OPTIMIZER_OPCODE_TABLE[static_cast<std::size_t>(row_number)];
  std::string_view operands = text.substr(after_word);
  std::uint32_t d = 0, s = 0, index = 0;
  std::size_t stop = scan_operands(operands, 0, d, index);
  // Both calls share index, so an address register counts as read whichever operand holds it.
  if (char_at(operands, stop) == ',') stop = scan_operands(operands, stop + 1, s, index);
  // Further operands (beyond an immediate second one) leave the masks alone.
  for (std::uint32_t more = 0, more_index = 0; char_at(operands, stop) == ',';)
    stop = scan_operands(operands, stop + 1, more, more_index);
  // Cut where the scan stopped, since a plain search for ";" would also find one quoted in an
  // immediate.
  if (char_at(operands, stop) == ';') operands = operands.substr(0, stop);   // the comment is dropped

  // Rows run from 0 to 108 and so fit the low 9 bits beside the kind.
  line->flags = static_cast<std::uint16_t>(LINE_INSTRUCTION | row_number);
  line->width = row.width;
  line->text = canonical_operands(without_trailing_blanks(operands));
  set_instruction_masks(line, row, d, s, index);

  std::string_view canonical = line->text;
  // The text begins with the first operand, so this tests a jump's target or a store's
  // destination.
  if (canonical.starts_with(asm_text::ROUTINE_PREFIX) || canonical.starts_with(asm_text::FAR_ROUTINE_PREFIX)) {
    if (row.mnemonic.starts_with("ca") || row.mnemonic.starts_with('j')) {
      lookup_runtime_routine(*line);
    } else if (line->defs & MASK_MEMORY) {
      // A store into a pseudo register: c_x or c_y (and their bytes).
      if (char_at(canonical, 2) == 'x') line->defs |= MASK_C_X;
      if (char_at(canonical, 2) == 'y') line->defs |= MASK_C_Y;
    }
  }
  return line;
}

}  // namespace optimizer
