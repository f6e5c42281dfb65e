"""The routine families of the run-time library checks: for each routine
its operands and results (as fields of the driver's machine state) and a
table of cases, with expected results from the reference model.

Field names: A, X, Y, CX, CY (3 bytes), L (c_lreg, 4 bytes), CC,
"M<offset>:<size>" for bytes of mem, the RAM buffer of memory operands, and
S, a word that the caller pushes before the call (an input only); a result
"CC/<mask>" compares only the flag bits of the mask (hexadecimal).
Inputs may be symbolic words ("mem+4"), assembled into the records, or
FarConst operands, constants in flash beyond the first 64 Kbytes: as X or
Y their low 16 bits, as CX or CY their page byte (and two bytes of noise).
"""

import random

import reference as ref

FIELDS = {"A": (0, 1), "X": (1, 2), "Y": (3, 2), "CX": (5, 3), "CY": (8, 3), "L": (11, 4), "CC": (15, 1),
          "CX0": (5, 1), "CY0": (8, 1), "S": (32, 2)}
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


class FarConst:
    """A constant in far flash, an operand of the far routines."""

    def __init__(self, value, size=4):
        self.value = value
        self.size = size

    def __repr__(self):
        return "far 0x%x" % self.value


class FarRam:
    """A far pointer to mem (page 0): as X or Y the word, as CX or CY all
    three bytes (page, high, low)."""

    def __init__(self, address):
        self.address = address

    def __repr__(self):
        return "far " + self.address


def far_ram(rng):
    """c_x or c_y for the far address of mem: page 0 and two noise bytes."""
    return rng.getrandbits(16)


class Signature:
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
        self.stack_word = "S" in inputs

    def __lt__(self, other):
        return self.name < other.name


# Operands: edge values first, then seeded random ones.
EDGE8 = [0, 1, 2, 3, 0x7F, 0x80, 0x81, 0xFE, 0xFF, 0x10, 0x55, 0xAA]
EDGE16 = [0, 1, 2, 3, 7, 10, 0x7F, 0x80, 0xFF, 0x100, 0x1234, 0x7FFE, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF,
          0x4000, 0xC000, 0xFF00, 0x00FF, 0x5555, 0xAAAA, 0xFFF6]
EDGE32 = [0, 1, 2, 10, 0xFF, 0x100, 0xFFFF, 0x10000, 0x12345678, 0x7FFFFFFF, 0x80000000, 0x80000001,
          0xFFFFFFFF, 0xFFFFFFFE, 0xFFFF0000, 0x0000FFFF, 0x00FF00FF, 0x55555555, 0xAAAAAAAA, 0xFFFFFFF6,
          0x01000000, 0x00800000]


def s8(value):
    return ref.signed(value, 8)


def s16(value):
    return ref.signed(value, 16)


def s32(value):
    return ref.signed(value, 32)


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
    words = operands(16, EDGE16, 200, 1)
    divisors = operands(16, EDGE16, 200, 2, nonzero=True)
    bytes_ = operands(8, EDGE8, 60, 3)
    byte_divisors = operands(8, EDGE8, 60, 4, nonzero=True)
    w2 = pairs(words, words, 300, 5)
    div2 = pairs(words, divisors, 300, 6)
    div8 = pairs(words, byte_divisors, 300, 7)
    mul8 = pairs(words, bytes_, 300, 8)

    yield Signature("imul", ["X", "Y"], ["X"]), [((a, b), (a * b & 0xFFFF,)) for a, b in w2]
    idiv = []
    for a, b in div2:
        q, r = ref.trunc_div(s16(a), s16(b))
        idiv.append(((a, b), (ref.wrap(q, 16), ref.wrap(r, 16))))
    yield Signature("idiv", ["X", "Y"], ["X", "Y"]), idiv
    for name, register in (("sdivx", "X"), ("sdivy", "Y")):
        cases = []
        for a, b in div8:
            q, r = ref.trunc_div(s16(a), s8(b))
            cases.append(((a, b), (ref.wrap(q, 16), ref.wrap(r, 8))))
        yield Signature(name, [register, "A"], [register, "A"]), cases
    for name, register in (("smodx", "X"), ("smody", "Y")):
        cases = []
        for a, b in div8:
            q, r = ref.trunc_div(s16(a), s8(b))
            cases.append(((a, b), (ref.wrap(r, 16),)))
        yield Signature(name, [register, "A"], [register]), cases
    for name, register in (("cmulx", "X"), ("cmuly", "Y")):
        yield Signature(name, [register, "A"], ["L"]), [((a, b), (a * b,)) for a, b in mul8]
    yield Signature("umul", ["X", "Y"], ["L"]), [((a, b), (a * b,)) for a, b in w2]
    yield Signature("vmul", ["X", "Y"], ["L"]), [((a, b), (ref.wrap(s16(a) * s16(b), 32),)) for a, b in w2]


def subtract_flags(a, b, bits=32):
    """V N Z C as a subtraction a - b leaves them (CC bits 80 04 02 01)."""
    difference = ref.wrap(a - b, bits)
    top = 1 << (bits - 1)
    overflow = ((a ^ b) & (a ^ difference) & top) != 0
    return ((0x80 if overflow else 0) | (0x04 if difference & top else 0) | (0x02 if difference == 0 else 0)
            | (0x01 if a < b else 0))


FLAGS = "CC/87"
LONG_IN_MEM = ["X", "M4:4"]
AT_MEM = "mem+4"


def long_family():
    longs = operands(32, EDGE32, 120, 11)
    l2 = pairs(longs, longs, 150, 12)
    few = l2[:120]
    bytes_ = operands(8, EDGE8, 20, 13)
    lb = pairs(longs, bytes_, 150, 14)

    yield Signature("ltor", LONG_IN_MEM, ["L"]), [((AT_MEM, b), (b,)) for a, b in few]
    yield Signature("rtol", ["L", "X"], ["M4:4"]), [((a, AT_MEM), (a,)) for a, b in few]
    operations = {"add": lambda a, b: a + b, "sub": lambda a, b: a - b, "and": lambda a, b: a & b,
                  "or": lambda a, b: a | b, "xor": lambda a, b: a ^ b}
    for name, op in operations.items():
        cases = l2 if name in ("add", "sub") else few
        yield (Signature("l" + name, ["L"] + LONG_IN_MEM, ["L"]),
               [((a, AT_MEM, b), (ref.wrap(op(a, b), 32),)) for a, b in cases])
        yield (Signature("lg" + name, ["L"] + LONG_IN_MEM, ["M4:4"]),
               [((b, AT_MEM, a), (ref.wrap(op(a, b), 32),)) for a, b in cases])
    yield Signature("lneg", ["L"], ["L"]), [((a,), (ref.wrap(-a, 32),)) for a in longs]
    yield Signature("lgneg", LONG_IN_MEM, ["M4:4"]), [((AT_MEM, a), (ref.wrap(-a, 32),)) for a in longs]
    yield Signature("ladc", ["L", "A"], ["L"]), [((a, b), (ref.wrap(a + b, 32),)) for a, b in lb]
    yield Signature("lsbc", ["L", "A"], ["L"]), [((a, b), (ref.wrap(a - b, 32),)) for a, b in lb]
    yield Signature("lgadc", LONG_IN_MEM + ["A"], ["M4:4"]), [((AT_MEM, a, b), (ref.wrap(a + b, 32),)) for a, b in lb]
    yield Signature("lgsbc", LONG_IN_MEM + ["A"], ["M4:4"]), [((AT_MEM, a, b), (ref.wrap(a - b, 32),)) for a, b in lb]
    # Equal pairs and pairs that differ only low down matter for compares.
    close = [(a, a) for a in longs[:40]] + [(a, a ^ 1 << k) for a in longs[:20] for k in (0, 8, 16, 31)]
    # A borrow that leaves the top byte of the difference 0 (with overflow,
    # with a carry out) although the operands differ.
    close += [(0x01000000, 0x00FFFFFF), (0x80000000, 0x7FFFFFFF), (0, 0xFFFFFFFF), (0x12340000, 0x1233FFFF),
              (0x7F000000, 0x7EFFFF00)]
    yield Signature("lcmp", ["L"] + LONG_IN_MEM, [FLAGS]), [((a, AT_MEM, b), (subtract_flags(a, b),))
                                                        for a, b in l2 + close]
    yield Signature("lzmp", LONG_IN_MEM, [FLAGS]), [((AT_MEM, a), (subtract_flags(a, 0),)) for a in longs]
    yield Signature("lrzmp", ["L"], [FLAGS]), [((a,), (subtract_flags(a, 0),)) for a in longs]
    words = operands(16, EDGE16, 60, 15)
    rng = random.Random(16)
    yield (Signature("itol", ["X", "A"], ["L"]),
           [((rng.getrandbits(8) << 8 | w >> 8, w & 0xFF), (ref.wrap(ref.signed(w, 16), 32),)) for w in words])
    yield (Signature("uitol", ["X", "A"], ["L"]),
           [((rng.getrandbits(8) << 8 | w >> 8, w & 0xFF), (w,)) for w in words])
    for register in ("X", "Y"):
        yield (Signature("itol" + register.lower(), [register], ["L"]),
               [((w,), (ref.wrap(ref.signed(w, 16), 32),)) for w in words])
        yield Signature("uitol" + register.lower(), [register], ["L"]), [((w,), (w,)) for w in words]


def long_multiply_family():
    longs = operands(32, EDGE32, 150, 21)
    l2 = pairs(longs, longs, 400, 22)
    yield Signature("lmul", ["L"] + LONG_IN_MEM, ["L"]), [((a, AT_MEM, b), (ref.wrap(a * b, 32),)) for a, b in l2]
    yield Signature("lgmul", ["L"] + LONG_IN_MEM, ["M4:4"]), [((b, AT_MEM, a), (ref.wrap(a * b, 32),))
                                                         for a, b in l2[:300]]
    bytes_ = operands(8, EDGE8, 40, 23)
    yield (Signature("smul", ["L", "A"], ["L"]),
           [((a, b), (ref.wrap(a * b, 32),)) for a, b in pairs(longs, bytes_, 300, 24)])
    counts = list(range(0, 34)) + [40, 63, 64, 127, 128, 200, 255]
    shifts = [(a, n) for a in longs[:24] for n in counts] + pairs(longs, list(range(32)), 200, 25)
    operations = {"lsh": lambda a, n: ref.wrap(a << n, 32) if n < 32 else 0,
                  "rsh": lambda a, n: ref.wrap(s32(a) >> min(n, 31), 32),
                  "ursh": lambda a, n: a >> n if n < 32 else 0}
    for name, op in operations.items():
        yield Signature("l" + name, ["L", "A"], ["L"]), [((a, n), (op(a, n),)) for a, n in shifts]
        yield Signature("lg" + name, LONG_IN_MEM + ["A"], ["M4:4"]), [((AT_MEM, a, n), (op(a, n),))
                                                                 for a, n in shifts[::3]]


def long_divide_family():
    longs = operands(32, EDGE32, 200, 31)
    divisors = operands(32, EDGE32 + [3, 7, 255, 256, 257, 0xFFFF, 0x10001, 0x8000, 0x7FFF], 200, 32,
                        nonzero=True)
    rng = random.Random(34)
    # Divisors of 32 bits, where the remainder in the loop outgrows 32 bits.
    l2 = pairs(longs, divisors, 500, 33) + [(0xFFFFFFFF, 0xC0000000), (0xFFFFFFFF, 0x80000001)] + [
        (rng.randrange(1 << 31, 1 << 32), rng.randrange((1 << 31) + 1, 1 << 32)) for _ in range(100)]
    for name, result in (("ldiv", 0), ("lmod", 1)):
        yield Signature(name, ["L"] + LONG_IN_MEM, ["L"]), [
            ((a, AT_MEM, b), (ref.wrap(ref.trunc_div(s32(a), s32(b))[result], 32),)) for a, b in l2]
    yield Signature("ludv", ["L"] + LONG_IN_MEM, ["L"]), [((a, AT_MEM, b), (a // b,)) for a, b in l2]
    yield Signature("lumd", ["L"] + LONG_IN_MEM, ["L"]), [((a, AT_MEM, b), (a % b,)) for a, b in l2]


def long_far_family():
    """The far forms, on mem through page 0 and on constants in far flash."""
    rng = random.Random(41)
    longs = operands(32, EDGE32, 40, 42)
    l2 = pairs(longs, longs, 40, 43)[::4]
    far = FarConst
    yield Signature("fltor", ["CX", "X", "M4:4"], ["L"]), [((far_ram(rng), AT_MEM, a), (a,)) for a in longs]
    yield Signature("rtofl", ["CX", "X", "L"], ["M4:4"]), [((far_ram(rng), AT_MEM, a), (a,)) for a in longs]
    operations = {"add": lambda a, b: a + b, "sub": lambda a, b: a - b, "and": lambda a, b: a & b,
                  "or": lambda a, b: a | b, "xor": lambda a, b: a ^ b, "mul": lambda a, b: a * b}
    def on_far(b, *rest):
        operand = far(b)
        return (operand, operand) + rest

    for name, op in operations.items():
        yield (Signature("fl" + name, ["CX", "X", "L"], ["L"]),
               [(on_far(b, a), (ref.wrap(op(a, b), 32),)) for a, b in l2])
        yield (Signature("flg" + name, ["CX", "X", "M4:4", "L"], ["M4:4"]),
               [((far_ram(rng), AT_MEM, a, b), (ref.wrap(op(a, b), 32),)) for a, b in l2])
    divisions = {"div": lambda a, b: ref.trunc_div(s32(a), s32(b))[0],
                 "mod": lambda a, b: ref.trunc_div(s32(a), s32(b))[1],
                 "udv": lambda a, b: a // b, "umd": lambda a, b: a % b}
    for name, op in divisions.items():
        yield (Signature("fl" + name, ["CX", "X", "L"], ["L"]),
               [(on_far(b, a), (ref.wrap(op(a, b), 32),)) for a, b in l2 if b])
    yield Signature("flcmp", ["CX", "X", "L"], [FLAGS]), [(on_far(b, a), (subtract_flags(a, b),)) for a, b in l2]
    yield Signature("flzmp", ["CX", "X"], [FLAGS]), [(on_far(a), (subtract_flags(a, 0),)) for a in longs]
    yield Signature("flgneg", ["CX", "X", "M4:4"], ["M4:4"]), [((far_ram(rng), AT_MEM, a), (ref.wrap(-a, 32),))
                                                          for a in longs]
    for name, op in (("adc", lambda a, n: a + n), ("sbc", lambda a, n: a - n)):
        yield (Signature("flg" + name, ["CX", "X", "M4:4", "A"], ["M4:4"]),
               [((far_ram(rng), AT_MEM, a, b & 0xFF), (ref.wrap(op(a, b & 0xFF), 32),)) for a, b in l2])
    shifts = {"lsh": lambda a, n: ref.wrap(a << n, 32), "rsh": lambda a, n: ref.wrap(s32(a) >> n, 32),
              "ursh": lambda a, n: a >> n}
    for name, op in shifts.items():
        yield (Signature("flg" + name, ["CX", "X", "M4:4", "A"], ["M4:4"]),
               [((far_ram(rng), AT_MEM, a, b % 32), (op(a, b % 32),)) for a, b in l2])


def pointer_family():
    rng = random.Random(51)
    pointers = operands(24, [0, 1, 0xFF, 0xFFFF, 0x10000, 0x1FFFF, 0xFFFFFF, 0x12345], 40, 52)
    for source, base in (("x", "X"), ("y", "Y")):
        for target, register in (("x", "X"), ("y", "Y")):
            extension = "C%s0" % register
            yield (Signature("p%sto%s" % (source, target), [base, "M4:3"], [register, extension]),
                   [((AT_MEM, p), (p & 0xFFFF, p >> 16)) for p in pointers])
    yield (Signature("xtopy", ["X", "CX", "Y"], ["M4:3"]),
           [((p & 0xFFFF, (p >> 16) << 16 | rng.getrandbits(16), AT_MEM), (p,)) for p in pointers])
    yield (Signature("ytopx", ["Y", "CY", "X"], ["M4:3"]),
           [((p & 0xFFFF, (p >> 16) << 16 | rng.getrandbits(16), AT_MEM), (p,)) for p in pointers])
    longs = operands(32, EDGE32, 30, 53)
    bytes_ = operands(8, EDGE8, 10, 54)
    yield (Signature("pgadd", ["X", "M4:3", "L"], ["M4:3"]),
           [((AT_MEM, p, a), (ref.wrap(p + a, 24),)) for p, a in pairs(pointers, longs, 100, 55)])
    yield (Signature("pgadc", ["X", "M4:3", "A"], ["M4:3"]),
           [((AT_MEM, p, b), (ref.wrap(p + b, 24),)) for p, b in pairs(pointers, bytes_, 100, 56)])
    yield (Signature("fpgadd", ["CX", "X", "M4:3", "L"], ["M4:3"]),
           [((far_ram(rng), AT_MEM, p, a), (ref.wrap(p + a, 24),)) for p, a in pairs(pointers, longs, 60, 57)])
    yield (Signature("fpgadc", ["CX", "X", "M4:3", "A"], ["M4:3"]),
           [((far_ram(rng), AT_MEM, p, b), (ref.wrap(p + b, 24),)) for p, b in pairs(pointers, bytes_, 60, 58)])
    words = operands(16, EDGE16, 20, 59)
    for name, extension, base, target in (("getwfx", "CX", "X", "X"), ("getwfy", "CY", "Y", "X"),
                                          ("getwx", "CX", "X", "X"), ("getwy", "CY", "Y", "X"),
                                          ("getxfx", "CX", "X", "X"), ("getyfx", "CX", "X", "Y"),
                                          ("getxfy", "CY", "Y", "X"), ("getyfy", "CY", "Y", "Y")):
        outputs = [target, "A"] if name.startswith("getw") else [target]
        expect = (lambda w: (w, w & 0xFF)) if name.startswith("getw") else (lambda w: (w,))
        cases = [((far_ram(rng), AT_MEM, w), expect(w)) for w in words]
        yield Signature(name, [extension, base, "M4:2"], outputs), cases
        constants = [FarConst(w, 2) for w in words]
        yield Signature(name, [extension, base], outputs), [((c, c), expect(c.value)) for c in constants]
    yield (Signature("putwf", ["CY", "Y", "X", "A"], ["M4:2"]),
           [((far_ram(rng), AT_MEM, rng.getrandbits(8) << 8 | w >> 8, w & 0xFF), (w,)) for w in words])


# Floats: zeros, subnormals, the normal range's ends, 1, 2, 0.1,
# infinities and quiet and signaling NaNs, each with both signs.
EDGE_FLOAT = [0x00000000, 0x00000001, 0x00000002, 0x007FFFFF, 0x00800000, 0x00800001, 0x3F800000, 0x3F800001,
              0x3FFFFFFF, 0x40000000, 0x3DCCCCCD, 0x7F7FFFFF, 0x7F000000, 0x7F800000, 0x7FC00000, 0x7F800001,
              0x33800000, 0x34000000, 0x4B800000, 0x1F800000, 0x5F800000, 0x00400000]
EDGE_FLOAT += [v | ref.SIGN for v in EDGE_FLOAT]


def floats(count, seed):
    """Edge values, then random ones: any bit pattern, or a moderate
    exponent, or a small one (subnormal results)."""
    rng = random.Random(seed)
    values = list(EDGE_FLOAT)
    for _ in range(count):
        kind = rng.random()
        sign = rng.getrandbits(1) << 31
        if kind < 0.2:
            values.append(rng.getrandbits(32))
        elif kind < 0.8:
            values.append(sign | rng.randrange(100, 156) << 23 | rng.getrandbits(23))
        else:
            values.append(sign | rng.randrange(0, 30) << 23 | rng.getrandbits(23))
    return values


def float_pairs(values, count, seed):
    """Pairs across the edge values, random pairs, and pairs of near
    magnitudes (cancellation, rounding ties)."""
    rng = random.Random(seed)
    result = pairs(values, values, count, seed)
    for _ in range(count):
        a = rng.choice(values[len(EDGE_FLOAT):])
        shift = rng.choice([0, 1, 2, 23, 24, 25, 26])
        b = (a & 0xFF800000) - (shift << 23) | rng.getrandbits(23) if (a >> 23 & 0xFF) > shift else a ^ 1
        result.append((a, b ^ rng.getrandbits(1) << 31))
    result += [(0x3F800000, 0x33800000), (0x3F800001, 0x33800000), (0x3F800000, 0xB3800000),
               (0x3F800000, 0x33C00000), (0x7F7FFFFF, 0x73000000), (0x00800000, 0x80000001)]
    return result


FLOAT_IN_MEM = ["X", "M4:4"]


def float_add_family():
    values = floats(300, 61)
    cases = float_pairs(values, 500, 62)
    for name, op in (("add", ref.fadd), ("sub", ref.fsub)):
        yield Signature("f" + name, ["L"] + FLOAT_IN_MEM, ["L"]), [((a, AT_MEM, b), (op(a, b),)) for a, b in cases]
        yield Signature("fg" + name, ["L"] + FLOAT_IN_MEM, ["M4:4"]), [((b, AT_MEM, a), (op(a, b),))
                                                                  for a, b in cases[::4]]


def float_multiply_family():
    values = floats(300, 71)
    cases = float_pairs(values, 500, 72)
    yield Signature("fmul", ["L"] + FLOAT_IN_MEM, ["L"]), [((a, AT_MEM, b), (ref.fmul(a, b),)) for a, b in cases]
    yield (Signature("fgmul", ["L"] + FLOAT_IN_MEM, ["M4:4"]),
           [((b, AT_MEM, a), (ref.fmul(a, b),)) for a, b in cases[::4]])
    values = floats(250, 73)
    cases = float_pairs(values, 350, 74)
    yield Signature("fdiv", ["L"] + FLOAT_IN_MEM, ["L"]), [((a, AT_MEM, b), (ref.fdiv(a, b),)) for a, b in cases]
    yield (Signature("fgdiv", ["L"] + FLOAT_IN_MEM, ["M4:4"]),
           [((b, AT_MEM, a), (ref.fdiv(a, b),)) for a, b in cases[::4]])


def float_flags(a, b):
    """V N Z C of the float compares: Z equal, N and C below; a NaN is
    above."""
    order = ref.fcompare(a, b)
    return {None: 0, 1: 0, 0: 0x02, -1: 0x05}[order]


def float_convert_family():
    rng = random.Random(81)
    longs = operands(32, EDGE32 + [0x00FFFFFF, 0x01000001, 0x01000003, 0x7FFFFFC0, 0x7FFFFFBF, 0xFFFFFF81], 300, 82)
    yield Signature("ltof", ["L"], ["L"]), [((a,), (ref.itof(ref.signed(a, 32)),)) for a in longs]
    yield Signature("ultof", ["L"], ["L"]), [((a,), (ref.itof(a),)) for a in longs]
    words = operands(16, EDGE16, 80, 83)
    yield (Signature("itof", ["X", "A"], ["L"]),
           [((rng.getrandbits(8) << 8 | w >> 8, w & 0xFF), (ref.itof(ref.signed(w, 16)),)) for w in words])
    yield (Signature("uitof", ["X", "A"], ["L"]),
           [((rng.getrandbits(8) << 8 | w >> 8, w & 0xFF), (ref.itof(w),)) for w in words])
    yield Signature("ctof", ["A"], ["L"]), [((b,), (ref.itof(b),)) for b in range(256)]
    values = floats(400, 84) + [0x4F800000, 0x4F7FFFFF, 0xCF000000, 0xCF000001, 0x4EFFFFFF, 0x3F7FFFFF,
                                0xBF7FFFFF, 0x4B000001, 0x4A800001, 0x47000001, 0xC7000001]
    yield Signature("ftol", ["L"], ["L"]), [((a,), (ref.ftol(a),)) for a in values]
    yield Signature("ftoi", ["L"], ["X"], clobbers=["L"]), [((a,), (ref.ftol(a) & 0xFFFF,)) for a in values]
    yield Signature("fneg", ["L"], ["L"]), [((a,), (a ^ ref.SIGN,)) for a in values[:100]]
    yield Signature("fgneg", FLOAT_IN_MEM, ["M4:4"]), [((AT_MEM, a), (a ^ ref.SIGN,)) for a in values[:100]]
    cases = float_pairs(values, 300, 85) + [(a, a) for a in values[:60]] + [(0, ref.SIGN), (ref.SIGN, 0)]
    yield Signature("fcmp", ["L"] + FLOAT_IN_MEM, [FLAGS]), [((a, AT_MEM, b), (float_flags(a, b),)) for a, b in cases]
    yield Signature("fzmp", FLOAT_IN_MEM, [FLAGS]), [((AT_MEM, a), (float_flags(a, 0),)) for a in values]
    yield Signature("frzmp", ["L"], [FLAGS]), [((a,), (float_flags(a, 0),)) for a in values]
    # The far forms: on far flash, and through page 0 on mem.
    far_cases = cases[::8]
    for name, op in (("add", ref.fadd), ("sub", ref.fsub), ("mul", ref.fmul), ("div", ref.fdiv)):
        constants = [(a, FarConst(b)) for a, b in far_cases]
        yield Signature("ff" + name, ["CX", "X", "L"], ["L"]), [((c, c, a), (op(a, c.value),)) for a, c in constants]
        yield (Signature("ffg" + name, ["CX", "X", "M4:4", "L"], ["M4:4"]),
               [((far_ram(rng), AT_MEM, a, b), (op(a, b),)) for a, b in far_cases])
    constants = [(a, FarConst(b)) for a, b in far_cases]
    yield Signature("ffcmp", ["CX", "X", "L"], [FLAGS]), [((c, c, a), (float_flags(a, c.value),)) for a, c in constants]
    constants = [FarConst(a) for a in values[::4]]
    yield Signature("ffzmp", ["CX", "X"], [FLAGS]), [((c, c), (float_flags(c.value, 0),)) for c in constants]
    yield (Signature("ffgneg", ["CX", "X", "M4:4"], ["M4:4"]),
           [((far_ram(rng), AT_MEM, a), (a ^ ref.SIGN,)) for a in values[::4]])


def block_family():
    """Copies of 1 to 8 bytes from mem+0 to mem+8 or back, and the eeprom
    writers; the bytes around the copy stay."""
    rng = random.Random(91)
    blocks = [(rng.getrandbits(64), rng.getrandbits(64), n) for n in range(1, 9) for _ in range(6)]

    def copied(source, destination, n):
        mask = (1 << 8 * (8 - n)) - 1
        return source & ~mask | destination & mask

    src, dst = "mem+0", "mem+8"
    up = ["M0:8", "M8:8"]
    for name in ("xymov", "xymvx", "eewstr"):
        yield (Signature(name, ["X", "Y", "A"] + up, ["M8:8"]),
               [((dst, src, n, a, b), (copied(a, b, n),)) for a, b, n in blocks])
    for name in ("yxmov", "yxmvx"):
        yield (Signature(name, ["Y", "X", "A"] + up, ["M8:8"]),
               [((dst, src, n, a, b), (copied(a, b, n),)) for a, b, n in blocks])
    for name in ("xymvxl", "eewstrl"):
        yield (Signature(name, ["CX", "Y", "X"] + up, ["M8:8"]),
               [((dst, src, n, a, b), (copied(a, b, n),)) for a, b, n in blocks])
    yield (Signature("yxmvxl", ["CX", "Y", "X"] + up, ["M8:8"]),
           [((src, dst, n, a, b), (copied(a, b, n),)) for a, b, n in blocks])
    yield (Signature("xymvf", ["CX", "X", "CY", "Y", "A"] + up, ["M8:8"]),
           [((far_ram(rng), dst, far_ram(rng), src, n, a, b), (copied(a, b, n),)) for a, b, n in blocks])
    constants = [(FarConst(a, 8), b, n) for a, b, n in blocks]
    yield (Signature("xymvf", ["CX", "X", "CY", "Y", "A", "M8:8"], ["M8:8"]),
           [((far_ram(rng), dst, c, c, n, b), (copied(c.value, b, n),)) for c, b, n in constants])
    yield (Signature("yxmvf", ["CY", "Y", "CX", "X", "A"] + up, ["M8:8"]),
           [((far_ram(rng), dst, far_ram(rng), src, n, a, b), (copied(a, b, n),)) for a, b, n in blocks])
    yield (Signature("xymvfl", ["CX", "CY", "Y", "X"] + up, ["M8:8"]),
           [((FarRam(dst), far_ram(rng), src, n, a, b), (copied(a, b, n),)) for a, b, n in blocks])
    yield (Signature("yxmvfl", ["CX", "CY", "Y", "X"] + up, ["M8:8"]),
           [((FarRam(src), far_ram(rng), dst, n, a, b), (copied(a, b, n),)) for a, b, n in blocks])

    values = [(rng.getrandbits(32), rng.getrandbits(32)) for _ in range(40)]
    at = AT_MEM
    for name in ("eewrc", "eewbb"):
        yield (Signature(name, ["X", "A", "M4:1"], ["M4:1"]),
               [((at, v & 0xFF, w & 0xFF), (v & 0xFF,)) for v, w in values])
    yield (Signature("eewrw", ["X", "S", "M4:2"], ["M4:2"]),
           [((at, v & 0xFFFF, w & 0xFFFF), (v & 0xFFFF,)) for v, w in values])
    yield (Signature("eewrp", ["X", "CY", "Y", "M4:3"], ["M4:3"]),
           [((at, v >> 8, v & 0xFFFF, w >> 8), (v >> 8 & 0xFF0000 | v & 0xFFFF,)) for v, w in values])
    yield Signature("eewrl", ["X", "L", "M4:4"], ["M4:4"]), [((at, v, w), (v,)) for v, w in values]
    yield (Signature("eewbf", ["Y", "X", "A", "M4:1"], ["M4:1"]),
           [((at, v & 0xFFFF, w & 0xFF, v >> 24), ((v >> 24) & ~w & 0xFF | v & w & 0xFF,)) for v, w in values])
    yield (Signature("eewrcf", ["CX", "X", "A", "M4:1"], ["M4:1"]),
           [((far_ram(rng), at, v & 0xFF, w & 0xFF), (v & 0xFF,)) for v, w in values])
    yield (Signature("eewrwf", ["CX", "X", "S", "M4:2"], ["M4:2"]),
           [((far_ram(rng), at, v & 0xFFFF, w & 0xFFFF), (v & 0xFFFF,)) for v, w in values])
    yield (Signature("eewrpf", ["CX", "X", "CY", "Y", "M4:3"], ["M4:3"]),
           [((far_ram(rng), at, v >> 8, v & 0xFFFF, w >> 8), (v >> 8 & 0xFF0000 | v & 0xFFFF,)) for v, w in values])
    yield (Signature("eewrlf", ["CX", "X", "L", "M4:4"], ["M4:4"]),
           [((far_ram(rng), at, v, w), (v,)) for v, w in values])
    # A 16-bit bit-field unit through a far pointer: the unit takes the
    # value's bits inside the mask.
    fields = [(rng.getrandbits(16), rng.getrandbits(16), rng.getrandbits(16)) for _ in range(60)]
    fields += [(0x1234, 0xFFFF, 0x0FF0), (0xABCD, 0x0000, 0x8001), (0x5555, 0xAAAA, 0xFFFF), (0x5555, 0xAAAA, 0)]
    yield (Signature("bitfw", ["CY", "Y", "X", "A", "S", "M4:2"], ["M4:2"]),
           [((far_ram(rng), at, rng.getrandbits(8) << 8 | v >> 8, v & 0xFF, m, u), (u & ~m | v & m,))
            for u, v, m in fields])


FAMILIES = {
    "integer": integer_family,
    "long": long_family,
    "long-multiply": long_multiply_family,
    "long-divide": long_divide_family,
    "long-far": long_far_family,
    "pointer": pointer_family,
    "float-add": float_add_family,
    "float-multiply": float_multiply_family,
    "float-convert": float_convert_family,
    "block": block_family,
}
