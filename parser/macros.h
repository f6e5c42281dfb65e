// Macros: the table of definitions and the expander, with object-like and
// function-like macros, arguments that may run over several lines, "#" and
// "##", argument pre-expansion, and rescans that never expand a macro
// inside its own expansion.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "parser/pp_token.h"

namespace parser {

class Diagnostics;
class SpecialNames;
class Tokenizer;

struct Macro {
  std::string name;
  // 0 object-like; -1 function-like with the empty list "()"; else the
  // number of parameters.
  int parameter_count = 0;
  // The tokens after the name or the parameter list, without the line's
  // end. Their texts live in the macro's own block.
  std::vector<PpToken> body;
  std::unique_ptr<char[]> texts;
  // While a line is expanded: 1 being expanded, 2 expanded (3 both).
  std::uint8_t state = 0;
  // Set at each expansion; the debug information reports and clears it.
  bool used = false;

  bool function_like() const { return parameter_count != 0; }
  int argument_count() const { return parameter_count < 0 ? 0 : parameter_count; }
};

// How a list is expanded: a whole line, an argument's pre-expansion or the
// first rescan of an expansion, or a later rescan. A macro whose state has
// a bit in common with the mode is not expanded.
enum class ExpandMode : std::uint8_t { line = 0, first_rescan = 1, later_rescan = 3 };

class MacroTable {
 public:
  // Builds a macro from a "#define" line: name is the name token, the rest
  // of the line follows it. Reports a bad parameter list ("bad macro
  // argument", "redeclared parameter", "bad macro argument syntax") and
  // then gives nothing when the list does not end with ")".
  std::unique_ptr<Macro> build(const TokenList& line, TokenList::const_iterator name, Diagnostics& diagnostics) const;
  // Adds a macro whose name is not defined yet.
  Macro& add(std::unique_ptr<Macro> macro);
  // Removes a macro; nothing happens for a name that is no macro.
  void remove(std::string_view name);
  Macro* find(std::string_view name) const;

  // Same parameter count, and bodies of the same length whose tokens agree
  // pairwise in kind, in having blank text before them or not, in length,
  // and for literals, names and numbers in their text.
  static bool same_definition(const Macro& a, const Macro& b);

  // Every macro, the newest first.
  const std::list<std::unique_ptr<Macro>>& all() const { return macros_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::list<std::unique_ptr<Macro>> macros_;
  std::unordered_map<std::string, std::list<std::unique_ptr<Macro>>::iterator, Hash, std::equal_to<>> index_;
};

class MacroExpander {
 public:
  // Reads the next logical line for an invocation that runs on past the end
  // of the current one: its tokens, or nothing when no line may or can be
  // read (while a directive is carried out, at the end of the input, when
  // the line buffer is full).
  using LineReader = std::function<std::optional<TokenList>()>;

  MacroExpander(MacroTable& macros, SpecialNames& special_names, Tokenizer& tokenizer, Diagnostics& diagnostics,
                LineReader read_next_line)
      : macros_(macros),
        special_names_(special_names),
        tokenizer_(tokenizer),
        diagnostics_(diagnostics),
        read_next_line_(std::move(read_next_line)) {}

  // Expands the macros and special names of a list in place; true when
  // something was expanded. argument is set for an argument's
  // pre-expansion, where a "defined" that ends the argument stays.
  bool expand(TokenList& list, ExpandMode mode, bool argument = false);

  // Expansions nest at most this deep (arguments within arguments, rescans
  // within rescans); a deeper one ends the run with "macro expansion too
  // deep", so no input can exhaust the stack.
  static constexpr int MAX_NESTING = 500;

 private:
  // Expands the macro named at name. Nothing when it is left as it is;
  // stop is set when an invocation error ends the expansion of the list.
  std::optional<TokenList::iterator> expand_one(TokenList& list, TokenList::iterator name, Macro& macro,
                                                ExpandMode mode, bool& stop);
  void complete_invocation(TokenList& list, TokenList::iterator name);
  bool take_arguments(TokenList& list, TokenList::iterator name, const Macro& macro, std::vector<TokenList>& arguments);
  TokenList substitute(const Macro& macro, std::vector<TokenList>& arguments);
  PpToken stringize(const PpToken& hash, const TokenList& argument);
  void paste(TokenList& out, std::optional<PpToken> left, std::string_view empty_left_blank, TokenList right,
             const Macro& macro);
  void pull_in_invocation(TokenList& list, TokenList::iterator name, TokenList& expansion);
  TokenList::iterator splice_expansion(TokenList& list, TokenList::iterator name, TokenList& expansion);
  void clear_expanding_macros();
  TokenList copy_argument(const TokenList& argument, std::string_view blank) const;

  MacroTable& macros_;
  SpecialNames& special_names_;
  Tokenizer& tokenizer_;
  Diagnostics& diagnostics_;
  LineReader read_next_line_;
  // The macros expanded while the current line is expanded.
  std::vector<Macro*> expanding_;
  int depth_ = 0;
};

}  // namespace parser
