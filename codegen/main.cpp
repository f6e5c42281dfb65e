// cg8, the code generator of the tool chain.
#include <memory>

#include "codegen/generator.h"
#include "codegen/run.h"
#include "support/fatal.h"

int main(int argc, char** argv) {
  return support::run_tool([&] {
    auto generator = std::make_unique<codegen::Generator>();
    return codegen::generator_main(*generator, support::arguments_of(argc, argv));
  });
}
