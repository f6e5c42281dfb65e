// Expressions: the expression parser and the checkers that give every node
// its type, report misuse and fold the tree while it is built; constant
// propagation and const replacement.
//
// The parser reads primary, postfix and prefix forms and combines them by
// precedence climbing; every node goes to its checker (check_unary,
// check_cast, check_assignment, check_binary) as soon as its operands are
// complete, so types are known and constants folded on the way up.
//
// Constant arithmetic is done on 32-bit values in unsigned host
// arithmetic: it wraps as the target does and never meets undefined
// behaviour on the host.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "parser/records/pools.h"
#include "parser/records/records.h"
#include "parser/token_kinds.h"

namespace parser {

struct Parser;
struct Token;

// How parse_constant_expression treats a missing expression.
enum class ConstantMode {
  optional,      // absent silently (an array dimension)
  required,      // "missing expression"
  preprocessor,  // as required, with const replacement on even under -nc (#if, #elif)
};

// A constant expression's value: the value of its (folded) leaf, and the
// type it has. Absent: value 0.
struct ConstantValue {
  bool present = false;
  std::int32_t value = 0;
  Type* type = nullptr;
};

// Wrapping 32-bit arithmetic on the target's values.
namespace wrap {
inline std::int32_t from(std::uint32_t v) { return static_cast<std::int32_t>(v); }
inline std::uint32_t bits(std::int32_t v) { return static_cast<std::uint32_t>(v); }
inline std::int32_t add(std::int32_t a, std::int32_t b) { return from(bits(a) + bits(b)); }
inline std::int32_t subtract(std::int32_t a, std::int32_t b) { return from(bits(a) - bits(b)); }
inline std::int32_t multiply(std::int32_t a, std::int32_t b) { return from(bits(a) * bits(b)); }
inline std::int32_t negate(std::int32_t a) { return from(0u - bits(a)); }
// Signed division and remainder; the one quotient that does not fit wraps
// (INT32_MIN / -1 is INT32_MIN, its remainder 0). The divisor is not 0.
inline std::int32_t divide(std::int32_t a, std::int32_t b) { return b == -1 ? negate(a) : a / b; }
inline std::int32_t remainder(std::int32_t a, std::int32_t b) { return b == -1 ? 0 : a % b; }
// Shifts by any count: 32 or more (or negative) leaves 0, or the sign for
// an arithmetic right shift.
inline std::int32_t shift_left(std::int32_t a, std::int32_t count) {
  return count < 0 || count >= 32 ? 0 : from(bits(a) << count);
}
inline std::int32_t shift_right_unsigned(std::uint32_t a, std::int32_t count) {
  return count < 0 || count >= 32 ? 0 : from(a >> count);
}
inline std::int32_t shift_right_signed(std::int32_t a, std::int32_t count) {
  if (count < 0 || count >= 32) return a < 0 ? -1 : 0;
  return a < 0 ? from(~(~bits(a) >> count)) : from(bits(a) >> count);
}
// A floating value truncated toward zero into the 64-bit range (NaN gives
// 0): a conversion to an integer that is defined for every value.
std::int64_t saturate_to_64(double value);
// Its low 32 bits, as a target value.
inline std::int32_t from_floating(double value) {
  return from(static_cast<std::uint32_t>(static_cast<std::uint64_t>(saturate_to_64(value))));
}
// The value of a binary operator over two values; a division or remainder
// by 0 gives 0 (the callers that must report it look first).
// unsigned_arithmetic: / and % are unsigned; unsigned_shift: >> is.
std::int32_t apply_operator(ExprOp op, std::int32_t a, std::int32_t b, bool unsigned_arithmetic, bool unsigned_shift);
}  // namespace wrap

// n when value is 2^n (n from 1 to 30), else -1.
inline int power_of_two(std::int32_t value) {
  if (value < 2 || (value & (value - 1)) != 0) return -1;
  int n = 0;
  while ((value >> n) != 1) ++n;
  return n;
}

// The bit type, or a bit-field of width 1: its values are 0 and 1.
inline bool is_one_bit(const Type* type) {
  return type->is(TypeKind::bit) || (is_bitfield_kind(type->kind) && type->bit_width == 1);
}

// A _Bool: the bit type, or a structure member declared _Bool (a one-bit
// field). Stores into it take any value but 0 as 1.
inline bool is_bool(const Type* type) {
  return type->is(TypeKind::bit) || (is_bitfield_kind(type->kind) && type->boolean);
}

// The value cut to the width of an integer kind (char 8 bits, short and int
// 16, signed ones sign-extended); other kinds keep it.
std::int32_t cut_to_kind(std::int32_t value, TypeKind kind);

class Expressions {
 public:
  explicit Expressions(Parser& parser) : parser_(parser) {}
  Expressions(const Expressions&) = delete;
  Expressions& operator=(const Expressions&) = delete;

  // Expression parser --------------------------------------------------
  // A full expression, or null when none starts here; the token after it
  // is pushed back. discard: the value is not used (expression statements).
  ExprNode* parse_comma_expression(bool discard);
  // One expression without a top-level comma, or null.
  ExprNode* parse_assignment_expression();
  // One operand with its postfix operators, or null (token pushed back).
  // preceding: the unary operator just read, or leaf.
  ExprNode* parse_unary_expression(ExprOp preceding = ExprOp::leaf);
  // Turns the expression into a test in place and returns it; null for an
  // operand of a type that cannot be tested.
  ExprNode* make_test_expression(ExprNode*& place);
  // After "(": a type name and its ")" as a cast node, or null.
  ExprNode* parse_type_name();
  // Reads an integer constant expression.
  ConstantValue parse_constant_expression(ConstantMode mode);

  // Leaves, constants and conversions ----------------------------------
  static bool is_int_constant(const ExprNode* node);
  static bool is_scalar_constant(const ExprNode* node);
  static bool is_float_constant(const ExprNode* node);
  static bool is_address_constant(const ExprNode* node);
  // A leaf standing for an address: no contents, not retyped by a cast.
  static bool is_plain_address_leaf(const ExprNode* node);

  // The node (or a new one) as an integer constant of type int.
  ExprNode* make_int_constant(ExprNode* node, std::int32_t value);
  // A new integer constant of the type.
  ExprNode* make_constant(std::int32_t value, Type* type);
  // A new floating constant of the type, its value pooled.
  ExprNode* make_float_constant(double value, Type* type);
  // The value of a floating or integer constant, rounded to float.
  double float_value(const ExprNode* node) const;
  // The current token, kept for a message given later at its place.
  const Token* copy_current_token();
  // The value cut to the type's width (nothing with -cc).
  std::int32_t truncate_constant(std::int32_t value, const Type* type) const;
  void truncate_constant(ExprNode* constant, const Type* type) const;
  ExprNode* convert_to_type(ExprNode* expression, Type* type);
  // An array or function expression becomes a pointer; the new type.
  Type* decay_to_pointer(ExprNode* expression);
  void decay(ExprNode* expression);
  ExprNode* check_cast(ExprNode* cast);
  bool same_expression(const ExprNode* first, const ExprNode* second, bool strict);
  bool is_pure(const ExprNode* node) { return same_expression(node, node, true); }
  ExprNode* negate_condition(ExprNode* test);
  void check_assignment_range(ExprOp op, Type* target, ExprNode* value);
  ExprNode* simplify_bit_test(ExprNode* comparison);

  // Operators -------------------------------------------------------------
  ExprNode* check_unary(ExprNode* node);
  ExprNode* check_binary(ExprNode* node);
  ExprNode* check_assignment(ExprNode* node);
  bool bool_target(ExprNode* target);
  ExprOp store_bool_test(ExprNode* node);
  ExprNode* copy_tree(const ExprNode* node);
  void bool_step_form(ExprNode* node);

  // Constant propagation and const replacement ----------------------------
  ExprNode* replace_const_read(ExprNode*& place);
  ExprNode* known_value(const ExprNode* read);
  void record_known_value(ExprNode* assignment, ExprNode* value);
  void forget_known_values(const ExprNode* structure);
  void clear_known_values() { known_values_ = nullptr; }
  // The list of known values as it stands; the statement parts save it
  // around branches and compare it with what comes back.
  ExprNode* known_values() const { return known_values_; }
  void restore_known_values(ExprNode* list) { known_values_ = list; }

  // Late folding before output; demand: the type kind whose width is all
  // that is needed of the value, 0 for the whole value. The zero divisors
  // found while folding are reported.
  void fold_expression(ExprNode* node, unsigned demand = 0);
  // Whether the node's value fits the demand without change: a constant,
  // or a node no wider than the demand.
  bool fits_narrower_type(const ExprNode* node, unsigned demand) const;
  // Gives the node the type of the demand's width (never a wider one).
  void narrowed_type(ExprNode* node, unsigned demand);
  // Moves an address expression on by n bytes.
  void add_constant_offset(ExprNode*& place, std::int32_t n);

  // State kept for the other parts -----------------------------------------
  int ternary_depth = 0;      // open ?: operators
  int conditional_depth = 0;  // open operands of &&, || and ?:
  int call_count = 0;         // calls in the current function, @inline ones left out
  int pending_inline_calls = 0;
  int loop_depth = 0;                   // set by the statement parts
  bool static_initializer_mode = false;  // set by the initialiser parts
  bool member_address_mode = false;
  // Stamps named targets; starts at 1.
  std::uint32_t assignment_counter = 1;

  // The deepest nesting of operands, and the most nodes of one expression:
  // a larger expression ends the run, as no later walk over it could go
  // on safely.
  static constexpr int MAX_NESTING = 256;
  static constexpr int MAX_EXPRESSION_NODES = 4000;

 private:
  friend class ExpressionScope;
  ExprNode* new_node(ExprOp op);
  ExprNode* new_node(ExprOp op, ExprNode* left, ExprNode* right, Type* type);
  Type* basic(BasicType which);
  Type* pointer_to(Type* base, std::uint16_t pointee_space);

  // Parser pieces (expression_parser.cpp).
  ExprNode* read_binary_operator();
  ExprNode* parse_binary_rhs(ExprOp pending, ExprNode* left, ExprNode*& next);
  ExprNode* parse_identifier(const Token& token);
  ExprNode* parse_parenthesis();
  ExprNode* parse_sizeof();
  ExprNode* parse_postfix(ExprNode* operand);
  ExprNode* parse_call(ExprNode* callee);
  ExprNode* member_access(ExprNode* pointer);
  ExprNode* take_member_address(ExprNode* operand);
  ExprNode* discard_result_forms(ExprNode* expression, bool discard);

  // Binary operators (binary.cpp).
  ExprNode* check_conditional(ExprNode* node);
  ExprNode* check_logical(ExprNode* node);
  ExprNode* check_pointer_arithmetic(ExprNode* node);
  ExprNode* check_arithmetic(ExprNode* node);
  ExprNode* check_comparison(ExprNode* node);
  ExprNode* fold_integer_constants(ExprNode* node, Type* type);
  bool compare_constants(ExprOp op, const ExprNode* left, const ExprNode* right);
  ExprNode* fold_float_constants(ExprNode* node, Type* type);
  void mark_zero_divisor(ExprNode* divisor, std::uint8_t flag);
  void move_index_constant(ExprNode* node);

  // Simplifications (arithmetic_rewrites.cpp, comparison_rewrites.cpp,
  // assignment_rewrites.cpp). Each returns the rewritten expression, or
  // null when its rules do not apply.
  // The result, with the dropped operand before it when that has side
  // effects.
  ExprNode* keep_effects(ExprNode* dropped, ExprNode* result);
  ExprNode* computed_value(ExprNode* expression, Type* type);
  ExprNode* typed_constant(std::int32_t value, Type* type);
  ExprNode* rebuild(ExprOp op, ExprNode* left, ExprNode* right);
  ExprNode* rewrite_operand_forms(ExprNode* node);
  ExprNode* simplify_constant_right(ExprNode* node, Type* type);
  ExprNode* simplify_constant_left(ExprNode* node, Type* type);
  ExprNode* simplify_identical_operands(ExprNode* node, Type* type);
  ExprNode* reassociate(ExprNode* node, Type* type);
  ExprNode* simplify_subtraction_from_constant(ExprNode* node, Type* type);
  ExprNode* decided_comparison(ExprNode* compared, bool value);
  // Always returns the comparison or what replaces it.
  ExprNode* simplify_comparison(ExprNode* node);
  bool convert_to_compound(ExprNode* node);
  void narrow_bitfield_store(ExprNode* node);
  // Always returns the store or what replaces it.
  ExprNode* simplify_assignment(ExprNode* node, ExprOp working);
  ExprNode* split_zero_stores(ExprNode* node);

  // Late folding of the leaves, calls and indirections.
  void fold_leaf(ExprNode* node, unsigned demand);
  void fold_call(ExprNode* node);
  void fold_indirection(ExprNode* node, unsigned demand);
  void fold_shift(ExprNode* node, unsigned demand);
  void fold_assignment(ExprNode* node, unsigned demand);
  void narrow_field_value(ExprNode* node);
  void fold_cast(ExprNode* node, unsigned demand);
  void fold_division(ExprNode* node, unsigned demand);
  void fold_bitwise(ExprNode* node, unsigned demand);
  void fold_pointer_arithmetic(ExprNode* node, unsigned demand);
  void fold_comparison(ExprNode* node, unsigned demand);
  bool narrow_masked_compare(ExprNode* node);
  // Moves a bit-field access to the smallest unit that holds the field;
  // move(n) moves its address n bytes on. Volatile objects keep their unit.
  template <typename Move>
  void reduce_bitfield(ExprNode* node, bool keep_unit, Move move);
  Type* retype_node(const Type* old, TypeKind kind);

  void depth_check();
  // A warning, unless the operand being read is one that a constant
  // operand of && or || leaves unevaluated.
  [[gnu::format(printf, 2, 3)]] void warn(const char* format, ...);
  ConstantValue read_constant_expression(ConstantMode mode);

  Parser& parser_;
  ExprNode* known_values_ = nullptr;
  // The symbol the identifier rule made for an undeclared name just now.
  Symbol* just_declared_ = nullptr;
  // Const replacement: off while a sizeof operand is read, on for #if.
  bool const_replacement_off_ = false;
  bool const_replacement_forced_ = false;
  // A "#if" operand too deep or too large is a bad operand, not the end
  // of the run: the parse unwinds to parse_constant_expression.
  bool bounded_ = false;
  struct TooComplex {};
  // Open operands that a constant left operand of && or || skips.
  int skipped_operands_ = 0;
  int nesting_ = 0;
  int nodes_ = 0;
};

}  // namespace parser
