#!/usr/bin/env python3
"""Cycles of the main routines of the test run-time library, a table for
comparing generated code later (a benchmark: it measures, it checks
nothing).

usage: bench_runtime.py [--bin DIR] [--runtime DIR] [NAME...]

Each line runs a small program twice on the simulator, once with the
routine's operands set up and the call, once with the set-up alone; the
difference is what one call costs compiled code, call and return
included. NAMEs pick lines by routine.
"""

import argparse
import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import run8  # noqa: E402


def lreg(value):
    return ["ldw x,#$%04x" % (value >> 16), "ldw c_lreg,x", "ldw x,#$%04x" % (value & 0xFFFF), "ldw c_lreg+2,x"]


def fbits(value):
    return struct.unpack(">I", struct.pack(">f", value))[0]


# (routine, what the operands are, set-up instructions, the long at
# "operand" or None); X points at "operand" where the routine reads memory.
AT = ["ldw x,#operand"]
BENCH = [
    ("imul", "1234 * 5678", ["ldw x,#1234", "ldw y,#5678"], None),
    ("idiv", "-30000 / 7", ["ldw x,#-30000", "ldw y,#7"], None),
    ("sdivx", "30000 / -7", ["ldw x,#30000", "ld a,#-7"], None),
    ("cmulx", "60000 * 200", ["ldw x,#60000", "ld a,#200"], None),
    ("umul", "60000 * 50000", ["ldw x,#60000", "ldw y,#50000"], None),
    ("vmul", "-30000 * 20000", ["ldw x,#-30000", "ldw y,#20000"], None),
    ("ltor", "", AT, 0x12345678),
    ("rtol", "", lreg(0x12345678) + AT, 0),
    ("ladd", "", lreg(0x12345678) + AT, 0x0FEDCBA9),
    ("lgadd", "", lreg(0x12345678) + AT, 0x0FEDCBA9),
    ("lneg", "", lreg(0x12345678), None),
    ("lcmp", "equal", lreg(0x12345678) + AT, 0x12345678),
    ("lzmp", "", AT, 0x12345678),
    ("itolx", "", ["ldw x,#-5"], None),
    ("llsh", "by 1", lreg(0x12345678) + ["ld a,#1"], None),
    ("llsh", "by 13", lreg(0x12345678) + ["ld a,#13"], None),
    ("lrsh", "by 13", lreg(0x92345678) + ["ld a,#13"], None),
    ("lursh", "by 31", lreg(0x92345678) + ["ld a,#31"], None),
    ("lmul", "", lreg(0x12345678) + AT, 0x09ABCDEF),
    ("smul", "by 200", lreg(0x12345678) + ["ld a,#200"], None),
    ("ludv", "by 10 (8 bits)", lreg(0xFFFFFFFF) + AT, 10),
    ("ludv", "by 1000 (16 bits)", lreg(0xFFFFFFFF) + AT, 1000),
    ("ludv", "by 100000 (32 bits)", lreg(0xFFFFFFFF) + AT, 100000),
    ("ludv", "16 by 16 bits", lreg(60000) + AT, 7),
    ("ldiv", "-2^31+1 by 1000", lreg(0x80000001) + AT, 1000),
    ("lmod", "-2^31+1 by 1000", lreg(0x80000001) + AT, 1000),
    ("fadd", "1.5 + 2.25", lreg(fbits(1.5)) + AT, fbits(2.25)),
    ("fsub", "1.000001 - 1", lreg(fbits(1.000001)) + AT, fbits(1.0)),
    ("fmul", "1.1 * 3.3", lreg(fbits(1.1)) + AT, fbits(3.3)),
    ("fdiv", "1 / 3", lreg(fbits(1.0)) + AT, fbits(3.0)),
    ("fcmp", "1.5, 2.25", lreg(fbits(1.5)) + AT, fbits(2.25)),
    ("ltof", "123456789", lreg(123456789), None),
    ("itof", "-12345", ["ldw x,#$ffcf", "ld a,#$c7"], None),
    ("ftol", "-123456.7", lreg(fbits(-123456.7)), None),
    ("ftoi", "-12345.6", lreg(fbits(-12345.6)), None),
    ("fgadd", "1.5 + 2.25", lreg(fbits(2.25)) + AT, fbits(1.5)),
    ("fladd", "far", ["clr c_x"] + lreg(0x12345678) + AT, 0x0FEDCBA9),
    ("ffmul", "far", ["clr c_x"] + lreg(fbits(1.1)) + AT, fbits(3.3)),
    ("xymvx", "16 bytes", ["ldw x,#block+16", "ldw y,#block", "ld a,#16"], None),
    ("xymvxl", "300 bytes", ["ldw x,#block+300", "ldw c_x,x", "ldw y,#block", "ldw x,#300"], None),
]


def program(routine, setup, operand, with_call):
    lines = ["\txdef\t_main", "\txref.b\tc_x, c_y, c_lreg"]
    if with_call:
        lines.append("\txref\tc_" + routine)
    lines += ["_main:"] + ["\t" + line for line in setup]
    if with_call:
        lines.append("\tcall\tc_" + routine)
    lines += ["\tclrw\tx", "\tret", "\tswitch\t.data",
              "operand:\tdc.l\t$%08x" % (operand or 0), "\tswitch\t.bss", "block:\tds.b\t600", "\tend"]
    return "\n".join(lines) + "\n"


def cycles(text, work, args):
    path = os.path.join(work, "bench.s")
    with open(path, "w") as f:
        f.write(text)
    return run8.run_program([path], bin_dir=args.bin, runtime=args.runtime).main_cycles


def main(argv):
    parser = argparse.ArgumentParser(prog="bench_runtime", description="Cycles of the run-time routines.")
    parser.add_argument("names", nargs="*", metavar="NAME", help="routines to measure (default: all)")
    parser.add_argument("--bin", help="directory of ca8 and ld8test")
    parser.add_argument("--runtime", help="directory of the library's objects (default: its sources)")
    args = parser.parse_args(argv)
    work = os.path.join(os.environ.get("TMPDIR", "/tmp"), "bench_runtime-%d" % os.getpid())
    os.makedirs(work, exist_ok=True)
    try:
        print("%-8s %-22s %6s" % ("routine", "operands", "cycles"))
        for routine, what, setup, operand in BENCH:
            if args.names and routine not in args.names:
                continue
            cost = (cycles(program(routine, setup, operand, True), work, args)
                    - cycles(program(routine, setup, operand, False), work, args))
            print("%-8s %-22s %6d" % (routine, what, cost))
    except run8.HarnessError as fault:
        sys.stderr.write("bench_runtime: %s\n" % fault)
        return 1
    finally:
        for name in os.listdir(work):
            os.remove(os.path.join(work, name))
        os.rmdir(work)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
