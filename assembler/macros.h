// Macros and repeat blocks: recording bodies, splitting call arguments,
// and expanding body lines with the backslash escapes.
//
//   \@  "." and the expansion number       \#  the argument count
//   \0  the size suffix of the call         \*  all arguments joined by ","
//   \1..\9, \A..\Z  arguments 1 to 35       \\  nothing (see below)
//   with named parameters: \name or \(name) instead of the positional forms
//
// A macro body is recorded in the first pass only; later passes skip its
// lines. A repeat body is recorded in every pass and expanded right after
// its endr. "\\" in a line lets its keyword reach the directive or mnemonic
// that a macro of the same name shadows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace assembler {

struct Assembler;
struct KeywordEntry;

// Argument slots of an expansion; more than 62 commas is "too many
// arguments".
inline constexpr std::size_t MACRO_ARGUMENT_LIMIT = 64;
inline constexpr std::size_t MACRO_COMMA_LIMIT = 62;
// Quoted strings that follow one another start arguments up to this one.
inline constexpr std::size_t QUOTED_ARGUMENT_LIMIT = 34;
// An expanded line keeps at most this many characters before its newline;
// a longer one is "line too long" and is cut.
inline constexpr std::size_t EXPANDED_LINE_LIMIT = 240;

struct MacroDefinition {
  std::vector<std::string> lines;       // each with its newline
  bool named = false;                   // the parameters below replace \1...
  std::vector<std::string> parameters;  // named parameters, in order
};

struct MacroExpansion {
  int number = 0;  // for \@
  std::shared_ptr<const MacroDefinition> body;
  bool repeat = false;
  std::size_t next_line = 0;
  // A counted repeat: the rounds after the current one.
  std::int64_t rounds_left = 0;
  // A list repeat: its items; the current one is argument 1.
  bool list = false;
  std::vector<std::string> items;
  std::size_t item = 0;
  std::size_t conditional_depth = 0;  // at the start of the expansion
  std::vector<std::string> arguments;
  std::string suffix;        // the size suffix of the call, for \0
  bool restores_mlist = false;
  bool saved_mlist = false;
  bool ending = false;       // mexit or rexit: ends after the current line
};

enum class Recording : std::uint8_t { None, Macro, Repeat };

// Where body lines go while a macro or repeat body is recorded.
struct MacroRecorder {
  Recording kind = Recording::None;
  // The body being filled; none while a later pass skips a macro body.
  std::shared_ptr<MacroDefinition> body;
  std::string name;      // the macro's name, installed at its endm
  int macro_depth = 0;   // macro directives nested in a macro body
  int repeat_depth = 0;  // repeat and irp directives nested in a repeat body
  // The repeat waiting for its endr.
  bool list_repeat = false;
  std::int64_t count = 0;
  std::vector<std::string> items;
};

struct MacroState {
  MacroRecorder recorder;
  int expansion_counter = 0;  // numbers the expansions of a pass
};

// Per pass: nothing recorded, expansions numbered from 1 again.
void reset_macro_state(Assembler& assembler);
bool recording_body(const Assembler& assembler);
// A line while a body is recorded; keyword is the line's keyword if any.
void record_body_line(Assembler& assembler, const KeywordEntry* keyword, std::string_view line);
// At the end of a pass: a body still open is "unclosed macro" or "unclosed
// repeat".
void check_unclosed_body(Assembler& assembler);

// Splits the text after a macro's keyword and makes the expansion current.
void invoke_macro(Assembler& assembler, const KeywordEntry& keyword, std::string_view suffix,
                  std::string_view text);
// Starts an expansion of a body with the given arguments and the size
// suffix of the call (a macro call, the debug header of -x).
void start_macro_expansion(Assembler& assembler, std::shared_ptr<const MacroDefinition> body,
                           std::vector<std::string> arguments, std::string_view suffix = {});
// The next line of an expansion (the next round of a repeat when a round
// ends); false when the expansion has ended.
bool expand_macro_line(Assembler& assembler, MacroExpansion& expansion, std::string& line);
// What ends with an expansion: its conditionals and its mlist switch.
void end_expansion(Assembler& assembler, MacroExpansion& expansion);

// The arguments of a call as the splitting rules cut them.
std::vector<std::string> split_macro_arguments(Assembler& assembler, std::string_view text);

// Directives.
void directive_macro(Assembler& assembler, std::string_view label);
void directive_repeat(Assembler& assembler, std::uint8_t value);
void directive_mexit(Assembler& assembler);
void directive_rexit(Assembler& assembler);

}  // namespace assembler
