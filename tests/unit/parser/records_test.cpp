// The record pools: symbols recycled per function, types kept for the unit
// or the function that made them, expression nodes reused, label numbers
// with their limit.
#include "parser/records/pools.h"

#include <gtest/gtest.h>

#include "parser/diagnostics.h"
#include "parser/names.h"
#include "scratch.h"
#include "support/options.h"

namespace {

using namespace parser;

class RecordsTest : public testing::Test {
 protected:
  void SetUp() override {
    support::set_tool_name("cp8");
    diagnostics_.configure(false, 0, "m.c");
  }
  Diagnostics diagnostics_;
  // The pools take the diagnostics by reference, so diagnostics_ has to be declared, and so
  // constructed, before them.
  RecordPools pools_{diagnostics_};
  NameTable names_;
};

TEST_F(RecordsTest, PredefinedTypesInTheirOrder) {
  EXPECT_EQ(pools_.predefined(BasicType::unsigned_char)->kind, TypeKind::unsigned_char);
  EXPECT_EQ(pools_.predefined(BasicType::int_)->kind, TypeKind::int_);
  EXPECT_EQ(pools_.predefined(BasicType::double_)->kind, TypeKind::double_);
  EXPECT_EQ(pools_.predefined(BasicType::bit)->kind, TypeKind::bit);
}

TEST_F(RecordsTest, SymbolsAreListedNewestFirstAndRecycledByScope) {
  // This pointer is the head of the scope's list; new_symbol moves it to the symbol it makes.
  Symbol* scope = nullptr;
  InternedName& a = names_.intern_name("a");
  EXPECT_EQ(a.declared_mark, 0);
  Symbol* first = pools_.new_symbol(scope, &a, StorageClass::auto_, pools_.predefined(BasicType::int_));
  // Making a symbol with a name raises the mark of that name from 0 to 1.
  EXPECT_EQ(a.declared_mark, 1);
  Symbol* second = pools_.new_symbol(scope, &names_.intern_name("b"), StorageClass::auto_, nullptr);
  Symbol* third = pools_.new_symbol(scope, nullptr, StorageClass::none, nullptr);
  EXPECT_EQ(scope, third);
  EXPECT_EQ(third->next, second);
  EXPECT_EQ(second->next, first);

  // Releasing up to a stop leaves the stop and what follows in place.
  EXPECT_EQ(pools_.release_scope(scope, scope), scope);
  // The stop was the head itself, so there was nothing to release.
  EXPECT_EQ(pools_.free_symbol_count(), 0u);
  // With first as the stop, third and second go to the free list and first becomes the head.
  scope = pools_.release_scope(scope, first);
  EXPECT_EQ(scope, first);
  EXPECT_EQ(pools_.free_symbol_count(), 2u);

  // A recycled symbol comes back cleared.
  second->flags = 0xFF;
  // The released record is written to on purpose, so the zeros found below must come from clearing
  // at reuse and not at release. Either of the two free records may be handed out.
  second->value = 7;
  Symbol* again = pools_.new_symbol(scope, nullptr, StorageClass::static_, nullptr);
  EXPECT_TRUE(again == second || again == third);
  EXPECT_EQ(again->flags, 0u);
  EXPECT_EQ(again->value, 0);
  EXPECT_EQ(again->next, first);
}

TEST_F(RecordsTest, UseCountsSaturate) {
  Symbol* symbol = pools_.new_symbol(nullptr, StorageClass::none, nullptr);
  // 0xFFF0 + 0x20 is 0x10010, which would wrap to 0x10 in 16 bits; the count has to stop at 0xFFFF
  // and stay there.
  symbol->add_uses(0xFFF0);
  symbol->add_uses(0x20);
  EXPECT_EQ(symbol->use_count, 0xFFFF);
  symbol->add_uses(1);
  EXPECT_EQ(symbol->use_count, 0xFFFF);
}

TEST_F(RecordsTest, TypesOfAFunctionAreReusedAndFileScopeOnesKept) {
  Type* file_scope = pools_.new_type(TypeKind::pointer, pools_.predefined(BasicType::char_));
  // Types made before this call survive release_types; those made after it are reused unless they
  // were asked for as permanent.
  pools_.mark_types();
  Type* local = pools_.new_type(TypeKind::array, file_scope);
  // The last argument makes this type permanent, so it is kept although it was made after the
  // mark.
  Type* permanent = pools_.new_type(TypeKind::function, pools_.predefined(BasicType::int_), true);
  pools_.release_types();
  // The function's type is handed out again; the others stay as they were.
  Type* next = pools_.new_type(TypeKind::pointer, nullptr);
  EXPECT_EQ(next, local);
  EXPECT_EQ(next->dimension, 0u);
  EXPECT_EQ(file_scope->kind, TypeKind::pointer);
  EXPECT_EQ(file_scope->base, pools_.predefined(BasicType::char_));
  EXPECT_EQ(permanent->kind, TypeKind::function);
  // One more type, made after the recycled one is taken, must not land on the file-scope record.
  EXPECT_NE(pools_.new_type(TypeKind::int_, nullptr), file_scope);
}

TEST_F(RecordsTest, ExpressionNodesAreReusedButPermanentOnesKept) {
  // The second argument makes the node permanent, so the release below must leave its 42 alone.
  ExprNode* item = pools_.new_expr_node(ExprOp::leaf, true);
  item->value = 42;
  ExprNode* first = pools_.new_expr_node(ExprOp::add);
  first->value = 5;
  pools_.release_expr_nodes();
  ExprNode* again = pools_.new_expr_node(ExprOp::multiply);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->op, ExprOp::multiply);
  // The node held 5 before its release, so reuse has to clear the value as well as set the new
  // operator.
  EXPECT_EQ(again->value, 0);
  EXPECT_EQ(item->value, 42);
}

TEST_F(RecordsTest, LabelNumbersAreOddAndLimited) {
  EXPECT_EQ(pools_.next_label_number(), 3u);
  EXPECT_EQ(pools_.next_label_number(), 5u);
  // Call n returns 2n + 1. Two calls came before and the loop makes 32764 more, so the last one
  // here returns 65533 and the next one 65535, the largest odd number that fits 16 bits.
  for (int i = 3; i < 32767; ++i) pools_.next_label_number();
  std::uint32_t last = 0;
  EXPECT_EQ(parser_test::captured_stderr([&] { last = pools_.next_label_number(); }), "");
  EXPECT_EQ(last, 65535u);
  EXPECT_EQ(parser_test::captured_stderr([&] { last = pools_.next_label_number(); }),
            "#error cp8 m.c:0 file too large for label information\n");
  // Passing the limit is reported, but the number is still handed out and counting goes on.
  EXPECT_EQ(last, 65537u);
  EXPECT_EQ(diagnostics_.error_count(), 1);
}

TEST(ExprOpCodes, CompoundAssignmentsAndTheirOperators) {
  const ExprOp binaries[] = {ExprOp::add,        ExprOp::subtract,    ExprOp::multiply, ExprOp::divide,
                             ExprOp::modulo,     ExprOp::shift_left,  ExprOp::shift_right, ExprOp::bit_and,
                             ExprOp::bit_xor,    ExprOp::bit_or};
  // The compound codes run from 81 to 90 in the order of the table above, so that order is part of
  // the check.
  unsigned expected = 81;
  for (const ExprOp op : binaries) {
    EXPECT_EQ(code(compound_of(op)), expected);
    // Mapping to the compound form and back must give the same operator.
    EXPECT_EQ(binary_of(compound_of(op)), op);
    ++expected;
  }
}

TEST(TypeKinds, PredicatesOverTheCodes) {
  // The long bit-field is an integer kind like the others.
  for (const TypeKind kind : {TypeKind::bit, TypeKind::char_, TypeKind::char_bitfield, TypeKind::int_bitfield,
                              TypeKind::unsigned_long, TypeKind::long_bitfield})
    EXPECT_TRUE(is_integer_kind(kind)) << code(kind);
  EXPECT_FALSE(is_integer_kind(TypeKind::float_));
  // The long bit-field counts as unsigned, while plain int does not.
  EXPECT_TRUE(is_unsigned_kind(TypeKind::long_bitfield));
  EXPECT_FALSE(is_unsigned_kind(TypeKind::int_));
  EXPECT_TRUE(is_floating_kind(TypeKind::double_));
  EXPECT_TRUE(is_scalar_kind(TypeKind::pointer));
  // A pointer is scalar although it is no number; a struct is not.
  EXPECT_FALSE(is_scalar_kind(TypeKind::struct_));
}

}  // namespace
