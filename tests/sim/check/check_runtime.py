#!/usr/bin/env python3
"""Checks the test run-time library (tests/sim/runtime) on the simulator.

usage: check_runtime.py [--bin DIR] [--runtime DIR] [--work DIR] FAMILY...

Each family is a set of routines with a table of cases: edge values and
seeded random operands, the expected results computed here by the host
reference model (reference.py). One simulator run per family executes
every case through driver.s, which also checks the register contract of
each routine: whatever the routine may not write (by the optimizer's
routine table, optimizer/routine_table.cpp, and the contract of the
library) must come back unchanged. Every routine runs through its c_ entry
and, for a share of its cases, through its far d_ entry.

Prints one line per family; a failing case is shown with its routine, its
inputs and every field that differs. Status 0 when all passed.
"""

import argparse
import os
import re
import shutil
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)
import run8  # noqa: E402
import families  # noqa: E402

SOURCE_ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
ROUTINE_TABLE = os.path.join(SOURCE_ROOT, "optimizer", "routine_table.cpp")

# The machine state of driver.s: field -> (offset, size).
FIELDS = {"A": (0, 1), "X": (1, 2), "Y": (3, 2), "CX": (5, 3), "CY": (8, 3), "L": (11, 4), "CC": (15, 1),
          "M": (16, 16), "S": (32, 2)}
STATE = 34
LOG_ENTRIES = 4
ENTRY = 2 + 2 * STATE
CC_INTERRUPTS = 0x28
# The registers of the routine table and the state bytes they cover.
TABLE_REGISTERS = {"A": "A", "X": "X", "Y": "Y", "C_X": "CX", "C_Y": "CY"}


def routine_table():
    """name -> set of the registers the optimizer takes it to write."""
    text = open(ROUTINE_TABLE).read()
    # Named masks of the table's source (the routines it takes to write
    # everything).
    named = {name: {word for word in re.split(r"[\s|]+", value) if word}
             for name, value in re.findall(r"constexpr std::uint32_t (\w+) = ([^;]*);", text)}
    rows = {}
    for uses, defs, names in re.findall(r'\{([^{}"]*?),\s*([^{}"]*?),\s*((?:"[^"]*"\s*)+)\}', text):
        written = set()
        for word in re.split(r"[\s|]+", defs):
            written |= named.get(word, {word} if word else set())
        for name in " ".join(re.findall(r'"([^"]*)"', names)).split():
            rows[name] = written
    return rows


def slot(field, offset=0, size=None):
    base, width = FIELDS[field]
    return base + offset, width - offset if size is None else size


class Layout:
    """The care mask and maps of one routine, from its family signature."""

    def __init__(self, signature, table):
        self.signature = signature
        written = table.get(signature.name)
        if written is None:
            raise SystemExit("check_runtime: %s is not in the routine table" % signature.name)
        care = [0xFF] * STATE
        care[FIELDS["CC"][0]] = CC_INTERRUPTS
        for register in written:
            if register in TABLE_REGISTERS:
                offset, size = FIELDS[TABLE_REGISTERS[register]]
                care[offset:offset + size] = [0] * size
        for offset, size in signature.clobbers:
            care[offset:offset + size] = [0] * size
        for (offset, size), mask in zip(signature.outputs, signature.output_masks):
            care[offset:offset + size] = [mask] * size
        self.care = care
        self.in_map = [offset + k for offset, size in signature.inputs for k in range(size)]
        self.out_map = [offset + k for offset, size in signature.outputs for k in range(size)]


def item_bytes(value, size, pool):
    """The record bytes of an input: an int, big-endian; a symbolic word; a
    far constant (its address's low word, or its page byte and noise)."""
    if isinstance(value, families.FarConst):
        label = pool.setdefault(id(value), ("fc%d" % len(pool), value))[0]
        if size == 2:
            return [("w", label)]
        noise = (len(label) * 0x9E37 + int(label[2:]) * 0x79B9) & 0xFFFF
        return [("b", "page(%s)" % label), ("b", noise >> 8), ("b", noise & 0xFF)]
    if isinstance(value, families.FarRam):
        # As a pseudo register: page 0 and the word, a full far pointer.
        return [("w", value.address)] if size == 2 else [("b", 0), ("w", value.address)]
    if isinstance(value, str):
        # A near pointer; in a pseudo register it fills the first two bytes.
        return [("w", value)] + [("b", 0x5A)] * (size - 2)
    return [("b", value >> 8 * (size - 1 - k) & 0xFF) for k in range(size)]


def assembly(cases):
    """cases.s: descriptors, maps, masks, far constants and the records.
    Each (layout, far entry) pair has its descriptor."""
    lines = ["; Written by check_runtime.py.",
             "\txdef\tdescriptors, records, record_count",
             "\txref\tmem"]
    entries, layouts = {}, {}
    for layout, far, _, _ in cases:
        layouts.setdefault(layout, len(layouts))
        entries.setdefault((layout, far), len(entries))
    for name in sorted({("d_" if far else "c_") + layout.signature.name for layout, far in entries}):
        lines.append("\txref\t" + name)
    lines += ["\tswitch\t.text", "record_count:\tdc.w\t%d" % len(cases), "descriptors:"]
    for (layout, far), number in entries.items():
        label = ("d_" if far else "c_") + layout.signature.name
        k = layouts[layout]
        kind = far | (2 if layout.signature.stack_word else 0)
        lines.append("\tdc.b\tpage(%s),high(%s),low(%s),%d,%d,%d" % (label, label, label, kind,
                                                                     len(layout.in_map), len(layout.out_map)))
        lines.append("\tdc.w\tin%d,out%d,care%d" % (k, k, k))
    for layout, k in layouts.items():
        for label, values in (("in", layout.in_map), ("out", layout.out_map), ("care", layout.care)):
            lines.append("%s%d:" % (label, k))
            if values:
                lines.append("\tdc.b\t" + ",".join("$%02x" % v for v in values))
    pool = {}
    record_lines = []
    for layout, far, inputs, outputs in cases:
        items = [("b", entries[(layout, far)])]
        for (offset, size), value in zip(layout.signature.inputs, inputs):
            items += item_bytes(value, size, pool)
        for (offset, size), value in zip(layout.signature.outputs, outputs):
            items += item_bytes(value, size, pool)
        run = []
        for kind, value in items:
            if kind == "b":
                run.append(value if isinstance(value, str) else "$%02x" % value)
                continue
            if run:
                record_lines.append("\tdc.b\t" + ",".join(run))
                run = []
            record_lines.append("\tdc.w\t" + value)
        if run:
            record_lines.append("\tdc.b\t" + ",".join(run))
    # Far flash: the far constants, then the records.
    lines += ["far:\tsection\t.text,abs", "\torg\t$10000"]
    for label, constant in pool.values():
        lines.append("%s:\tdc.b\t%s" % (label, ",".join(
            "$%02x" % (constant.value >> 8 * (constant.size - 1 - k) & 0xFF) for k in range(constant.size))))
    lines.append("records:")
    lines += record_lines
    lines.append("\tend")
    return "\n".join(lines) + "\n"


def describe_failure(layout, far, inputs, outputs, before, after):
    signature = layout.signature
    want = list(before)
    expected = [b for (offset, size), value in zip(signature.outputs, outputs)
                for b in (value >> 8 * (size - 1 - k) & 0xFF for k in range(size))]
    for offset, value in zip(layout.out_map, expected):
        want[offset] = value
    names = {}
    for field, (offset, size) in FIELDS.items():
        for k in range(size):
            names[offset + k] = field if size == 1 else "%s+%d" % (field, k)
    differing = ["%s %02x (want %02x, care %02x)" % (names[k], after[k], want[k], layout.care[k])
                 for k in range(STATE) if (after[k] ^ want[k]) & layout.care[k]]
    shown = ", ".join("%s=%s" % (signature.input_names[k], "0x%x" % value if isinstance(value, int) else value)
                      for k, value in enumerate(inputs))
    return "%s_%s(%s): %s" % ("d" if far else "c", signature.name, shown, "; ".join(differing))


# Routines checked in tests/lit/sim instead (they do not return).
CHECKED_ELSEWHERE = {"jctab", "jstab", "jltab", "check"}
# Names of the routine table that no code of the generator calls and the
# library leaves out (tests/sim/README.md says so).
LEFT_OUT = {"bitfwl", "fllsh", "flrsh", "flursh", "flrzmp", "flsmp", "fltof", "getlx", "getly", "lsmp", "putlx",
            "putly", "ursh"}
# Public names of the library that are no routines.
NOT_ROUTINES = {"c_x", "c_y", "c_lreg", "c_stack_overflow"}


def inventory(table):
    """The library against the routine table and the families: every
    routine of the table is in the library with both entries and has its
    checks, or is one of those left out; the library has no other public
    c_ or d_ name. Returns the faults."""
    runtime = os.path.join(HERE, "..", "runtime")
    public = set()
    for name in os.listdir(runtime):
        if not name.endswith(".s"):
            continue
        for line in open(os.path.join(runtime, name)):
            words = line.split()
            if len(words) >= 2 and words[0] == "xdef":
                public |= {word.strip() for word in " ".join(words[1:]).split(",")}
            elif len(words) == 2 and words[0] == "farform":
                public.add("d_" + words[1])
    checked = {signature.name for family in families.FAMILIES.values() for signature, _ in family()} | CHECKED_ELSEWHERE
    faults = []
    for name in sorted(table):
        entries = {"c_" + name, "d_" + name} & public
        if name in LEFT_OUT:
            if entries:
                faults.append("%s is said to be left out but is in the library" % name)
            continue
        for entry in sorted({"c_" + name, "d_" + name} - entries):
            faults.append("%s is not in the library" % entry)
        if entries and name not in checked:
            faults.append("%s has no checks" % name)
    for name in sorted(public - NOT_ROUTINES):
        if name[:2] in ("c_", "d_") and name[2:] not in table:
            faults.append("%s is not in the routine table" % name)
    return faults


def run_family(name, table, args):
    family = families.FAMILIES[name]
    cases = []
    for signature, case_list in family():
        layout = Layout(signature, table)
        for number, (inputs, outputs) in enumerate(case_list):
            cases.append((layout, False, inputs, outputs))
            # The far entries share the code; a few cases show the way there.
            if number % 16 == 0:
                cases.append((layout, True, inputs, outputs))
    work = os.path.join(args.work, name) if args.work else None
    if work:
        os.makedirs(work, exist_ok=True)
    source_dir = work or os.path.join(os.environ.get("TMPDIR", "/tmp"), "check_runtime-%d" % os.getpid())
    os.makedirs(source_dir, exist_ok=True)
    cases_path = os.path.join(source_dir, "cases.s")
    with open(cases_path, "w") as f:
        f.write(assembly(cases))
    try:
        run = run8.run_program([os.path.join(HERE, "driver.s"), cases_path],
                               dumps=["failures:2", "cases_run:2", "log:%d" % (LOG_ENTRIES * ENTRY)],
                               steps=200000000, timeout=600, work=work, bin_dir=args.bin, runtime=args.runtime)
    finally:
        if not work:
            os.remove(cases_path)
            os.rmdir(source_dir)
    dumps = dict(run.dumps)
    failures = dumps["failures"][0] << 8 | dumps["failures"][1]
    ran = dumps["cases_run"][0] << 8 | dumps["cases_run"][1]
    log = dumps["log"]
    if ran != len(cases):
        print("%s: the driver ran %d of %d cases" % (name, ran, len(cases)))
        return False
    for k in range(min(failures, LOG_ENTRIES)):
        entry = log[k * ENTRY:(k + 1) * ENTRY]
        number = entry[0] << 8 | entry[1]
        layout, far, inputs, outputs = cases[number]
        print("%s: case %d: %s" % (name, number, describe_failure(layout, far, inputs, outputs,
                                                                entry[2:2 + STATE], entry[2 + STATE:])))
    print("%s: %d cases, %d failed, %d cycles" % (name, len(cases), failures, run.cycles))
    return failures == 0


def main(argv):
    parser = argparse.ArgumentParser(prog="check_runtime", description="Checks the run-time library.")
    parser.add_argument("families", nargs="*", metavar="FAMILY", help="one of: " + ", ".join(families.FAMILIES))
    parser.add_argument("--inventory", action="store_true",
                        help="only compare the library with the routine table and the families")
    parser.add_argument("--bin", help="directory of ca8 and ld8test")
    parser.add_argument("--runtime", help="directory of the library's objects (default: its sources)")
    parser.add_argument("--work", help="keep the work files of each family in this directory")
    args = parser.parse_args(argv)
    if args.inventory:
        faults = inventory(routine_table())
        for fault in faults:
            print("check_runtime: " + fault)
        return 1 if faults else 0
    if not shutil.which("sstm8"):
        # A check that cannot run must not pass unnoticed.
        print("check_runtime: sstm8 is missing: install the Debian package sdcc-ucsim")
        return 1
    table = routine_table()
    good = True
    for name in args.families:
        if name not in families.FAMILIES:
            sys.stderr.write("check_runtime: unknown family %s\n" % name)
            return 2
        try:
            good = run_family(name, table, args) and good
        except run8.HarnessError as fault:
            print("%s: %s" % (name, fault))
            good = False
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
