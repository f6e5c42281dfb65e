/*
 * Checks the helpers that work on operands as plain text: finding the comma between two operands,
 * swapping them, moving an offset by a byte and judging how two addresses lie to each other. They
 * get by without a parsed line, so most tests pass strings straight in. The last test needs a
 * whole chunk: it splits a mov into a load and a store and compares the written output.
 */
#include <gtest/gtest.h>

#include "optimizer/operand_text.h"
#include "optimizer/optimizer.h"

namespace optimizer {
namespace {

// With 0 the result is the index of the comma, with 1 the index of the second operand. A result of
// 0 means there is none, which is unambiguous because a second operand cannot start at index 0.
TEST(OperandText, SeparatorAndSwap) {
  EXPECT_EQ(find_operand_separator("a,_v", 0), 1u);
  EXPECT_EQ(find_operand_separator("a,_v", 1), 2u);
  EXPECT_EQ(find_operand_separator("(3,x),a", 0), 5u);   // the comma inside parentheses does not count
  EXPECT_EQ(find_operand_separator("(3,x)", 1), 0u);
  EXPECT_EQ(swap_operands("a,_v"), "_v,a");
  EXPECT_EQ(swap_operands("(OFST-1,sp),x"), "x,(OFST-1,sp)");
  // The only comma is inside parentheses, so there is nothing to swap and the result is empty.
  EXPECT_EQ(swap_operands("(3,x)"), "");
  EXPECT_EQ(swap_operands("a"), "");
}

// Moves the first operand to the neighbouring byte and keeps what follows the comma. A symbol
// drops a zero offset, _v-1 becoming _v, while OFST keeps it as OFST+0.
TEST(OperandText, OffsetOperand) {
  struct Case {
    const char* text;
    // Chooses the direction: 2 and 0 add one to the offset, 1 subtracts one.
    int width;
    const char* result;   // null: none
  } cases[] = {
      {"_v", 2, "_v+1"},
      {"_v-1", 2, "_v"},
      {"_v+1", 1, "_v"},
      {"_v", 1, "_v-1"},
      {"(OFST-2,sp)", 2, "(OFST-1,sp)"},
      {"(OFST-1,sp)", 2, "(OFST+0,sp)"},
      {"(OFST+0,sp),a", 1, "(OFST-1,sp),a"},
      {"_v,a", 2, "_v+1,a"},
      {"c_x+2,a", 0, "c_x+3,a"},
      {"5", 2, "6"},
      {"L12", 2, "L12+1"},   // digits after a letter belong to the name
      {"[_p.w],a", 2, nullptr},
      {"([_p.w],x)", 2, nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> result = offset_operand(c.text, c.width);
    if (c.result == nullptr) {
      EXPECT_FALSE(result) << c.text;
    } else {
      // Stops before the empty optional would be dereferenced below.
      ASSERT_TRUE(result) << c.text;
      EXPECT_EQ(*result, c.result) << c.text;
    }
  }
}

// Looks for an operand of one line anywhere in the other, by equal text. No addresses are
// compared, so _v+1 and _v do not match.
TEST(OperandText, OperandsOverlap) {
  EXPECT_TRUE(operands_overlap("a,_v", "_v,a"));
  EXPECT_TRUE(operands_overlap("_v", "x,_v"));
  EXPECT_TRUE(operands_overlap("(OFST-1,sp),a", "a,(OFST-1,sp)"));
  EXPECT_FALSE(operands_overlap("a,x", "x,a"));   // one-character operands do not count
  EXPECT_FALSE(operands_overlap("a,_v", "a,_w"));
  EXPECT_FALSE(operands_overlap("_v+1", "_v"));
}

// Two operands follow each other when offset plus width of one equals the offset of the other: _v
// with width 2 ends where _v+2 begins.
TEST(OperandText, CompareOperandOffsets) {
  struct Case {
    const char* text1;
    int width1;
    const char* text2;
    int width2;
    // OFFSETS_APART does not prove that the bytes differ: _v+1+1 and _v+2 give it although they
    // name one address.
    int result;
  } cases[] = {
      {"_v", 2, "_v+2", 2, OFFSETS_SECOND_FOLLOWS},
      {"_v", 2, "_v+1", 1, OFFSETS_TOUCH},
      {"_v+2", 1, "_v", 2, OFFSETS_FIRST_FOLLOWS},
      {"_v", 1, "_v", 1, OFFSETS_EQUAL},
      {"_v", 0, "_v+1", 0, OFFSETS_SECOND_FOLLOWS},   // width 0 counts as 1
      {"_v", 1, "_v+5", 1, OFFSETS_APART},
      {"_v", 1, "_w", 1, OFFSETS_APART},
      {"[_p.w]", 1, "[_p.w]+1", 1, OFFSETS_INDIRECT},
      {"[_p.w]", 1, "[_p.w]", 1, OFFSETS_EQUAL},
      {"(x)", 1, "(1,x)", 1, OFFSETS_SECOND_FOLLOWS},
      {"(1,x)", 1, "(x)", 1, OFFSETS_FIRST_FOLLOWS},
      {"(2,x)", 2, "(x)", 1, OFFSETS_APART},
      {"(OFST-2,sp)", 2, "(OFST+0,sp)", 1, OFFSETS_SECOND_FOLLOWS},
      {"(0x10,x)", 1, "(16,x)", 1, OFFSETS_EQUAL},   // numbers in any base by prefix
      {"(1,x)", 1, "(1,y)", 1, OFFSETS_APART},
      {"_v+1+1", 1, "_v+2", 1, OFFSETS_APART},        // a second number: no answer
      {"L12", 1, "L13", 1, OFFSETS_APART},            // digits of a name are characters
  };
  for (const Case& c : cases)
    EXPECT_EQ(compare_operand_offsets(c.text1, c.width1, c.text2, c.width2), c.result) << c.text1 << " " << c.text2;
}

TEST(OperandText, RegisterNamesAndImmediates) {
  EXPECT_EQ(mask_register_name(MASK_A), "a");
  EXPECT_EQ(mask_register_name(MASK_X), "x");
  EXPECT_EQ(mask_register_name(MASK_XH), "xh");
  EXPECT_EQ(mask_register_name(MASK_YL), "yl");
  EXPECT_EQ(mask_register_name(MASK_Y), "y");
  // Only a single register has a name; a mix yields "?".
  EXPECT_EQ(mask_register_name(MASK_A | MASK_X), "?");
  for (const char* yes : {"#0", "#-1", "#+25", "#9"}) EXPECT_TRUE(is_numeric_immediate(yes)) << yes;
  for (const char* no : {"#_v", "#", "#-", "5", "#high(_v)"}) EXPECT_FALSE(is_numeric_immediate(no)) << no;
}

// The mov row changes neither A nor the flags, but the load that replaces it defines A, N and Z. A
// caller must know that these are free.
TEST(OperandText, SplitMovMakesTwoLoadsThroughA) {
  for (int comments : {0, 1}) {
    Optimizer optimizer;
    optimizer.options.keep_comments = comments;
    // Set by hand because the comment for the replaced line ends with the rule's id.
    optimizer.rule_id = "M6";
    LineNode* before = optimizer.insert_line_after(nullptr, optimizer.parse_line("\tnop"));
    LineNode* mov = optimizer.insert_line_after(before, optimizer.parse_line("\tmov\t_d,_s"));
    optimizer.insert_line_after(mov, optimizer.parse_line("\tret"));
    // The result is the load; the store is its successor.
    LineNode* first = split_mov(optimizer, mov);
    EXPECT_EQ(first->text, "a,_s");
    EXPECT_EQ(first->next->text, "_d,a");
    std::string out;
    optimizer.write_chunk(out);
    const char* expected = comments ? "\tnop\t\n;***** mov _d,_s ***** M6\n\tld\ta,_s\n\tld\t_d,a\n\tret\t\n"
                                    : "\tnop\t\n\tld\ta,_s\n\tld\t_d,a\n\tret\t\n";
    EXPECT_EQ(out, expected);
  }
}

}  // namespace
}  // namespace optimizer
