// ca8 on assembly text: macros, conditionals, expressions, the instruction
// encoder, the object writer and the listing with its cross reference.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "assembler/assembler.h"
#include "assembler/run.h"
#include "fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string source = fuzz::write_input("in.s", {data, size});
  const std::string& folder = fuzz::work_folder();
  fuzz::run_tool(
      [](const std::vector<std::string>& arguments) {
        auto assembler = std::make_unique<assembler::Assembler>();
        return assembler::assembler_main(*assembler, arguments);
      },
      {"ca8", "-c", "-l", "-o", folder + "/out.o", source});
  return 0;
}
