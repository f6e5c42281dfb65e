// Statements: labels, jumps and source positions around each statement
// kind, the loops' label schemes, and functions around their bodies.
#include "parser/ir_writer/ir_writer.h"
#include "parser/parser.h"

namespace parser {

namespace {

// One of the given bits is enough, so a mask of several flags asks whether any of them is set.
bool flagged(const StmtNode* statement, std::uint16_t bits) { return (statement->flags & bits) != 0; }

// The line of a controlled statement: that of its first statement when it
// is a block.
long body_line(const StmtNode* body) {
  if (body == nullptr) return 0;
  // An empty block has no first statement and falls back to its own line.
  if (body->kind == StmtKind::block && body->body != nullptr) return body->body->line;
  return body->line;
}

// A missing test counts as constant, and holds() takes it as true, so for (;;) follows the
// endless-loop path. holds() reads the node's value without checking its kind, so ask
// is_constant() first.
bool is_constant(const ExprNode* test) { return test == nullptr || Expressions::is_int_constant(test); }
bool holds(const ExprNode* test) { return test == nullptr || test->value != 0; }

std::uint16_t column_field(long column) { return static_cast<std::uint16_t>(column < 0 ? 0 : column); }
std::uint16_t line_of(long line) { return ir::line_field(static_cast<std::uint32_t>(line < 0 ? 0 : line)); }

}  // namespace

// Label 0 means none, and callers pass it to leave out either half. When both are written the jump
// comes first, so control arriving from above leaves before it reaches the label.
void IrWriter::write_jump_and_label(Label jump, Label label, long line, bool loop_mark) {
  if (jump != 0) {
    out_.tag(ir::Tag::IR_JUMP);
    out_.u16(jump);
  }
  if (label != 0) {
    out_.tag(ir::Tag::IR_LABEL);
    out_.u16(label);
    out_.u16(ir::label_line_field(static_cast<std::uint32_t>(line < 0 ? 0 : line), loop_mark));
  }
}

void IrWriter::write_position_record(const StmtNode& s, PositionMode mode) {
  long line = s.line;
  long column = s.column;
  long end_line = s.end_line;
  long end_column = s.end_column;
  switch (mode) {
    case PositionMode::whole:
      break;
    case PositionMode::first_separator:
      line = s.sep1_line;
      column = s.sep1_column;
      break;
    case PositionMode::before_separator:
      end_line = s.sep1_line;
      end_column = s.sep1_column;
      break;
    case PositionMode::step:
      // The step and the for test start one column past their separator. With separators at
      // columns 10 and 17 the test spans 11 to 17 and the step starts at 18; a do loop's test
      // starts on the separator itself.
      line = s.sep2_line;
      column = s.sep2_column + 1;
      break;
    case PositionMode::between_separators:
      line = s.sep1_line;
      column = s.sep1_column + 1;
      end_line = s.sep2_line;
      end_column = s.sep2_column;
      break;
  }
  out_.tag(ir::Tag::IR_POSITION);
  out_.u16(line_of(line));
  out_.u16(column_field(column));
  out_.u16(line_of(end_line));
  out_.u16(column_field(end_column));
}

// Positions go out only with -l.
void IrWriter::write_position(const StmtNode& statement, PositionMode mode) {
  if (parser_.options.line_information) write_position_record(statement, mode);
}

// The two labels are where a continue or break directly inside this statement jumps to; 0 means
// there is no such target. Loops replace both for their bodies, a switch only the break label, and
// other statements hand them down. Once an error is reported, nested statements write nothing
// more.
void IrWriter::write_statement(StmtNode* s, Label continue_label, Label break_label) {
  if (s == nullptr || errors_reported()) return;
  write_file_record(s->file);
  // The label record carries the line itself, so a line record is written only for unlabelled
  // statements. An unlabelled block needs neither, because its children write their own.
  if (s->label != 0) {
    out_.tag(flagged(s, stmt::CASE_TARGET) ? ir::Tag::IR_CASE_LABEL : ir::Tag::IR_LABEL);
    out_.u16(s->label);
    out_.u16(line_of(s->line));
  } else if (s->kind != StmtKind::block) {
    write_line_record(s->line);
  }

  switch (s->kind) {
    case StmtKind::expression:
      if (!flagged(s, stmt::NO_POSITION)) write_position(*s, PositionMode::whole);
      write_expression_statement(s->expr);
      break;
    case StmtKind::block:
      for (StmtNode* child = s->body; child != nullptr; child = child->next)
        if (!flagged(child, stmt::SKIPPED)) write_statement(child, continue_label, break_label);
      break;
    case StmtKind::reduced:
      write_expression_statement(s->expr);
      // What is left of the statement is an expression followed by a body. When breaks belong to
      // this statement they go to a fresh label right behind the body; otherwise they keep the
      // enclosing target. A continue always keeps the enclosing one.
      if (s->body != nullptr) {
        const bool break_used = flagged(s, stmt::BREAK_USED);
        const Label end = break_used ? new_label() : break_label;
        write_statement(s->body, continue_label, end);
        if (break_used) write_jump_and_label(0, end, 0, false);
      }
      break;
    case StmtKind::assembly:
      // Each source line is a node of its own, whose sep1_line holds the length of its text and
      // not a line number. A text of 3 characters at column 4 gives the position 4 to 7.
      for (StmtNode* line = s->body; line != nullptr; line = line->next) {
        if (parser_.options.line_information) {
          out_.tag(ir::Tag::IR_POSITION);
          out_.u16(line_of(line->line));
          out_.u16(column_field(line->column));
          out_.u16(line_of(line->line));
          out_.u16(column_field(line->column + line->sep1_line));
        }
        write_line_record(line->line);
        if (line->text != nullptr)
          write_asm_text(std::string_view(line->text, static_cast<std::size_t>(line->sep1_line)));
      }
      break;
    case StmtKind::break_:
      write_position(*s, PositionMode::whole);
      write_jump_and_label(break_label, 0, 0, false);
      break;
    case StmtKind::continue_:
      write_position(*s, PositionMode::whole);
      write_jump_and_label(continue_label, 0, 0, false);
      break;
    case StmtKind::do_:
      write_do(s);
      break;
    case StmtKind::for_:
      write_for(s);
      break;
    case StmtKind::goto_:
      if (!flagged(s, stmt::NO_POSITION)) write_position(*s, PositionMode::whole);
      // The expression has to be evaluated before the jump, since what follows the jump is not
      // reached from here.
      write_expression_statement(s->expr);
      if (s->target != nullptr && s->target->statement != nullptr)
        write_jump_and_label(s->target->statement->label, 0, 0, false);
      else
        parser_.diagnostics.report("PANIC! goto without target");
      break;
    case StmtKind::if_:
      write_if(s, continue_label, break_label);
      break;
    case StmtKind::return_:
      write_position(*s, PositionMode::whole);
      // The result is stored before IR_RETURN, converted to the return type that write_function
      // recorded.
      if (s->expr != nullptr) write_value_assignment(s->expr, ValueTarget::result);
      out_.tag(ir::Tag::IR_RETURN);
      break;
    case StmtKind::switch_:
      write_switch(s, continue_label);
      break;
    case StmtKind::while_:
      write_while(s);
      break;
    case StmtKind::pending_inline:
      parser_.diagnostics.report("PANIC! unexpanded inline statement");
      break;
  }
  maybe_flush();
}

void IrWriter::write_do(StmtNode* s) {
  const Label top = new_label();
  const Label test = new_label();
  write_jump_and_label(0, top, body_line(s->body), false);
  const bool break_used = flagged(s, stmt::BREAK_USED);
  // An endless loop has no test to write, so continue goes straight to the top and the label named
  // test serves as the break target behind the loop.
  if (is_constant(s->expr) && holds(s->expr)) {
    write_statement(s->body, top, test);
    write_jump_and_label(top, break_used ? test : 0, 0, false);
  } else if (is_constant(s->expr)) {
    // The body runs exactly once, so break and continue both just leave it, and one label behind
    // it serves both. It is left out when neither is used.
    write_statement(s->body, test, test);
    if (break_used || flagged(s, stmt::CONTINUE_USED)) write_jump_and_label(0, test, 0, false);
  } else {
    const Label end = new_label();
    write_statement(s->body, test, end);
    write_jump_and_label(0, test, s->line, false);
    write_position(*s, PositionMode::first_separator);
    // The body may have switched the current file, so the statement's own file is restored before
    // the test is written.
    write_file_record(s->file);
    write_condition(s->expr, top, false);
    if (break_used) write_jump_and_label(0, end, 0, false);
  }
}

void IrWriter::write_for(StmtNode* s) {
  if (s->init != nullptr) {
    // The position is written only when the statement's column lies before that of the first
    // separator.
    if (s->column < s->sep1_column) write_position(*s, PositionMode::before_separator);
    write_expression_statement(s->init);
  }
  const Label top = new_label();
  const Label test = new_label();
  const bool break_used = flagged(s, stmt::BREAK_USED);
  const bool continue_used = flagged(s, stmt::CONTINUE_USED);
  const auto write_step = [&] {
    write_position(*s, PositionMode::step);
    write_expression_statement(s->step);
  };
  if (is_constant(s->expr) && holds(s->expr)) {
    write_jump_and_label(0, top, body_line(s->body), false);
    // A continue must still run the step, so it gets a label in front of it; without a step it can
    // go directly to the top.
    const Label next = s->step != nullptr ? new_label() : top;
    write_statement(s->body, next, test);
    if (s->step != nullptr) {
      if (continue_used)
        write_jump_and_label(0, next, s->line, false);
      else
        write_line_record(s->line);
      write_step();
    }
    write_jump_and_label(top, break_used ? test : 0, 0, false);
    return;
  }
  // The test fails on entry, so only the initialisation, already written above, remains of the
  // loop.
  if (is_constant(s->expr)) return;
  // A test known to hold on entry needs no jump to it before the first
  // round.
  const Label entry = s->expr->has_node(node::HOLDS_ON_ENTRY) ? 0 : new_label();
  const Label end = new_label();
  // The order is jump to entry, top, body, step, entry, test. For i = 0; i < 3; ++i the entry jump
  // skips the step, the test runs four times and the body three. With HOLDS_ON_ENTRY the jump and
  // its label are dropped, control falls into the body, and the test runs three times.
  write_jump_and_label(entry, top, body_line(s->body), false);
  write_statement(s->body, test, end);
  write_file_record(s->file);
  // Here the label named test stands before the step, where continue must land; the condition
  // itself comes after the step.
  if (continue_used)
    write_jump_and_label(0, test, s->line, false);
  else
    write_line_record(s->line);
  if (s->step != nullptr) write_step();
  if (entry != 0) write_jump_and_label(0, entry, s->line, true);
  write_position(*s, PositionMode::between_separators);
  write_condition(s->expr, top, false);
  if (break_used) write_jump_and_label(0, end, 0, false);
}

void IrWriter::write_while(StmtNode* s) {
  const Label top = new_label();
  const Label test = new_label();
  const bool break_used = flagged(s, stmt::BREAK_USED);
  if (is_constant(s->expr)) {
    // A test that never holds is taken away before output; should one
    // remain, the body is never entered.
    if (!holds(s->expr)) return;
    write_jump_and_label(0, top, body_line(s->body), false);
    // With no test to repeat, continue goes to the top, and the label named test marks the end for
    // break.
    write_statement(s->body, top, test);
    write_jump_and_label(top, break_used ? test : 0, 0, false);
    return;
  }
  const Label end = new_label();
  // The test is written below the body and first reached by this jump, so the body may run zero
  // times and each later round needs just one conditional jump.
  write_jump_and_label(test, top, body_line(s->body), false);
  write_statement(s->body, test, end);
  // Written even without a continue, because the jump at the loop's entry needs it.
  write_jump_and_label(0, test, s->line, true);
  write_position(*s, PositionMode::whole);
  write_file_record(s->file);
  write_condition(s->expr, top, false);
  if (break_used) write_jump_and_label(0, end, 0, false);
}

void IrWriter::write_if(StmtNode* s, Label continue_label, Label break_label) {
  Label after = new_label();
  write_position(*s, PositionMode::whole);
  // A false test jumps past the body, to the else part when there is one.
  write_condition(s->expr, after, true);
  const bool break_used = flagged(s, stmt::BREAK_USED);
  const Label end = break_used ? new_label() : break_label;
  write_statement(s->body, continue_label, end);
  if (s->else_part != nullptr) {
    const Label done = new_label();
    // The body jumps over the else part, whose start is the old label. From here on the label to
    // define at the end is done.
    write_jump_and_label(done, after, s->else_part->line, false);
    write_statement(s->else_part, continue_label, end);
    after = done;
  }
  write_jump_and_label(0, after, 0, false);
  if (break_used) write_jump_and_label(0, end, 0, false);
}

void IrWriter::write_switch(StmtNode* s, Label continue_label) {
  write_position(*s, PositionMode::whole);
  write_value_assignment(s->expr, ValueTarget::selector);
  const Type* selector = s->expr != nullptr ? integer_type_of(s->expr->type) : nullptr;
  // The size must agree with the type in which write_value_assignment stored the selector. For a
  // bit-field that is its unit, so a char bit-field switches on 1 byte and a long one on 4,
  // however few bits it has.
  unsigned size = 2;
  if (selector != nullptr) {
    if (is_bitfield_kind(selector->kind))
      size = selector->kind == TypeKind::char_bitfield ? 1 : selector->kind == TypeKind::long_bitfield ? 4 : 2;
    else
      size = TypeRules::quiet_size(selector);
  }
  const Label table = new_label();
  out_.tag(size == 1 ? ir::Tag::IR_SWITCH_BYTE : size == 2 ? ir::Tag::IR_SWITCH_WORD : ir::Tag::IR_SWITCH_LONG);
  out_.u16(table);
  const Label end = new_label();
  write_statement(s->body, continue_label, end);
  // The table follows the body. Without a default, a value matching no case has to reach the end
  // label, so that label is needed even if no break uses it.
  const bool no_default = write_switch_table(table, end, s->cases, size);
  if (no_default || flagged(s, stmt::BREAK_USED)) {
    out_.tag(ir::Tag::IR_CASE_LABEL);
    out_.u16(end);
    out_.u16(0);
  }
}

void IrWriter::write_function(Symbol& function, StmtNode* body, long declaration_line, long brace_line,
                              std::uint32_t parameter_size, std::int32_t lowest_local) {
  if (errors_reported() || body == nullptr) return;
  const ParserOptions& options = parser_.options;
  const Type* type = function.type;
  // Must be set before the body is written, since each return statement converts its value to this
  // type.
  current_return_type_ = type != nullptr ? type->base : nullptr;

  // Cleared for each function, so that the static frame of an earlier @nostack function is not
  // taken for this one's.
  static_frame_name_.clear();
  static_frame_label_ = 0;
  static_frame_space_ = 0;
  if ((function.space & space::NOSTACK) != 0) {
    // A function f gets the frame name f.L; the label is nonzero only for a static function, which
    // is then referred to by number.
    static_frame_name_ = (function.name != nullptr ? function.name->text : std::string()) + ".L";
    static_frame_label_ =
        function.storage == StorageClass::static_ ? static_cast<Label>(function.value) : static_cast<Label>(0);
    static_frame_space_ = function.space;
  }

  // The locals of the first two parameters: two one-byte ones travel
  // paired, the second then also in a register.
  const auto local_of = [&](const Symbol* parameter) -> Symbol* {
    // A void parameter list or an unnamed parameter has no local, and such a parameter never
    // counts towards a pair.
    if (parameter == nullptr || parameter->type == nullptr || parameter->type->is(TypeKind::void_) ||
        parameter->name == nullptr)
      return nullptr;
    return parser_.declarations.find_symbol(parameter->name, body->locals, nullptr);
  };
  const auto one_byte = [](const Symbol* local) {
    return local != nullptr && local->type != nullptr && !is_aggregate_kind(local->type->kind) &&
           TypeRules::quiet_size(local->type) == 1;
  };
  const Symbol* first_parameter = type != nullptr ? type->parameters : nullptr;
  Symbol* first = local_of(first_parameter);
  Symbol* second = first_parameter != nullptr ? local_of(first_parameter->next) : nullptr;
  const bool paired = one_byte(first) && one_byte(second);
  // Set before the debug description and the body are written, as both come from the same symbols.
  if (paired) second->flags |= mark::PASSED_IN_REGISTER;

  if (options.debug && !options.debug_data_only)
    parser_.debug.describe_function(DebugFunction{&function, body, declaration_line});

  write_file_record(body->file);
  write_declaration(function, DeclarationMode::function);
  out_.tag(ir::Tag::IR_LINE_RANGE);
  out_.u16(line_of(declaration_line));
  out_.u16(line_of(brace_line));
  const bool has_first =
      first_parameter != nullptr && !(first_parameter->type != nullptr && first_parameter->type->is(TypeKind::void_));
  if (has_first) {
    const Type* first_type = first != nullptr ? first->type : first_parameter->type;
    out_.tag(ir::Tag::IR_FIRST_ARG_TYPE);
    // A pair arrives as one 16-bit value: for (char a, char b) the type written is short, for
    // (char a, int b) it is char. A parameter without a local falls back to its declared type.
    write_type(paired ? parser_.records.predefined(BasicType::short_) : first_type, 0);
  }
  out_.tag(ir::Tag::IR_ARG_SIZE);
  out_.u32(parameter_size);
  if (lowest_local != 0) {
    out_.tag(ir::Tag::IR_FRAME_SIZE);
    out_.i32(lowest_local);
  }
  // No loop or switch encloses the body, so there is no continue or break target yet.
  write_statement(body, 0, 0);
  // The body may have ended in another file, so the function's file is made current again before
  // the end record.
  if (options.debug) write_file_record(body->file);
  out_.tag(ir::Tag::IR_FUNCTION_END);
  function_scope_ = static_cast<std::uint16_t>(function_scope_ + 2);
  maybe_flush();
}

}  // namespace parser
