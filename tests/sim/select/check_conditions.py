#!/usr/bin/env python3
"""Execution tests of conditions and branches: random conditions.

usage: check_conditions.py --bin BIN [--seed N] [--cases N] [--depth N]
                           [--min-executed PERCENT] [--co8] [--work DIR] [-v]

Each case is one function of intermediate code (built with irasm) holding
a few statements over random conditions: relations (< <= > >= == !=)
between operands of every integer type, of long and unsigned long and of
far pointers, against variables and against constants at and around the
type limits; their values as operands of !, && and || (with increments of
counters inside them, so that short-circuit evaluation shows), as values
assigned to variables, as the test of ?:, and as the tests of conditional
jumps (if/else and counted loops). The operands are leaves and small
arithmetic trees over globals, locals, pointees and array elements.

cg8 turns each case into assembly; a driver calls every case function in
turn on the simulator (run8) and then reads every variable back. The
expected values come from the host model below of C on the 16-bit target
(int 16 bits, two's complement wrapping; a relation compares its operands
in their common type, unsigned types unsigned; && and || evaluate their
right operand only when the left does not decide), never from our own
output.

A case that cg8 stops with an internal error naming a part not built yet
is counted and left out (fewer executed cases than --min-executed percent
fail the test). A case for which no evaluation order of an operand fits
the registers (the internal errors "VOID", "X ? Y", "X ? 0") is listed;
more of them than --max-unplaced percent fail the test. Any other failure
of cg8 or of the assembler fails the test. With --co8 the code goes through the optimizer; without it cg8 runs
with -no. Exit status 0 when all pass, 1 otherwise.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile

SIM_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# name: (size, signed, IR type)
TYPES = {
    "char": (1, True, "char"), "uchar": (1, False, "uchar"), "int": (2, True, "int"), "uint": (2, False, "uint"),
    "long": (4, True, "long"), "ulong": (4, False, "ulong"), "fptr": (3, False, "ptr(0x3000)"),
}
SMALL = ("char", "uchar", "int", "uint")
ARITH = ("add", "sub", "and", "or", "xor", "mul")
RELATIONS = {"lt": lambda a, b: a < b, "le": lambda a, b: a <= b, "gt": lambda a, b: a > b,
             "ge": lambda a, b: a >= b, "eq": lambda a, b: a == b, "ne": lambda a, b: a != b}
# The jump record that jumps when the relation is false.
JUMP_WHEN_FALSE = {"lt": "GE", "le": "GT", "gt": "LE", "ge": "LT", "eq": "NE", "ne": "EQ"}
# Internal errors of a compare or statement for which no evaluation order
# fit the registers.
UNPLACED = ("VOID", "X ? Y", "X ? 0")


def wrap(value, type_name):
    size, signed, _ = TYPES[type_name]
    bits = 8 * size
    value &= (1 << bits) - 1
    if signed and value >> (bits - 1):
        value -= 1 << bits
    return value


def edges(type_name):
    size, signed, _ = TYPES[type_name]
    bits = 8 * size
    top = (1 << (bits - 1)) - 1 if signed else (1 << bits) - 1
    low = -(1 << (bits - 1)) if signed else 0
    values = [0, 1, 2, -1, top, top - 1, low, low + 1, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF]
    return [wrap(v, type_name) for v in values]


class Var:
    def __init__(self, name, type_name, value, kind, offset=0):
        self.name, self.type, self.value, self.kind, self.offset = name, type_name, value, kind, offset

    def leaf(self):
        ir_type = TYPES[self.type][2]
        if self.kind == "local":
            return "(leaf %s - %d local 1)" % (ir_type, self.offset)
        return '(leaf %s obj"%s" 0 memory 1)' % (ir_type, self.name)


# Expression nodes: tuples, first the kind. Every node knows its type and
# gives its IR text and, evaluated in an environment of variable values,
# its value (with the effects of increments and assignments).

def type_of(node):
    kind = node[0]
    if kind in ("rel", "not", "and", "or"):
        return "int"
    if kind in ("var", "deref"):
        return node[1].type
    return node[1]


def ir_of(node):
    kind = node[0]
    if kind == "var":
        return node[1].leaf()
    if kind == "deref":
        var, pointer = node[1], node[2]
        return '(deref %s (leaf ptr(0) obj"%s" 0 memory 1))' % (TYPES[var.type][2], pointer)
    if kind == "const":
        return "(leaf %s - %d memory 0)" % (TYPES[node[1]][2], node[2])
    if kind == "bin":
        return "(%s %s %s %s)" % (node[2], node[1], ir_of(node[3]), ir_of(node[4]))
    if kind == "cast":
        return "(cast %s %s)" % (node[1], ir_of(node[2]))
    if kind == "postinc":
        return "(postinc %s %s (leaf %s - 1 memory 0))" % (node[1], node[2].leaf(), node[1])
    if kind == "rel":
        return "(%s int %s %s)" % (node[1], ir_of(node[2]), ir_of(node[3]))
    if kind == "not":
        return "(not int %s)" % ir_of(node[1])
    if kind in ("and", "or"):
        return "(log%s int %s %s)" % (kind, ir_of(node[1]), ir_of(node[2]))
    if kind == "cond":
        return "(cond %s %s %s %s)" % (node[1], ir_of(node[2]), ir_of(node[3]), ir_of(node[4]))
    raise ValueError(kind)


def evaluate(node, env):
    kind = node[0]
    if kind in ("var", "deref"):
        return env[id(node[1])]
    if kind == "const":
        return node[2]
    if kind == "bin":
        a, b = evaluate(node[3], env), evaluate(node[4], env)
        v = {"add": a + b, "sub": a - b, "and": a & b, "or": a | b, "xor": a ^ b, "mul": a * b}[node[2]]
        return wrap(v, node[1])
    if kind == "cast":
        return wrap(evaluate(node[2], env), node[1])
    if kind == "postinc":
        old = env[id(node[2])]
        env[id(node[2])] = wrap(old + 1, node[1])
        return old
    if kind == "rel":
        return 1 if RELATIONS[node[1]](evaluate(node[2], env), evaluate(node[3], env)) else 0
    if kind == "not":
        return 0 if evaluate(node[1], env) else 1
    if kind == "and":
        return 1 if evaluate(node[1], env) and evaluate(node[2], env) else 0
    if kind == "or":
        return 1 if evaluate(node[1], env) or evaluate(node[2], env) else 0
    if kind == "cond":
        return wrap(evaluate(node[3] if evaluate(node[2], env) else node[4], env), node[1])
    raise ValueError(kind)


class Case:
    def __init__(self, rng, index, depth):
        self.rng, self.index, self.depth = rng, index, depth
        self.globals, self.locals, self.pointers = [], [], []
        self.frame = 0
        self.lines = []
        self.label = 1

    def name(self, n):
        return "c%d_%s" % (self.index, n)

    def new_label(self):
        self.label += 2
        return self.label

    def value_of(self, type_name):
        if self.rng.random() < 0.5:
            return self.rng.choice(edges(type_name))
        return wrap(self.rng.getrandbits(8 * TYPES[type_name][0]), type_name)

    def new_var(self, type_name, local=None, value=None):
        if local is None:
            local = type_name in SMALL and self.rng.random() < 0.3
        value = self.value_of(type_name) if value is None else value
        if local:
            self.frame += TYPES[type_name][0]
            var = Var(None, type_name, value, "local", -self.frame)
            self.locals.append(var)
        else:
            var = Var(self.name("v%d" % len(self.globals)), type_name, value, "global")
            self.globals.append(var)
        return var

    # -- operands and conditions ---------------------------------------

    def constant(self, type_name):
        return ("const", type_name, self.value_of(type_name))

    def operand(self, type_name, depth):
        rng = self.rng
        r = rng.random()
        if type_name not in SMALL:
            return self.constant(type_name) if r < 0.35 else ("var", self.new_var(type_name))
        if r < 0.3:
            return self.constant(type_name)
        if r < 0.4 and type_name in ("int", "uint"):
            target = self.new_var(type_name, local=False)
            pointer = self.name("p%d" % len(self.pointers))
            self.pointers.append((pointer, target))
            return ("deref", target, pointer)
        if r < 0.5:
            # A counter that only this operand increments: whether its
            # final value moved shows whether the operand was evaluated.
            return ("postinc", type_name, self.new_var(type_name))
        if depth > 0 and r < 0.75:
            a = self.cast(self.operand(rng.choice(SMALL), depth - 1), type_name)
            b = self.cast(self.operand(rng.choice(SMALL), depth - 1), type_name)
            return ("bin", type_name, rng.choice(ARITH), a, b)
        if depth > 0 and r < 0.8:
            return ("cond", type_name, self.condition(depth - 1), self.operand(type_name, depth - 1),
                    self.operand(type_name, depth - 1))
        return ("var", self.new_var(type_name))

    def cast(self, node, type_name):
        return node if type_of(node) == type_name else ("cast", type_name, node)

    def relation(self, depth):
        rng = self.rng
        type_name = rng.choice(list(TYPES) + list(SMALL))
        a = self.operand(type_name, depth)
        if rng.random() < 0.45:
            # Around the limits of the type, where constants are adjusted.
            b = ("const", type_name, rng.choice(edges(type_name)))
        else:
            b = self.operand(type_name, depth)
        if rng.random() < 0.2:
            a, b = b, a
        return ("rel", rng.choice(list(RELATIONS)), a, b)

    def condition(self, depth):
        rng = self.rng
        r = rng.random()
        if depth <= 0 or r < 0.45:
            if r < 0.08 and depth > 0:
                # A plain value as a condition.
                return self.operand(rng.choice(SMALL), depth - 1)
            return self.relation(max(depth - 1, 0))
        if r < 0.6:
            return ("not", self.condition(depth - 1))
        return (rng.choice(["and", "or"]), self.condition(depth - 1), self.condition(depth - 1))

    # -- statements -------------------------------------------------------

    def eval_line(self, text):
        self.lines.append("IR_EVAL " + text)

    def statement(self, env):
        rng = self.rng
        r = rng.random()
        if r < 0.35:
            # r = condition, or r = condition ? a : b
            type_name = rng.choice(SMALL)
            target = self.new_var(type_name)
            env[id(target)] = target.value
            if rng.random() < 0.5:
                cond = self.condition(self.depth)
                value = wrap(evaluate(cond, env), type_name)
                text = ir_of(self.cast(cond, type_name))
            else:
                node = ("cond", type_name, self.condition(self.depth), self.operand(type_name, 1),
                        self.operand(type_name, 1))
                value = evaluate(node, env)
                text = ir_of(node)
            env[id(target)] = value
            self.eval_line("(assign %s %s %s)" % (TYPES[type_name][2], target.leaf(), text))
            return
        if r < 0.75:
            # if (test) t = 1 else t = 2: a relation as the jump's two
            # trees, or any condition against 0.
            target = self.new_var("int")
            env[id(target)] = target.value
            skip, end = self.new_label(), self.new_label()
            if rng.random() < 0.6:
                rel = self.relation(self.depth)
                taken = evaluate(rel, env)
                self.lines.append("IR_JUMP_%s %d %s %s" % (JUMP_WHEN_FALSE[rel[1]], skip, ir_of(rel[2]),
                                                            ir_of(rel[3])))
            else:
                cond = self.condition(self.depth)
                taken = evaluate(cond, env)
                zero = "(leaf %s - 0 memory 0)" % TYPES[type_of(cond)][2]
                self.lines.append("IR_JUMP_EQ %d %s %s" % (skip, ir_of(cond), zero))
            self.eval_line("(assign int %s (leaf int - 1 memory 0))" % target.leaf())
            self.lines.append("IR_JUMP %d" % end)
            self.lines.append("IR_LABEL %d 0" % skip)
            self.eval_line("(assign int %s (leaf int - 2 memory 0))" % target.leaf())
            self.lines.append("IR_LABEL %d 0" % end)
            env[id(target)] = 1 if taken else 2
            return
        # A counted loop: the test at the bottom jumps back while the
        # counter is below (or at most) the limit, in the counter's type.
        type_name = rng.choice(SMALL)
        size, signed, ir_type = TYPES[type_name]
        start = rng.randrange(-5, 5) if signed else rng.randrange(0, 5)
        count = rng.randrange(1, 12)
        counter = self.new_var(type_name, value=start)
        total = self.new_var("int", value=rng.randrange(-100, 100))
        step = self.new_var("int")
        limit_rel = rng.choice(["lt", "le", "ne"])
        limit = start + count if limit_rel != "le" else start + count - 1
        top = self.new_label()
        self.lines.append("IR_LABEL %d 0" % top)
        self.eval_line("(add_assign int %s %s)" % (total.leaf(), step.leaf()))
        self.eval_line("(postinc %s %s (leaf %s - 1 memory 0))" % (ir_type, counter.leaf(), ir_type))
        jump = {"lt": "LT", "le": "LE", "ne": "NE"}[limit_rel]
        self.lines.append("IR_JUMP_%s %d %s (leaf %s - %d memory 0)" % (jump, top, counter.leaf(), ir_type, limit))
        env[id(counter)] = wrap(start + count, type_name)
        env[id(total)] = wrap(total.value + count * step.value, "int")
        env[id(step)] = step.value


def build_case(rng, index, depth, statements):
    case = Case(rng, index, depth)
    env = {}
    body = []
    for _ in range(statements):
        case.lines = []
        # Variables made while building take their initial values first.
        case.statement(_Env(env, case))
        body += case.lines
    case.env = env
    lines = ['IR_HEADER 0 0x03 0 "cp8" "V4.9.10" "10 Feb 2011"', 'IR_FILE "case.c"']
    for var in case.globals:
        lines.append('IR_XREF obj"%s" 0 %d' % (var.name, TYPES[var.type][0]))
    for p, _ in case.pointers:
        lines.append('IR_XREF obj"%s" 0 2' % p)
    lines.append('IR_XDEF fn"t%d" 0x800 0' % index)
    lines.append('IR_FUNCTION_BEGIN fn"t%d" 0x800 0' % index)
    lines.append("IR_LINE_RANGE 1 2")
    if case.frame:
        lines.append("IR_FRAME_SIZE %d" % -case.frame)
    for k, var in enumerate(case.locals):
        var.keep = case.name("l%d" % k)
        lines.append('IR_XREF obj"%s" 0 %d' % (var.keep, TYPES[var.type][0]))
        ir_type = TYPES[var.type][2]
        lines.append('IR_EVAL (assign %s %s (leaf %s obj"%s" 0 memory 1))' % (ir_type, var.leaf(), ir_type, var.keep))
    lines += body
    for var in case.locals:
        ir_type = TYPES[var.type][2]
        lines.append('IR_EVAL (assign %s (leaf %s obj"%s" 0 memory 1) %s)' % (ir_type, ir_type, var.keep, var.leaf()))
    lines.append("IR_RETURN")
    lines.append("IR_FUNCTION_END")
    case.ir = "\n".join(lines) + "\n"
    case.tree = "\n  ".join(body)
    return case


class _Env(dict):
    """The environment of values: a variable not seen yet holds its
    initial value."""

    def __init__(self, store, case):
        super().__init__()
        self.store = store
        self.case = case

    def _init(self, key):
        if key not in self.store:
            for var in self.case.globals + self.case.locals:
                if id(var) == key:
                    self.store[key] = var.value
            for _, var in self.case.pointers:
                if id(var) == key:
                    self.store[key] = var.value

    def __getitem__(self, key):
        self._init(key)
        return self.store[key]

    def __setitem__(self, key, value):
        self.store[key] = value


def byte_string(value, type_name):
    size = TYPES[type_name][0]
    return (value & ((1 << (8 * size)) - 1)).to_bytes(size, "big")


def data_lines(case):
    out = []
    for var in case.globals + case.locals:
        name = var.name if var.kind != "local" else var.keep
        out.append("_%s:\tdc.b\t%s" % (name, ",".join(str(b) for b in byte_string(var.value, var.type))))
    for pointer, target in case.pointers:
        out.append("_%s:\tdc.w\t_%s" % (pointer, target.name))
    return out


def expected(case):
    result = []
    for var in case.globals + case.locals:
        name = var.name if var.kind != "local" else var.keep
        final = case.env.get(id(var), var.value)
        result.append((name, byte_string(final, var.type)))
    return result


def run(command, **kw):
    return subprocess.run(command, capture_output=True, text=True, **kw)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", required=True)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--cases", type=int, default=200)
    ap.add_argument("--depth", type=int, default=3)
    ap.add_argument("--statements", type=int, default=3)
    ap.add_argument("--work")
    ap.add_argument("--min-executed", type=float, default=0)
    ap.add_argument("--co8", action="store_true")
    ap.add_argument("--max-unplaced", type=float, default=0)
    ap.add_argument("-v", action="store_true")
    args = ap.parse_args()
    work = args.work or tempfile.mkdtemp(prefix="selcond")
    os.makedirs(work, exist_ok=True)
    rng = random.Random(args.seed)
    irasm, cg8, run8 = (os.path.join(args.bin, n) for n in ("irasm", "cg8", "run8"))

    cases, sources, failures, skipped, unplaced = [], [], 0, {}, []
    for index in range(args.cases):
        case = build_case(rng, index, rng.randint(1, args.depth), rng.randint(1, args.statements))
        base = os.path.join(work, "t%d" % index)
        with open(base + ".txt", "w") as f:
            f.write(case.ir)
        r = run([irasm, base + ".txt", "-o", base + ".ir"])
        if r.returncode != 0:
            print("case %d: irasm failed: %s\n  %s" % (index, r.stderr.strip(), case.tree))
            failures += 1
            continue
        generated = base + (".cg.s" if args.co8 else ".s")
        r = run([cg8] + ([] if args.co8 else ["-no"]) + ["-o", generated, base + ".ir"])
        if r.returncode != 0:
            text = (r.stdout + r.stderr).strip()
            if any(("PANIC! " + what) in text for what in UNPLACED):
                # Every evaluation order of an operand ran out of registers;
                # the same operand fails as an expression statement too.
                unplaced.append(index)
                print("case %d: no evaluation order fits the registers (%s)\n  %s" % (
                    index, text[text.find("PANIC!"):].strip(), case.tree))
                continue
            if "not built yet" in text:
                reason = text[text.find("PANIC!"):].strip()
                skipped[reason] = skipped.get(reason, 0) + 1
                if args.v:
                    print("case %d left out: %s" % (index, reason))
                continue
            print("case %d: cg8 failed: %s\n  %s" % (index, text, case.tree))
            failures += 1
            continue
        if args.co8:
            r = run([os.path.join(args.bin, "co8"), "-o", base + ".s", generated])
            if r.returncode != 0:
                print("case %d: co8 failed: %s\n  %s" % (index, (r.stdout + r.stderr).strip(), case.tree))
                failures += 1
                continue
        r = run([os.path.join(args.bin, "ca8"), "-i", SIM_DIR, "-o", base + ".o", base + ".s"])
        if r.returncode != 0:
            print("case %d: ca8 refused the code: %s\n  %s" % (index, (r.stdout + r.stderr).strip(), case.tree))
            failures += 1
            continue
        cases.append(case)
        sources.append(base + ".o")

    if cases:
        drive = ["\tswitch\t.text", "\txdef\t_main", "_main:"]
        for case in cases:
            drive += ["\txref\t_t%d" % case.index, "\tcall\t_t%d" % case.index]
        drive += ["\tclrw\tx", "\tret", "\tswitch\t.data"]
        dumps = []
        for case in cases:
            names = [v.name if v.kind != "local" else v.keep for v in case.globals + case.locals]
            drive += ["\txdef\t_%s" % n for n in names + [p for p, _ in case.pointers]]
            drive += data_lines(case)
            dumps += [(case, name, data) for name, data in expected(case)]
        drive_path = os.path.join(work, "drive.s")
        with open(drive_path, "w") as f:
            f.write("\n".join(drive) + "\n")
        command = [run8, drive_path] + sources + ["--steps", str(200000 + 40000 * len(cases))]
        for _, name, data in dumps:
            command += ["-d", "_%s:%d" % (name, len(data))]
        r = run(command)
        if r.returncode != 0:
            print("run8 failed: %s" % r.stderr.strip())
            return 1
        found = {}
        for line in r.stdout.splitlines():
            if line.startswith("_") and ":" in line:
                key, _, rest = line.partition(":")
                found[key[1:]] = bytes(int(b, 16) for b in rest.split())
        bad = set()
        for case, name, data in dumps:
            got = found.get(name)
            if got != data:
                failures += 1
                print("case %d: %s expected %s found %s" % (case.index, name, data.hex(),
                                                           got.hex() if got is not None else "nothing"))
                bad.add(case.index)
        for case in cases:
            if case.index in bad:
                print("case %d:\n  %s" % (case.index, case.tree))
    print("%d cases, %d executed, %d left out, %d without an evaluation order, %d failures" % (
        args.cases, len(cases), sum(skipped.values()), len(unplaced), failures))
    for reason, count in sorted(skipped.items()):
        print("  left out %d: %s" % (count, reason))
    if len(unplaced) * 100 > args.max_unplaced * args.cases:
        print("more than %g%% of the cases without an evaluation order" % args.max_unplaced)
        return 1
    if len(cases) * 100 < args.min_executed * args.cases:
        print("fewer than %g%% of the cases executed" % args.min_executed)
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
