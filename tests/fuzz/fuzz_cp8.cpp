// cp8 on a C source: preprocessing, parsing, lowering and the intermediate
// code writer, with the warnings and the data-flow pass switched on.
#include <cstddef>
#include <cstdint>

#include "fuzz_run.h"
#include "parser/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string source = fuzz::write_input("in.c", {data, size});
  std::string output = fuzz::work_folder() + "/out.kz1";
  fuzz::run_tool(
      [](const std::vector<std::string>& arguments) {
        parser::Parser parser;
        return parser::run_parser(parser, arguments);
      },
      {"cp8", "-w7", "-o", output, source});
  return 0;
}
