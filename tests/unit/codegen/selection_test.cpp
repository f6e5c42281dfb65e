// The snapshot of the generator state that instruction selection takes
// before an attempt and restores when the attempt fails.
#include <gtest/gtest.h>

#include <string>

#include "codegen/function/code_buffer.h"
#include "codegen/generator.h"
#include "codegen/selection/gen_state.h"
#include "codegen/selection/selection.h"

namespace codegen {
namespace {

// Changes the generator the way a failed selection attempt would and checks that restoring the
// snapshot undoes it. SetUp discards earlier function code and leaves one instruction in the
// buffer, so there is text that has to survive. The label counter is the exception to a plain
// rollback, because a label given to a pooled constant stays in use.
class GenStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g.output.sink = nullptr;
    reset_function_code(g);
    append_code_text(g, " ld a,#1;");
  }
  Generator g;
};

TEST_F(GenStateTest, FailedAttemptLeavesTextAndStateAsTheyWere) {
  CurrentFunction& f = g.function;
  f.code_size = 7;
  f.push_depth = 1;
  f.temp_offset = -4;
  f.frame_low = -4;
  f.gen_flags = GEN_FRAME_USED;
  std::string before = g.code.buffer.text;
  std::uint32_t fragment = g.code.buffer.fragment_start;
  std::uint32_t label = g.labels.last;
  GenState state;
  // The last argument is a value of the caller's that travels with the snapshot; restore_gen_state
  // returns it.
  save_gen_state(g, state, 0x1234);

  append_code_text(g, " pushw x; ldw x,#300;");
  new_label(g);
  f.intact_registers = 0;
  f.code_size = 20;
  f.push_depth = 3;
  f.gen_flags |= GEN_C_X;
  f.temp_offset = -10;
  f.frame_low = -10;

  EXPECT_EQ(restore_gen_state(g, state), 0x1234);
  EXPECT_EQ(g.code.buffer.text, before);
  EXPECT_EQ(g.code.buffer.fragment_start, fragment);
  EXPECT_EQ(g.labels.last, label);
  // The test did not set this before saving, so the expected value is the one left by SetUp.
  EXPECT_EQ(f.intact_registers, SET_ALL_REGISTERS);
  EXPECT_EQ(f.code_size, 7u);
  EXPECT_EQ(f.push_depth, 1);
  EXPECT_EQ(f.gen_flags, GEN_FRAME_USED);
  EXPECT_EQ(f.temp_offset, -4);
  EXPECT_EQ(f.frame_low, -4);
}

TEST_F(GenStateTest, LabelOfAPooledConstantIsNotGivenOutAgain) {
  GenState state;
  save_gen_state(g, state);
  // What the constant pool does for a new long constant.
  std::uint16_t pooled = new_label(g);
  g.declarations.last_long_label = pooled;
  restore_gen_state(g, state);
  // The saved counter is older than the pooled label, so going back to it alone would hand out the
  // same label twice.
  EXPECT_GT(new_label(g), pooled);
}

TEST(SelectionPredicates, SmallOperands) {
  TreeNode constant;
  constant.source.type = TYPE_INT;
  constant.source.offset = 0xFFFF;
  // 0xFFFF still fits into 16 bits, and 0x10000 below, as a long, does not.
  EXPECT_TRUE(is_small_operand(constant, true));
  constant.source.offset = 0x10000;
  constant.source.type = TYPE_LONG;
  EXPECT_FALSE(is_small_operand(constant, false));
  TreeNode variable;
  variable.source.type = TYPE_INT;
  variable.source.indirection = IND_MEMORY;
  EXPECT_TRUE(is_small_operand(variable, false));
  // With the flag set an int variable no longer counts as small, while the TYPE_UCHAR variable
  // below still does.
  EXPECT_FALSE(is_small_operand(variable, true));
  variable.source.type = TYPE_UCHAR;
  EXPECT_TRUE(is_small_operand(variable, true));
}

}  // namespace
}  // namespace codegen
