// Random expressions over variables and constants of every integer type
// and of float: the value that C gives them on the target (int 16 bits,
// long 32, float and double IEEE single), from a reference model written
// here, against the value of the tree that cp8 folded and simplified,
// evaluated with the same variable values. Expressions whose value C
// leaves undefined (signed overflow, division by zero, shift counts out of
// range, floating values out of the range of an integer type they are
// converted to) are left out. Seeded and reproducible.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <random>

#include "expression_fixture.h"

namespace {

using parser_test::ExpressionFixture;
using parser_test::TreeEvaluator;

// The integer types of the target and float, in the order of the
// variables. A value of float is held as the bits of a host float.
enum class T { c, uc, s, us, i, ui, l, ul, f };
constexpr T ALL_TYPES[] = {T::c, T::uc, T::s, T::us, T::i, T::ui, T::l, T::ul, T::f};
constexpr const char* TYPE_NAMES[] = {"char", "unsigned char", "short", "unsigned short",
                                      "int", "unsigned int", "long", "unsigned long", "float"};
constexpr const char* VARIABLE_NAMES[] = {"vc", "vuc", "vs", "vus", "vi", "vui", "vl", "vul", "vf"};
constexpr int INTEGER_TYPES = 8;

float as_float(std::int64_t bits) { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
std::int64_t float_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

int bits(T t) {
  switch (t) {
    case T::c:
    case T::uc:
      return 8;
    case T::l:
    case T::ul:
      return 32;
    default:
      return 16;
  }
}
bool is_unsigned(T t) { return t == T::uc || t == T::us || t == T::ui || t == T::ul; }
std::int64_t minimum(T t) { return is_unsigned(t) ? 0 : -(std::int64_t{1} << (bits(t) - 1)); }
std::int64_t maximum(T t) {
  return is_unsigned(t) ? (std::int64_t{1} << bits(t)) - 1 : (std::int64_t{1} << (bits(t) - 1)) - 1;
}
// The value converted to the type (modulo its width).
std::int64_t convert(std::int64_t v, T t) {
  const std::uint64_t mask = (std::uint64_t{1} << bits(t)) - 1;
  const std::uint64_t low = static_cast<std::uint64_t>(v) & mask;
  if (is_unsigned(t)) return static_cast<std::int64_t>(low);
  const std::uint64_t sign = std::uint64_t{1} << (bits(t) - 1);
  return static_cast<std::int64_t>(low ^ sign) - static_cast<std::int64_t>(sign);
}
T promote(T t) {
  if (t == T::f) return t;
  if (t == T::us || t == T::ui) return T::ui;
  if (t == T::l || t == T::ul) return t;
  return T::i;
}
T usual(T a, T b) {
  a = promote(a);
  b = promote(b);
  if (a == T::f || b == T::f) return T::f;
  if (a == T::ul || b == T::ul) return T::ul;
  if (a == T::l || b == T::l) return T::l;  // long holds every unsigned int
  if (a == T::ui || b == T::ui) return T::ui;
  return T::i;
}

// The value of type from converted to type to, or nothing where C leaves
// it undefined.
std::optional<std::int64_t> to(std::int64_t v, T from, T to) {
  if (from == T::f && to == T::f) return v;
  if (to == T::f) return float_bits(static_cast<float>(v));
  if (from != T::f) return convert(v, to);
  const float f = std::trunc(as_float(v));
  if (!(f >= static_cast<float>(minimum(to)) && f <= static_cast<float>(maximum(to)))) return std::nullopt;
  // float(maximum) may round up past the maximum of long and unsigned long.
  const std::int64_t whole = static_cast<std::int64_t>(f);
  if (whole < minimum(to) || whole > maximum(to)) return std::nullopt;
  return whole;
}

enum class Kind { variable, constant, unary, binary, conditional, cast };

struct Node {
  Kind kind = Kind::constant;
  std::string op;
  T type = T::i;
  int variable = 0;
  std::int64_t value = 0;
  std::string text;
  std::vector<Node> operands;
};

// The result of a comparison operator, nothing for other operators.
template <typename V>
std::optional<bool> compared(const std::string& op, V x, V y) {
  if (op == "<") return x < y;
  if (op == "<=") return x <= y;
  if (op == ">") return x > y;
  if (op == ">=") return x >= y;
  if (op == "==") return x == y;
  if (op == "!=") return x != y;
  return std::nullopt;
}

// The reference value, or nothing where C leaves it undefined.
using Value = std::optional<std::int64_t>;

Value evaluate(const Node& n, const std::int64_t* variables) {
  switch (n.kind) {
    case Kind::variable:
      return variables[n.variable];
    case Kind::constant:
      return n.value;
    case Kind::cast: {
      const Value v = evaluate(n.operands[0], variables);
      if (!v) return v;
      return to(*v, n.operands[0].type, n.type);
    }
    case Kind::unary: {
      const Value v = evaluate(n.operands[0], variables);
      if (!v) return v;
      if (n.type == T::f && n.op == "-") return float_bits(-as_float(*v));
      if (n.op == "!") return (n.operands[0].type == T::f ? as_float(*v) == 0 : *v == 0) ? 1 : 0;
      if (n.op == "~") return convert(~*v, n.type);
      // Negation.
      const std::int64_t r = -*v;
      if (!is_unsigned(n.type) && (r < minimum(n.type) || r > maximum(n.type))) return std::nullopt;
      return convert(r, n.type);
    }
    case Kind::conditional: {
      const Value test = evaluate(n.operands[0], variables);
      if (!test) return test;
      const bool taken = n.operands[0].type == T::f ? as_float(*test) != 0 : *test != 0;
      const Node& chosen = n.operands[taken ? 1 : 2];
      const Value v = evaluate(chosen, variables);
      if (!v) return v;
      return to(*v, chosen.type, n.type);
    }
    case Kind::binary:
      break;
  }
  const std::string& op = n.op;
  const Value a = evaluate(n.operands[0], variables);
  if (!a) return a;
  if (op == "&&" || op == "||") {
    if ((*a != 0) == (op == "||")) return op == "||" ? 1 : 0;
    const Value b = evaluate(n.operands[1], variables);
    if (!b) return b;
    return *b != 0 ? 1 : 0;
  }
  const Value b = evaluate(n.operands[1], variables);
  if (!b) return b;
  if (op == "<<" || op == ">>") {
    const T t = n.type;
    if (*b < 0 || *b >= bits(t)) return std::nullopt;
    const std::int64_t x = convert(*a, t);
    if (op == "<<") return convert(static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << *b), t);
    return x >> *b;  // arithmetic for a negative signed value, as the target does
  }
  const T t = usual(n.operands[0].type, n.operands[1].type);
  if (t == T::f) {
    // Each operation rounds to float.
    const float x = as_float(*to(*a, n.operands[0].type, t));
    const float y = as_float(*to(*b, n.operands[1].type, t));
    if (const std::optional<bool> c = compared(op, x, y)) return *c ? 1 : 0;
    if (op == "+") return float_bits(x + y);
    if (op == "-") return float_bits(x - y);
    if (op == "*") return float_bits(x * y);
    if (y == 0) return std::nullopt;
    return float_bits(x / y);
  }
  const std::int64_t x = convert(*a, t);
  const std::int64_t y = convert(*b, t);
  if (const std::optional<bool> c = compared(op, x, y)) return *c ? 1 : 0;
  std::int64_t r = 0;
  if (op == "+") {
    r = x + y;
  } else if (op == "-") {
    r = x - y;
  } else if (op == "*") {
    // Unsigned long products pass 2^63: they wrap in unsigned arithmetic.
    r = is_unsigned(t) ? convert(static_cast<std::int64_t>(static_cast<std::uint64_t>(x) * static_cast<std::uint64_t>(y)), t)
                       : x * y;
  } else if (op == "/" || op == "%") {
    if (y == 0) return std::nullopt;
    r = op == "/" ? x / y : x % y;
    if (!is_unsigned(t) && x == minimum(t) && y == -1) return std::nullopt;
  } else if (op == "&") {
    r = x & y;
  } else if (op == "|") {
    r = x | y;
  } else if (op == "^") {
    r = x ^ y;
  }
  if (!is_unsigned(t) && (r < minimum(t) || r > maximum(t))) return std::nullopt;
  return convert(r, t);
}

// A binary node over two operands, typed as C types it.
Node make_binary(const std::string& op, Node left, Node right) {
  Node n;
  n.kind = Kind::binary;
  n.op = op;
  const bool test = op == "<" || op == "<=" || op == ">" || op == ">=" || op == "==" || op == "!=" || op == "&&" ||
                    op == "||";
  if (op == "<<" || op == ">>")
    n.type = promote(left.type);
  else
    n.type = test ? T::i : usual(left.type, right.type);
  n.text = "(" + left.text + " " + op + " " + right.text + ")";
  n.operands.push_back(std::move(left));
  n.operands.push_back(std::move(right));
  return n;
}

// C's binding strength of the binary operators; all group to the left.
int c_precedence(const std::string& op) {
  static const std::pair<const char*, int> TABLE[] = {
      {"*", 10}, {"/", 10}, {"%", 10}, {"+", 9},  {"-", 9},  {"<<", 8}, {">>", 8}, {"<", 7},  {"<=", 7},
      {">", 7},  {">=", 7}, {"==", 6}, {"!=", 6}, {"&", 5},  {"^", 4},  {"|", 3},  {"&&", 2}, {"||", 1}};
  for (const auto& [name, level] : TABLE)
    if (op == name) return level;
  return 0;
}

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  // Operands and operators in a row without parentheses, grouped as C
  // groups them; the text is the row itself.
  Node flat(int count) {
    static constexpr const char* OPERATORS[] = {"+", "-", "*", "/", "%", "<<", ">>", "&", "|", "^",
                                                "<", "<=", ">", ">=", "==", "!=", "&&", "||"};
    std::vector<Node> operands;
    std::vector<std::string> operators;
    std::string text;
    for (int i = 0; i < count; ++i) {
      if (i > 0) {
        operators.emplace_back(OPERATORS[pick(static_cast<int>(std::size(OPERATORS)))]);
        text += " " + operators.back() + " ";
      }
      operands.push_back(pick(2) == 0 ? variable() : constant());
      text += operands.back().text;
    }
    // Operator precedence by two stacks.
    std::vector<Node> values{operands[0]};
    std::vector<std::string> pending;
    const auto reduce = [&] {
      Node right = values.back();
      values.pop_back();
      Node left = values.back();
      values.pop_back();
      values.push_back(make_binary(pending.back(), std::move(left), std::move(right)));
      pending.pop_back();
    };
    for (std::size_t i = 0; i < operators.size(); ++i) {
      while (!pending.empty() && c_precedence(pending.back()) >= c_precedence(operators[i])) reduce();
      pending.push_back(operators[i]);
      values.push_back(operands[i + 1]);
    }
    while (!pending.empty()) reduce();
    Node result = values.back();
    result.text = text;
    return result;
  }

  Node expression(int depth) {
    const int choice = pick(depth <= 0 ? 2 : 10);
    if (choice == 0) return variable();
    if (choice == 1) return constant();
    if (choice <= 6) return binary(depth - 1);
    if (choice == 7) return unary(depth - 1);
    if (choice == 8) return conditional(depth - 1);
    return cast(depth - 1);
  }

  // Float and integer operands under + - * / and comparisons, with casts
  // between float and every integer type.
  Node floating(int depth) {
    const int choice = pick(depth <= 0 ? 4 : 10);
    if (choice == 0) return float_variable();
    if (choice == 1) return float_constant();
    if (choice == 2) return variable();
    if (choice == 3) return constant();
    if (choice <= 6) {
      static constexpr const char* OPERATORS[] = {"+", "-", "*", "/", "+", "-", "*", "/",
                                                  "<", "<=", ">", ">=", "==", "!="};
      Node left = floating(depth - 1);
      Node right = floating(depth - 1);
      return make_binary(OPERATORS[pick(static_cast<int>(std::size(OPERATORS)))], std::move(left), std::move(right));
    }
    if (choice == 7) {
      Node n;
      n.kind = Kind::unary;
      n.op = pick(2) == 0 ? "-" : "!";
      n.operands.push_back(floating(depth - 1));
      n.type = n.op == "!" ? T::i : promote(n.operands[0].type);
      n.text = "(" + n.op + n.operands[0].text + ")";
      return n;
    }
    if (choice == 8) {
      Node n;
      n.kind = Kind::conditional;
      for (int i = 0; i < 3; ++i) n.operands.push_back(floating(depth - 1));
      n.type = usual(n.operands[1].type, n.operands[2].type);
      n.text = "(" + n.operands[0].text + " ? " + n.operands[1].text + " : " + n.operands[2].text + ")";
      return n;
    }
    Node n;
    n.kind = Kind::cast;
    const int target = pick(9);
    n.type = ALL_TYPES[target];
    n.operands.push_back(floating(depth - 1));
    // double is float on the target.
    const char* name = target == 8 && pick(2) == 0 ? "double" : TYPE_NAMES[target];
    n.text = std::string("((") + name + ")" + n.operands[0].text + ")";
    return n;
  }

 private:
  int pick(int count) { return static_cast<int>(random_() % static_cast<std::uint32_t>(count)); }

  Node variable() {
    Node n;
    n.kind = Kind::variable;
    n.variable = pick(8);
    n.type = ALL_TYPES[n.variable];
    n.text = VARIABLE_NAMES[n.variable];
    return n;
  }

  Node float_variable() {
    Node n;
    n.kind = Kind::variable;
    n.variable = INTEGER_TYPES;
    n.type = T::f;
    n.text = VARIABLE_NAMES[INTEGER_TYPES];
    return n;
  }

  Node float_constant() {
    // Exact values and a few that round to float; each converts from its
    // decimal text to the nearest float.
    static constexpr const char* TEXTS[] = {"0.0", "1.0",   "0.5",    "2.0",     "3.0",  "0.1",
                                            "0.3", "1.5e3", "65536.0", "1e10", "2.5e-3", "16777217.0"};
    Node n;
    n.kind = Kind::constant;
    n.type = T::f;
    n.text = TEXTS[pick(static_cast<int>(std::size(TEXTS)))];
    n.value = float_bits(std::strtof(n.text.c_str(), nullptr));
    return n;
  }

  Node constant() {
    // Values that the simplifications look for, and a few others.
    static constexpr std::int64_t VALUES[] = {0, 1, 2, 3, 4, 7, 8, 15, 16, 255, 256, 0x7FFF, 1000, 12345};
    static constexpr const char* SUFFIXES[] = {"", "u", "L", "UL"};
    static constexpr T SUFFIX_TYPES[] = {T::i, T::ui, T::l, T::ul};
    Node n;
    n.kind = Kind::constant;
    const int suffix = pick(4);
    n.type = SUFFIX_TYPES[suffix];
    n.value = VALUES[pick(static_cast<int>(std::size(VALUES)))];
    if (pick(6) == 0) {
      // The largest values of the unsigned and long types.
      static constexpr std::int64_t WIDE[] = {0xFFFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF};
      n.value = WIDE[suffix];
      if (suffix == 0) n.value = 0x7FFF;
    }
    n.text = std::to_string(n.value) + SUFFIXES[suffix];
    if (pick(4) == 0) {
      // A negative constant: the negation of a constant.
      Node negated;
      negated.kind = Kind::unary;
      negated.op = "-";
      negated.type = promote(n.type);
      negated.text = "(-" + n.text + ")";
      negated.operands.push_back(n);
      return negated;
    }
    return n;
  }

  Node binary(int depth) {
    static constexpr const char* OPERATORS[] = {"+", "-", "*", "/", "%", "<<", ">>", "&", "|", "^",
                                                "<", "<=", ">", ">=", "==", "!=", "&&", "||"};
    const std::string op = OPERATORS[pick(static_cast<int>(std::size(OPERATORS)))];
    Node left = expression(depth);
    if (op == "<<" || op == ">>") {
      // A count the type allows, mostly constant.
      Node count;
      count.kind = Kind::constant;
      count.type = T::i;
      count.value = pick(bits(promote(left.type)));
      count.text = std::to_string(count.value);
      Node right = pick(4) == 0 ? expression(depth) : count;
      return make_binary(op, std::move(left), std::move(right));
    }
    Node right = expression(depth);
    return make_binary(op, std::move(left), std::move(right));
  }

  Node unary(int depth) {
    static constexpr const char* OPERATORS[] = {"-", "~", "!"};
    Node n;
    n.kind = Kind::unary;
    n.op = OPERATORS[pick(3)];
    n.operands.push_back(expression(depth));
    n.type = n.op == "!" ? T::i : promote(n.operands[0].type);
    n.text = "(" + n.op + n.operands[0].text + ")";
    return n;
  }

  Node conditional(int depth) {
    Node n;
    n.kind = Kind::conditional;
    for (int i = 0; i < 3; ++i) n.operands.push_back(expression(depth));
    n.type = usual(n.operands[1].type, n.operands[2].type);
    n.text = "(" + n.operands[0].text + " ? " + n.operands[1].text + " : " + n.operands[2].text + ")";
    return n;
  }

  Node cast(int depth) {
    Node n;
    n.kind = Kind::cast;
    const int target = pick(8);
    n.type = ALL_TYPES[target];
    n.operands.push_back(expression(depth));
    n.text = std::string("((") + TYPE_NAMES[target] + ")" + n.operands[0].text + ")";
    return n;
  }

  std::mt19937 random_;
};

class ExpressionDifferentialTest : public ExpressionFixture {
 protected:
  // Reads every expression after declarations of the variables, and
  // compares the value of each tree with the reference value for a few
  // sets of variable values.
  void compare_with_reference(const std::vector<Node>& nodes, std::uint32_t seed);
};

TEST_F(ExpressionDifferentialTest, FoldedTreesComputeWhatCComputes) {
  constexpr std::uint32_t SEED = 20261217;
  Generator generator(SEED);
  std::vector<Node> nodes;
  for (int i = 0; i < 3000; ++i) nodes.push_back(generator.expression(1 + i % 4));
  compare_with_reference(nodes, SEED);
}

// Rows of operators without parentheses: the precedence table groups them
// as C does.
TEST_F(ExpressionDifferentialTest, PrecedenceGroupsAsC) {
  constexpr std::uint32_t SEED = 1217;
  Generator generator(SEED);
  std::vector<Node> nodes;
  for (int i = 0; i < 2000; ++i) nodes.push_back(generator.flat(2 + i % 5));
  compare_with_reference(nodes, SEED);
}

// Float and the integer types mixed: usual arithmetic conversions and
// casts both ways, each float operation rounded to float.
TEST_F(ExpressionDifferentialTest, FloatingTreesComputeWhatCComputes) {
  constexpr std::uint32_t SEED = 1712;
  Generator generator(SEED);
  std::vector<Node> nodes;
  for (int i = 0; i < 3000; ++i) nodes.push_back(generator.floating(1 + i % 4));
  compare_with_reference(nodes, SEED);
}

void ExpressionDifferentialTest::compare_with_reference(const std::vector<Node>& nodes, std::uint32_t seed) {
  constexpr int VALUE_SETS = 6;
  const std::uint32_t SEED = seed;
  std::string source;
  for (int t = 0; t <= INTEGER_TYPES; ++t) source += std::string(TYPE_NAMES[t]) + " " + VARIABLE_NAMES[t] + ";\n";
  for (const Node& node : nodes) source += node.text + ";\n";
  // -sa: two constants of mixed signedness compare as C compares them.
  std::vector<parser::ExprNode*> trees;
  messages([&] { trees = trees_of(source, {"-sa"}); });
  ASSERT_EQ(trees.size(), nodes.size());

  std::map<const parser::Symbol*, std::int64_t> variables;
  std::vector<const parser::Symbol*> symbols(INTEGER_TYPES + 1);
  for (const parser::Symbol* s = declarations().ordinary_scope; s != nullptr; s = s->next)
    for (int t = 0; t <= INTEGER_TYPES; ++t)
      if (parser_test::name_of(s) == VARIABLE_NAMES[t]) symbols[static_cast<std::size_t>(t)] = s;

  std::mt19937 values(SEED + 1);
  std::mt19937 float_values(SEED + 2);
  int compared = 0;
  for (std::size_t e = 0; e < nodes.size(); ++e) {
    for (int set = 0; set < VALUE_SETS; ++set) {
      std::int64_t chosen[INTEGER_TYPES + 1];
      for (int t = 0; t < INTEGER_TYPES; ++t) {
        const T type = ALL_TYPES[t];
        const std::int64_t EDGES[] = {0, 1, -1, minimum(type), maximum(type), 2, 255, 256};
        const std::int64_t value = set < 2 ? EDGES[values() % std::size(EDGES)]
                                           : static_cast<std::int64_t>(values());
        chosen[t] = convert(value, type);
        variables[symbols[static_cast<std::size_t>(t)]] = chosen[t];
      }
      {
        static constexpr float EDGES[] = {0.0f, 1.0f, -1.0f, 0.5f, -0.1f, 255.5f, 65535.0f, 3e9f, -2e9f, 1e-3f};
        const float value = set < 2 ? EDGES[float_values() % std::size(EDGES)]
                                    : static_cast<float>(static_cast<std::int32_t>(float_values() % 200001) - 100000) /
                                          static_cast<float>(1 << (float_values() % 12));
        chosen[INTEGER_TYPES] = float_bits(value);
        variables[symbols[INTEGER_TYPES]] = chosen[INTEGER_TYPES];
      }
      const Value expected = evaluate(nodes[e], chosen);
      if (!expected) continue;
      TreeEvaluator evaluator(parser_->types, variables);
      const std::optional<std::int64_t> actual = evaluator.evaluate(trees[e]);
      ASSERT_TRUE(actual.has_value()) << nodes[e].text << "\n" << parser_test::describe_tree(trees[e]);
      ++compared;
      std::string values_text;
      for (int t = 0; t < INTEGER_TYPES; ++t)
        values_text += std::string(VARIABLE_NAMES[t]) + "=" + std::to_string(chosen[t]) + " ";
      values_text += "vf=" + std::to_string(as_float(chosen[INTEGER_TYPES]));
      if (nodes[e].type == T::f) {
        // Equal values (either zero), or both not a number.
        const float x = as_float(*actual);
        const float y = as_float(*expected);
        ASSERT_TRUE(x == y || (std::isnan(x) && std::isnan(y)))
            << nodes[e].text << "\n" << parser_test::describe_tree(trees[e]) << "\n" << values_text << "\n"
            << x << " != " << y;
        continue;
      }
      ASSERT_EQ(convert(*actual, nodes[e].type), *expected)
          << nodes[e].text << "\n" << parser_test::describe_tree(trees[e]) << "\n" << values_text;
    }
  }
  EXPECT_GT(compared, static_cast<int>(nodes.size()) / 2);
}

}  // namespace
