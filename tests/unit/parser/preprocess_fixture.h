// A parser whose preprocessor the tests drive line by line: options as on
// the command line, a source in the scratch directory, and the lines the
// parser would see, written back as text.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parser/parser.h"
#include "scratch.h"
#include "support/fatal.h"
#include "support/options.h"

namespace parser_test {

class PreprocessFixture : public testing::Test {
 protected:
  void SetUp() override { support::set_tool_name("cp8"); }

  // A fresh parser with the options settled and m.c, holding the text, as
  // its source. Hooks set on the parser before stay.
  void start(const std::string& text, const std::vector<std::string>& options = {}) {
    auto fresh = std::make_unique<parser::Parser>();
    if (enumeration_hook_) fresh->preprocessor.enumeration_value = enumeration_hook_;
    if (pragmas_hook_ != nullptr) fresh->preprocessor.placement_pragmas = pragmas_hook_;
    parser_ = std::move(fresh);
    parser::ParserOptions& o = parser_->options;
    std::vector<std::string> arguments = options;
    arguments.emplace_back("m.c");
    parser::parse_parser_options(o, "cp8", arguments);
    parser::settle_options(o);
    parser_->diagnostics.configure(o.gnu_messages != 0, o.warning_level, "m.c");
    parser_->input.enter_file(parser::InputStream::open(scratch_.write("m.c", text)), "m.c");
  }

  // Every line the parser would see, each as its tokens with their blank
  // texts (the first token's blank left out), lines joined by "|".
  std::string lines() {
    std::string text;
    while (std::optional<parser::TokenList> line = parser_->preprocessor.next_line()) {
      if (!text.empty()) text += '|';
      for (auto it = line->begin(); it != line->end(); ++it) {
        if (it->is_line_end()) break;
        if (it != line->begin()) text += it->blank;
        text += it->text;
      }
    }
    return text;
  }

  // Runs the body and returns what it wrote on standard error.
  template <typename Body>
  std::string messages(Body body) {
    testing::internal::CaptureStderr();
    try {
      body();
    } catch (const support::FatalError&) {
    }
    return testing::internal::GetCapturedStderr();
  }

  // Hooks that each fresh parser gets in place of its own.
  std::function<std::optional<std::int32_t>(std::string_view)> enumeration_hook_;
  parser::PlacementPragmas* pragmas_hook_ = nullptr;

  Scratch scratch_;
  std::unique_ptr<parser::Parser> parser_ = std::make_unique<parser::Parser>();
};

}  // namespace parser_test
