/*
 * Turns the cp8 command line into a ParserOptions and derives values from it. The option table
 * binds each option's text to the field it fills, and serves both parsing and the usage text.
 * Parsing only records what was given; settle_options must run before option_bits and
 * intermediate_option_words, which read the fields as they stand and apply no implications
 * themselves.
 */
#include "parser/options.h"

#include <array>
#include <cctype>

#include "support/format.h"
#include "support/tool_info.h"

namespace parser {

namespace {

// The option table in the order the parser tries it: a longer option comes
// before the shorter one that begins it ("xd" before "x", "pb" before "p",
// "sa" before "s", "md" before "m#").
auto option_table(ParserOptions& o) {
  using support::OptionEntry;
  // The entries point into o, so the table is usable only while that object lives.
  return std::array{
      OptionEntry{"ad   expand defines in assembly", &o.expand_asm_defines},
      OptionEntry{"c99  c99 type behaviour", &o.c99},
      OptionEntry{"cc   do not cast const exp", &o.keep_constant_width},
      OptionEntry{"ck   extra type checkings", &o.extra_checks},
      OptionEntry{"cp   no constant propagation", &o.no_constant_propagation},
      OptionEntry{"<cr   comment removal for -e", &o.remove_comments},
      OptionEntry{"csb  check signed bitfields", &o.check_signed_bitfields},
      OptionEntry{"d*>  define symbol=value", &o.definitions},
      OptionEntry{"e    run preprocessor only", &o.preprocess_only},
      OptionEntry{"+e*   error file name", &o.error_file},
      OptionEntry{"<ge   gnu style error messages", &o.gnu_messages},
      OptionEntry{"h*>  include header", &o.headers},
      OptionEntry{"i*>  include path", &o.include_paths},
      OptionEntry{"ku   keep unused statics", &o.keep_unused_statics},
      OptionEntry{"l    output line information", &o.line_information},
      OptionEntry{"md   make dependencies", &o.make_dependencies},
      OptionEntry{"m#   model configuration", &o.model},
      OptionEntry{"nb   no bitfield packing", &o.no_bitfield_packing},
      OptionEntry{"nc   no const replacement", &o.no_constant_replacement},
      OptionEntry{"ne   no enum optimization", &o.no_enum_optimization},
      OptionEntry{"np   allow pointer narrowing", &o.pointer_narrowing},
      OptionEntry{"ns   do not share locals", &o.no_local_sharing},
      OptionEntry{"o*   output file name", &o.output},
      OptionEntry{"pb   pack bit variables", &o.pack_bit_variables},
      OptionEntry{"p    need prototypes", &o.need_prototypes},
      OptionEntry{"rb   reverse bitfield order", &o.reverse_bitfields},
      OptionEntry{"sa   strict ansi conformance", &o.strict_ansi},
      OptionEntry{"s    do not reorder locals", &o.keep_local_order},
      OptionEntry{"u    plain char is unsigned", &o.unsigned_char},
      OptionEntry{"w#   enable warnings", &o.warnings},
      OptionEntry{"xd   debug info for data", &o.debug_data_only},
      OptionEntry{"xp   no path in debug info", &o.debug_without_path},
      OptionEntry{"xu   no debug info if unused", &o.debug_used_only},
      OptionEntry{"xx   extended debug info", &o.debug_extended},
      OptionEntry{"x    output debug info", &o.debug},
  };
}

// The cast matters: isalnum is undefined for a negative char other than EOF.
bool is_name_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

std::vector<std::string> parse_parser_options(ParserOptions& options, std::string_view program,
                                              std::span<const std::string> arguments) {
  // Fresh lists drop earlier entries and set the capacity before any option is stored. Apart from
  // them and warnings, fields keep what the caller passed in until an option changes them.
  options.definitions = support::PathList(PARSER_LIST_CAPACITY);
  options.headers = support::PathList(PARSER_LIST_CAPACITY);
  options.include_paths = support::PathList(PARSER_LIST_CAPACITY);
  options.warnings = 0;
  auto table = option_table(options);
  return support::parse_options(program, arguments, support::CP8_TOOL, "file", table);
}

std::string parser_usage_text() {
  ParserOptions unused;
  auto table = option_table(unused);
  return support::usage_text(support::CP8_TOOL, "file", table);
}

// The order matters, as later tests read what earlier ones set. With -sa alone,
// no_constant_replacement becomes 1 first and the last line then sets no_constant_propagation;
// with -xx alone, debug becomes 1 and then line_information.
void settle_options(ParserOptions& o) {
  if (o.make_dependencies) o.preprocess_only = 1;
  if (o.strict_ansi) {
    o.no_enum_optimization = 1;
    o.no_constant_replacement = 1;
  }
  // With -ck the -w value is not looked at. Otherwise the mask keeps the level in 0 to 7: 3 stays
  // 3, 9 becomes 1.
  if (o.extra_checks) {
    o.need_prototypes = 1;
    o.warning_level = -1;
  } else {
    // -w8 keeps only the low three bits: 0, no warnings.
    o.warning_level = o.warnings & 7;
  }
  if (o.debug_extended || o.debug_data_only) o.debug = 1;
  if (o.debug) o.line_information = 1;
  if (o.no_constant_replacement) o.no_constant_propagation = 1;
}

std::string include_variable_name(std::string_view tool_name) {
  std::string name = "KZ";
  // A name of two characters or fewer leaves just "KZ".
  for (std::size_t i = 2; i < tool_name.size(); ++i)
    name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(tool_name[i]))));
  return name;
}

// The name and a given value are views into text, so it must outlive the result.
std::optional<CommandLineDefinition> split_definition(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && is_name_character(text[end])) ++end;
  if (end == 0) return std::nullopt;
  CommandLineDefinition definition{text.substr(0, end), "1"};
  if (end == text.size()) return definition;
  // The name must run to the end or to "=": "A-1" stops at "-" and gives nothing.
  if (text[end] != '=') return std::nullopt;
  // Only the first "=" splits: "A=B=C" gives "A" and "B=C".
  definition.value = text.substr(end + 1);
  return definition;
}

std::uint32_t option_bits(const ParserOptions& o) {
  // 0x1 the one-byte rule and 0x2 double as float are always set; 0x8 never.
  std::uint32_t bits = 0x1 | 0x2;
  if (o.unsigned_char) bits |= 0x4;
  if (o.reverse_bitfields) bits |= 0x10;
  if (o.no_enum_optimization) bits |= 0x20;
  // Set when the option is absent, so a run without options gives 3 + 0x40 = 67. With -sa alone,
  // once settled, the result is 3 + 0x20 + 0x40 + 0x80 + 0x100 = 0x1E3.
  if (!o.no_bitfield_packing) bits |= 0x40;
  if (o.no_constant_replacement) bits |= 0x80;
  if (o.no_constant_propagation) bits |= 0x100;
  if (o.need_prototypes) bits |= 0x200;
  return bits;
}

std::vector<std::string> intermediate_option_words(const ParserOptions& o) {
  std::vector<std::string> words;
  auto flag = [&](int value, const char* word) {
    if (value) words.emplace_back(word);
  };
  flag(o.expand_asm_defines, "ad");
  flag(o.c99, "c99");
  flag(o.keep_constant_width, "cc");
  flag(o.no_constant_propagation, "cp");
  // The driver's own __VERS__ definition is never written.
  for (auto it = o.definitions.entries().rbegin(); it != o.definitions.entries().rend(); ++it)
    if (!it->starts_with("__VERS__")) words.push_back("d " + *it);
  words.emplace_back("f");
  // Like the definitions, the headers go out last first: "a" then "b" gives "h b", "h a".
  for (auto it = o.headers.entries().rbegin(); it != o.headers.entries().rend(); ++it) words.push_back("h " + *it);
  // Padded to four hex digits: model 0x20 gives "m 0x0020", and model 0 writes no word.
  if (o.model != 0) words.push_back(support::format("m 0x%04x", static_cast<unsigned>(o.model)));
  flag(o.no_bitfield_packing, "nb");
  flag(o.no_constant_replacement, "nc");
  flag(o.no_enum_optimization, "ne");
  flag(o.pointer_narrowing, "np");
  flag(o.no_local_sharing, "ns");
  flag(o.pack_bit_variables, "pb");
  flag(o.need_prototypes, "p");
  flag(o.reverse_bitfields, "rb");
  flag(o.strict_ansi, "sa");
  flag(o.keep_local_order, "s");
  flag(o.unsigned_char, "u");
  // Settling sets debug for -xx too, so debug_extended is tested first and only one word is
  // written. With -xd alone the word is "x".
  if (o.debug_extended)
    words.emplace_back("xx");
  else if (o.debug)
    words.emplace_back("x");
  return words;
}

}  // namespace parser
