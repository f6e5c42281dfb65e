// Type sizes on the STM8, identity, assignability, promotion and the
// common type of two operands.
#include "parser/types/type_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "parser/stages.h"
#include "preprocess_fixture.h"

namespace {

using namespace parser;

// Builds types by hand in the record pools of a parser started on an empty source, then asks that
// parser's type rules about them. No declarations are parsed, so the helpers must set the fields
// which the rules read: members, dimension, pointee space and parameter list.
class TypeRulesTest : public parser_test::PreprocessFixture {
 protected:
  void SetUp() override {
    PreprocessFixture::SetUp();
    start("", options_);
    // Needs the parser that start() has just set up, so it must follow it.
    register_space_modifiers(*parser_);
  }
  // Runs the whole set-up again with other options. Types obtained earlier came from the previous
  // set-up, so callers fetch or build them afresh after this call.
  void restart(const std::vector<std::string>& options) {
    options_ = options;
    SetUp();
  }

  RecordPools& pools() { return parser_->records; }
  TypeRules& rules() { return parser_->types; }
  Type* basic(BasicType type) { return pools().predefined(type); }
  // The space is a set of flags that also holds the qualifiers, as in FAR | CONST, and it
  // describes what is pointed to, not the pointer itself. Zero names no space and is treated as
  // @near.
  Type* pointer(Type* base, std::uint16_t pointee = 0) {
    Type* type = pools().new_type(TypeKind::pointer, base);
    type->pointee_space = pointee;
    return type;
  }
  // A dimension of 0 stands for an array of unknown size.
  Type* array(Type* base, std::uint32_t dimension) {
    Type* type = pools().new_type(TypeKind::array, base);
    type->dimension = dimension;
    return type;
  }
  // A function; parameters null for "()", else a prototype with the given
  // types and, unless variadic, the void terminator.
  Type* function(Type* result, std::initializer_list<Type*> parameters, bool prototype = true,
                 bool variadic = false) {
    Type* type = pools().new_type(TypeKind::function, result);
    // The parameter list stays null, which is how "()" is told from "(void)"; any types passed in
    // are ignored.
    if (!prototype) return type;
    // Points at the link to fill next, so the first parameter and the later ones are appended in
    // the same way and keep their order.
    Symbol** tail = &type->parameters;
    auto append = [&](Type* t) {
      *tail = pools().new_symbol(nullptr, StorageClass::none, t);
      tail = &(*tail)->next;
    };
    for (Type* t : parameters) append(t);
    // With no types given, this entry is the whole list, which makes the function "(void)". A
    // variadic list simply ends after its last type.
    if (!variadic) append(basic(BasicType::void_));
    return type;
  }
  // An old-style identifier list of n names.
  Type* identifier_list(Type* result, int n) {
    Type* type = pools().new_type(TypeKind::function, result);
    // The entries have neither name nor type, so they are all alike and only their number can
    // matter in a comparison.
    for (int i = 0; i < n; ++i) pools().new_symbol(type->parameters, nullptr, StorageClass::none, nullptr);
    return type;
  }
  Type* structure(std::uint32_t size, bool complete = true, TypeKind kind = TypeKind::struct_) {
    Type* type = pools().new_type(kind, nullptr);
    // The member list is what marks a structure as complete. One char member is enough, since the
    // size is set directly and not worked out from the members; an incomplete structure ignores
    // the size argument.
    if (complete) {
      type->members = pools().new_symbol(nullptr, StorageClass::member, basic(BasicType::char_));
      type->size = size;
    }
    return type;
  }
  Type* enumeration(Type* integer, bool defined = true) {
    Type* type = pools().new_type(TypeKind::enum_, integer);
    // As with structures, a non-null member list marks the type as defined. The integer type is
    // its base either way.
    if (defined) type->members = pools().new_symbol(nullptr, StorageClass::enum_constant, integer);
    return type;
  }
  Type* bitfield(TypeKind kind, std::uint8_t width) {
    // The kind chooses the storage unit and the width only says how many bits of it are used.
    Type* type = pools().new_type(kind, nullptr);
    type->bit_width = width;
    return type;
  }

  // Kept in the fixture because SetUp takes no arguments and restart() has to pass the options
  // through it.
  std::vector<std::string> options_;
};

TEST_F(TypeRulesTest, SizesOfEveryKindOfType) {
  struct Case {
    Type* type;
    std::uint32_t size;
  };
  // Arrays multiply through every level: 2 rows of 3 ints are 2 * 3 * 2 = 12 bytes, and 2 @far
  // pointers are 2 * 3 = 6. A bit-field has the size of its unit whatever its width, so 3 bits of
  // a long still take 4 bytes. An enumeration takes the size of its integer type, 1 for unsigned
  // char and 4 for long.
  const Case cases[] = {
      {basic(BasicType::bit), 1},
      {basic(BasicType::char_), 1},
      {basic(BasicType::unsigned_char), 1},
      {basic(BasicType::short_), 2},
      {basic(BasicType::unsigned_short), 2},
      {basic(BasicType::int_), 2},
      {basic(BasicType::unsigned_int), 2},
      {basic(BasicType::long_), 4},
      {basic(BasicType::unsigned_long), 4},
      {basic(BasicType::float_), 4},
      // double is the float.
      {basic(BasicType::double_), 4},
      {bitfield(TypeKind::char_bitfield, 3), 1},
      {bitfield(TypeKind::short_bitfield, 3), 2},
      {bitfield(TypeKind::int_bitfield, 3), 2},
      {bitfield(TypeKind::long_bitfield, 3), 4},
      // Pointers by the space of what they point to.
      {pointer(basic(BasicType::long_)), 2},
      {pointer(basic(BasicType::long_), space::TINY), 1},
      {pointer(basic(BasicType::long_), space::NEAR), 2},
      {pointer(basic(BasicType::long_), space::FAR | space::CONST), 3},
      {pointer(function(basic(BasicType::int_), {}), space::CODE | space::FAR), 3},
      {array(basic(BasicType::long_), 5), 20},
      {array(array(basic(BasicType::int_), 3), 2), 12},
      {array(pointer(basic(BasicType::char_), space::FAR), 2), 6},
      {structure(7), 7},
      {structure(4, true, TypeKind::union_), 4},
      {enumeration(basic(BasicType::unsigned_char)), 1},
      {enumeration(basic(BasicType::long_)), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(code(c.type->kind));
    // The inner check runs while the error output is captured, so one line tests both the size and
    // that nothing was reported.
    EXPECT_EQ(messages([&] { EXPECT_EQ(rules().type_size(c.type), c.size); }), "");
  }
}

TEST_F(TypeRulesTest, TypesWithoutSizeReportAndGiveZero) {
  struct Case {
    Type* type;
    const char* message;
  };
  const Case cases[] = {
      {structure(0, false), "struct/union size unknown"},
      {array(basic(BasicType::int_), 0), "array size unknown"},
      {basic(BasicType::void_), "size unknown"},
      {function(basic(BasicType::int_), {}), "size unknown"},
      {enumeration(basic(BasicType::int_), false), "enum size unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A value that no case expects, so a 0 below must have come from the call.
    std::uint32_t size = 99;
    EXPECT_EQ(messages([&] { size = rules().type_size(c.type); }),
              std::string("#error cp8 m.c:0 ") + c.message + "\n");
    // An undefined enumeration is reported like the others but still yields the 2 bytes of an int.
    EXPECT_EQ(size, c.type->is(TypeKind::enum_) ? 2u : 0u);
  }
}

TEST_F(TypeRulesTest, UndefinedEnumerationHasNoMessageWithNoEnumOptimization) {
  // The option silences the report only; the size is 2 with it or without it.
  restart({"-ne"});
  EXPECT_EQ(messages([&] { EXPECT_EQ(rules().type_size(enumeration(basic(BasicType::int_), false)), 2u); }), "");
}

TEST_F(TypeRulesTest, Identity) {
  Type* int_ = basic(BasicType::int_);
  Type* char_ = basic(BasicType::char_);
  Type* incomplete_a = structure(0, false);
  Type* incomplete_b = structure(0, false);
  Type* complete_a = structure(2);
  Type* complete_b = structure(2);
  struct Case {
    Type* first;
    Type* second;
    bool same;
  };
  // Some results depend on where a type stands. A pointer to char and one to void match as
  // parameters, though pointers to char and int differ outside them. Two structures of equal size
  // differ because each has its own member list, while two incomplete ones match since neither has
  // any. A dimension of 0 matches 3, but 3 does not match 4. An identifier list is checked by
  // count: two int parameters match two names and not one.
  const Case cases[] = {
      {int_, basic(BasicType::int_), true},
      {int_, basic(BasicType::short_), false},
      {int_, basic(BasicType::unsigned_int), false},
      {enumeration(int_), int_, true},
      {enumeration(basic(BasicType::unsigned_char)), char_, false},
      // Pointers compare the memory space of what they point to; a missing
      // space is @near and qualifiers do not count.
      {pointer(char_), pointer(char_, space::NEAR | space::CONST), true},
      {pointer(char_), pointer(char_, space::FAR), false},
      {pointer(char_), pointer(int_), false},
      {pointer(pointer(char_, space::TINY)), pointer(pointer(char_)), false},
      // Structures: the same member list, or both incomplete.
      {pointer(incomplete_a), pointer(incomplete_b), true},
      {complete_a, complete_b, false},
      {complete_a, complete_a, true},
      {array(int_, 3), array(int_, 0), true},
      {array(int_, 3), array(int_, 4), false},
      {array(int_, 3), pointer(int_), false},
      // Functions: prototypes pairwise; against "()" a prototype must not
      // be variadic; an identifier list must have as many names.
      {function(int_, {char_}), function(int_, {char_}), true},
      {function(int_, {char_}), function(int_, {int_}), false},
      {function(int_, {char_}), function(int_, {char_, char_}), false},
      {function(int_, {pointer(char_)}), function(int_, {pointer(basic(BasicType::void_))}), true},
      {function(int_, {int_}), function(int_, {}, false), true},
      {function(int_, {int_}, true, true), function(int_, {}, false), false},
      {function(int_, {}), function(int_, {}, false), true},
      {function(int_, {int_, int_}), identifier_list(int_, 2), true},
      {function(int_, {int_, int_}), identifier_list(int_, 1), false},
      {function(int_, {}), function(char_, {}), false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The type kinds repeat across the cases, so the index is what identifies a failing one.
    SCOPED_TRACE(i);
    EXPECT_EQ(rules().same_type(cases[i].first, cases[i].second), cases[i].same);
    // Identity must not depend on the order of its operands, so each pair is also tried swapped.
    EXPECT_EQ(rules().same_type(cases[i].second, cases[i].first), cases[i].same);
  }
}

TEST_F(TypeRulesTest, StrictPointerParametersAgreeInQualifiers) {
  for (const bool strict : {false, true}) {
    // Every round starts a new set-up, which is why the types are fetched inside the loop.
    restart(strict ? std::vector<std::string>{"-sa"} : std::vector<std::string>{});
    Type* int_ = basic(BasicType::int_);
    Type* char_ = basic(BasicType::char_);
    Type* plain = function(int_, {pointer(char_)});
    Type* to_const = function(int_, {pointer(char_, space::CONST)});
    // By default the added const does not count, and only strict mode makes these two prototypes
    // differ.
    EXPECT_EQ(rules().same_type(plain, to_const), !strict);
  }
}

TEST_F(TypeRulesTest, Assignability) {
  Type* int_ = basic(BasicType::int_);
  Type* char_ = basic(BasicType::char_);
  Type* void_ = basic(BasicType::void_);
  Type* complete = structure(3);
  Type* plain_function = function(int_, {void_});  // (void)
  // An int parameter is what sets this type apart from the one above; the NOSTACK flag itself is
  // put on by the pointers in the cases.
  Type* nostack_function = function(int_, {int_});
  struct Case {
    Type* target;
    Type* source;
    bool assignable;
  };
  // The order is target, then source, and the relation is one-way: a 3-byte @far pointer can take
  // a 1-byte @tiny one, but a @tiny pointer cannot take a 2-byte default one. A bit accepts a
  // pointer though an int does not. Exact spaces matter only below the first level, where a
  // pointer to a @far pointer is refused.
  const Case cases[] = {
      {int_, char_, true},
      {int_, basic(BasicType::float_), true},
      {int_, pointer(char_), false},
      {int_, complete, false},
      {complete, complete, true},
      {complete, structure(3), false},
      {basic(BasicType::bit), pointer(char_), true},
      {basic(BasicType::bit), complete, false},
      {pointer(char_), int_, false},
      // A pointer reaches at least as far as the one it receives.
      {pointer(char_), pointer(char_, space::FAR), false},
      {pointer(char_, space::FAR), pointer(char_), true},
      {pointer(char_, space::FAR), pointer(char_, space::TINY), true},
      {pointer(char_, space::TINY), pointer(char_), false},
      // Pointers to code must agree in far-ness.
      {pointer(plain_function, space::CODE | space::FAR), pointer(plain_function, space::CODE), false},
      {pointer(plain_function, space::CODE), pointer(plain_function, space::CODE | space::TINY), true},
      // Code with and without the stack: only a "(void)" function crosses.
      {pointer(plain_function, space::CODE), pointer(plain_function, space::CODE | space::NOSTACK), true},
      {pointer(nostack_function, space::CODE), pointer(nostack_function, space::CODE | space::NOSTACK), false},
      // Deeper levels have equal spaces; the last level is identical or void.
      {pointer(pointer(char_)), pointer(pointer(char_)), true},
      {pointer(pointer(char_)), pointer(pointer(char_, space::FAR)), false},
      {pointer(pointer(char_)), pointer(pointer(int_)), false},
      {pointer(void_), pointer(pointer(char_)), true},
      {pointer(pointer(char_)), pointer(void_), true},
      {pointer(int_), pointer(char_), false},
      {pointer(char_), pointer(char_, space::CONST), true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rules().assignable_types(cases[i].target, cases[i].source), cases[i].assignable);
  }
  // In strict mode the target must carry every qualifier of the source. Dropping const fails,
  // while adding volatile beside it is allowed.
  restart({"-sa"});
  char_ = basic(BasicType::char_);
  EXPECT_FALSE(rules().assignable_types(pointer(char_), pointer(char_, space::CONST)));
  EXPECT_TRUE(rules().assignable_types(pointer(char_, space::CONST | space::VOLATILE), pointer(char_, space::CONST)));
}

TEST_F(TypeRulesTest, Promotion) {
  struct Case {
    Type* type;
    TypeKind promoted;
  };
  // With a 16-bit int, unsigned char reaches 255 and fits, but unsigned short reaches 65535 and
  // must become unsigned int. The same limit divides the bit-fields: 15 bits reach 32767, the
  // largest int, and 16 bits go beyond it. A 20-bit field of a long becomes unsigned long, and
  // float stays as it is.
  const Case cases[] = {
      {basic(BasicType::bit), TypeKind::int_},
      {basic(BasicType::char_), TypeKind::int_},
      {basic(BasicType::unsigned_char), TypeKind::int_},
      {basic(BasicType::short_), TypeKind::int_},
      {basic(BasicType::unsigned_short), TypeKind::unsigned_int},
      {basic(BasicType::int_), TypeKind::int_},
      {basic(BasicType::unsigned_int), TypeKind::unsigned_int},
      {basic(BasicType::long_), TypeKind::long_},
      {basic(BasicType::float_), TypeKind::float_},
      {enumeration(basic(BasicType::unsigned_char)), TypeKind::int_},
      // Bit-fields up to 15 bits fit int; a 16-bit field needs unsigned.
      {bitfield(TypeKind::char_bitfield, 8), TypeKind::int_},
      {bitfield(TypeKind::short_bitfield, 15), TypeKind::int_},
      {bitfield(TypeKind::int_bitfield, 15), TypeKind::int_},
      {bitfield(TypeKind::int_bitfield, 16), TypeKind::unsigned_int},
      {bitfield(TypeKind::short_bitfield, 16), TypeKind::unsigned_int},
      {bitfield(TypeKind::long_bitfield, 20), TypeKind::unsigned_long},
      {pointer(basic(BasicType::char_), space::TINY), TypeKind::pointer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(code(c.type->kind));
    EXPECT_EQ(rules().promote_type(c.type)->kind, c.promoted);
  }
  // As an argument a @tiny pointer would be widened; nothing asks for it.
  EXPECT_EQ(rules().promote_type(pointer(basic(BasicType::char_), space::TINY), true)->kind, TypeKind::unsigned_int);
}

TEST_F(TypeRulesTest, CommonTypeOfTwoOperands) {
  struct Case {
    BasicType left;
    BasicType right;
    TypeKind common;
  };
  // Operands are promoted first, so two chars meet as int. A 4-byte long holds every unsigned int
  // value, so that pair stays signed, whereas long with unsigned long turns unsigned. A float on
  // either side wins. Mixed pairs appear in both orders where the side could matter.
  const Case cases[] = {
      {BasicType::char_, BasicType::char_, TypeKind::int_},
      {BasicType::int_, BasicType::unsigned_int, TypeKind::unsigned_int},
      {BasicType::unsigned_int, BasicType::int_, TypeKind::unsigned_int},
      {BasicType::unsigned_char, BasicType::int_, TypeKind::int_},
      {BasicType::long_, BasicType::unsigned_int, TypeKind::long_},
      {BasicType::unsigned_int, BasicType::long_, TypeKind::long_},
      {BasicType::long_, BasicType::unsigned_long, TypeKind::unsigned_long},
      {BasicType::unsigned_long, BasicType::float_, TypeKind::float_},
      {BasicType::float_, BasicType::char_, TypeKind::float_},
      {BasicType::short_, BasicType::int_, TypeKind::int_},
  };
  for (const Case& c : cases) {
    // Puts both operands into one number, the left in the hundreds and the right in the last two
    // digits.
    SCOPED_TRACE(static_cast<int>(c.left) * 100 + static_cast<int>(c.right));
    EXPECT_EQ(rules().common_type(basic(c.left), basic(c.right))->kind, c.common);
  }
  // The rank is strict and short and int share one: neither is lower than the other, yet unsigned
  // short is lower than int.
  EXPECT_TRUE(TypeRules::lower_rank(TypeKind::unsigned_short, TypeKind::int_));
  EXPECT_FALSE(TypeRules::lower_rank(TypeKind::int_, TypeKind::short_));
  EXPECT_FALSE(TypeRules::lower_rank(TypeKind::short_, TypeKind::int_));
}

}  // namespace
