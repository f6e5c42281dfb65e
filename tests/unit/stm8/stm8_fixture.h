// An assembler with the STM8 target installed, and two ways to drive the
// encoder without the statement level: one instruction at a time in a pass
// after the first, or a small program over passes until no label moves.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assembler/assembler.h"
#include "assembler/emission.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"
#include "assembler/object_writer.h"
#include "assembler/statements.h"
#include "assembler/target.h"
#include "support/options.h"

namespace stm8_test {

using namespace assembler;

inline std::string hex(const std::vector<std::uint8_t>& bytes, std::size_t from = 0) {
  std::string text;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
    if (!text.empty()) text += ' ';
    text += buffer;
  }
  return text;
}

class Stm8Test : public ::testing::Test {
 protected:
  Stm8Test() {
    support::set_tool_name("ca8");
    reset_sections(a);
    install_keywords(a);
    stm8_init(a);
    a.pass = 1;
    a.position.file = a.file_names.intern("t.s");
  }

  // Encodes one instruction in the current section and returns its bytes.
  // What the statement leaves unread is "bad comment delimiter", as in a
  // real statement.
  std::string encode(const std::string& line) {
    std::vector<std::uint8_t>& data = a.sections.current->data;
    std::size_t before = data.size();
    statement(line);
    return hex(data, before);
  }

  // Declared with xref: public, not defined here.
  SymbolEntry& external(std::string_view name) {
    SymbolEntry& symbol = lookup_symbol(a, name);
    symbol.object_flags |= object_flag::PUBLIC;
    return symbol;
  }

  // The latched message of the last statement, taken ("" when none).
  std::string latched() {
    std::optional<std::string> message = a.diagnostics.take_latched();
    return message ? *message : "";
  }

  // Assembles a program over passes: pass 0, the numbering, then passes
  // until no label moves. Lines are "name:" labels (defined as the statement
  // level defines them), instructions, and the directives ds, switch, scross
  // and .scheck. Returns the messages as
  // "line: message"; the sections keep the last pass's contents.
  std::vector<std::string> run(const std::vector<std::string>& program, int pass_limit = 200) {
    std::vector<std::string> messages;
    for (a.pass = 0; a.pass < pass_limit; ++a.pass) {
      a.another_pass = false;
      a.global_line = 0;
      reset_sections_for_pass(a);
      stm8_pass_hook(a);
      for (std::size_t i = 0; i < program.size(); ++i) {
        a.position.line = static_cast<std::int32_t>(i + 1);
        ++a.global_line;
        statement(program[i]);
        std::optional<std::string> message = a.diagnostics.take_latched();
        if (message && !a.another_pass) {
          messages.push_back(std::to_string(i + 1) + ": " + *message);
          a.diagnostics.count_error();
        }
      }
      if (a.pass == 0) number_symbols(a);
      if (a.pass > 0 && !a.another_pass) break;
    }
    passes = a.pass + 1;
    return messages;
  }

  std::string text() { return hex(a.sections.text->data); }
  std::string relocations() { return hex(a.sections.text->relocations); }

  Assembler a;
  int passes = 0;

 private:
  void statement(const std::string& line) {
    line_ = line;
    start_statement(a, line_);
    skip_blanks(a);
    std::string_view name = scan_identifier(a);
    skip_blanks(a);
    if (current_char(a) == ':') {
      define_label(a, name, false);
      return;
    }
    KeywordEntry* keyword = find_keyword(a, name);
    ASSERT_NE(keyword, nullptr) << line;
    if (keyword->has(keyword_flag::INSTRUCTION)) {
      encode_instruction(a, keyword->first_row);
    } else if (keyword->directive == Directive::Ds) {
      emit_fill(a, parse_expression(a).value, 0);
    } else if (keyword->directive == Directive::Switch) {
      directive_switch(a, keyword->value);
    } else if (keyword->directive == Directive::Scross) {
      directive_scross(a);
    } else if (keyword->directive == Directive::Scheck) {
      directive_scheck(a);
    } else {
      FAIL() << "not in the test's language: " << line;
    }
    if (asm_next_token(a).code != TokenCode::End) record_line_error(a, AsmError::BadCommentDelimiter);
  }

  std::string line_;
};

}  // namespace stm8_test
