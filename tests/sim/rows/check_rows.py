#!/usr/bin/env python3
"""Execution tests of the code generator's code table.

usage: check_rows.py --bin BIN [--seed N] [--work DIR] [--list LIST] [-v]

Every plain row with a template, and every special row of the handlers in
EXECUTED_HANDLERS (with the free registers each way), is applied by rowexec (tests/tools/codegen)
to operands in the places its patterns accept (registers, memory, stack
slots, indexed memory, immediates), with values at the edges of their types
(0, 1, -1, the limits, powers of two) and seeded random ones. The cases are
put together into a few programs that load each case's operands, run the
row's code, and keep A, the condition codes, X, Y and the four bytes of the
result's memory; run8 runs them on the simulator, and each kept result is
compared with a host reference model of C on the 16-bit target (16-bit int,
32-bit long, IEEE single float; unsigned compares and wrapping products
where the types are unsigned). Also checked: a row that sets the flags for
its result leaves Z and N of the result; a compare row leaves the flags its
relations need; registers that the row may not use keep their values; the
push depth is balanced.

Row coverage: a plain row with a template, or a special row of an executed
handler, that no case applies is a failure unless NOT_EXECUTED lists it
with the reason.

A failure names the row, its operands' places and values, the value
expected and the value found. Exit status 0 when all pass, 1 otherwise.
"""

import argparse
import concurrent.futures
import os
import random
import re
import struct
import subprocess
import sys
import tempfile

# Operators by list (the first operator of the table that uses the list).
LIST_OPERATOR = {
    "multiply": 226, "divide": 133, "remainder": 153, "add": 222, "subtract": 216,
    "shift_left": 151, "shift_right": 160, "and": 193, "exclusive_or": 163, "or": 156,
    "complement": 67, "negate": 108, "compare": 174, "assign": 136,
}

WIDTH = {1: 1, 2: 1, 3: 2, 5: 2, 6: 4, 8: 4, 9: 4, 12: 3, 15: 1}
BIT = 15
# The bit objects of the programs: bit 3 of _l and bit 5 of _r.
BIT_OF = {"l": 3, "r": 5}
# A bit object's byte around it: the other bits must stay as they were.
BIT_NOISE = 0xA5
SIGNED = {1, 3, 6}
FLOAT = 9

# Special handlers whose rows run here: block copy is tested through whole
# structure copies; long moves, logic with a constant, word add and subtract
# through X or Y, long pushes, char-by-int division, far pointer arithmetic
# and run-time routine calls here; and the compares of 16-bit values, of
# far pointers and of a long against memory.
EXECUTED_HANDLERS = {"h5", "h9", "h10", "h11", "h12", "h13", "h14", "h15", "h16", "h17"}

# Plain rows with a template that these tests do not execute, and why.
# Keys are "list key" (a repeated key names every copy).
NOT_EXECUTED = {
    # Far memory (class 14) that is not really far: a char in far memory is
    # reached through a far-flagged place, a pointer of far space or X/Y
    # with their extension byte, and each of these is far by its own flags
    # or by its pointer's space, so the guard before the row always passes
    # over it; a plain "+" (no class need) meets the near row 82/41 or
    # 82/42 first. No place of the driver, nor of C, reaches these rows.
    "add e2/41/05": "far by class, never by place", "add e2/42/05": "far by class, never by place",
    # Far pointers compare unsigned: no relation asks them for N and V.
    "compare 7c/0f/94": "signed order of far pointers", "compare 7c/6c/94": "signed order of far pointers",
    # Far memory (class 9) lies in near memory for the driver: the near
    # routine runs; these rows' operands are always far.
}


def run(command, **kw):
    return subprocess.run(command, capture_output=True, text=True, **kw)


def mask(width):
    return (1 << (8 * width)) - 1


def signed(value, width):
    value &= mask(width)
    return value - (1 << (8 * width)) if value >> (8 * width - 1) else value


def value_of(raw, type_code):
    width = WIDTH[type_code]
    return signed(raw, width) if type_code in SIGNED else raw & mask(width)


def float_bits(x):
    return struct.unpack(">I", struct.pack(">f", x))[0]


def bits_float(b):
    return struct.unpack(">f", struct.pack(">I", b & 0xFFFFFFFF))[0]


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


# ---------------------------------------------------------------------------
# The reference model: the value a row's operation gives in the left
# operand's type, from raw operand values (bit patterns of their widths).

def reference(lst, lt, rt, l, r):
    wl = WIDTH[lt]
    m = mask(wl)
    if lt == BIT:
        # A bit (a _Bool) is 1 unless the value stored is 0; "~" flips it.
        lv, rv = l & 1, bits_float(r) if rt == FLOAT else value_of(r, rt)
        if lst == "assign":
            return 1 if rv != 0 else 0
        if lst == "complement":
            return 1 - lv
        ops = {"add": lambda: lv + rv, "subtract": lambda: lv - rv, "and": lambda: lv & rv,
               "or": lambda: lv | rv, "exclusive_or": lambda: lv ^ rv}
        return 1 if ops[lst]() != 0 else 0
    if lst == "assign":
        if lt == FLOAT:
            if rt == FLOAT:
                return r
            return float_bits(float(value_of(r, rt)))
        if rt == FLOAT:
            f = bits_float(r)
            return int(f) & m
        if lt == 12 or rt == 12:
            return r & m
        return value_of(r, rt) & m
    if lt == FLOAT:
        if lst == "negate":
            return l ^ 0x80000000
        a, b = bits_float(l), bits_float(r)
        # A double holds the exact sum, difference and product of two
        # singles, and rounding a double quotient to single is exact too.
        ops = {"add": lambda: a + b, "subtract": lambda: a - b, "multiply": lambda: a * b, "divide": lambda: a / b}
        return float_bits(ops[lst]())
    lv, rv = value_of(l, lt), value_of(r, rt)
    if lst == "multiply":
        return (lv * rv) & m
    if lst in ("divide", "remainder"):
        if lt in SIGNED:
            a, b = lv, rv
        else:
            a, b = l & m, rv if rt in SIGNED else r & mask(WIDTH[rt])
        q = trunc_div(a, b)
        return (q if lst == "divide" else a - q * b) & m
    if lst == "add":
        return (lv + rv) & m
    if lst == "subtract":
        return (lv - rv) & m
    if lst == "shift_left":
        return (lv << (r & 0xFFFF)) & m
    if lst == "shift_right":
        return (lv >> (r & 0xFFFF)) & m
    if lst == "and":
        return (lv & rv) & m
    if lst == "or":
        return (lv | rv) & m
    if lst == "exclusive_or":
        return (lv ^ rv) & m
    if lst == "complement":
        return ~lv & m
    if lst == "negate":
        return -lv & m
    raise ValueError(lst)


# ---------------------------------------------------------------------------
# Places and values for a row's patterns.

def is_constant_pattern(p):
    return p < 0x10 or 0x20 <= p < 0x30


CONSTANT_TABLE = [32, 64, 128, 256, 512, 1024, 2048, 0, 9, 10, 11, 12, 13, 14, 15, 16]
ACCUMULATOR = {1: "A", 2: "A", 3: "XA", 5: "XA", 6: "LREG", 8: "LREG", 9: "LREG"}
REGISTERS_OF = {"A": {"A"}, "X": {"X"}, "Y": {"Y"}, "XA": {"X", "A"}, "XE": {"X", "cx"}, "YE": {"Y", "cy"},
                "LREG": {"lreg"}, "IX": {"X"}, "IY": {"Y"}}


def places(pattern):
    if is_constant_pattern(pattern):
        return ["C"]
    cls, t = pattern >> 4, pattern & 15
    if t not in WIDTH:
        return []
    if t == BIT:
        return ["B"] if cls in (6, 7, 8, 9, 10) else []
    acc = [ACCUMULATOR[t]] if t in ACCUMULATOR else []
    index = (["XE", "YE"] if t == 12 else ["X", "Y"]) if t in (3, 5, 12) else []
    # Indexed memory comes as (name,y) and as (name,x); a case drops the one
    # whose register the other operand holds.
    table = {
        1: ["P"], 2: ["C"], 3: ["C"], 4: acc, 5: index, 6: acc + index + ["M", "S", "IY", "IX", "C"],
        7: acc + index + ["M", "S", "IY", "IX"], 8: ["M", "S", "IY", "IX"], 9: ["M", "S", "IY", "IX"],
        10: ["M", "S", "IY", "IX", "C"], 11: index, 12: ["M", "IY", "IX"], 13: ["M"], 15: acc + index,
    }
    return table.get(cls, [])


def constant_values(pattern, t, rng):
    """Values a constant pattern accepts, in the pattern type t's width."""
    if pattern <= 8:
        return [pattern]
    if pattern == 9:
        return [-1]
    if 0x20 <= pattern < 0x30:
        if pattern == 0x27:
            return [0x000000FF, 0x00120000, 0x7F000000 if t in (6, 8) else 0x4500]
        return [CONSTANT_TABLE[pattern & 15]]
    width = 2 if t > 2 else 1
    if pattern == 0x0A:
        return [0, 1, 0x00FF, 0x7FFF, 0xFFFF, rng.randrange(0x10000)]
    if pattern == 0x0B:
        return [(~(1 << b)) & mask(width) for b in (0, 7, 8 * width - 1, rng.randrange(8 * width))]
    if pattern == 0x0C:
        return [1 << b for b in (0, 3, 8 * width - 1, rng.randrange(8 * width))]
    if pattern == 0x0D:
        return [0, 1, 0x7F, 0x80, 0xFF, rng.randrange(256)]
    if pattern == 0x0E:
        return [0x0100, 0x7F00, 0xFF00, rng.randrange(256) << 8]
    return None  # any constant: by the operation


def edge_values(t, rng):
    if t == BIT:
        return [0, 1]
    w = WIDTH[t]
    if t == FLOAT:
        return [float_bits(x) for x in (0.0, 1.0, -1.5, 100.25, -32767.0, rng.uniform(-30000, 30000))]
    top = 1 << (8 * w - 1)
    values = [0, 1, mask(w), top - 1, top, 0x55 & mask(w), 1 << (4 * w)]
    values += [rng.randrange(1 << (8 * w)) for _ in range(2)]
    return [v & mask(w) for v in values]


def case_values(lst, lp, rp, lt, rt, rng):
    """(left, right) raw pairs for one row."""
    if lt == BIT:
        # A bit with every constant the pattern takes (0 and 1 have rows of
        # their own before the any-constant rows), or with values.
        if rp == 0x0F:
            rvals = [2, 3, -1, -2, 255, 256, 0x7FFF, -32768] + ([1] if lst != "subtract" else [])
        elif is_constant_pattern(rp):
            rvals = constant_values(rp, 3, rng)
        else:
            rvals = edge_values(rt, rng)[:6]
        return [(l, r) for l in (0, 1) for r in rvals][:20]
    lvals = edge_values(lt, rng)
    if lst == "assign":
        lvals = [0x5A5A5A5A & mask(WIDTH[lt])]
    consts = constant_values(rp, lt, rng) if is_constant_pattern(rp) else None
    if lst in ("shift_left", "shift_right"):
        bits = 8 * WIDTH[lt]
        if consts is None:
            counts = [1, bits - 1, bits // 2, rng.randrange(1, bits)]
            if not is_constant_pattern(rp):
                counts.append(0)
        else:
            counts = consts
        if rp == 0x0F:
            # A constant count of 0 (the loop rows must not run 65536 times).
            counts = [0] + counts
        return [(l, c) for l in lvals[:6] for c in counts][:24]
    rvals = consts if consts is not None else edge_values(rt, rng)
    if lst == "assign" and lt != FLOAT and rt == FLOAT:
        lim = {1: 127, 2: 255, 3: 32767, 5: 65535, 6: 2 ** 31 - 1, 8: 2 ** 31 - 1}[lt]
        rvals = [float_bits(x) for x in (0.0, 1.9, -1.9, float(lim // 3), 100.5) if lt in SIGNED or x >= 0]
    pairs = []
    for i, l in enumerate(lvals):
        for j, r in enumerate(rvals):
            if (i + j) % 2 == 0 or len(lvals) * len(rvals) <= 16:
                pairs.append((l, r))
    if lst in ("divide", "remainder"):
        keep = []
        for l, r in pairs:
            rv = value_of(r, rt) if rt in WIDTH else r
            if rv == 0:
                continue
            if lt in SIGNED and value_of(l, lt) == -(1 << (8 * WIDTH[lt] - 1)) and rv == -1:
                continue
            keep.append((l, r))
        pairs = keep
    return pairs[:20]


# ---------------------------------------------------------------------------
# Programs.

SENTINEL = {"A": 0x5A, "X": 0x1234, "Y": 0x5678}
RESULT_BYTES = 10


def byte_list(raw, width):
    return [(raw >> (8 * (width - 1 - i))) & 0xFF for i in range(width)]


def setup_code(spec, side, raw, t, lines):
    """Loads an operand's value into its place: memory first, registers after
    the sentinels (the caller orders the two kinds)."""
    w = WIDTH[t]
    name = "_l" if side == "l" else "_r"
    if spec == "B":
        bit = BIT_OF[side]
        lines.append("\tmov\t%s,#%d" % (name, (BIT_NOISE & ~(1 << bit)) | ((raw & 1) << bit)))
    if spec in ("M", "IX", "IY"):
        for i, b in enumerate(byte_list(raw, w)):
            lines.append("\tmov\t%s+%d,#%d" % (name, i, b))
    elif spec == "S":
        base = 1 if side == "l" else 5
        for i, b in enumerate(byte_list(raw, w)):
            lines.append("\tld\ta,#%d\n\tld\t(%d,sp),a" % (b, base + i))
    elif spec == "LREG":
        for i, b in enumerate(byte_list(raw, 4)):
            lines.append("\tmov\tc_lreg+%d,#%d" % (i, b))
    elif spec in ("XE", "YE"):
        lines.append("\tmov\t%s,#%d" % ("c_x" if spec == "XE" else "c_y", (raw >> 16) & 0xFF))


def register_code(spec, raw, lines):
    if spec == "A":
        lines.append("\tld\ta,#%d" % (raw & 0xFF))
    elif spec in ("X", "XE"):
        lines.append("\tldw\tx,#%d" % (raw & 0xFFFF))
    elif spec in ("Y", "YE"):
        lines.append("\tldw\ty,#%d" % (raw & 0xFFFF))
    elif spec == "XA":
        lines.append("\tldw\tx,#%d\n\tld\ta,#%d" % ((raw >> 8) & 0xFF, raw & 0xFF))
    elif spec == "IX":
        lines.append("\tclrw\tx")
    elif spec == "IY":
        lines.append("\tclrw\ty")


def result_copy(spec, lines, slot, width):
    """Keeps A, CC, X, Y and four bytes of the result's memory at slot."""
    lines.append("\tpush\tcc\n\tld\tresults+%d,a\n\tpop\ta\n\tld\tresults+%d,a" % (slot, slot + 1))
    lines.append("\tldw\tresults+%d,x\n\tldw\tresults+%d,y" % (slot + 2, slot + 4))
    source = {"M": "_l+%d", "B": "_l+%d", "IX": "_l+%d", "IY": "_l+%d", "LREG": "c_lreg+%d", "S": "(%d,sp)", "P": "(%d,sp)",
              "XE": "c_x+%d", "YE": "c_y+%d"}.get(spec)
    for i in range(4):
        if source is None:
            break
        operand = source % (i + 1) if spec in ("S", "P") else source % i
        lines.append("\tld\ta,%s\n\tld\tresults+%d,a" % (operand, slot + 6 + i))
    if spec == "P":
        # What the row pushed.
        lines.append("\taddw\tsp,#%d" % width)


def read_result(spec, kept, t):
    a, x, y, mem = kept[0], (kept[2] << 8) | kept[3], (kept[4] << 8) | kept[5], kept[6:10]
    w = WIDTH[t]
    if spec == "A":
        return a
    if spec == "X":
        return x & mask(w)
    if spec == "Y":
        return y & mask(w)
    if spec == "XA":
        return ((x & 0xFF) << 8) | a
    if spec == "XE":
        return (mem[0] << 16) | x
    if spec == "YE":
        return (mem[0] << 16) | y
    if spec == "B":
        return (mem[0] >> BIT_OF["l"]) & 1
    value = 0
    for b in mem[:w]:
        value = (value << 8) | b
    return value


class Case:
    def __init__(self, ident, lst, index, key, flags, lspec, lt, rspec, rt, l, r, free, inline):
        self.__dict__.update(locals())
        del self.__dict__["self"]
        self.secondary = False  # set when the row's code marks the node for the secondary relation


def row_cases(rows, rng, only):
    cases = []
    for lst, index, key, kind, text in rows:
        special = kind in EXECUTED_HANDLERS
        if (kind != "plain" and not special) or (only and lst not in only):
            continue
        if "%s %s" % (lst, key) in NOT_EXECUTED:
            continue
        lp, rp, flags = (int(k, 16) for k in key.split("/"))
        lt = lp & 15 if not is_constant_pattern(lp) else None
        if lt is None or lt not in WIDTH:
            continue
        # A constant for a bit is an int, as the parser types it.
        rt = rp & 15 if not is_constant_pattern(rp) else (5 if lt == FLOAT else 3 if lt == BIT else lt)
        if rt not in WIDTH and lst not in ("complement", "negate"):
            continue
        if lst in ("complement", "negate") or (lst == "compare" and rp == 0):
            rspecs = ["N"]
            rt = 2
        else:
            rspecs = places(rp)
        lspecs = places(lp)
        if lst == "assign" and "C" in lspecs:
            lspecs.remove("C")
        combos = []
        for ls in lspecs:
            for rs in rspecs:
                if ls == "C":
                    continue
                lreg, rreg = REGISTERS_OF.get(ls, set()), REGISTERS_OF.get(rs, set())
                # An assignment may take its value in (part of) the left's
                # own register: a char into XA, a conversion in c_lreg.
                in_place = lst == "assign" and (ls, rs) in (("XA", "A"), ("LREG", "LREG"))
                if lreg & rreg and not in_place:
                    continue
                if flags & 0x08 and lst != "compare" and "IX" in (ls, rs):
                    continue
                combos.append((ls, rs))
        # Every left place with the first right one, and every right place
        # with the first left one.
        chosen = []
        for c in combos:
            if c[0] == combos[0][0] or c[1] == combos[0][1]:
                chosen.append(c)
        for ls, rs in chosen:
            used = REGISTERS_OF.get(ls, set()) | REGISTERS_OF.get(rs, set())
            free = 0
            if flags & 0x01 and "A" not in used:
                free |= 1
            if lst != "compare" and flags & 0x08 and "X" not in used:
                free |= 2
            # A template that first loads the left operand's address takes X.
            if text.startswith("&") and "X" not in used:
                free |= 2
            # Templates that ask whether A or X is free run both ways.
            variants = [(free, flags & 0x10 != 0 and lst != "compare")]
            spare = 0
            if special:
                # A handler chooses by the free registers: with none to
                # spare, and with every one the operands leave; long moves
                # also in line (-i).
                spare = sum(bit for bit, reg in ((1, "A"), (2, "X"), (4, "Y")) if reg not in used and not free & bit)
                # With registers missing a handler may fail (the selection
                # core then tries another way); with every spare one it
                # must not.
                variants = [(free, False), (free | spare, False)]
                if kind == "h5":
                    variants.append((free | spare, True))
            if "?8" in text and "A" not in used and not free & 1:
                variants.append((free | 1, variants[0][1]))
            if any(c in text for c in ("?5", "?6", "?D", "?M")) and "X" not in used and not free & 2:
                variants.append((free | 2, variants[0][1] or "?M" in text))
            pairs = case_values(lst, lp, rp, lt, rt if rt in WIDTH else 2, rng) if rs != "N" else \
                [(v, 0) for v in edge_values(lt, rng)]
            if lst == "compare" and rp == 0:
                pairs = [(v, 0) for v in edge_values(lt, rng)]
            # A far pointer plus a signed int: the offset's sign reaches the
            # page byte.
            right_types = [rt] + ([3] if kind == "h15" and rt == 5 else [])
            for variant_free, inline in variants:
                for right_type in right_types:
                    typed = pairs if right_type == rt else \
                        case_values(lst, lp, rp, lt, right_type, rng)
                    for l, r in typed:
                        case = Case(len(cases), lst, index, key, flags, ls, lt, rs,
                                    right_type if right_type in WIDTH else 2, l, r, variant_free | 0x220,
                                    1 if inline else 0)
                        case.may_fail = special and variant_free == free and spare != 0
                        cases.append(case)
    return cases


def check_case(case, kept):
    """Returns a list of failure texts."""
    failures = []
    lst, lt = case.lst, case.lt
    w = WIDTH[lt]
    cc = kept[1]
    flag_z, flag_n, flag_c, flag_v = bool(cc & 2), bool(cc & 4), bool(cc & 1), bool(cc & 0x80)
    if lst == "compare":
        if lt == FLOAT:
            lf, rf = bits_float(case.l), bits_float(case.r) if case.rspec != "N" else 0.0
            eq, lt_ = lf == rf, lf < rf
            if case.flags & 0x08 and flag_z != eq:
                failures.append("Z %d, equal %d" % (flag_z, eq))
            if case.flags & 0x10 and flag_n != lt_:
                failures.append("N %d, less %d" % (flag_n, lt_))
            return failures
        l, r = case.l & mask(w), case.r & mask(w)
        if case.flags & 0x38 == 0x38 and (lt == 12 or case.secondary):
            # The flags of l - r - 1: the branch takes the secondary relation.
            if flag_c != (l <= r):
                failures.append("C %d, unsigned at most %d" % (flag_c, l <= r))
            # Far pointers have no signed order.
            if lt != 12 and (flag_n != flag_v) != (signed(l, w) <= signed(r, w)):
                failures.append("N^V %d, signed at most %d" % (flag_n != flag_v, signed(l, w) <= signed(r, w)))
            return failures
        if case.flags & 0x08 and flag_z != (l == r):
            failures.append("Z %d, equal %d" % (flag_z, l == r))
        if case.flags & 0x10 and (flag_n != flag_v) != (signed(l, w) < signed(r, w)):
            failures.append("N^V %d, signed less %d" % (flag_n != flag_v, signed(l, w) < signed(r, w)))
        if case.flags & 0x20 and flag_c != (l < r):
            failures.append("C %d, unsigned less %d" % (flag_c, l < r))
    else:
        expected = reference(lst, lt, case.rt, case.l, case.r)
        found = read_result(case.lspec, kept, lt)
        if case.flags & 0x40:
            # The value is not wanted: only the flags count.
            found = expected
        if found != expected:
            failures.append("result %0*x, expected %0*x" % (2 * w, found, 2 * w, expected))
        elif case.lspec == "B" and kept[6] | (1 << BIT_OF["l"]) != BIT_NOISE | (1 << BIT_OF["l"]):
            failures.append("the bits beside the bit changed: %02x" % kept[6])
        elif case.flags & 0x04 and lt != FLOAT:
            if flag_z != (expected == 0):
                failures.append("Z %d for the result %x" % (flag_z, expected))
            # A test (the value not wanted) decides only zero or not, and so
            # does a bit.
            if not case.flags & 0x40 and lt != BIT and flag_n != bool(expected >> (8 * w - 1)):
                failures.append("N %d for the result %x" % (flag_n, expected))
    used = REGISTERS_OF.get(case.lspec, set()) | REGISTERS_OF.get(case.rspec, set())
    a, x, y = kept[0], (kept[2] << 8) | kept[3], (kept[4] << 8) | kept[5]
    if "A" not in used and not case.free & 1 and a != SENTINEL["A"]:
        failures.append("A changed to %02x" % a)
    if "X" not in used and not case.free & 2 and x != SENTINEL["X"]:
        failures.append("X changed to %04x" % x)
    if "Y" not in used and not case.free & 4 and y != SENTINEL["Y"]:
        failures.append("Y changed to %04x" % y)
    return failures


def build_program(cases, code, path):
    lines = ["; code table rows on the simulator (generated)", "\txdef\t_main, results",
             "\txref.b\tc_lreg, c_x, c_y", "OFST:\tset\t0"]
    routines = set()
    for case in cases:
        routines.update(re.findall(r"call\s+c_(\w+)", code[case.ident]))
    for name in sorted(routines):
        lines.append("\txref\tc_%s" % name)
    lines += ["\tswitch\t.text", "_main:", "\tsub\tsp,#8"]
    for n, case in enumerate(cases):
        lines.append("; case %d: %s %s %s=%x %s=%x" % (case.ident, case.lst, case.key, case.lspec, case.l,
                                                       case.rspec, case.r))
        setup_code(case.lspec, "l", case.l, case.lt, lines)
        setup_code(case.rspec, "r", case.r, case.rt, lines)
        lines.append("\tld\ta,#%d\n\tldw\tx,#%d\n\tldw\ty,#%d" % (SENTINEL["A"], SENTINEL["X"], SENTINEL["Y"]))
        register_code(case.lspec, case.l, lines)
        register_code(case.rspec, case.r, lines)
        lines.append(code[case.ident].rstrip("\n"))
        result_copy(case.lspec, lines, n * RESULT_BYTES, WIDTH[case.lt])
    lines += ["\tadd\tsp,#8", "\tclrw\tx", "\tret", "\tswitch\t.bss", "_l:\tds.b\t4", "_r:\tds.b\t4",
              "_lbit:\tequ\t_l:%d" % BIT_OF["l"], "_rbit:\tequ\t_r:%d" % BIT_OF["r"],
              "results:\tds.b\t%d" % (len(cases) * RESULT_BYTES)]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", required=True)
    parser.add_argument("--runtime")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work")
    parser.add_argument("--list", action="append")
    parser.add_argument("--per-program", type=int, default=250)
    parser.add_argument("-v", action="store_true")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = args.work or tempfile.mkdtemp(prefix="rows")
    os.makedirs(work, exist_ok=True)

    listing = run([os.path.join(args.bin, "rowexec"), "--rows"])
    if listing.returncode != 0:
        sys.exit("rowexec --rows failed: " + listing.stderr)
    rows = []
    for line in listing.stdout.splitlines():
        m = re.match(r'(\S+) (\d+) (\S+) (\S+) "(.*)"$', line)
        rows.append((m.group(1), int(m.group(2)), m.group(3), m.group(4), m.group(5)))

    cases = row_cases(rows, rng, args.list)
    case_file = os.path.join(work, "cases.txt")
    with open(case_file, "w") as f:
        for c in cases:
            value = signed(c.r, 4) if c.rspec in ("C", "N") else 0
            f.write("%d %d %s %d %s %d %s %d %d %d %x %d\n" % (
                c.ident, LIST_OPERATOR[c.lst], c.lst, c.index, c.lspec, c.lt, c.rspec, c.rt, value, c.lt, c.free,
                c.inline))
    made = run([os.path.join(args.bin, "rowexec"), case_file])
    if made.returncode != 0:
        sys.exit("rowexec failed: " + made.stderr + made.stdout[-2000:])
    code, failed = {}, []
    current = None
    for line in made.stdout.splitlines(keepends=True):
        m = re.match(r"@@(case|failed|unbalanced|secondary) (\d+)", line)
        if m:
            ident = int(m.group(2))
            if m.group(1) == "secondary":
                cases[ident].secondary = True
            elif m.group(1) == "case":
                current = ident
                code[current] = ""
            else:
                failed.append((ident, m.group(1)))
                current = None
            continue
        if current is not None:
            code[current] += line

    failures = 0
    for ident, what in failed:
        c = cases[ident]
        if what == "failed" and c.may_fail:
            continue
        print("FAIL %s %s (%s %s): the row %s" % (c.lst, c.key, c.lspec, c.rspec, what))
        failures += 1
    runnable = [c for c in cases if c.ident in code and all(i != c.ident for i, _ in failed)]
    covered = set()

    def run_chunk(start):
        chunk = runnable[start:start + args.per_program]
        program = os.path.join(work, "rows%d.s" % (start // args.per_program))
        build_program(chunk, code, program)
        command = [os.path.join(args.bin, "run8"), program, "-d", "results:%d" % (len(chunk) * RESULT_BYTES),
                   "--steps", "20000000"]
        return program, chunk, run(command)

    # The programs are independent: run them side by side, report in order.
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = list(pool.map(run_chunk, range(0, len(runnable), args.per_program)))
    for program, chunk, result in results:
        if result.returncode != 0:
            print("FAIL %s: %s" % (program, result.stderr.strip()[:2000]))
            failures += 1
            continue
        m = re.search(r"^results: (.*)$", result.stdout, re.M)
        data = [int(b, 16) for b in m.group(1).split()]
        for n, case in enumerate(chunk):
            kept = data[n * RESULT_BYTES:(n + 1) * RESULT_BYTES]
            problems = check_case(case, kept)
            if problems:
                failures += 1
                print("FAIL %s %s: left %s=%x right %s=%x: %s" % (case.lst, case.key, case.lspec, case.l,
                                                                  case.rspec, case.r, "; ".join(problems)))
            else:
                covered.add("%s %s" % (case.lst, case.key))
    if not args.list:
        for lst, index, key, kind, text in rows:
            name = "%s %s" % (lst, key)
            if (kind == "plain" or kind in EXECUTED_HANDLERS) and name not in covered and name not in NOT_EXECUTED:
                print("FAIL %s: no execution test applies this row" % name)
                failures += 1
    print("%d cases, %d rows executed, %d failures" % (len(runnable), len(covered), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
