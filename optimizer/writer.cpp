/*
 * Turns the chunk's lines back into assembly text, appends it to the caller's string and empties
 * the chunk. The count of info lines outlives the call, so the two lines may come in different
 * chunks.
 */
#include "include/asm_text.h"
#include "optimizer/optimizer.h"
#include "support/format.h"
#include "support/tool_info.h"

namespace optimizer {

std::string Optimizer::format_line(const LineNode& line) {
  std::string out;
  if (line.is_instruction()) {
    out += '\t';
    // A bare call keeps its text directly after the first tab.
    if (!line.is_bare_call()) {
      out += line.mnemonic();
      out += '\t';   // also when there are no operands
    }
  }
  out += line.text;
  out += '\n';
  return out;
}

void Optimizer::write_info_block(std::string& out) const {
  out += "\t.info\n";
  out += support::format("\t.info\t\"%s %s:\"\n", support::tool_name().c_str(),
                         std::string(support::CO8_TOOL.version).c_str());
  if (options.keep_comments) out += "\t.info\t\" -c\"\n";
  if (options.disable) out += support::format("\t.info\t\" -d %s\"\n", options.disable->c_str());
  if (options.factor_minimum != 0) out += support::format("\t.info\t\" -f %d\"\n", options.factor_minimum);
}

void Optimizer::write_chunk(std::string& out) {
  for (const LineNode* line = chunk.head(); line != nullptr; line = line->next) {
    // Our block goes before the line that ends the generator's block, which
    // then ends ours.
    if (line->is_text() && line->text == asm_text::INFO_LINE && ++info_lines_written_ == 2) write_info_block(out);
    out += format_line(*line);
  }
  chunk.clear();
}

}  // namespace optimizer
