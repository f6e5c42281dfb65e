/*
 * Collects, formats and writes error messages. A statement's error is first latched, and
 * flush_line_error later adds the position, writes it and counts it. The record functions are
 * ignored in the first pass, while the force functions latch in every pass. report_error_at
 * bypasses the latch and writes at once, and the last two functions go straight to stderr without
 * counting.
 */
#include "assembler/diagnostics.h"

#include "assembler/assembler.h"
#include "platform/platform.h"
#include "support/options.h"

namespace assembler {

// Only the first placeholder is replaced and the rest is copied as it stands, so a percent sign in
// the argument is never expanded: "bad %s" with "x" gives "bad x". Without a placeholder the
// argument is dropped.
std::string expand_message(std::string_view message, std::string_view argument) {
  std::string text;
  text.reserve(message.size() + argument.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message.substr(i, 4) == "%.*s") {
      text += argument;
      text += message.substr(i + 4);
      return text;
    }
    if (message.substr(i, 2) == "%s") {
      text += argument;
      text += message.substr(i + 2);
      return text;
    }
    text += message[i];
  }
  return text;
}

void Diagnostics::begin_operand() {
  error_count_ = 0;
  latched_.reset();
  printed_.clear();
}

void Diagnostics::latch(std::string message) {
  // The first message wins until it is taken, so follow-on errors do not replace the cause.
  if (!latched_) latched_ = std::move(message);
}

std::optional<std::string> Diagnostics::take_latched() {
  std::optional<std::string> message = std::move(latched_);
  // A moved-from optional still holds a value, so without the reset latch() would refuse every
  // later message.
  latched_.reset();
  return message;
}

bool Diagnostics::write_once(const std::string& line) {
  // The whole line is the key, position included, so the same message at another line is still
  // written.
  if (!printed_.insert(line).second) return false;
  output_.write(line);
  return true;
}

namespace {

void latch(Assembler& assembler, std::string message, bool forced) {
  if (assembler.pass == 0 && !forced) return;
  assembler.diagnostics.latch(std::move(message));
}

// The enum value is the index into the table, so the two must keep the same order.
std::string_view text_of(AsmError error) { return ASM_ERROR_MESSAGES[static_cast<std::size_t>(error)]; }

}  // namespace

void record_line_error(Assembler& assembler, AsmError error, std::string_view argument) {
  latch(assembler, expand_message(text_of(error), argument), false);
}

void record_line_error(Assembler& assembler, std::string_view message, std::string_view argument) {
  latch(assembler, expand_message(message, argument), false);
}

void record_line_error_text(Assembler& assembler, std::string_view text) {
  latch(assembler, std::string(text), false);
}

void force_line_error(Assembler& assembler, AsmError error, std::string_view argument) {
  latch(assembler, expand_message(text_of(error), argument), true);
}

void force_line_error(Assembler& assembler, std::string_view message, std::string_view argument) {
  latch(assembler, expand_message(message, argument), true);
}

namespace {

std::string classic_message_prefix(std::string_view file, std::int32_t line) {
  std::string prefix = "#error ";
  prefix += support::tool_name();
  prefix += ' ';
  prefix += file;
  prefix += ':';
  prefix += std::to_string(line);
  prefix += '\t';
  return prefix;
}

}  // namespace

std::string message_prefix(const Assembler& assembler, std::string_view file, std::int32_t line) {
  if (!assembler.options.gnu_messages) return classic_message_prefix(file, line);
  std::string prefix(file);
  prefix += ':';
  prefix += std::to_string(line);
  prefix += ":1: ";
  return prefix;
}

void flush_line_error(Assembler& assembler) {
  std::optional<std::string> message = assembler.diagnostics.take_latched();
  // The message has already left the latch, so one dropped because another pass follows cannot
  // block the next statement's error.
  if (!message || assembler.another_pass) return;
  if (assembler.listing != nullptr) assembler.listing->error_line(*message);
  std::string line = message_prefix(assembler, assembler.file_names.name(assembler.position.file),
                                    assembler.position.line);
  line += *message;
  line += '\n';
  assembler.diagnostics.write_once(line);
  // Counts the error even when write_once found the line already printed.
  assembler.diagnostics.count_error();
}

// Uses the classic prefix whatever the message option says, and neither the pass nor earlier
// output holds the message back.
void report_error_at(Assembler& assembler, std::string_view file, std::int32_t line, std::string_view message) {
  std::string text = classic_message_prefix(file, line);
  text += message;
  text += '\n';
  assembler.diagnostics.write(text);
  assembler.diagnostics.count_error();
}

void report_error_at(Assembler& assembler, std::string_view file, std::int32_t line, AsmError error,
                     std::string_view argument) {
  report_error_at(assembler, file, line, expand_message(text_of(error), argument));
}

// Writes only the start of a line; the caller must add the message and the newline.
void print_file_error_prefix(const Assembler& assembler, std::string_view file_name) {
  std::string prefix;
  if (assembler.options.gnu_messages) {
    prefix += file_name;
    prefix += ":1 ";
  } else {
    prefix = "#error ";
    prefix += support::tool_name();
    prefix += ' ';
    prefix += file_name;
    prefix += ":0 ";
  }
  platform::write_stderr(prefix);
}

void report_cant_create(const Assembler& assembler, std::string_view path) {
  print_file_error_prefix(assembler, assembler.source_name);
  platform::write_stderr(expand_message(text_of(AsmError::CantCreate), path) + "\n");
}

}  // namespace assembler
