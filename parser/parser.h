// cp8, the C parser: the run state of one run and the run itself.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "parser/debug_info/debug_info.h"
#include "parser/declarations/declarations.h"
#include "parser/diagnostics.h"
#include "parser/expressions/expressions.h"
#include "parser/flow/data_flow.h"
#include "parser/initialisers/initialisers.h"
#include "parser/inline/inline_expansion.h"
#include "parser/ir_writer/ir_writer.h"
#include "parser/literal_pool.h"
#include "parser/lowering/lowering.h"
#include "parser/names.h"
#include "parser/options.h"
#include "parser/preprocessor.h"
#include "parser/records/pools.h"
#include "parser/source_input.h"
#include "parser/statements/loop_canonicalisation.h"
#include "parser/statements/statements.h"
#include "parser/token_stream.h"
#include "parser/types/spaces.h"
#include "parser/types/type_rules.h"
#include "parser/unit/external_declarations.h"
#include "parser/unit_output.h"
#include "support/dependency_line.h"

namespace parser {

// Everything one run of cp8 works on. The stages of the parser take it by
// reference and keep their own state in members of their own.
struct Parser {
  Parser() { diagnostics.attach_input(&input); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  ParserOptions options;
  // The first operand, as given on the command line (on Windows with the
  // separator before the file name written as "\\").
  std::string source_name;
  Diagnostics diagnostics;
  SourceInput input{diagnostics};
  UnitOutput output;
  // With -md: the make-dependency line on standard output.
  std::optional<support::DependencyLine> dependencies;
  Preprocessor preprocessor{*this};
  // Interned identifiers and the literal pool, for the whole run.
  NameTable names;
  LiteralPool literals;
  // What the parser reads: tokens from the preprocessed lines. It gives
  // messages their positions.
  TokenStream tokens{*this};
  // The records of declarations, types, expressions and statements.
  RecordPools records{diagnostics};
  TypeRules types{*this};
  // Space modifiers, default spaces and the placement pragmas.
  SpaceModel spaces{*this};
  // Scopes, specifiers and declarators; expressions.
  Declarations declarations{*this};
  Expressions expressions{*this};
  // Initialisers and data definitions.
  Initialisers initialisers{*this};
  // Function bodies before they are written, in the order they pass
  // through them: in-line expansion and loop canonicalisation while the
  // body is parsed, data flow, then lowering (with late folding).
  InlineExpansion inlining{*this};
  LoopCanonicalisation loops{*this};
  DataFlow flow{*this};
  Lowering lowering{*this};
  // The intermediate-code writer and the file-scope declarations.
  IrWriter ir{*this};
  ExternalDeclarations unit{*this};
  // Function bodies and definitions.
  Statements statements{*this};
  // The debug description (-x).
  DebugInfo debug{*this};
};

// Runs cp8 over its command line (the program path first) and returns the
// exit status: 0 success, 1 errors or a failure to start. Fatal conditions
// end it through support::FatalError.
int run_parser(Parser& parser, std::span<const std::string> arguments);

}  // namespace parser
