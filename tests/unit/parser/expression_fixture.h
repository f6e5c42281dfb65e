// Expressions read after a few declarations, shown as trees by a
// test-only printer, and a test-only evaluator of the trees that cp8
// builds, with the target's arithmetic (int 16 bits, long 32, wrapping).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "declaration_fixture.h"

namespace parser_test {

// The operator's spelling in a printed tree.
inline const char* spelling(ExprOp op) {
  switch (op) {
    case ExprOp::comma: return ",";
    case ExprOp::conditional: return "?:";
    case ExprOp::post_increment: return "x++";
    case ExprOp::post_decrement: return "x--";
    case ExprOp::argument: return "arg";
    case ExprOp::cast: return "cast";
    case ExprOp::call: return "call";
    case ExprOp::negate: return "neg";
    case ExprOp::indirect: return "*";
    case ExprOp::address: return "&";
    case ExprOp::logical_not: return "!";
    case ExprOp::complement: return "~";
    case ExprOp::divide: return "/";
    case ExprOp::modulo: return "%";
    case ExprOp::shift_left: return "<<";
    case ExprOp::shift_right: return ">>";
    case ExprOp::bit_xor: return "^";
    case ExprOp::bit_or: return "|";
    case ExprOp::less: return "<";
    case ExprOp::greater_equal: return ">=";
    case ExprOp::greater: return ">";
    case ExprOp::less_equal: return "<=";
    case ExprOp::equal: return "==";
    case ExprOp::not_equal: return "!=";
    case ExprOp::add_assign: return "+=";
    case ExprOp::subtract_assign: return "-=";
    case ExprOp::multiply_assign: return "*=";
    case ExprOp::divide_assign: return "/=";
    case ExprOp::modulo_assign: return "%=";
    case ExprOp::shift_left_assign: return "<<=";
    case ExprOp::shift_right_assign: return ">>=";
    case ExprOp::and_assign: return "&=";
    case ExprOp::xor_assign: return "^=";
    case ExprOp::or_assign: return "|=";
    case ExprOp::logical_and: return "&&";
    case ExprOp::logical_or: return "||";
    case ExprOp::assign: return "=";
    case ExprOp::add: return "+";
    case ExprOp::subtract: return "-";
    case ExprOp::multiply: return "*";
    case ExprOp::bit_and: return "&";
    default: return "?";
  }
}

// A tree as text: a named read is its name, an integer constant its value
// and type ("3:int"), an address "&x" (with "+offset"), a floating
// constant its value and "f"; an operator "(op operands)", a cast
// "(cast:type operand)". Zero divisors are marked "!0".
inline std::string describe_tree(const ExprNode* node) {
  if (node == nullptr) return "null";
  if (node->is_leaf()) {
    std::string text;
    if (node->has_leaf(parser::leaf::NAMED)) {
      text = (node->has_leaf(parser::leaf::CONTENTS) ? "" : "&") + name_of(node->symbol);
      if (node->value != 0) text += "+" + std::to_string(node->value);
      if (parser::is_bitfield_kind(node->type->kind)) text += ":" + describe_type(node->type);
    } else if (node->has_leaf(parser::leaf::LITERAL)) {
      if (node->literal->kind == parser::LiteralKind::string) return "\"" + node->literal->bytes + "\"";
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%gf", parser::LiteralPool::double_value(*node->literal));
      text = buffer;
    } else {
      text = std::to_string(node->value) + ":" + describe_type(node->type);
    }
    if (node->has_leaf(parser::leaf::ZERO_DIVISOR | parser::leaf::ZERO_MODULUS)) text += "!0";
    return text;
  }
  std::string text = "(";
  text += spelling(node->op);
  if (node->op == ExprOp::cast) text += ":" + describe_type(node->type);
  text += " " + describe_tree(node->left);
  if (node->op == ExprOp::conditional) text += " " + describe_tree(node->middle);
  if (node->right != nullptr) text += " " + describe_tree(node->right);
  return text + ")";
}

class ExpressionFixture : public DeclarationFixture {
 protected:
  // Reads the declarations at the start of the source, declaring each
  // declarator; stops at the first token that starts none.
  void declare_leading() {
    parser::TokenStream& tokens = parser_->tokens;
    for (;;) {
      Symbol record{};
      if (!declarations().parse_decl_specifiers(record, parser::ClassList::any)) return;
      for (;;) {
        Symbol declarator = record;
        if (!declarations().parse_declarator(declarator)) break;
        declare(declarator);
        if (!tokens.next_token().is(parser::TokenKind::comma)) {
          tokens.unget_token();
          break;
        }
      }
      tokens.expect_token(parser::TokenKind::semicolon);
    }
  }

  // The trees of the expressions after the declarations, each ended by
  // ";", read as expression statements (discard) or as values.
  std::vector<ExprNode*> trees_of(const std::string& source, const std::vector<std::string>& options = {},
                                  bool discard = false) {
    begin(source, options);
    declare_leading();
    std::vector<ExprNode*> trees;
    parser::TokenStream& tokens = parser_->tokens;
    while (!tokens.next_token().is(parser::TokenKind::end_of_input)) {
      tokens.unget_token();
      ExprNode* tree = expressions().parse_comma_expression(discard);
      trees.push_back(tree);
      // No expression: the token that starts none is passed over.
      if (tree == nullptr) tokens.next_token();
      tokens.expect_token(parser::TokenKind::semicolon);
    }
    return trees;
  }

  // The tree of the one expression after the declarations, with its
  // messages after " | ".
  std::string tree_of(const std::string& declarations_text, const std::string& expression,
                      const std::vector<std::string>& options = {}) {
    std::string text;
    const std::string errors = messages([&] {
      const std::vector<ExprNode*> trees = trees_of(declarations_text + "\n" + expression + ";", options);
      text = trees.empty() ? "none" : describe_tree(trees.front());
    });
    return errors.empty() ? text : text + " | " + message_texts(errors);
  }
};

// The value of a tree that cp8 built, with the target's arithmetic: each
// operator computes in its node's type (a comparison in the common type of
// its operands), wrapping, and every store goes to the variables given.
// A value of a floating type (IEEE single on the target, double too) is
// held as the bits of a host float, and each floating operation rounds to
// float. Nothing: a division by zero, a floating value out of the range of
// the integer type it is converted to, or a form the evaluator does not
// know.
class TreeEvaluator {
 public:
  TreeEvaluator(parser::TypeRules& types, std::map<const Symbol*, std::int64_t>& variables)
      : types_(types), variables_(variables) {}

  std::optional<std::int64_t> evaluate(const ExprNode* node) {
    failed_ = false;
    const std::int64_t value = value_of(node);
    if (failed_) return std::nullopt;
    return value;
  }

  static bool is_floating(const Type* type) { return parser::is_floating_kind(parser::integer_type_of(type)->kind); }
  static float as_float(std::int64_t bits) { return std::bit_cast<float>(static_cast<std::uint32_t>(bits)); }
  static std::int64_t float_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

  // The value cut to an integer type of the target; a floating value stays.
  static std::int64_t cut(std::int64_t value, const Type* type) {
    type = parser::integer_type_of(type);
    const TypeKind kind = type->kind;
    if (parser::is_floating_kind(kind)) return value;
    if (kind == TypeKind::bit) return value != 0 ? 1 : 0;
    if (parser::is_bitfield_kind(kind)) {
      const unsigned width = type->bit_width;
      return width >= 32 ? value & 0xFFFFFFFF : value & ((std::int64_t{1} << width) - 1);
    }
    const unsigned bits = parser::value_width(type);
    if (bits == 0 || bits >= 64) return value;
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    const std::uint64_t low = static_cast<std::uint64_t>(value) & mask;
    if (parser::is_unsigned_kind(kind) || kind == TypeKind::pointer) return static_cast<std::int64_t>(low);
    const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
    return static_cast<std::int64_t>((low ^ sign)) - static_cast<std::int64_t>(sign);
  }

 private:
  std::int64_t fail() {
    failed_ = true;
    return 0;
  }

  // The value of a node of type from converted to type to.
  std::int64_t convert(std::int64_t value, const Type* from, const Type* to) {
    const bool floating_from = is_floating(from);
    const bool floating_to = is_floating(to);
    if (floating_from && floating_to) return value;
    if (floating_to) return float_bits(static_cast<float>(cut(value, from)));
    if (!floating_from) return cut(value, to);
    const float f = std::trunc(as_float(value));
    if (!(f > -4294967296.0f && f < 4294967296.0f)) return fail();
    return cut(static_cast<std::int64_t>(f), to);
  }

  std::int64_t operand(const ExprNode* node, const Type* type) {
    const std::int64_t value = value_of(node);
    return failed_ || node == nullptr ? 0 : convert(value, node->type, type);
  }

  bool truth(const ExprNode* node) {
    const std::int64_t value = value_of(node);
    return node != nullptr && is_floating(node->type) ? as_float(value) != 0 : value != 0;
  }

  std::int64_t apply_floating(ExprOp op, float a, float b) {
    switch (op) {
      case ExprOp::add: return float_bits(a + b);
      case ExprOp::subtract: return float_bits(a - b);
      case ExprOp::multiply: return float_bits(a * b);
      case ExprOp::divide: return b == 0 ? fail() : float_bits(a / b);
      default: return fail();
    }
  }

  Type* common(const Type* a, const Type* b) {
    return types_.common_type(const_cast<Type*>(a), const_cast<Type*>(b));
  }

  std::int64_t store(const ExprNode* target, std::int64_t value) {
    if (!target->is_leaf() || !target->has_leaf(parser::leaf::NAMED)) return fail();
    const std::int64_t stored = cut(value, target->type);
    variables_[target->symbol] = stored;
    return stored;
  }

  std::int64_t apply(ExprOp op, std::int64_t a, std::int64_t b, const Type* type) {
    const bool is_unsigned = parser::is_unsigned_kind(parser::integer_type_of(type)->kind);
    a = cut(a, type);
    switch (op) {
      case ExprOp::add: return cut(a + cut(b, type), type);
      case ExprOp::subtract: return cut(a - cut(b, type), type);
      case ExprOp::multiply: return cut(static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(cut(b, type))), type);
      case ExprOp::divide:
      case ExprOp::modulo: {
        b = cut(b, type);
        if (b == 0) return fail();
        const std::int64_t result = op == ExprOp::divide ? a / b : a % b;
        return cut(result, type);
      }
      case ExprOp::bit_and: return cut(a & cut(b, type), type);
      case ExprOp::bit_or: return cut(a | cut(b, type), type);
      case ExprOp::bit_xor: return cut(a ^ cut(b, type), type);
      case ExprOp::shift_left:
        if (b < 0 || b >= 32) return 0;
        return cut(static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << b), type);
      case ExprOp::shift_right:
        if (b < 0 || b >= 32) return is_unsigned || a >= 0 ? 0 : -1;
        return cut(a >> b, type);
      default:
        return fail();
    }
  }

  template <typename V>
  static bool compare(ExprOp op, V a, V b) {
    switch (op) {
      case ExprOp::less: return a < b;
      case ExprOp::greater_equal: return a >= b;
      case ExprOp::greater: return a > b;
      case ExprOp::less_equal: return a <= b;
      case ExprOp::equal: return a == b;
      default: return a != b;
    }
  }

  std::int64_t value_of(const ExprNode* node) {
    if (failed_ || node == nullptr) return fail();
    const Type* type = node->type;
    if (node->is_leaf()) {
      if (node->has_leaf(parser::leaf::NAMED) && node->has_leaf(parser::leaf::CONTENTS)) {
        const auto found = variables_.find(node->symbol);
        if (found == variables_.end()) return fail();
        std::int64_t value = found->second;
        // A narrowed bit-field read: its low bits.
        if (parser::is_bitfield_kind(type->kind)) value = cut(value, type);
        return value;
      }
      if (node->has_leaf(parser::leaf::LITERAL) && node->literal->kind != parser::LiteralKind::string &&
          is_floating(type))
        return float_bits(static_cast<float>(parser::LiteralPool::double_value(*node->literal)));
      if (node->has_leaf(parser::leaf::NAMED | parser::leaf::LITERAL)) return fail();
      return cut(node->value, type);
    }
    switch (node->op) {
      case ExprOp::comma:
        value_of(node->left);
        return value_of(node->right);
      case ExprOp::cast:
        return operand(node->left, type);
      case ExprOp::negate:
        if (is_floating(type)) return float_bits(-as_float(operand(node->left, type)));
        return cut(-cut(value_of(node->left), type), type);
      case ExprOp::complement: return cut(~cut(value_of(node->left), type), type);
      case ExprOp::logical_not: return truth(node->left) ? 0 : 1;
      case ExprOp::logical_and: return truth(node->left) && truth(node->right) ? 1 : 0;
      case ExprOp::logical_or: return truth(node->left) || truth(node->right) ? 1 : 0;
      case ExprOp::conditional:
        return operand(truth(node->left) ? node->middle : node->right, type);
      case ExprOp::assign:
        return store(node->left, value_of(node->right));
      default:
        break;
    }
    if (parser::is_comparison(node->op)) {
      const Type* both = common(node->left->type, node->right->type);
      const std::int64_t a = operand(node->left, both);
      const std::int64_t b = operand(node->right, both);
      if (is_floating(both)) return compare(node->op, as_float(a), as_float(b)) ? 1 : 0;
      return compare(node->op, a, b) ? 1 : 0;
    }
    if (parser::is_compound_assignment(node->op)) {
      const ExprOp op = parser::binary_of(node->op);
      const std::int64_t old = value_of(node->left);
      const std::int64_t operand = value_of(node->right);
      const Type* within = op == ExprOp::shift_left || op == ExprOp::shift_right
                               ? types_.promote_type(node->left->type)
                               : common(node->left->type, node->right->type);
      return store(node->left, apply(op, old, operand, within));
    }
    if (node->op == ExprOp::shift_left || node->op == ExprOp::shift_right)
      return apply(node->op, value_of(node->left), value_of(node->right), type);
    if (is_floating(type)) {
      const float a = as_float(operand(node->left, type));
      return apply_floating(node->op, a, as_float(operand(node->right, type)));
    }
    const std::int64_t a = value_of(node->left);
    const std::int64_t b = value_of(node->right);
    return apply(node->op, a, b, type);
  }

  parser::TypeRules& types_;
  std::map<const Symbol*, std::int64_t>& variables_;
  bool failed_ = false;
};

}  // namespace parser_test
