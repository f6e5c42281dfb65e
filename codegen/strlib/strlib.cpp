#include "codegen/strlib/strlib.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "support/alloc.h"

namespace strlib {

char* concat_strings(std::span<char> buffer, std::initializer_list<std::string_view> texts) {
  if (buffer.empty()) return buffer.data();
  std::size_t used = 0;
  const std::size_t room = buffer.size() - 1;   // one byte stays for the zero
  for (std::string_view text : texts) {
    std::size_t n = std::min(text.size(), room - used);
    std::memcpy(buffer.data() + used, text.data(), n);
    used += n;
  }
  buffer[used] = '\0';
  return buffer.data() + used;
}

std::size_t char_index(std::string_view text, char c) {
  std::size_t at = text.find(c);
  return at == std::string_view::npos ? text.size() : at;
}

void* free_list_until(void* first, void* stop) {
  void* block = first;
  while (block != nullptr && block != stop) {
    void* next;
    std::memcpy(&next, block, sizeof next);
    block = support::free_then_next(block, next);
  }
  return block;
}

namespace {

// Digits of value in base, most significant first; returns the count.
std::size_t write_digits(char* out, std::uint32_t value, std::uint32_t base) {
  char reversed[32];
  std::size_t n = 0;
  do {
    std::uint32_t digit = value % base;
    reversed[n++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + (digit - 10));
    value /= base;
  } while (value != 0);
  for (std::size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

// The conversion shared by the three widths: negative is the value's sign
// when read as a signed number of its width, magnitude its unsigned value.
std::size_t convert(std::span<char> out, std::uint32_t unsigned_value, bool negative, std::uint32_t negated,
                    int base) {
  bool is_signed = base <= 0;
  std::uint32_t magnitude = base == 0 ? 10u : static_cast<std::uint32_t>(base < 0 ? -base : base);
  if (magnitude == 1) magnitude = 10;   // a base of one would never end
  char text[NUMBER_TEXT_MAX];
  std::size_t n = 0;
  std::uint32_t value = unsigned_value;
  if (is_signed && negative) {
    text[n++] = '-';
    value = negated;
  }
  n += write_digits(text + n, value, magnitude);
  n = std::min(n, out.size());   // a short output gets the leading characters
  std::memcpy(out.data(), text, n);
  return n;
}

}  // namespace

std::size_t long_to_base(std::span<char> out, std::int32_t value, int base) {
  auto bits = static_cast<std::uint32_t>(value);
  return convert(out, bits, value < 0, 0u - bits, base);
}

std::size_t int_to_base(std::span<char> out, std::int32_t value, std::int16_t base) {
  return long_to_base(out, value, base);
}

std::size_t short_to_base(std::span<char> out, std::uint16_t value, std::int16_t base) {
  auto as_signed = static_cast<std::int16_t>(value);
  std::uint32_t negated = static_cast<std::uint16_t>(0u - value);
  return convert(out, value, as_signed < 0, negated, base);
}

int unpack_double(std::span<std::uint8_t, 8> bytes) {
  if constexpr (std::endian::native == std::endian::little) std::reverse(bytes.begin(), bytes.end());
  if (bytes[0] == 0 && bytes[1] == 0) return 0;
  int exponent = ((bytes[0] & 0x7f) << 4) | (bytes[1] >> 4);
  bytes[0] &= 0x80;
  bytes[1] = static_cast<std::uint8_t>((bytes[1] & 0x0f) | 0x10);
  // Bytes 1 to 7 as one number, moved left by 3 bits.
  for (std::size_t i = 1; i < 8; ++i) {
    std::uint8_t carry = i < 7 ? static_cast<std::uint8_t>(bytes[i + 1] >> 5) : 0;
    bytes[i] = static_cast<std::uint8_t>((bytes[i] << 3) | carry);
  }
  return exponent - 1022;
}

}  // namespace strlib
