// Option tables and the option parser shared by every console tool.
//
// A tool declares its options as a table of entries, each an entry text (a
// pattern, blanks and a help text) paired with the variable that receives
// the value. Pattern marks: a leading "<" hides the entry from the usage, a
// leading "+" makes it a "+" option, "*" takes a text, "#" a number, "##" a
// number even after "*", "?" one character, ">" appends to a list. Entries
// are tried in table order, so a longer option precedes its prefix.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "support/path_list.h"
#include "support/tool_info.h"

namespace support {

// A text option: unset until given; given as the last argument it is empty.
using TextOption = std::optional<std::string>;

using OptionTarget = std::variant<int*, TextOption*, PathList*>;

struct OptionEntry {
  std::string_view text;
  OptionTarget target;
};

// Number of slots of the expanded operand vector at first; doubles when full.
inline constexpr std::size_t EXPANSION_INITIAL_CAPACITY = 256;

// Parses the options among arguments (the command line without the program
// path) and returns the operands. A null operands word selects the
// configuration mode: no usage header, no wildcard expansion, and parsing
// ends quietly at the first argument that matches no entry, which is
// returned with everything after it.
std::vector<std::string> parse_options(std::string_view program, std::span<const std::string> arguments,
                                       const ToolInfo& tool, const char* operands_word,
                                       std::span<const OptionEntry> table);

// "VARNOK Software", the banner text and the version, without a line end.
std::string banner_text(const ToolInfo& tool);
void print_banner(const ToolInfo& tool);
std::string usage_text(const ToolInfo& tool, const char* operands_word, std::span<const OptionEntry> table);
std::string version_text(const ToolInfo& tool);

// The tool name: the program file's name without directory, up to its first
// ".", lower case, at most eight characters.
void set_tool_name(std::string_view program_path);
const std::string& tool_name();
bool tool_name_is_set();

// Reads a number in base 8, 10 or 16 by its prefix (base 1) or in a fixed
// base. Returns the position of the first character not taken.
std::size_t parse_number(std::string_view text, std::int32_t& value, int base = 1);

// Replaces operands holding "*" or "?" by the matching file names.
void expand_wildcards(std::vector<std::string>& operands);
// The failure exit of expand_wildcards.
[[noreturn]] void expansion_overflow();

// Called once at the start of parse_options; does nothing.
void options_hook();

}  // namespace support
