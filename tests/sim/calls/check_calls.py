#!/usr/bin/env python3
"""Execution tests of calls: every argument shape against the calling convention.

usage: check_calls.py --bin BIN [--seed N] [--co8] [--work DIR] [-v]

Each case is a C function compiled by cp8 and cg8 (through co8 with --co8)
that calls a callee written in assembly. The callee records what it
receives: A, X, the page byte in c_x and the bytes on the stack above its
return address, and returns a known value (in A, X, c_lreg, or through the
hidden pointer of a structure result). The caller stores the value it got
back. The expected record comes from the host model below of the calling
convention, never from our own output:

  - the arguments after the first are pushed last first, so that above the
    return address lie the second, third, ... argument in order, each in
    memory order (most significant byte first; a structure whole);
  - a first argument that is a scalar of one byte travels in A, of two
    bytes in X, a far pointer in X with its page byte in c_x; when the
    first two arguments are both one-byte scalars, X holds the first in XH
    and the second in XL;
  - a structure result of more than two bytes is written through a pointer
    pushed after all arguments (then no argument travels in a register);
    other results come back in A (one byte), X (two) or c_lreg (four).

A case that cg8 stops with an internal error naming a part not built yet is
counted and left out. Exit status 0 when all pass, 1 otherwise.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile

SIM_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# C type: (size, signed); "fptr" a far pointer, "sN" a structure of N bytes.
SCALARS = {"char": (1, True), "uchar": (1, False), "int": (2, True), "uint": (2, False),
           "long": (4, True), "ptr": (2, False), "fptr": (3, False)}
C_NAMES = {"char": "char", "uchar": "unsigned char", "int": "int", "uint": "unsigned int",
           "long": "long", "ptr": "char *", "fptr": "char @far *"}


# Callees that give back their argument (A in, A out; X in, X out).
IDENTITY = {"char": "idc", "uchar": "iduc", "int": "idi", "uint": "idui", "ptr": "idp"}
IDENTITY_SOURCE = "".join("\tswitch\t.text\n\txdef\t_%s\n_%s:\n\tret\n" % (n, n) for n in IDENTITY.values())


def size_of(t):
    return int(t[1:]) if t.startswith("s") else SCALARS[t][0]


def c_type(t):
    return "struct S%s" % t[1:] if t.startswith("s") else C_NAMES[t]


def is_byte_scalar(t):
    return not t.startswith("s") and size_of(t) == 1


# Each case: callee return type (None: void), parameter types, how the
# callee is reached, and whether the call is variadic past the first
# parameter. Reached: "direct", "pointer" (a near pointer variable),
# "local" (a pointer in the frame), "far" (a @far callee called directly),
# "farpointer" (through a far function pointer), "nostack" (a @nostack
# callee: the arguments that do not travel in registers lie in its static
# frame "NAME$L", after the first argument's bytes, or after the hidden
# result pointer at its start), "variadic" (the parameters after the first
# are "..."), "interrupt" and "interruptpointer" (an @interrupt callee,
# which returns with iret, called directly and through a pointer).
CASES = [
    ("int", ["int"], "direct"),
    ("char", ["char"], "direct"),
    ("uchar", ["uchar", "uchar"], "direct"),
    ("int", ["char", "char", "int"], "direct"),
    ("int", ["char", "uchar", "char", "uchar"], "direct"),
    ("uint", ["int", "int", "char"], "direct"),
    ("int", ["uchar", "int"], "direct"),
    ("int", ["int", "uchar", "uint"], "direct"),
    ("int", ["ptr", "ptr"], "direct"),
    ("int", ["fptr"], "direct"),
    ("int", ["int", "fptr"], "direct"),
    ("fptr", ["fptr", "char"], "direct"),
    (None, [], "direct"),
    ("uint", [], "direct"),
    ("int", ["long"], "direct"),
    ("long", ["int", "long"], "direct"),
    ("int", ["s3"], "direct"),
    ("int", ["int", "s3", "char"], "direct"),
    ("int", ["char", "s6"], "direct"),
    ("s2", ["int", "s2"], "direct"),
    ("s1", ["char"], "direct"),
    ("s5", ["int", "char"], "direct"),
    ("s7", ["s5", "int"], "direct"),
    ("int", ["int", "char"], "pointer"),
    ("char", ["char", "char"], "pointer"),
    ("int", ["int", "int"], "local"),
    ("int", ["int", "int"], "far"),
    ("uchar", ["uchar", "uchar", "int"], "far"),
    ("int", ["int", "char"], "farpointer"),
    ("int", ["int", "char", "int"], "nostack"),
    ("uint", ["char", "char", "uint"], "nostack"),
    ("s5", ["int", "char"], "nostack"),
    ("int", ["int", "char", "long", "uchar"], "variadic"),
    ("char", ["char", "char", "int"], "variadic"),
    (None, [], "interrupt"),
    (None, [], "interruptpointer"),
]


class Case:
    def __init__(self, rng, index, ret, params, reached, kinds):
        self.index = index
        self.ret = ret
        self.params = params
        self.reached = reached
        self.values = []
        self.sources = []
        for k, t in enumerate(params):
            self.values.append(self.value_of(rng, t))
            self.sources.append(kinds[k % len(kinds)] if not t.startswith("s") else "global")
        self.result = self.value_of(rng, ret) if ret else None

    @staticmethod
    def value_of(rng, t):
        if t.startswith("s"):
            return bytes(rng.randrange(256) for _ in range(size_of(t)))
        size, signed = SCALARS[t]
        edges = [0, 1, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x1234, 0x7FFFFFFF, 0x80000000]
        v = rng.choice(edges) if rng.random() < 0.3 else rng.getrandbits(8 * size)
        v &= (1 << (8 * size)) - 1
        if t == "ptr" and v < 0x100:
            v |= 0x4000
        return v

    def name(self, n):
        return "%s%d" % (n, self.index)

    # -- the model --------------------------------------------------------

    def image(self, t, v):
        return v if t.startswith("s") else v.to_bytes(size_of(t), "big")

    def expected_record(self):
        """(A, X, c_x, stack bytes); None where the convention leaves it open."""
        a = x = cx = None
        params = list(zip(self.params, self.values))
        hidden = self.ret is not None and self.ret.startswith("s") and size_of(self.ret) > 2
        stack = b""
        rest = params
        if params and not hidden:
            first_t, first_v = params[0]
            if len(params) >= 2 and is_byte_scalar(first_t) and is_byte_scalar(params[1][0]):
                x = (first_v << 8) | params[1][1]
                rest = params[2:]
            elif not first_t.startswith("s") and size_of(first_t) <= 3:
                if size_of(first_t) == 1:
                    a = first_v
                elif first_t == "fptr":
                    x = first_v & 0xFFFF
                    cx = first_v >> 16
                else:
                    x = first_v
                rest = params[1:]
        for t, v in rest:
            stack += self.image(t, v)
        return a, x, cx, stack, hidden

    # -- the C side -------------------------------------------------------

    def literal(self, t, v):
        if t == "ptr":
            return "(char *)0x%x" % v
        if t == "fptr":
            return "(char @far *)0x%xL" % v
        size, signed = SCALARS[t]
        if signed and v >> (8 * size - 1):
            v -= 1 << (8 * size)
        suffix = "L" if size == 4 else ("U" if not signed and size == 2 else "")
        if v == -(1 << 31):
            return "(-2147483647L - 1)"
        return "(%s)%d%s" % (C_NAMES[t], v, suffix)

    def c_source(self):
        out = []
        for n in sorted({int(t[1:]) for t in self.params + ([self.ret] if self.ret else []) if t.startswith("s")}):
            out.append("struct S%d { unsigned char b[%d]; };" % (n, n))
        for t in sorted(set(IDENTITY)):
            out.append("%s %s(%s);" % (c_type(t), IDENTITY[t], c_type(t)))
        far = {"far": "@far ", "farpointer": "@far ", "nostack": "@nostack "}.get(self.reached, "")
        ret = c_type(self.ret) if self.ret else "void"
        params = ", ".join(c_type(t) for t in self.params) or "void"
        if self.reached == "variadic":
            params = c_type(self.params[0]) + ", ..."
        f = self.name("f")
        if self.reached.startswith("interrupt"):
            far = "@interrupt "
        out.append("%s %s%s(%s);" % (ret, far, f, params))
        if self.ret:
            out.append("%s %s;" % (ret, self.name("r")))
        out.append("unsigned char %s;" % self.name("done"))
        args, locals_ = [], []
        for k, (t, v, src) in enumerate(zip(self.params, self.values, self.sources)):
            g = self.name("a%d_" % k)
            if t.startswith("s"):
                out.append("%s %s = {{%s}};" % (c_type(t), g, ",".join(str(b) for b in v)))
                args.append(g)
            elif src == "const":
                args.append(self.literal(t, v))
            elif src == "global":
                out.append("%s %s = %s;" % (c_type(t), g, self.literal(t, v)))
                args.append(g)
            elif src == "local":
                locals_.append("\t%s l%d = %s;" % (c_type(t), k, self.literal(t, v)))
                args.append("l%d" % k)
            elif t in ("fptr", "long"):
                out.append("%s %s = %s;" % (c_type(t), g, self.literal(t, v)))
                args.append(g)
            elif src == "nested":
                # A call inside the argument list: a callee that returns its
                # argument.
                args.append("%s(%s)" % (IDENTITY[t], self.literal(t, v)))
            else:  # a value computed from a global
                held = "uint" if t == "ptr" else t
                out.append("%s %s = %s;" % (c_type(held), g, self.literal(held, v ^ 1)))
                args.append("(%s)(%s ^ 1)" % (c_type(t), g))
        target = f
        if self.reached == "interruptpointer":
            out.append("@interrupt void (*%s)(void) = %s;" % (self.name("p"), f))
            target = self.name("p")
        if self.reached == "pointer":
            out.append("%s (*%s)(%s) = %s;" % (ret, self.name("p"), params, f))
            target = self.name("p")
        elif self.reached == "farpointer":
            out.append("%s @far (*%s)(%s) = %s;" % (ret, self.name("p"), params, f))
            target = "(*%s)" % self.name("p")
        out.append("void %s(void)\n{" % self.name("t"))
        if self.reached == "local":
            locals_.insert(0, "\t%s (*lp)(%s) = %s;" % (ret, params, f))
            target = "lp"
        out += locals_
        call = "%s(%s)" % (target, ", ".join(args))
        out.append("\t%s%s;" % (self.name("r") + " = " if self.ret else "", call))
        out.append("\t%s = 1;" % self.name("done"))
        out.append("}")
        return "\n".join(out) + "\n"

    # -- the callee -------------------------------------------------------

    def callee_source(self):
        a, x, cx, stack, hidden = self.expected_record()
        if self.reached.startswith("interrupt"):
            f, rec = "_" + self.name("f"), "_" + self.name("rec")
            return "\n".join(["\tswitch\t.text", "\txdef\t%s, %s" % (f, rec), "%s:" % f, "\tmov\t%s,#$5a" % rec, "\tiret",
                              "\tswitch\t.bss", "%s:\tds.b\t1" % rec]) + "\n"
        f = ("f_" if self.reached in ("far", "farpointer") else "_") + self.name("f")
        rec = "_" + self.name("rec")
        far = self.reached in ("far", "farpointer")
        base = 4 if far else 3
        lines = ["\tswitch\t.text", "\txdef\t%s, %s" % (f, rec), "\txref\tc_x, c_lreg", "%s:" % f,
                 "\tld\t%s,a" % rec, "\tldw\t%s+1,x" % rec, "\tld\ta,c_x", "\tld\t%s+3,a" % rec, "\tldw\ty,sp"]
        skip = 2 if hidden else 0
        frame = f + "$L"
        if self.reached == "nostack":
            # The frame: the first argument's bytes (or the pair's, or the
            # hidden pointer's), then the others.
            first = self.params[0] if self.params else None
            if hidden:
                start = 2
            elif len(self.params) >= 2 and is_byte_scalar(first) and is_byte_scalar(self.params[1]):
                start = 2
            else:
                start = size_of(first) if first else 0
            frame_size = start + len(stack)
            lines = lines[:2] + ["\txdef\t%s" % frame] + lines[2:]
            for i in range(len(stack)):
                lines += ["\tld\ta,%s+%d" % (frame, start + i), "\tld\t%s+%d,a" % (rec, 4 + i)]
        else:
            for i in range(len(stack)):
                lines += ["\tld\ta,(%d,y)" % (base + skip + i), "\tld\t%s+%d,a" % (rec, 4 + i)]
        t, v = self.ret, self.result
        if t is None:
            pass
        elif t.startswith("s") and size_of(t) > 2:
            lines.append("\tldw\ty,%s" % frame if self.reached == "nostack" else "\tldw\ty,(%d,y)" % base)
            for i, b in enumerate(v):
                lines += ["\tld\ta,#%d" % b, "\tld\t(%d,y),a" % i]
        elif size_of(t) == 1:
            lines.append("\tld\ta,#%d" % (v[0] if t.startswith("s") else v))
        elif size_of(t) == 2:
            lines.append("\tldw\tx,#%d" % (int.from_bytes(v, "big") if t.startswith("s") else v))
        elif t == "fptr":
            lines += ["\tmov\tc_x,#%d" % (v >> 16), "\tldw\tx,#%d" % (v & 0xFFFF)]
        else:
            for i, b in enumerate(v.to_bytes(4, "big")):
                lines.append("\tmov\tc_lreg+%d,#%d" % (i, b))
        lines.append("\tretf" if far else "\tret")
        lines += ["\tswitch\t.bss", "%s:\tds.b\t%d" % (rec, 4 + max(1, len(stack)))]
        if self.reached == "nostack":
            lines.append("%s:\tds.b\t%d" % (frame, max(1, frame_size)))
        return "\n".join(lines) + "\n"

    def checks(self):
        """(symbol, offset, expected bytes, what)"""
        a, x, cx, stack, hidden = self.expected_record()
        rec = self.name("rec")
        out = []
        if self.reached.startswith("interrupt"):
            out.append((rec, 0, b"\x5a", "ran"))
        if a is not None:
            out.append((rec, 0, bytes([a]), "A"))
        if x is not None:
            out.append((rec, 1, x.to_bytes(2, "big"), "X"))
        if cx is not None:
            out.append((rec, 3, bytes([cx]), "c_x"))
        if stack:
            out.append((rec, 4, stack, "stack"))
        if self.ret:
            out.append((self.name("r"), 0, self.image(self.ret, self.result), "result"))
        out.append((self.name("done"), 0, b"\x01", "return"))
        return out

    def describe(self):
        return "%s %s(%s) %s, args %s from %s" % (
            self.ret, self.name("f"), ", ".join(self.params), self.reached,
            [v.hex() if isinstance(v, bytes) else hex(v) for v in self.values], self.sources)


def run(command, **kw):
    return subprocess.run(command, capture_output=True, text=True, **kw)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--work")
    ap.add_argument("--co8", action="store_true")
    ap.add_argument("-v", action="store_true")
    args = ap.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="calls")
    os.makedirs(work, exist_ok=True)
    rng = random.Random(args.seed)
    tool = lambda name: os.path.join(args.bin, name)
    single = [["const"], ["global"], ["local"], ["computed"], ["nested"]]
    mixed = ["global", "nested", "const", "local", "computed"]

    cases, objects, failures, skipped = [], [], 0, {}
    index = 0
    for shape, (ret, params, reached) in enumerate(CASES):
        # Each shape twice: its arguments from mixed sources, and all from
        # one kind of source (the kind rotating over the shapes).
        for kinds in [mixed, single[shape % len(single)]] if params else [["const"]]:
            case = Case(rng, index, ret, params, reached, kinds)
            index += 1
            base = os.path.join(work, "c%d" % case.index)
            with open(base + ".c", "w") as f:
                f.write(case.c_source())
            r = run([tool("cp8"), "-o", base + ".ir", base + ".c"])
            if r.returncode != 0:
                print("case %d: cp8 failed: %s\n  %s" % (case.index, (r.stdout + r.stderr).strip(), case.describe()))
                failures += 1
                continue
            generated = base + (".cg.s" if args.co8 else ".s")
            r = run([tool("cg8")] + ([] if args.co8 else ["-no"]) + ["-o", generated, base + ".ir"])
            if r.returncode != 0:
                text = (r.stdout + r.stderr).strip()
                if "not built yet" in text:
                    reason = text[text.find("PANIC!"):].strip()
                    skipped[reason] = skipped.get(reason, 0) + 1
                    if args.v:
                        print("case %d left out: %s" % (case.index, reason))
                    continue
                print("case %d: cg8 failed: %s\n  %s" % (case.index, text, case.describe()))
                failures += 1
                continue
            if args.co8:
                r = run([tool("co8"), "-o", base + ".s", generated])
                if r.returncode != 0:
                    print("case %d: co8 failed: %s" % (case.index, (r.stdout + r.stderr).strip()))
                    failures += 1
                    continue
            r = run([tool("ca8"), "-i", SIM_DIR, "-o", base + ".o", base + ".s"])
            if r.returncode != 0:
                print("case %d: ca8 refused the code: %s\n  %s" % (
                    case.index, (r.stdout + r.stderr).strip(), case.describe()))
                failures += 1
                continue
            cases.append(case)
            objects.append(base + ".o")

    if cases:
        callees = os.path.join(work, "callees.s")
        with open(callees, "w") as f:
            f.write(IDENTITY_SOURCE + "".join(case.callee_source() for case in cases))
        objects.append(callees)
        drive = ["\tswitch\t.text", "\txdef\t_main", "_main:"]
        for case in cases:
            drive += ["\txref\t_t%d" % case.index, "\tcall\t_t%d" % case.index]
        drive += ["\tclrw\tx", "\tret"]
        drive_path = os.path.join(work, "drive.s")
        with open(drive_path, "w") as f:
            f.write("\n".join(drive) + "\n")
        command = [tool("run8"), drive_path] + objects + ["--steps", str(100000 + 5000 * len(cases))]
        checks = []
        for case in cases:
            for symbol, offset, data, what in case.checks():
                checks.append((case, symbol, offset, data, what))
        dumps = {}
        for case, symbol, offset, data, what in checks:
            dumps[symbol] = max(dumps.get(symbol, 0), offset + len(data))
        for symbol, length in dumps.items():
            command += ["-d", "_%s:%d" % (symbol, length)]
        r = run(command)
        if r.returncode != 0:
            print("run8 failed: %s %s" % (r.stdout.strip()[-2000:], r.stderr.strip()))
            return 1
        found = {}
        for line in r.stdout.splitlines():
            if line.startswith("_") and ":" in line:
                key, _, rest = line.partition(":")
                found[key[1:]] = bytes(int(b, 16) for b in rest.split())
        for case, symbol, offset, data, what in checks:
            got = found.get(symbol, b"")[offset:offset + len(data)]
            if got != data:
                failures += 1
                print("case %d: %s expected %s found %s\n  %s" % (
                    case.index, what, data.hex(), got.hex(), case.describe()))
    print("%d cases, %d executed, %d left out, %d failures" % (
        index, len(cases), sum(skipped.values()), failures))
    for reason, count in sorted(skipped.items()):
        print("  left out %d: %s" % (count, reason))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
