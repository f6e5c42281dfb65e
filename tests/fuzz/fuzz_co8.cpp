// co8 on assembly text as the code generator writes it: the reader, every
// rule, the flow analysis, the scheduler and code factorization.
#include <cstddef>
#include <cstdint>

#include "fuzz_run.h"
#include "optimizer/optimizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string source = fuzz::write_input("in.s", {data, size});
  std::string output = fuzz::work_folder() + "/out.s";
  fuzz::run_tool(
      [](const std::vector<std::string>& arguments) {
        optimizer::Optimizer optimizer;
        return optimizer::optimizer_main(optimizer, arguments);
      },
      {"co8", "-f", "4", "-o", output, source});
  return 0;
}
