// co8, the assembly optimizer.
#include "optimizer/optimizer.h"
#include "support/fatal.h"

// Builds one Optimizer and runs it on the command-line arguments inside support::run_tool, whose
// result becomes the exit status.
int main(int argc, char** argv) {
  return support::run_tool([&] {
    optimizer::Optimizer optimizer;
    return optimizer::optimizer_main(optimizer, support::arguments_of(argc, argv));
  });
}
