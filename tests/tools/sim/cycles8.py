#!/usr/bin/env python3
"""Prints what a program costs on the STM8 simulator, for benchmarks that
compare generated code by cycles and by bytes.

usage: cycles8.py [options] PROGRAM...

The programs (object files of ca8 or assembly sources) run as with run8
(tests/sim/run8.py: same start-up code, loader, limits and options). Printed,
one item a line:

  cycles 12     simulator ticks of _main, from its entry to its return
  total 57      ticks from reset to the halt loop
  bytes 9       code and constant bytes of the programs given (the
                start-up code excluded)

Status 0 when the program reached the halt loop, else 1 with the reason.
"""

import argparse
import os
import sys

# The runner lives in tests/sim; importing it leaves no byte code in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
import run8  # noqa: E402


def main(argv):
    parser = argparse.ArgumentParser(prog="cycles8", description="Prints the cycles and code bytes of a run.")
    run8.add_common_arguments(parser)
    args = parser.parse_args(argv)
    try:
        run = run8.run_from_arguments(args)
    except run8.HarnessError as fault:
        sys.stderr.write("cycles8: %s\n" % fault)
        return 1
    print("cycles %d" % run.main_cycles)
    print("total %d" % run.cycles)
    print("bytes %d" % run.load_map.code_bytes(run.program_files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
