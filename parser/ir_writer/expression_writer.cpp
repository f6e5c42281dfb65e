// Expression trees in prefix order: leaves, calls (with _asm), the
// assignments that store an operation of the target into itself, and the
// operators whose value is not used.
#include <vector>

#include "parser/ir_writer/code_tables.h"
#include "parser/ir_writer/ir_writer.h"
#include "parser/parser.h"

namespace parser {

namespace {

bool is_one_byte_scalar(const Type* type) {
  return type != nullptr && !is_aggregate_kind(type->kind) && TypeRules::quiet_size(type) == 1;
}

// The function type that a call's callee denotes, or null.
const Type* called_function(const ExprNode* callee) {
  const Type* type = callee != nullptr ? callee->type : nullptr;
  if (type != nullptr && type->is(TypeKind::pointer)) type = type->base;
  return type != nullptr && type->is(TypeKind::function) ? type : nullptr;
}

// The first two arguments travel paired when the callee's prototype has two
// fixed one-byte parameters first; without a prototype both sides pair two
// one-byte arguments alike. A variadic callee with one fixed one-byte
// parameter has no second fixed parameter and is never paired.
bool callee_pairs_arguments(const Type* function) {
  if (function == nullptr || !TypeRules::has_prototype(function)) return true;
  const Symbol* first = function->parameters;
  const Symbol* second = first != nullptr ? first->next : nullptr;
  return first != nullptr && second != nullptr && !first->type->is(TypeKind::void_) &&
         !second->type->is(TypeKind::void_) && is_one_byte_scalar(first->type) && is_one_byte_scalar(second->type);
}

// The unsigned type of a bit-field's unit.
BasicType unit_type_of(TypeKind kind) {
  switch (kind) {
    case TypeKind::char_bitfield:
      return BasicType::unsigned_char;
    case TypeKind::short_bitfield:
      return BasicType::unsigned_short;
    case TypeKind::long_bitfield:
      return BasicType::unsigned_long;
    default:
      return BasicType::unsigned_int;
  }
}

unsigned family_of(const Type* type) { return code(integer_type_of(type)->kind) & ~3u; }

}  // namespace

void IrWriter::write_leaf(const ExprNode& node) {
  const std::uint8_t contents = node.has_leaf(leaf::CONTENTS) ? 1 : 0;
  out_.op(ir::Op::IR_OP_LEAF);
  if (node.has_leaf(leaf::NAMED) && node.symbol != nullptr) {
    const Symbol& symbol = *node.symbol;
    write_type(node.type, symbol.storage == StorageClass::register_ ? 0 : symbol.space);
    write_symbol_place(symbol, node.value);
    ir::LeafClass leaf_class = ir::LeafClass::IR_CLASS_MEMORY;
    switch (symbol.storage) {
      case StorageClass::auto_:
      case StorageClass::register_:
        leaf_class = ir::LeafClass::IR_CLASS_LOCAL;
        break;
      case StorageClass::parameter:
      case StorageClass::register_parameter:
        leaf_class = ir::LeafClass::IR_CLASS_PARAM;
        break;
      default:
        break;
    }
    out_.u8(ir::byte_of(leaf_class));
    out_.u8(contents);
    return;
  }
  if (node.has_leaf(leaf::LITERAL) && node.literal != nullptr) {
    LiteralEntry& entry = *node.literal;
    const std::uint16_t word = parser_.spaces.apply_default_space(
        parser_.options.strict_ansi ? 0 : space::CONST, StorageClass::static_,
        node.type != nullptr ? node.type->kind : TypeKind::array);
    write_type(node.type, word);
    if (entry.kind == LiteralKind::floating) {
      const Label label = pool_label(entry);
      entry.forms |= static_cast<std::uint8_t>(ir::IR_POOL_FLOAT_FORM);
      name_ref(ir::NameRef::label(static_cast<Label>(label + ir::IR_POOL_FLOAT_FORM)));
      out_.u32(0);
      out_.u8(ir::byte_of(ir::LeafClass::IR_CLASS_MEMORY));
      out_.u8(1);
      return;
    }
    name_ref(ir::NameRef::label(pool_label(entry)));
    out_.i32(node.value);
    out_.u8(ir::byte_of(ir::LeafClass::IR_CLASS_MEMORY));
    out_.u8(contents);
    return;
  }
  // A constant; with the contents flag an absolute address, in page zero
  // when it fits a byte.
  const bool page_zero = contents != 0 && node.value >= 0 && node.value <= 255;
  write_type(node.type, page_zero ? space::TINY : 0);
  name_ref(ir::NameRef::null());
  out_.i32(node.value);
  out_.u8(ir::byte_of(ir::LeafClass::IR_CLASS_MEMORY));
  out_.u8(contents);
}

void IrWriter::write_call_target(ExprNode* callee) {
  // The callee read through its own address: a direct call becomes the
  // function's leaf with the contents flag, a call through a pointer an
  // indirection over the pointer. Either keeps the callee's pointer type.
  RecordPools& records = parser_.records;
  ExprNode* copy = records.new_expr_node(callee->op);
  *copy = *callee;
  ExprNode* target = records.new_expr_node(ExprOp::indirect);
  target->left = copy;
  target = parser_.expressions.check_unary(target);
  target->type = callee->type;
  write_expression(target, false);
}

bool IrWriter::write_asm_call(ExprNode* call, bool check_only) {
  const ExprNode* callee = call->left;
  const bool assembly = callee != nullptr && callee->is_leaf() && callee->has_leaf(leaf::NAMED) &&
                        callee->symbol != nullptr && callee->symbol->name != nullptr &&
                        callee->symbol->name->text == "_asm";
  if (!assembly || check_only) return assembly;

  ExprNode* first = call->right;
  ExprNode* rest = nullptr;
  if (first != nullptr && first->op == ExprOp::argument) {
    rest = first->right;
    first = first->left;
  }
  std::string text;
  if (first == nullptr) {
    parser_.diagnostics.report("missing _asm() argument");
  } else {
    const ExprNode* string = first;
    while (string->op == ExprOp::cast && string->type != nullptr && string->type->is(TypeKind::pointer) &&
           string->left != nullptr)
      string = string->left;
    if (!string->is_leaf() || !string->has_leaf(leaf::LITERAL) || string->literal == nullptr ||
        string->literal->kind != LiteralKind::string) {
      parser_.diagnostics.report("bad _asm() argument type");
    } else {
      text = string->literal->bytes;
      if (text.size() > ir::IR_ASM_CALL_TEXT_MAX) {
        parser_.diagnostics.report("_asm string too long");
        text.resize(ir::IR_ASM_CALL_TEXT_MAX);
      }
    }
  }
  out_.op(rest != nullptr ? ir::Op::IR_OP_ASM : ir::Op::IR_OP_ASM_NOARGS);
  write_type(call->type, 0);
  write_call_target(call->left);
  out_.u8(static_cast<std::uint8_t>(text.size() + 1));
  out_.chars(text);
  out_.u8(0);
  // _asm is no function to declare.
  callee->symbol->flags &= ~mark::USED;
  if (rest != nullptr) write_arguments(rest, nullptr);
  return true;
}

void IrWriter::write_arguments(ExprNode* arguments, const Type* function) {
  std::vector<ExprNode*> list;
  ExprNode* link = arguments;
  while (link != nullptr && link->op == ExprOp::argument) {
    list.push_back(link->left);
    link = link->right;
  }
  if (link != nullptr) list.push_back(link);
  if (list.empty()) return;

  // Two one-byte constants that travel paired in one register become one
  // 16-bit constant, the first in the high byte.
  if (list.size() >= 2 && Expressions::is_int_constant(list[0]) && Expressions::is_int_constant(list[1]) &&
      is_one_byte_scalar(list[0]->type) && is_one_byte_scalar(list[1]->type) && callee_pairs_arguments(function)) {
    const std::uint32_t pair = ((static_cast<std::uint32_t>(list[0]->value) & 0xFF) << 8) |
                               (static_cast<std::uint32_t>(list[1]->value) & 0xFF);
    Type* short_type = parser_.records.predefined(BasicType::short_);
    ExprNode* merged = parser_.expressions.make_constant(static_cast<std::int32_t>(pair), short_type);
    list.erase(list.begin());
    list[0] = merged;
  }
  Type* link_type = parser_.records.predefined(BasicType::int_);
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    out_.op(ir::Op::IR_OP_ARG);
    write_type(link_type, 0);
    write_expression(list[i], false);
  }
  write_expression(list.back(), false);
}

void IrWriter::write_call(ExprNode* call, bool) {
  if (write_asm_call(call, false)) return;
  out_.op(call->right != nullptr ? ir::Op::IR_OP_CALL : ir::Op::IR_OP_CALL_NOARGS);
  write_type(call->type, 0);
  write_call_target(call->left);
  if (call->right != nullptr) write_arguments(call->right, called_function(call->left));
}

// x = -x and x = ~x, and on a one-bit target x = (x == 0) and x = x ^ 1,
// store an operation of the target into itself.
bool IrWriter::write_self_assignment(ExprNode* assignment) {
  ExprNode* target = assignment->left;
  ExprNode* value = assignment->right;
  if (target == nullptr || value == nullptr || target->type == nullptr) return false;
  const Type* target_type = integer_type_of(target->type);
  const bool bit_target = target_type->is(TypeKind::bit);
  for (;;) {
    if (bit_target && value->op == ExprOp::not_equal && Expressions::is_int_constant(value->right) &&
        value->right->value == 0) {
      value = value->left;
      continue;
    }
    // A cast stays when it converts to a narrower integer family than the
    // target's: (char)-x stored into an int is no negation of the int.
    if (value->op == ExprOp::cast && value->left != nullptr) {
      const bool converts = !parser_.types.same_type(value->type, value->left->type);
      if (converts && family_of(value->type) < family_of(target_type)) break;
      value = value->left;
      continue;
    }
    break;
  }
  // An operation retyped to a narrower family by a cast is cut before the
  // store: no operation of the target on itself.
  if (value->type != nullptr && family_of(value->type) < family_of(target_type)) return false;
  const auto same_target = [&](const ExprNode* operand) {
    return operand != nullptr && parser_.expressions.same_expression(operand, target, true);
  };
  std::optional<ir::Op> code;
  if (value->op == ExprOp::negate && same_target(value->left)) {
    code = ir::Op::IR_OP_NEG_SELF;
  } else if (value->op == ExprOp::complement && same_target(value->left)) {
    code = ir::Op::IR_OP_COMPL_SELF;
  } else if (is_one_bit(target_type) && same_target(value->left) && Expressions::is_int_constant(value->right) &&
             ((value->op == ExprOp::equal && value->right->value == 0) ||
              (value->op == ExprOp::bit_xor && value->right->value == 1))) {
    code = ir::Op::IR_OP_COMPL_SELF;
  }
  if (!code) return false;
  out_.op(*code);
  write_type(assignment->type, 0);
  write_expression(target, false);
  return true;
}

void IrWriter::write_expression(ExprNode* tree, bool unused) {
  if (tree == nullptr) return;
  if (tree->is_leaf()) {
    write_leaf(*tree);
    return;
  }
  if (tree->op == ExprOp::call) {
    write_call(tree, unused);
    return;
  }
  if (tree->op == ExprOp::assign && write_self_assignment(tree)) return;
  if (tree->op == ExprOp::cast && tree->type != nullptr && tree->type->is(TypeKind::void_)) {
    write_expression(tree->left, true);
    return;
  }
  ExprOp op = tree->op;
  // A test whose value nobody reads is only its operands' effects.
  if (unused && (is_comparison(op) || ((op == ExprOp::logical_and || op == ExprOp::logical_or) &&
                                       parser_.expressions.is_pure(tree->right))))
    op = ExprOp::comma;
  const std::optional<ir::Op> byte = operator_code_of(op);
  if (!byte || op == ExprOp::leaf) {
    parser_.diagnostics.report("PANIC! unknown op %x", code(op));
    return;
  }
  out_.op(*byte);
  write_type(tree->type, 0);
  const bool logical = op == ExprOp::conditional || op == ExprOp::logical_and || op == ExprOp::logical_or;
  write_expression(tree->left, op == ExprOp::comma ? true : logical ? false : unused);
  if (op == ExprOp::conditional) write_expression(tree->middle, unused);
  if (ir::op_has_right(ir::byte_of(*byte))) write_expression(tree->right, is_assignment(op) ? false : unused);
  maybe_flush();
}

void IrWriter::write_inline_prefix(ExprNode* prefix) {
  if (prefix == nullptr) return;
  if (prefix->statement != nullptr) {
    write_statement(prefix->statement, 0, 0);
    return;
  }
  if (prefix->op == ExprOp::inline_wrapper) {
    write_inline_prefix(prefix->left);
    write_inline_prefix(prefix->right);
  }
}

void IrWriter::write_expression_statement(ExprNode* tree) {
  while (tree != nullptr && tree->op == ExprOp::inline_wrapper) {
    write_inline_prefix(tree->left);
    tree = tree->right;
  }
  if (tree == nullptr) return;
  out_.tag(ir::Tag::IR_EVAL);
  write_expression(tree, false);
}

void IrWriter::write_condition(ExprNode* tree, Label label, bool when_false) {
  for (;;) {
    if (tree == nullptr) return;
    if (tree->op == ExprOp::inline_wrapper) {
      write_inline_prefix(tree->left);
      tree = tree->right;
    } else if (tree->op == ExprOp::comma) {
      out_.tag(ir::Tag::IR_EVAL);
      write_expression(tree->left, true);
      tree = tree->right;
    } else {
      break;
    }
  }
  switch (tree->op) {
    case ExprOp::logical_and:
    case ExprOp::logical_or: {
      // && jumping when false and || jumping when true pass the label on to
      // both operands; the other two ways skip the right operand through M.
      const bool passes_on = (tree->op == ExprOp::logical_and) == when_false;
      if (passes_on) {
        write_condition(tree->left, label, when_false);
        write_condition(tree->right, label, when_false);
      } else {
        const Label skip = new_label();
        write_condition(tree->left, skip, !when_false);
        write_condition(tree->right, label, when_false);
        write_jump_and_label(0, skip, 0, false);
      }
      return;
    }
    default:
      break;
  }
  if (const JumpCodeRow* row = jump_code_of(tree->op)) {
    out_.tag(when_false ? jump_code_of(row->complement)->jump : row->jump);
    out_.u16(label);
    write_expression(tree->left, false);
    write_expression(tree->right, false);
    return;
  }
  if (Expressions::is_int_constant(tree)) {
    if ((tree->value != 0) != when_false) write_jump_and_label(label, 0, 0, false);
    return;
  }
  parser_.diagnostics.report("PANIC! unknown op %x", code(tree->op));
}

void IrWriter::write_value_assignment(ExprNode* tree, ValueTarget target) {
  while (tree != nullptr && tree->op == ExprOp::inline_wrapper) {
    write_inline_prefix(tree->left);
    tree = tree->right;
  }
  if (tree == nullptr) return;
  const Type* type = tree->type;
  if (target == ValueTarget::result) {
    type = current_return_type_;
  } else if (type != nullptr && is_bitfield_kind(type->kind)) {
    type = parser_.records.predefined(unit_type_of(type->kind));
  }
  out_.tag(ir::Tag::IR_EVAL);
  out_.op(ir::Op::IR_OP_ASSIGN);
  write_type(type, 0);
  out_.op(ir::Op::IR_OP_LEAF);
  write_type(type, 0);
  name_ref(ir::NameRef::null());
  out_.u32(0);
  out_.u8(static_cast<std::uint8_t>(target));
  out_.u8(0);
  write_expression(tree, false);
}

}  // namespace parser
