/*
 * Walks the block list in order and writes each reachable block as assembler text through the
 * formatter. A node first gives its listing record, then, depending on its kind, stored text, a
 * label, a branch, a switch call or the epilogue. The reachable marks, addresses and epilogue text
 * must be in place before this runs. The current file name in the declarations is shared state
 * that changes along the way and is put back at the end.
 */
#include <string>
#include <utility>

#include "codegen/function/branch_layout.h"
#include "codegen/function/code_buffer.h"
#include "codegen/generator.h"
#include "codegen/output/external_lists.h"
#include "codegen/output/formatter.h"
#include "codegen/reader/declarations.h"

namespace codegen {

namespace {

class Printer {
 public:
  explicit Printer(Generator& g) : g_(g), code_(g.code) {}

  void run() {
    // Listing records switch to each node's file; the input's current file
    // is what it was once the function is written.
    DeclarationState& d = g_.declarations;
    std::string file = d.file_name;
    std::string directory = d.directory;
    for (BlockId b = code_.first_block; b != NO_BLOCK; b = block(b).next) {
      if ((block(b).flags & BLOCK_REACHABLE) == 0) continue;
      label(b);
      for (NodeId n = block(b).first; n != NO_NODE; n = node(n).next) print_node(n);
    }
    d.file_name = std::move(file);
    d.directory = std::move(directory);
  }

 private:
  LabelBlock& block(BlockId id) { return code_.blocks[static_cast<std::size_t>(id)]; }
  CodeNode& node(NodeId id) { return code_.nodes[static_cast<std::size_t>(id)]; }
  bool with_debug() const { return g_.run.debug_level != 0; }

  // Also called for the target of a placed block node or a return, so a label can come out in the
  // middle of another block's list.
  void label(BlockId id) {
    const LabelBlock& b = block(id);
    if (b.refs == 0) return;
    if (g_.options.verbose) asm_printf(g_, "%n:  / line %i, offset %i;", {b.label, b.line, b.address});
    else asm_printf(g_, "%n:;", {b.label});
  }

  void text(std::uint32_t position) {
    // Position 0 must be skipped here, as code_text_at treats it as an internal error.
    if (position != 0) asm_printf(g_, code_text_at(g_, position));
  }
  // On nodes that aren't plain code the text is line records, which new_code_node attaches only
  // when debugging is on.
  void pending_text(const CodeNode& c) {
    if (with_debug()) text(c.code_position);
  }

  // The listing record of a node's lines, in the node's source file.
  void source_record(const CodeNode& c) {
    if (c.line == 0) return;
    DeclarationState& d = g_.declarations;
    // A node without a file keeps whichever file is current.
    if (c.file >= 0) {
      auto i = static_cast<std::size_t>(c.file);
      if (code_.files[i] != d.file_name || code_.directories[i] != d.directory) {
        d.file_name = code_.files[i];
        d.directory = code_.directories[i];
      }
    }
    emit_source_lines(g_, c.line, c.end_line > c.line ? c.end_line : c.line);
  }

  void print_node(NodeId n) {
    const CodeNode& c = node(n);
    source_record(c);
    switch (c.kind) {
      case NODE_CODE: text(c.code_position); return;
      // The branch is gone, but its line records still have to be written.
      case NODE_DELETED: pending_text(c); return;
      case NODE_PLACED_BLOCK: label(c.target); return;
      case NODE_RETURN: print_return(c); return;
      case NODE_SWITCH_LONG: print_long_switch(c); return;
      // Writes just the target's label and ends the line, with no mnemonic from the branch kind
      // table.
      case NODE_TEXT_BRANCH:
        asm_printf(g_, "%n;", {block(c.target).label});
        return;
      default: print_branch(c); return;
    }
  }

  void print_return(const CodeNode& c) {
    // The label comes first, so that a jump to a merged return also runs whatever is written below
    // for it.
    if (c.target != NO_BLOCK) label(c.target);
    pending_text(c);
    if (g_.run.debug_level == 1 && g_.options.line_information == 0)
      asm_printf(g_, "%Q\"%p:%u\";", {code_.debug_name, returns_++});
    if (!g_.options.no_optimizer) {
      if (const char* hint = result_hint(g_.function.result_registers)) asm_printf(g_, " %p;", {hint});
    }
    asm_printf(g_, code_.epilogue);
  }

  // The optimizer's hint that A or X carries the result into the return.
  static const char* result_hint(std::uint16_t result_type) {
    switch (result_type) {
      case TYPE_CHAR:
      case TYPE_UCHAR:
      case TYPE_BIT: return "noa";
      case TYPE_INT:
      case TYPE_UINT:
      case TYPE_BITS16:
      case TYPE_FAR_POINTER: return "nox";
      default: return nullptr;
    }
  }

  void print_long_switch(const CodeNode& c) {
    pending_text(c);
    note_runtime_routine(g_, "jltab");
    g_.run.pseudo_registers_used |= PSEUDO_C_X;
    // The first inserted piece completes the mnemonic and starts the routine's name: "callf
    // d~jltab" with the far library, otherwise "call c~jltab".
    asm_printf(g_, " ldw x,#%n; call%p~%p;", {c.switch_label, g_.options.far_library ? "f d" : " c", "jltab"});
  }

  void print_branch(const CodeNode& c) {
    pending_text(c);
    const BranchKind* row = branch_kind(c.kind);
    if (row == nullptr) internal_error(g_, "BAD NODE");
    std::uint16_t target = block(c.target).label;
    // Short kinds are written as they stand in either mode, and long ones too when the optimizer
    // will run.
    if (!row->long_form || !g_.options.no_optimizer) {
      asm_printf(g_, " %p %n;", {row->mnemonic, target});
      return;
    }
    // Without the optimizer nothing else widens a branch: a jump is written
    // "jp" or "jpf", a conditional branch the opposite short branch over one.
    const char* jump = g_.run.scross_off ? " jp" : " jpf";
    if (is_unconditional_jump(c.kind)) {
      asm_printf(g_, "%p %n;", {jump, target});
      return;
    }
    // Only the mnemonic comes from the opposite kind. The label is still the original target,
    // because the jump taken when the opposite branch fails goes there.
    const BranchKind* opposite = branch_kind(row->short_opposite);
    asm_printf(g_, " %p\x05 %n;", {opposite->mnemonic, target});
  }

  Generator& g_;
  FunctionCode& code_;
  // Numbers the debug records of returns in printing order: 0, 1 and so on, from 0 again for each
  // function because each gets a new Printer.
  unsigned returns_ = 0;
};

}  // namespace

void print_function_code(Generator& g) { Printer(g).run(); }

}  // namespace codegen
