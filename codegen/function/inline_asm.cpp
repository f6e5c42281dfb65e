#include "codegen/function/inline_asm.h"

#include <cctype>
#include <string>

#include "codegen/function/code_buffer.h"
#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/reader/declarations.h"

namespace codegen {

namespace {

bool ends_name(char c) { return c == '_' || std::isalnum(static_cast<unsigned char>(c)) != 0; }

// One line with its local labels replaced: the text is verbatim, a label is
// formatter text, so that it prints as "L" and its digits.
std::string replace_local_labels(Generator& g, std::string_view line) {
  std::string out;
  std::string raw;
  auto flush = [&] {
    out += verbatim(raw);
    raw.clear();
  };
  std::uint16_t& current = g.code.asm_local_label;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    char next = i + 1 < line.size() ? line[i + 1] : '\0';
    bool label_start = i == 0 || !ends_name(line[i - 1]);
    if (c == '$' && next == 'N') {
      current = new_label(g);
    } else if (c == '$' && next == 'L' && label_start) {
      if (current == 0) current = new_label(g);
    } else {
      raw += c;
      continue;
    }
    flush();
    out += label_text(current);
    ++i;
  }
  flush();
  return out;
}

// The lines between their two ".sfile" lines, each followed by the marker
// that keeps the optimizer off it.
std::string inline_asm_text(Generator& g, std::string_view text, std::uint32_t& size) {
  std::string code = " .sfile \"" + verbatim(g.declarations.directory + g.declarations.file_name + "\"," +
                                           std::to_string(g.run.line) + "\n");
  size = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    code += replace_local_labels(g, line) + verbatim("\n");
    size += ASM_LINE_SIZE;
    if (!g.options.no_optimizer && !g.options.asm_unmarked) code += "VL:;";
  }
  return code + " .sfile;";
}

}  // namespace

std::uint32_t emit_inline_asm(Generator& g, std::string_view text) {
  std::uint32_t size = 0;
  append_code_text(g, inline_asm_text(g, text, size));
  return size;
}

void gen_asm_line(Generator& g, std::string_view text) {
  std::uint32_t size = 0;
  std::string code = inline_asm_text(g, text, size);
  append_code_fragment(g, code, size);
  ++g.run.line;
}

}  // namespace codegen
