// The frame of the assembly text: the header comment lines, the include
// line and the two identification blocks at the start, and the closing
// lists and "end" line.
#pragma once

#include <string>
#include <vector>

namespace codegen {

class Generator;

// What the intermediate code's header says about the parser.
struct ParserIdentification {
  std::string name;
  std::string version;
  std::string date;
  std::vector<std::string> option_words;
};

void write_text_header(Generator& g, const ParserIdentification& parser);
// The "xref.b" lines of the pseudo registers used, the space-mask table with
// debug information, the external lists and the "end" line.
void write_text_end(Generator& g);

}  // namespace codegen
