#!/usr/bin/env python3
"""Execution tests of bit-field code: loads, stores, compound updates.

usage: check_bitfields.py --bin BIN [--seed N] [--cases N] [--co8] [--work DIR]
                          [--min-executed PERCENT] [--max-unplaced PERCENT] [-v]

Each case is one function of intermediate code (built with irasm) holding
one statement on a bit-field of a char, int or long unit (with --spaces
also in far memory, behind a far pointer or in eeprom, and the test
whether a field equals a constant): a load into a
variable (alone or in a sum), a store of a constant or of a variable's
value, "+=", "-=", and-, or- and xor-assign of a constant, the complement,
a post-increment or post-decrement whose old value is kept, the test
whether the field equals a field of the same width in another unit. The unit lies
in a global, a frame slot, behind a pointer, or as a member behind a
pointer plus an offset; offsets and widths cover the edges (offset 0, a
field that ends at the unit's top bit, one bit, a field that crosses a
byte, the whole unit) and random ones. cg8 turns each case into assembly;
a driver calls every case on the simulator (run8), and the unit's bytes
and the variables are read back and compared with a host model: units
are stored most significant byte first, bit 0 is the unit's lowest bit,
fields are unsigned, a store keeps every bit outside the field, and a
value stored into a field keeps its low `width` bits.

A case that cg8 stops with an internal error naming a part not built yet
is counted and left out (fewer executed cases than --min-executed percent
fail the test). A case for which no evaluation order fits the registers
(the internal error "VOID") is listed; more of them than --max-unplaced
percent fail the test. Any other failure of cg8 or of the assembler, and
any wrong value, fails the test. Exit status 0 when all pass, 1 otherwise.
"""

import random
import sys

import case_runner

UNIT_TYPE = {8: "bits8", 16: "bits16", 32: "bits32"}
PLAIN = {8: "uchar", 16: "uint", 32: "ulong"}
SIZE = {"uchar": 1, "uint": 2, "ulong": 4}
OPERATIONS = ["load", "load_sum", "store_const", "store_var", "add_assign", "sub_assign", "and_assign",
              "or_assign", "xor_assign", "compl_self", "postinc", "postdec", "compare_fields"]
PLACES = ["global", "local", "pointer", "member"]
# With --spaces: units in far memory, behind a far pointer and in eeprom,
# and the equality compare of a field with a constant.
SPACE_PLACES = ["far", "far_pointer", "eeprom"]
FAR_SPACE = "0x3000"
EEPROM_SPACE = "0x0080"


def field_shape(rng, unit):
    """(offset, width): the edges first, then random ones."""
    r = rng.random()
    if r < 0.12:
        width = 1
        offset = rng.choice([0, unit - 1, 7 % unit, rng.randrange(unit)])
    elif r < 0.22:
        width = rng.randrange(1, unit + 1)
        offset = unit - width               # ends at the top bit
    elif r < 0.30:
        width = rng.randrange(1, unit + 1)
        offset = 0
    elif r < 0.40 and unit > 8:
        offset = rng.randrange(1, 8)
        width = rng.randrange(9 - offset, min(unit - offset, 16) + 1)  # crosses a byte
    elif r < 0.44:
        offset, width = 0, unit
    else:
        width = rng.randrange(1, unit + 1)
        offset = rng.randrange(0, unit - width + 1)
    return offset, width


def value_of(rng, bits):
    edges = [0, 1, (1 << bits) - 1, 1 << (bits - 1), 0x55555555 & ((1 << bits) - 1)]
    return rng.choice(edges) if rng.random() < 0.3 else rng.getrandbits(bits)


class Case:
    def __init__(self, rng, index, spaces=False):
        self.index = index
        self.unit = rng.choice([8, 8, 16, 16, 32])
        self.offset, self.width = field_shape(rng, self.unit)
        self.place = rng.choice(PLACES + (SPACE_PLACES if spaces else []))
        self.op = rng.choice(OPERATIONS + (["compare"] * 2 if spaces else []))
        if self.op in ("compare", "compare_fields") and self.unit == 32:
            self.op = "load"
        if self.op in ("add_assign", "sub_assign", "postinc", "postdec") and self.unit == 32:
            self.op = rng.choice(["store_const", "or_assign", "load"])
        self.unit_value = value_of(rng, self.unit)
        self.ones = (1 << self.width) - 1
        self.mask = self.ones << self.offset
        self.variables = []     # (name, type, initial value, final value)
        self.build(rng)

    def name(self, what):
        return "b%d_%s" % (self.index, what)

    def field_type(self):
        return "%s(%d,%d)" % (UNIT_TYPE[self.unit], self.offset, self.width)

    def field(self):
        return (self.unit_value >> self.offset) & self.ones

    def with_field(self, value):
        return (self.unit_value & ~self.mask) | ((value & self.ones) << self.offset)

    def load_type(self, rng):
        """The type a field's value is read into, as the parser writes it."""
        if self.unit == 8:
            return rng.choice(["uchar", "uint"])
        if self.unit == 16:
            return "uint" if self.width > 8 or rng.random() < 0.6 else "uchar"
        return "ulong" if self.width > 16 else "uint"

    def build(self, rng):
        ft = self.field_type()
        unit_plain = PLAIN[self.unit]
        if self.place == "local":
            self.frame = SIZE[unit_plain]
            self.field_text = "(leaf %s - %d local 1)" % (ft, -self.frame)
            self.unit_text = "(leaf %s - %d local 1)" % (unit_plain, -self.frame)
        elif self.place == "pointer":
            self.frame = 0
            self.field_text = '(deref %s (leaf ptr(0) obj"%s" 0 memory 1))' % (ft, self.name("p"))
        elif self.place == "member":
            self.frame = 0
            self.field_text = ('(deref %s (add ptr(0) (leaf ptr(0) obj"%s" 0 memory 1) (leaf int - 2 memory 0)))'
                               % (ft, self.name("p")))
        elif self.place == "far":
            self.frame = 0
            self.field_text = '(deref %s (leaf ptr(%s)@%s obj"%s"[far] 0 memory 0))' % (
                ft, FAR_SPACE, FAR_SPACE, self.name("u"))
        elif self.place == "far_pointer":
            self.frame = 0
            self.field_text = '(deref %s (leaf ptr(%s) obj"%s" 0 memory 1))' % (ft, FAR_SPACE, self.name("p"))
        elif self.place == "eeprom":
            self.frame = 0
            self.field_text = '(deref %s (leaf ptr(%s)@%s obj"%s" 0 memory 0))' % (
                ft, EEPROM_SPACE, EEPROM_SPACE, self.name("u"))
        else:
            self.frame = 0
            self.field_text = '(leaf %s obj"%s" 0 memory 1)' % (ft, self.name("u"))
        old = self.field()
        self.body = None
        final_unit = self.unit_value
        op = self.op
        if op in ("load", "load_sum"):
            t = self.load_type(rng)
            if op == "load_sum" and t == "ulong":
                op = self.op = "load"
            bits = 8 * SIZE[t]
            if op == "load":
                tree = "(assign %s (leaf %s obj\"%s\" 0 memory 1) %s)" % (t, t, self.name("r"), self.field_text)
                result = old
            else:
                k = rng.randrange(1, 300)
                tree = ("(assign %s (leaf %s obj\"%s\" 0 memory 1) (add %s %s (leaf int - %d memory 0)))"
                        % (t, t, self.name("r"), t, self.field_text, k))
                result = old + k
            self.variables.append((self.name("r"), t, 0x5A5A5A5A & ((1 << bits) - 1), result & ((1 << bits) - 1)))
        elif op == "store_const":
            c = value_of(rng, min(self.width + rng.choice([0, 0, 0, 1, 4]), 16 if self.unit < 32 else 31))
            tree = "(assign %s %s (leaf int - %d memory 0))" % (ft, self.field_text, c)
            final_unit = self.with_field(c)
        elif op == "store_var":
            t = {8: "uchar", 16: "uint", 32: "ulong" if self.width > 16 else "uint"}[self.unit]
            if self.unit == 8 and rng.random() < 0.3:
                t = "uint"
            bits = 8 * SIZE[t]
            v = value_of(rng, bits)
            tree = "(assign %s %s (leaf %s obj\"%s\" 0 memory 1))" % (ft, self.field_text, t, self.name("v"))
            self.variables.append((self.name("v"), t, v, v))
            final_unit = self.with_field(v)
        elif op in ("add_assign", "sub_assign"):
            k = rng.choice([1, 1, 2, 3, rng.randrange(1, 1 << min(self.width, 12)), -1])
            # The parser writes "+=" on a char unit's field in unsigned char.
            t = "uchar" if self.unit == 8 else ft
            tree = "(%s %s %s (leaf int - %d memory 0))" % (op, t, self.field_text, k)
            final_unit = self.with_field(old + k if op == "add_assign" else old - k)
        elif op in ("and_assign", "or_assign", "xor_assign"):
            k = value_of(rng, self.width)
            tree = "(%s %s %s (leaf int - %d memory 0))" % (op, ft, self.field_text, k)
            final_unit = self.with_field({"and_assign": old & k, "or_assign": old | k, "xor_assign": old ^ k}[op])
        elif op == "compare":
            # if (field == c) r = 1: c the field's value half of the time.
            c = old if rng.random() < 0.5 else value_of(rng, min(self.width + 1, 16))
            tree = None
            self.body = ["IR_JUMP_NE 1 %s (leaf int - %d memory 0)" % (self.field_text, c),
                         'IR_EVAL (assign uchar (leaf uchar obj"%s" 0 memory 1) (leaf char - 1 memory 0))'
                         % self.name("r"),
                         "IR_LABEL 1 0"]
            self.variables.append((self.name("r"), "uchar", 0, 1 if c == old else 0))
        elif op == "compare_fields":
            # if (field == other) r = 1: the other field, of the same width,
            # in a global unit of its own, within one byte most of the time.
            unit2 = 8 if self.width <= 8 and rng.random() < 0.5 else 16
            if self.width <= 8 and rng.random() < 0.7:
                byte = rng.randrange(unit2 // 8)
                offset2 = 8 * byte + rng.randrange(8 - self.width + 1)
            else:
                offset2 = rng.randrange(unit2 - self.width + 1)
            other = old if rng.random() < 0.5 else value_of(rng, self.width)
            unit2_value = value_of(rng, unit2) & ~(self.ones << offset2) | other << offset2
            other_type = "%s(%d,%d)" % (UNIT_TYPE[unit2], offset2, self.width)
            tree = None
            self.body = ['IR_JUMP_NE 1 %s (leaf %s obj"%s" 0 memory 1)' % (self.field_text, other_type, self.name("w")),
                         'IR_EVAL (assign uchar (leaf uchar obj"%s" 0 memory 1) (leaf char - 1 memory 0))'
                         % self.name("r"),
                         "IR_LABEL 1 0"]
            self.variables.append((self.name("w"), PLAIN[unit2], unit2_value, unit2_value))
            self.variables.append((self.name("r"), "uchar", 0, 1 if other == old else 0))
        elif op == "compl_self":
            tree = "(compl_self %s %s)" % (ft, self.field_text)
            final_unit = self.with_field(~old)
        else:
            step = 1
            t = "uchar" if self.unit == 8 else "uint"
            tree = ("(assign uint (leaf uint obj\"%s\" 0 memory 1) (%s %s %s (leaf int - %d memory 0)))"
                    % (self.name("r"), op, t, self.field_text, step))
            self.variables.append((self.name("r"), "uint", 0x5A5A, old))
            final_unit = self.with_field(old + step if op == "postinc" else old - step)
        self.tree = tree
        self.final_unit = final_unit

    @property
    def ir(self):
        lines = ['IR_HEADER 0 0x03 0 "cp8" "V4.9.10" "10 Feb 2011"']
        if self.place == "eeprom":
            lines.append('IR_SPACE_DECL "eeprom"')
        lines.append('IR_FILE "case.c"')
        for n in [v[0] for v in self.variables] + (
                [self.name("p")] if self.place in ("pointer", "member", "far_pointer") else []):
            lines.append('IR_XREF obj"%s" 0 2' % n)
        if self.place == "far":
            lines.append('IR_XREF obj"%s"[far] %s 0' % (self.name("u"), FAR_SPACE))
        elif self.place == "eeprom":
            lines.append('IR_XREF obj"%s" %s 0' % (self.name("u"), EEPROM_SPACE))
        else:
            lines.append('IR_XREF obj"%s" 0 2' % self.name("u"))
        lines.append('IR_XDEF fn"t%d" 0x800 0' % self.index)
        lines.append('IR_FUNCTION_BEGIN fn"t%d" 0x800 0' % self.index)
        lines.append("IR_LINE_RANGE 1 2")
        lines.append("IR_FRAME_SIZE %d" % -self.frame)
        unit_plain = PLAIN[self.unit]
        if self.place == "local":
            lines.append('IR_EVAL (assign %s %s (leaf %s obj"%s" 0 memory 1))'
                         % (unit_plain, self.unit_text, unit_plain, self.name("u")))
        lines += self.body or ["IR_EVAL " + self.tree]
        if self.place == "local":
            lines.append('IR_EVAL (assign %s (leaf %s obj"%s" 0 memory 1) %s)'
                         % (unit_plain, unit_plain, self.name("u"), self.unit_text))
        lines.append("IR_RETURN")
        lines.append("IR_FUNCTION_END")
        return "\n".join(lines) + "\n"

    def data(self):
        out = []
        unit_bytes = self.unit // 8
        unit_data = ",".join(str(b) for b in self.unit_value.to_bytes(unit_bytes, "big"))
        if self.place == "member":
            out.append("_%s:\tdc.b\t$A5,$C3,%s,$96" % (self.name("u"), unit_data))
            out.append("_%s:\tdc.w\t_%s" % (self.name("p"), self.name("u")))
        else:
            if self.place == "far":
                # A far object's name has its own prefix.
                out += ["\txdef\tf_%s" % self.name("u"), "f_%s:" % self.name("u")]
            out.append("_%s:\tdc.b\t%s,$96" % (self.name("u"), unit_data))
            if self.place == "pointer":
                out.append("_%s:\tdc.w\t_%s" % (self.name("p"), self.name("u")))
            elif self.place == "far_pointer":
                out.append("_%s:\tdc.b\tpage(_%s),high(_%s),low(_%s)" % ((self.name("p"),) + (self.name("u"),) * 3))
        for name, t, value, _ in self.variables:
            size = SIZE[t]
            out.append("_%s:\tdc.b\t%s" % (name, ",".join(str(b) for b in value.to_bytes(size, "big"))))
        return out

    def symbols(self):
        names = [name for name, _ in self.expected()]
        if self.place in ("pointer", "member", "far_pointer"):
            names.append(self.name("p"))
        return names

    def expected(self):
        """(symbol, expected bytes): the unit with its neighbours, the variables."""
        unit_bytes = self.final_unit.to_bytes(self.unit // 8, "big")
        if self.place == "member":
            result = [(self.name("u"), bytes([0xA5, 0xC3]) + unit_bytes + bytes([0x96]))]
        else:
            result = [(self.name("u"), unit_bytes + bytes([0x96]))]
        for name, t, _, final in self.variables:
            result.append((name, final.to_bytes(SIZE[t], "big")))
        return result

    def describe(self):
        return "%s %s offset %d width %d in %s, unit %0*x: %s" % (
            self.op, UNIT_TYPE[self.unit], self.offset, self.width, self.place, self.unit // 4, self.unit_value,
            self.tree)


def main():
    ap = case_runner.argument_parser(cases=300)
    ap.add_argument("--spaces", action="store_true", help="far, far-pointer and eeprom units, and compares")
    args = ap.parse_args()
    work = case_runner.work_folder(args, "bitfields")
    rng = random.Random(args.seed)
    cases = [Case(rng, index, args.spaces) for index in range(args.cases)]
    out = case_runner.compile_cases(cases, args.bin, work, "b", args.co8, args.v)
    if not case_runner.execute(out, args.bin, work, 5000):
        return 1
    return case_runner.summary(out, args.cases, args.min_executed, args.max_unplaced)


if __name__ == "__main__":
    sys.exit(main())
