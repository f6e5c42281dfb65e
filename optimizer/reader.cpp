/*
 * Turns assembler text into the names and lines the optimizer works on, in two separate passes
 * over a LineReader. One pass runs to the end of its input and gathers the names that lie in page
 * zero. The other stops at a function's closing marker: it parses each text line and hands it to
 * take_line, which builds the shared chunk, drops the markers and may feed the instruction half of
 * a split line back to itself.
 */
#include <string>
#include <unordered_set>

#include "codegen/strlib/strlib.h"
#include "include/asm_text.h"
#include "optimizer/optimizer.h"
#include "optimizer/text_scan.h"
#include "support/tool_info.h"

namespace optimizer {

namespace {

// The number after an "equ", read in base 10, taken without sign.
std::uint32_t equated_value(std::string_view text) {
  std::int32_t value = 0;
  support::parse_number(text, value, 10);
  return static_cast<std::uint32_t>(value);
}

}  // namespace

// page_zero follows the section in force, so a plain label counts only while that section lies in
// page zero. The order of the branches matters: a line ending in a colon is a label, whatever its
// first character.
void Optimizer::collect_page_zero_names(LineReader& input) {
  bool page_zero = false;
  std::unordered_set<std::string> page_zero_sections = {".ubsct", ".bsct"};
  std::string line;
  while (input.next(line)) {
    std::string_view text = line;
    if (text.ends_with(':')) {
      if (page_zero) page_zero_names.emplace(text.substr(0, text.size() - 1));
    } else if (text.starts_with("\txref.b\t")) {
      page_zero_names.emplace(text.substr(8));
    } else if (text == "\tbsct") {
      page_zero = true;
    } else if (text.starts_with("\tswitch\t")) {
      // A section must be defined before it is switched to; a name not yet in the set turns
      // page_zero off.
      page_zero = page_zero_sections.contains(std::string(text.substr(8)));
    } else if (text.starts_with('_')) {
      // "_name:\tequ\tnumber": an address below 256 is in page zero.
      std::size_t colon = text.rfind(':');
      if (colon != std::string_view::npos && text.substr(colon).starts_with(":\tequ\t") &&
          equated_value(text.substr(colon + 6)) < 256)
        page_zero_names.emplace(text.substr(0, colon));
    } else if (text.starts_with('.')) {
      // ".name:\tsection\tattributes": a section whose attributes place it in page zero.
      std::size_t colon = text.rfind(':');
      if (colon != std::string_view::npos && text.substr(colon).starts_with(":\tsection")) {
        // The 10 covers the nine characters of ":\tsection" and one separator. substr throws past
        // the end, so a line that stops after "section" gets empty attributes.
        std::string_view attributes = colon + 10 <= text.size() ? text.substr(colon + 10) : std::string_view();
        page_zero = attributes.starts_with(".bsct") || attributes.starts_with(".ubsct");
        if (page_zero) page_zero_sections.emplace(text.substr(0, colon));
      }
    }
  }
}

// The result counts text lines read, not nodes in the chunk: markers go, lines split and the
// header is added. Zero means the input had no line left.
std::size_t Optimizer::read_function_chunk(LineReader& input) {
  rule_id = {};
  chunk.clear();
  bool in_function = false;
  std::size_t count = 0;
  std::string text;
  while (input.next(text)) {
    ++count;
    if (take_line(parse_line(text), in_function)) break;
  }
  return count;
}

bool Optimizer::take_line(LineNode* line, bool& in_function) {
  chunk.append(line);

  // The optimizer's own header line follows the third text line of the file.
  bool header_line = false;
  if (line->is_text() && header_countdown_ > 0 && --header_countdown_ == 0) {
    std::string header(asm_text::OPTIMIZER_HEADER);
    header += support::CO8_TOOL.version;
    header += asm_text::HEADER_SEPARATOR;
    header += support::CO8_TOOL.date;
    chunk.append(parse_line(header));
    header_line = true;
  }

  if (line->is_label()) {
    if (line->text == asm_text::FUNCTION_MARKER || line->text == asm_text::VOLATILE_MARKER) {
      LineNode* before = line->prev;
      chunk.unlink(line);
      if (line->text == asm_text::VOLATILE_MARKER) {
        if (before != nullptr) {
          before->flags |= LINE_KEEP;
          before->marked_volatile = true;
        }
        return false;
      }
      if (in_function) return true;   // the closing marker ends the chunk
      in_function = true;
      return false;
    }
    if (in_function) chunk.chain_append(line);
    return false;
  }

  if (line->is_instruction()) {
    if (!in_function) line->flags |= LINE_KEEP;   // lines outside functions stay as they are
    return false;
  }

  if ((line->flags & LINE_LABEL_DEFINITION) == LINE_LABEL_DEFINITION) {
    // The header already stands behind this line, so an instruction split off now would land after
    // it; the line stays whole instead.
    LineNode* instruction = header_line ? nullptr : split_label_line(line, in_function);
    line->flags &= static_cast<std::uint16_t>(~LINE_LABEL_DEFINITION);
    if (instruction != nullptr) return take_line(instruction, in_function);
  }
  return false;
}

LineNode* Optimizer::split_label_line(LineNode* line, bool in_function) {
  std::string_view text = line->text;
  std::size_t colon = strlib::char_index(text, ':');
  std::size_t word = skip_blanks(text, colon + 1);
  std::size_t word_end = scan_word(text, word);
  if (find_opcode(text.substr(word, word_end - word)) < 0) return nullptr;

  // The label keeps its name and ":"; what follows becomes a line of its own.
  std::string rest(text.substr(colon + 1));
  std::size_t name_start = skip_blanks(text, 0);
  std::size_t name_end = name_start;
  while (name_end < colon && !is_blank(text[name_end])) ++name_end;
  // text views line->text, so rest and the new name are built before this assignment, and text
  // must not be read after it. "loop:\tnop" becomes the label "loop:" and a parsed "\tnop".
  line->text = std::string(text.substr(name_start, name_end - name_start)) + ':';
  line->flags = LINE_LABEL | LINE_KEEP;
  if (in_function) chunk.chain_append(line);
  return parse_line(rest);
}

}  // namespace optimizer
