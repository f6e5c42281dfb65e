// A tool in the middle of writing an output when the interrupt comes:
//   interrupted_output OUTPUT READY
// creates OUTPUT through the tool support, writes part of it, creates the
// file READY to say so and waits up to ten seconds for the interrupt, which
// must remove OUTPUT and end the run with status 2. Status 0 when no
// interrupt came.
#include <windows.h>

#include <cstdio>

#include "support/fatal.h"
#include "support/output_file.h"

int main(int argc, char** argv) {
  if (argc != 3) return 1;
  return support::run_tool([&] {
    support::OutputFile output;
    if (!output.create(argv[1], true)) return 1;
    output.write("half of an object file");
    std::fflush(output.file());
    if (std::FILE* ready = std::fopen(argv[2], "w")) std::fclose(ready);
    for (int i = 0; i < 100; ++i) ::Sleep(100);
    return 0;
  });
}
