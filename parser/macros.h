// Macros: the table of definitions and the expander, with object-like and
// function-like macros, arguments that may run over several lines, "#" and
// "##", argument pre-expansion, and rescans that never expand a macro
// inside its own expansion.
#pragma once

#include <cstdint>
#include <deque>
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
struct ParserOptions;

struct Macro {
  std::string name;
  // 0 object-like; -1 function-like with the empty list "()"; else the
  // number of parameters.
  int parameter_count = 0;
  // The tokens after the name or the parameter list, without the line's
  // end. Their texts live in the macro's own block.
  std::vector<PpToken> body;
  std::unique_ptr<char[]> texts;
  // How many of its expansions are being rescanned (at most one, as the
  // macro is not expanded inside its own expansion); while any is, a name
  // of the macro met there is marked never to be expanded.
  int expanding = 0;
  // Set at each expansion; the debug information reports and clears it.
  bool used = false;

  bool function_like() const { return parameter_count != 0; }
  int argument_count() const { return parameter_count < 0 ? 0 : parameter_count; }
};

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

// The expander scans a list once from the front. A macro's expansion goes
// in place of its name, followed by a context_end token, and the scan goes
// on at the expansion's first token: so the rescan of an expansion takes
// the tokens after it too (a function-like name at its end takes the "("
// that follows), and the macro is expanded again once the scan has passed
// its end. Arguments are expanded each in a job of its own before they are
// put in place. Jobs and open expansions are kept on explicit stacks, so
// however deeply expansions nest, the host stack does not grow.
class MacroExpander {
 public:
  // Reads the next logical line for an invocation that runs on past the end
  // of the current one: its tokens, or nothing when no line may or can be
  // read (while a directive is carried out, at the end of the file, when
  // the line buffer is full).
  using LineReader = std::function<std::optional<TokenList>()>;

  MacroExpander(MacroTable& macros, SpecialNames& special_names, Tokenizer& tokenizer, Diagnostics& diagnostics,
                const ParserOptions& options, LineReader read_next_line)
      : macros_(macros),
        special_names_(special_names),
        tokenizer_(tokenizer),
        diagnostics_(diagnostics),
        options_(options),
        read_next_line_(std::move(read_next_line)) {}

  // Expands the macros and special names of a line (or of a directive's
  // operands) in place; true when something was expanded. No mark against
  // expansion stays on the tokens.
  bool expand(TokenList& line);

  // Expansions open at once (arguments being expanded count as well); a
  // deeper one ends the run with "macro expansion too deep". Far above what
  // a program needs (a chain of thousands of macros each using the one
  // before expands), it only bounds what an input can make the expander
  // hold.
  static constexpr int MAX_NESTING = 1 << 16;

 private:
  // An invocation whose arguments are being expanded: the body with "#"
  // and "##" done and its other parameter references still in place, and
  // the arguments, expanded in place one after the other.
  struct Invocation {
    Macro* macro;
    TokenList::iterator name;
    TokenList body;
    std::vector<TokenList> arguments;
    std::size_t next = 0;  // the next argument to expand
  };
  // One list being expanded: the line, or an argument (where nothing
  // follows its end and no line is read).
  struct Job {
    TokenList* tokens;
    TokenList::iterator at;  // the next token to look at
    bool argument;
    // The macros whose expansions the scan is inside, the innermost last;
    // their context_end tokens follow in the same order.
    std::vector<Macro*> open;
    std::optional<Invocation> waiting;
  };

  // Looks at the token the job is at; true when it expanded something.
  bool step(Job& job);
  bool expand_special_name(Job& job);
  // Closes the innermost open expansion at its end token; the token after.
  TokenList::iterator close_context(Job& job, TokenList::iterator end);
  TokenList::iterator close_ended_contexts(Job& job, TokenList::iterator at);
  // The "(" that makes the function-like name at name an invocation.
  std::optional<TokenList::iterator> find_invocation(Job& job, TokenList::iterator name);
  // Cuts the arguments and the parentheses out of the list; false (after
  // the message) for a bad invocation.
  bool take_arguments(Job& job, TokenList::iterator open, const Macro& macro, std::vector<TokenList>& arguments);
  void stop(Job& job);
  void begin_invocation(Job& job, TokenList::iterator name, Macro& macro, std::vector<TokenList> arguments);
  void finish_invocation(Job& job);
  TokenList substitute(const Macro& macro, const std::vector<TokenList>& arguments);
  PpToken stringize(const PpToken& hash, const TokenList& argument);
  bool paste(TokenList& out, std::optional<PpToken> left, std::string_view empty_left_blank, TokenList right,
             const Macro& macro);
  void splice_expansion(Job& job, TokenList::iterator name, Macro& macro, TokenList& expansion);
  void enter(int levels);
  TokenList copy_argument(const TokenList& argument, std::string_view blank) const;

  MacroTable& macros_;
  SpecialNames& special_names_;
  Tokenizer& tokenizer_;
  Diagnostics& diagnostics_;
  const ParserOptions& options_;
  LineReader read_next_line_;
  // A deque keeps its jobs in place as jobs come and go, so an argument
  // job's list may live in its caller's invocation.
  std::deque<Job> jobs_;
  int nesting_ = 0;
};

}  // namespace parser
