// The preprocessor of cp8. Every logical line passes through process_line
// before the parser sees it: directive lines are carried out and vanish,
// lines of skipped conditional regions vanish, and the other lines are
// macro-expanded and handed on as token lists.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/macros.h"
#include "parser/pp_token.h"
#include "parser/predefined.h"
#include "parser/tokenizer.h"

namespace parser {

struct Parser;

// The pragmas that place declarations: "space" (default spaces),
// "section" (the current section) and "attribute" (attributes for a later
// declaration). The declaration parser carries them out.
class PlacementPragmas {
 public:
  virtual ~PlacementPragmas() = default;
  // Each reads the pragma's operands (not macro-expanded, ended by a ";"
  // token in place of the line's end) and returns true when it consumed
  // them up to that ";". Otherwise the preprocessor reports "bad #pragma
  // space directive" (section, attribute).
  virtual bool pragma_space(TokenList& operands) = 0;
  virtual bool pragma_section(TokenList& operands) = 0;
  virtual bool pragma_attribute(TokenList& operands) = 0;
  // True while a function body is parsed: a section pragma there is still
  // applied, then reported as misplaced.
  virtual bool inside_function_body() const = 0;
};

// What the line processed last gave: C text, assembly text of an #asm
// block, or (with -e) a pragma line passed on as it stands.
enum class LineKind { text, assembly, pragma };

// One open conditional: where its latest #if, #ifdef, #ifndef, #elif or
// #else stands, its state and whether the current branch is taken. States:
// 'I' the enclosing region is active and no #else was seen; 'i' inside a
// skipped region, or every later branch is to be skipped; 'E' after #else
// in an active group; 'e' after #else in a skipped group.
struct CondFrame {
  std::string file;
  long line = 0;
  char state = 'I';
  bool value = false;
};

class Preprocessor {
 public:
  explicit Preprocessor(Parser& parser);
  Preprocessor(const Preprocessor&) = delete;
  Preprocessor& operator=(const Preprocessor&) = delete;

  // Tokenizes a logical line just read from the input, as the current
  // #asm block and region ask.
  TokenList scan_line(std::string_view text);
  // The tokens the parser is to see from a scanned line, or nothing for a
  // directive line or a skipped one.
  std::optional<TokenList> process_line(TokenList line);
  // Reads, scans and processes logical lines until one yields tokens;
  // nothing at the end of the input.
  std::optional<TokenList> next_line();

  // True when no conditional is open or the newest one's branch is taken.
  bool in_active_region() const { return conditions_.empty() || conditions_.back().value; }
  bool in_assembly_block() const { return assembly_state_ != 0; }
  LineKind last_line_kind() const { return line_kind_; }
  const std::vector<CondFrame>& open_conditionals() const { return conditions_; }

  // Reports "missing #endif directive" at the newest open conditional.
  void check_open_conditionals();
  // A "-d" definition: as "#define name value"; a bare name has "1".
  void define_command_line_symbol(std::string_view name, std::string_view value);

  MacroTable& macros() { return macros_; }
  Tokenizer& tokenizer() { return tokenizer_; }
  MacroExpander& expander() { return expander_; }

  // Carries out the placement pragmas; without it they are ignored.
  PlacementPragmas* placement_pragmas = nullptr;
  // The value of an enumeration constant that the ordinary scope knows, for
  // "#if" operands; without it every name there is 0.
  std::function<std::optional<std::int32_t>(std::string_view)> enumeration_value;

 private:
  using Handler = void (Preprocessor::*)(TokenList& line, TokenList::iterator operand, bool active);
  struct Directive {
    std::string_view name;
    Handler handler;
  };
  static const Directive* find_directive(std::string_view name);
  static const std::array<Directive, 14> DIRECTIVE_TABLE;

  std::optional<TokenList> run_directive(TokenList& line);
  // Cuts the operands (with the line's end) out of a directive line.
  static TokenList take_operands(TokenList& line, TokenList::iterator operand);
  void define(const TokenList& line, TokenList::const_iterator name);
  void prepare_if_operand(TokenList& operand);
  bool evaluate_condition(TokenList& line, TokenList::iterator operand, const char* bad, const char* incomplete);
  void strict_end(TokenList::iterator after);
  void push_condition(char state, bool value);
  void move_condition(CondFrame& frame);

  void directive_if(TokenList& line, TokenList::iterator operand, bool active);
  void directive_asm(TokenList& line, TokenList::iterator operand, bool active);
  void directive_else(TokenList& line, TokenList::iterator operand, bool active);
  void directive_elif(TokenList& line, TokenList::iterator operand, bool active);
  void directive_line(TokenList& line, TokenList::iterator operand, bool active);
  void directive_endif(TokenList& line, TokenList::iterator operand, bool active);
  void directive_error(TokenList& line, TokenList::iterator operand, bool active);
  void directive_undef(TokenList& line, TokenList::iterator operand, bool active);
  void directive_ifdef(TokenList& line, TokenList::iterator operand, bool active);
  void directive_define(TokenList& line, TokenList::iterator operand, bool active);
  void directive_endasm(TokenList& line, TokenList::iterator operand, bool active);
  void directive_ifndef(TokenList& line, TokenList::iterator operand, bool active);
  void directive_pragma(TokenList& line, TokenList::iterator operand, bool active);
  void directive_include(TokenList& line, TokenList::iterator operand, bool active);
  void conditional_on_name(TokenList::iterator operand, bool active, bool negate, const char* bad_syntax);

  // Pragmas (pragmas.cpp).
  static bool is_block_pragma(TokenList::const_iterator operand);
  void run_pragma(TokenList& line, TokenList::iterator operand);
  void open_assembly_block();
  void close_assembly_block();

  Parser& parser_;
  Tokenizer tokenizer_;
  MacroTable macros_;
  SpecialNames special_names_;
  MacroExpander expander_;
  std::vector<CondFrame> conditions_;  // the newest last
  // 0 outside an #asm block, 1 right after #asm, 2 after its first line.
  int assembly_state_ = 0;
  LineKind line_kind_ = LineKind::text;
  // While a directive is carried out the expander reads no further lines.
  bool directive_running_ = false;
};

}  // namespace parser
