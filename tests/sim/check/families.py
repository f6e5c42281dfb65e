"""The routine families of the run-time library checks: for each routine
its operands and results (as fields of the driver's machine state) and a
table of cases, with expected results from the reference model.

Field names: A, X, Y, CX, CY (3 bytes), L (c_lreg, 4 bytes), CC, and
"M<offset>:<size>" for bytes of mem, the RAM buffer of memory operands; a
result "CC/<mask>" compares only the flag bits of the mask (hexadecimal).
Inputs may be symbolic words ("mem+4"), assembled into the records.
"""

import random

import reference as ref

FIELDS = {"A": (0, 1), "X": (1, 2), "Y": (3, 2), "CX": (5, 3), "CY": (8, 3), "L": (11, 4), "CC": (15, 1)}
MEM = 16


def parse_field(text):
    """(offset, size, care mask) of a field name."""
    if text.startswith("M"):
        offset, size = text[1:].split(":")
        return MEM + int(offset), int(size), 0xFF
    if text.startswith("CC/"):
        offset, size = FIELDS["CC"]
        return offset, size, int(text[3:], 16)
    offset, size = FIELDS[text]
    return offset, size, 0xFF


class Spec:
    """A routine's operands: inputs and outputs are field names; clobbers
    names fields that the routine may change beyond its routine-table row
    and its outputs (c_lreg and mem are not in that table)."""

    def __init__(self, name, inputs, outputs, clobbers=()):
        self.name = name
        self.input_names = list(inputs)
        self.inputs = [parse_field(f)[:2] for f in inputs]
        parsed = [parse_field(f) for f in outputs]
        self.outputs = [p[:2] for p in parsed]
        self.output_masks = [p[2] for p in parsed]
        self.clobbers = [parse_field(f)[:2] for f in clobbers]

    def __lt__(self, other):
        return self.name < other.name


# Operands: edge values first, then seeded random ones.
EDGE8 = [0, 1, 2, 3, 0x7F, 0x80, 0x81, 0xFE, 0xFF, 0x10, 0x55, 0xAA]
EDGE16 = [0, 1, 2, 3, 7, 10, 0x7F, 0x80, 0xFF, 0x100, 0x1234, 0x7FFE, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF,
          0x4000, 0xC000, 0xFF00, 0x00FF, 0x5555, 0xAAAA, 0xFFF6]
EDGE32 = [0, 1, 2, 10, 0xFF, 0x100, 0xFFFF, 0x10000, 0x12345678, 0x7FFFFFFF, 0x80000000, 0x80000001,
          0xFFFFFFFF, 0xFFFFFFFE, 0xFFFF0000, 0x0000FFFF, 0x00FF00FF, 0x55555555, 0xAAAAAAAA, 0xFFFFFFF6,
          0x01000000, 0x00800000]


def operands(bits, edges, count, seed, nonzero=False):
    """Edge values and random ones (biased toward small magnitudes, which
    take other paths through the routines)."""
    rng = random.Random(seed)
    values = list(edges)
    while len(values) < len(edges) + count:
        width = rng.choice([bits, bits, bits // 2, bits // 4, 3])
        value = rng.getrandbits(width)
        if rng.random() < 0.5:
            value = -value & ((1 << bits) - 1)
        values.append(value)
    return [v for v in values if v or not nonzero]


def pairs(first, second, count, seed):
    """The cross product of the leading values, then random pairs."""
    rng = random.Random(seed)
    head = [(a, b) for a in first[:16] for b in second[:16]]
    return head + [(rng.choice(first), rng.choice(second)) for _ in range(count)]


def integer_family():
    s16, s8, s32 = (lambda v: ref.signed(v, 16)), (lambda v: ref.signed(v, 8)), (lambda v: ref.signed(v, 32))
    words = operands(16, EDGE16, 200, 1)
    divisors = operands(16, EDGE16, 200, 2, nonzero=True)
    bytes_ = operands(8, EDGE8, 60, 3)
    byte_divisors = operands(8, EDGE8, 60, 4, nonzero=True)
    w2 = pairs(words, words, 300, 5)
    div2 = pairs(words, divisors, 300, 6)
    div8 = pairs(words, byte_divisors, 300, 7)
    mul8 = pairs(words, bytes_, 300, 8)

    yield Spec("imul", ["X", "Y"], ["X"]), [((a, b), (a * b & 0xFFFF,)) for a, b in w2]
    idiv = []
    for a, b in div2:
        q, r = ref.trunc_div(s16(a), s16(b))
        idiv.append(((a, b), (ref.wrap(q, 16), ref.wrap(r, 16))))
    yield Spec("idiv", ["X", "Y"], ["X", "Y"]), idiv
    for name, register in (("sdivx", "X"), ("sdivy", "Y")):
        cases = []
        for a, b in div8:
            q, r = ref.trunc_div(s16(a), s8(b))
            cases.append(((a, b), (ref.wrap(q, 16), ref.wrap(r, 8))))
        yield Spec(name, [register, "A"], [register, "A"]), cases
    for name, register in (("smodx", "X"), ("smody", "Y")):
        cases = []
        for a, b in div8:
            q, r = ref.trunc_div(s16(a), s8(b))
            cases.append(((a, b), (ref.wrap(r, 16),)))
        yield Spec(name, [register, "A"], [register]), cases
    for name, register in (("cmulx", "X"), ("cmuly", "Y")):
        yield Spec(name, [register, "A"], ["L"]), [((a, b), (a * b,)) for a, b in mul8]
    yield Spec("umul", ["X", "Y"], ["L"]), [((a, b), (a * b,)) for a, b in w2]
    yield Spec("vmul", ["X", "Y"], ["L"]), [((a, b), (ref.wrap(s16(a) * s16(b), 32),)) for a, b in w2]
    del s32


FAMILIES = {
    "integer": integer_family,
}
