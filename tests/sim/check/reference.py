"""Host reference model of C arithmetic on the STM8 target, for the checks
of the run-time library: 8-, 16- and 32-bit two's complement integers and
IEEE single floats. Values travel as bit patterns (unsigned ints); float
arithmetic is exact rational arithmetic rounded once to nearest even, so
the model shares nothing with the library it checks.
"""

from fractions import Fraction


def signed(value, bits):
    value &= (1 << bits) - 1
    return value - (1 << bits) if value >> (bits - 1) else value


def wrap(value, bits):
    return value & ((1 << bits) - 1)


def trunc_div(a, b):
    """C division of signed values: the quotient truncated toward zero and
    the remainder with the dividend's sign."""
    q = abs(a) // abs(b)
    if (a < 0) != (b < 0):
        q = -q
    return q, a - q * b


# IEEE single: bit patterns.
SIGN = 0x80000000
INFINITY = 0x7F800000
DEFAULT_NAN = 0x7FC00000
QUIET = 0x00400000


def is_nan(bits):
    return bits & 0x7FFFFFFF > INFINITY


def is_inf(bits):
    return bits & 0x7FFFFFFF == INFINITY


def is_zero(bits):
    return bits & 0x7FFFFFFF == 0


def value_of(bits):
    """The exact value of a finite float."""
    exponent = bits >> 23 & 0xFF
    mantissa = bits & 0x7FFFFF
    if exponent:
        mantissa |= 0x800000
    else:
        exponent = 1
    value = Fraction(mantissa) * Fraction(2) ** (exponent - 150)
    return -value if bits & SIGN else value


def round_even(value):
    """The integer nearest to a non-negative Fraction, ties to even."""
    whole = value.numerator // value.denominator
    rest = value - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole & 1):
        whole += 1
    return whole


def to_float(value, negative=None):
    """The float nearest to a Fraction (ties to even), with overflow to
    infinity; negative gives the sign of a zero result."""
    sign = SIGN if (value < 0 if value != 0 else negative) else 0
    magnitude = abs(value)
    if magnitude == 0:
        return sign
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    if Fraction(2) ** exponent > magnitude:
        exponent -= 1
    if exponent < -126:
        mantissa = round_even(magnitude / Fraction(2) ** -149)
        return sign | mantissa  # 0x800000 when it rounds up to the least normal
    mantissa = round_even(magnitude / Fraction(2) ** (exponent - 23))
    if mantissa == 1 << 24:
        mantissa >>= 1
        exponent += 1
    if exponent > 127:
        return sign | INFINITY
    return sign | (exponent + 127) << 23 | (mantissa & 0x7FFFFF)


def nan_of(*operands):
    """The NaN that an operation with a NaN operand gives: the first NaN
    operand with its quiet bit set."""
    for bits in operands:
        if is_nan(bits):
            return bits | QUIET
    return DEFAULT_NAN


def fadd(a, b):
    if is_nan(a) or is_nan(b):
        return nan_of(a, b)
    if is_inf(a) or is_inf(b):
        if is_inf(a) and is_inf(b) and (a ^ b) & SIGN:
            return DEFAULT_NAN
        return a if is_inf(a) else b
    total = value_of(a) + value_of(b)
    if total == 0:
        # Exact zero: -0 only when both are -0 (rounding to nearest).
        return SIGN if a & b & SIGN and is_zero(a) and is_zero(b) else 0
    return to_float(total)


def fsub(a, b):
    if is_nan(a) or is_nan(b):
        return nan_of(a, b)
    return fadd(a, b ^ SIGN)


def fmul(a, b):
    if is_nan(a) or is_nan(b):
        return nan_of(a, b)
    sign = (a ^ b) & SIGN
    if is_inf(a) or is_inf(b):
        if is_zero(a) or is_zero(b):
            return DEFAULT_NAN
        return sign | INFINITY
    return to_float(value_of(a) * value_of(b), negative=bool(sign))


def fdiv(a, b):
    if is_nan(a) or is_nan(b):
        return nan_of(a, b)
    sign = (a ^ b) & SIGN
    if is_inf(a):
        return DEFAULT_NAN if is_inf(b) else sign | INFINITY
    if is_inf(b):
        return sign
    if is_zero(b):
        return DEFAULT_NAN if is_zero(a) else sign | INFINITY
    return to_float(value_of(a) / value_of(b), negative=bool(sign))


def fcompare(a, b):
    """-1, 0 or 1; None when unordered."""
    if is_nan(a) or is_nan(b):
        return None

    def order(bits):
        # Infinities above every finite value, with their signs.
        if is_inf(bits):
            return (-1 if bits & SIGN else 1) * Fraction(2) ** 200
        return value_of(bits)

    x, y = order(a), order(b)
    return (x > y) - (x < y)


def ftol(bits):
    """Float to long: truncated toward zero, modulo 2**32 for magnitudes
    below 2**32 (so both long and unsigned long conversions come out
    right); NaN, infinities and larger magnitudes give 0x80000000."""
    if is_nan(bits) or is_inf(bits):
        return 0x80000000
    value = value_of(bits)
    whole = abs(value.numerator) // value.denominator
    if whole >= 1 << 32:
        return 0x80000000
    return wrap(-whole if value < 0 else whole, 32)


def itof(value):
    """An integer (any width, already signed or not) to float."""
    return to_float(Fraction(value))
