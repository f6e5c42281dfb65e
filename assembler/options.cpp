/*
 * Ties the command line of ca8 to the fields of AssemblerOptions through one table that pairs each
 * option's help text with the address of its field. Parsing and the usage text both go through
 * that table, so an option added there reaches both. Options that imply others are settled in two
 * later steps, which the caller runs after parsing: the early one at once, the late one after the
 * error output and include list are ready.
 */
#include "assembler/options.h"

#include <array>

#include "assembler/assembler.h"
#include "support/options.h"
#include "support/tool_info.h"

namespace assembler {

namespace {

// The option table in the order the parser tries it: a longer option comes
// before the shorter one that begins it ("ff" and "ft" before "f#", "md"
// and "mi" before "m", "pe" and "pl" before "p", "xp" and "xx" before "x").
auto option_table(AssemblerOptions& o) {
  using support::OptionEntry;
  // The entries point into the options object, so it must outlive the table and stay where it is
  // while the table is used.
  return std::array{
      OptionEntry{"a   absolute assembler", &o.absolute},
      OptionEntry{"b   do not optimize branches", &o.no_branch_optimization},
      OptionEntry{"c   output cross reference", &o.cross_reference},
      OptionEntry{"d*> define symbol=value", &o.definitions},
      OptionEntry{"+e*  error file name", &o.error_file},
      OptionEntry{"ff  use formfeed in listing", &o.form_feed},
      OptionEntry{"ft  force title in listing", &o.force_title},
      OptionEntry{"f#  fill byte value", &o.fill_byte},
      OptionEntry{"<ge  gnu style error messages", &o.gnu_messages},
      OptionEntry{"h*  include header", &o.header},
      OptionEntry{"i*> include path", &o.include_paths},
      OptionEntry{"l   output a listing", &o.listing},
      OptionEntry{"+l*  listing file name", &o.listing_name},
      OptionEntry{"md  make dependencies", &o.make_dependencies},
      OptionEntry{"mi  accept label syntax", &o.label_syntax},
      OptionEntry{"m   accept old syntax", &o.old_syntax},
      OptionEntry{"o*  output file name", &o.output},
      OptionEntry{"pe  all equates public", &o.public_equates},
      OptionEntry{"pl  keep local symbols", &o.keep_locals},
      OptionEntry{"p   all symbols public", &o.all_public},
      OptionEntry{"si  suppress .info. section", &o.suppress_info},
      OptionEntry{"u   undefined in listing", &o.undefined_each_use},
      OptionEntry{"v   verbose", &o.verbose},
      OptionEntry{"<+v*  verilog file name", &o.verilog},
      OptionEntry{"xp  no path in debug info", &o.no_debug_path},
      OptionEntry{"xx  include full debug info", &o.full_debug},
      OptionEntry{"x   include line debug info", &o.line_debug},
  };
}

}  // namespace

std::vector<std::string> parse_assembler_options(AssemblerOptions& options, std::string_view program,
                                                 std::span<const std::string> arguments) {
  options.definitions = support::PathList(ASSEMBLER_LIST_CAPACITY);
  options.include_paths = support::PathList(ASSEMBLER_LIST_CAPACITY);
  auto table = option_table(options);
  return support::parse_options(program, arguments, support::CA8_TOOL, "files", table);
}

std::string assembler_usage_text() {
  // Gives the entries fields to point at; the usage text needs no parsed values.
  AssemblerOptions unused;
  auto table = option_table(unused);
  return support::usage_text(support::CA8_TOOL, "files", table);
}

void apply_early_implications(AssemblerOptions& o) {
  // Comes before the next test so that full debug also cancels "p": with -xx -p, line_debug
  // becomes 1 and then all_public becomes 0.
  if (o.full_debug) o.line_debug = 1;
  if (o.line_debug) o.all_public = 0;
  if (o.label_syntax) o.old_syntax = 1;
  // The late step can turn the listing on again, for instance for -c, so code that opens listings
  // must test make_dependencies too.
  if (o.make_dependencies) o.listing = 0;
}

void apply_late_implications(AssemblerOptions& o) {
  if (o.cross_reference || o.listing_name || o.undefined_each_use) o.listing = 1;
  if (o.verilog) {
    o.listing = 1;
    o.absolute = 1;
  }
}

}  // namespace assembler
