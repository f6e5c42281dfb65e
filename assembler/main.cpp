// ca8, the macro assembler of the tool chain.
#include "assembler/assembler.h"
#include "assembler/run.h"
#include "support/fatal.h"

int main(int argc, char** argv) {
  return support::run_tool([&] {
    std::vector<std::string> arguments = support::arguments_of(argc, argv);
    // The run state is large and lives for the whole run.
    auto assembler = std::make_unique<assembler::Assembler>();
    return assembler::assembler_main(*assembler, arguments);
  });
}
