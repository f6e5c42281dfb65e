#!/usr/bin/env python3
"""Attributes the simulator cycles of one run of _main to the functions and
run-time routines that spent them, for finding where generated code is slow.
A benchmark aid, not a test: it judges nothing.

usage: profile8.py [options] PROGRAM...

The programs run as with run8 (same start-up code, loader, library and
limits). The simulator then runs the image again to the entry of _main and
steps it one instruction at a time until _main returns; the ticks of each
instruction go to the symbol at or below its address. Printed:

  the cycles of _main, then one line per symbol, most costly first:
      cycles  share  instructions  entries  symbol
  (entries: how often the symbol's own address was reached from another
  symbol, so calls and jumps into it); with --lines N, the N most costly
  instructions as address, symbol+offset, cycles, times run and the
  simulator's disassembly.

Status 0, or 1 with the reason. Stepping costs a few seconds per hundred
thousand instructions; --limit bounds the steps.
"""

import argparse
import bisect
import os
import re
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "sim"))
import run8  # noqa: E402

STOP = re.compile(r"^Stop at 0x([0-9a-fA-F]+): \(\d+\) stepped (\d+) ticks")
CODE = re.compile(r"^0x([0-9a-fA-F]+)\s+((?:[0-9a-fA-F]{2} )+)\s*(.*)$")


class Symbols:
    """Code symbols of a load map, searchable by address."""

    def __init__(self, load_map):
        pairs = {}
        # Code sections start a range of their own, named after their file,
        # so that code without a symbol of its own (static functions of an
        # object without debug symbols) is not laid to the symbol before.
        for address, _, section, attributes, path in load_map.sections:
            if "code" in attributes.split(","):
                pairs[address] = "%s(%s)" % (os.path.basename(path), section)
        for name, address in load_map.public.items():
            pairs[address] = name
        for name, addresses in load_map.local.items():
            for address in addresses:
                # Public names win; among local ones, names that are not
                # generated labels (L..., LC...) read best.
                if address not in pairs or "(" in pairs[address] or (
                        pairs[address].startswith("L") and not name.startswith("L")):
                    pairs[address] = name
        code = [(a, n) for a, n in pairs.items() if a >= 0x8000 and not re.fullmatch(r"L[0-7]+|LC\d+|\..*", n)]
        code.sort()
        self.addresses = [a for a, _ in code]
        self.names = [n for _, n in code]

    def owner(self, address):
        k = bisect.bisect_right(self.addresses, address) - 1
        return (self.names[k], self.addresses[k]) if k >= 0 else ("?", 0)


def profile(run, work, sstm8, limit, timeout, steps):
    load_map = run.load_map
    entry = load_map.address(run8.ENTRY_SYMBOL)
    returned = load_map.address(run8.RETURN_SYMBOL)
    sim = run8.Simulation("image.ihx")
    sim.add("break 0x%04x" % entry)
    sim.add("step %d" % limit)
    sim.add("clear 0x%04x" % entry)
    for _ in range(min(limit, steps)):
        sim.add("step")
    with open(os.path.join(work, "profile.txt"), "w") as f:
        f.write(sim.text())
    process = subprocess.Popen([sstm8, "-C", "profile.txt"], cwd=work, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True,
                               errors="replace")
    ticks, counts, text = {}, {}, {}
    pc, started, finished = None, False, False
    try:
        for line in process.stdout:
            line = line.replace("\x1b[0K", "").rstrip()
            match = STOP.match(line)
            if match:
                where = int(match.group(1), 16)
                if not started:
                    # The stop at the breakpoint reads "Breakpoint", not
                    # "stepped": the first step starts at the entry.
                    pc, started = entry, True
                if pc is not None and not finished:
                    ticks[pc] = ticks.get(pc, 0) + int(match.group(2))
                    counts[pc] = counts.get(pc, 0) + 1
                    if where == returned:
                        finished = True
                pc = where
                continue
            match = CODE.match(line)
            if match and not finished:
                text.setdefault(int(match.group(1), 16), match.group(3).strip())
        process.wait(timeout=timeout)
    finally:
        if process.poll() is None:
            process.kill()
    return (ticks, counts, text) if finished else None


def main(argv):
    parser = argparse.ArgumentParser(prog="profile8", description="Profiles the cycles of _main by symbol.")
    run8.add_common_arguments(parser)
    parser.add_argument("--lines", type=int, default=0, help="also list the N most costly instructions")
    parser.add_argument("--limit", type=int, default=3000000, help="most instructions to step (default 3000000)")
    args = parser.parse_args(argv)
    with tempfile.TemporaryDirectory(prefix="profile8-") as work:
        try:
            run = run8.run_program(args.programs, steps=args.steps, timeout=args.timeout, work=args.work or work,
                                   bin_dir=args.bin, place=args.place, startup=args.startup, runtime=args.runtime)
            sstm8 = run8.find_program("sstm8", None, None)
            # Most instructions take two ticks or more; every one takes at
            # least one, so the second try always reaches the return.
            found = None
            for steps in (run.main_cycles * 2 // 3 + 1000, run.main_cycles + 1):
                found = found or profile(run, args.work or work, sstm8, args.limit, args.timeout * 10, steps)
            if found is None:
                raise run8.HarnessError("_main did not return within %d steps" % args.limit)
            ticks, counts, text = found
        except run8.HarnessError as fault:
            sys.stderr.write("profile8: %s\n" % fault)
            return 1
    symbols = Symbols(run.load_map)
    total = sum(ticks.values())
    by_symbol = {}
    entries = {}
    for address, t in ticks.items():
        name, start = symbols.owner(address)
        cycles, runs = by_symbol.get(name, (0, 0))
        by_symbol[name] = (cycles + t, runs + counts[address])
        if address == start:
            entries[name] = counts[address]
    print("cycles %d (run8: %d)" % (total, run.main_cycles))
    print("%10s %6s %12s %8s  %s" % ("cycles", "share", "instructions", "entries", "symbol"))
    for name, (cycles, runs) in sorted(by_symbol.items(), key=lambda item: -item[1][0]):
        print("%10d %5.1f%% %12d %8d  %s" % (cycles, 100.0 * cycles / max(total, 1), runs, entries.get(name, 0), name))
    if args.lines:
        print()
        print("%-8s %-24s %8s %8s  %s" % ("address", "where", "cycles", "runs", "instruction"))
        for address, t in sorted(ticks.items(), key=lambda item: -item[1])[:args.lines]:
            name, start = symbols.owner(address)
            print("%06x   %-24s %8d %8d  %s" % (address, "%s+%d" % (name, address - start), t, counts[address],
                                                text.get(address, "")))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
