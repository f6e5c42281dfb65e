// The move tables as data (counts, key order, the templates written out)
// and the move handler: operand kinds, the row it takes, the registers it
// saves, c_lreg as memory, and the lines of a move no row serves.
#include <gtest/gtest.h>

#include <string>

#include "codegen/generator.h"
#include "codegen/selection/move_rows.h"
#include "codegen/tables/move_table.h"
#include "include/ir_format.h"
#include "support/options.h"

namespace codegen {
namespace {

using enum MoveTableId;

// Looks up rows in the move tables by their full key and compares the texts found there, then runs
// the move handler on small assignment trees. The fixture turns two locations into the leaves of
// an assign node, calls move_by_table with a set of free registers and returns the text behind the
// three header bytes. That text is still in template notation, so the expected strings are
// templates and not assembler lines. The handler also changes its surroundings: it rewrites the
// source leaf's result and the generator's register sets, which some tests read afterwards. Within
// one test the same generator serves successive moves, so such changes add up.
const MoveRow* find_row(MoveTableId id, int left, int right, std::uint16_t need = 0, std::uint16_t save = 0) {
  // All four key fields have to match, so a lookup with the default need and save passes over a
  // row that differs in either, even when its operand kinds fit. The result points into the table
  // itself.
  for (const MoveRow& row : move_table(id))
    if (row.left_kind == left && row.right_kind == right && row.need == need && row.save == save) return &row;
  return nullptr;
}

TEST(MoveTableTest, CountsAndOrder) {
  EXPECT_EQ(move_table(byte).size(), 372u);
  EXPECT_EQ(move_table(word).size(), 393u);
  EXPECT_EQ(move_table(word_same_address).size(), 5u);
  EXPECT_EQ(move_table(far_pointer).size(), 369u);
  EXPECT_EQ(move_table(far_pointer_same_address).size(), 4u);
  // The first and last keys of each table, and a need row before the row
  // that does without.
  EXPECT_EQ(move_table(byte).front().left_kind, 18);
  EXPECT_EQ(move_table(byte).back().left_kind, 17);
  EXPECT_EQ(move_table(byte).back().right_kind, 16);
  EXPECT_EQ(move_table(far_pointer).front().right_kind, 19);
  EXPECT_EQ(move_table(far_pointer).back().right_kind, 16);
  const MoveRow* need_a = find_row(byte, 19, 1, 0x1);
  const MoveRow* without = find_row(byte, 19, 1);
  ASSERT_NE(need_a, nullptr);
  ASSERT_NE(without, nullptr);
  // Both pointers lead into the byte table, so comparing them compares row positions. Rows of two
  // different tables could not be compared this way.
  EXPECT_LT(need_a, without);
  // Index 3 is the fourth of the five rows, so this pins the row's position as well as its
  // contents.
  const MoveRow& same = move_table(word_same_address)[3];
  EXPECT_EQ(same.right_kind, 5);
  EXPECT_EQ(same.save, 0x1);
}

TEST(MoveTableTest, WrittenTemplates) {
  // The full key of one row and the two texts it has to carry. An empty right_follow means that
  // nothing is to be written after the move.
  struct Case {
    MoveTableId table;
    int left, right;
    std::uint16_t need, save;
    const char* text;
    const char* right_follow;
  };
  const Case cases[] = {
      {byte, 18, 16, 0, 0, "MWHVGR,x;Ca,[HR.e]", ""},
      {byte, 19, 6, 1, 0, "XMWx,y;MBa,R;MBxl,a", ""},
      {byte, 1, 1, 0, 0, " movBL,R", ""},
      {word, 20, 14, 0, 1, "Ca,R;MByh,a;F3Wx;Ca,R;MByl,a", "F4Wx"},
      {word, 1, 23, 0, 0, "Q HL;Q VL", ""},
      {word, 13, 19, 0, 1, "PWx;E a;CL,a;E a;MWx,#II1;C(L,x),a", ""},
      // Read through X, as ld has no ([long.w],y).
      {word_same_address, 1, 6, 0, 1, "AWx,y;M a,%R;P a;F3Wx;M a,%R;AWx,y;M VL,a;E a;M HL,a", "F4Wy"},
      {far_pointer, 1, 22, 2, 0, " mov HL,HR;MWx,R;MWVL,x", ""},
      {far_pointer, 24, 21, 0, 0, "P VR;P HR;P SVR", ""},
  };
  for (const Case& c : cases) {
    const MoveRow* row = find_row(c.table, c.left, c.right, c.need, c.save);
    // A missing row ends the test here, because the pointer is dereferenced below; the message
    // names the two operand kinds.
    ASSERT_NE(row, nullptr) << c.left << " from " << c.right;
    EXPECT_EQ(row->text.view(), c.text);
    EXPECT_EQ(row->right_follow.view(), c.right_follow);
  }
}

TEST(MoveTableTest, OperandKinds) {
  // The type stays at its default, so the kinds below follow from register, indirection, flags,
  // name and offset alone.
  auto at = [](std::uint8_t reg, std::int8_t indirection, std::uint16_t flags = 0, std::string name = {},
               std::int32_t offset = 0) {
    Location where;
    where.reg = reg;
    where.indirection = indirection;
    where.flags = flags;
    where.name = std::move(name);
    where.offset = offset;
    return where;
  };
  EXPECT_EQ(operand_kind(at(REG_NONE, 1, LOC_MEMORY, "_v")), 1);
  EXPECT_EQ(operand_kind(at(REG_Y, 1, LOC_MEMORY, "_v")), 3);
  EXPECT_EQ(operand_kind(at(REG_X, 2, LOC_MEMORY, "_p")), 5);
  EXPECT_EQ(operand_kind(at(REG_Y_EXT, 1, LOC_MEMORY)), 8);
  EXPECT_EQ(operand_kind(at(REG_STACK_SLOT, 1, LOC_MEMORY)), 9);
  EXPECT_EQ(operand_kind(at(REG_NONE, 1, LOC_MEMORY | LOC_FAR, "_f")), 10);
  EXPECT_EQ(operand_kind(at(REG_Y, 2, LOC_MEMORY | LOC_FAR, "_p")), 15);
  EXPECT_EQ(operand_kind(at(REG_X_EXT, 1, LOC_MEMORY | LOC_FAR)), 16);
  EXPECT_EQ(operand_kind(at(REG_XA, 0)), 18);
  EXPECT_EQ(operand_kind(at(REG_Y_EXT, 0)), 20);
  EXPECT_EQ(operand_kind(at(REG_NONE, 0, 0, {}, 7)), 21);
  EXPECT_EQ(operand_kind(at(REG_NONE, 0, 0, "_v")), 21);
  EXPECT_EQ(operand_kind(at(REG_NONE, 0, LOC_FAR, "_f")), 22);
  // Without a name, offset 7 above gives kind 21 but offset 0 gives 23. Zero thus has rows of its
  // own, such as the word row 1 from 23, which clears both bytes instead of loading them.
  EXPECT_EQ(operand_kind(at(REG_NONE, 0)), 23);
  EXPECT_EQ(operand_kind(at(REG_SP, 0)), 24);
  EXPECT_EQ(operand_kind(at(REG_C_LREG, 0)), 25);
  testing::internal::CaptureStderr();
  // A stack slot with two indirections has no kind: the result is 0, and the line on standard
  // error repeats the indirection as refs=2 and the default type as ty=0.
  EXPECT_EQ(operand_kind(at(REG_STACK_SLOT, 2, LOC_MEMORY)), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "otyp failure refs=2 idx=23 ty=0\n");
}

class MoveByTableTest : public testing::Test {
 protected:
  void SetUp() override {
    support::set_tool_name("cg8");
    // Gives the char types size 1 and changes their promotion in this generator's tables, before a
    // test asks for a move.
    g_.types.keep_char_arguments();
  }
  // Source and result start out equal. A test that wants the handler to see another operand later
  // replaces result only.
  TreeNode* leaf(Location where) {
    TreeNode* node = new_tree_node(g_);
    node->source = where;
    node->result = where;
    return node;
  }
  Location memory(TypeWord type, std::string name) {
    Location where;
    where.type = type;
    where.name = std::move(name);
    where.indirection = 1;
    where.flags = LOC_MEMORY;
    return where;
  }
  Location in(std::uint8_t reg, TypeWord type) {
    Location where;
    where.type = type;
    where.reg = reg;
    return where;
  }
  // The handler's text after the row header, or "none".
  std::string move(TypeWord type, const Location& to, const Location& from, RegisterSet free,
                   std::uint16_t from_need = 0) {
    TreeNode* node = new_tree_node(g_);
    set_tree_node(*node, ir::byte_of(ir::Op::IR_OP_ASSIGN), type, 0, leaf(to), leaf(from));
    node->right->need = from_need;
    // The handler takes this set by reference; it starts as the free set, and its final value is
    // not checked here.
    RegisterSet after = free;
    std::optional<std::string> text = move_by_table(g_, *node, free, CodeRow{}, after);
    if (!text) return "none";
    // The length 3 is needed because the header holds zero bytes: built from the bare literal, the
    // string would end at the first one and be empty. The check is an EXPECT since an ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_EQ(text->substr(0, 3), std::string("\x00\x00\x80", 3));
    return text->substr(3);
  }
  Generator g_;
};

TEST_F(MoveByTableTest, RowsByKindsAndFreeRegisters) {
  // A byte from memory into X: through A when A is free, else kept by
  // exchanges.
  EXPECT_EQ(move(TYPE_UCHAR, in(REG_X, TYPE_UCHAR), memory(TYPE_UCHAR, "_r"), SET_A), "MBa,R;MBxl,a");
  // With 5 in A, the first exchange parks the 5 in XL, the load overwrites A, and the second
  // exchange puts the new byte into XL and the 5 back into A.
  EXPECT_EQ(move(TYPE_UCHAR, in(REG_X, TYPE_UCHAR), memory(TYPE_UCHAR, "_r"), 0), "ABa,xl;MBa,R;ABa,xl");
  // A scratch register in use is pushed around the template.
  Location far = memory(TYPE_CHAR, "_f");
  far.flags |= LOC_FAR;
  Location slot = memory(TYPE_CHAR, {});
  slot.reg = REG_STACK_SLOT;
  EXPECT_EQ(move(TYPE_CHAR, slot, far, SET_A), "Ca,R;MBL,a");
  EXPECT_EQ(move(TYPE_CHAR, slot, far, 0), "PBa;Ca,R;MBL,a;EBa");
  EXPECT_EQ(g_.function.intact_registers & SET_A, 0);
  // A follow-up steps the source's index back unless it holds its registers.
  Location through = memory(TYPE_INT, "_p");
  through.indirection = 2;
  through.reg = REG_X;
  through.flags |= LOC_FAR;
  // With X at 10, the high byte is read at 10, F3Wx steps X to 11 for the low byte, and the
  // follow-up F4Wx brings it back to 10. With NEED_HOLDS_RESULT the next call leaves X at 11.
  EXPECT_EQ(move(TYPE_INT, in(REG_Y, TYPE_INT), through, SET_A), "Ca,R;MByh,a;F3Wx;Ca,R;MByl,a;F4Wx");
  EXPECT_EQ(move(TYPE_INT, in(REG_Y, TYPE_INT), through, SET_A, NEED_HOLDS_RESULT), "Ca,R;MByh,a;F3Wx;Ca,R;MByl,a");
}

TEST_F(MoveByTableTest, TheLowBytesOfCLreg) {
  TreeNode* node = new_tree_node(g_);
  set_tree_node(*node, ir::byte_of(ir::Op::IR_OP_ASSIGN), TYPE_INT, 0, leaf(in(REG_X, TYPE_INT)),
                leaf(in(REG_C_LREG, TYPE_INT)));
  RegisterSet after = 0;
  ASSERT_TRUE(move_by_table(g_, *node, SET_ALL_REGISTERS, CodeRow{}, after));
  EXPECT_EQ(node->right->result.name, "c~lreg");
  // c_lreg has four bytes with the most significant first, so the low word starts at 4 - 2 = 2 and
  // the low byte lies at 4 - 1 = 3.
  EXPECT_EQ(node->right->result.offset, 2);
  EXPECT_EQ(node->right->result.indirection, 1);
  // The first move has turned the right result into a memory operand, so both results are set
  // afresh before the byte move.
  node->left->result = in(REG_A, TYPE_UCHAR);
  node->right->result = in(REG_C_LREG, TYPE_UCHAR);
  node->source.type = TYPE_UCHAR;
  ASSERT_TRUE(move_by_table(g_, *node, SET_ALL_REGISTERS, CodeRow{}, after));
  EXPECT_EQ(node->right->result.offset, 3);
}

TEST_F(MoveByTableTest, NoRowIsALineOfItsOwn) {
  // A push cannot be a source: no row, the line on standard error, no text
  // and no error flag.
  testing::internal::CaptureStderr();
  // The kinds in the message are those of operand_kind: 1 for a plain variable and 24 for REG_SP.
  EXPECT_EQ(move(TYPE_INT, memory(TYPE_INT, "_l"), in(REG_SP, TYPE_INT), SET_ALL_REGISTERS), "none");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "fmove abort ltyp=1 rtyp=24 ty=3\n");
  EXPECT_FALSE(g_.run.error_flag);
}

TEST_F(MoveByTableTest, LongsThroughCLreg) {
  Location far = memory(TYPE_FLOAT, "_f");
  far.flags |= LOC_FAR;
  // Into far memory from c_lreg, converted from long to float on the way;
  // out of far memory as it is.
  EXPECT_EQ(move(TYPE_FLOAT, far, in(REG_C_LREG, TYPE_LONG), SET_ALL_REGISTERS), "Kltof;&LKrtofl");
  EXPECT_EQ(move(TYPE_FLOAT, far, in(REG_C_LREG, TYPE_ULONG), SET_ALL_REGISTERS), "Kultof;&LKrtofl");
  Location far_long = memory(TYPE_LONG, "_f");
  far_long.flags |= LOC_FAR;
  EXPECT_EQ(move(TYPE_LONG, far_long, in(REG_C_LREG, TYPE_FLOAT), SET_ALL_REGISTERS), "Kftol;&LKrtofl");
  EXPECT_EQ(move(TYPE_LONG, in(REG_C_LREG, TYPE_LONG), far_long, SET_ALL_REGISTERS), "&RKfltor");
}

}  // namespace
}  // namespace codegen
