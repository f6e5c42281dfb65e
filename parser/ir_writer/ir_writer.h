// The intermediate-code writer: turns what the parser has built into the
// records of the intermediate-code file (include/ir_format.h). Declarations
// and data items go out while they are parsed, a whole function once its
// body has been parsed and lowered, the constant pool at the end.
//
// Every writer appends to one byte buffer that is drained into the run's
// output; none of them returns an error. Internal inconsistencies are
// reported as errors ("PANIC! ..."), and once any error was reported no
// statement or function record and no constant pool is written, so a file
// of a run with errors never looks like a good one (the run ends with
// status 1 either way).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "include/ir_io.h"
#include "parser/initialisers/data_output.h"
#include "parser/records/records.h"

namespace parser {

struct Parser;

// What write_declaration writes.
enum class DeclarationMode : std::uint16_t {
  reference = 0,     // IR_XREF
  definition = 1,    // IR_XDEF
  function = 0x800,  // IR_FUNCTION_BEGIN
};

// Which positions an IR_POSITION record carries.
enum class PositionMode : std::uint8_t {
  whole = 0,              // start to end
  first_separator = 1,    // first separator to end (a do loop's test)
  before_separator = 2,   // start to first separator (a for loop's initialisation)
  step = 3,               // second separator to end (a for loop's step)
  between_separators = 4, // first to second separator (a for loop's test)
};

// The class of the leaf that write_value_assignment assigns to.
enum class ValueTarget : std::uint8_t {
  result = 1,    // the function's result, before IR_RETURN
  selector = 2,  // the switch value
};

// Below this many cases a dense run of a switch is not worth a table.
inline constexpr std::size_t MIN_CASE_RUN = 10;

// The number of cases from position start of the ascending case values
// that form a dense run of a switch table.
std::size_t dense_case_run(const std::vector<std::int32_t>& values, std::size_t start);

// Labels are 16-bit numbers in the file; the label counter reports those
// beyond it.
using Label = std::uint16_t;

class IrWriter final : public DataOutput {
 public:
  explicit IrWriter(Parser& parser) : parser_(parser) {}
  IrWriter(const IrWriter&) = delete;
  IrWriter& operator=(const IrWriter&) = delete;

  // Header, files, lines, sections ------------------------------------------
  // A counted string without its double quotes; nothing: a single 0. A text
  // that does not fit the length byte is cut to fit.
  void write_counted_string(std::optional<std::string_view> text);
  void write_option_strings();
  void write_ir_header();
  // IR_FILE when the file is not null and is not the one written last.
  void write_file_record(const SourceFile* file);
  void write_line_record(long line);
  // IR_FILE of the current source file, then IR_LINE.
  void write_file_and_line(long line);
  // Announces every user space modifier not yet announced, oldest first.
  void write_space_declarations() override;
  void write_section_record(long line, std::uint16_t word, std::optional<std::string_view> name);
  void write_asm_text(std::string_view text);

  // Data -------------------------------------------------------------------
  // DataOutput: data definitions, also for the initialisers and the
  // lowering of function bodies.
  void write_data_head(const Symbol& symbol) override;
  void write_int_item(unsigned size, std::int32_t value) override;
  void write_float_item(unsigned size, double value) override;
  // The value a pool constant of the given size is written with.
  static double pool_item_value(unsigned size, double value);
  void write_zero_fill(std::uint32_t count) override;
  void write_data_end() override;
  void write_string_data(std::string_view bytes) override;
  // An address constant of 1, 2 or 3 bytes.
  void write_address_constant(const ExprNode& expression, unsigned size) override;
  // IR_POOL_LABEL alone (alignment 0): a floating constant's label defined
  // at a const object's own address.
  void write_pool_label(std::uint32_t label) override;
  // Every pool entry that has a label and a form not yet written.
  void flush_constant_pool();
  // The entry's pool label, drawn when it has none yet (four labels at once
  // for a floating entry, one per form).
  Label pool_label(LiteralEntry& entry);

  // Names, declarations, types -----------------------------------------------
  void write_name_ref(const Symbol& symbol);
  // Whether anything written so far names the symbol.
  bool names(const Symbol& symbol) const { return named_.count(&symbol) != 0; }
  void write_declaration(const Symbol& symbol, DeclarationMode mode);
  // IR_XREF of an external, once per name for the unit: a local extern and
  // the file-scope declaration of the same name share one record.
  void write_external_reference(const Symbol& symbol) override;
  void write_type(const Type* type, std::uint16_t space_word);
  // The descriptor of a type; an unknown kind is reported and gives char.
  ir::TypeDescriptor type_descriptor(const Type* type, std::uint16_t space_word);

  // Expressions --------------------------------------------------------------
  // unused: the value of the tree is not needed.
  void write_expression(ExprNode* tree, bool unused);
  void write_expression_statement(ExprNode* tree);
  void write_inline_prefix(ExprNode* prefix);
  // Jumps to the label when the test is false (when_false) or true.
  void write_condition(ExprNode* tree, Label label, bool when_false);
  void write_value_assignment(ExprNode* tree, ValueTarget target);
  void write_call_target(ExprNode* callee);
  // Whether the call is an _asm call; unless check_only it is also written
  // (the record, its type, the callee and the text; the further arguments
  // are the caller's).
  bool write_asm_call(ExprNode* call, bool check_only);

  // Statements and functions ---------------------------------------------------
  // IR_JUMP to the first label when it is not 0, then IR_LABEL of the second
  // when it is not 0.
  void write_jump_and_label(Label jump, Label label, long line, bool loop_mark);
  void write_position_record(const StmtNode& statement, PositionMode mode);
  void write_statement(StmtNode* statement, Label continue_label, Label break_label);
  // The case table of a switch; true when the end label must be defined
  // (there is no default).
  bool write_switch_table(Label table_label, Label end_label, const Symbol* cases, unsigned selector_size);
  // lowest_local: the lowest frame offset of the function's automatic
  // locals (0 without any).
  void write_function(Symbol& function, StmtNode* body, long declaration_line, long brace_line,
                      std::uint32_t parameter_size, std::int32_t lowest_local);
  // The scope number of located objects declared in the function being
  // written: 2 for the first function, growing by 2 after each.
  std::uint16_t function_scope() const { return function_scope_; }

  // Debug information -----------------------------------------------------------
  // A fresh label of the parser's numbering.
  Label draw_label() { return new_label(); }
  // IR_DEBUG_FILE or IR_DEBUG_STATIC_NAME with the name.
  void write_debug_header(ir::Tag tag, std::string_view name);
  void write_debug_label(Label label);
  // A 4-byte reference to the label; 0: the null reference.
  void write_debug_label_ref(Label label);
  // A 4-byte reference to the object or function.
  void write_debug_symbol_ref(const Symbol& symbol);
  // A 4-byte reference into the static frame of the @nostack function being
  // written.
  void write_debug_variable_address(std::int32_t offset);
  // IR_DEBUG_STRING.
  void write_debug_string(std::string_view text);

  // The output ---------------------------------------------------------------
  // Drains the gathered bytes into the run's output.
  void flush();
  // The bytes not yet drained (tests).
  const std::vector<std::uint8_t>& pending_bytes() const { return out_.bytes(); }

 private:
  bool errors_reported() const;
  Label new_label();
  void name_ref(ir::NameRef ref);
  // The name and offset of a leaf or address constant of the symbol.
  void write_symbol_place(const Symbol& symbol, std::int32_t offset);
  void write_leaf(const ExprNode& leaf);
  void write_call(ExprNode* call, bool unused);
  bool write_self_assignment(ExprNode* assignment);
  void write_arguments(ExprNode* arguments, const Type* function);
  void write_position(const StmtNode& statement, PositionMode mode);
  void write_do(StmtNode* statement);
  void write_for(StmtNode* statement);
  void write_while(StmtNode* statement);
  void write_if(StmtNode* statement, Label continue_label, Label break_label);
  void write_switch(StmtNode* statement, Label continue_label);
  void maybe_flush();

  Parser& parser_;
  ir::ByteWriter out_;
  const SourceFile* last_file_ = nullptr;
  std::uint16_t function_scope_ = 2;
  // The result type of the function being written.
  const Type* current_return_type_ = nullptr;
  // A @nostack function being written: its static frame, its label when
  // static (else 0) and its space word.
  std::string static_frame_name_;
  Label static_frame_label_ = 0;
  std::uint16_t static_frame_space_ = 0;
  // Names that have their IR_XREF.
  std::unordered_set<const InternedName*> referenced_;
  // The symbols whose names the output refers to so far.
  std::unordered_set<const Symbol*> named_;
};

}  // namespace parser
