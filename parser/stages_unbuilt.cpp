// The stages whose parts of the parser are not built yet. Each one either
// does what it honestly can, or ends the run with a message that names what
// is missing; none of them writes output that would only look right.
#include <algorithm>

#include "parser/parser.h"
#include "parser/stages.h"

namespace parser {

namespace {

bool holds_directive_character(std::string_view text) { return text.find('#') != std::string_view::npos; }

}  // namespace

// There is no macro table yet; nothing can read a definition, so storing
// none changes no output of the stages below.
void define_command_line_symbol(Parser&, std::string_view, std::string_view) {}

// Nothing uses a space modifier before declarations are parsed.
void register_space_modifiers(Parser&) {}

// Without the preprocessor only -md can work, and only for input that holds
// no directive: an "#include" it cannot follow would leave a header off the
// line. Any "#" (after trigraphs, also one from a "-d" value) stops the run.
void write_preprocessed_output(Parser& parser) {
  if (!parser.options.make_dependencies) parser.diagnostics.fatal("preprocessed output is not available yet");
  const auto& definitions = parser.options.definitions.entries();
  if (std::any_of(definitions.begin(), definitions.end(),
                  [](const std::string& text) { return holds_directive_character(text); }))
    parser.diagnostics.fatal("preprocessing directives are not available yet");
  while (std::optional<std::string_view> line = parser.input.read_logical_line(false))
    if (holds_directive_character(*line)) parser.diagnostics.fatal("preprocessing directives are not available yet");
}

void translate_unit(Parser& parser) { parser.diagnostics.fatal("intermediate code is not available yet"); }

// No directive is carried out yet, so no conditional can be open.
void check_open_conditionals(Parser&) {}

// Not reached: translate_unit ends the run.
void finish_translation(Parser&) {}

}  // namespace parser
