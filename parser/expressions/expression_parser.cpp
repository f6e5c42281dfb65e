// The expression parser: primary, postfix and prefix forms, precedence
// climbing over PRECEDENCE_TABLE, calls checked against prototypes, member
// access, sizeof and casts.
#include <array>
#include <vector>

#include "parser/declarations/declarations.h"
#include "parser/expressions/expressions.h"
#include "parser/parser.h"

namespace parser {

namespace {

// Binding strength by operator code & 0x1F: + - 11; * / % 12; << >> 10;
// comparisons 9; == != 8; & 7; ^ 6; | 5; && 4; || 3; = and the compound
// assignments 1; 0 where no operator is pending. ?: binds with 2.
constexpr std::array<std::uint8_t, 32> PRECEDENCE_TABLE{
    0, 11, 11, 12, 12, 12, 10, 10, 7, 6, 5, 9, 9, 9, 9, 8, 8, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 3, 0, 0, 1,
};
constexpr int CONDITIONAL_PRECEDENCE = 2;

// The conditional operator is answered first because the table holds no entry of strength 2 for
// it.
int precedence(ExprOp op) {
  if (op == ExprOp::conditional) return CONDITIONAL_PRECEDENCE;
  return PRECEDENCE_TABLE[code(op) & 0x1F];
}

// Equal strength groups to the right for these: a = b = c is a = (b = c), while a - b - c is (a -
// b) - c.
bool right_associative(ExprOp op) { return op == ExprOp::conditional || op == ExprOp::assign || is_compound_assignment(op); }

// The tokens that are binary or assignment operators.
bool is_binary_operator(TokenKind kind) {
  switch (kind) {
    case TokenKind::slash:
    case TokenKind::percent:
    case TokenKind::shift_left:
    case TokenKind::shift_right:
    case TokenKind::caret:
    case TokenKind::bar:
    case TokenKind::less:
    case TokenKind::greater_equal:
    case TokenKind::greater:
    case TokenKind::less_equal:
    case TokenKind::equal_equal:
    case TokenKind::not_equal:
    case TokenKind::plus_assign:
    case TokenKind::minus_assign:
    case TokenKind::star_assign:
    case TokenKind::slash_assign:
    case TokenKind::percent_assign:
    case TokenKind::shift_left_assign:
    case TokenKind::shift_right_assign:
    case TokenKind::and_assign:
    case TokenKind::caret_assign:
    case TokenKind::bar_assign:
    case TokenKind::and_and:
    case TokenKind::bar_bar:
    case TokenKind::assign:
    case TokenKind::plus:
    case TokenKind::minus:
    case TokenKind::star:
    case TokenKind::ampersand:
      return true;
    default:
      return false;
  }
}

// Decides whether next takes the operand just read away from pending. A pending leaf stands for no
// operator, so anything binds. With + pending, * wins by 12 against 11; a second + does not, as
// equal strength wins only for right associative operators.
bool binds_tighter(ExprOp pending, ExprOp next) {
  if (pending == ExprOp::leaf) return true;
  const int a = precedence(pending);
  const int b = precedence(next);
  return b > a || (b == a && right_associative(pending));
}

}  // namespace

// Counts the nesting of operands while it lives.
class ExpressionScope {
 public:
  // The node count starts again only with an outermost expression, so nested operands share one
  // count. The nesting is raised before the depth is checked, so the check sees the new level.
  explicit ExpressionScope(Expressions& expressions) : expressions_(expressions) {
    if (expressions.nesting_ == 0) expressions.nodes_ = 0;
    ++expressions.nesting_;
    expressions.depth_check();
  }
  // Lowering the count here covers the many early returns of the parse methods. Copying is deleted
  // because a second destructor call would lower it twice.
  ~ExpressionScope() { --expressions_.nesting_; }
  ExpressionScope(const ExpressionScope&) = delete;
  ExpressionScope& operator=(const ExpressionScope&) = delete;

 private:
  Expressions& expressions_;
};

// Returns null when no expression starts here. With discard set, the value of the whole expression
// is unused and the last operand is simplified for that as well.
ExprNode* Expressions::parse_comma_expression(bool discard) {
  const ExpressionScope scope(*this);
  TokenStream& tokens = parser_.tokens;
  ExprNode* expression = parse_assignment_expression();
  if (expression == nullptr) return nullptr;
  for (;;) {
    if (!tokens.next_token().is(TokenKind::comma)) {
      tokens.unget_token();
      break;
    }
    ExprNode* right = parse_assignment_expression();
    // The comma is already consumed here, so the operand before it becomes the result after the
    // report.
    if (right == nullptr) {
      parser_.diagnostics.report("missing expression");
      break;
    }
    decay(right);
    // A left operand without effects is dropped instead of building a comma node. COMPUTED keeps
    // the trace of the comma on the right operand: parse_postfix tests this flag to tell a
    // structure value from an object.
    if (is_scalar_constant(expression) || is_float_constant(expression) || is_pure(expression)) {
      right->node_flags |= node::COMPUTED;
      expression = right;
    } else {
      expression = new_node(ExprOp::comma, expression, right, right->type);
    }
  }
  return discard_result_forms(expression, discard);
}

// Reads one operand and the operator after it, then lets parse_binary_rhs climb from a pending
// leaf, which accepts an operator of any strength. Commas are left to parse_comma_expression, so
// call arguments can be read one by one with this method.
ExprNode* Expressions::parse_assignment_expression() {
  const ExpressionScope scope(*this);
  ExprNode* left = parse_unary_expression();
  if (left == nullptr) return nullptr;
  ExprNode* next = read_binary_operator();
  if (next == nullptr) return left;
  return parse_binary_rhs(ExprOp::leaf, left, next);
}

// Returns a node for the operator with its operands still empty, or null with the token put back.
// For ?: the middle operand and the colon are consumed here, so the caller only has to read the
// last operand, as for a binary operator. The two depths raised on the way are lowered in
// parse_binary_rhs, on its error path too.
ExprNode* Expressions::read_binary_operator() {
  TokenStream& tokens = parser_.tokens;
  const Token& token = tokens.next_token();
  if (token.is(TokenKind::question)) {
    ++ternary_depth;
    ExprNode* node = new_node(ExprOp::conditional);
    node->middle = parse_comma_expression(false);
    if (node->middle == nullptr) {
      parser_.diagnostics.report("missing ? test expression");
      node->middle = make_int_constant(nullptr, 0);
    }
    ++conditional_depth;
    tokens.expect_token(TokenKind::colon);
    return node;
  }
  if (!is_binary_operator(token.kind)) {
    tokens.unget_token();
    return nullptr;
  }
  // The token's code is taken over as the operator's code, so the two enumerations must stay in
  // step for the tokens that is_binary_operator accepts.
  return new_node(static_cast<ExprOp>(code_of(token.kind)));
}

// Extends left with operators that bind tighter than pending. next is both input and output: on
// return it holds the first operator not taken, or null. For a + b * c - d, the * after b outranks
// +, so an inner call builds b * c and hands back -. That does not outrank +, so a + b * c is
// finished first and the loop then takes -.
ExprNode* Expressions::parse_binary_rhs(ExprOp pending, ExprNode* left, ExprNode*& next) {
  const ExpressionScope scope(*this);
  while (next != nullptr && binds_tighter(pending, next->op)) {
    ExprNode* node = next;
    const bool logical = node->op == ExprOp::logical_and || node->op == ExprOp::logical_or;
    const bool conditional = node->op == ExprOp::conditional;
    if (logical) ++conditional_depth;
    // 0 && y and 1 || y never evaluate y: no warning comes from it.
    const bool skipped = logical && is_int_constant(left) && (left->value != 0) == (node->op == ExprOp::logical_or);
    if (skipped) ++skipped_operands_;
    ExprNode* right = parse_unary_expression();
    // This path must undo what was raised for the operator, including both depths that
    // read_binary_operator raised for ?:. Setting next to null stops the loops of the outer calls
    // too; left is returned without the unfinished operator.
    if (right == nullptr) {
      parser_.diagnostics.report("missing expression");
      if (skipped) --skipped_operands_;
      if (logical) --conditional_depth;
      if (conditional) {
        --ternary_depth;
        --conditional_depth;
      }
      next = nullptr;
      break;
    }
    ExprNode* following = read_binary_operator();
    if (following != nullptr && binds_tighter(node->op, following->op))
      right = parse_binary_rhs(node->op, right, following);
    // Lowered before check_binary, so only the skipped operand is covered and not the checks of
    // the operator itself. A counter is used because skipped operands can nest.
    if (skipped) --skipped_operands_;
    node->left = left;
    node->right = right;
    if (conditional) {
      --ternary_depth;
      --conditional_depth;
    }
    // The check can return a different node, which becomes the left operand for the next round.
    left = check_binary(node);
    if (logical) --conditional_depth;
    next = following;
  }
  return left;
}

// Reads prefix operators by recursion and a primary with its postfix forms. preceding is the
// prefix operator directly in front and matters only for the type of an integer constant. Null
// means that no operand starts here, with the token put back so that the caller can report it in
// its own terms.
ExprNode* Expressions::parse_unary_expression(ExprOp preceding) {
  const ExpressionScope scope(*this);
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  const Token& token = tokens.next_token();
  ExprNode* result = nullptr;
  switch (token.kind) {
    case TokenKind::string: {
      result = new_node(ExprOp::leaf);
      result->leaf_flags = leaf::LITERAL;
      result->literal = token.literal;
      ++token.literal->use_count;
      Type* array = parser_.records.new_type(
          TypeKind::array, basic(parser_.options.unsigned_char ? BasicType::unsigned_char : BasicType::char_));
      // The dimension counts the terminating zero: "abc" has type char[4], which is also what
      // sizeof sees.
      array->dimension = static_cast<std::uint32_t>(token.literal->length() + 1);
      result->type = array;
      break;
    }
    case TokenKind::float_constant:
    case TokenKind::double_constant:
      result = new_node(ExprOp::leaf);
      result->leaf_flags = leaf::LITERAL;
      result->literal = token.literal;
      result->type = basic(BasicType::float_);
      break;
    case TokenKind::int_constant:
    case TokenKind::unsigned_constant:
    case TokenKind::long_constant:
    case TokenKind::unsigned_long_constant: {
      static constexpr BasicType TYPES[] = {BasicType::int_, BasicType::unsigned_int, BasicType::long_,
                                            BasicType::unsigned_long};
      // The token's distance from int_constant indexes the table, so the four token kinds must be
      // consecutive and in the order of TYPES.
      BasicType type = TYPES[code_of(token.kind) - code_of(TokenKind::int_constant)];
      // These two fit their type only after a minus.
      if (preceding != ExprOp::negate) {
        // A plain 32768 does not fit a 16-bit int and becomes long, but in -32768 it stays int, so
        // the negated value is an int as well. In the same way 2147483648 becomes unsigned long
        // unless a minus stands in front.
        if (type == BasicType::int_ && token.number == 0x8000) type = BasicType::long_;
        if (type == BasicType::long_ && token.number == 0x80000000u) type = BasicType::unsigned_long;
      }
      result = make_constant(wrap::from(token.number), basic(type));
      break;
    }
    case TokenKind::identifier:
      result = parse_identifier(token);
      break;
    case TokenKind::left_paren:
      result = parse_parenthesis();
      break;
    case TokenKind::increment:
    case TokenKind::decrement: {
      const ExprOp op = token.is(TokenKind::increment) ? ExprOp::add_assign : ExprOp::subtract_assign;
      ExprNode* operand = parse_unary_expression();
      if (operand == nullptr) {
        diagnostics.report("missing expression");
        return make_int_constant(nullptr, 0);
      }
      // A prefix ++x is built as x += 1 and --x as x -= 1, so check_assignment handles them like
      // written compound assignments.
      result = check_assignment(new_node(op, operand, make_int_constant(nullptr, 1), nullptr));
      break;
    }
    case TokenKind::logical_not:
    case TokenKind::complement:
    case TokenKind::minus:
    case TokenKind::star:
    case TokenKind::ampersand: {
      const ExprOp op = token.is(TokenKind::logical_not) ? ExprOp::logical_not
                        : token.is(TokenKind::complement) ? ExprOp::complement
                        : token.is(TokenKind::minus)      ? ExprOp::negate
                        : token.is(TokenKind::star)       ? ExprOp::indirect
                                                          : ExprOp::address;
      // The operand's own call has already taken its postfix forms, so -a[i] is -(a[i]) and the
      // result needs no parse_postfix. Passing op on lets a constant know that a minus precedes
      // it.
      ExprNode* operand = parse_unary_expression(op);
      if (operand == nullptr) {
        diagnostics.report("missing expression");
        return make_int_constant(nullptr, 0);
      }
      return check_unary(new_node(op, operand, nullptr, nullptr));
    }
    case TokenKind::plus: {
      ExprNode* operand = parse_unary_expression();
      if (operand == nullptr) {
        diagnostics.report("missing expression");
        return make_int_constant(nullptr, 0);
      }
      const Type* type = integer_type_of(operand->type);
      if (type->is(TypeKind::pointer) || code(type->kind) > 92) {
        diagnostics.report("invalid arithmetic operand");
        return operand;
      }
      if (is_integer_kind(type->kind)) operand = convert_to_type(operand, parser_.types.promote_type(operand->type));
      // Unary plus makes no node of its own. The flag marks the operand as a computed value, while
      // constants stay plain.
      if (!is_int_constant(operand) && !is_float_constant(operand)) operand->node_flags |= node::COMPUTED;
      return operand;
    }
    case TokenKind::keyword_sizeof:
      result = parse_sizeof();
      break;
    default:
      tokens.unget_token();
      return nullptr;
  }
  return parse_postfix(result);
}

// Turns a name into a constant or a leaf that reads the symbol. An unknown name gets a symbol of
// type int without storage class, remembered in just_declared_ so that parse_call can still make
// it a function. The field is cleared for a known name, so it refers only to the latest
// identifier.
ExprNode* Expressions::parse_identifier(const Token& token) {
  Declarations& declarations = parser_.declarations;
  InternedName* name = token.name;
  Symbol* symbol = declarations.find_symbol(name, declarations.ordinary_scope, nullptr);
  just_declared_ = nullptr;
  if (symbol == nullptr) {
    symbol = parser_.records.new_symbol(declarations.ordinary_scope, name, StorageClass::none,
                                        basic(BasicType::int_));
    symbol->first_line = token.line;
    symbol->first_column = token.column;
    just_declared_ = symbol;
  }
  symbol->flags |= mark::USED;
  symbol->read_stamp = assignment_counter;
  symbol->add_uses(1);
  // Uses inside loops weigh more: at loop depth 2 a read adds 1 + 4 = 5 uses. In a static
  // initializer the loop weight is left out.
  if (loop_depth > 0 && !static_initializer_mode) symbol->add_uses(2u * static_cast<unsigned>(loop_depth));
  if (symbol->storage == StorageClass::enum_constant) {
    Type* type = integer_type_of(symbol->type);
    // Constants of the char kinds widen to int; other enumeration types keep their integer type.
    if (type->is(TypeKind::char_) || type->is(TypeKind::unsigned_char)) type = basic(BasicType::int_);
    return make_constant(symbol->value, type);
  }
  if (symbol->storage == StorageClass::typedef_) {
    parser_.diagnostics.report("invalid typedef usage");
    return make_int_constant(nullptr, 0);
  }
  ExprNode* read = new_node(ExprOp::leaf);
  read->leaf_flags = leaf::CONTENTS | leaf::NAMED;
  read->symbol = symbol;
  read->type = integer_type_of(symbol->type);
  // The mark is set on the read, before it is known whether a parenthesis follows. parse_call
  // takes it back when the name is called directly.
  if (!static_initializer_mode && !symbol->has(mark::CALLED | mark::USED_NOT_CALLED) &&
      (symbol->storage == StorageClass::none || symbol->storage == StorageClass::extern_ ||
       symbol->storage == StorageClass::static_ || symbol->storage == StorageClass::located))
    symbol->flags |= mark::USED_NOT_CALLED;
  return read;
}

// The opening parenthesis is already consumed. A type name is tried first; without one this is a
// parenthesized expression. A cast takes just a unary expression, so (T)a + b casts only a.
ExprNode* Expressions::parse_parenthesis() {
  TokenStream& tokens = parser_.tokens;
  if (ExprNode* cast = parse_type_name()) {
    ExprNode* operand = parse_unary_expression();
    if (operand == nullptr) {
      parser_.diagnostics.report("missing expression");
      operand = make_int_constant(nullptr, 0);
    }
    // A cast over an "_asm" call without parameter list types the call.
    if (operand->op == ExprOp::call && operand->left != nullptr && operand->left->symbol != nullptr &&
        operand->left->symbol->name != nullptr && operand->left->symbol->name->text == "_asm") {
      const Type* function = operand->left->symbol->type;
      if (function->is(TypeKind::function) && function->parameters == nullptr) {
        // The call takes the cast's type directly and the cast node is dropped, so check_cast does
        // not see it.
        operand->type = cast->type;
        return operand;
      }
    }
    cast->left = operand;
    return check_cast(cast);
  }
  ExprNode* inner = parse_comma_expression(false);
  if (inner == nullptr) {
    parser_.diagnostics.report("invalid expression");
    inner = make_int_constant(nullptr, 0);
  }
  tokens.expect_token(TokenKind::right_paren);
  return inner;
}

// Parses a type name up to and including the closing parenthesis. The type comes back in a cast
// node without operand: parse_parenthesis fills in the operand, parse_sizeof takes only the type.
// Null means that no type starts here.
ExprNode* Expressions::parse_type_name() {
  Declarations& declarations = parser_.declarations;
  Symbol record{};
  const bool saved_implicit = declarations.implicit_int;
  if (!declarations.parse_decl_specifiers(record, ClassList::none)) {
    // The attempt to read specifiers may have changed this flag, so a failed one puts the old
    // value back.
    declarations.implicit_int = saved_implicit;
    return nullptr;
  }
  declarations.parse_declarator(record);
  if (record.name != nullptr) parser_.diagnostics.report("name unexpected in abstract type");
  parser_.tokens.expect_token(TokenKind::right_paren);
  return new_node(ExprOp::cast, nullptr, nullptr, record.type);
}

ExprNode* Expressions::parse_sizeof() {
  TokenStream& tokens = parser_.tokens;
  // With an @ after sizeof the operand is measured as a passed argument: arrays and functions
  // count as pointers.
  const bool as_argument = tokens.next_token().is(TokenKind::at);
  if (!as_argument) tokens.unget_token();
  Type* type = nullptr;
  ExprNode* operand = nullptr;
  // The operand is never evaluated: what it would store is not known
  // afterwards, and nothing it reads is replaced.
  ExprNode* const known = known_values_;
  // These values are restored below before the first return, so the error path leaves them intact
  // as well.
  const std::uint32_t counter = assignment_counter;
  const bool saved_off = const_replacement_off_;
  const_replacement_off_ = true;
  if (tokens.next_token().is(TokenKind::left_paren)) {
    if (ExprNode* cast = parse_type_name()) {
      type = cast->type;
      // As an argument, an array or function type is passed as a pointer
      // to it, with the pointer defaults.
      if (as_argument && (type->is(TypeKind::array) || type->is(TypeKind::function)))
        type = pointer_to(type->is(TypeKind::array) ? type->base : type,
                          parser_.spaces.apply_default_space(0, StorageClass::pointer, type->kind));
    } else {
      // Putting the parenthesis back lets parse_unary_expression read it as part of the operand,
      // so that sizeof (a)[0] measures the element and not a.
      tokens.unget_token();
    }
  } else {
    tokens.unget_token();
  }
  if (type == nullptr) {
    operand = parse_unary_expression();
    if (operand == nullptr) {
      parser_.diagnostics.report("missing expression");
    } else {
      if (as_argument) decay(operand);
      type = operand->type;
    }
  }
  const_replacement_off_ = saved_off;
  known_values_ = known;
  assignment_counter = counter;
  if (type == nullptr) return make_constant(0, basic(BasicType::unsigned_int));
  const Type* integer = integer_type_of(type);
  // These kinds have no size in whole bytes. The report does not stop the parse; a constant is
  // still returned.
  if (integer->is(TypeKind::bit) || is_bitfield_kind(integer->kind)) parser_.diagnostics.report("invalid sizeof(type)");
  return make_constant(wrap::from(parser_.types.type_size(type)), basic(BasicType::unsigned_int));
}

// Applies postfix forms from left to right, each round wrapping the result of the one before:
// p->a[2] first reads the member, then subscripts it. The first token that is no postfix operator
// is put back and ends the loop.
ExprNode* Expressions::parse_postfix(ExprNode* operand) {
  TokenStream& tokens = parser_.tokens;
  for (;;) {
    const TokenKind kind = tokens.next_token().kind;
    switch (kind) {
      case TokenKind::dot: {
        // A member of a structure value (the result of a call, an
        // assignment, ?: or a comma) is no lvalue.
        const bool computed = operand->op == ExprOp::call || is_assignment(operand->op) ||
                              operand->op == ExprOp::conditional || operand->op == ExprOp::comma ||
                              operand->has_node(node::COMPUTED);
        // s.m is handled as (&s)->m, so both forms share member_access. computed has to be read
        // before this line, because taking the address clears the flag on the operand.
        operand = member_access(take_member_address(operand));
        if (computed) operand->node_flags |= node::COMPUTED;
        break;
      }
      case TokenKind::arrow:
        operand = member_access(operand);
        break;
      case TokenKind::left_paren:
        operand = parse_call(operand);
        break;
      case TokenKind::left_bracket: {
        ExprNode* subscript = parse_comma_expression(false);
        if (subscript == nullptr) {
          parser_.diagnostics.report("missing array subscript");
          subscript = make_int_constant(nullptr, 0);
        }
        // a[i] is built as *(a + i), so the pointer arithmetic and the checks are those of a
        // written addition and indirection.
        ExprNode* sum = check_binary(new_node(ExprOp::add, operand, subscript, nullptr));
        operand = check_unary(new_node(ExprOp::indirect, sum, nullptr, nullptr));
        tokens.expect_token(TokenKind::right_bracket);
        break;
      }
      case TokenKind::increment:
      case TokenKind::decrement: {
        const ExprOp op = kind == TokenKind::increment ? ExprOp::post_increment : ExprOp::post_decrement;
        // The step is the constant 1 in the right operand. discard_result_forms relies on this
        // when it turns the node into a compound assignment.
        operand = check_assignment(new_node(op, operand, make_int_constant(nullptr, 1), nullptr));
        break;
      }
      default:
        tokens.unget_token();
        return operand;
    }
  }
}

// Takes the address of a structure operand for a member access. For ?: the address moves into both
// arms, so c ? s : t becomes c ? &s : &t, and for a comma it moves into the last operand. The
// types of these nodes are then renewed from the changed operands.
ExprNode* Expressions::take_member_address(ExprNode* operand) {
  if (operand->op == ExprOp::conditional) {
    operand->middle = take_member_address(operand->middle);
    operand->right = take_member_address(operand->right);
    operand->type = operand->middle->type;
    operand->node_flags |= node::COMPUTED;
    return operand;
  }
  if (operand->op == ExprOp::comma) {
    operand->right = take_member_address(operand->right);
    operand->type = operand->right->type;
    return operand;
  }
  const bool shared = operand->has_node(node::SHARED);
  operand->node_flags &= static_cast<std::uint8_t>(~node::COMPUTED);
  const bool saved = member_address_mode;
  // The mode holds for this one check only; the saved value is put back rather than false, in case
  // it was already on.
  member_address_mode = true;
  ExprNode* address = check_unary(new_node(ExprOp::address, operand, nullptr, nullptr));
  member_address_mode = saved;
  // The address is a new node, and member_access looks for SHARED on the pointer it receives, so
  // the flag has to move along.
  if (shared) address->node_flags |= node::SHARED;
  return address;
}

// Reads the member name and builds the member's value as an indirection through pointer, which
// must point to a struct or union. Without a name the pointer comes back unchanged, and with a
// wrong operand the constant 0 does, so parsing can go on after the report.
ExprNode* Expressions::member_access(ExprNode* pointer) {
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  decay(pointer);
  const Token& token = tokens.next_token();
  if (!token.is(TokenKind::identifier)) {
    tokens.unget_token();
    diagnostics.report("missing member name");
    return pointer;
  }
  const InternedName* name = token.name;
  Type* type = pointer->type;
  const Type* aggregate = type->is(TypeKind::pointer) ? type->base : nullptr;
  if (aggregate == nullptr || !is_aggregate_kind(aggregate->kind)) {
    diagnostics.report("bad struct/union operand");
    return make_int_constant(nullptr, 0);
  }
  const Symbol* member = nullptr;
  if (aggregate->members == nullptr) {
    diagnostics.report("undefined struct/union");
  } else {
    // Names are interned, so comparing the pointers is enough. A name not found leaves member
    // null, and the access goes on as an int at offset 0.
    for (member = aggregate->members; member != nullptr && member->name != name;) member = member->next;
    if (member == nullptr) diagnostics.report("%.*s not a member", static_cast<int>(name->text.size()), name->text.c_str());
  }
  const bool through_union = aggregate->is(TypeKind::union_);
  const bool shared = pointer->has_node(node::SHARED) || (member != nullptr && member->has(mark::LATER_UNION_MEMBER));
  Type* member_type = member != nullptr ? member->type : basic(BasicType::int_);
  const std::int32_t offset = member != nullptr ? member->value : 0;
  const std::uint16_t pointee = type->pointee_space;
  if (offset != 0) {
    // The offset is in bytes. As a char pointer the address is not scaled by the size of the
    // aggregate: a member at offset 6 adds just 6. The space bits were saved above because the
    // type is replaced here.
    pointer->type = pointer_to(basic(BasicType::char_), pointee);
    pointer = check_binary(new_node(ExprOp::add, pointer, make_int_constant(nullptr, offset), nullptr));
  }
  const std::uint16_t member_space = member != nullptr ? member->space : 0;
  // The memory comes from the pointer, since a member lies where its aggregate lies. The member
  // contributes only its other space bits, with its memory bits masked out.
  pointer->type = pointer_to(member_type, static_cast<std::uint16_t>(pointee | (member_space & ~space::MEMORY)));
  if (through_union) pointer->node_flags |= node::UNION_MEMBER;
  ExprNode* read = check_unary(new_node(ExprOp::indirect, pointer, nullptr, nullptr));
  if (through_union) read->node_flags |= node::UNION_MEMBER;
  if (shared) read->node_flags |= node::SHARED;
  return read;
}

// Builds the call node after the opening parenthesis was consumed: it finds the function type,
// checks and converts the arguments, and chains them in call->right. An invalid callee is reported
// and treated as returning int, with its arguments parsed but not checked.
ExprNode* Expressions::parse_call(ExprNode* callee) {
  TokenStream& tokens = parser_.tokens;
  Diagnostics& diagnostics = parser_.diagnostics;
  TypeRules& types = parser_.types;
  const ParserOptions& options = parser_.options;
  // Taken and cleared before the arguments are parsed, because identifiers among them set the
  // field anew.
  Symbol* const undeclared = just_declared_;
  just_declared_ = nullptr;
  replace_const_read(callee);
  ExprNode* call = new_node(ExprOp::call);
  call->left = callee;
  const Type* function = nullptr;
  bool inline_call = false;
  bool assembly = false;
  Symbol* symbol = callee->is_leaf() && callee->has_leaf(leaf::NAMED) ? callee->symbol : nullptr;
  if (symbol != nullptr && symbol->name != nullptr && symbol->name->text == "_asm") assembly = true;

  if (callee->type->is(TypeKind::function)) {
    function = callee->type;
    call->type = function->base;
    if (symbol != nullptr) {
      symbol->flags = (symbol->flags & ~mark::USED_NOT_CALLED) | mark::CALLED;
      if ((symbol->space & space::INLINE) != 0) {
        inline_call = true;
        // A body that has no value yet is reported as a recursive call. A nonzero value counts the
        // call as a pending inline one instead.
        if (symbol->has(mark::INLINE_BODY) && symbol->value == 0)
          diagnostics.report("invalid recursive inline function");
        else if (symbol->value != 0)
          ++pending_inline_calls;
      }
    }
    // The function type was taken above, because decay changes the callee's type from here on.
    decay(callee);
  } else if (callee->type->is(TypeKind::pointer) && callee->type->base != nullptr &&
             callee->type->base->is(TypeKind::function)) {
    function = callee->type->base;
    call->type = function->base;
  } else if (symbol != nullptr && symbol == undeclared) {
    // An undeclared name called: an extern function returning int,
    // declared for the rest of the unit.
    Type* implicit = parser_.records.new_type(TypeKind::function, basic(BasicType::int_), true);
    symbol->storage = StorageClass::extern_;
    symbol->type = implicit;
    symbol->space = parser_.spaces.apply_default_space(space::CODE, StorageClass::extern_, TypeKind::function);
    symbol->flags |= mark::IMPLICIT_FUNCTION | mark::DECLARED | mark::USED;
    symbol->flags &= ~mark::USED_NOT_CALLED;
    if (!static_initializer_mode) symbol->flags |= mark::CALLED;
    // The leaf was built with type int, so it needs the function type before decay can make it a
    // pointer.
    callee->type = implicit;
    decay(callee);
    function = implicit;
    call->type = implicit->base;
  } else {
    diagnostics.report("invalid function type");
    call->type = basic(BasicType::int_);
  }
  if (!inline_call) ++call_count;
  if (call->type->is(TypeKind::enum_)) call->type = integer_type_of(call->type);
  if (is_aggregate_kind(call->type->kind) && call->type->members == nullptr)
    diagnostics.report("incomplete struct/union type");
  if (options.need_prototypes && function != nullptr && !TypeRules::has_prototype(function) && !assembly &&
      !inline_call)
    diagnostics.report("missing prototype");

  // The arguments, each against the next parameter of a prototype.
  const Symbol* parameter = function != nullptr && TypeRules::has_prototype(function) ? function->parameters : nullptr;
  const bool nostack = callee->type->is(TypeKind::pointer) && (callee->type->pointee_space & space::NOSTACK) != 0;
  std::vector<ExprNode*> arguments;
  // A closing parenthesis here means an empty list; without this look ahead, f() would be reported
  // as a missing argument. The token is put back either way, so one place below expects the
  // parenthesis.
  if (tokens.next_token().is(TokenKind::right_paren)) {
    tokens.unget_token();
  } else {
    tokens.unget_token();
    for (;;) {
      ExprNode* argument = parse_assignment_expression();
      if (argument == nullptr) {
        diagnostics.report("missing argument");
        argument = make_int_constant(nullptr, 0);
      }
      decay(argument);
      argument = replace_const_read(argument);
      if (parameter != nullptr) {
        if (parameter->type->is(TypeKind::void_)) {
          diagnostics.report("too many arguments");
        } else {
          Type* target = parameter->type;
          // A constant 0 is a null pointer for any pointer parameter, so it is converted without
          // the test for assignable types, which would compare int with a pointer.
          if (is_int_constant(argument) && argument->value == 0 && target->is(TypeKind::pointer)) {
            argument = convert_to_type(argument, target);
          } else if (!types.assignable_types(target, argument->type)) {
            diagnostics.report("incompatible argument type");
          } else {
            // The range is checked before the conversion, while the argument still has its
            // original value and type.
            if (options.extra_checks) check_assignment_range(ExprOp::assign, target, argument);
            argument = convert_to_type(argument, target);
          }
        }
        if (nostack && parameter->next == nullptr) warn("W3variable arguments in nostack mode");
        // A final void parameter closes the list, and staying on it reports each further argument
        // as one too many. A list without it runs out to null, after which more arguments pass
        // unchecked. With int followed by void, f(1, 2) reports the 2; with int alone, it is
        // accepted.
        if (!parameter->type->is(TypeKind::void_) || parameter->next != nullptr) parameter = parameter->next;
      }
      arguments.push_back(argument);
      if (!tokens.next_token().is(TokenKind::comma)) {
        tokens.unget_token();
        break;
      }
    }
  }
  tokens.expect_token(TokenKind::right_paren);
  // Stopping at void or null means that the parameters were all supplied.
  if (parameter != nullptr && !parameter->type->is(TypeKind::void_)) diagnostics.report("missing argument");

  // Arguments chain to the right: link(first, link(second, last)).
  ExprNode* chain = nullptr;
  // Going from the last argument back lets each link take the finished rest as its right side. A
  // single argument stands without a link, and an empty list leaves null.
  for (auto it = arguments.rbegin(); it != arguments.rend(); ++it)
    chain = chain == nullptr ? *it : new_node(ExprOp::argument, *it, chain, (*it)->type);
  call->right = chain;
  // The called function may store to variables, so what was known of their values ends here, after
  // the arguments have been parsed with it.
  clear_known_values();
  return call;
}

// Simplifies an expression whose value is not used. The left side of a comma is discarded in any
// case, the right side only if the whole is. A statement i++ becomes i += 1, since the old value
// need not be kept, and a cast gives way to its operand, so (void)i++ ends the same way.
ExprNode* Expressions::discard_result_forms(ExprNode* expression, bool discard) {
  if (expression->op == ExprOp::comma) {
    expression->left = discard_result_forms(expression->left, true);
    expression->right = discard_result_forms(expression->right, discard);
    return expression;
  }
  if (!discard) return expression;
  // b++ of a _Bool stores 1 (a one-bit field would take the low bit of b + 1).
  if (expression->op == ExprOp::post_increment && expression->left != nullptr && bool_target(expression->left))
    expression->op = ExprOp::or_assign;
  if (expression->op == ExprOp::post_increment) expression->op = ExprOp::add_assign;
  if (expression->op == ExprOp::post_decrement) expression->op = ExprOp::subtract_assign;
  if (expression->op == ExprOp::cast) return discard_result_forms(expression->left, true);
  return expression;
}

// Turns the expression in place into a condition and returns it, or returns null and leaves it
// untouched if its type cannot be tested. The result is written through the reference, so the
// caller's link stays valid even when the top node is replaced.
ExprNode* Expressions::make_test_expression(ExprNode*& place) {
  ExprNode* expression = place;
  if (expression == nullptr || expression->type == nullptr) return nullptr;
  const TypeKind kind = integer_type_of(expression->type)->kind;
  if (!(is_arithmetic_kind(kind) || kind == TypeKind::pointer || kind == TypeKind::array ||
        kind == TypeKind::function))
    return nullptr;
  ExprNode** last = &place;
  // Only the last operand of a comma gives the value, so the test is made there. The comma nodes
  // passed on the way take type int, the type of a condition.
  while ((*last)->op == ExprOp::comma) {
    (*last)->type = basic(BasicType::int_);
    last = &(*last)->right;
  }
  ExprNode* test = *last;
  decay(test);
  if (test->op == ExprOp::conditional && is_int_constant(test->middle) && is_int_constant(test->right)) {
    // t ? 5 : 0 is true exactly when t is, so t alone is the test; t ? 0 : 5 becomes the negation
    // of t.
    if (test->middle->value != 0 && test->right->value == 0) {
      *last = test->left;
      return place;
    }
    if (test->middle->value == 0 && test->right->value != 0) {
      *last = negate_condition(test->left);
      return place;
    }
  }
  // Comparisons, && and || already give 0 or 1. Other expressions are compared with 0, so a test
  // of x becomes x != 0.
  if (!is_comparison(test->op) && test->op != ExprOp::logical_and && test->op != ExprOp::logical_or) {
    if (parser_.options.extra_checks && test->op == ExprOp::assign && is_scalar_constant(test->right))
      warn("W4constant assignment in a test");
    test = check_binary(new_node(ExprOp::not_equal, test, make_int_constant(nullptr, 0), nullptr));
  }
  if (test->op == ExprOp::equal || test->op == ExprOp::not_equal) test = simplify_bit_test(test);
  *last = test;
  return place;
}

}  // namespace parser
