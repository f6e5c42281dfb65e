// The record primitives of the debug information: labels, references to
// labels, objects and a @nostack function's static frame, names, and the
// two headers. What they describe is the debug writer's business.
#include "parser/ir_writer/ir_writer.h"
#include "parser/parser.h"

namespace parser {

void IrWriter::write_debug_header(ir::Tag tag, std::string_view name) {
  out_.tag(tag);
  out_.u8(0);
  name_ref(ir::NameRef::plain(name));
}

void IrWriter::write_debug_label(Label label) {
  out_.tag(ir::Tag::IR_DEBUG_LABEL);
  out_.u8(0);
  name_ref(ir::NameRef::label(label));
}

void IrWriter::write_debug_label_ref(Label label) {
  out_.tag(ir::Tag::IR_ADDR_FAR);
  name_ref(ir::NameRef::label(label));
  out_.u32(0);
}

void IrWriter::write_debug_symbol_ref(const Symbol& symbol) {
  out_.tag(ir::Tag::IR_ADDR_FAR);
  write_symbol_place(symbol, 0);
}

void IrWriter::write_debug_variable_address(std::int32_t offset) {
  out_.tag(ir::Tag::IR_ADDR_FAR);
  const bool far = (static_frame_space_ & space::MEMORY) == space::FAR;
  name_ref(ir::NameRef::symbol(static_frame_name_,
                               static_cast<std::uint8_t>(ir::IR_NAME_SYMBOL | ir::IR_NAME_OBJECT |
                                                         (far ? ir::IR_NAME_FAR : 0)),
                               static_frame_label_));
  out_.i32(offset);
}

void IrWriter::write_debug_string(std::string_view text) {
  if (text.size() > ir::IR_TEXT_MAX) {
    parser_.diagnostics.report("name too long");
    text = text.substr(0, ir::IR_TEXT_MAX);
  }
  out_.tag(ir::Tag::IR_DEBUG_STRING);
  [[maybe_unused]] const bool written = out_.chunk(text);
}

}  // namespace parser
