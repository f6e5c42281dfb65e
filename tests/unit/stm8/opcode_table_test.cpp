// Invariants of the opcode table that the row search relies on.
#include <gtest/gtest.h>

#include <set>

#include "assembler/stm8/instruction_set.h"

namespace {

using namespace assembler::stm8;

// A parsed mode that a table column stands for (the (ext,X) and (ext,Y)
// columns are never the result of parsing).
std::uint8_t parsed_for(std::uint8_t row_mode) {
  if (row_mode == mode::EXT_X) return mode::LONG_X;
  if (row_mode == mode::EXT_Y) return mode::LONG_Y;
  return row_mode;
}

TEST(OpcodeTable, HoldsItsRowsGroupedByMnemonicInIndexOrder) {
  EXPECT_EQ(OPCODE_TABLE.size(), 591u);
  const OpcodeRow& end = OPCODE_TABLE.back();
  EXPECT_EQ(end.opcode | end.mnemonic | end.selector_mode | end.second, 0);

  std::set<std::uint8_t> mnemonics;
  std::uint8_t previous = 1;
  for (std::size_t i = 0; i < OPCODE_ROW_COUNT; ++i) {
    std::uint8_t m = OPCODE_TABLE[i].mnemonic;
    ASSERT_TRUE(m == previous || m == previous + 1) << "row " << i;
    if (m != previous || i == 0) {
      EXPECT_EQ(FIRST_ROW[m], i) << MNEMONIC_NAMES[m - 1];
    }
    previous = m;
    mnemonics.insert(m);
  }
  EXPECT_EQ(mnemonics.size(), 104u);
  EXPECT_EQ(MNEMONIC_NAMES.size(), 104u);
  EXPECT_EQ(*mnemonics.rbegin(), 104);
  for (std::size_t i = 1; i < MNEMONIC_NAMES.size(); ++i) EXPECT_LT(MNEMONIC_NAMES[i - 1], MNEMONIC_NAMES[i]);
}

// Shorter forms come before the longer forms that also take their operands,
// so every row is the one the search finds for its own operand modes: none
// is hidden behind an earlier row.
TEST(OpcodeTable, EveryRowIsFoundForItsOwnModes) {
  for (std::size_t i = 0; i < OPCODE_ROW_COUNT; ++i) {
    const OpcodeRow& row = OPCODE_TABLE[i];
    std::uint8_t second = static_cast<std::uint8_t>(parsed_for(row.second_mode() & 0x7F) |
                                                    (row.second_mode() & mode::RELATIVE));
    EXPECT_EQ(find_row(FIRST_ROW[row.mnemonic], parsed_for(row.first_mode()), second), i)
        << MNEMONIC_NAMES[row.mnemonic - 1] << " row " << i;
  }
}

TEST(OpcodeTable, SearchStaysWithinTheMnemonic) {
  // push has no X form, pushw has: the search must not run into it.
  EXPECT_EQ(find_row(FIRST_ROW[mnemonic_index("push")], mode::X, mode::NONE), OPCODE_ROW_COUNT);
  // xor is the last mnemonic: the search stops at the zero row.
  EXPECT_EQ(find_row(FIRST_ROW[mnemonic_index("xor")], mode::X, mode::NONE), OPCODE_ROW_COUNT);
  // The narrower operand takes the first row that accepts it.
  EXPECT_EQ(OPCODE_TABLE[find_row(FIRST_ROW[mnemonic_index("ld")], mode::A, mode::SHORT)].opcode, 0xB6);
  EXPECT_EQ(OPCODE_TABLE[find_row(FIRST_ROW[mnemonic_index("ld")], mode::A, mode::LONG)].opcode, 0xC6);
  EXPECT_EQ(OPCODE_TABLE[find_row(FIRST_ROW[mnemonic_index("ldf")], mode::A, mode::X_INDEX)].opcode, 0xAF);
}

TEST(RegisterTable, EachRegisterInBothCases) {
  std::set<std::uint8_t> codes;
  for (std::size_t i = 0; i < REGISTER_TABLE.size(); i += 2) {
    const RegisterName& lower = REGISTER_TABLE[i];
    const RegisterName& upper = REGISTER_TABLE[i + 1];
    EXPECT_EQ(lower.code, upper.code);
    ASSERT_EQ(lower.name.size(), upper.name.size());
    for (std::size_t c = 0; c < lower.name.size(); ++c) EXPECT_EQ(lower.name[c] - 'a', upper.name[c] - 'A');
    codes.insert(lower.code);
  }
  EXPECT_EQ(codes, (std::set<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
