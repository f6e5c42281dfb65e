#!/usr/bin/env python3
"""Execution tests of the code generator's move tables.

usage: check_moves.py --bin BIN [--seed N] [--work DIR] [--table T] [-v]

Every row of the five move tables is applied by moveexec
(tests/tools/codegen) to a destination and a source in places of the row's
kinds: registers, direct, indexed and stack memory, memory through near and
far pointers (also indexed), far memory, far addresses held in X or Y with
c_x or c_y, constants and pushes. Each row runs with the registers of its
save set free and in use, with an edge value and a seeded random one. The
cases are put together into programs that set up the operands (the other
registers and c_x, c_y hold known values), run the row's code, and keep A,
the flags, X, Y, c_x, c_y, SP and the destination's bytes; run8 runs them on
the simulator. The host model of a move: the destination holds the source's
value of the width (for a far address constant, the symbol's 24-bit
address) and the byte after it is untouched; SP and the push depth are
balanced (a push leaves the value on the stack, high byte first in memory);
every register that is neither a value of the move nor in its need set (nor
in its save set while free) keeps its value, index registers included once
the follow-ups have run; c_x and c_y change only where a far address lives
in them.

Row coverage: a row that no case runs is a failure unless NOT_EXECUTED
names it with the reason; a row without a template is a failure.

Exit status 0 when all pass, 1 otherwise.
"""

import argparse
import concurrent.futures
import os
import random
import re
import subprocess
import sys
import tempfile

WIDTH = [1, 2, 2, 3, 3, 4, 4]
TABLE_NAME = ["8-bit", "16-bit", "16-bit same address", "24-bit", "24-bit same address", "32-bit long",
              "32-bit float"]
# Longs and floats move between c_lreg and far memory through run-time
# routines (c_fltor, c_rtofl) with the far address in c_x:X: pseudo tables
# 5 and 6 of moveexec, one row for each far kind each way.
LONG_TABLES = (5, 6)
FAR_KINDS = range(10, 18)
RA, RX, RY = 1, 2, 4
SENTINEL = {"A": 0x5A, "X": 0x1234, "Y": 0x5678, "cx": [0x11, 0x22, 0x33], "cy": [0x44, 0x55, 0x66]}
GUARD = 0xEE
LREG = [0xC1, 0xC2, 0xC3, 0xC4]
RESULT_BYTES = 20

# Rows these tests do not run, and why: "TABLE LEFT RIGHT NEED SAVE".
NOT_EXECUTED = {
    # The row before it has the same kinds and no need, so it is always
    # taken first.
    "3 13 20 0 1": "shadowed by 13 from 20 save A and X",
}


def run(command, **kw):
    return subprocess.run(command, capture_output=True, text=True, **kw)


def index_register(kind):
    if kind in (2, 5, 7, 11, 14, 16):
        return RX
    if kind in (3, 6, 8, 12, 15, 17):
        return RY
    return 0


def value_registers(kind, width):
    if kind == 18:
        return RA | RX if width == 2 else RA
    return {19: RX, 20: RY}.get(kind, 0)


def is_memory(kind):
    return 1 <= kind <= 17


class Row:
    def __init__(self, table, index, left, right, need, save, built, text, lf, rf):
        self.__dict__.update(locals())
        del self.__dict__["self"]

    def name(self):
        return "%s %d from %d need %d save %d" % (TABLE_NAME[self.table], self.left, self.right, self.need, self.save)

    def key(self):
        return "%d %d %d %d %d" % (self.table, self.left, self.right, self.need, self.save)


def chosen(rows_of_table, left, right, free):
    for row in rows_of_table:
        if row.left == left and row.right == right and (row.need & ~free) == 0:
            return row
    return None


class Case:
    def __init__(self, ident, row, free, value, left=None, right=None):
        self.ident, self.row, self.free, self.value = ident, row, free, value
        self.width = WIDTH[row.table]
        self.same = row.table in (2, 4)
        # The kinds of the operands: the row's, or c_lreg (25) where the row
        # has direct memory.
        self.left = row.left if left is None else left
        self.right = row.right if right is None else right


def values_for(width, rng):
    top = 1 << (8 * width)
    edge = [0x80, 0xFF] if width == 1 else [0x8001, 0xFFFF] if width == 2 else \
        [0x0180FF, 0x12FEDC] if width == 3 else [0x80FF0180, 0x12345678]
    return [rng.choice(edge), rng.randrange(1, top)]


def make_cases(rows, rng, only):
    by_table = {}
    for row in rows:
        by_table.setdefault(row.table, []).append(row)
    cases = []
    for row in rows:
        if not row.built or (only is not None and row.table not in only) or row.key() in NOT_EXECUTED:
            continue
        variants = [row.need | row.save]
        if row.table in LONG_TABLES:
            # The routine's address goes into X: every register free, and
            # also none (A and Y are kept when a far pointer is read).
            for value in values_for(WIDTH[row.table], rng):
                cases.append(Case(len(cases), row, RA | RX | RY, value))
            continue
        if row.save:
            variants.append(row.need)
        for free in variants:
            if chosen(by_table[row.table], row.left, row.right, free) is not row:
                continue
            for value in values_for(WIDTH[row.table], rng):
                if row.right == 23:
                    value = 0
                cases.append(Case(len(cases), row, free, value))
    # c_lreg as a source and as a destination: its last bytes, moved as
    # direct memory.
    for table in (0, 1, 3):
        if only is not None and table not in only:
            continue
        for left, right in ((1, 25), (9, 25), (19, 25), (25, 1), (25, 19), (25, 21)):
            free = RA | RX | RY
            row = chosen(by_table[table], 1 if left == 25 else left, 1 if right == 25 else right, free)
            if row is None or not row.built:
                continue
            value = values_for(WIDTH[table], rng)[1]
            cases.append(Case(len(cases), row, free, value, left, right))
    return cases


# ---------------------------------------------------------------------------
# Programs.

def byte_list(value, width):
    return [(value >> (8 * (width - 1 - i))) & 0xFF for i in range(width)]


def operand_setup(case, side, lines):
    """Memory, pointers and index registers of one side (registers after the
    sentinels: the caller orders the two parts)."""
    row, w = case.row, case.width
    kind = case.left if side == "l" else case.right
    buf = "_%sbuf" % side
    if kind == 25:
        for i in range(4):
            b = byte_list(case.value, w)[i - (4 - w)] if side == "r" and i >= 4 - w else LREG[i]
            lines.append("\tmov\tc_lreg+%d,#%d" % (i, b))
        return []
    regs = []
    if case.same and side == "l":
        return regs
    base = kind - 9 if 10 <= kind <= 17 else kind
    if side == "r" and is_memory(kind):
        if kind == 9:
            for i, b in enumerate(byte_list(case.value, w)):
                lines.append("\tld\ta,#%d\n\tld\t(%d,sp),a" % (b, 5 + i))
        else:
            for i, b in enumerate(byte_list(case.value, w)):
                lines.append("\tmov\t%s+%d,#%d" % (buf, 4 + i, b))
    if side == "l" and is_memory(kind):
        for i in range(w + 1):
            if kind == 9:
                lines.append("\tld\ta,#%d\n\tld\t(%d,sp),a" % (GUARD, 1 + i))
            else:
                lines.append("\tmov\t%s+%d,#%d" % (buf, 4 + i, GUARD))
    pointed = "%s+%d" % (buf, 4 if base == 4 else 2)
    if base in (4, 5, 6):
        if kind <= 9:
            lines.append("\tldw\tx,#%s\n\tldw\t_%sptr,x" % (pointed, side))
        else:
            lines.append("\tmov\t_%sfptr,#0\n\tldw\tx,#%s\n\tldw\t_%sfptr+1,x" % (side, pointed, side))
    if base in (2, 3, 5, 6):
        regs.append("\tldw\t%s,#2" % ("x" if base in (2, 5) else "y"))
    if kind in (16, 17):
        ext = "c_x" if kind == 16 else "c_y"
        regs.append("\tmov\t%s,#0\n\tldw\t%s,#%s+4" % (ext, "x" if kind == 16 else "y", buf))
    return regs


def same_address_setup(case, lines):
    row = case.row
    pointer = "_rptr" if case.width == 2 else "_rfptr"
    base = row.right - 9 if row.right >= 10 else row.right
    target = "_rbuf+%d" % (4 if base == 4 else 2)
    if case.width == 2:
        lines.append("\tldw\tx,#%s\n\tldw\t%s,x" % (target, pointer))
    else:
        lines.append("\tmov\t%s,#0\n\tldw\tx,#%s\n\tldw\t%s+1,x" % (pointer, target, pointer))


def source_registers(case, lines):
    row, w, v = case.row, case.width, case.value
    if case.right == 25:
        return
    if row.right == 18:
        if w == 1:
            lines.append("\tld\ta,#%d" % v)
        else:
            lines.append("\tldw\tx,#%d\n\tld\ta,#%d" % ((v >> 8) | 0x1200, v & 0xFF))
    elif row.right in (19, 20):
        reg = "x" if row.right == 19 else "y"
        if w == 3:
            lines.append("\tmov\tc_%s,#%d" % (reg, v >> 16))
        lines.append("\tldw\t%s,#%d" % (reg, (v & 0xFFFF) if w > 1 else (0x1200 | v)))


def initial_registers(case):
    """A, X, Y and the c_x and c_y bytes as the case sets them up."""
    row, w = case.row, case.width
    state = {"A": SENTINEL["A"], "X": SENTINEL["X"], "Y": SENTINEL["Y"], "cx": list(SENTINEL["cx"]),
             "cy": list(SENTINEL["cy"])}
    for kind, side in ((case.left, "l"), (case.right, "r")):
        if case.same and side == "l":
            continue
        base = kind - 9 if 10 <= kind <= 17 else kind
        if base in (2, 5):
            state["X"] = 2
        if base in (3, 6):
            state["Y"] = 2
        if kind in (16, 17):
            state["cx" if kind == 16 else "cy"][0] = 0
            state["X" if kind == 16 else "Y"] = None  # the buffer's address
    return state


def build_program(cases, code, path):
    lines = ["; move rows on the simulator (generated)", "\txdef\t_main, results, startsp, _rbuf",
             "\txref.b\tc_x, c_y, c_lreg", "OFST:\tset\t0"]
    routines = set()
    for case in cases:
        routines.update(re.findall(r"call\s+c_(\w+)", code[case.ident]))
    for name in sorted(routines):
        lines.append("\txref\tc_%s" % name)
    lines += ["\tswitch\t.text", "_main:", "\tsub\tsp,#8", "\tldw\tx,sp", "\tldw\tstartsp,x"]
    for n, case in enumerate(cases):
        row, w = case.row, case.width
        slot = n * RESULT_BYTES
        lines.append("; case %d: %s value %x free %x kinds %d %d" % (case.ident, row.name(), case.value, case.free,
                                                                   case.left, case.right))
        regs = operand_setup(case, "l", lines) + operand_setup(case, "r", lines)
        if case.same:
            same_address_setup(case, lines)
        lines.append("\tmov\tc_x,#%d\n\tmov\tc_x+1,#%d\n\tmov\tc_x+2,#%d" % tuple(SENTINEL["cx"]))
        lines.append("\tmov\tc_y,#%d\n\tmov\tc_y+1,#%d\n\tmov\tc_y+2,#%d" % tuple(SENTINEL["cy"]))
        lines.append("\tld\ta,#%d\n\tldw\tx,#%d\n\tldw\ty,#%d" % (SENTINEL["A"], SENTINEL["X"], SENTINEL["Y"]))
        lines += regs
        source_registers(case, lines)
        lines.append(code[case.ident].rstrip("\n"))
        lines.append("\tpush\tcc\n\tld\tresults+%d,a\n\tpop\ta\n\tld\tresults+%d,a" % (slot, slot + 1))
        lines.append("\tldw\tresults+%d,x\n\tldw\tresults+%d,y" % (slot + 2, slot + 4))
        for i in range(3):
            lines.append("\tld\ta,c_x+%d\n\tld\tresults+%d,a" % (i, slot + 6 + i))
            lines.append("\tld\ta,c_y+%d\n\tld\tresults+%d,a" % (i, slot + 9 + i))
        if row.left == 24:
            for i in range(w):
                lines.append("\tpop\ta\n\tld\tresults+%d,a" % (slot + 14 + i))
        lines.append("\tldw\tx,sp\n\tldw\tresults+%d,x" % (slot + 12))
        if case.left == 25:
            for i in range(4):
                lines.append("\tld\ta,c_lreg+%d\n\tld\tresults+%d,a" % (i, slot + 14 + i))
        elif case.same:
            pointer = "_rptr" if w == 2 else "_rfptr"
            for i in range(w):
                lines.append("\tld\ta,%s+%d\n\tld\tresults+%d,a" % (pointer, i, slot + 14 + i))
        elif is_memory(row.left):
            for i in range(w + 1):
                operand = "(%d,sp)" % (1 + i) if row.left == 9 else "_lbuf+%d" % (4 + i)
                lines.append("\tld\ta,%s\n\tld\tresults+%d,a" % (operand, slot + 14 + i))
    lines += ["\tadd\tsp,#8", "\tclrw\tx", "\tret", "\tswitch\t.bss", "_lbuf:\tds.b\t16", "_rbuf:\tds.b\t16",
              "_lptr:\tds.b\t2", "_rptr:\tds.b\t2", "_lfptr:\tds.b\t3", "_rfptr:\tds.b\t3", "startsp:\tds.b\t2",
              "results:\tds.b\t%d" % (len(cases) * RESULT_BYTES)]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def check_case(case, kept, start_sp, rbuf):
    row, w = case.row, case.width
    failures = []
    a, x, y = kept[0], (kept[2] << 8) | kept[3], (kept[4] << 8) | kept[5]
    cx, cy, sp = kept[6:9], kept[9:12], (kept[12] << 8) | kept[13]
    memory = kept[14:14 + w + 1]
    expected = rbuf if row.right == 22 else case.value
    mask = (1 << (8 * w)) - 1
    expected &= mask
    # The destination's value.
    if case.left == 25:
        found = 0
        for b in kept[14 + 4 - w:18]:
            found = (found << 8) | b
        if kept[14:14 + 4 - w] != LREG[:4 - w]:
            failures.append("c_lreg's first bytes changed to %s" % kept[14:14 + 4 - w])
    elif row.left == 18:
        found = a if w == 1 else ((x & 0xFF) << 8) | a
    elif row.left in (19, 20):
        reg, ext = (x, cx) if row.left == 19 else (y, cy)
        found = reg & 0xFF if w == 1 else reg if w == 2 else (ext[0] << 16) | reg
    else:
        found = 0
        for b in memory[:w]:
            found = (found << 8) | b
        if is_memory(case.left) and not case.same and memory[w] != GUARD:
            failures.append("the byte after the destination changed to %02x" % memory[w])
    if found != expected:
        failures.append("value %0*x, expected %0*x" % (2 * w, found, 2 * w, expected))
    if sp != start_sp:
        failures.append("SP %04x, expected %04x" % (sp, start_sp))
    # Registers.
    changing = value_registers(row.left, w) | value_registers(row.right, w) | case.free
    start = initial_registers(case)
    for name, bit, now in (("A", RA, a), ("X", RX, x), ("Y", RY, y)):
        if changing & bit or start[name] is None:
            continue
        if now != start[name]:
            failures.append("%s changed to %x (was %x)" % (name, now, start[name]))
    uses = row.text + row.lf + row.rf
    for name, now, kind, letter, register_kind in (("cx", cx, 16, "x", 19), ("cy", cy, 17, "y", 20)):
        # Bytes 1 and 2 hold the address of a far operand reached through
        # them; byte 0 is the page of a far pointer in X or Y.
        allowed = set()
        if kind in (row.left, row.right) or re.search(r"get\w+f" + letter, uses):
            allowed |= {1, 2}
        if w == 3 and register_kind in (row.left, row.right):
            allowed.add(0)
        if row.table in LONG_TABLES and letter == "x":
            # The far address of the long goes into c_x:X.
            allowed |= {0, 1, 2}
        for i in range(3):
            if i not in allowed and now[i] != start[name][i]:
                failures.append("c_%s+%d changed to %02x" % (letter, i, now[i]))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work")
    parser.add_argument("--table", type=int, action="append")
    parser.add_argument("--per-program", type=int, default=120)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("-v", action="store_true")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = args.work or tempfile.mkdtemp(prefix="moves")
    os.makedirs(work, exist_ok=True)
    moveexec = os.path.join(args.bin, "moveexec")

    listing = run([moveexec, "--rows"])
    if listing.returncode != 0:
        sys.exit("moveexec --rows failed: " + listing.stderr)
    rows = []
    for line in listing.stdout.splitlines():
        m = re.match(r'(\d) (\d+) (\d+) (\d+) (\d+) (\d+) (\d) "(.*)" "(.*)" "(.*)"$', line)
        t, i, left, right, need, save, built = (int(m.group(k)) for k in range(1, 8))
        rows.append(Row(t, i, left, right, need, save, built == 1, m.group(8), m.group(9), m.group(10)))
    for table in LONG_TABLES:
        for kind in FAR_KINDS:
            rows.append(Row(table, -1, kind, 25, 0, 0, True, "", "", ""))
            rows.append(Row(table, -1, 25, kind, 0, 0, True, "", "", ""))

    cases = make_cases(rows, rng, args.table)
    case_file = os.path.join(work, "cases.txt")
    with open(case_file, "w") as f:
        for c in cases:
            f.write("%d %d %d %d %x %d\n" % (c.ident, c.row.table, c.left, c.right, c.free, c.value))
    made = run([moveexec, case_file])
    if made.returncode != 0:
        sys.exit("moveexec failed: " + made.stderr + made.stdout[-2000:])
    code, failures = {}, 0
    current = None
    for line in made.stdout.splitlines(keepends=True):
        m = re.match(r"@@(case|failed) (\d+)(?: (-?\d+) (-?\d+))?", line)
        if m:
            ident = int(m.group(2))
            case = cases[ident]
            current = None
            if m.group(1) == "failed":
                print("FAIL %s: the handler failed" % case.row.name())
                failures += 1
                continue
            depth = case.width if case.row.left == 24 else 0
            if int(m.group(3)) != case.row.index:
                print("FAIL %s: the handler took row %s" % (case.row.name(), m.group(3)))
                failures += 1
            elif int(m.group(4)) != depth:
                print("FAIL %s: push depth %s after the move" % (case.row.name(), m.group(4)))
                failures += 1
            else:
                current = ident
                code[current] = ""
            continue
        if current is not None:
            code[current] += line

    runnable = [c for c in cases if c.ident in code]
    chunks = [runnable[s:s + args.per_program] for s in range(0, len(runnable), args.per_program)]

    def run_chunk(number, chunk):
        program = os.path.join(work, "moves%d.s" % number)
        build_program(chunk, code, program)
        command = [os.path.join(args.bin, "run8"), program, "-d", "results:%d" % (len(chunk) * RESULT_BYTES),
                   "-d", "startsp:2", "-s", "_rbuf", "--steps", "20000000"]
        return chunk, program, run(command)

    covered = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for chunk, program, result in pool.map(lambda p: run_chunk(*p), enumerate(chunks)):
            if result.returncode != 0:
                print("FAIL %s: %s" % (program, result.stderr.strip()[:3000]))
                failures += 1
                continue
            data = [int(b, 16) for b in re.search(r"^results: (.*)$", result.stdout, re.M).group(1).split()]
            sp_bytes = [int(b, 16) for b in re.search(r"^startsp: (.*)$", result.stdout, re.M).group(1).split()]
            rbuf = int(re.search(r"^_rbuf at 0x([0-9a-f]+)", result.stdout, re.M).group(1), 16)
            start_sp = (sp_bytes[0] << 8) | sp_bytes[1]
            for n, case in enumerate(chunk):
                problems = check_case(case, data[n * RESULT_BYTES:(n + 1) * RESULT_BYTES], start_sp, rbuf)
                if problems:
                    failures += 1
                    print("FAIL %s: value %x free %x: %s [%s]" % (case.row.name(), case.value, case.free,
                                                                 "; ".join(problems), case.row.text))
                else:
                    covered.add(case.row.key())
    for row in rows:
        if args.table is not None and row.table not in args.table:
            continue
        if not row.built:
            print("FAIL %s: no template" % row.name())
            failures += 1
        elif row.key() not in covered and row.key() not in NOT_EXECUTED:
            print("FAIL %s: no execution test applies this row" % row.name())
            failures += 1
    print("%d cases, %d rows executed, %d failures" % (len(runnable), len(covered), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
