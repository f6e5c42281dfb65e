// A test-only tool whose option table uses every pattern mark. It prints
// what each variable received, so the black-box tests can see the parser.
#include <cstdio>

#include "support/fatal.h"
#include "support/options.h"

namespace {

constexpr support::ToolInfo DEMO_TOOL{"Option Demo", "V1.0", "1 Jan 2011"};

}  // namespace

int main(int argc, char** argv) {
  return support::run_tool([&] {
    // Everything starts at 0, so an option that was not given prints as 0.
    int flag_l = 0, flag_lx = 0, flag_x = 0, number_w = 0, number_n = 0, character = 0, hidden = 0;
    support::TextOption output, error_file, both;
    support::PathList includes, headers, selections;
    // Each entry ties a pattern to the address of the local that receives its value, so these
    // variables must outlive the parse and are read only after it.
    const support::OptionEntry table[] = {
        {"lx   long flag before its prefix", &flag_lx},
        {"l    plain flag", &flag_l},
        {"o*   output file name", &output},
        {"+e*  error file name", &error_file},
        {"w#   number", &number_w},
        {"n##  hidden-free number", &number_n},
        {"q*   text or number", &both},
        {"c?   one character", &character},
        {"i*>  include path", &includes},
        {"h*>  include header", &headers},
        {"<z   hidden flag", &hidden},
        {"x    another flag", &flag_x},
        {"+*>   select", &selections},
    };
    // The span below only views this vector, so it is kept in a named variable. The first argument
    // is passed apart from the rest.
    std::vector<std::string> args = support::arguments_of(argc, argv);
    std::vector<std::string> operands =
        support::parse_options(args[0], std::span(args).subspan(1), DEMO_TOOL, "files", table);
    // The brackets keep an option given with empty text, printed as "[]", apart from one not
    // given, printed as "unset".
    auto text = [](const support::TextOption& t) { return t ? "[" + *t + "]" : std::string("unset"); };
    std::printf("tool=%s l=%d lx=%d x=%d z=%d w=%d n=%d c=%d\n", support::tool_name().c_str(), flag_l, flag_lx,
                flag_x, hidden, number_w, number_n, character);
    std::printf("o=%s e=%s q=%s\n", text(output).c_str(), text(error_file).c_str(), text(both).c_str());
    // The lists are held by pointer and not copied. An empty list prints no line.
    for (const auto& [name, list] : {std::pair{"i", &includes}, {"h", &headers}, {"+", &selections}})
      for (const std::string& entry : *list) std::printf("%s: %s\n", name, entry.c_str());
    for (const std::string& operand : operands) std::printf("operand: %s\n", operand.c_str());
    return 0;
  });
}
