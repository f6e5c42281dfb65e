// The run state of cg8: one Generator for the run, passed by reference to
// every stage. It owns the options, the run-wide state, the messages, the
// output formatter and buffer, the sections, the external lists, the type
// tables, the intermediate-code input and the reader's state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codegen/function/code_buffer.h"
#include "codegen/options.h"
#include "codegen/output/external_lists.h"
#include "codegen/output/formatter.h"
#include "codegen/output/sections.h"
#include "codegen/reader/declarations.h"
#include "codegen/reader/ir_input.h"
#include "codegen/reader/space_modifiers.h"
#include "codegen/symbol_flags.h"
#include "codegen/tables/type_tables.h"
#include "codegen/trees/tree_node.h"
#include "support/error_file.h"

namespace codegen {

// Which page-zero pseudo registers the output used; each gets an "xref.b"
// line at the end.
inline constexpr unsigned PSEUDO_C_LREG = 0x1;
inline constexpr unsigned PSEUDO_C_X = 0x4;
inline constexpr unsigned PSEUDO_C_Y = 0x8;

struct RunState {
  bool error_flag = false;             // set by every report_error; decides the status
  int debug_level = 0;                 // 0 none, 1 line information, 2 also data information
  bool char_args_not_widened = false;  // header bit: a one-byte first argument arrives in A
  std::uint16_t line = 0;              // current source line, shown in messages
  std::string file_name;               // current source file with one leading blank
  std::string function_name;           // internal name text of the function being generated
  std::string plain_name;              // the same without prefix, far mark and sigil
  bool in_function_body = false;       // while a function's statements are read
  bool scross_off = false;             // the last scross line written was "off"
  unsigned pseudo_registers_used = 0;  // PSEUDO_* bits
  std::uint16_t builtins_used = 0;     // builtins compiled as ordinary calls (BuiltinBit)
};

// A jump or label definition inside the in-line code of one condition's
// value, recorded so that jumps whose label lies close ahead can be
// shortened once the code is complete (selection/conditions.h).
struct LocalJump {
  std::uint32_t position = 0;  // where the jump's mnemonic begins in the code buffer
  std::uint32_t size = 0;      // the size estimate after the jump, or at the label
  std::uint16_t label = 0;
  std::uint16_t kind = 0;      // LOCAL_JUMP_*, or the short condition's position 1 to 10
};

// The state of the function being generated, reset at each function's start.
// The fields the reader fills are here; the code buffer, blocks and frame
// state join them with the function backbone.
struct CurrentFunction {
  SymbolFlags flags = 0;                 // from the function's space word
  std::uint32_t struct_result_size = 0;  // above 2: the caller passes a hidden result pointer
  std::int32_t frame_low = 0;            // lowest local offset seen
  std::int32_t temp_offset = 0;          // where stack temporaries start
  std::int32_t first_arg_class = 0;      // 0 stack, 1 A, 2 X, 3 X with c_x
  std::int32_t first_arg_class_read = 0; // the same as read from the input
  std::uint32_t arg_size = 0;            // bytes of arguments on the stack
  std::uint16_t gen_flags = 0;
  std::uint16_t result_registers = 0;
  bool nostack = false;
  std::string static_frame_name;         // internal name and "$L" with nostack
  std::uint16_t label_count = 0;
  std::uint16_t skip_depth = 0;
  std::uint16_t first_line = 0;          // IR_LINE_RANGE: where the declaration begins
  std::uint16_t brace_line = 0;          // IR_LINE_RANGE: the opening brace
  // The registers a statement may use, and those no template has used as
  // scratch since the set was last reset (so the first argument may still
  // be in its register). Both are all registers at the function's start
  // and after IR_REGISTER_RESET.
  RegisterSet statement_registers = SET_ALL_REGISTERS;
  RegisterSet intact_registers = SET_ALL_REGISTERS;
  std::int32_t push_depth = 0;           // bytes pushed since the statement began
  std::int32_t frame_overflow = 0;       // 0, or the temporary offset below -256 a statement reached
  std::uint32_t code_size = 0;           // size estimate of the current code fragment in bytes
  RegisterSet extension_use = 0;         // extension bytes used: SET_X for c_x, SET_Y for c_y
  RegisterSet prefer_y = 0;              // SET_Y: choose_register takes Y before X
  // The type read or written through the pointer being generated for an
  // indirection (0 outside one): how the pointer is best left depends on it.
  TypeWord indirection_type = 0;
  // Registers a destination's address is held in while its new value is
  // computed from a copy of it: loading the copy must not give them free.
  RegisterSet reserved = 0;
  std::uint32_t relation_need = 0;       // condition flags the current compare must leave valid
  std::uint32_t callee_depth = 0;        // above 0 while a call's callee expression is generated
  // The jumps and labels of the condition whose value is being generated,
  // oldest first, and whether the condition's jumps are being recorded.
  std::vector<LocalJump> local_jumps;
  bool recording_jumps = false;
};

// GenFlags: what the function's code used, for the frame code.
inline constexpr std::uint16_t GEN_C_X = 0x1;             // c_x used (two bytes)
inline constexpr std::uint16_t GEN_C_X_EXTENSION = 0x2;   // c_x with its third byte
inline constexpr std::uint16_t GEN_C_Y = 0x4;
inline constexpr std::uint16_t GEN_C_Y_EXTENSION = 0x8;
inline constexpr std::uint16_t GEN_CALLS = 0x10;          // the function makes calls
inline constexpr std::uint16_t GEN_ARG_IN_FRAME = 0x20;   // the first argument is stored into the frame
inline constexpr std::uint16_t GEN_FRAME_USED = 0x40;     // locals or stack temporaries are addressed
inline constexpr std::uint16_t GEN_ARG_IN_REGISTER = 0x80;  // the first argument is used from its register
inline constexpr std::uint16_t GEN_CONST_CASE_TABLE = 0x100;  // a case table lies in the constant section
inline constexpr std::uint16_t GEN_DIVIDES = 0x200;

// The label numbers of cg8: even, from 2 on, so that they never meet the
// parser's odd ones. The counter is 16 bits in the output's label texts.
struct LabelCounter {
  std::uint32_t last = 0;
};

class Generator {
 public:
  Options options;
  RunState run;
  CurrentFunction function;
  support::ErrorFile error_file;
  std::string input_name;  // the operand, as given
  FormatterState formatter;
  OutputBuffer output;
  SectionTable sections;
  ExternalLists externals;
  LabelCounter labels;
  TypeTables types;
  std::unique_ptr<IrInput> input;
  SpaceModifierState space_modifiers;
  DeclarationState declarations;
  TreeArena trees;  // the nodes of the statement being generated
  // Moves nest through assignments; this many more levels are allowed. It
  // is back at its full value whenever no move is in progress.
  int move_budget = 10;
  FunctionCode code;  // the function being generated: its text, blocks and nodes
};

// Writes one message line and sets error_flag. The message and its argument
// are printed without change; texts from the intermediate code go in as the
// argument (an internal name text through display_text).
void report_error(Generator& g, std::string_view message, std::string_view argument = {});
// Reports "PANIC! " and text, closes the error file and ends the run with
// status 1; the output is not kept.
[[noreturn]] void internal_error(Generator& g, std::string_view text);
// Reports message and ends the run with status 1 as internal_error does.
[[noreturn]] void fatal_error(Generator& g, std::string_view message, std::string_view argument = {});

// A new label number; past the last even 16-bit number the run ends with an
// error instead of reusing numbers.
std::uint16_t new_label(Generator& g);

}  // namespace codegen
