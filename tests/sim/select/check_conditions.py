#!/usr/bin/env python3
"""Execution tests of conditions and branches: random conditions.

usage: check_conditions.py --bin BIN [--seed N] [--cases N] [--depth N]
                           [--min-executed PERCENT] [--co8] [--work DIR] [-v]

Each case is one function of intermediate code (built with irasm) holding
a few statements over random conditions: relations (< <= > >= == !=)
between operands of every integer type, of long and unsigned long, of
floats and of far pointers, against variables and against constants at and
around the type limits; == and != between one-bit operands (bit objects and
one-bit fields of char and int units); their values as operands of !, &&
and || (with increments of counters and calls of counting functions inside
them, so that short-circuit evaluation shows), as values assigned to
variables and to bits (=, |= and &=, also through ?: selecting 1 and 0), as
the test of ?:, and as the tests of conditional jumps (if/else and counted
loops). The operands are leaves, calls and small arithmetic trees over
globals, locals and pointees.

The callees are assembly functions of the driver: each returns its
argument (in A or X) exclusive-or a constant of its own, or the constant
alone without an argument, and counts its calls in a variable. Bit objects
live at fixed addresses, one byte per case from BIT_BASE.

cg8 turns each case into assembly; the shared runner (case_runner.py)
calls every case function in turn on the simulator (run8) and then reads
every variable back. The
expected values come from the host model below of C on the 16-bit target
(int 16 bits, two's complement wrapping; a relation compares its operands
in their common type, unsigned types unsigned; && and || evaluate their
right operand only when the left does not decide; floats compare as IEEE
singles), never from our own output.

A case that cg8 stops with an internal error naming a part not built yet
is counted and left out (fewer executed cases than --min-executed percent
fail the test). A case for which no evaluation order of an operand fits
the registers (the internal errors "VOID", "X ? Y", "X ? 0") is listed;
more of them than --max-unplaced percent fail the test. Any other failure
of cg8 or of the assembler fails the test. With --co8 the code goes through the optimizer; without it cg8 runs
with -no. Exit status 0 when all pass, 1 otherwise.
"""

import random
import struct
import sys

import case_runner

# name: (size, signed, IR type)
TYPES = {
    "char": (1, True, "char"), "uchar": (1, False, "uchar"), "int": (2, True, "int"), "uint": (2, False, "uint"),
    "long": (4, True, "long"), "ulong": (4, False, "ulong"), "fptr": (3, False, "ptr(0x3000)"),
    "float": (4, True, "float"),
}
SMALL = ("char", "uchar", "int", "uint")
ARITH = ("add", "sub", "and", "or", "xor", "mul")
RELATIONS = {"lt": lambda a, b: a < b, "le": lambda a, b: a <= b, "gt": lambda a, b: a > b,
             "ge": lambda a, b: a >= b, "eq": lambda a, b: a == b, "ne": lambda a, b: a != b}
# The jump record that jumps when the relation is false.
JUMP_WHEN_FALSE = {"lt": "GE", "le": "GT", "gt": "LE", "ge": "LT", "eq": "NE", "ne": "EQ"}
# Internal errors of a compare or statement for which no evaluation order
# fit the registers.
UNPLACED = ("VOID", "X ? Y", "X ? 0", "? X", ": X")

# The bytes of the cases' bit objects: at fixed addresses, since the test
# loader leaves bit relocations to a linker; below the stack's reach.
BIT_BASE = 0x1500
BIT_BYTES = 0x100

FLOAT_EDGES = (0.0, -0.0, 1.0, -1.0, 1.5, -2.25, 0.1, 100.0, -65536.5, 3.0e38, -3.0e38, 1.0e-38, float("inf"),
               float("-inf"))


def single(x):
    """x rounded to an IEEE single."""
    return struct.unpack(">f", struct.pack(">f", x))[0]


def wrap(value, type_name):
    if type_name == "float":
        return single(value)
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


class Bit:
    """A one-bit operand: bit n of a holder (a byte of bit objects, or the
    char or int unit of one-bit fields)."""

    def __init__(self, holder, n, value):
        self.holder, self.n, self.value = holder, n, value

    def leaf(self):
        h = self.holder
        if h.kind == "object":
            return '(leaf bits8(0,0) obj"%s_%d"[abs,bit] 0 memory 1)' % (h.name, self.n)
        unit = "bits8" if h.size == 1 else "bits16"
        return '(leaf %s(%d,1) obj"%s" 0 memory 1)' % (unit, self.n, h.name)


class BitHolder:
    def __init__(self, name, kind, size, address=None):
        self.name, self.kind, self.size, self.address = name, kind, size, address
        self.bits = []


class Callee:
    """An assembly function: returns its argument (or 0) exclusive-or mask
    in its type and counts its calls in a char variable."""

    def __init__(self, name, type_name, argument, mask, counter):
        self.name, self.type, self.argument, self.mask, self.counter = name, type_name, argument, mask, counter

    def code(self):
        lines = ["_%s:" % self.name]
        if TYPES[self.type][0] == 1:
            lines.append("\tld\ta,#%d" % self.mask if not self.argument else "\txor\ta,#%d" % self.mask)
        elif not self.argument:
            lines.append("\tldw\tx,#%d" % self.mask)
        else:
            lines += ["\tld\ta,xl", "\txor\ta,#%d" % (self.mask & 0xFF), "\tld\txl,a", "\tld\ta,xh",
                      "\txor\ta,#%d" % (self.mask >> 8), "\tld\txh,a"]
        lines += ["\tinc\t_%s" % self.counter.name, "\tret"]
        return lines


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
    if kind in ("rel", "not", "and", "or", "brel"):
        return "int"
    if kind in ("var", "deref"):
        return node[1].type
    if kind == "bit":
        return "bit"
    return node[1]


def ir_of(node):
    kind = node[0]
    if kind == "var":
        return node[1].leaf()
    if kind == "deref":
        var, pointer = node[1], node[2]
        return '(deref %s (leaf ptr(0) obj"%s" 0 memory 1))' % (TYPES[var.type][2], pointer)
    if kind == "const":
        if node[1] == "float":
            if node[2] == 0 and str(node[2])[0] != "-":
                return "(leaf int - 0 memory 0)"
            return "(leaf float@0x8000 @%d 0 memory 1)" % node[3]
        return "(leaf %s - %d memory 0)" % (TYPES[node[1]][2], node[2])
    if kind == "bit":
        return node[1].leaf()
    if kind == "brel":
        return "(%s int %s %s)" % (node[1], node[2][1].leaf(), node[3][1].leaf())
    if kind == "call":
        callee = node[2]
        function = '(leaf ptr(0x0800)@0x0800 fn"%s" 0 memory 1)' % callee.name
        if node[3] is None:
            return "(call_noargs %s %s)" % (TYPES[node[1]][2], function)
        return "(call %s %s %s)" % (TYPES[node[1]][2], function, ir_of(node[3]))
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
    if kind in ("var", "deref", "bit"):
        return env[id(node[1])]
    if kind == "const":
        return node[2]
    if kind == "brel":
        return 1 if RELATIONS[node[1]](env[id(node[2][1])], env[id(node[3][1])]) else 0
    if kind == "call":
        callee = node[2]
        argument = evaluate(node[3], env) if node[3] is not None else 0
        env[id(callee.counter)] = wrap(env[id(callee.counter)] + 1, "uchar")
        return wrap(argument ^ callee.mask, node[1])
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
        self.callees, self.pool, self.bit_holders = [], [], []
        self.frame = 0
        self.lines = []
        self.label = 1

    def name(self, n):
        return "c%d_%s" % (self.index, n)

    def new_label(self):
        self.label += 2
        return self.label

    def value_of(self, type_name):
        if type_name == "float":
            if self.rng.random() < 0.6:
                return single(self.rng.choice(FLOAT_EDGES))
            return single(self.rng.uniform(-1000, 1000))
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

    def constant(self, type_name, value=None):
        value = self.value_of(type_name) if value is None else value
        if type_name == "float":
            # As the parser writes a float constant: already a single.
            value = single(value)
            # A float constant lives in the constant pool under a label.
            label = 2000 + 2 * len(self.pool)
            self.pool.append((label, value))
            return ("const", "float", value, label)
        return ("const", type_name, value)

    def bit(self):
        """A one-bit operand: a new bit of one of the case's holders, or one
        already made."""
        rng = self.rng
        made = [b for h in self.bit_holders for b in h.bits]
        if made and rng.random() < 0.4:
            return ("bit", rng.choice(made))
        kind = rng.choice(["object", "char", "int"])
        holder = next((h for h in self.bit_holders if h.kind == kind), None)
        if holder is None:
            size = 2 if kind == "int" else 1
            address = BIT_BASE + self.index if kind == "object" else None
            holder = BitHolder(self.name("b" if kind == "object" else "u%s" % kind), kind, size, address)
            self.bit_holders.append(holder)
        free = [n for n in range(8 * holder.size) if n not in [b.n for b in holder.bits]]
        if not free:
            return ("bit", rng.choice(holder.bits))
        bit = Bit(holder, rng.choice(free), rng.randrange(2))
        holder.bits.append(bit)
        return ("bit", bit)

    def call(self, type_name, depth):
        counter = self.new_var("uchar", local=False, value=self.rng.randrange(200))
        argument = depth > 0 and self.rng.random() < 0.6
        mask = self.rng.randrange(1 << (8 * TYPES[type_name][0]))
        callee = Callee(self.name("f%d" % len(self.callees)), type_name, argument, mask, counter)
        self.callees.append(callee)
        return ("call", type_name, callee, self.operand(type_name, depth - 1) if argument else None)

    def operand(self, type_name, depth):
        rng = self.rng
        r = rng.random()
        if type_name not in SMALL:
            return self.constant(type_name) if r < 0.35 else ("var", self.new_var(type_name))
        if r < 0.08:
            return self.call(type_name, depth)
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
        if rng.random() < 0.1:
            return ("brel", rng.choice(["eq", "ne"]), self.bit(), self.bit())
        type_name = rng.choice(list(TYPES) + list(SMALL))
        a = self.operand(type_name, depth)
        if rng.random() < 0.45:
            # Around the limits of the type, where constants are adjusted.
            if type_name == "float":
                b = self.constant("float", rng.choice(FLOAT_EDGES))
            else:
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
            if r < 0.03:
                # A bit as a condition.
                return self.bit()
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
        if r < 0.15:
            self.bit_statement(env)
            return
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
                zero_type = type_of(cond)
                zero = "(leaf %s - 0 memory 0)" % ("int" if zero_type in ("bit", "float") else TYPES[zero_type][2])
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

    def bit_statement(self, env):
        """b = c, b |= c, b &= c for a bit b (and |= for a char or int);
        c a condition, perhaps as c ? 1 : 0 or c ? 0 : 1."""
        rng = self.rng
        op = rng.choice(["assign", "or_assign", "and_assign"])
        cond = self.condition(self.depth)
        if cond[0] not in ("rel", "not", "and", "or", "brel"):
            # A value stored into a one-bit field keeps its low bit: made a
            # test, it is a condition.
            cond = ("not", ("not", cond))
        value = evaluate(cond, env)
        text = ir_of(cond)
        if rng.random() < 0.3:
            inverted = rng.random() < 0.5
            text = "(cond int %s (leaf int - %d memory 0) (leaf int - %d memory 0))" % (
                text, 0 if inverted else 1, 1 if inverted else 0)
            value = 1 - value if inverted else value
        if op == "or_assign" and rng.random() < 0.3:
            type_name = rng.choice(SMALL)
            target = self.new_var(type_name, local=False)
            old = env[id(target)]
            env[id(target)] = wrap(old | value, type_name)
            self.eval_line("(or_assign %s %s %s)" % (TYPES[type_name][2], target.leaf(), text))
            return
        bit = self.bit()[1]
        type_text = bit.leaf().split()[1]
        old = env[id(bit)]
        env[id(bit)] = {"assign": value, "or_assign": old | value, "and_assign": old & value}[op]
        self.eval_line("(%s %s %s %s)" % (op, type_text, bit.leaf(), text))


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
    for callee in case.callees:
        lines.append('IR_XREF fn"%s" 0x0800 0' % callee.name)
    for holder in case.bit_holders:
        holder.noise = rng.getrandbits(8 * holder.size)
        if holder.kind != "object":
            lines.append('IR_XREF obj"%s" 0 %d' % (holder.name, holder.size))
            continue
        lines.append('IR_EQUATE 0 obj"%s"[abs] %d' % (holder.name, holder.address))
        for bit in holder.bits:
            lines.append('IR_EQUATE 0 obj"%s_%d"[abs,bit] %d' % (holder.name, bit.n, 8 * holder.address + bit.n))
    lines.append('IR_XDEF fn"t%d" 0x800 0' % index)
    lines.append('IR_FUNCTION_BEGIN fn"t%d" 0x800 0' % index)
    lines.append("IR_LINE_RANGE 1 2")
    if case.frame:
        lines.append("IR_FRAME_SIZE %d" % -case.frame)
    for holder in case.bit_holders:
        if holder.kind == "object":
            # No data lies at a fixed address: the case sets its byte.
            lines.append('IR_EVAL (assign uchar (leaf uchar obj"%s"[abs] 0 memory 1) (leaf uchar - %d memory 0))' % (
                holder.name, holder_bytes(holder, {})[0]))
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
    for label, value in case.pool:
        lines += ["IR_POOL_LABEL 0 0x0000 @%d" % label, "IR_FLOAT_ITEM 4 %r" % value, "IR_DATA_END"]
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
            for holder in self.case.bit_holders:
                for bit in holder.bits:
                    if id(bit) == key:
                        self.store[key] = bit.value

    def __getitem__(self, key):
        self._init(key)
        return self.store[key]

    def __setitem__(self, key, value):
        self.store[key] = value


def byte_string(value, type_name):
    if type_name == "float":
        return struct.pack(">f", value)
    size = TYPES[type_name][0]
    return (value & ((1 << (8 * size)) - 1)).to_bytes(size, "big")


def data_lines(case):
    out = []
    for var in case.globals + case.locals:
        name = var.name if var.kind != "local" else var.keep
        out.append("_%s:\tdc.b\t%s" % (name, ",".join(str(b) for b in byte_string(var.value, var.type))))
    for pointer, target in case.pointers:
        out.append("_%s:\tdc.w\t_%s" % (pointer, target.name))
    for holder in case.bit_holders:
        if holder.kind != "object":
            out.append("_%s:\tdc.b\t%s" % (holder.name, ",".join(str(b) for b in holder_bytes(holder, {}))))
    if case.callees:
        out.append("\tswitch\t.text")
        for callee in case.callees:
            out += callee.code()
        out.append("\tswitch\t.data")
    return out


def holder_bytes(holder, env):
    """A bit holder's bytes: its noise with each bit's value (from env, else
    the initial one)."""
    value = holder.noise
    for bit in holder.bits:
        value = (value & ~(1 << bit.n)) | (env.get(id(bit), bit.value) << bit.n)
    return value.to_bytes(holder.size, "big")


def expected(case):
    result = []
    for var in case.globals + case.locals:
        name = var.name if var.kind != "local" else var.keep
        final = case.env.get(id(var), var.value)
        result.append((name, byte_string(final, var.type)))
    for holder in case.bit_holders:
        name = "0x%04x" % holder.address if holder.kind == "object" else holder.name
        result.append((name, holder_bytes(holder, case.env)))
    return result


def names_of(case):
    names = [v.name if v.kind != "local" else v.keep for v in case.globals + case.locals]
    return names + [p for p, _ in case.pointers] + [c.name for c in case.callees] + [
        holder.name for holder in case.bit_holders if holder.kind != "object"]


def main():
    ap = case_runner.argument_parser(cases=200)
    ap.add_argument("--depth", type=int, default=3)
    ap.add_argument("--statements", type=int, default=3)
    args = ap.parse_args()
    if args.cases > BIT_BYTES:
        sys.exit("at most %d cases: each has a byte of bit objects" % BIT_BYTES)
    work = case_runner.work_folder(args, "selcond")
    rng = random.Random(args.seed)
    cases = [case_runner.CompiledCase(build_case(rng, index, rng.randint(1, args.depth),
                                                 rng.randint(1, args.statements)), data_lines, names_of, expected)
             for index in range(args.cases)]
    out = case_runner.compile_cases(cases, args.bin, work, "t", args.co8, args.v, UNPLACED)
    if not case_runner.execute(out, args.bin, work, 60000):
        return 1
    return case_runner.summary(out, args.cases, args.min_executed, args.max_unplaced)


if __name__ == "__main__":
    sys.exit(main())
