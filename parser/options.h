// The options of cp8: the option table, the options that imply others, the
// "-d" texts, and the values derived from the options in force (the
// __VRNK__ bit set and the option words of the intermediate code).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/options.h"
#include "support/path_list.h"

namespace parser {

// Every option of one run. Flags are ints because the option table stores
// into ints; after settle_options they hold the options in force, implied
// ones included.
struct ParserOptions {
  int expand_asm_defines = 0;      // -ad
  int c99 = 0;                     // -c99
  int keep_constant_width = 0;     // -cc
  int extra_checks = 0;            // -ck
  int no_constant_propagation = 0; // -cp
  int remove_comments = 0;         // -cr
  int check_signed_bitfields = 0;  // -csb
  support::PathList definitions;   // -d, in command-line order
  int preprocess_only = 0;         // -e
  support::TextOption error_file;  // +e
  int gnu_messages = 0;            // -ge
  support::PathList headers;       // -h, in command-line order
  support::PathList include_paths; // -i; then the environment's entries and the source's directory
  int keep_unused_statics = 0;     // -ku
  int line_information = 0;        // -l
  int make_dependencies = 0;       // -md
  int model = 0;                   // -m
  int no_bitfield_packing = 0;     // -nb
  int no_constant_replacement = 0; // -nc
  int no_enum_optimization = 0;    // -ne
  int pointer_narrowing = 0;       // -np
  int no_local_sharing = 0;        // -ns
  support::TextOption output;      // -o
  int pack_bit_variables = 0;      // -pb
  int need_prototypes = 0;         // -p
  int reverse_bitfields = 0;       // -rb
  int strict_ansi = 0;             // -sa
  int keep_local_order = 0;        // -s
  int unsigned_char = 0;           // -u
  int warnings = 0;                // -w, the value given
  int debug_data_only = 0;         // -xd
  int debug_without_path = 0;      // -xp
  int debug_used_only = 0;         // -xu
  int debug_extended = 0;          // -xx
  int debug = 0;                   // -x

  // Settled: -1 every warning is an error (-ck), 0 no warnings, 1 to 7 the
  // lowest warning level shown.
  int warning_level = 0;
};

// Settings that are the same in every run.
// A leading one-byte argument or parameter is not widened to int.
inline constexpr bool ONE_BYTE_ARGUMENTS = true;
// double has the size and representation of float.
inline constexpr bool DOUBLE_IS_FLOAT = true;
// Aliases are written by name at once.
inline constexpr bool ALIASES_BY_NAME = true;

// The capacity of the "-d", "-h" and "-i" lists and of the include
// directory list.
inline constexpr std::size_t PARSER_LIST_CAPACITY = 128;

// Parses the command line (arguments after the program path) into options
// and returns the operands. Fails as the option parser does.
std::vector<std::string> parse_parser_options(ParserOptions& options, std::string_view program,
                                              std::span<const std::string> arguments);

// The usage text, for tests and documentation.
std::string parser_usage_text();

// Applies the options that imply others: -md sets -e; -sa sets -ne and -nc;
// -ck sets -p and makes every warning an error, else -w gives the level;
// -xx and -xd set -x; -x sets -l; -nc sets -cp.
void settle_options(ParserOptions& options);

// The environment variable of include directories: "KZ" and the tool name
// from its third character on, upper-cased (KZ8 for cp8).
std::string include_variable_name(std::string_view tool_name);

// A "-d" text split into its name and value. A bare name has the value "1";
// "name=" has the empty value.
struct CommandLineDefinition {
  std::string_view name;
  std::string_view value;
};
// Nothing when the text is not a name of letters, digits and "_",
// optionally followed by "=" and a value.
std::optional<CommandLineDefinition> split_definition(std::string_view text);

// The option bit set that __VRNK__ shows (67 for a run without options).
std::uint32_t option_bits(const ParserOptions& options);

// The option words that the intermediate-code header carries, in their
// order; quotes are still in them (the header writer leaves them out).
std::vector<std::string> intermediate_option_words(const ParserOptions& options);

}  // namespace parser
