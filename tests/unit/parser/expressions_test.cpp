// Expressions read after a few declarations, as the trees that the
// checkers build: types, folded constants, rewrites and messages.
#include <gtest/gtest.h>

#include <cmath>

#include "expression_fixture.h"

namespace {

using parser_test::describe_type;
using parser_test::ExprNode;
using parser_test::ExprOp;

struct Case {
  const char* expression;
  const char* tree;
};

// Variables of every integer type, floats, pointers, a volatile, a
// structure with bit-fields and functions with side effects.
constexpr const char* DECLARATIONS =
    "char c; unsigned char uc; short s; unsigned short us; int i, j; unsigned int u, w; long l; "
    "unsigned long ul; float f; _Bool b; volatile int v; int *p; long *lp; char *cp; char @far *fp; "
    "struct { unsigned f3:3; unsigned f1:1; int n; } bits; int a[10]; "
    "int g(void); unsigned char uf(void); int h(int, char *); const int k;";

class ExpressionsTest : public parser_test::ExpressionFixture {
 protected:
  void check(const Case* begin, const Case* end, const std::vector<std::string>& options = {}) {
    for (const Case* c = begin; c != end; ++c) {
      SCOPED_TRACE(c->expression);
      EXPECT_EQ(tree_of(DECLARATIONS, c->expression, options), c->tree);
    }
  }
};

TEST_F(ExpressionsTest, LeavesConstantsAndPrecedence) {
  const Case cases[] = {
      {"1 + 2 * 3", "7:int"},
      {"(1 + 2) * 3", "9:int"},
      {"-32768", "-32768:int"},
      {"32768", "32768:long"},
      {"2147483648", "-2147483648:ulong"},
      {"-2147483648", "-2147483648:long"},
      {"65535u + 1", "0:uint"},
      {"i - j - 1", "(- (- i j) 1:int)"},
      {"i = j = 3", "(= i (= j 3:int))"},
      {"i ? j : c ? l : 2", "(?: (!= i 0:int) j (?: (!= c 0:int) l 2:int))"},
      {"sizeof \"abc\"", "4:uint"},
      {"sizeof(char)", "1:uint"},
      {"sizeof(char[3])", "3:uint"},
      {"sizeof(int (*)[4])", "2:uint"},
      {"sizeof(char @far *)", "3:uint"},
      {"sizeof bits.f3", "1:uint | invalid sizeof(type)"},
      {"'a'", "97:int"},
      {"x", "x"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(ExpressionsTest, Casts) {
  const Case cases[] = {
      {"(char)0x1ff", "-1:char"},
      {"(char)300.0", "44:char"},
      {"(int)3.9", "3:int"},
      {"(long)-3.9", "-3:long"},
      {"(int)1e30", "-1:int"},
      {"(float)65535u", "65535f"},
      {"(unsigned char)(i & 0x100)", "0:uchar"},
      {"(char)(i = 300)", "(cast:char (= i 300:int))"},
      {"(char)(i + j)", "(+ i j)"},
      {"(char @far *)cp", "(cast:ptr[far] char cp)"},
      {"(char *)fp", "(cast:ptr char fp) | invalid narrow pointer cast"},
      {"(char *)0x20", "32:ptr[tiny] char"},
      {"(struct { int a; })1", "(cast:struct{2} 1:int) | invalid cast type"},
  };
  check(std::begin(cases), std::end(cases));
  EXPECT_EQ(tree_of(DECLARATIONS, "(char)0x1ff", {"-cc"}), "511:char");
}

TEST_F(ExpressionsTest, UnaryOperators) {
  const Case cases[] = {
      {"-(-i)", "i"},
      {"~~i", "i"},
      {"!i", "(== i 0:int)"},
      {"-(i - j)", "(- j i)"},
      {"-bits.f3", "(neg bits:bf19@0:3)"},
      {"&bits.f3", "(& bits:bf19@0:3) | invalid address type"},
      {"*p", "(* p)"},
      {"&*p", "p"},
      {"-p", "(neg p) | invalid operand type"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(ExpressionsTest, CallsAgainstPrototypes) {
  const Case cases[] = {
      {"g()", "(call &g)"},
      {"h(1)", "(call &h 1:int) | missing argument"},
      {"h(1, cp, 2)", "(call &h (arg 1:int (arg cp 2:int))) | too many arguments"},
      {"h(1, 0)", "(call &h (arg 1:int 0:ptr char))"},
      {"undeclared(1)", "(call &undeclared 1:int)"},
      {"h(l, cp)", "(call &h (arg (cast:int l) cp))"},
  };
  check(std::begin(cases), std::end(cases));
  EXPECT_EQ(tree_of(DECLARATIONS, "undeclared(1)", {"-p"}), "(call &undeclared 1:int) | missing prototype");
}

// Arguments are never promoted: a char argument stays a char and a @tiny
// pointer stays one byte, with a prototype or without one.
TEST_F(ExpressionsTest, ArgumentsAreNeverPromoted) {
  std::vector<ExprNode*> trees;
  EXPECT_EQ(messages([&] { trees = trees_of("char c; char @tiny *tp; int old();\nold(c, tp); other(c);"); }), "");
  ASSERT_EQ(trees.size(), 2u);
  const ExprNode* link = trees[0]->right;
  ASSERT_EQ(link->op, ExprOp::argument);
  EXPECT_EQ(describe_type(link->left->type), "char");
  EXPECT_EQ(describe_type(link->right->type), "ptr[tiny] char");
  EXPECT_EQ(describe_type(trees[1]->right->type), "char");
}

// "sizeof @" is the size of the operand as an argument: arrays and
// functions decay to pointers, and nothing is promoted.
TEST_F(ExpressionsTest, SizeofAsAnArgument) {
  constexpr const char* declarations =
      "char c; char @tiny *tp; char a[10]; long @far fa[4]; int f(void); int @far ff(void);";
  const Case cases[] = {
      {"sizeof @ c", "1:uint"},       {"sizeof @ tp", "1:uint"},        {"sizeof a", "10:uint"},
      {"sizeof @ a", "2:uint"},       {"sizeof @ fa", "3:uint"},        {"sizeof @ f", "2:uint"},
      {"sizeof @ ff", "3:uint"},      {"sizeof @(char[10])", "2:uint"}, {"sizeof @(long)", "4:uint"},
      {"sizeof @(a)", "2:uint"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(tree_of(declarations, c.expression), c.tree);
  }
  EXPECT_EQ(tree_of(declarations, "sizeof @(char[10])", {"-m0x3000"}), "3:uint");
}

// Every operator promotes a bit-field by one rule: int up to 15 bits,
// unsigned int for a 16-bit field (0x8000 in it stays positive).
TEST_F(ExpressionsTest, BitFieldPromotionIsOneRule) {
  constexpr const char* declarations = "struct { unsigned f15:15; unsigned f16:16; } s; int i;";
  struct TypeCase {
    const char* expression;
    const char* type;
  };
  const TypeCase cases[] = {
      {"+s.f15", "int"},     {"-s.f15", "int"},     {"~s.f15", "int"},     {"s.f15 * i", "int"},
      {"+s.f16", "uint"},    {"-s.f16", "uint"},    {"~s.f16", "uint"},    {"s.f16 * i", "uint"},
      {"s.f16 / 3", "uint"}, {"s.f15 >> 1", "int"}, {"s.f16 >> 1", "uint"},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.expression);
    std::vector<ExprNode*> trees;
    EXPECT_EQ(messages([&] { trees = trees_of(std::string(declarations) + "\n" + c.expression + ";"); }), "");
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(describe_type(trees[0]->type), c.type);
  }
}

// A keyword after an operand ends the expression; it is never read as an
// operator.
TEST_F(ExpressionsTest, KeywordsAreNoOperators) {
  EXPECT_EQ(tree_of("int x, y;", "x = y _Bool"), "(= x y) | missing ;");
}

TEST_F(ExpressionsTest, ConstantPropagation) {
  const Case cases[] = {
      {"i = 3, j = i + 1", "(, (= i 3:int) (= j 4:int))"},
      {"i = 3, i += 2, j = i", "(, (, (= i 3:int) (+= i 2:int)) (= j 5:int))"},
      {"i = 3, g(), j = i", "(, (, (= i 3:int) (call &g)) (= j i))"},
      // A store through a pointer may change any variable but a local
      // whose address is never taken.
      {"i = 1, *p = 2, j = i", "(, (, (= i 1:int) (= (* p) 2:int)) (= j i))"},
      {"v = 1, j = v", "(, (= v 1:int) (= j v))"},
  };
  check(std::begin(cases), std::end(cases));
  EXPECT_EQ(tree_of(DECLARATIONS, "i = 3, j = i + 1", {"-cp"}), "(, (= i 3:int) (= j (+ i 1:int)))");
}

TEST_F(ExpressionsTest, Rewrites) {
  const Case cases[] = {
      {"i & ~i", "0:int"},
      {"i | ~i", "-1:int"},
      {"~i & ~j", "(~ (| i j))"},
      {"-i * -j", "(* i j)"},
      {"-i / -j", "(/ i j)"},
      // Unsigned, the negations wrap: the division stays.
      {"-u / -w", "(/ (neg u) (neg w))"},
      {"1 - b", "(^ b 1:int)"},
      {"i * 3 + i * 5", "(<< i 3:int)"},
      {"(i & 3) | (i & 12)", "(& i 15:int)"},
      {"(i << 2) | (j << 2)", "(<< (| i j) 2:int)"},
      // Shifts of different signedness are not combined.
      {"(i >> 2) | (u >> 2)", "(| (>> i 2:int) (>> u 2:int))"},
      {"u / 8", "(>> u 3:int)"},
      {"i / 8", "(/ i 8:int)"},
      {"u % 8", "(& u 7:uint)"},
      {"i * 4", "(<< i 2:int)"},
      {"(i + 3) + 4", "(+ i 7:int)"},
      {"(i + 3) - 5", "(- i 2:int)"},
      {"(i + 3) * 4", "(+ (<< i 2:int) 12:int)"},
      {"(i * 6) / 3", "(<< i 1:int)"},
      // Unsigned products wrap: no reassociation.
      {"(u * 6) / 3", "(/ (* u 6:int) 3:int)"},
      // 300 * 300 does not fit 16 bits: unsigned, the quotient is 0.
      {"(u / 300) / 300", "0:uint"},
      {"(i / 300) / 300", "(/ (/ i 300:int) 300:int)"},
      {"(u >> 4) & 15", "(cast:uint (>> (cast:uchar u) 4:int))"},
      {"(i >> 12) & 15", "(cast:int (>> (cast:uint i) 12:int))"},
      {"(u >> 12) & 0x10", "0:uint"},
      {"10 - (i + 3)", "(- 7:int i)"},
      {"10 - (3 - i)", "(+ i 7:int)"},
      {"i - i", "0:int"},
      // A volatile read or a call is not the same value twice.
      {"v - v", "(- v v)"},
      {"g() - g()", "(- (call &g) (call &g))"},
      {"i + i", "(<< i 1:int)"},
      {"0 - i", "(neg i)"},
      // Operands with side effects stay when the result is known.
      {"0 / g()", "(, (call &g) 0:int)"},
      {"g() * 0", "(, (call &g) 0:int)"},
      {"i++ & 0", "(, (+= i 1:int) 0:int)"},
      {"g() % 1", "(, (call &g) 0:int)"},
      {"g() | -1", "(, (call &g) -1:int)"},
      {"uc | 0xff", "255:int"},
      {"uf() | 0x1ff", "(| (call &uf) 511:int)"},
      {"u | 0xffff", "65535:uint"},
      {"g() << 16", "(, (call &g) 0:int)"},
      {"uf() >> 8", "(, (call &uf) 0:int)"},
      {"i / -1", "(neg i)"},
      {"u / -1", "(/ u -1:int)"},
      {"i ^ -1", "(~ i)"},
      {"bits.f3 & 1", "(cast:int bits:bf19@0:1)"},
      {"bits.f3 & 7", "(cast:int bits:bf19@0:3)"},
      {"(i ? 2 : 3) * 4", "(?: (!= i 0:int) 8:int 12:int)"},
      // The known result keeps the type of the expression.
      {"ul % 1ul", "0:ulong"},
      {"1 << 16", "0:int"},
      {"x / 0", "(/ x 0:int!0)"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(ExpressionsTest, Comparisons) {
  const Case cases[] = {
      {"i < j && i < j", "(< i j)"},
      {"i < j || i == j", "(<= i j)"},
      {"i < j && i > j", "0:int"},
      {"g() < 1 && 0", "(&& (< (call &g) 1:int) 0:int)"},
      {"uc == 300", "0:int"},
      {"uf() == 300", "(, (call &uf) 0:int)"},
      {"b == 1", "(!= b 0:int)"},
      {"(i < j) == 0", "(>= i j)"},
      {"(i < j) > 1", "0:int"},
      {"i >= 1", "(> i 0:int)"},
      {"u < 1", "(== u 0:int)"},
      {"i <= -1", "(< i 0:int)"},
      {"u <= -1", "1:int"},
      {"uf() <= -1", "(, (call &uf) 0:int)"},
      // Unsigned comparisons see -1 as the largest value.
      {"u < -1", "(< u -1:int)"},
      {"l < 0xFFFFFFFFul", "(< l -1:ulong)"},
      {"ul <= 0xFFFFFFFFul", "1:int"},
      {"uc >= 0", "1:int"},
      {"i == i", "1:int"},
      {"v == v", "(== v v)"},
      {"(i ? 2 : 3) == 2", "(!= i 0:int)"},
      {"(i ? 2 : 3) != 3", "(!= i 0:int)"},
      {"(i ? 2 : 2) == 2", "1:int"},
      {"(g() ? 2 : 3) == 4", "(, (!= (call &g) 0:int) 0:int)"},
      {"c < uc", "(< (cast:int c) (cast:int uc))"},
      // Constants of the source compare by their values; values known
      // through propagation as the program would compare them.
      {"-1 < 1u", "1:int"},
      {"i = -1, u = 5, i < u", "(, (, (= i -1:int) (= u 5:int)) 0:int)"},
  };
  check(std::begin(cases), std::end(cases));
  EXPECT_EQ(tree_of(DECLARATIONS, "uc == 300", {"-ck"}), "0:int | compare out of range");
  EXPECT_EQ(tree_of(DECLARATIONS, "-1 < 1u", {"-sa"}), "0:int");
}

TEST_F(ExpressionsTest, Assignments) {
  const Case cases[] = {
      {"i = i + 1", "(+= i 1:int)"},
      // A narrowing cast cuts the sum before the store.
      {"i = (char)(i + 1)", "(= i (+ i 1:int))"},
      {"i = 2 * i", "(<<= i 1:int)"},
      {"i = 1 - i", "(= i (- 1:int i))"},
      {"u /= 8", "(>>= u 3:int)"},
      {"i /= 8", "(/= i 8:int)"},
      {"u %= 8", "(&= u 7:int)"},
      {"i += 0", "i"},
      {"i *= 1", "i"},
      {"i &= -1", "i"},
      // A volatile target keeps its store.
      {"v += 0", "(+= v 0:int)"},
      {"i *= 0", "(= i 0:int)"},
      {"i %= 1", "(= i 0:int)"},
      {"i *= -1", "(= i (neg i))"},
      {"i /= -1", "(= i (neg i))"},
      // Unsigned, a division by the largest value.
      {"u /= -1", "(/= u -1:int)"},
      {"i |= -1", "(= i -1:int)"},
      {"i -= i", "(= i 0:int)"},
      {"i += i", "(<<= i 1:int)"},
      {"i /= i", "(= i 1:int)"},
      {"lp += 2", "(+= lp 8:int)"},
      // Scaled once, by the +.
      {"lp = lp + 2", "(+= lp 8:int)"},
      {"i = j = 0", "(, (= j 0:int) (= i 0:int))"},
      {"bits.f3 = (unsigned char)(i & 7)", "(= bits:bf19@0:3 i)"},
      {"b = 5", "(= b 1:int)"},
      {"i /= 0", "(/= i 0:int!0)"},
      {"i = 2.5", "(= i 2:int)"},
      {"k = 1", "(= k 1:int) | const assignment"},
      {"g() = 1", "(= (call &g) 1:int) | invalid lvalue"},
      {"i <<= 1.0", "(<<= i 1:int) | invalid shift count type"},
      {"(char)(i = 300)", "(cast:char (= i 300:int))"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(ExpressionsTest, PointerArithmetic) {
  const Case cases[] = {
      {"p - p", "(/ (- p p) 2:int)"},
      {"lp - lp", "(/ (- lp lp) 4:int)"},
      {"&a[5] - &a[2]", "3:int"},
      {"a[2]", "a+4"},
      {"a[i + 1]", "(* (+ &a+2 (<< i 1:int)))"},
      // A negative constant stays in a near index.
      {"a[i - 1]", "(* (+ &a (- (<< i 1:int) 2:int)))"},
      {"cp + (int)c", "(+ cp c)"},
      // A far index of an unsigned char shifted is computed unsigned.
      {"fp + (uc << 1)", "(+ fp (<< uc 1:int))"},
      {"p + 1.0", "(+ p 1f) | invalid pointer operand"},
      {"1 - p", "(- 1:int p) | invalid pointer operation"},
      {"p * 2", "(* p 2:int) | invalid pointer operation"},
  };
  check(std::begin(cases), std::end(cases));
}

}  // namespace

namespace {

// The folding arithmetic on 32-bit target values: every result is defined,
// wrapping as the target wraps.
TEST(WrappingArithmetic, EveryOperatorAtItsEdges) {
  using parser::ExprOp;
  struct OperatorCase {
    ExprOp op;
    std::int32_t a;
    std::int32_t b;
    bool is_unsigned;
    std::int32_t result;
  };
  constexpr std::int32_t MIN = INT32_MIN;
  constexpr std::int32_t MAX = INT32_MAX;
  const OperatorCase cases[] = {
      {ExprOp::add, MAX, 1, false, MIN},
      {ExprOp::subtract, MIN, 1, false, MAX},
      {ExprOp::multiply, 0x10000, 0x10000, false, 0},
      {ExprOp::multiply, MAX, 2, false, -2},
      {ExprOp::divide, MIN, -1, false, MIN},
      {ExprOp::modulo, MIN, -1, false, 0},
      {ExprOp::divide, -7, 2, false, -3},
      {ExprOp::modulo, -7, 2, false, -1},
      {ExprOp::divide, -1, 2, true, MAX},
      {ExprOp::modulo, -1, 16, true, 15},
      {ExprOp::divide, 5, 0, false, 0},
      {ExprOp::shift_left, 1, 31, false, MIN},
      {ExprOp::shift_left, 1, 32, false, 0},
      {ExprOp::shift_left, 1, -1, false, 0},
      {ExprOp::shift_right, MIN, 31, false, -1},
      {ExprOp::shift_right, MIN, 40, false, -1},
      {ExprOp::shift_right, MIN, 31, true, 1},
      {ExprOp::shift_right, -1, 32, true, 0},
  };
  for (const OperatorCase& c : cases) {
    SCOPED_TRACE(testing::Message() << parser::code(c.op) << " " << c.a << " " << c.b);
    EXPECT_EQ(parser::wrap::apply_operator(c.op, c.a, c.b, c.is_unsigned, c.is_unsigned), c.result);
  }
  EXPECT_EQ(parser::wrap::negate(MIN), MIN);
  // Floating values to integers: saturated to 64 bits, then cut to 32.
  EXPECT_EQ(parser::wrap::from_floating(-3.9), -3);
  EXPECT_EQ(parser::wrap::from_floating(4e9), -294967296);
  EXPECT_EQ(parser::wrap::from_floating(1e30), -1);
  EXPECT_EQ(parser::wrap::from_floating(-1e30), 0);
  EXPECT_EQ(parser::wrap::from_floating(std::nan("")), 0);
}

}  // namespace
