// A fresh assembler state for one test: default sections, the directive
// keywords, and a pass after the first (so that errors latch).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "assembler/assembler.h"
#include "assembler/emission.h"
#include "assembler/expressions.h"
#include "assembler/lexer.h"
#include "support/options.h"

namespace assembler_test {

using namespace assembler;

class AssemblerTest : public ::testing::Test {
 protected:
  AssemblerTest() {
    support::set_tool_name("ca8");
    reset_sections(a);
    install_keywords(a);
    a.pass = 1;
  }

  // A label at value in a section (the current one when none is given).
  SymbolEntry& label(std::string_view name, std::int32_t value, SectionEntry* section = nullptr) {
    SectionEntry& in = section != nullptr ? *section : *a.sections.current;
    SymbolEntry& symbol = lookup_symbol(a, name);
    symbol.object_flags |= object_flag::DEFINED | (in.attributes & section_attribute::ZPAGE) |
                           (in.attributes & section_attribute::LONG) | (in.attributes & section_attribute::CODE);
    symbol.section = in.number;
    symbol.value = value;
    return symbol;
  }

  SymbolEntry& absolute_symbol(std::string_view name, std::int32_t value) {
    SymbolEntry& symbol = lookup_symbol(a, name);
    symbol.object_flags |= object_flag::DEFINED | object_flag::ABSOLUTE;
    symbol.value = value;
    return symbol;
  }

  // Declared with xref: public, not defined here.
  SymbolEntry& external(std::string_view name) {
    SymbolEntry& symbol = lookup_symbol(a, name);
    symbol.object_flags |= object_flag::PUBLIC;
    return symbol;
  }

  SectionEntry& section_named(std::string_view name) {
    SectionEntry* section = a.sections.find_open(name);
    EXPECT_NE(section, nullptr) << name;
    return *section;
  }

  // Scans text as the current statement (kept alive by the fixture).
  void statement(std::string text) {
    line_ = std::move(text);
    start_statement(a, line_);
  }

  ExpressionValue evaluate(std::string text) {
    statement(std::move(text));
    return parse_expression(a);
  }

  // The latched message, taken ("" when none).
  std::string latched() {
    std::optional<std::string> message = a.diagnostics.take_latched();
    return message ? *message : "";
  }

  Assembler a;

 private:
  std::string line_;
};

}  // namespace assembler_test
