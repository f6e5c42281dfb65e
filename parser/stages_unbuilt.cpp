// The stages whose parts of the parser are not built yet. Each one either
// does what it honestly can, or ends the run with a message that names what
// is missing; none of them writes output that would only look right.
#include "parser/parser.h"
#include "parser/stages.h"

namespace parser {

// The intermediate code needs the declaration parser. Its main loop will
// take the lines that Preprocessor::next_line gives, through the token
// stream, one top-level declaration at a time.
void translate_unit(Parser& parser) { parser.diagnostics.fatal("intermediate code is not available yet"); }

// Not reached: translate_unit ends the run.
void finish_translation(Parser&) {}

}  // namespace parser
