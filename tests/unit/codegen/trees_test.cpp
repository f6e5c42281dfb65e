// Expression trees and operand locations: the location classes of results
// and of nodes as read, taking addresses and adding indirections, the node
// predicates and the register and name routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/generator.h"
#include "codegen/reader/names.h"
#include "codegen/selection/stack_temp.h"
#include "codegen/trees/tree_node.h"
#include "support/fatal.h"
#include "support/options.h"

namespace codegen {
namespace {

// Builds small expression trees by hand and checks how the codegen routines classify, rewrite and
// search them. gtest creates a new fixture for each test, so g_ starts fresh, while inside one
// test its state carries on from check to check. A test typically sets fields of g_.function, such
// as frame_low or intact_registers, makes nodes with leaf() and interior(), and hands them to the
// routine under test. Because a node's class depends on those fields as well as on the node, the
// order of assignments and checks within a test matters.
class TreesTest : public ::testing::Test {
 protected:
  // The panic texts expected in TakeAddressAndMakeIndirection start with this tool name, so a
  // change here breaks that comparison.
  void SetUp() override { support::set_tool_name("cg8"); }

  // A leaf as read.
  TreeNode* leaf(TypeWord type, std::uint8_t reg = REG_NONE, std::int8_t indirection = 0, std::int32_t offset = 0,
                 std::string name = {}, std::uint16_t flags = 0, SymbolFlags space = 0) {
    // Fills the source location and leaves op and result as new_tree_node made them. With the
    // defaults, leaf(TYPE_INT) is the int constant 0: no register, no indirection, offset 0 and no
    // name.
    TreeNode* node = new_tree_node(g_);
    node->source.type = type;
    node->source.reg = reg;
    node->source.indirection = indirection;
    node->source.offset = offset;
    node->source.name = std::move(name);
    node->source.flags = flags;
    node->source.space = space;
    return node;
  }
  TreeNode* interior(std::uint8_t op, TypeWord type, TreeNode* left, TreeNode* right = nullptr,
                     SymbolFlags space = 0) {
    TreeNode* node = new_tree_node(g_);
    // A unary node gets the generator's empty node as its right operand instead of null, the same
    // shape make_indirection gives the nodes it creates.
    set_tree_node(*node, op, type, space, left, right != nullptr ? right : g_.trees.empty_node());
    return node;
  }

  // Its arena supplies the nodes built above, so their pointers hold until g_ is destroyed or its
  // trees are cleared or released.
  Generator g_;
};

// A Location in a result, described by its fields.
struct LocationCase {
  // Printed when a check fails, to tell which row it was.
  const char* what;
  std::uint8_t type;
  std::uint8_t reg;
  std::int8_t indirection;
  std::int32_t offset;
  const char* name;
  std::uint16_t flags;
  // Set in one row: with REG_PUSHED_POINTER, 1 gives MODE_FAR where 0 gives MODE_INDEXED.
  std::uint16_t aux;
  // Handed to both classifiers. MODE_OPTION_NO_SHORT_STACK takes the stack class away even from a
  // slot in reach: offset 0, 13 above SP, becomes MODE_POINTER.
  std::uint16_t options;
  ModeSet expected;
};

// Each row is checked twice, as a result through location_mode and as a source through node_mode,
// so the two must agree on every class listed.
TEST_F(TreesTest, LocationModeOfEveryClass) {
  // frame_low -10 and push depth 2: a slot at frame offset o lies o + 13
  // bytes above SP, so offset 237 is 250 above it and 238 is 251.
  g_.function.frame_low = -10;
  // The 13 is 10 for frame_low, 2 for the push depth and 1 more. Offset -13 therefore lies at 0
  // and still counts as a stack slot, while -14 lies at -1, below SP, and does not.
  g_.function.push_depth = 2;
  const std::uint16_t no_short = MODE_OPTION_NO_SHORT_STACK;
  // Many neighbouring rows differ in one field, which shows what decides the class. X at offset -2
  // without a name is MODE_POINTER, but with the name "<t" it is MODE_INDEXED; a pushed int counts
  // as memory, a pushed char as an accumulator value.
  const LocationCase cases[] = {
      {"stack pointer", TYPE_UINT, REG_SP, 0, 0, "", 0, 0, 0, MODE_SP},
      {"stack pointer with contents", TYPE_UINT, REG_SP, 1, 4, "", 0, 0, 0, MODE_SP},
      {"through pointer at fixed address", TYPE_CHAR, REG_NONE, 2, 0, "<p", 0, 0, 0, MODE_DIRECT},
      {"through pointer indexed", TYPE_CHAR, REG_X, 2, 0, "<p", 0, 0, 0, MODE_INDEXED},
      {"through far pointer", TYPE_CHAR, REG_NONE, 2, 0, "<p", LOC_FAR, 0, 0, MODE_FAR},
      {"three levels", TYPE_CHAR, REG_NONE, 3, 0, "<p", 0, 0, 0, MODE_POINTER},
      {"bit object", TYPE_BIT, REG_NONE, 1, 0, "<!b", LOC_BIT, 0, 0, MODE_BIT},
      {"stack slot at 250", TYPE_INT, REG_STACK_SLOT, 1, 237, "", 0, 0, 0, MODE_STACK},
      {"stack slot at 0", TYPE_INT, REG_STACK_SLOT, 1, -13, "", 0, 0, 0, MODE_STACK},
      {"stack slot at 251", TYPE_INT, REG_STACK_SLOT, 1, 238, "", 0, 0, 0, MODE_POINTER},
      {"stack slot below SP", TYPE_INT, REG_STACK_SLOT, 1, -14, "", 0, 0, 0, MODE_POINTER},
      {"stack slot, short forbidden", TYPE_INT, REG_STACK_SLOT, 1, 0, "", 0, 0, no_short, MODE_POINTER},
      {"far memory", TYPE_INT, REG_NONE, 1, 0, "f<v", LOC_FAR, 0, 0, MODE_FAR},
      {"indexed by X with c_x", TYPE_INT, REG_X_EXT, 1, 0, "", 0, 0, 0, MODE_FAR},
      {"indexed by Y with c_y", TYPE_INT, REG_Y_EXT, 1, 2, "", 0, 0, 0, MODE_FAR},
      {"through pushed far pointer", TYPE_INT, REG_PUSHED_POINTER, 1, 0, "", 0, 1, 0, MODE_FAR},
      {"through pushed near pointer", TYPE_INT, REG_PUSHED_POINTER, 1, 0, "", 0, 0, 0, MODE_INDEXED},
      {"memory at fixed address", TYPE_INT, REG_NONE, 1, 4, "<v", 0, 0, 0, MODE_DIRECT},
      {"absolute address", TYPE_CHAR, REG_NONE, 1, 0x5000, "", 0, 0, 0, MODE_DIRECT},
      {"indexed with symbol", TYPE_INT, REG_X, 1, 0, "<table", 0, 0, 0, MODE_INDEXED},
      {"indexed with offset", TYPE_INT, REG_Y, 1, 2, "", 0, 0, 0, MODE_INDEXED},
      {"indexed with negative offset", TYPE_INT, REG_X, 1, -2, "", 0, 0, 0, MODE_POINTER},
      {"named with negative offset", TYPE_INT, REG_X, 1, -2, "<t", 0, 0, 0, MODE_INDEXED},
      {"constant", TYPE_INT, REG_NONE, 0, 12, "", 0, 0, 0, MODE_CONSTANT},
      {"symbol address", TYPE_UINT, REG_NONE, 0, 0, "<v", 0, 0, 0, MODE_CONSTANT},
      {"stack address at 250", TYPE_UINT, REG_STACK_SLOT, 0, 237, "", 0, 0, 0, MODE_ADDRESS},
      {"stack address at 251", TYPE_UINT, REG_STACK_SLOT, 0, 238, "", 0, 0, 0, MODE_OTHER},
      {"stack address, short forbidden", TYPE_UINT, REG_STACK_SLOT, 0, 0, "", 0, 0, no_short, MODE_OTHER},
      {"register less a number", TYPE_UINT, REG_X, 0, -1, "", 0, 0, 0, MODE_OTHER},
      {"A", TYPE_CHAR, REG_A, 0, 0, "", 0, 0, 0, MODE_ACCUMULATOR},
      {"XA", TYPE_INT, REG_XA, 0, 0, "", 0, 0, 0, MODE_ACCUMULATOR},
      {"c_lreg", TYPE_LONG, REG_C_LREG, 0, 0, "", 0, 0, 0, MODE_ACCUMULATOR},
      {"X", TYPE_INT, REG_X, 0, 0, "", 0, 0, 0, MODE_INDEX_REGISTER},
      {"Y", TYPE_INT, REG_Y, 0, 0, "", 0, 0, 0, MODE_INDEX_REGISTER},
      {"X with c_x", TYPE_FAR_POINTER, REG_X_EXT, 0, 0, "", 0, 0, 0, MODE_INDEX_REGISTER},
      {"Y with c_y", TYPE_FAR_POINTER, REG_Y_EXT, 0, 0, "", 0, 0, 0, MODE_INDEX_REGISTER},
      {"register without class", TYPE_UINT, REG_STRUCT_TEMP, 0, 0, "", 0, 0, 0, MODE_OTHER},
      {"X plus 2", TYPE_UINT, REG_X, 0, 2, "", 0, 0, 0, MODE_ADDRESS},
      {"X plus symbol", TYPE_UINT, REG_X, 0, 0, "<t", 0, 0, 0, MODE_ADDRESS},
      {"X holding a stack address", TYPE_UINT, REG_X, 0, 0, "", LOC_STACK_ADDRESS, 0, 0, MODE_ADDRESS},
      {"pushed int counts as memory", TYPE_INT, REG_PUSHED | REG_X, 0, 0, "", 0, 0, 0, MODE_INDEXED},
      {"pushed far pointer", TYPE_FAR_POINTER, REG_PUSHED | REG_X_EXT, 0, 0, "", 0, 0, 0, MODE_FAR},
      {"pushed char stays a value", TYPE_CHAR, REG_PUSHED | REG_A, 0, 0, "", 0, 0, 0, MODE_ACCUMULATOR},
  };
  for (const LocationCase& c : cases) {
    // A new node for each row keeps fields of the previous row from leaking in. It lives on the
    // stack, outside the arena, since the classifiers need no more than its fields.
    TreeNode node;
    node.result.type = c.type;
    node.result.reg = c.reg;
    node.result.indirection = c.indirection;
    node.result.offset = c.offset;
    node.result.name = c.name;
    node.result.flags = c.flags;
    node.result.aux = c.aux;
    EXPECT_EQ(location_mode(g_, node, c.options), c.expected) << c.what;
    // As read, a leaf is classified by the same rules.
    node.source = node.result;
    // The whole location was copied, aux included, and op was left untouched, so node_mode takes
    // the node for a leaf and reads its source.
    EXPECT_EQ(node_mode(g_, node, c.options), c.expected) << c.what << " (as read)";
  }
}

// Covers what node_mode decides beyond location_mode: parameters that may still be in a register,
// operators judged by an operand, and indirections judged by their pointer and the type read
// through it.
TEST_F(TreesTest, NodeModeOfParametersAssignmentsAndIndirections) {
  g_.function.frame_low = -4;  // a slot at o lies o + 5 above SP
  // Class 2 stands for X, as RegisterRoutines checks, so the fate of the int parameter below hangs
  // on X being intact.
  g_.function.first_arg_class = 2;

  // A parameter still in its register is a register value; once the
  // register was used as scratch it is a stack slot again.
  TreeNode* char_arg = leaf(TYPE_UCHAR, REG_STACK_SLOT, 1, 3, "", LOC_ARG_REGISTER);
  TreeNode* int_arg = leaf(TYPE_INT, REG_STACK_SLOT, 1, 2, "", LOC_ARG_REGISTER);
  // Both leaves are seen under the same function state and both count as registers, yet the char
  // one gives the accumulator and the int one the index register.
  EXPECT_EQ(node_mode(g_, *char_arg, 0), MODE_ACCUMULATOR);
  EXPECT_EQ(node_mode(g_, *int_arg, 0), MODE_INDEX_REGISTER);
  // X is left out of the set, so the class 2 argument register no longer counts as intact.
  g_.function.intact_registers = SET_A | SET_Y;
  // Back to a stack slot: offset 2 lies 7 above SP, well within reach.
  EXPECT_EQ(node_mode(g_, *int_arg, 0), MODE_STACK);
  g_.function.first_arg_class = 1;  // a char argument arrives in A, which is intact
  EXPECT_EQ(node_mode(g_, *char_arg, 0), MODE_ACCUMULATOR);

  // An assignment is classified by its destination.
  TreeNode* global = leaf(TYPE_INT, REG_NONE, 1, 0, "<g");
  // The right operand is a constant, which alone would give MODE_CONSTANT, so MODE_DIRECT can come
  // from the destination only.
  EXPECT_EQ(node_mode(g_, *interior(op_byte(ir::Op::IR_OP_ASSIGN), TYPE_INT, global, leaf(TYPE_INT)), 0),
            MODE_DIRECT);
  // A compound assignment follows the same rule as the plain one.
  EXPECT_EQ(node_mode(g_, *interior(op_byte(ir::Op::IR_OP_ADD_ASSIGN), TYPE_INT, global, leaf(TYPE_INT)), 0),
            MODE_DIRECT);
  // Other operators have no class.
  EXPECT_EQ(node_mode(g_, *interior(op_byte(ir::Op::IR_OP_ADD), TYPE_INT, global, leaf(TYPE_INT)), 0), 0);

  struct Case {
    const char* what;
    // Becomes the left operand of the OP_INDIRECTION node built in the loop.
    TreeNode* pointer;
    // The type read through the pointer, not the pointer's own. It can decide the class: a
    // page-zero pointer is direct for TYPE_UCHAR and TYPE_BIT but indexed for TYPE_INT.
    TypeWord result_type;
    std::uint16_t options;
    ModeSet expected;
  };
  g_.function.nostack = false;
  // frame_low is still -4 here, so a stack address at 245 lies 250 above SP and is in reach, and
  // 246 lies at 251 and falls back to MODE_INDEXED. With short stack access forbidden, even offset
  // 0 falls back.
  const Case cases[] = {
      {"constant address", leaf(TYPE_UINT, REG_NONE, 0, 0x5000), TYPE_CHAR, 0, MODE_DIRECT},
      {"symbol address", leaf(TYPE_UINT, REG_NONE, 0, 0, "<v"), TYPE_INT, 0, MODE_DIRECT},
      {"far symbol address", leaf(TYPE_FAR_POINTER, REG_NONE, 0, 0, "f<v", 0, SYM_FAR), TYPE_INT, 0, MODE_FAR},
      {"stack address in reach", leaf(TYPE_UINT, REG_STACK_SLOT, 0, 245), TYPE_INT, 0, MODE_STACK},
      {"stack address out of reach", leaf(TYPE_UINT, REG_STACK_SLOT, 0, 246), TYPE_INT, 0, MODE_INDEXED},
      {"stack address, short forbidden", leaf(TYPE_UINT, REG_STACK_SLOT, 0, 0), TYPE_INT, MODE_OPTION_NO_SHORT_STACK,
       MODE_INDEXED},
      {"far pointer variable", leaf(TYPE_FAR_POINTER, REG_NONE, 1, 0, "<fp", 0, SYM_FAR), TYPE_CHAR, 0, MODE_FAR},
      {"tiny pointer variable", leaf(TYPE_UCHAR, REG_NONE, 1, 0, "<tp", 0, SYM_TINY), TYPE_CHAR, 0, MODE_INDEXED},
      {"tiny pointer in X", leaf(TYPE_UCHAR, REG_X, 0, 0, "", 0, SYM_TINY), TYPE_CHAR, 0, MODE_INDEXED},
      {"page-zero pointer to a byte", leaf(TYPE_UINT, REG_NONE, 1, 0, "<p", LOC_TINY), TYPE_UCHAR, 0, MODE_DIRECT},
      {"page-zero pointer to a bit", leaf(TYPE_UINT, REG_NONE, 1, 0, "<p", LOC_TINY), TYPE_BIT, 0, MODE_DIRECT},
      {"page-zero pointer to an int", leaf(TYPE_UINT, REG_NONE, 1, 0, "<p", LOC_TINY), TYPE_INT, 0, MODE_INDEXED},
      {"near pointer to a byte", leaf(TYPE_UINT, REG_NONE, 1, 0, "<p"), TYPE_UCHAR, 0, MODE_INDEXED},
      {"page-zero stack slot", leaf(TYPE_UINT, REG_STACK_SLOT, 1, 0, "", LOC_TINY), TYPE_UCHAR, 0, MODE_INDEXED},
      {"sum of base and index",
       interior(op_byte(ir::Op::IR_OP_ADD), TYPE_UINT, leaf(TYPE_UINT, REG_NONE, 0, 0, "<t"), leaf(TYPE_UCHAR, 0, 1)),
       TYPE_CHAR, 0, MODE_INDEXED},
  };
  for (const Case& c : cases) {
    TreeNode* node = interior(OP_INDIRECTION, c.result_type, c.pointer);
    EXPECT_EQ(node_mode(g_, *node, c.options), c.expected) << c.what;
  }
  // In a @nostack function a page-zero slot of the static frame is direct.
  g_.function.nostack = true;
  // Same leaf as the "page-zero stack slot" row, which gave MODE_INDEXED; the nostack flag alone
  // turns it into MODE_DIRECT.
  TreeNode* slot = leaf(TYPE_UINT, REG_STACK_SLOT, 1, 0, "", LOC_TINY);
  EXPECT_EQ(node_mode(g_, *interior(OP_INDIRECTION, TYPE_UCHAR, slot), 0), MODE_DIRECT);
}

// The two routines undo each other on leaves: take_address removes a level of indirection and
// moves flags into space, make_indirection adds a level and moves space into flags. Both may
// change the node they are given, so a caller must not expect the old leaf to survive.
TEST_F(TreesTest, TakeAddressAndMakeIndirection) {
  // A far leaf's address is a far pointer value into its space.
  TreeNode* far_leaf = leaf(TYPE_INT, REG_NONE, 1, 6, "f<v", LOC_MEMORY | LOC_FAR);
  // The same pointer comes back because the leaf was rewritten in place.
  EXPECT_EQ(take_address(g_, far_leaf), far_leaf);
  EXPECT_EQ(far_leaf->source.indirection, 0);
  // The address type follows the leaf's old flags: LOC_FAR gives TYPE_FAR_POINTER, LOC_TINY gives
  // TYPE_UCHAR, and neither gives TYPE_UINT, as the three leaves here show.
  EXPECT_EQ(far_leaf->source.type, TYPE_FAR_POINTER);
  EXPECT_EQ(far_leaf->source.space, LOC_MEMORY | LOC_FAR);
  // The flags described the memory object. They now sit in space, which describes what the address
  // points into, and the value itself has none.
  EXPECT_EQ(far_leaf->source.flags, 0);
  EXPECT_EQ(far_leaf->source.offset, 6);
  TreeNode* tiny_leaf = leaf(TYPE_CHAR, REG_NONE, 2, 0, "<p", LOC_TINY);
  take_address(g_, tiny_leaf);
  EXPECT_EQ(tiny_leaf->source.type, TYPE_UCHAR);
  // One level is taken off, from 2 to 1, so the address of something reached through a pointer is
  // the pointer variable, still in memory.
  EXPECT_EQ(tiny_leaf->source.indirection, 1);
  TreeNode* near_leaf = leaf(TYPE_STRUCT, REG_STACK_SLOT, 1, -4, "", LOC_MEMORY);
  take_address(g_, near_leaf);
  // The type of the object does not matter: even a struct yields a plain near address.
  EXPECT_EQ(near_leaf->source.type, TYPE_UINT);

  TreeNode* pointer = leaf(TYPE_UINT, REG_NONE, 1, 0, "<p");
  TreeNode* deref = interior(OP_INDIRECTION, TYPE_INT, pointer);
  // Taking the address of an indirection drops the indirection node and returns its operand, with
  // no new node.
  EXPECT_EQ(take_address(g_, deref), pointer);

  // Operands without an address end the run.
  testing::internal::CaptureStderr();
  // This leaf is the constant 3, with no level of indirection to remove. The panic is written to
  // stderr before the exception, hence the capture started above.
  EXPECT_THROW(take_address(g_, leaf(TYPE_INT, REG_NONE, 0, 3)), support::FatalError);
  EXPECT_THROW(take_address(g_, interior(op_byte(ir::Op::IR_OP_ADD), TYPE_INT, pointer)), support::FatalError);
  // One line per panic, in the order of the calls: ADDROF1 for the constant leaf, ADDROF2 for the
  // operator that has no address.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "#error cg8:0\tPANIC! ADDROF1\n#error cg8:0\tPANIC! ADDROF2\n");

  // make_indirection: a value leaf becomes the memory it addresses.
  TreeNode* address = leaf(TYPE_UINT, REG_NONE, 0, 2, "<v", 0, SYM_TINY);
  // A size other than 0, so that the check below proves make_indirection resets it.
  address->source.size = 9;
  EXPECT_EQ(make_indirection(g_, address, TYPE_CHAR), address);
  EXPECT_EQ(address->source.indirection, 1);
  // The space of the address becomes the flags of the memory, the reverse of take_address.
  EXPECT_EQ(address->source.flags, SYM_TINY);
  EXPECT_EQ(address->source.type, TYPE_CHAR);
  EXPECT_EQ(address->source.size, 0u);
  // Of an address-of node: its operand.
  TreeNode* call = interior(op_byte(ir::Op::IR_OP_CALL_NOARGS), TYPE_STRUCT, leaf(TYPE_UINT, 0, 0, 0, "<@f"));
  // Address-of and indirection cancel out, leaving the call node itself, which is retyped from
  // TYPE_STRUCT to the requested TYPE_INT.
  EXPECT_EQ(make_indirection(g_, interior(OP_ADDRESS_OF, TYPE_UINT, call), TYPE_INT), call);
  EXPECT_EQ(call->source.type, TYPE_INT);
  // Of a comma: the comma, with its right operand made memory.
  TreeNode* right = leaf(TYPE_UINT, REG_NONE, 0, 0, "<w");
  TreeNode* comma = interior(op_byte(ir::Op::IR_OP_COMMA), TYPE_UINT, leaf(TYPE_INT), right);
  // The value of a comma is its right operand, so the indirection is pushed down there. The comma
  // takes the new type too, or it would disagree with its operand.
  EXPECT_EQ(make_indirection(g_, comma, TYPE_INT), comma);
  EXPECT_EQ(comma->right, right);
  EXPECT_EQ(right->source.indirection, 1);
  EXPECT_EQ(comma->source.type, TYPE_INT);
  // Of anything else (here a leaf already in memory): a new indirection node
  // whose flags are the wrapped node's space.
  TreeNode* variable = leaf(TYPE_UINT, REG_NONE, 1, 0, "<p", 0, SYM_FAR);
  TreeNode* wrapped = make_indirection(g_, variable, TYPE_LONG);
  // Fatal on failure, since the checks that follow read the fields of a separate wrapper node.
  ASSERT_NE(wrapped, variable);
  EXPECT_EQ(wrapped->op, OP_INDIRECTION);
  EXPECT_EQ(wrapped->left, variable);
  EXPECT_EQ(wrapped->right, g_.trees.empty_node());
  EXPECT_EQ(wrapped->source.flags, SYM_FAR);
  EXPECT_EQ(wrapped->source.type, TYPE_LONG);
  // The variable keeps its single level; the second access is expressed by the wrapper instead.
  EXPECT_EQ(variable->source.indirection, 1);
}

// Runs four leaf queries over the same nodes, so each row also states which of the queries must
// refuse the node.
TEST_F(TreesTest, LeafPredicates) {
  struct Case {
    const char* what;
    TreeNode* node;
    // In these rows address is true exactly where constant or symbol is. A float constant and a
    // struct address are neither.
    bool constant, address, symbol;
    // A set is expected only for a bare register or the stack slot address at offset 0. An offset,
    // a name or an indirection on top of the register gives 0.
    RegisterSet reg;
  };
  const Case cases[] = {
      {"int constant", leaf(TYPE_INT, REG_NONE, 0, -5), true, true, false, 0},
      {"unsigned long constant", leaf(TYPE_ULONG, REG_NONE, 0, 70000), true, true, false, 0},
      {"float constant", leaf(TYPE_FLOAT, REG_NONE, 0, 0), false, false, false, 0},
      {"symbol address", leaf(TYPE_UINT, REG_NONE, 0, 0, "<v"), false, true, true, 0},
      {"far symbol address", leaf(TYPE_FAR_POINTER, REG_NONE, 0, 0, "f<v"), false, true, true, 0},
      {"struct address", leaf(TYPE_STRUCT, REG_NONE, 0, 0, "<s"), false, false, false, 0},
      {"memory", leaf(TYPE_INT, REG_NONE, 1, 0, "<v"), false, false, false, 0},
      {"stack slot", leaf(TYPE_INT, REG_STACK_SLOT, 1, -2), false, false, false, 0},
      {"stack slot address at 0", leaf(TYPE_UINT, REG_STACK_SLOT, 0, 0), false, false, false, SET_STACK},
      {"register A", leaf(TYPE_CHAR, REG_A), false, false, false, SET_A},
      {"register XA", leaf(TYPE_INT, REG_XA), false, false, false, SET_XA},
      {"register X plus 1", leaf(TYPE_INT, REG_X, 0, 1), false, false, false, 0},
      {"register X with name", leaf(TYPE_INT, REG_X, 0, 0, "<t"), false, false, false, 0},
      {"register c_lreg in memory", leaf(TYPE_LONG, REG_C_LREG, 1), false, false, false, 0},
      {"interior node", interior(op_byte(ir::Op::IR_OP_NEG), TYPE_INT, leaf(TYPE_INT)), false, false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_constant_node(*c.node), c.constant) << c.what;
    EXPECT_EQ(is_address_leaf(*c.node), c.address) << c.what;
    EXPECT_EQ(is_symbol_node(*c.node), c.symbol) << c.what;
    EXPECT_EQ(node_register(*c.node), c.reg) << c.what;
  }
  // The type word carries a bit position and a width besides the type, and the predicate must see
  // the type through them.
  EXPECT_TRUE(is_bitfield_type(make_type_word(TYPE_BITS16, 3, 5)));
  EXPECT_TRUE(is_bitfield_type(TYPE_BITS8));
  EXPECT_TRUE(is_bitfield_type(TYPE_BITS32));
  // A single bit object is a type of its own and does not count as a bit-field.
  EXPECT_FALSE(is_bitfield_type(TYPE_BIT));
  EXPECT_TRUE(is_struct_type(TYPE_STRUCT));
  // Position 4, width 3: three ones are 0x7, shifted left by 4 they are 0x70.
  EXPECT_EQ(bitfield_mask(make_type_word(TYPE_BITS16, 4, 3)), 0x70u);
  // The full width is an edge case: shifting a 32-bit value by 32 is undefined in C++, so a plain
  // (1 << width) - 1 in 32 bits would not do.
  EXPECT_EQ(bitfield_mask(make_type_word(TYPE_BITS32, 0, 32)), 0xFFFFFFFFu);
  // Position 8, width 24: 0xFFFFFF shifted left by 8, which reaches exactly the top bit.
  EXPECT_EQ(bitfield_mask(make_type_word(TYPE_BITS32, 8, 24)), 0xFFFFFF00u);
}

TEST_F(TreesTest, AssignmentOperatorsAreExactlyTheStoringOnes) {
  std::vector<int> assigning;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int op = 0; op < 256; ++op)
    if (is_assignment_operator(static_cast<std::uint8_t>(op))) assigning.push_back(op);
  // Comparing the whole list catches an extra operator as well as a lost one. Note the gap: 0x8F
  // and 0x90 lie inside the range but do not store.
  EXPECT_EQ(assigning, (std::vector<int>{0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x91, 0x92}));
}

// Without a name tree_calls reports any call in the tree; with a name it looks for a call with
// arguments to that function.
TEST_F(TreesTest, TreeCallsFindsCallsAnywhere) {
  // Makes a call with one argument: the function's name leaf on the left, an int constant on the
  // right.
  auto call_of = [&](const char* name) {
    return interior(op_byte(ir::Op::IR_OP_CALL), TYPE_INT, leaf(TYPE_UINT, 0, 0, 0, name), leaf(TYPE_INT));
  };
  TreeNode* plain = interior(op_byte(ir::Op::IR_OP_ADD), TYPE_INT, leaf(TYPE_INT, 0, 1, 0, "<a"), leaf(TYPE_INT));
  EXPECT_FALSE(tree_calls(plain));
  // The call sits in the right operand of the sum, so the search has to go below the root.
  TreeNode* with_call = interior(op_byte(ir::Op::IR_OP_ADD), TYPE_INT, leaf(TYPE_INT), call_of("<@f"));
  EXPECT_TRUE(tree_calls(with_call));
  EXPECT_TRUE(tree_calls(with_call, "<@f"));
  EXPECT_FALSE(tree_calls(with_call, "<@g"));
  // A call without arguments is a call, but not one "with arguments".
  TreeNode* no_args = interior(op_byte(ir::Op::IR_OP_CALL_NOARGS), TYPE_INT, leaf(TYPE_UINT, 0, 0, 0, "<@f"));
  EXPECT_TRUE(tree_calls(no_args));
  EXPECT_FALSE(tree_calls(no_args, "<@f"));
  // The first arm of a conditional is searched too.
  TreeNode* cond = interior(op_byte(ir::Op::IR_OP_COND), TYPE_INT, leaf(TYPE_INT), leaf(TYPE_INT));
  // interior() fills just left and right, so the third operand is set by hand. The other two are
  // constants, which leaves this as the one place the call can be found.
  cond->extra = call_of("<@g");
  EXPECT_TRUE(tree_calls(cond, "<@g"));
  TreeNode* in_asm = interior(op_byte(ir::Op::IR_OP_ASM_NOARGS), TYPE_INT, leaf(TYPE_UINT, 0, 0, 0, "<@_asm"));
  // Inline assembly counts as a call too when no name is asked for.
  EXPECT_TRUE(tree_calls(in_asm));
}

TEST_F(TreesTest, RegisterRoutines) {
  // The set of every code: the table's, 0 elsewhere.
  for (int code = 0; code < 0x40; ++code) {
    // Worked out afresh by scanning the table, so the routine must agree with it and give 0 for
    // codes it does not list.
    RegisterSet expected = 0;
    for (const GenRegister& r : GEN_REGISTER_TABLE)
      if (r.code == code) expected = r.set;
    EXPECT_EQ(register_code_mask(static_cast<std::uint8_t>(code)), expected) << code;
  }
  // Fixed values, since the loop above would agree with a wrong table entry as well.
  EXPECT_EQ(register_code_mask(REG_XA), 0x3);
  EXPECT_EQ(register_code_mask(REG_X_EXT), SET_X);
  EXPECT_EQ(register_code_mask(REG_NONE), 0);

  TreeNode node;
  node.result.reg = REG_X;
  EXPECT_EQ(register_mask(node), 0);  // not holding its result
  // From here on the flag stays set, so the zeros that follow are due to the register code and not
  // to the missing result.
  node.need = NEED_HOLDS_RESULT;
  EXPECT_EQ(register_mask(node), SET_X);
  node.result.reg = REG_STACK_SLOT;
  EXPECT_EQ(register_mask(node), 0);  // the stack is no register
  node.result.reg = REG_PUSHED | REG_XA;
  EXPECT_EQ(register_mask(node), 0);  // pushed

  // The common part of both sets if there is one, otherwise the second set: 0x3 and 0x6 share 0x2,
  // while 0x1 and 0x6 share nothing and give 0x6.
  EXPECT_EQ(register_set_or_default(0x3, 0x6), 0x2);
  EXPECT_EQ(register_set_or_default(0x1, 0x6), 0x6);
  EXPECT_EQ(register_set_or_default(0, 0x90), 0x90);

  // Just the exact class values have a code. Class 5, the bits of A and Y together, has none, and
  // neither has 32 with 128 added, although 0x20 alone is SP.
  const std::pair<int, std::uint8_t> classes[] = {{1, REG_A},      {2, REG_X},   {3, REG_XA},   {4, REG_Y},
                                                  {8, REG_C_LREG}, {0x20, REG_SP}, {0, REG_NONE}, {32 + 128, REG_NONE},
                                                  {5, REG_NONE},   {16, REG_NONE}};
  for (auto [leaf_class, code] : classes) EXPECT_EQ(register_class_code(static_cast<std::uint8_t>(leaf_class)), code);

  g_.function.first_arg_class = 2;
  g_.function.intact_registers = SET_A;
  // Class 2 needs X, but A is the one register still intact.
  EXPECT_FALSE(argument_register_intact(g_));
  g_.function.first_arg_class = 1;
  EXPECT_TRUE(argument_register_intact(g_));
  g_.function.first_arg_class = 3;  // a far pointer in X with c_x
  // X alone is enough for class 3 here, although register_class_code maps 3 to REG_XA: for an
  // argument, A is not part of it.
  g_.function.intact_registers = SET_X;
  EXPECT_TRUE(argument_register_intact(g_));
}

// Both routines look at the character right after '<' and ignore what stands before it. For the
// class, '&' gives 'w', '@' gives 'n' and '^' gives 'r'; other names give 0.
TEST_F(TreesTest, NameRoutinesReadTheSigil) {
  EXPECT_EQ(name_space_class("<&f"), 'w');
  EXPECT_EQ(name_space_class("f<@f"), 'n');
  EXPECT_EQ(name_space_class(">21<^g"), 'r');
  EXPECT_EQ(name_space_class("<v"), 0);
  EXPECT_EQ(name_space_class(">21"), 0);
  // Nothing follows the '<', and the next check has no '<' at all; both must give 0 without
  // reading past the end.
  EXPECT_EQ(name_space_class("<"), 0);
  EXPECT_EQ(name_space_class(""), 0);
  EXPECT_TRUE(is_bit_symbol("<!flag"));
  EXPECT_TRUE(is_bit_symbol(">3<!flag"));
  // The '!' counts directly after '<' only, not elsewhere in the name.
  EXPECT_FALSE(is_bit_symbol("<flag!"));
}

TEST_F(TreesTest, ArenaFreesBackToAMarkAndRenewsTheEmptyNode) {
  // Allocated before the mark is taken, so release_to(mark) must leave it alone.
  TreeNode* kept = new_tree_node(g_);
  std::size_t mark = g_.trees.mark();
  new_tree_node(g_);
  new_tree_node(g_);
  // The mark goes up by one for each node, which makes it a count of the nodes in use.
  EXPECT_EQ(g_.trees.mark(), mark + 2);
  g_.trees.release_to(mark);
  EXPECT_EQ(g_.trees.mark(), mark);
  kept->op = OP_INDIRECTION;  // still valid

  // An unsigned char constant 0, in its source as well as its result, which lets it serve as the
  // operand a unary node lacks.
  TreeNode* empty = g_.trees.empty_node();
  EXPECT_TRUE(is_constant_node(*empty));
  EXPECT_EQ(empty->source.type, TYPE_UCHAR);
  EXPECT_EQ(empty->result.type, TYPE_UCHAR);
  EXPECT_EQ(empty->source.offset, 0);
  // Generation may mark the empty node; the next statement gets it clean.
  empty->need = NEED_RELEASED | NEED_HOLDS_RESULT;
  empty->result.reg = REG_A;
  g_.trees.clear();
  // clear() gives up every node, those before the earlier mark included, so kept must not be used
  // from here on.
  EXPECT_EQ(g_.trees.mark(), 0u);
  // The empty node is asked for again instead of reusing the old pointer, because clear() renews
  // it.
  EXPECT_EQ(g_.trees.empty_node()->need, 0);
  EXPECT_EQ(g_.trees.empty_node()->result.reg, REG_NONE);
}

// Temporaries are taken downwards from temp_offset, and frame_low follows when they pass it. The
// first offset beyond the short reach is kept in frame_overflow: -254 records nothing, -258 is
// recorded.
TEST_F(TreesTest, StackTemporariesGrowTheFrameAndNoteItsFirstOverflow) {
  CurrentFunction& f = g_.function;
  // Both start equal, so the first temporary lowers the frame at once: -250 less 4 is -254.
  f.temp_offset = f.frame_low = -250;
  EXPECT_EQ(alloc_stack_temp(g_, 4), -254);
  EXPECT_EQ(f.frame_low, -254);
  EXPECT_EQ(f.frame_overflow, 0);
  EXPECT_EQ(f.gen_flags, GEN_FRAME_USED);
  EXPECT_EQ(alloc_stack_temp(g_, 4), -258);
  EXPECT_EQ(f.frame_overflow, -258);
  // Regenerated for the larger frame: temporaries within it record nothing.
  f.frame_overflow = 0;
  // Rewinds the temporaries but leaves frame_low at -258, as when a function is generated a second
  // time.
  f.temp_offset = -250;
  // -250 less 8 is -258 again. That does not go below frame_low, so the overflow stays 0 although
  // the offset is the one recorded before.
  EXPECT_EQ(alloc_stack_temp(g_, 8), -258);
  EXPECT_EQ(f.frame_overflow, 0);
  EXPECT_EQ(f.frame_low, -258);

  // A @nostack function's static frame has no short reach to keep.
  g_.function = CurrentFunction{};
  g_.function.nostack = true;
  g_.function.temp_offset = -256;
  // -256 less 2 reaches -258, which overflowed above, but with nostack neither the overflow nor
  // GEN_FRAME_USED is noted.
  EXPECT_EQ(alloc_stack_temp(g_, 2), -258);
  EXPECT_EQ(g_.function.frame_overflow, 0);
  EXPECT_EQ(g_.function.gen_flags, 0);
}

}  // namespace
}  // namespace codegen
