// Small text routines of the code generator, also linked by the optimizer:
// joining texts into a buffer, finding a character, numbers to digits in any
// base, taking an IEEE double apart, and releasing a chain of allocator
// blocks back to a mark. None of them allocates memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace strlib {

// Copies the texts one after another into buffer, writes a zero byte behind
// them and returns the position of that zero byte, so calls can be chained.
// The buffer is never overrun: a text that does not fit is cut where the
// buffer ends (its last byte then holds the zero). An empty buffer gets
// nothing and the result is its start.
char* concat_strings(std::span<char> buffer, std::initializer_list<std::string_view> texts);

// Index of the first occurrence of c in text, or the text's length when c
// does not occur (also for the zero byte).
std::size_t char_index(std::string_view text, char c);

// Frees the blocks of a chain made with support::checked_alloc (linked
// through their first word) from first up to, not including, stop. Returns
// stop when it was reached, or null when the chain ended before it.
void* free_list_until(void* first, void* stop);

// The longest text a number conversion writes: 32 binary digits and a sign.
inline constexpr std::size_t NUMBER_TEXT_MAX = 33;

// Number to text. Base 0 means 10; a negative base converts signed with the
// base's magnitude, a positive one unsigned; with a base of 0 or below a
// negative value gets "-" first. Digits are written most significant first,
// values from 10 on as "a", "b" and so on. A base of magnitude 1 counts as
// 10. Returns the number of characters written; no zero byte is added. An
// output of NUMBER_TEXT_MAX characters holds every result; a shorter one gets
// only the characters that fit.
std::size_t long_to_base(std::span<char> out, std::int32_t value, int base);
std::size_t int_to_base(std::span<char> out, std::int32_t value, std::int16_t base);
// The same for a 16-bit value (signed or unsigned as the base says).
std::size_t short_to_base(std::span<char> out, std::uint16_t value, std::int16_t base);

// Takes apart the 8 bytes of an IEEE double given in host byte order. The
// bytes are put in big-endian order (sign and exponent first). When the first
// two are then both 0 the value counts as zero: the result is 0 and the bytes
// stay so. Otherwise byte 0 keeps only the sign bit, bytes 1 to 7 hold the
// mantissa with its hidden bit in bit 7 of byte 1, and the result is the
// biased exponent minus 1022 (1.0 gives 1).
int unpack_double(std::span<std::uint8_t, 8> bytes);

}  // namespace strlib
