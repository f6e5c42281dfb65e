#include "codegen/function/function_loop.h"

#include <cstdio>
#include <string>

#include "codegen/function/branch_layout.h"
#include "codegen/function/code_buffer.h"
#include "codegen/function/frame.h"
#include "codegen/function/inline_asm.h"
#include "codegen/function/jump_threading.h"
#include "codegen/function/statement_hooks.h"
#include "codegen/function/switch_code.h"
#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/reader/declarations.h"
#include "codegen/reader/names.h"
#include "codegen/trees/tree_reader.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

using ir::Tag;

constexpr int tag_byte(Tag tag) { return ir::byte_of(tag); }

// A frame below this offset gets 16 bytes more, room for the temporaries of
// statements whose stack slots are then out of short reach.
constexpr std::int32_t LARGE_FRAME = -250;
constexpr std::int32_t LARGE_FRAME_EXTRA = 16;

// The return node's size until the layout knows the epilogue.
constexpr std::uint32_t RETURN_SIZE = 3;
constexpr std::uint32_t SWITCH_LONG_SIZE = 5;

class FunctionReader {
 public:
  explicit FunctionReader(Generator& g) : g_(g), f_(g.function), code_(g.code) {}

  // Returns the tag that ended the function's records.
  int run() {
    begin();
    int tag = statements();
    finish();
    return tag;
  }

 private:
  bool reachable() const { return !code_.current.is_none(); }
  LabelBlock& block(BlockId id) { return code_.blocks[static_cast<std::size_t>(id)]; }
  ir::ByteReader& in() { return g_.input->reader(); }

  void begin() {
    RunState& run = g_.run;
    IrName name = read_ir_name(g_);
    run.function_name = name.text;
    run.plain_name = name.named ? name.raw : name.text;
    if (g_.options.verbose) std::fprintf(stderr, "%s:\n", run.plain_name.c_str());
    SymbolAttributes attributes = read_symbol_attributes(g_, name);
    f_ = CurrentFunction{};
    f_.flags = attributes.flags;
    f_.struct_result_size = attributes.size;
    reset_function_code(g_);
    code_.debug_name = verbatim(g_.declarations.file_name) + "{" + verbatim(run.plain_name);
    code_.entry = new_label_block(g_);
    block(code_.entry).flags = BLOCK_MARKED;
    code_.current = Link::head_of(code_.entry);
    if ((f_.flags & SYM_NOSTACK) != 0) {
      report_error(g_, "@nostack not supported ", "for this processor");
      f_.nostack = true;
      f_.static_frame_name = run.function_name + verbatim("$") + "L";
    }
    run.in_function_body = true;
  }

  int statements() {
    for (;;) {
      int tag = process_declarations(g_, true);
      if (tag <= 0 || tag == tag_byte(Tag::IR_FUNCTION_BEGIN) || tag == tag_byte(Tag::IR_FUNCTION_END)) return tag;
      statement(tag);
    }
  }

  void statement(int tag) {
    if (tag == CASE_TABLE_PENDING) {
      gen_switch_dispatch(g_);
      end_case_table();
      return;
    }
    switch (static_cast<Tag>(tag)) {
      case Tag::IR_FRAME_SIZE: frame_size(in().i32()); break;
      case Tag::IR_LABEL:
      case Tag::IR_CASE_LABEL: label(tag == tag_byte(Tag::IR_CASE_LABEL)); break;
      case Tag::IR_JUMP_LT:
      case Tag::IR_JUMP_GE:
      case Tag::IR_JUMP_GT:
      case Tag::IR_JUMP_LE:
      case Tag::IR_JUMP_EQ:
      case Tag::IR_JUMP_NE: conditional_jump(static_cast<std::uint8_t>(tag)); break;
      case Tag::IR_REGISTER_RESET: f_.statement_registers = f_.intact_registers = SET_ALL_REGISTERS; break;
      case Tag::IR_RETURN:
        if (reachable()) append_code_node(g_, NODE_RETURN, NO_BLOCK, RETURN_SIZE);
        code_.current = Link::none();
        break;
      case Tag::IR_SWITCH_WORD:
      case Tag::IR_SWITCH_BYTE:
        enter_switch();
        jump();
        break;
      case Tag::IR_JUMP: jump(); break;
      case Tag::IR_EVAL: expression(); break;
      case Tag::IR_POSITION: position(); break;
      case Tag::IR_SWITCH_LONG: long_switch(); break;
      case Tag::IR_CASE_END: end_case_table(); break;
      case Tag::IR_ASM_TEXT: asm_text(); break;
      case Tag::IR_IGNORED_D0:
      case Tag::IR_IGNORED_D1: break;
      case Tag::IR_FIRST_ARG_TYPE: first_argument(); break;
      case Tag::IR_ARG_SIZE: argument_size(in().u32()); break;
      default: internal_error(g_, "BAD INPUT");
    }
  }

  void frame_size(std::int32_t offset) {
    f_.temp_offset = offset;
    code_.local_offset = offset;
    if (offset < f_.frame_low) f_.frame_low = offset - (offset < LARGE_FRAME && !f_.nostack ? LARGE_FRAME_EXTRA : 0);
  }

  // A label ends the code before it with an explicit jump to it (which the
  // layout removes again when the label follows), so every block ends in a
  // jump or a return.
  void label(bool case_label) {
    f_.intact_registers &= static_cast<RegisterSet>(~(SET_A | SET_X));
    ++f_.label_count;
    BlockId b = find_label_block(g_, in().u16());
    if ((block(b).flags & BLOCK_PLACEHOLDER) != 0) move_label_block_last(g_, b);
    std::uint16_t line = in().u16();
    if (line != 0) {
      g_.run.line = static_cast<std::uint16_t>(line & ir::IR_LINE_MAX);
      if ((line & ir::IR_LINE_LOOP_MARK) != 0) block(b).flags |= BLOCK_MARKED;
    }
    block(b).line = g_.run.line;
    bool was_reachable = reachable();
    if (was_reachable) append_jump(g_, b);
    if (!case_label) {
      make_block_current(g_, b);
      return;
    }
    // A case label is an entry point, with a reference of its own until the
    // dispatch names it; in a switch whose dispatch is unreachable only code
    // falling into it makes it reachable.
    block(b).flags |= BLOCK_MARKED;
    if (f_.skip_depth == 0) ++block(b).refs;
    if (f_.skip_depth < 1 || was_reachable) make_block_current(g_, b);
  }

  void jump() {
    std::uint16_t label = in().u16();
    if (reachable()) append_jump(g_, find_label_block(g_, label));
    code_.current = Link::none();
  }

  void enter_switch() { enter_switch_with(reachable()); }

  void end_case_table() {
    if (f_.skip_depth > 0) --f_.skip_depth;
  }

  void long_switch() {
    std::uint16_t table = in().u16();
    bool was_reachable = reachable();
    if (was_reachable) {
      NodeId node = append_code_node(g_, NODE_SWITCH_LONG, NO_BLOCK, SWITCH_LONG_SIZE);
      code_.nodes[static_cast<std::size_t>(node)].switch_label = table;
      f_.gen_flags |= GEN_C_X | GEN_C_X_EXTENSION;
    }
    enter_switch_with(was_reachable);
    code_.current = Link::none();
  }

  // A switch whose dispatch cannot be reached, or one inside such a switch.
  void enter_switch_with(bool was_reachable) {
    if (f_.skip_depth > 0 || !was_reachable) ++f_.skip_depth;
  }

  // Spill statements of a tree go in front of the statement being read.
  const SpillSink* spills() {
    static const SpillSink sink = [](Generator& g, TreeNode* assignment) { gen_expression_statement(g, assignment); };
    return reachable() ? &sink : nullptr;
  }

  // The statement's first node gets the listing lines: those of the
  // statement's start (an assembly line moves the current line on).
  void statement_made(Link before, std::uint16_t line) {
    NodeId first = before.kind == Link::Kind::block_head ? block(before.id).first
                                                          : code_.nodes[static_cast<std::size_t>(before.id)].next;
    if (first == NO_NODE) return;
    std::uint16_t current = g_.run.line;
    g_.run.line = line;
    attach_line_info(g_, first);
    g_.run.line = current;
  }

  void end_statement() {
    f_.temp_offset = code_.local_offset;
    g_.trees.clear();
  }

  void expression() {
    Link before = code_.current;
    TreeNode* tree = read_expression_tree(g_, false, spills());
    if (reachable()) {
      gen_expression_statement(g_, tree);
      statement_made(before, g_.run.line);
    }
    end_statement();
  }

  void conditional_jump(std::uint8_t relation) {
    std::uint16_t label = in().u16();
    Link before = code_.current;
    TreeNode* left = read_expression_tree(g_, false, spills());
    TreeNode* right = read_expression_tree(g_, false, spills());
    if (reachable()) {
      gen_conditional_jump(g_, relation, find_label_block(g_, label), left, right);
      statement_made(before, g_.run.line);
    }
    end_statement();
  }

  void asm_text() {
    std::string text = in().chars(in().u8());
    if (!reachable()) return;
    Link before = code_.current;
    std::uint16_t line = g_.run.line;
    gen_asm_line(g_, text);
    statement_made(before, line);
  }

  // A source position: the current line, and with line information a
  // ".dline" record in the code, which the next fragment or jump prints.
  void position() {
    std::uint16_t line = in().u16();
    std::uint16_t column = in().u16();
    std::uint16_t end_line = in().u16();
    std::uint16_t end_column = in().u16();
    g_.run.line = line;
    code_.end_line = end_line;
    if (g_.run.debug_level != 1) return;
    std::string part = std::to_string(line);
    if (column != 0 || (end_column != 0 && end_line == line)) part += "." + std::to_string(column);
    if (end_line != line) part += "-" + std::to_string(end_line);
    if (end_column != column) part += "." + std::to_string(end_column);
    std::string place = g_.options.line_information == 1 ? g_.run.plain_name : g_.declarations.file_name;
    CodeBuffer& buffer = code_.buffer;
    buffer.line_records = true;
    append_code_text(g_, "%I\"" + verbatim(place) + ":" + part + "\";");
    buffer.line_records = false;
  }

  // Where the first argument arrives: on the stack (0), in A (1), in X (2),
  // or in X with its extension byte in c_x (3, a far pointer).
  void first_argument() {
    SymbolFlags own = 0;
    SymbolFlags pointed = 0;
    std::uint32_t size = 0;
    std::uint8_t code = static_cast<std::uint8_t>(type_code(read_type_descriptor(g_, own, pointed, size)));
    if (code == TYPE_BIT || code == TYPE_BITS8) code = TYPE_UCHAR;
    bool pointer = code == TYPE_POINTER;
    std::int32_t cls = 2;
    if (f_.struct_result_size > 2 || (f_.flags & SYM_INTERRUPT) != 0 || !(code < TYPE_LONG || pointer)) cls = 0;
    else if (pointer && (pointed & SYM_FAR) != 0) cls = 3;
    else if (g_.run.char_args_not_widened &&
             (code == TYPE_CHAR || code == TYPE_UCHAR || (pointer && (pointed & SYM_TINY) != 0)))
      cls = 1;
    f_.first_arg_class = f_.first_arg_class_read = cls;
  }

  void argument_size(std::uint32_t size) {
    if (f_.struct_result_size > 2) {
      f_.arg_size = size + 2;
      return;
    }
    auto in_registers = static_cast<std::uint32_t>(f_.first_arg_class);
    f_.arg_size = size > in_registers ? size - in_registers : 0;
  }

  void finish() {
    RunState& run = g_.run;
    run.in_function_body = false;
    thread_function_jumps(g_);
    emit_source_lines(g_, f_.first_line, f_.brace_line);
    gen_function_frame(g_);
    layout_function_code(g_);
    print_function_code(g_);
    if (run.scross_off) asm_printf(g_, " .scheck %p;", {run.function_name});
    if (run.debug_level == 1 && g_.options.line_information == 0)
      asm_printf(g_, "%F\"%p:%u-%u\";", {verbatim(g_.declarations.file_name), run.line, run.line});
    if (!g_.options.no_optimizer) asm_printf(g_, "FL:;");
  }

  Generator& g_;
  CurrentFunction& f_;
  FunctionCode& code_;
};

}  // namespace

int generate_function(Generator& g) {
  int tag = FunctionReader(g).run();
  if (tag == tag_byte(Tag::IR_FUNCTION_END)) tag = process_declarations(g, false);
  return tag;
}

}  // namespace codegen
