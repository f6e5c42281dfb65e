// Messages of the assembler: the per-line error latch, the two message
// forms (the classic "#error" form and the GNU form of -ge), the error
// output ("+e" file or standard error) and the error count of the operand.
//
// A statement's first error is latched and printed once the statement is
// done; later errors of the same line are dropped. In the first pass errors
// are latched only when the caller forces them. A message line that was
// already printed for the operand is not printed again (passes meet the
// same errors over and over), but every flushed error is counted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "support/error_file.h"

namespace assembler {

struct Assembler;

enum class AsmError : std::uint8_t {
  CantOpen,
  CantCreate,
  BadCommentDelimiter,
  UnknownInstruction,
  MultiplyDefined,
  MissingLabel,
  RelocatableNotAllowed,
  BadRelocatable,
  NotDefined,
  BadSymbolName,
  SyntaxError,
  BadConstant,
  ZeroDivide,
  BadIndexRegister,
  ValueTooLarge,
  MissingOperand,
  BadAddressingMode,
  MissingString,
  BadRegister,
  MissingRegister,
  SectionNotAssigned,
  SectionAlreadyAssigned,
  InvalidBitNumber,
  InvalidBitDefinition,
  InvalidBitAddress,
  TooManySections,
  PathTooLong,
};

// The common messages, in AsmError order. A "%s" or "%.*s" takes the
// message's one argument.
inline constexpr std::array<std::string_view, 27> ASM_ERROR_MESSAGES{{
    "can't open %s",
    "can't create %s",
    "bad comment delimiter",
    "unknown instruction %.*s",
    "symbol %.*s multiply defined",
    "missing label",
    "relocatable expression not allowed",
    "bad relocatable expression",
    "symbol %.*s not defined",
    "bad symbol name: %.*s",
    "syntax error",
    "bad constant",
    "zero divide",
    "bad index register",
    "value too large",
    "missing operand",
    "bad addressing mode",
    "missing string",
    "bad register",
    "missing register",
    "section number not assigned",
    "section number already assigned",
    "invalid bit number",
    "invalid bit definition",
    "invalid bit address",
    "too many sections",
    "path too long: %.*s...",
}};

// Puts the argument in place of the message's "%s" or "%.*s". The argument
// is copied as it is: text from the source never acts as a format.
std::string expand_message(std::string_view message, std::string_view argument);

// The listing's side of messages and code bytes, present only while a pass
// writes the listing.
class ListingSink {
 public:
  virtual ~ListingSink() = default;
  // A byte emitted for the current line (0 for a bss section).
  virtual void code_byte(std::uint8_t byte) = 0;
  // The latched error of the current line, as its message text.
  virtual void error_line(std::string_view message) = 0;
};

class Diagnostics {
 public:
  // The error output: the "+e" file once opened, else standard error.
  support::ErrorFile& output() { return output_; }
  void write(std::string_view text) { output_.write(text); }

  int error_count() const { return error_count_; }
  void count_error() { ++error_count_; }
  // A new operand: no errors, nothing latched or printed yet.
  void begin_operand();

  bool has_latched() const { return latched_.has_value(); }
  const std::optional<std::string>& latched() const { return latched_; }
  // Latches the message unless one is latched.
  void latch(std::string message);
  std::optional<std::string> take_latched();
  // Writes a message line to the error output unless it was written before
  // for this operand. False when it was.
  bool write_once(const std::string& line);

 private:
  support::ErrorFile output_;
  int error_count_ = 0;
  std::optional<std::string> latched_;
  std::unordered_set<std::string> printed_;
};

// Latches an error of the current line (not in the first pass).
void record_line_error(Assembler& assembler, AsmError error, std::string_view argument = {});
void record_line_error(Assembler& assembler, std::string_view message, std::string_view argument = {});
// Latches a text as the message itself (the string of fail).
void record_line_error_text(Assembler& assembler, std::string_view text);
// Latches in the first pass too: the errors that force their way out there.
void force_line_error(Assembler& assembler, AsmError error, std::string_view argument = {});
void force_line_error(Assembler& assembler, std::string_view message, std::string_view argument = {});

// Prints and counts the latched error after a statement, at the current
// message position: into the listing when one is written, and to the error
// output. Dropped without a count while the pass asks for another one.
void flush_line_error(Assembler& assembler);

// The start of a message line for a file and line: "#error <tool>
// <file>:<line>" and a tab, or with -ge "<file>:<line>:1: ".
std::string message_prefix(const Assembler& assembler, std::string_view file, std::int32_t line);
// Prints a message line directly (not latched) and counts the error. These
// lines (undefined symbols after the first pass, too many sections) keep
// the classic form under -ge too.
void report_error_at(Assembler& assembler, std::string_view file, std::int32_t line, std::string_view message);
void report_error_at(Assembler& assembler, std::string_view file, std::int32_t line, AsmError error,
                     std::string_view argument = {});
// On standard error: "#error <tool> <name>:0 ", or with -ge "<name>:1 ",
// before the file-level messages.
void print_file_error_prefix(const Assembler& assembler, std::string_view file_name);
// An output of the operand (object, listing, Verilog file) that could not
// be created or written: the file-level prefix of the operand and "can't
// create %s" on standard error.
void report_cant_create(const Assembler& assembler, std::string_view path);

}  // namespace assembler
