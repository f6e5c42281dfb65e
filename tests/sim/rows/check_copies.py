#!/usr/bin/env python3
"""Execution tests of structure copies (the code table's structure copy rows).

usage: check_copies.py --bin BIN [--work DIR] [-v]

rowexec (tests/tools/codegen) applies each structure copy row to a
destination and a source address in the places the case names: address
constants of near, page-zero, eeprom and far buffers, X or Y holding a near
address, X with c_x or Y with c_y holding a far one; the sizes run from 1
to 300 bytes (the byte copies, the counted loop, the routines with a count
in A and with a count in X). Each case runs with no spare register and with
every register its operands leave. The program fills the source with a
pattern and the destination (one byte further) with a guard, runs the code
and checks in place, byte by byte, that the destination holds the pattern
and the byte after it the guard; it keeps A, X, Y and SP, which must be as
they were unless a value of the copy lived in them or the case gave them
free. The host model: a copy of n bytes from the source to the destination.

Exit status 0 when all pass, 1 otherwise.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

STRUCT_COPY = 164
SENTINEL = {"A": 0x5A, "X": 0x1234, "Y": 0x5678}
GUARD = 0xEE
RESULT_BYTES = 9
SIZES = [1, 2, 3, 4, 5, 20, 255, 256, 300]
PAGE_ZERO_BYTES = 8

# (row index, destination place, source place): the places that each row's
# patterns accept, and the spaces a copy may reach (eeprom, far, page zero).
PLACES = [
    (0, "AD", "AZ"), (0, "AZ", "AZ"), (1, "X", "AZ"), (1, "Y", "AZ"), (1, "AD", "AZ"),
    (2, "AD", "AD"), (2, "AE", "AD"), (2, "AF", "AD"), (3, "X", "AD"), (3, "Y", "AD"),
    (4, "AD", "X"), (4, "AD", "Y"), (4, "AE", "Y"),
    (5, "X", "Y"), (5, "Y", "X"), (5, "AE", "X"),
    (6, "X", "YE"), (6, "Y", "XE"), (7, "XE", "Y"), (7, "YE", "X"), (8, "XE", "YE"), (8, "YE", "XE"),
]
REGISTERS_OF = {"X": {"X"}, "Y": {"Y"}, "XE": {"X"}, "YE": {"Y"}}


def run(command, **kw):
    return subprocess.run(command, capture_output=True, text=True, **kw)


def buffer_of(spec, side):
    return "_%s%s" % (side, "z" if spec == "AZ" else "b")


class Case:
    def __init__(self, ident, index, lspec, rspec, n, free):
        self.ident, self.index, self.lspec, self.rspec, self.n, self.free = ident, index, lspec, rspec, n, free


def make_cases():
    cases = []
    for index, lspec, rspec in PLACES:
        used = REGISTERS_OF.get(lspec, set()) | REGISTERS_OF.get(rspec, set())
        spare = sum(bit for bit, reg in ((1, "A"), (2, "X"), (4, "Y")) if reg not in used)
        for n in SIZES:
            if "AZ" in (lspec, rspec) and n > PAGE_ZERO_BYTES:
                continue
            for free in sorted({0, spare}):
                cases.append(Case(len(cases), index, lspec, rspec, n, free))
    return cases


def fill(lines, buffer, count, seed=None):
    """buffer[0..count) := the pattern of seed, or the guard."""
    lines.append("\tldw\tx,#%d" % count)
    label = "F%d_%s" % (len(lines), buffer.strip("_"))
    lines.append("%s:" % label)
    if seed is None:
        lines.append("\tld\ta,#%d" % GUARD)
    else:
        lines.append("\tld\ta,xl\n\tadd\ta,#%d" % seed)
    lines.append("\tld\t(%s-1,x),a\n\tdecw\tx\n\tjrne\t%s" % (buffer, label))


def address_load(spec, side, lines):
    buffer = buffer_of(spec, side)
    if spec in ("X", "Y"):
        lines.append("\tldw\t%s,#%s" % (spec.lower(), buffer))
    elif spec in ("XE", "YE"):
        reg = spec[0].lower()
        lines.append("\tmov\tc_%s,#0\n\tldw\t%s,#%s" % (reg, reg, buffer))


# Cases per program.
BATCH = 150


def build_program(cases, code, path):
    lines = ["; structure copies on the simulator (generated)", "\txdef\t_main, results",
             "\txref.b\tc_lreg, c_x, c_y", "OFST:\tset\t0"]
    routines = set()
    for case in cases:
        routines.update(re.findall(r"call\s+c_(\w+)", code[case.ident]))
    for name in sorted(routines):
        lines.append("\txref\tc_%s" % name)
    lines += ["\tswitch\t.text", "_main:"]
    for number, case in enumerate(cases):
        slot = number * RESULT_BYTES
        seed = (case.ident * 37 + 11) & 0xFF
        lines.append("; case %d: row %d %s <- %s, %d bytes, free %x" % (case.ident, case.index, case.lspec, case.rspec,
                                                                       case.n, case.free))
        source, destination = buffer_of(case.rspec, "r"), buffer_of(case.lspec, "l")
        fill(lines, source, case.n, seed)
        fill(lines, destination, case.n + 1)
        lines.append("\tldw\tx,sp\n\tldw\tresults+%d,x" % (slot + 7))
        lines.append("\tld\ta,#%d\n\tldw\tx,#%d\n\tldw\ty,#%d" % (SENTINEL["A"], SENTINEL["X"], SENTINEL["Y"]))
        address_load(case.lspec, "l", lines)
        address_load(case.rspec, "r", lines)
        lines.append(code[case.ident].rstrip("\n"))
        lines.append("\tld\tresults+%d,a\n\tldw\tresults+%d,x\n\tldw\tresults+%d,y" % (slot, slot + 1, slot + 3))
        # SP as it is now, less SP before: 0 when balanced.
        lines.append("\tldw\tx,sp\n\tsubw\tx,results+%d\n\tldw\tresults+%d,x" % (slot + 7, slot + 7))
        # 0 when the destination holds the pattern and the guard follows.
        bad = "B%d" % case.ident
        lines.append("\tclr\tresults+%d" % (slot + 5))
        lines.append("\tld\ta,%s+%d\n\tcp\ta,#%d\n\tjrne\t%s" % (destination, case.n, GUARD, bad))
        lines.append("\tldw\tx,#%d" % case.n)
        lines.append("C%d:\tld\ta,xl\n\tadd\ta,#%d\n\tcp\ta,(%s-1,x)\n\tjrne\t%s\n\tdecw\tx\n\tjrne\tC%d" % (
            case.ident, seed, destination, bad, case.ident))
        lines.append("\tjra\tE%d\n%s:\tinc\tresults+%d\nE%d:" % (case.ident, bad, slot + 5, case.ident))
    lines += ["\tclrw\tx", "\tret", "\tswitch\t.ubsct",
              # Not at address 0: the checks index from the byte before.
              "\tds.b\t1", "_lz:\tds.b\t%d" % (PAGE_ZERO_BYTES + 1),
              "_rz:\tds.b\t%d" % PAGE_ZERO_BYTES, "\tswitch\t.bss", "_lb:\tds.b\t320", "_rb:\tds.b\t320",
              "results:\tds.b\t%d" % (len(cases) * RESULT_BYTES)]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def check_case(case, kept):
    failures = []
    a, x, y = kept[0], (kept[1] << 8) | kept[2], (kept[3] << 8) | kept[4]
    if kept[5] != 0:
        failures.append("the destination does not hold the source's bytes (or its next byte changed)")
    if kept[7:9] != [0, 0]:
        failures.append("SP moved by %d" % ((kept[7] << 8 | kept[8]) - (0x10000 if kept[7] & 0x80 else 0)))
    used = REGISTERS_OF.get(case.lspec, set()) | REGISTERS_OF.get(case.rspec, set())
    for name, bit, now in (("A", 1, a), ("X", 2, x), ("Y", 4, y)):
        if name not in used and not case.free & bit and now != SENTINEL[name]:
            failures.append("%s changed to %x" % (name, now))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", required=True)
    parser.add_argument("--work")
    parser.add_argument("-v", action="store_true")
    args = parser.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="copies")
    os.makedirs(work, exist_ok=True)
    cases = make_cases()
    case_file = os.path.join(work, "cases.txt")
    with open(case_file, "w") as f:
        for c in cases:
            lt = 12 if c.lspec in ("XE", "YE", "AF") else 2 if c.lspec == "AZ" else 5
            rt = 12 if c.rspec in ("XE", "YE", "AF") else 2 if c.rspec == "AZ" else 5
            f.write("%d %d structure_copy %d %s %d %s %d %d 14 %x 0\n" % (
                c.ident, STRUCT_COPY, c.index, c.lspec, lt, c.rspec, rt, c.n, c.free | 0x220))
    made = run([os.path.join(args.bin, "rowexec"), case_file])
    if made.returncode != 0:
        sys.exit("rowexec failed: " + made.stderr + made.stdout[-2000:])
    code, failures, current = {}, 0, None
    for line in made.stdout.splitlines(keepends=True):
        m = re.match(r"@@(case|failed|unbalanced) (\d+)", line)
        if m:
            ident = int(m.group(2))
            current = None
            if m.group(1) == "case":
                current = ident
                code[ident] = ""
            elif m.group(1) == "unbalanced" or cases[ident].free != 0:
                c = cases[ident]
                print("FAIL row %d %s <- %s, %d bytes, free %x: the row %s" % (c.index, c.lspec, c.rspec, c.n, c.free,
                                                                               m.group(1)))
                failures += 1
                code.pop(ident, None)
            continue
        if current is not None:
            code[current] += line
    runnable = [c for c in cases if c.ident in code]
    # Several programs, so that each with the run-time library stays well
    # inside the first 64 Kbytes, where the simulator runs code.
    batches = [runnable[k:k + BATCH] for k in range(0, len(runnable), BATCH)]
    for index, batch in enumerate(batches):
        program = os.path.join(work, "copies%d.s" % index)
        build_program(batch, code, program)
        result = run([os.path.join(args.bin, "run8"), program, "-d", "results:%d" % (len(batch) * RESULT_BYTES),
                      "--steps", "50000000"])
        if result.returncode != 0:
            print("FAIL %s: %s" % (program, result.stderr.strip()[:3000]))
            return 1
        data = [int(b, 16) for b in re.search(r"^results: (.*)$", result.stdout, re.M).group(1).split()]
        for number, case in enumerate(batch):
            problems = check_case(case, data[number * RESULT_BYTES:(number + 1) * RESULT_BYTES])
            if problems:
                failures += 1
                print("FAIL row %d %s <- %s, %d bytes, free %x: %s" % (case.index, case.lspec, case.rspec, case.n,
                                                                       case.free, "; ".join(problems)))
            elif args.v:
                print("ok row %d %s <- %s, %d bytes, free %x" % (case.index, case.lspec, case.rspec, case.n,
                                                                 case.free))
    print("%d cases, %d run, %d failures" % (len(cases), len(runnable), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
