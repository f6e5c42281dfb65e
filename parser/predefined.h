// The special names: "defined" and the predefined names. Each is replaced
// by one token wherever a line is expanded, so "defined" is recognised in
// any line, not only in "#if".
#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "parser/pp_token.h"

namespace parser {

class Diagnostics;
class MacroTable;
class SourceInput;
class Tokenizer;
struct ParserOptions;

struct SpecialName {
  std::string_view name;
  int number;
};

// "defined" is number 1; the predefined names are eight characters long.
// Columns: name, number.
inline constexpr std::array<SpecialName, 8> SPECIAL_NAME_TABLE{{
    {"defined", 1},
    {"__DATE__", 2},
    {"__TIME__", 3},
    {"__FILE__", 4},
    {"__LINE__", 5},
    {"__STDC__", 6},
    {"__VRNK__", 7},
    {"__TRGT__", 8},
}};

// A file name as the text of a string literal: each backslash doubled
// (__FILE__, and the "#line" lines of the preprocessed text).
std::string doubled_backslashes(std::string_view name);

class SpecialNames {
 public:
  static constexpr int DEFINED = 1;

  SpecialNames(const MacroTable& macros, const SourceInput& input, Tokenizer& tokenizer, Diagnostics& diagnostics,
               const ParserOptions& options)
      : macros_(macros), input_(input), tokenizer_(tokenizer), diagnostics_(diagnostics), options_(options) {}

  // The name's number in SPECIAL_NAME_TABLE, or 0.
  static int find(std::string_view name);

  // Replaces the special name at name (with the operand of "defined") by
  // one token, which takes the name's position and blank text. Returns the
  // position after it.
  TokenList::iterator expand(TokenList& list, TokenList::iterator name);

  // True when the name is a special name or a macro ("#ifdef", "defined").
  bool is_defined(std::string_view name) const;

 private:
  const std::tm& clock();

  const MacroTable& macros_;
  const SourceInput& input_;
  Tokenizer& tokenizer_;
  Diagnostics& diagnostics_;
  const ParserOptions& options_;
  // Read once per run, at the first use of __DATE__ or __TIME__.
  std::optional<std::tm> clock_;
};

}  // namespace parser
