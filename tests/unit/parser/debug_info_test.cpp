// The type words of the debug description: derivations from the top two
// bits down, the base code in the low bits, and the item that leaves the
// word's bytes in the object lowest first.
#include "parser/debug_info/debug_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>

namespace {

using parser::Type;
using parser::TypeKind;

class TypeWords : public testing::Test {
 protected:
  Type* make(TypeKind kind, Type* base = nullptr) {
    Type& type = types_.emplace_back();
    type.kind = kind;
    type.base = base;
    return &type;
  }

 private:
  std::deque<Type> types_;
};

TEST_F(TypeWords, DerivationsOutermostFirstAboveTheBase) {
  Type* int_type = make(TypeKind::int_);
  Type* char_type = make(TypeKind::char_);
  Type* char_enum = make(TypeKind::enum_, make(TypeKind::unsigned_char));
  Type* long_enum = make(TypeKind::enum_, make(TypeKind::long_));
  struct Case {
    const Type* type;
    std::uint32_t word;
  };
  const Case cases[] = {
      {int_type, 0x18},
      {make(TypeKind::unsigned_long), 0x21},
      {make(TypeKind::float_), 0x28},
      {make(TypeKind::short_bitfield), 0x19},
      {make(TypeKind::int_bitfield), 0x19},
      {make(TypeKind::bit), 0x01},
      {make(TypeKind::struct_), 0x48},
      {make(TypeKind::union_), 0x49},
      {char_enum, 0x4B},
      {long_enum, 0x4E},
      // char *, void *
      {make(TypeKind::pointer, char_type), 0x40000008},
      {make(TypeKind::pointer, make(TypeKind::void_)), 0x40000050},
      // int (*)[]: a pointer to an array of int.
      {make(TypeKind::pointer, make(TypeKind::array, int_type)), 0x70000018},
      // char *f(): a function returning a pointer to char.
      {make(TypeKind::function, make(TypeKind::pointer, char_type)), 0x90000008},
  };
  for (const Case& c : cases) EXPECT_EQ(parser::DebugInfo::type_word(c.type), c.word) << std::hex << c.word;

  // Twelve pointers fill the word down to bit 8.
  const Type* deep = char_type;
  for (int i = 0; i < 12; ++i) deep = make(TypeKind::pointer, const_cast<Type*>(deep));
  EXPECT_EQ(parser::DebugInfo::type_word(deep), 0x55555508u);
}

TEST_F(TypeWords, ItemKeepsTheBytesLowestFirst) {
  EXPECT_EQ(parser::debug::item_order(0x18), 0x18000000u);
  EXPECT_EQ(parser::debug::item_order(0x40000008), 0x08000040u);
  EXPECT_EQ(parser::debug::item_order(0x12345678), 0x78563412u);
}

}  // namespace
