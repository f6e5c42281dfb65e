#!/usr/bin/env python3
"""Compares this tool chain with SDCC (sdcc -mstm8) on the execution corpus:
program by program, the code bytes and the simulator cycles of main with
both compilers, and their ratios (ours over SDCC's); then the compile time
of both on a generated large unit. A benchmark, not a test: it judges
nothing and prints a table. Use a Release build for compile times.

usage: sdcc_compare.py --bin BIN [--lines N] [PROGRAM.c ...]

Ours: kz8 (default options), the object run by run8; bytes are the code
and constant bytes of the program's object (the run-time library and the
start-up code excluded), cycles those of _main from entry to return. SDCC:
the program compiled with -Dmain=corpus_main beside a small main that calls
it and then kz_done; bytes are the sizes of the module's CODE, CONST and
INITIALIZER areas (its library excluded), cycles the simulator ticks from
the entry of corpus_main to kz_done. Both results are checked against each
other (the status and corpus_sum); a program either compiler refuses, or
whose results differ, is listed with the reason and left out of the totals.
"""

import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
SIM = os.path.join(SOURCE, "tests", "sim")
CORPUS = os.path.join(SIM, "corpus")
sys.path.insert(0, SIM)
sys.dont_write_bytecode = True
import run8  # noqa: E402

STEPS = 20000000
SDCC_MAIN = """
int corpus_main(void);
volatile int kz_status;
void kz_done(void) { }
int main(void) { kz_status = corpus_main(); kz_done(); for (;;) ; }
"""


def run(command, **kw):
    return subprocess.run(command, capture_output=True, text=True, errors="replace", **kw)


def ours(source, bin_dir, work):
    env = dict(os.environ, KZLIB=SIM)
    r = run([os.path.join(bin_dir, "kz8"), "-co" + work, "-i" + CORPUS, source], cwd=work, env=env)
    obj = os.path.join(work, os.path.basename(source)[:-2] + ".o")
    if r.returncode != 0 or not os.path.exists(obj):
        return None, "kz8: " + (r.stdout + r.stderr).strip().splitlines()[-1]
    try:
        result = run8.run_program([obj], ["_corpus_sum:4"], steps=STEPS, bin_dir=bin_dir,
                                  runtime=os.path.join(os.path.dirname(bin_dir), "tests", "sim", "runtime"))
    except run8.HarnessError as error:
        return None, "run: %s" % error
    total = int(bytes(result.dumps[0][1]).hex(), 16)
    return (result.status, total, result.main_cycles, result.load_map.code_bytes(result.program_files)), None


def rel_bytes(rel):
    """The CODE, CONST and INITIALIZER bytes of an SDCC module."""
    size = 0
    with open(rel) as f:
        for line in f:
            m = re.match(r"A (CODE|CONST|INITIALIZER) size ([0-9A-Fa-f]+)", line)
            if m:
                size += int(m.group(2), 16)
    return size


def sdcc(source, work):
    main_c = os.path.join(work, "sdcc_main.c")
    with open(main_c, "w") as f:
        f.write(SDCC_MAIN)
    name = os.path.basename(source)[:-2]
    r = run(["sdcc", "-mstm8", "-c", "-Dmain=corpus_main", "-I", CORPUS, "-o", os.path.join(work, name + ".rel"),
             source])
    if r.returncode == 0:
        r = run(["sdcc", "-mstm8", "-c", "-o", os.path.join(work, "sdcc_main.rel"), main_c])
    if r.returncode == 0:
        r = run(["sdcc", "-mstm8", "--out-fmt-ihx", "-o", os.path.join(work, "image.ihx"),
                 os.path.join(work, "sdcc_main.rel"), os.path.join(work, name + ".rel")])
    if r.returncode != 0:
        errors = [line for line in (r.stdout + r.stderr).splitlines() if "error" in line.lower()]
        return None, "sdcc: " + (errors or ["failed"])[0].strip()
    addresses = {}
    with open(os.path.join(work, "image.map"), errors="replace") as f:
        for line in f:
            m = re.search(r"\b([0-9A-F]{8})\s+(_corpus_main|_kz_done|_corpus_sum|_kz_status)\b", line)
            if m:
                addresses[m.group(2)] = int(m.group(1), 16)
    if len(addresses) != 4:
        return None, "sdcc: symbols missing in the map"
    sim = run8.Simulation(os.path.join(work, "image.ihx"))
    sim.add("break 0x%04x" % addresses["_corpus_main"])
    start = sim.add("step %d" % STEPS)
    sim.add("clear 0x%04x" % addresses["_corpus_main"])
    sim.add("break 0x%04x" % addresses["_kz_done"])
    end = sim.add("step %d" % STEPS)
    dumps = [sim.add("dump /h rom 0x%04x 0x%04x 16" % (addresses[s], addresses[s] + n - 1))
             for s, n in (("_kz_status", 2), ("_corpus_sum", 4))]
    with open(os.path.join(work, "commands.txt"), "w") as f:
        f.write(sim.text())
    r = run(["sstm8", "-C", "commands.txt"], cwd=work, timeout=600)
    try:
        _, blocks = sim.split(r.stdout)
        (where0, _), ticks0 = run8.Simulation.stop_of(blocks[start])
        (where1, _), ticks1 = run8.Simulation.stop_of(blocks[end])
        if where0 != addresses["_corpus_main"] or where1 != addresses["_kz_done"]:
            return None, "sdcc run did not reach kz_done"
        status = int(bytes(run8.Simulation.memory_of(blocks[dumps[0]], addresses["_kz_status"],
                                                     addresses["_kz_status"] + 1)).hex(), 16)
        total = int(bytes(run8.Simulation.memory_of(blocks[dumps[1]], addresses["_corpus_sum"],
                                                    addresses["_corpus_sum"] + 3)).hex(), 16)
    except (run8.HarnessError, TypeError) as error:
        return None, "sdcc run: %s" % error
    return (status, total, ticks1, rel_bytes(os.path.join(work, name + ".rel"))), None


def large_unit(lines):
    """A generated unit of about the given number of lines: many small
    functions of arithmetic, loops, arrays and conditions."""
    out = ["int g[16]; long acc;"]
    n = 0
    while len(out) < lines:
        out += ["int f%d(int a, int b)" % n, "{", "    int i, s = %d;" % n,
                "    for (i = 0; i < (a & 15); i++) {",
                "        s += g[i] * b - (a >> 2);",
                "        if (s > %d) s -= b; else s ^= i;" % (n * 7 % 1000),
                "    }", "    acc += (long)s * %d;" % (n + 3), "    return s;", "}"]
        n += 1
    return "\n".join(out) + "\n"


def compile_times(bin_dir, lines, work):
    unit = os.path.join(work, "large.c")
    with open(unit, "w") as f:
        f.write(large_unit(lines))
    times = {}
    env = dict(os.environ, KZLIB=SIM)
    for name, command in (("kz8", [os.path.join(bin_dir, "kz8"), "-co" + work, unit]),
                          ("sdcc", ["sdcc", "-mstm8", "-c", "-o", os.path.join(work, "large.rel"), unit])):
        start = time.perf_counter()
        r = run(command, cwd=work, env=env)
        times[name] = (time.perf_counter() - start, r.returncode)
    return times


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", required=True, help="the build's bin folder (kz8, ca8, ld8test)")
    parser.add_argument("--lines", type=int, default=5000, help="lines of the generated unit (default 5000)")
    parser.add_argument("programs", nargs="*", help="corpus programs (default: all of tests/sim/corpus)")
    args = parser.parse_args(argv)
    bin_dir = os.path.abspath(args.bin)
    programs = [os.path.abspath(p) for p in args.programs] or sorted(p for p in glob.glob(os.path.join(CORPUS, "*.c"))
                                       if not p.endswith("host_main.c"))
    print("%-16s %7s %7s %6s %10s %10s %6s" % ("program", "bytes", "sdcc", "ratio", "cycles", "sdcc", "ratio"))
    sums = [0, 0, 0, 0]
    left_out = []
    with tempfile.TemporaryDirectory(prefix="sdcc-compare-") as work:
        for source in programs:
            name = os.path.basename(source)[:-2]
            folder = os.path.join(work, name)
            os.makedirs(os.path.join(folder, "kz"))
            os.makedirs(os.path.join(folder, "sdcc"))
            mine, why = ours(source, bin_dir, os.path.join(folder, "kz"))
            if mine is None:
                left_out.append((name, why))
                continue
            peer, why = sdcc(source, os.path.join(folder, "sdcc"))
            if peer is None:
                left_out.append((name, why))
                continue
            if mine[:2] != peer[:2]:
                left_out.append((name, "results differ: ours %04x %08x, SDCC's %04x %08x" % (mine[:2] + peer[:2])))
                continue
            print("%-16s %7d %7d %6.2f %10d %10d %6.2f" % (name, mine[3], peer[3], mine[3] / max(peer[3], 1),
                                                         mine[2], peer[2], mine[2] / max(peer[2], 1)))
            for k, v in enumerate((mine[3], peer[3], mine[2], peer[2])):
                sums[k] += v
        if sums[1] and sums[3]:
            print("%-16s %7d %7d %6.2f %10d %10d %6.2f" % ("total", sums[0], sums[1], sums[0] / sums[1],
                                                         sums[2], sums[3], sums[2] / sums[3]))
        for name, why in left_out:
            print("left out %s: %s" % (name, why))
        times = compile_times(bin_dir, args.lines, work)
        print("compile time of a %d-line unit: kz8 %.2f s (status %d), sdcc %.2f s (status %d)"
              % (args.lines, times["kz8"][0], times["kz8"][1], times["sdcc"][0], times["sdcc"][1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
