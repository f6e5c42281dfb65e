#!/usr/bin/env python3
"""Execution tests of instruction selection: random expression statements.

usage: check_expressions.py --bin BIN [--seed N] [--cases N] [--depth N]
                            [--min-executed PERCENT] [--co8] [--work DIR] [-v]

Each case is one function of intermediate code (built with irasm) holding
an assignment or compound assignment whose value is a random tree over
globals, locals (frame slots), objects reached through pointers and array
elements (the first array and every second one after it through a pointer
variable holding its address), constants of the char and int types, casts
between them, the arithmetic, bit and shift operators, nested assignments,
post-increments and commas; deep trees need spills and every evaluation order. cg8 turns
each case into assembly; a driver calls every case function in turn on the
simulator (run8) and then reads every variable back. The expected values
come from the host model below of the trees' meaning on the 16-bit target
(int 16 bits, two's complement wrapping, unsigned int compared, divided
and shifted unsigned, char signed, division truncating toward zero),
never from our own output.

A case that cg8 stops with an internal error naming a part not built yet
is counted and left out (but fewer executed cases than --min-executed
percent fail the test). A case for which no evaluation order fits the
registers (the internal error "VOID") is listed; more of them than
--max-unplaced percent fail the test. Any other failure of cg8, and code
that the assembler refuses, fails the test. With --co8 the code goes through the
optimizer; without it cg8 runs with -no. A wrong
value names the case, its tree, the variable, the value expected and the
value found. Exit status 0 when all pass, 1 otherwise.
"""

import random
import sys

import case_runner

SKIPPED = 77  # ctest's SKIP_RETURN_CODE

TYPES = {"char": (1, True), "uchar": (1, False), "int": (2, True), "uint": (2, False)}
NARROW = ("char", "uchar")
WIDE = ("int", "uint")


def wrap(value, type_name):
    size, signed = TYPES[type_name]
    bits = 8 * size
    value &= (1 << bits) - 1
    if signed and value >> (bits - 1):
        value -= 1 << bits
    return value


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


class Var:
    def __init__(self, name, type_name, value, kind, offset=0):
        self.name = name
        self.type = type_name
        self.value = value
        self.kind = kind        # "global", "local", "pointee", "array"
        self.offset = offset    # locals: frame offset

    def leaf(self):
        if self.kind == "local":
            return "(leaf %s - %d local 1)" % (self.type, self.offset)
        return '(leaf %s obj"%s" 0 memory 1)' % (self.type, self.name)


class Case:
    """One statement, its variables and the model's values."""

    def __init__(self, rng, index, depth):
        self.rng = rng
        self.index = index
        self.depth = depth
        self.globals = []
        self.locals = []
        self.pointers = []      # (pointer name, target Var)
        self.arrays = []        # (name, type, values)
        self.array_pointers = []  # (pointer name, array name)
        self.frame = 0
        self.used = set()       # variables read or written by the tree: no fresh target may be one
        self.fresh = []         # variables only a nested assignment writes

    def name(self, n):
        return "c%d_%s" % (self.index, n)

    def value_of(self, type_name):
        size, signed = TYPES[type_name]
        edges = [0, 1, -1, 2, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF, 0x100, 0x1234, 0xFF00]
        v = self.rng.choice(edges) if self.rng.random() < 0.4 else self.rng.getrandbits(8 * size)
        return wrap(v, type_name)

    def new_var(self, type_name, kind=None):
        if kind is None:
            kind = "local" if self.rng.random() < 0.3 else "global"
        if kind == "local":
            self.frame += TYPES[type_name][0]
            var = Var(None, type_name, self.value_of(type_name), "local", -self.frame)
            self.locals.append(var)
        else:
            var = Var(self.name("v%d" % len(self.globals)), type_name, self.value_of(type_name), kind)
            self.globals.append(var)
        return var

    # -- expressions: (ir text, type, value) ------------------------------

    def cast(self, expr, type_name):
        text, t, v = expr
        if t == type_name:
            return expr
        return ("(cast %s %s)" % (type_name, text), type_name, wrap(v, type_name))

    def constant(self, type_name):
        v = self.value_of(type_name)
        return ("(leaf %s - %d memory 0)" % (type_name, v), type_name, v)

    def operand(self, type_name):
        r = self.rng.random()
        if r < 0.25:
            return self.constant(type_name)
        if r < 0.35 and type_name in WIDE:
            return self.pointee(type_name)
        if r < 0.45:
            return self.element(type_name)
        var = self.new_var(type_name)
        self.used.add(id(var))
        return (var.leaf(), type_name, var.value)

    def pointee(self, type_name):
        target = self.new_var(type_name, "pointee")
        pname = self.name("p%d" % len(self.pointers))
        self.pointers.append((pname, target))
        self.used.add(id(target))
        return ('(deref %s (leaf ptr(0) obj"%s" 0 memory 1))' % (type_name, pname), type_name, target.value)

    def element(self, type_name):
        size = TYPES[type_name][0]
        values = [self.value_of(type_name) for _ in range(4)]
        name = self.name("a%d" % len(self.arrays))
        self.arrays.append((name, type_name, values))
        index_var = self.new_var("uint", "global")
        self.used.add(id(index_var))
        index = index_var.value & 3
        index_text = "(and uint %s (leaf uint - 3 memory 0))" % index_var.leaf()
        if size == 2:
            index_text = "(shl uint %s (leaf int - 1 memory 0))" % index_text
        base = '(leaf ptr(0) obj"%s" 0 memory 0)' % name
        if len(self.arrays) % 2 == 1:
            # Every second array is reached through a pointer variable that
            # holds its address (p[i], not a[i]).
            pname = self.name("q%d" % len(self.array_pointers))
            self.array_pointers.append((pname, name))
            base = '(leaf ptr(0) obj"%s" 0 memory 1)' % pname
        address = '(add ptr(0) %s %s)' % (base, index_text)
        return ("(deref %s %s)" % (type_name, address), type_name, values[index])

    def expression(self, type_name, depth):
        rng = self.rng
        if depth <= 0 or rng.random() < 0.15:
            return self.operand(type_name)
        r = rng.random()
        if r < 0.40:
            ops = ["add", "sub", "and", "or", "xor", "mul"]
            op = rng.choice(ops)
            a = self.cast(self.expression(rng.choice(list(TYPES)), depth - 1), type_name)
            b = self.cast(self.expression(rng.choice(list(TYPES)), depth - 1), type_name)
            v = {"add": a[2] + b[2], "sub": a[2] - b[2], "and": a[2] & b[2], "or": a[2] | b[2],
                 "xor": a[2] ^ b[2], "mul": a[2] * b[2]}[op]
            return ("(%s %s %s %s)" % (op, type_name, a[0], b[0]), type_name, wrap(v, type_name))
        if r < 0.50 and type_name in WIDE:
            op = rng.choice(["div", "mod"])
            a = self.cast(self.expression(rng.choice(list(TYPES)), depth - 1), type_name)
            if rng.random() < 0.5:
                v = 0
                while v == 0:
                    v = self.value_of(type_name)
                b = ("(leaf %s - %d memory 0)" % (type_name, v), type_name, v)
            else:
                inner = self.cast(self.expression(rng.choice(list(TYPES)), depth - 1), type_name)
                b = ("(or %s %s (leaf %s - 1 memory 0))" % (type_name, inner[0], type_name), type_name,
                     wrap(inner[2] | 1, type_name))
            q = trunc_div(a[2], b[2])
            v = q if op == "div" else a[2] - q * b[2]
            return ("(%s %s %s %s)" % (op, type_name, a[0], b[0]), type_name, wrap(v, type_name))
        if r < 0.62:
            op = rng.choice(["shl", "shr"])
            a = self.cast(self.expression(rng.choice(list(TYPES)), depth - 1), type_name)
            bits = 8 * TYPES[type_name][0]
            if rng.random() < 0.7:
                # Never 0: the parser folds a shift by 0 away.
                n = rng.randrange(1, bits)
                b = ("(leaf int - %d memory 0)" % n, "int", n)
            else:
                inner = self.cast(self.expression("uchar", depth - 1), "uchar")
                n = inner[2] & (bits - 1)
                b = ("(and uchar %s (leaf uchar - %d memory 0))" % (inner[0], bits - 1), "uchar", n)
            if op == "shl":
                v = a[2] << n
            else:
                v = (a[2] & ((1 << bits) - 1)) >> n if not TYPES[type_name][1] else a[2] >> n
            return ("(%s %s %s %s)" % (op, type_name, a[0], b[0]), type_name, wrap(v, type_name))
        if r < 0.70:
            op = rng.choice(["neg", "compl"])
            a = self.cast(self.expression(type_name, depth - 1), type_name)
            v = -a[2] if op == "neg" else ~a[2]
            return ("(%s %s %s)" % (op, type_name, a[0]), type_name, wrap(v, type_name))
        if r < 0.78:
            return self.cast(self.expression(rng.choice(list(TYPES)), depth - 1), type_name)
        if r < 0.86:
            # A nested assignment to a variable nothing else reads.
            var = self.new_var(type_name)
            self.fresh.append(var)
            op = rng.choice(["assign", "add_assign", "sub_assign", "or_assign", "xor_assign", "and_assign"])
            e = self.cast(self.expression(rng.choice(list(TYPES)), depth - 1), type_name)
            old = var.value
            v = {"assign": e[2], "add_assign": old + e[2], "sub_assign": old - e[2], "or_assign": old | e[2],
                 "xor_assign": old ^ e[2], "and_assign": old & e[2]}[op]
            var.final = wrap(v, type_name)
            return ("(%s %s %s %s)" % (op, type_name, var.leaf(), e[0]), type_name, var.final)
        if r < 0.92:
            var = self.new_var(type_name)
            self.fresh.append(var)
            op = rng.choice(["postinc", "postdec"])
            step = 1 if rng.random() < 0.7 else rng.choice([2, 3, 7])
            old = var.value
            var.final = wrap(old + step if op == "postinc" else old - step, type_name)
            return ("(%s %s %s (leaf %s - %d memory 0))" % (op, type_name, var.leaf(), type_name, step),
                    type_name, old)
        a = self.expression(rng.choice(list(TYPES)), depth - 1)
        b = self.expression(type_name, depth - 1)
        return ("(comma %s %s %s)" % (type_name, a[0], b[0]), type_name, b[2])

    def statement(self):
        rng = self.rng
        type_name = rng.choice(list(TYPES))
        r = rng.random()
        if r < 0.2 and type_name in WIDE:
            dest = self.new_var(type_name, "pointee")
            pname = self.name("p%d" % len(self.pointers))
            self.pointers.append((pname, dest))
            dest_text = '(deref %s (leaf ptr(0) obj"%s" 0 memory 1))' % (type_name, pname)
        else:
            dest = self.new_var(type_name)
            dest_text = dest.leaf()
        ops = ["assign"] * 5 + ["add_assign", "sub_assign", "and_assign", "or_assign", "xor_assign", "mul_assign",
                                "shl_assign", "shr_assign", "postinc", "postdec"]
        if type_name in WIDE:
            ops += ["div_assign", "mod_assign"]
        op = rng.choice(ops)
        old = dest.value
        bits = 8 * TYPES[type_name][0]
        if op in ("postinc", "postdec"):
            step = 1 if rng.random() < 0.7 else rng.choice([2, 5])
            dest.final = wrap(old + step if op == "postinc" else old - step, type_name)
            return "(%s %s %s (leaf %s - %d memory 0))" % (op, type_name, dest_text, type_name, step)
        if op in ("shl_assign", "shr_assign"):
            n = rng.randrange(1, bits)
            v = old << n if op == "shl_assign" else (
                (old & ((1 << bits) - 1)) >> n if not TYPES[type_name][1] else old >> n)
            dest.final = wrap(v, type_name)
            return "(%s %s %s (leaf int - %d memory 0))" % (op, type_name, dest_text, n)
        if op in ("div_assign", "mod_assign"):
            d = 0
            while d == 0:
                d = self.value_of(type_name)
            q = trunc_div(old, d)
            dest.final = wrap(q if op == "div_assign" else old - q * d, type_name)
            return "(%s %s %s (leaf %s - %d memory 0))" % (op, type_name, dest_text, type_name, d)
        e = self.cast(self.expression(rng.choice(list(TYPES)), self.depth), type_name)
        v = {"assign": e[2], "add_assign": old + e[2], "sub_assign": old - e[2], "and_assign": old & e[2],
             "or_assign": old | e[2], "xor_assign": old ^ e[2], "mul_assign": old * e[2]}[op]
        dest.final = wrap(v, type_name)
        return "(%s %s %s %s)" % (op, type_name, dest_text, e[0])


def build_case(rng, index, depth):
    case = Case(rng, index, depth)
    tree = case.statement()
    case.tree = tree
    lines = ['IR_HEADER 0 0x03 0 "cp8" "V4.9.10" "10 Feb 2011"', 'IR_FILE "case.c"']
    names = [v.name for v in case.globals] + [p for p, _ in case.pointers] + [a for a, _, _ in case.arrays]
    names += [p for p, _ in case.array_pointers]
    for n in names:
        lines.append('IR_XREF obj"%s" 0 2' % n)
    lines.append('IR_XDEF fn"t%d" 0x800 0' % index)
    lines.append('IR_FUNCTION_BEGIN fn"t%d" 0x800 0' % index)
    lines.append("IR_LINE_RANGE 1 2")
    lines.append("IR_FRAME_SIZE %d" % -case.frame)
    # Locals get their values from globals that keep them, and give their
    # values back to the same globals afterwards.
    for k, var in enumerate(case.locals):
        var.keep = case.name("l%d" % k)
        lines.append('IR_XREF obj"%s" 0 2' % var.keep)
        lines.append('IR_EVAL (assign %s %s (leaf %s obj"%s" 0 memory 1))' % (var.type, var.leaf(), var.type, var.keep))
    lines.append("IR_EVAL " + tree)
    for var in case.locals:
        lines.append('IR_EVAL (assign %s (leaf %s obj"%s" 0 memory 1) %s)' % (var.type, var.type, var.keep, var.leaf()))
    lines.append("IR_RETURN")
    lines.append("IR_FUNCTION_END")
    case.ir = "\n".join(lines) + "\n"
    return case


def data_lines(case):
    out = []
    all_vars = case.globals + case.locals

    def word(var):
        name = var.name if var.kind != "local" else var.keep
        size = TYPES[var.type][0]
        return name, size, var.value & ((1 << (8 * size)) - 1)

    for var in all_vars:
        name, size, raw = word(var)
        out.append("_%s:\t%s\t%d" % (name, "dc.b" if size == 1 else "dc.w", raw))
    for pname, target in case.pointers:
        out.append("_%s:\tdc.w\t_%s" % (pname, target.name))
    for name, type_name, values in case.arrays:
        size = TYPES[type_name][0]
        mask = (1 << (8 * size)) - 1
        out.append("_%s:\t%s\t%s" % (name, "dc.b" if size == 1 else "dc.w", ",".join(str(v & mask) for v in values)))
    for pname, array in case.array_pointers:
        out.append("_%s:\tdc.w\t_%s" % (pname, array))
    return out


def expected_bytes(case):
    """(symbol, bytes expected) for every variable of the case."""
    result = []
    for var in case.globals + case.locals:
        name = var.name if var.kind != "local" else var.keep
        size = TYPES[var.type][0]
        final = getattr(var, "final", var.value) & ((1 << (8 * size)) - 1)
        result.append((name, final.to_bytes(size, "big"), var.type, getattr(var, "final", var.value)))
    return result


def names_of(case):
    names = [v.name if v.kind != "local" else v.keep for v in case.globals + case.locals]
    names += [p for p, _ in case.pointers] + [a for a, _, _ in case.arrays]
    names += [p for p, _ in case.array_pointers]
    return names


def expected_pairs(case):
    return [(name, data) for name, data, _, _ in expected_bytes(case)]


def main():
    ap = case_runner.argument_parser(cases=300)
    ap.add_argument("--depth", type=int, default=4)
    args = ap.parse_args()
    work = case_runner.work_folder(args, "selexpr")
    rng = random.Random(args.seed)
    cases = [case_runner.CompiledCase(build_case(rng, index, rng.randint(1, args.depth)), data_lines, names_of,
                                      expected_pairs) for index in range(args.cases)]
    out = case_runner.compile_cases(cases, args.bin, work, "t", args.co8, args.v)
    if any("move_by_table not built yet" in reason for reason in out.skipped):
        # Every move goes through the move tables: without them nothing runs.
        print("the move tables are not built: skipped")
        return SKIPPED
    if not case_runner.execute(out, args.bin, work, 20000):
        return 1
    return case_runner.summary(out, args.cases, args.min_executed, args.max_unplaced)


if __name__ == "__main__":
    sys.exit(main())
