// pptokens: the tokens that cp8's preprocessor hands to the parser, one a
// line as the kind's code, a blank and the text, for tests that compare
// token sequences (a source and its preprocessed text must give the same).
// A line ends where the parser ends it: a pasted "//" ends it too. Takes
// cp8's options; messages go to standard error, and errors give status 1.
//
//   pptokens [cp8 options] file
#include <cstdio>
#include <span>

#include "parser/parser.h"
#include "support/fatal.h"

int main(int argc, char** argv) {
  return support::run_tool([&] {
    const std::vector<std::string> arguments = support::arguments_of(argc, argv);
    parser::Parser parser;
    parser::ParserOptions& options = parser.options;
    const std::vector<std::string> operands =
        parser::parse_parser_options(options, arguments.front(), std::span(arguments).subspan(1));
    if (operands.empty()) {
      std::fprintf(stderr, "usage: pptokens [cp8 options] file\n");
      return 1;
    }
    parser::settle_options(options);
    parser.diagnostics.configure(options.gnu_messages != 0, options.warning_level, operands.front());
    std::unique_ptr<parser::InputStream> source = parser::InputStream::open(operands.front());
    if (!source) {
      std::fprintf(stderr, "pptokens: can't open %s\n", operands.front().c_str());
      return 1;
    }
    parser.input.enter_file(std::move(source), operands.front());
    while (std::optional<parser::TokenList> line = parser.preprocessor.next_line()) {
      for (const parser::PpToken& token : *line) {
        if (token.is(parser::TokenKind::end_of_line)) break;
        std::printf("%d %.*s\n", parser::code_of(token.kind), static_cast<int>(token.text.size()), token.text.data());
      }
    }
    return parser.diagnostics.error_count() > 0 ? 1 : 0;
  });
}
