// Floating constants: the decimal text of a preprocessing number turned
// into a double. double has the size of float on the target, so every
// floating constant has the kind float; the code generator narrows the
// double to the target's 4-byte form.
//
// The conversion is a fixed sequence of IEEE double operations (no library
// conversion, no locale), so every host gives the same bits.
#pragma once

#include <array>
#include <string_view>

namespace parser {

class Diagnostics;

// Powers of ten by which exponents are applied: 1e1 for bit 0 of the
// exponent up to 1e128 for bit 7, then 1e256 once per remaining 256. The
// values are the doubles nearest to them, written out exactly.
inline constexpr std::array<double, 9> POWER_OF_TEN_TABLE{
    0x1.4p+3,                // 1e1
    0x1.9p+6,                // 1e2
    0x1.388p+13,             // 1e4
    0x1.7d784p+26,           // 1e8
    0x1.1c37937e08p+53,      // 1e16
    0x1.3b8b5b5056e17p+106,  // 1e32
    0x1.84f03e93ff9f5p+212,  // 1e64
    0x1.27748f9301d32p+425,  // 1e128
    0x1.54fdd7f73bf3cp+850,  // 1e256
};

// An exponent of larger magnitude is "exponent overflow in real".
inline constexpr int EXPONENT_LIMIT = 310;

// The value times 10 to the power n: multiplied (for a negative n divided)
// by the table entry of each set bit of n from the lowest, then by 1e256
// once for each remaining 256. A value of 0 stays 0.
double scale_by_power_of_ten(double value, int n);

// Converts a preprocessing number that is a floating constant: digits,
// an optional "." and digits, an optional exponent, an optional suffix "f",
// "F", "l" or "L". Reports "missing exponent in real", "exponent overflow
// in real" and "bad real constant %.*s"; the value read so far is still
// returned.
double convert_floating_constant(std::string_view text, Diagnostics& diagnostics);

}  // namespace parser
