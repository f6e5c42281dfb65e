// cg8 on intermediate code written in the test builder's text: inputs that
// the builder refuses are passed over, the others become the bytes of an
// intermediate-code file for the generator. (Raw bytes would mostly test the
// header check; the text reaches the trees, the selection and the tables.)
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "codegen/generator.h"
#include "codegen/run.h"
#include "fuzz_run.h"
#include "ir_assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> code;
  try {
    code = irtest::assemble_ir(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const irtest::AssembleError&) {
    return -1;  // not in the builder's grammar: not worth keeping in the corpus
  }
  std::string input = fuzz::write_input("in.kz1", code);
  std::string output = fuzz::work_folder() + "/out.s";
  fuzz::run_tool(
      [](const std::vector<std::string>& arguments) {
        auto generator = std::make_unique<codegen::Generator>();
        return codegen::generator_main(*generator, arguments);
      },
      {"cg8", "-o", output, input});
  return 0;
}
