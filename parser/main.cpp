// cp8: the C parser of the tool chain.
#include "parser/parser.h"
#include "support/fatal.h"

int main(int argc, char** argv) {
  return support::run_tool([&] {
    std::vector<std::string> arguments = support::arguments_of(argc, argv);
    parser::Parser parser;
    return parser::run_parser(parser, arguments);
  });
}
