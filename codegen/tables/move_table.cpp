// The move tables as data. The keys of every table (destination kind,
// source kind, need and save sets) stand below in search order, as lists
// that are read at compile time; the templates follow from the kinds by the
// rules of plan_move, except the few written out in GIVEN_ROWS.
//
// Conventions the templates rely on: memory is big-endian (a word's high
// byte at +0; a far pointer's page byte at +0, then the high and low byte of
// the address); XA holds a word with its high byte in XL and its low byte in
// A; a byte in X or Y is in XL or YL; a far pointer in X or Y has its page
// byte in c_x or c_y. A far address at c_x:X (kinds 16 and 17) is read and
// written through the three bytes of c_x (the page byte there already, X
// stored after it). A template may change the registers of its source and
// destination values and its need and save sets, and nothing else; an index
// register it steps forward is stepped back by the follow-ups.
#include "codegen/tables/move_table.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace codegen {

namespace {

// ---------------------------------------------------------------------------
// The keys, table by table: "DEST from SOURCE[ need REGS][ save REGS], ...;"
// with the register sets as letters A, X and Y.
constexpr std::string_view BYTE_KEYS =
    "18 from 18, 19, 20, 23, 21, 1, 2, 3, 9, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17; "
    "19 from 18, 19, 20, 23, 21, 1 need A, 1, 2 save A, 3 need A, 3, 9 need A, 9, 4 need A, 4, 5 need A, 5, "
    "6 need A, 6, 10 save A, 11 save A, 12 save A, 13 save A, 14 save A, 15 save A, 16 save A, 17 save A; "
    "20 from 18, 19, 20, 23, 21, 1 need A, 1, 2 need A, 2, 3 need A, 3, 9 need A, 9, 4 need A, 4, 5 need A, 5, "
    "6 need A, 6, 10 save A, 11 save A, 12 save A, 13 save A, 14 save A, 15 save A, 16 save A, 17 save A; "
    "1 from 18, 19 need A, 19, 20 need A, 20, 23, 21, 1, 2 save A, 3 save A, 9 need A, 9 need X, 9 save A, "
    "4 need A, 4 need X, 4 save A, 5 save A, 6 need X save A, 6 save A, 10 save A, 11 save A, 12 save A, "
    "13 save A, 14 save A, 15 save A, 16 save A, 17 save A; "
    "2 from 18, 20 need A, 20, 23, 21 save A, 1 save A, 2 save A, 3 save A, 9 save A, 4 save A, 6 save A, "
    "10 save A, 11 save A, 12 save A, 13 save A, 15 save A, 17 save A; "
    "3 from 18, 19 need A, 19, 23, 21 save A, 1 save A, 2 save A, 9 save A, 4 save A, 5 save A, 10 save A, "
    "11 save A, 13 save A, 14 save A, 16 save A; "
    "9 from 18, 19 need A, 19, 20 need A, 20, 23, 21 save A, 1 save A, 2 save A, 3 save A, 9 save A, 4 save A, "
    "5 save A, 6 save A, 10 save A, 11 save A, 12 save A, 13 save A, 14 save A, 15 save A, 16 save A, 17 save A; "
    "4 from 18, 19 need A, 19, 20 need A, 20, 23, 21 save A, 1 save A, 2 save A, 3 save A, 9 save A, 4 save A, "
    "5 save A, 6 need X save A, 6 save A, 10 save A, 11 save A, 12 save A, 13 save A, 14 save A, 15 save A, "
    "16 save A, 17 save A; "
    "5 from 18, 20 need A, 20, 23, 21 save A, 1 save A, 3 save A, 9 save A, 4 save A, 5 save A, 6 save A, "
    "10 save A, 12 save A, 13 save A, 14 save A, 15 save A, 17 save A; "
    "6 from 18, 19 need A, 19, 23, 21 save A, 1 save A, 2 save A, 9 save A, 4 save A, 5 save A, 10 save A, "
    "11 save A, 13 save A, 14 save A, 16 save A; "
    "24 from 18, 19 need A, 19, 20 need A, 20, 23, 21, 1, 2 save A, 3 save A, 9 save A, 4 save A, 5 save A, "
    "6 save A, 10 save A, 11 save A, 12 save A, 13 save A, 14 save A, 15 need X save A, 15 save A, 16 save A, "
    "17 save A; "
    "10 from 18, 19 need A, 19, 20 need A, 20, 23 save A, 21 save A, 1 save A, 2 save A, 3 save A, 9 save A, "
    "4 save A, 5 save A, 6 need X save A, 6 save A, 10 save A, 11 save A, 12 save A, 13 save A, 14 save A, "
    "15 save A, 16 save A, 17 save A; "
    "11 from 18, 20 need A, 20, 23 save A, 21 save A, 1 save A, 2 save A, 3 save A, 9 save A, 4 save A, "
    "6 save A, 10 save A, 11 save A, 12 save A, 13 save A, 15 save A, 17 save A; "
    "12 from 18, 19 need A, 19, 23 save A, 21 save A, 1 save A, 2 save A, 9 save A, 4 save A, 5 save A, "
    "10 save A, 11 save A, 13 save A, 14 save A, 16 save A; "
    "13 from 18, 19 need A, 19, 20 need A, 20, 23 save A, 21 save A, 1 save A, 2 save A, 3 save A, 9 save A, "
    "4 save A, 5 save A, 6 need X save A, 6 save A, 10 save A, 11 save A, 12 save A, 13 save A, 14 save A, "
    "15 save A, 16 save A, 17 save A; "
    "14 from 18, 20 need A, 20, 23 save A, 21 save A, 1 save A, 3 save A, 9 save A, 4 save A, 5 save A, "
    "6 save A, 10 save A, 12 save A, 13 save A, 14 save A, 15 save A, 17 save A; "
    "15 from 18, 19 need A, 19, 23 save A, 21 save A, 1 save A, 2 save A, 9 save A, 4 save A, 5 save A, "
    "10 save A, 11 save A, 13 save A, 14 save A, 16 save A; "
    "16 from 18, 20 need A, 20, 23 save A, 21 save A, 1 save A, 3 save A, 9 save A, 4 save A, 6 save A, "
    "10 save AY, 12 save A, 13 save AY, 15 save A, 17 save A; "
    "17 from 18, 19 need A, 19, 23 save A, 21 save A, 1 save A, 2 save A, 9 save A, 4 save A, 5 save A, "
    "10 save A, 11 save A, 13 save A, 14 save A, 16 save A";

constexpr std::string_view WORD_KEYS =
    "18 from 18, 19, 20, 23, 21, 1, 2, 3, 9, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17; "
    "19 from 18, 19, 20, 23, 21, 1, 2, 3, 9, 4, 5, 6, 10 save A, 11 save A, 12 save A, 13 save A, 14 save A, "
    "15 save A, 16, 17; "
    "20 from 18, 19, 20, 23, 21, 1, 2, 3, 9, 4 need X, 4, 5, 6, 10 save A, 11 save A, 12 save A, 13 save A, "
    "14 save A, 15 save A, 16, 17; "
    "1 from 18, 19, 20, 23 need X, 23 need Y, 23, 21 need X, 21 need Y, 21, 1 need X, 1 need Y, 1 save X, "
    "2 need X, 2 need Y, 2 save X, 3 need Y, 3 need X, 3 save Y, 9 need X, 9 need Y, 9 save X, 4 need X, "
    "4 need Y, 4 save X, 5 need X, 5 need Y, 5 save X, 6 need X, 6 save Y, 10 save A, 11 save A, 12 save A, "
    "13 save AX, 14 save A, 15 save A, 16 save A, 17 save A; "
    "2 from 20, 23 need Y, 23, 21 save Y, 1 save Y, 2 save Y, 3 save Y, 9 save Y, 4 save Y, 6 save Y, "
    "10 save A, 11 save A, 12 save A, 13 save AY, 15 save A, 17 save A; "
    "3 from 18, 19, 23 need X, 23, 21 save X, 1 save X, 2 save X, 9 save X, 4 save X, 5 save X, 10 save A, "
    "11 save A, 13 save AX, 14 save A, 16 save A; "
    "9 from 18, 19, 20, 23 need X, 23 need Y, 23, 21 need X, 21 need Y, 21 save X, 1 need X, 1 need Y, "
    "1 save X, 2 need X, 2 need Y, 2 save X, 3 need X, 3 save Y, 9 need X, 9 need Y, 9 save X, 4 need X, "
    "4 need Y, 4 save X, 5 need X, 5 need Y, 5 save X, 6 need X, 6 save Y, 10 save A, 11 save A, 12 save A, "
    "13 save AX, 14 save A, 15 save A, 16 save A, 17 save A; "
    "4 from 18, 19, 20 need X, 20, 23 need X, 23 need Y, 23 save X, 21 need X, 21 need Y, 21 save X, 1 need X, "
    "1 need Y, 1 save X, 2 need X, 2 need Y, 2 save X, 3 save X, 9 need X, 9 need Y, 9 save X, 4 need X, "
    "4 need Y, 4 save X, 5 need X, 5 need Y, 5 save X, 6 save X, 10 need X save A, 10 need Y save A, "
    "10 save AX, 11 save AY, 12 save AX, 13 save AX, 14 save AY, 15 save AX, 16 save A, 17 save AX; "
    "5 from 20, 23 need Y, 23, 21 save Y, 1 save Y, 3 save Y, 9 save Y, 4 save Y, 5 save Y, 6 save Y, "
    "10 save A, 12 save A, 13 save AY, 14 save A, 15 save A, 17 save A; "
    "6 from 18, 19, 23 need X, 23, 21 save X, 1 save X, 2 save X, 9 save X, 4 save X, 5 save X, 10 save A, "
    "11 save A, 13 save AX, 14 save A, 16 save A; "
    "24 from 18, 19, 20, 23 need X, 23 need Y, 23 need A, 23, 21 need X, 21 need Y, 21, 1 need X, 1 need Y, 1, "
    "2 need X, 2 save A, 3 need Y, 3 save A, 9 need X, 9 need Y, 9 save A, 4 need X, 4 need Y, 4 save X, "
    "5 save X, 6 need Y, 10 save A, 11 save A, 12 save A, 13 save AX, 14 save A, 15 save A, 16 save A, "
    "17 save A; "
    "10 from 18, 19 save A, 20 save A, 23 save A, 21 save A, 1 save A, 2 save A, 3 save A, 9 save A, "
    "4 need X save A, 4 need Y save A, 4 save AX, 5 save AX, 6 save AY, 10 save A, 11 save A, 12 save A, "
    "13 save AX, 14 save A, 15 save A, 16 save A, 17 save A; "
    "11 from 20 save A, 23 save A, 21 save A, 1 save A, 2 save A, 3 save A, 9 save A, 4 save AY, 6 save AY, "
    "10 save A, 11 save A, 12 save A, 13 save AY, 15 save A, 17 save A; "
    "12 from 18, 19 save A, 23 save A, 21 save A, 1 save A, 2 save A, 9 save A, 4 save AX, 5 save AX, "
    "10 save A, 11 save A, 13 save AX, 14 save A, 16 save A; "
    "13 from 18, 19 save A, 20 save A, 23 save AX, 21 save AX, 1 save AX, 2 save AY, 3 save AX, 9 save AX, "
    "4 save AX, 5 save AY, 6 save AX, 10 save AX, 11 save AY, 12 save AX, 13 save AX, 14 save AY, 15 save AX, "
    "16 save A, 17 save A; "
    "14 from 20 save A, 23 save A, 21 save A, 1 save A, 3 save A, 9 save A, 4 save AY, 5 save A, 6 save A, "
    "10 save A, 12 save A, 13 save AY, 14 save A, 15 save A, 17 save A; "
    "15 from 18, 19 save A, 23 save A, 21 save A, 1 save A, 2 save A, 9 save A, 4 save AX, 5 save A, 10 save A, "
    "11 save A, 13 save AX, 14 save A, 16 save A; "
    "16 from 20 save A, 23 save A, 21 save A, 1 save A, 3 save A, 9 save A, 4 save AY, 6 save A, 10 save A, "
    "12 save A, 13 save AY, 15 save A, 17 save A; "
    "17 from 18, 19 save A, 23 save A, 21 save A, 1 save A, 2 save A, 9 save A, 4 save AX, 5 save A, "
    "10 save AX, 11 save A, 13 save AX, 14 save A, 16 save A";

constexpr std::string_view WORD_SAME_ADDRESS_KEYS =
    "1 from 4 need X, 4 need Y, 4 save X, 5 save A, 6 save A";

constexpr std::string_view FAR_POINTER_KEYS =
    "19 from 19, 20, 23, 21, 22, 1, 2 save A, 3 save A, 9 save A, 4 save A, 5 save A, 6 save A, 10 save A, "
    "11 save A, 12 save A, 13 save A, 14 save A, 15 save A, 16, 17; "
    "20 from 19, 20, 23, 21, 22, 1, 2 save A, 3 save A, 9 save A, 4 save A, 5 save A, 6 need X save A, "
    "6 save A, 10 save A, 11 save A, 12 save A, 13 need X save A, 13 save A, 14 save A, 15 save A, 16, 17; "
    "1 from 19, 20, 23 need X, 23 need Y, 23, 22 need X, 22 need Y, 22 save X, 21 need X, 21 need Y, 21 save X, "
    "1 need X, 1 need Y, 1 save X, 2 save A, 3 save A, 9 need AX, 9 need AY, 9 save AX, 4 need AX, 4 need AY, "
    "4 save AX, 5 save A, 6 need X save A, 6 save A, 10 save A, 11 save A, 12 save A, 13 save AX, 14 save A, "
    "15 save A, 16 save A, 17 need X save A, 17 save A; "
    "2 from 20 save A, 23 need Y, 23, 21 need Y save A, 21 save A, 22 need Y save A, 22 save A, "
    "1 need Y save A, 1 save A, 2 save A, 3 save A, 9 save A, 4 save AY, 6 save A, 10 save A, 11 save A, "
    "12 save A, 13 save AY, 15 save A, 17 save A; "
    "3 from 19 save A, 23 need X, 23, 21 need X save A, 21 save A, 22 need X save A, 22 save A, 1 save A, "
    "2 save A, 9 save A, 4 save AX, 5 save A, 10 save A, 11 save A, 13 save AX, 14 save A, 16 save A; "
    "9 from 19 save A, 20 save A, 23 need AX, 23 need A, 23, 21 need X save A, 21 save A, 22 need X save A, "
    "22 save A, 1 save A, 2 save A, 3 save A, 9 save A, 4 need AX, 5 save A, 6 need X save A, 6 save A, "
    "10 save A, 11 save A, 12 save A, 13 save AX, 14 save A, 15 save A, 16 save A, 17 need X save A, 17 save A; "
    "4 from 19 save A, 20 need X save A, 20 save A, 23 save X, 21 need Y save AX, 21 save AX, "
    "22 need Y save AX, 22 save AX, 1 need Y save AX, 1 save AX, 2 save AY, 3 save AX, 9 need Y save AX, "
    "9 save AX, 4 save AX, 5 save AY, 6 save AX, 10 save AX, 11 save AY, 12 save AX, 13 save AX, 14 save AY, "
    "15 save AX, 16 save A, 17 save AX; "
    "5 from 20 save A, 23 need Y, 23, 21 need Y save A, 21 save A, 22 need Y save A, 22 save A, "
    "1 need Y save A, 1 save A, 3 save A, 9 need Y save A, 9 save A, 4 save AY, 5 save A, 6 save A, 10 save A, "
    "12 save A, 13 save AY, 14 save A, 15 save A, 17 save A; "
    "6 from 19 save A, 23 need X, 23, 21 need X save A, 21 save A, 22 need X save A, 22 save A, "
    "1 need X save A, 1 save A, 2 save A, 9 need X save A, 9 save A, 4 save AX, 5 save A, 10 save A, 11 save A, "
    "13 save AX, 14 save A, 16 save A; "
    "24 from 19, 20, 23 need AX, 23 need A, 23, 21 need X, 21, 22 need X, 22, 1 need X, 1, 2 save A, 3 save A, "
    "9 need X save A, 9 save A, 4 save AX, 5 save AX, 6 save AY, 10 save A, 11 save A, 12 save A, 13 save AX, "
    "14 save AX, 15 save AX, 16, 17; "
    "10 from 19 save A, 20 save A, 23 save A, 21 save A, 22 save A, 1 save A, 2 save A, 3 save A, 9 save A, "
    "4 save AX, 5 save A, 6 save A, 10 save A, 11 save A, 12 save A, 13 save AX, 14 save A, 15 save A, "
    "16 save A, 17 save A; "
    "11 from 20 save A, 23 save A, 21 save A, 22 save A, 1 save A, 2 save A, 3 save A, 9 save A, 4 save AY, "
    "6 save A, 10 save A, 11 save A, 12 save A, 13 save AY, 15 save A, 17 save A; "
    "12 from 19 save A, 23 save A, 21 save A, 22 save A, 1 save A, 2 save A, 9 save A, 4 save AX, 5 save A, "
    "10 save A, 11 save A, 13 save AX, 14 save A, 16 save A; "
    "13 from 19 save A, 20 save AX, 20 save A, 23 save AX, 21 save AX, 22 save AX, 1 save AX, 2 save AY, "
    "3 save AX, 9 save AX, 4 save AX, 5 save AY, 6 save AX, 10 save AX, 11 save AY, 12 save AX, 13 save AX, "
    "14 save AY, 15 save AX, 16 save A, 17 save A; "
    "14 from 20 save A, 23 save A, 21 save A, 22 save A, 1 save A, 3 save A, 9 save A, 4 save AY, 5 save A, "
    "6 save A, 10 save A, 12 save A, 13 save AY, 14 save A, 15 save A, 17 save A; "
    "15 from 19 save A, 23 save A, 21 save A, 22 save A, 1 save A, 2 save A, 9 save A, 4 save AX, 5 save A, "
    "10 save A, 11 save A, 13 save AX, 14 save A, 16 save A; "
    "16 from 20, 23 save A, 21 need Y, 21 save A, 22 need Y, 22 save A, 1 save A, 3 save A, 9 save A, 4 save A, "
    "6 save A, 10 save A, 12 save A, 13 save A, 15 save A, 17 save A; "
    "17 from 19, 23 need X save A, 23 save A, 21 need X, 21 save A, 22 need X, 22 save A, 1 need X save A, "
    "1 save A, 2 save A, 9 need X save A, 9 save A, 4 need X save A, 4 save A, 5 save A, 10 need X save A, "
    "10 save A, 11 save A, 13 need X save A, 13 save A, 14 save A, 16 save A";

constexpr std::string_view FAR_POINTER_SAME_ADDRESS_KEYS =
    "1 from 13 save AX, 14 save A, 15 need X save A, 15 save A";

constexpr std::uint16_t RA = 0x1;
constexpr std::uint16_t RX = 0x2;
constexpr std::uint16_t RY = 0x4;

struct MoveKey {
  std::uint8_t left = 0;
  std::uint8_t right = 0;
  std::uint16_t need = 0;
  std::uint16_t save = 0;
};

constexpr std::size_t skip_blanks(std::string_view t, std::size_t i) {
  while (i < t.size() && t[i] == ' ') ++i;
  return i;
}

constexpr std::uint8_t read_number(std::string_view t, std::size_t& i) {
  if (i >= t.size() || t[i] < '0' || t[i] > '9') throw "a kind expected";
  unsigned value = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') value = value * 10 + static_cast<unsigned>(t[i++] - '0');
  return static_cast<std::uint8_t>(value);
}

constexpr std::uint16_t read_registers(std::string_view t, std::size_t& i) {
  std::uint16_t set = 0;
  i = skip_blanks(t, i);
  for (; i < t.size() && (t[i] == 'A' || t[i] == 'X' || t[i] == 'Y'); ++i)
    set |= t[i] == 'A' ? RA : t[i] == 'X' ? RX : RY;
  return set;
}

template <std::size_t N>
constexpr std::array<MoveKey, N> parse_keys(std::string_view t) {
  std::array<MoveKey, N> keys{};
  std::size_t n = 0;
  std::size_t i = skip_blanks(t, 0);
  while (i < t.size()) {
    std::uint8_t left = read_number(t, i);
    i = skip_blanks(t, i);
    if (t.substr(i, 4) != "from") throw "\"from\" expected";
    i += 4;
    for (;;) {
      i = skip_blanks(t, i);
      MoveKey key{left, read_number(t, i), 0, 0};
      for (;;) {
        i = skip_blanks(t, i);
        if (t.substr(i, 4) == "need") key.need = read_registers(t, i += 4);
        else if (t.substr(i, 4) == "save") key.save = read_registers(t, i += 4);
        else break;
      }
      if (n == N) throw "more keys than rows";
      keys[n++] = key;
      if (i < t.size() && t[i] == ',') {
        ++i;
        continue;
      }
      if (i < t.size() && t[i] == ';') ++i;
      break;
    }
    i = skip_blanks(t, i);
  }
  if (n != N) throw "fewer keys than rows";
  return keys;
}

// ---------------------------------------------------------------------------
// Template pieces.

using Text = TemplateText;

constexpr Text letter(char c) {
  Text t;
  t.chars[0] = c;
  t.size = 1;
  return t;
}

// Instructions joined by ";".
constexpr Text join(Text a, const Text& b) {
  if (b.size == 0) return a;
  if (a.size == 0) return b;
  return a + ";" + b;
}

// The byte adjustment letters of byte i.
constexpr Text adjust(int i) {
  switch (i) {
    case 1: return "V";
    case 2: return "U";
    case 3: return "UV";
    default: return {};
  }
}

constexpr Text reg_name(std::uint16_t r) { return r == RX ? "x" : "y"; }

constexpr bool one_of(int k, std::initializer_list<int> kinds) {
  for (int each : kinds)
    if (each == k) return true;
  return false;
}

// Memory that a byte adjustment reaches: direct, indexed and stack slots.
constexpr bool near_adjustable(int k) { return one_of(k, {1, 2, 3, 7, 8, 9}); }
constexpr bool far_adjustable(int k) { return one_of(k, {10, 11, 12}); }
// Memory whose further bytes are reached by stepping the index register.
constexpr bool advancing(int k) { return one_of(k, {5, 6, 14, 15, 16, 17}); }
constexpr bool is_memory(int k) { return k >= 1 && k <= 17; }

// The index register of a memory kind.
constexpr std::uint16_t index_of(int k) {
  if (one_of(k, {2, 5, 7, 11, 14, 16})) return RX;
  if (one_of(k, {3, 6, 8, 12, 15, 17})) return RY;
  return 0;
}

// The registers that hold a value of a register kind.
constexpr std::uint16_t value_registers(int k, int width) {
  switch (k) {
    case 18: return width == 2 ? RA | RX : RA;
    case 19: return RX;
    case 20: return RY;
    default: return 0;
  }
}

// The immediate byte i of a constant of the width (page, high, low).
constexpr Text constant_byte(int k, int i, int width) {
  if (k == 22) return i == 0 ? Text("HR") : i == 1 ? Text("VR") : Text("HUR");
  if (width == 1) return "R";
  if (width == 2) return i == 0 ? Text("HR") : Text("VR");
  return i == 0 ? Text("SVR") : i == 1 ? Text("HR") : Text("VR");
}

constexpr Text number_text(int value) {
  Text t;
  if (value >= 10) t = letter(static_cast<char>('0' + value / 10));
  return t + letter(static_cast<char>('0' + value % 10));
}

// One side of a move: its kind and its operand letter.
struct Side {
  int kind = 0;
  char op = 'R';
  bool lowered = false;     // G applied: kinds 16 and 17 name their extension bytes
  int advanced = 0;         // steps of its index register taken
  std::uint16_t through = 0;  // a scratch register that indexes the side instead
  bool loaded = false;       // through: the register holds the pointer itself ("(i,x)")
  bool extended = false;     // through: kinds 16 and 17 reached through the address in c_x or c_y
  bool copied = false;       // through: kind 6 indexed by a copy of Y in X

  constexpr std::uint16_t reg() const { return through != 0 ? through : index_of(kind); }
  constexpr bool steps() const { return (through != 0 && !loaded) || advancing(kind); }
};

class Planner {
 public:
  constexpr Planner(int width, const MoveKey& key)
      : width_(width), scratch_(static_cast<std::uint16_t>(key.need | key.save)), need_(key.need), save_(key.save) {
    dst_.kind = key.left;
    dst_.op = 'L';
    src_.kind = key.right;
    src_.op = 'R';
  }

  // A push keeps the registers of its save set that may be in use: the
  // pushed bytes are reserved first and filled below the saved registers.
  constexpr bool plan() {
    std::uint16_t keep = static_cast<std::uint16_t>(save_ & ~need_);
    if (dst_.kind != 24) return plan_any() && !overflow_;
    Planner fast(*this);
    bool fast_done = fast.plan_any() && !fast.overflow_;
    if (keep == 0 && fast_done) {
      *this = fast;
      return true;
    }
    // Registers the template needs beyond its sets are kept the same way.
    std::uint16_t blocked = static_cast<std::uint16_t>(value_registers(src_.kind, width_));
    for (int extra : {0, 1, 3, 5, 7}) {  // none, A, A and X, A and Y, all
      auto kept_set = static_cast<std::uint16_t>((keep | extra) & ~blocked);
      if (kept_set == 0) continue;
      Planner kept(*this);
      if (kept.plan_kept(kept_set)) {
        const char* condition = keep == RA && extra == 0 ? "?8" : keep == RX && extra == 0 ? "?5" : nullptr;
        if (fast_done && condition != nullptr && fast.text.size + kept.text.size + 4 <= Text::CAPACITY &&
            fast.left_follow.size == 0 && fast.right_follow.size == 0 && kept.right_follow.size == 0) {
          text = Text(condition) + fast.text + "?" + kept.text + "?";
          return true;
        }
        *this = kept;
        return true;
      }
    }
    return false;
  }

  Text text;
  Text left_follow;
  Text right_follow;

 private:
  // A push that keeps registers: the pushed bytes are reserved, the kept
  // registers pushed above them, the bytes stored below them.
  constexpr bool plan_kept(std::uint16_t keep) {
    for (std::uint16_t r : {RA, RX, RY})
      if ((keep & r) != 0) reserve_ += r == RA ? 1 : 2;
    scratch_ |= keep;
    for (int i = 0; i < width_; ++i) emit("PBa");
    if ((keep & RA) != 0) emit("PBa");
    if ((keep & RX) != 0) emit("PWx");
    if ((keep & RY) != 0) emit("PWy");
    if (!plan_any()) return false;
    emit(join(join((keep & RY) != 0 ? Text("EWy") : Text{}, (keep & RX) != 0 ? Text("EWx") : Text{}),
              (keep & RA) != 0 ? Text("EBa") : Text{}));
    // A popped register needs no stepping back.
    if ((dst_.reg() & keep) != 0) left_follow = {};
    if ((src_.reg() & keep) != 0) right_follow = {};
    return !overflow_;
  }

 private:
  constexpr bool plan_any() {
    if (width_ == 1) return plan_byte();
    if (width_ == 2) return plan_word();
    return plan_far_pointer();
  }

  constexpr void emit(const Text& t) {
    if (text.size + t.size + 1 > Text::CAPACITY) overflow_ = true;
    else text = join(text, t);
  }

  // Registers the template may change: its scratch sets and the registers of
  // the values it moves.
  constexpr std::uint16_t usable() const {
    return static_cast<std::uint16_t>(scratch_ | value_registers(dst_.kind, width_) |
                                      value_registers(src_.kind, width_));
  }
  constexpr bool may_use(std::uint16_t r) const { return (usable() & r) == r && (dst_.reg() & r) == 0; }
  constexpr Side& other(const Side& side) { return &side == &dst_ ? src_ : dst_; }
  constexpr bool shared() const { return dst_.steps() && src_.steps() && dst_.reg() == src_.reg(); }

  // Steps a side's index register to byte i (a register both sides step
  // moves both).
  constexpr void advance(Side& side, int i) {
    std::uint16_t r = side.reg();
    Side& second = other(side);
    bool both = second.steps() && second.reg() == r;
    while (side.advanced != i) {
      int step = side.advanced < i ? 1 : -1;
      emit(Text(step > 0 ? "F3W" : "F4W") + reg_name(r));
      side.advanced += step;
      if (both) second.advanced += step;
    }
  }

  // A pointer in memory without index (kinds 4 and 13) is indexed by a
  // scratch register that starts at 0, when its further bytes are needed.
  constexpr bool index_pointer(Side& side, std::uint16_t avoid) {
    int k = side.kind;
    if (side.through != 0 || (k != 4 && k != 6 && k != 13 && k != 16 && k != 17)) return true;
    Text o = letter(side.op);
    Side& second = other(side);
    if (k == 6) {
      // ld has no ([long.w],y): a scratch X counts in its place.
      if (!copy_allowed_ || (scratch_ & RX) == 0 || ((avoid | second.reg() | value_registers(src_.kind, width_) |
                                    value_registers(dst_.kind, width_)) & RX) != 0)
        return true;
      emit("MWx,y");
      side.through = RX;
      side.copied = true;
      return true;
    }
    if (k == 16 || k == 17) {
      // The address goes after the page byte, and a register counts the
      // bytes from 0: its own, or the one the other side counts with.
      std::uint16_t r = index_of(k);
      emit(Text("MWHVG") + o + "," + reg_name(r));
      side.lowered = true;
      side.extended = true;
      if (second.extended && second.advanced == 0) {
        side.through = second.through;
      } else {
        emit(Text("QW") + reg_name(r));
        side.through = r;
      }
      return true;
    }
    if (k == 13 && second.extended && second.advanced == 0 && (avoid & second.through) == 0) {
      side.through = second.through;  // both count with the same register
      return true;
    }
    avoid |= second.reg() | value_registers(src_.kind, width_) | value_registers(dst_.kind, width_);
    for (std::uint16_t r : {RX, RY}) {
      if ((avoid & r) != 0 || (scratch_ & r) == 0) continue;
      side.through = r;
      if (k == 4 && r == RY) {
        // ld has no ([long.w],y): the pointer itself goes into Y.
        emit(Text("MWy,G") + o);
        side.loaded = true;
      } else {
        emit(Text("QW") + reg_name(r));
      }
      return true;
    }
    return false;
  }

  // Byte i of a memory side through A (or cleared): false when the kind
  // cannot reach it.
  constexpr bool byte_access(Side& side, int i, char how) {
    int k = side.kind;
    Text o = letter(side.op);
    bool far = k >= 10 && k <= 17;
    auto access = [&](const Text& operand) -> Text {
      if (how == 'Q') return Text("QB") + operand;
      if (how == 'S') return far ? Text("C") + operand + ",a" : Text("MB") + operand + ",a";
      return (far ? Text("Ca,") : Text("MBa,")) + operand;
    };
    if (how == 'Q' && far) return false;
    if (near_adjustable(k) || far_adjustable(k)) {
      emit(access(adjust(i) + o));
      return true;
    }
    if (side.loaded) {
      emit(access(Text("(") + number_text(i) + "," + reg_name(side.through) + ")"));
      return true;
    }
    if (side.copied) {
      advance(side, i);
      emit(access(Text("%") + o));
      return true;
    }
    if (side.through != 0) {
      advance(side, i);
      Text pointer = side.extended ? Text("[H") + o + ".e]" : o;
      emit(access(Text("(") + pointer + "," + reg_name(side.through) + ")"));
      return true;
    }
    if (k == 4 || k == 13) {
      if (i != 0) return false;
      emit(access(o));
      return true;
    }
    if (!advancing(k)) return false;
    advance(side, i);
    if (k == 6) {
      emit(Text("AWx,y;") + access(Text("%") + o) + ";AWx,y");
    } else if (k == 16 || k == 17) {
      if (how == 'Q') return false;
      Text r = reg_name(index_of(k));
      emit(Text("MWHV") + (side.lowered ? Text{} : Text("G")) + o + "," + r);
      side.lowered = true;
      emit(how == 'S' ? Text("C[H") + o + ".e],a" : Text("Ca,[H") + o + ".e]");
    } else {
      emit(access(o));
    }
    return true;
  }

  constexpr bool read_a(int i) {
    int k = src_.kind;
    if (k == 21 || k == 22) {
      emit(Text("MBa,") + constant_byte(k, i, width_));
      return true;
    }
    if (k == 23) {
      emit("QBa");
      return true;
    }
    if (k == 19 || k == 20) {
      Text r = reg_name(k == 19 ? RX : RY);
      if (width_ == 1) emit(Text("MBa,") + r + "l");
      else if (width_ == 2) emit(Text("MBa,") + r + (i == 0 ? "h" : "l"));
      else if (i == 0) emit(Text("MBa,YR"));
      else emit(Text("MBa,") + r + (i == 1 ? "h" : "l"));
      return true;
    }
    if (k == 18) {
      if (width_ == 2 && i == 0) emit("MBa,xl");
      return width_ == 1 || i == 0;
    }
    return byte_access(src_, i, 'L');
  }

  constexpr bool write_a(int i) {
    int k = dst_.kind;
    if (k == 19 || k == 20) {
      Text r = reg_name(k == 19 ? RX : RY);
      if (width_ == 1) emit(Text("MB") + r + "l,a");
      else if (width_ == 2) emit(Text("MB") + r + (i == 0 ? "h,a" : "l,a"));
      else if (i == 0) emit("MBYL,a");
      else emit(Text("MB") + r + (i == 1 ? "h,a" : "l,a"));
      return true;
    }
    if (k == 18) return width_ == 1;
    if (k == 24) {
      emit(reserve_ != 0 ? Text("MB(") + number_text(reserve_ + 1 + i) + ",sp),a" : Text("PBa"));
      return true;
    }
    return byte_access(dst_, i, 'S');
  }

  // The follow-ups that step index registers back; a register both sides
  // stepped goes back at once.
  constexpr void follow_ups() {
    bool restored = false;
    for (Side* side : {&dst_, &src_}) {
      std::uint16_t r = side->reg();
      Text back;
      if (side->extended) {
        // The address is still after the page byte.
        if (r != index_of(side->kind)) continue;
        back = Text("MW") + reg_name(r) + ",HV" + letter(side->op);
      } else if (side->advanced == 0 || side->through != 0 || restored) {
        continue;
      } else if (shared() && !other(*side).extended) {
        advance(*side, 0);
        restored = true;
        continue;
      } else {
        for (int n = 0; n < side->advanced; ++n) back = join(back, Text("F4W") + reg_name(r));
      }
      if ((value_registers(dst_.kind, width_) & r) != 0) continue;
      (side == &dst_ ? left_follow : right_follow) = back;
    }
  }

  // Every byte through A, the first byte first (for a push, the last
  // first). A must be usable.
  constexpr bool bytes_through_a() {
    for (bool copy : {true, false}) {
      Planner trial(*this);
      trial.copy_allowed_ = copy;
      if (trial.bytes_through_a_once()) {
        *this = trial;
        return true;
      }
    }
    return false;
  }
  constexpr bool bytes_through_a_once() {
    if (!may_use(RA) && dst_.kind != 18 && src_.kind != 18) return false;
    if (width_ > 1 && (!index_pointer(src_, 0) || !index_pointer(dst_, 0))) return false;
    if ((value_registers(dst_.kind, width_) & src_.reg()) != 0) {
      // The destination register indexes the source: the bytes wait on the
      // stack until the last is read.
      for (int i = width_ - 1; i > 0; --i) {
        if (!read_a(i)) return false;
        emit("PBa");
      }
      if (!read_a(0) || !write_a(0)) return false;
      for (int i = 1; i < width_; ++i) {
        emit("EBa");
        if (!write_a(i)) return false;
      }
      follow_ups();
      return true;
    }
    bool push = dst_.kind == 24 && reserve_ == 0;
    for (int n = 0; n < width_; ++n) {
      int i = push ? width_ - 1 - n : n;
      if (!read_a(i) || !write_a(i)) return false;
    }
    follow_ups();
    return true;
  }

  // Every byte cleared in place.
  constexpr bool clear_bytes() {
    if (src_.kind != 23 || !is_memory(dst_.kind)) return false;
    for (int i = 0; i < width_; ++i)
      if (!byte_access(dst_, i, 'Q')) return false;
    follow_ups();
    return true;
  }

  // A byte of a direct or constant source that mov and push take as it is.
  constexpr bool plain_byte(int k) const { return k == 1 || k == 21 || k == 22 || k == 23; }
  constexpr Text plain_source_byte(int i) const {
    return src_.kind == 1 ? adjust(i) + "R" : constant_byte(src_.kind, i, width_);
  }

  // Every byte by mov or push, without a register.
  constexpr bool bytes_without_register() {
    if (!plain_byte(src_.kind) || (dst_.kind != 1 && !(dst_.kind == 24 && reserve_ == 0))) return false;
    for (int n = 0; n < width_; ++n) {
      if (dst_.kind == 24) emit(Text("PB") + plain_source_byte(width_ - 1 - n));
      else emit(Text(" movB") + adjust(n) + "L," + plain_source_byte(n));
    }
    return true;
  }

  // ---- bytes ----
  constexpr bool plan_byte() {
    int d = dst_.kind;
    int s = src_.kind;
    if (d == s && d >= 18) return true;
    if (d == 18) return read_a(0);
    if (s == 23 && d != 24 && clear_bytes()) return true;
    if (bytes_without_register()) return true;
    if (d == 19 || d == 20) {
      std::uint16_t r = d == 19 ? RX : RY;
      Text name = reg_name(r);
      if (s == 19 || s == 20) {
        emit(Text("MW") + name + "," + reg_name(r == RX ? RY : RX));
        return true;
      }
      if (s == 23 || s == 21) {
        emit(s == 23 ? Text("QW") + name : Text("MW") + name + ",R");
        return true;
      }
    }
    if (s == 18) return write_a(0);
    if (may_use(RA)) {
      // A source through a pointer indexed by Y is read through X when X
      // may change.
      if (s == 6 && may_use(RX) && index_of(d) != RX && d != 19) {
        emit("MWx,y;MBa,%R");
        return write_a(0);
      }
      return read_a(0) && write_a(0);
    }
    // A keeps its value: exchanged with the low byte of an index register
    // that is free or holds the value, or pushed.
    std::uint16_t busy = static_cast<std::uint16_t>(dst_.reg() | src_.reg());
    if (s == 6 || d == 6) busy |= RX | RY;
    if (d != 24) {
      for (std::uint16_t r : {RX, RY}) {
        bool holds = value_registers(d, 1) == r || value_registers(s, 1) == r;
        if (((scratch_ & r) == 0 && !holds) || (busy & r) != 0) continue;
        Text swap = Text("ABa,") + reg_name(r) + "l";
        emit(swap);
        if (value_registers(s, 1) != r && !read_a(0)) return false;
        if (value_registers(d, 1) != r && !write_a(0)) return false;
        emit(swap);
        return true;
      }
    }
    if (d == 24) {
      // A byte of X or Y pushed through A, which the exchanges keep.
      if (s != 19 && s != 20) return false;
      Text swap = Text("ABa,") + reg_name(s == 19 ? RX : RY) + "l";
      emit(swap + ";PBa;" + swap);
      return true;
    }
    emit("PBa");
    if (!read_a(0) || !write_a(0)) return false;
    emit("EBa");
    return true;
  }

  // ---- words ----
  // X or Y loaded with the word at byte `at` of the source.
  constexpr bool load_word(std::uint16_t r, int at) {
    int k = src_.kind;
    Text n = reg_name(r);
    Text o = letter('R');
    bool x = r == RX;
    if (src_.loaded) {
      if (r != src_.through) return false;
      emit(Text("MW") + n + ",(" + number_text(at) + "," + n + ")");
      return true;
    }
    if (src_.through != 0) return false;
    if (k == 19 || k == 20) {
      if (at != (width_ == 3 ? 1 : 0)) return false;
      if (value_registers(k, width_) != r) emit(Text("MW") + n + "," + reg_name(x ? RY : RX));
      return true;
    }
    if (k == 18) {
      if (width_ != 2) return false;
      emit(x ? "Alx,a" : "Alx,a;MWy,x");
      return true;
    }
    if (k == 23) {
      emit(Text("QW") + n);
      return true;
    }
    if (k == 21 || k == 22) {
      emit(Text("MW") + n + "," + o);
      return true;
    }
    if (near_adjustable(k)) {
      bool cross = index_of(k) != 0 && index_of(k) != r;
      if (cross) emit(Text("MW") + n + "," + reg_name(index_of(k)));
      emit(Text("MW") + n + "," + (cross ? Text("%") : Text{}) + adjust(at) + o);
      return true;
    }
    if (k == 4) {
      if (at == 0) emit(Text("MW") + n + "," + o);
      else if (x) emit(Text("MWx,#II") + number_text(at) + ";MWx,(" + o + ",x)");
      else emit(Text("MWy,G") + o + ";MWy,(" + number_text(at) + ",y)");
      return true;
    }
    if (k == 5 || k == 6) {
      std::uint16_t index = index_of(k);
      if (index != r) {
        if (at != 0) return false;
        emit(Text("MW") + n + "," + reg_name(index) + ";MW" + n + ",%" + o);
        return true;
      }
      advance(src_, at);
      emit(Text("MW") + n + "," + o);
      return true;
    }
    if ((k == 16 || k == 17) && at == 0) {
      emit(Text("Kget") + n + "f" + reg_name(index_of(k)));
      return true;
    }
    return false;
  }

  // The word in X or Y stored at byte `at` of the destination.
  constexpr bool store_word(std::uint16_t r, int at) {
    int k = dst_.kind;
    Text n = reg_name(r);
    Text o = letter('L');
    bool x = r == RX;
    if (dst_.loaded) {
      if (r == dst_.through) return false;
      emit(Text("MW(") + number_text(at) + "," + reg_name(dst_.through) + ")," + n);
      return true;
    }
    if (dst_.through != 0) return false;
    if (k == 19 || k == 20) {
      if (at != (width_ == 3 ? 1 : 0)) return false;
      if (value_registers(k, width_) != r) emit(Text("MW") + reg_name(x ? RY : RX) + "," + n);
      return true;
    }
    if (k == 18) {
      if (width_ != 2) return false;
      emit(x ? "Arx,a" : "MWx,y;Arx,a");
      return true;
    }
    if (k == 24) {
      emit(reserve_ != 0 ? Text("MW(") + number_text(reserve_ + 1 + at) + ",sp)," + n : Text("PW") + n);
      return true;
    }
    if (near_adjustable(k)) {
      if (index_of(k) == r) return false;
      emit(Text("MW") + adjust(at) + o + "," + n);
      return true;
    }
    if (at == 0 && (k == 4 || (k == 6 && x) || (k == 5 && !x))) {
      emit(Text("MW") + o + "," + n);
      return true;
    }
    return false;
  }

  // The word registers in the order a move tries them: the destination's,
  // the source's, then X and Y.
  constexpr std::array<std::uint16_t, 4> word_registers() const {
    return {static_cast<std::uint16_t>(value_registers(dst_.kind, width_) & (RX | RY)),
            static_cast<std::uint16_t>(value_registers(src_.kind, width_) & (RX | RY)), RX, RY};
  }

  // The word at byte `at` through X or Y.
  constexpr bool word_through_register(int at) {
    for (std::uint16_t r : word_registers()) {
      if (r == 0 || !may_use(r)) continue;
      Planner trial(*this);
      if (trial.load_word(r, at) && trial.store_word(r, at)) {
        *this = trial;
        return true;
      }
    }
    return false;
  }

  // A word register on one side and bytes through A on the other.
  constexpr bool word_and_bytes() {
    int d = dst_.kind;
    int s = src_.kind;
    if (!may_use(RA) && d != 18) return false;
    for (std::uint16_t r : {RX, RY}) {
      if (!may_use(r) || ((dst_.reg() | src_.reg()) & r) != 0) continue;
      Planner trial(*this);
      Text n = reg_name(r);
      if (!trial.load_word(r, 0)) continue;
      if (d == 18) {
        trial.emit(r == RX ? "Arx,a" : "MWx,y;Arx,a");
      } else {
        if (!trial.index_pointer(trial.dst_, r)) continue;
        trial.emit(Text("MBa,") + n + "h");
        if (!trial.write_a(0)) continue;
        trial.emit(Text("MBa,") + n + "l");
        if (!trial.write_a(1)) continue;
      }
      trial.follow_ups();
      *this = trial;
      return true;
    }
    for (std::uint16_t r : {RX, RY}) {
      if (!may_use(r) || ((dst_.reg() | src_.reg()) & r) != 0 || s == 18) continue;
      Planner trial(*this);
      Text n = reg_name(r);
      if (!trial.index_pointer(trial.src_, r)) continue;
      if (!trial.read_a(0)) continue;
      trial.emit(Text("MB") + n + "h,a");
      if (!trial.read_a(1)) continue;
      trial.emit(Text("MB") + n + "l,a");
      if (!trial.store_word(r, 0)) continue;
      trial.follow_ups();
      *this = trial;
      return true;
    }
    return false;
  }

  // A register the key does not give, pushed around the move that uses it.
  constexpr bool with_pushed(std::uint16_t r) {
    if (dst_.kind == 24 || (usable() & r) != 0 || ((dst_.reg() | src_.reg()) & r) != 0) return false;
    Planner trial(*this);
    trial.scratch_ |= r;
    trial.emit(r == RA ? Text("PBa") : Text("PW") + reg_name(r));
    if (!trial.plan_any()) return false;
    trial.emit(r == RA ? Text("EBa") : Text("EW") + reg_name(r));
    if (trial.overflow_) return false;
    *this = trial;
    return true;
  }

  // The moves that take the value byte by byte: cleared, by mov or push,
  // through A, or with a register the key does not give pushed around.
  constexpr bool byte_by_byte() {
    for (int way = 0; way < 2; ++way) {
      Planner trial(*this);
      if (way == 0 ? trial.clear_bytes() || trial.bytes_without_register() : trial.bytes_through_a()) {
        *this = trial;
        return true;
      }
    }
    for (std::uint16_t r : {RX, RY, RA})
      if (with_pushed(r)) return true;
    return false;
  }

  constexpr bool plan_word() {
    int d = dst_.kind;
    int s = src_.kind;
    if (d == s && d >= 18) return true;
    if (s == 18 && (near_adjustable(d) || far_adjustable(d))) {
      // XA into memory: the low byte from A, then the high byte.
      return write_a(1) && (emit("MBa,xl"), write_a(0));
    }
    if (word_through_register(0)) return true;
    if (word_and_bytes()) return true;
    if (d == 18) {
      // XA from bytes: the high byte into XL, the low byte into A.
      Planner trial(*this);
      if (src_.reg() == RX) {
        if (trial.read_a(1) && (trial.emit("PBa"), trial.read_a(0))) {
          trial.emit("MBxl,a;EBa");
          trial.follow_ups();
          *this = trial;
          return true;
        }
      } else if (trial.index_pointer(trial.src_, RX) && trial.read_a(0) && (trial.emit("MBxl,a"), trial.read_a(1))) {
        trial.follow_ups();
        *this = trial;
        return true;
      }
    }
    return byte_by_byte();
  }

  // ---- far pointers ----
  // The page byte (byte 0): by mov, or through A.
  constexpr bool move_page() {
    int d = dst_.kind;
    int s = src_.kind;
    bool source_plain = s == 1 || s == 21 || s == 22 || s == 23 || s == 19 || s == 20;
    Text source = s == 19 || s == 20 ? Text("YR") : plain_source_byte(0);
    if (source_plain && (d == 1 || d == 19 || d == 20)) {
      emit(Text(" movB") + (d == 1 ? Text("L") : Text("YL")) + "," + source);
      return true;
    }
    if (!may_use(RA)) return false;
    return read_a(0) && write_a(0);
  }

  constexpr bool plan_far_pointer() {
    int d = dst_.kind;
    int s = src_.kind;
    if (d == s && d >= 18) return true;
    if ((d == 19 || d == 20) && (s == 16 || s == 17)) {
      // The page byte waits on the stack while the word is read.
      Text target = reg_name(d == 19 ? RX : RY);
      Text index = reg_name(index_of(s));
      emit(Text("PBa;MWHVGR,") + index + ";Ca,[HR.e];PBa;F3W" + index + ";Kget" + target + "f" + index +
           ";EBa;MBYL,a;EBa");
      if (index_of(s) != value_registers(d, 3)) right_follow = Text("F4W") + index;
      return true;
    }
    if (d == 24) {
      // The word, then the page byte above it.
      for (std::uint16_t r : word_registers()) {
        if (r == 0 || !may_use(r)) continue;
        Planner trial(*this);
        if ((src_.reg() & r) != 0) {
          // The word register indexes the source: the page byte waits in A.
          if (!trial.may_use(RA) || !trial.read_a(0) || !trial.load_word(r, 1) || !trial.store_word(r, 1) ||
              !trial.write_a(0))
            continue;
        } else {
          if (!trial.load_word(r, 1) || !trial.store_word(r, 1)) continue;
          if (reserve_ == 0 && (s == 1 || s == 21 || s == 22 || s == 23 || s == 19 || s == 20)) {
            trial.emit(Text("PB") + (s == 19 || s == 20 ? Text("YR") : plain_source_byte(0)));
          } else if (!trial.may_use(RA) || !trial.read_a(0) || !trial.write_a(0)) {
            continue;
          }
        }
        trial.follow_ups();
        *this = trial;
        return true;
      }
    } else {
      // The page byte, then the word.
      for (std::uint16_t r : word_registers()) {
        if (r == 0 || !may_use(r)) continue;
        Planner trial(*this);
        if (!trial.move_page() || !trial.load_word(r, 1) || !trial.store_word(r, 1)) continue;
        trial.follow_ups();
        *this = trial;
        return true;
      }
    }
    return byte_by_byte();
  }

  int width_;
  bool overflow_ = false;  // a template longer than a row holds
  int reserve_ = 0;        // a push: the bytes saved above the reserved ones
  bool copy_allowed_ = true;  // kind 6 may be indexed by a copy of Y in X
  std::uint16_t scratch_;
  std::uint16_t need_;
  std::uint16_t save_;
  Side dst_;
  Side src_;
};

// ---------------------------------------------------------------------------
// Rows whose templates are written out.

struct GivenRow {
  MoveTableId table;
  MoveKey key;
  Text text;
  Text left_follow;
  Text right_follow;
};

constexpr MoveKey key(int left, int right, std::uint16_t need = 0, std::uint16_t save = 0) {
  return {static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(right), need, save};
}

using enum MoveTableId;

constexpr GivenRow GIVEN_ROWS[] = {
    // table                   key                      template; left and right follow-ups
    {byte, key(18, 1), "MBa,R", {}, {}},
    {byte, key(18, 16), "MWHVGR,x;Ca,[HR.e]", {}, {}},
    {byte, key(19, 1, RA), "MBa,R;MBxl,a", {}, {}},
    {byte, key(19, 1), "ABa,xl;MBa,R;ABa,xl", {}, {}},
    {byte, key(19, 6, RA), "XMWx,y;MBa,R;MBxl,a", {}, {}},
    {byte, key(1, 1), " movBL,R", {}, {}},
    {byte, key(9, 10, 0, RA), "Ca,R;MBL,a", {}, {}},
    {byte, key(24, 18), "PBa", {}, {}},
    {word, key(19, 1), "MWx,R", {}, {}},
    {word, key(20, 6), "XAWx,y;MWx,R;AWx,y", {}, {}},
    {word, key(20, 14, 0, RA), "Ca,R;MByh,a;F3Wx;Ca,R;MByl,a", {}, "F4Wx"},
    {word, key(1, 18), "M VL,a;M a,xl;M HL,a", {}, {}},
    {word, key(1, 23, RX), "QWx;MWL,x", {}, {}},
    {word, key(1, 23, RY), "QWy;MWL,y", {}, {}},
    {word, key(1, 23), "Q HL;Q VL", {}, {}},
    {word, key(24, 19), "PWx", {}, {}},
    {word, key(13, 19, 0, RA), "PWx;E a;CL,a;E a;MWx,#II1;C(L,x),a", {}, {}},
    // Read through X: ld has no ([long.w],y).
    {word_same_address, key(1, 6, 0, RA), "AWx,y;M a,%R;P a;F3Wx;M a,%R;AWx,y;M VL,a;E a;M HL,a", {}, "F4Wy"},
    // Far memory at c_x:X and memory through a pointer indexed by Y: the
    // bytes wait on the stack while the other side's registers are set up.
    {word, key(16, 6, 0, RA),
     "AWx,y;F3Wx;MBa,%R;PBa;F4Wx;MBa,%R;PBa;AWx,y;MWHVGL,x;QWx;EBa;C([HL.e],x),a;F3Wx;EBa;C([HL.e],x),a",
     "MWx,HVL", {}},
    {far_pointer, key(16, 6, 0, RA),
     "AWx,y;F3Wx;F3Wx;MBa,%R;PBa;F4Wx;MBa,%R;PBa;F4Wx;MBa,%R;PBa;AWx,y;MWHVGL,x;QWx;EBa;C([HL.e],x),a;"
     "F3Wx;EBa;C([HL.e],x),a;F3Wx;EBa;C([HL.e],x),a",
     "MWx,HVL", {}},
    {word, key(6, 16, 0, RA),
     "MWHVGR,x;MWx,#II1;Ca,([HR.e],x);PBa;QWx;Ca,([HR.e],x);PBa;MWx,HVR;AWx,y;EBa;MB%L,a;F3Wx;EBa;MB%L,a;F4Wx;AWx,y",
     {}, {}},
    {far_pointer, key(6, 16, 0, RA),
     "MWHVGR,x;MWx,#II2;Ca,([HR.e],x);PBa;F4Wx;Ca,([HR.e],x);PBa;F4Wx;Ca,([HR.e],x);PBa;MWx,HVR;AWx,y;EBa;"
     "MB%L,a;F3Wx;EBa;MB%L,a;F3Wx;EBa;MB%L,a;F4Wx;F4Wx;AWx,y",
     {}, {}},
    {far_pointer, key(1, 22, RX), " mov HL,HR;MWx,R;MWVL,x", {}, {}},
    {far_pointer, key(24, 21, RX), "MWx,R;PWx;P SVR", {}, {}},
    {far_pointer, key(24, 21), "P VR;P HR;P SVR", {}, {}},
};

// The same-address rows read every byte of the source (through the pointer
// stored at the destination) before they write the first.
constexpr bool same_address_row(MoveTableId id, const MoveKey& k, MoveRow& row) {
  if (id == word_same_address && k.right == 5) {
    row.text = "M a,R;P a;F3Wx;M a,R;M VL,a;E a;M HL,a";
    row.right_follow = "F4Wx";
    return true;
  }
  if (id != far_pointer_same_address) return false;
  Text step = k.right == 15 && k.need == 0 ? "F3Wy" : "F3Wx";
  Text read = k.right == 13 ? "Ca,(R,x)" : k.right == 15 && k.need != 0 ? "Ca,%R" : "Ca,R";
  Text start = k.right == 13 ? "QWx" : k.right == 15 && k.need != 0 ? "MWx,y" : Text{};
  row.text = join(start, read + ";PBa;" + step + ";" + read + ";PBa;" + step + ";" + read) +
             ";MBUL,a;EBa;MBVL,a;EBa;MBL,a";
  if (k.right == 14) row.right_follow = "F4Wx;F4Wx";
  if (k.right == 15 && k.need == 0) row.right_follow = "F4Wy;F4Wy";
  return true;
}

constexpr int table_width(MoveTableId id) {
  switch (id) {
    case byte: return 1;
    case word:
    case word_same_address: return 2;
    default: return 3;
  }
}

constexpr MoveRow make_row(MoveTableId id, const MoveKey& k) {
  MoveRow row;
  row.left_kind = k.left;
  row.right_kind = k.right;
  row.save = k.save;
  row.need = k.need;
  for (const GivenRow& given : GIVEN_ROWS) {
    if (given.table == id && given.key.left == k.left && given.key.right == k.right && given.key.need == k.need &&
        given.key.save == k.save) {
      row.text = given.text;
      row.left_follow = given.left_follow;
      row.right_follow = given.right_follow;
      return row;
    }
  }
  if (same_address_row(id, k, row)) return row;
  Planner planner(table_width(id), k);
  if (!planner.plan()) {
    row.built = false;
    return row;
  }
  row.text = planner.text;
  row.left_follow = planner.left_follow;
  row.right_follow = planner.right_follow;
  return row;
}

template <std::size_t N>
constexpr std::array<MoveRow, N> make_table(MoveTableId id, std::string_view keys) {
  std::array<MoveKey, N> parsed = parse_keys<N>(keys);
  std::array<MoveRow, N> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i] = make_row(id, parsed[i]);
  return rows;
}

constexpr auto BYTE_ROWS = make_table<372>(byte, BYTE_KEYS);
constexpr auto WORD_ROWS = make_table<393>(word, WORD_KEYS);
constexpr auto WORD_SAME_ADDRESS_ROWS = make_table<5>(word_same_address, WORD_SAME_ADDRESS_KEYS);
constexpr auto FAR_POINTER_ROWS = make_table<369>(far_pointer, FAR_POINTER_KEYS);
constexpr auto FAR_POINTER_SAME_ADDRESS_ROWS = make_table<4>(far_pointer_same_address, FAR_POINTER_SAME_ADDRESS_KEYS);

}  // namespace

std::span<const MoveRow> move_table(MoveTableId id) {
  switch (id) {
    case byte: return BYTE_ROWS;
    case word: return WORD_ROWS;
    case word_same_address: return WORD_SAME_ADDRESS_ROWS;
    case far_pointer: return FAR_POINTER_ROWS;
    case far_pointer_same_address: return FAR_POINTER_SAME_ADDRESS_ROWS;
  }
  return {};
}

}  // namespace codegen
