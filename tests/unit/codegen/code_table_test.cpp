// The code table as data (its lists, counts and fixed rows) and row
// matching: the pattern tests, guards, the void rows and the relaxation
// passes, and applying a plain row.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "codegen/generator.h"
#include "codegen/reader/names.h"
#include "codegen/selection/builtins.h"
#include "codegen/tables/builtin_table.h"
#include "codegen/selection/code_rows.h"
#include "codegen/tables/code_table.h"
#include "include/ir_format.h"
#include "support/options.h"

namespace codegen {
namespace {

std::string key(const CodeRow& row) {
  char text[16];
  std::snprintf(text, sizeof text, "%02x/%02x/%02x", row.left, row.right, row.flags);
  return text;
}

TEST(CodeTableTest, ListsAndCounts) {
  std::map<std::string, std::size_t> lists;
  for (const CodeTableEntry& entry : code_table()) {
    auto [it, fresh] = lists.emplace(std::string(entry.list), entry.rows.size());
    if (!fresh) {
      EXPECT_EQ(it->second, entry.rows.size()) << entry.list;
    }
  }
  EXPECT_EQ(code_table().size(), 29u);
  // Beyond the base rows: and, exclusive or and or each carry two in-line
  // rows of a long (in c_lreg, in memory) with a char in A; compare two of
  // a long in c_lreg against a constant; the shifts the rows of c_lreg
  // shifted by 16; multiply thirteen of X or Y times a small constant in
  // line; divide and remainder two each of a char by a char in 8 bits;
  // divide six of a signed char or int by a power of 2 in line.
  const std::map<std::string, std::size_t> expected{
      {"multiply", 35}, {"divide", 36},      {"remainder", 19}, {"add", 64},          {"subtract", 43},
      {"shift left", 73}, {"shift right", 123}, {"and", 32},     {"exclusive or", 20}, {"or", 23},
      {"complement", 9}, {"negate", 9},      {"compare", 65},   {"assign", 114},      {"structure copy", 9}};
  EXPECT_EQ(lists, expected);

  std::set<std::string> seen;
  std::size_t rows = 0, plain = 0, empty = 0, special = 0, guards = 0;
  for (const CodeTableEntry& entry : code_table()) {
    if (!seen.insert(std::string(entry.list)).second) continue;
    for (std::size_t i = 0; i < entry.rows.size(); ++i) {
      const CodeRow& row = entry.rows[i];
      ++rows;
      if (row.is_guard()) {
        ++guards;
        EXPECT_LT(i + row.guard_count(), entry.rows.size()) << entry.list << " " << key(row);
        EXPECT_TRUE(row.text.view().empty());
      } else if (row.is_special()) {
        ++special;
        EXPECT_LT(row.handler, SPECIAL_HANDLER_COUNT) << key(row);
        // A parameter text never brings its own trailing separator.
        EXPECT_FALSE(row.text.view().ends_with(' ')) << entry.list << " " << key(row);
      } else {
        ++plain;
        EXPECT_EQ(row.handler, NO_HANDLER);
        empty += row.text.view().empty();
      }
    }
  }
  EXPECT_EQ(rows, 674u);
  EXPECT_EQ(plain, 460u);
  EXPECT_EQ(empty, 15u);
  EXPECT_EQ(special, 199u);
  EXPECT_EQ(guards, 15u);
}

// The builtins: one use bit each, names in internal form, and a builtin
// counts as unused until a call of it was compiled as an ordinary call
// (a far function's name is looked up without its "f").
TEST(BuiltinTableTest, EntriesAndUse) {
  std::set<std::string_view> names;
  std::uint16_t bits = 0;
  for (const BuiltinEntry& e : BUILTIN_TABLE) {
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_TRUE(e.name.starts_with("<@")) << e.name;
    EXPECT_EQ(e.use_bit & (e.use_bit - 1), 0) << e.name;
    EXPECT_EQ(bits & e.use_bit, 0) << e.name;
    bits = static_cast<std::uint16_t>(bits | e.use_bit);
  }
  Generator g;
  auto function = [](std::string_view c_name, bool far) {
    std::uint8_t flags = ir::IR_NAME_SYMBOL | ir::IR_NAME_FUNCTION | (far ? ir::IR_NAME_FAR : 0);
    return internal_name(true, 0, flags, c_name).text;
  };
  EXPECT_TRUE(builtin_unused(g, function("memcpy", false)));
  EXPECT_TRUE(builtin_unused(g, function("strlen", true)));
  EXPECT_FALSE(builtin_unused(g, function("puts", false)));
  g.run.builtins_used = BUILTIN_STRLEN;
  EXPECT_FALSE(builtin_unused(g, function("strlen", true)));
  EXPECT_TRUE(builtin_unused(g, function("memset", false)));
}

TEST(CodeTableTest, OperatorsAndTheirTypeFlags) {
  const CodeTableEntry* postinc = code_table_entry(ir::byte_of(ir::Op::IR_OP_POSTINC));
  ASSERT_NE(postinc, nullptr);
  EXPECT_EQ(postinc->list, "add");
  EXPECT_EQ(postinc->type_flags, 3);
  EXPECT_EQ(code_table_entry(ir::byte_of(ir::Op::IR_OP_ADD))->type_flags, 2);
  EXPECT_EQ(code_table_entry(ir::byte_of(ir::Op::IR_OP_SHR))->type_flags, 1);
  EXPECT_EQ(code_table_entry(OP_COMPARE)->list, "compare");
  EXPECT_EQ(code_table_entry(ir::byte_of(ir::Op::IR_OP_COMMA)), nullptr);
}

// Rows whose code is fixed, byte for byte, and the kept duplicate pair.
TEST(CodeTableTest, FixedRows) {
  auto find = [](std::uint8_t op, std::string_view row_key, int nth = 0) -> const CodeRow* {
    for (const CodeRow& row : code_table_entry(op)->rows)
      if (key(row) == row_key && nth-- == 0) return &row;
    return nullptr;
  };
  const std::uint8_t div = ir::byte_of(ir::Op::IR_OP_DIV);
  const std::uint8_t add = ir::byte_of(ir::Op::IR_OP_ADD);
  EXPECT_EQ(find(div, "53/53/00")->text.view(), "?IKidiv?AWx,y;Kidiv;AWx,y?");
  EXPECT_EQ(find(div, "78/04/01")->text.view(), "M a,#I2;T:D2 HL;D3 VL;D3 UHL;D3 UVL;F4 a; jrne T");
  EXPECT_TRUE(find(div, "55/41/80")->is_guard());
  EXPECT_EQ(find(div, "55/41/80")->guard_count(), 1u);
  EXPECT_EQ(find(add, "5c/0f/00")->text.view(), "?8?P a;?F1WL,R;M a,HL; adc a,SVR;M WWHL,a?8?;E a?");
  ASSERT_NE(find(add, "5c/0a/00", 1), nullptr);
  ASSERT_NE(find(add, "9c/0d/81", 1), nullptr);
  EXPECT_EQ(find(add, "9c/0d/81", 1)->text.view(), "Rfpgadc");
  EXPECT_EQ(find(ir::byte_of(ir::Op::IR_OP_ASSIGN), "78/49/80")->text.view(), "Kftol");
  EXPECT_EQ(find(ir::byte_of(ir::Op::IR_OP_OR), "8d/0f/81")->text.view(), " bset");
  EXPECT_TRUE(find(ir::byte_of(ir::Op::IR_OP_ASSIGN), "48/48/00")->text.view().empty());
}

TEST(CodeTableTest, PatternClassesAndRanks) {
  const std::uint8_t assign = ir::byte_of(ir::Op::IR_OP_ASSIGN);
  EXPECT_EQ(pattern_class_bits(0x65, 0xDE), 0x19E);
  EXPECT_EQ(pattern_class_bits(0x68, 0xDE), 0x18E);  // no long in X or Y
  EXPECT_EQ(pattern_class_bits(0x6C, 0xDE), 0x19E);  // a far pointer may be
  EXPECT_EQ(pattern_class_bits(0x75, 0), 0x18A);     // without an operator
  EXPECT_EQ(pattern_class_bits(0x75, assign), 0x219A);
  EXPECT_EQ(pattern_class_bits(0x85, assign), 0x10A);
  EXPECT_EQ(type_rank(TYPE_BIT), 1u);
  EXPECT_EQ(type_rank(TYPE_BITS8), 3u);
  EXPECT_EQ(type_rank(TYPE_FAR_POINTER), 11u);
  EXPECT_EQ(type_rank(TYPE_UINT), 10u);
}

class RowMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::set_tool_name("cg8");
    g_.types.keep_char_arguments();
  }
  TreeNode* constant(std::int32_t value, TypeWord type = TYPE_INT) {
    TreeNode* node = new_tree_node(g_);
    node->source.type = type;
    node->source.offset = value;
    return node;
  }
  TreeNode* in_register(std::uint8_t reg, TypeWord type) {
    TreeNode* node = new_tree_node(g_);
    node->source.type = type;
    node->source.reg = reg;
    node->result = node->source;
    return node;
  }
  TreeNode* variable(TypeWord type, std::string name = "_v") {
    TreeNode* node = new_tree_node(g_);
    node->source.type = type;
    node->source.name = std::move(name);
    node->source.indirection = 1;
    node->source.flags = LOC_MEMORY;
    node->result = node->source;
    return node;
  }
  TreeNode* op(std::uint8_t code, TypeWord type, TreeNode* left, TreeNode* right = nullptr) {
    TreeNode* node = new_tree_node(g_);
    set_tree_node(*node, code, type, 0, left, right != nullptr ? right : g_.trees.empty_node());
    return node;
  }
  std::string found(TreeNode* node, bool left_in_place = false, RegisterSet free = SET_ALL_REGISTERS) {
    const CodeRow* row = find_code_row(g_, *node, left_in_place, free);
    return row == nullptr ? "none" : key(*row);
  }

  Generator g_;
};

TEST_F(RowMatchTest, ConstantsFitByValue) {
  PatternState state;
  const std::uint8_t add = 0xDE;
  // 200 fits an unsigned char pattern; -1 a char and an unsigned char one;
  // 40000 needs an unsigned int.
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(200), 0x42, 0, TYPE_INT, add));
  EXPECT_FALSE(operand_fits_pattern(g_, state, *constant(200), 0x41, 0, TYPE_INT, add));
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(-1), 0x41, 0, TYPE_INT, add));
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(-1), 0x42, 0, TYPE_INT, add));
  EXPECT_FALSE(operand_fits_pattern(g_, state, *constant(40000, TYPE_LONG), 0x43, 0, TYPE_LONG, add));
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(40000, TYPE_LONG), 0x45, 0, TYPE_LONG, add));
  // A one-bit constant is tested in 8 bits after a pattern of a char type.
  state.pattern_type = TYPE_UCHAR;
  EXPECT_FALSE(operand_fits_pattern(g_, state, *constant(0x100), 0x0C, 0, TYPE_INT, add));
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(0x80), 0x0C, 0, TYPE_INT, add));
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(0xFE), 0x0B, 0, TYPE_INT, add));
  state.pattern_type = TYPE_UINT;
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(0x100), 0x0C, 0, TYPE_INT, add));
  EXPECT_FALSE(operand_fits_pattern(g_, state, *constant(0xFE), 0x0B, 0, TYPE_INT, add));
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(0xFEFF), 0x0B, 0, TYPE_INT, add));
  // The constant-value patterns.
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(-1), 0x09, 0, TYPE_INT, add));
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(0x0300), 0x0E, 0, TYPE_INT, add));
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(256), 0x23, 0, TYPE_INT, add));
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(0x00FF0000, TYPE_LONG), 0x27, 0, TYPE_LONG, add));
  EXPECT_FALSE(operand_fits_pattern(g_, state, *constant(0x00FF0001, TYPE_LONG), 0x27, 0, TYPE_LONG, add));
  EXPECT_FALSE(operand_fits_pattern(g_, state, *variable(TYPE_UCHAR), 0x0F, 0, TYPE_UCHAR, add));
  // Without a need, an immediate or direct class cannot be reached by a move.
  EXPECT_FALSE(operand_fits_pattern(g_, state, *constant(5), 0x35, 0, TYPE_UINT, add));
  EXPECT_TRUE(operand_fits_pattern(g_, state, *constant(5), 0x35, MODE_CONSTANT, TYPE_UINT, add));
}

TEST_F(RowMatchTest, FirstFittingRow) {
  // Complement of an unsigned char: the row for A.
  EXPECT_EQ(found(op(0x43, TYPE_UCHAR, in_register(REG_A, TYPE_UCHAR))), "42/00/04");
  // Unsigned char times 16.
  EXPECT_EQ(found(op(0xE2, TYPE_UCHAR, in_register(REG_A, TYPE_UCHAR), constant(16))), "42/2f/04");
  // Int plus 1, where the value goes to X or Y.
  EXPECT_EQ(found(op(0xDE, TYPE_INT, variable(TYPE_INT), constant(1))), "55/01/04");
}

TEST_F(RowMatchTest, GuardsPassOverTheirRows) {
  const std::uint8_t div = ir::byte_of(ir::Op::IR_OP_DIV);
  // An unsigned int by an unsigned char: div x,a.
  EXPECT_EQ(found(op(div, TYPE_UINT, variable(TYPE_UINT), variable(TYPE_UCHAR, "_c"))), "55/42/00");
  // By a signed char the guard passes over that row.
  EXPECT_EQ(found(op(div, TYPE_UINT, variable(TYPE_UINT), variable(TYPE_CHAR, "_c"))), "55/55/00");
}

TEST_F(RowMatchTest, RowsForAValueNotWanted) {
  const std::uint8_t band = ir::byte_of(ir::Op::IR_OP_AND);
  // Void: the bcp rows; with the value wanted, never.
  EXPECT_EQ(found(op(band, TYPE_NONE, in_register(REG_A, TYPE_UCHAR), constant(4, TYPE_UCHAR))), "42/0f/44");
  EXPECT_EQ(found(op(band, TYPE_NONE, variable(TYPE_UCHAR), constant(4, TYPE_UCHAR))), "82/a2/45");
  EXPECT_EQ(found(op(band, TYPE_UCHAR, in_register(REG_A, TYPE_UCHAR), constant(4, TYPE_UCHAR))), "42/a2/04");
}

TEST_F(RowMatchTest, AssignmentsRelaxTheirNeeds) {
  const std::uint8_t assign = ir::byte_of(ir::Op::IR_OP_ASSIGN);
  // c_lreg from c_lreg: an empty row (the long to unsigned long one, which
  // comes first).
  EXPECT_EQ(found(op(assign, TYPE_LONG, in_register(REG_C_LREG, TYPE_LONG), in_register(REG_C_LREG, TYPE_LONG))),
            "48/46/00");
  // Int in X from an unsigned char in A.
  EXPECT_EQ(found(op(assign, TYPE_UINT, in_register(REG_X, TYPE_UINT), in_register(REG_A, TYPE_UCHAR))),
            "55/42/00");
  // A bit from an unsigned char in memory: no pattern names the bit class,
  // so both needs relax away and the first row the operands can be moved to
  // is taken, with the char in A.
  TreeNode* bit = variable(TYPE_BIT, "_b");
  bit->source.flags |= LOC_BIT;
  EXPECT_EQ(found(op(assign, TYPE_BIT, bit, variable(TYPE_UCHAR))), "8f/42/04");
}

class ApplyRowTest : public RowMatchTest {
 protected:
  void SetUp() override {
    RowMatchTest::SetUp();
    g_.code.buffer.text.assign(1, '\0');
  }
  std::string code() const { return g_.code.buffer.text.substr(1); }
};

TEST_F(ApplyRowTest, APlainRowTakesTheLeftLocation) {
  TreeNode* node = op(0x43, TYPE_UCHAR, in_register(REG_A, TYPE_UCHAR));
  node->left->need = NEED_HOLDS_RESULT | NEED_RELEASED;
  const CodeRow* row = find_code_row(g_, *node, false, SET_ALL_REGISTERS);
  ASSERT_NE(row, nullptr);
  RegisterSet after = apply_row(g_, *node, *row, SET_X);
  EXPECT_EQ(code(), std::string("\x1f a;"));
  EXPECT_EQ(node->result.reg, REG_A);
  EXPECT_EQ(node->need, NEED_FLAGS_VALID);  // released: the node does not hold A
  EXPECT_EQ(after, SET_X | SET_A);
}

TEST_F(ApplyRowTest, UsingARegisterSpendsIt) {
  const std::uint8_t shl = ir::byte_of(ir::Op::IR_OP_SHL);
  TreeNode* node = op(shl, TYPE_UINT, in_register(REG_X, TYPE_UINT), constant(8));
  const CodeRow* row = find_code_row(g_, *node, false, SET_ALL_REGISTERS);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(key(*row), "55/08/01");
  EXPECT_NE(apply_row(g_, *node, *row, SET_ALL_REGISTERS), 0);
  EXPECT_EQ(code(), std::string("\x0d a; rlwa x,a;"));
  EXPECT_EQ(g_.function.intact_registers & SET_A, 0);
}

TEST_F(ApplyRowTest, AnAssignmentToItselfWritesNothing) {
  const std::uint8_t assign = ir::byte_of(ir::Op::IR_OP_ASSIGN);
  TreeNode* node = op(assign, TYPE_UCHAR, variable(TYPE_UCHAR), variable(TYPE_UCHAR));
  const CodeRow* row = find_code_row(g_, *node, false, SET_ALL_REGISTERS);
  ASSERT_NE(row, nullptr);
  EXPECT_NE(apply_row(g_, *node, *row, SET_ALL_REGISTERS), 0);
  EXPECT_EQ(code(), "");
}

}  // namespace
}  // namespace codegen
