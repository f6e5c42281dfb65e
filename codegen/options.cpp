/*
 * Ties each command-line switch of cg8 to its field in Options through a table of usage lines,
 * then hands the table and the arguments to the parser shared in support. The table holds pointers
 * into the caller's Options, so it is built anew on each call.
 */
#include "codegen/options.h"

#include <array>

#include "support/tool_info.h"

namespace codegen {

// A new switch needs a field in Options and an entry here, placed by its spelling: fl stands above
// f, else -fl would meet f first.
std::vector<std::string> parse_generator_options(Options& o, std::span<const std::string> arguments) {
  using support::OptionEntry;
  // Tried in this order: a longer option stands before its prefix.
  const std::array table{
      OptionEntry{"a     optimize _asm code", &o.asm_unmarked},
      OptionEntry{"bss   do not use bss", &o.no_bss},
      OptionEntry{"ck    check stack frame", &o.check_stack},
      OptionEntry{"ct    constants in code", &o.constants_in_code},
      OptionEntry{"dl#   output line information", &o.line_information},
      OptionEntry{"dp    no divide protection", &o.no_divide_protection},
      OptionEntry{"+e*    error file name", &o.error_file},
      OptionEntry{"fl    far library calls", &o.far_library},
      OptionEntry{"f     full source display", &o.full_source},
      OptionEntry{"<ge    gnu style error messages", &o.gnu_messages},
      OptionEntry{"i     inline long machine calls", &o.inline_long},
      OptionEntry{"l     output listing", &o.listing},
      OptionEntry{"na    do not xdef alias names", &o.no_alias_xdef},
      OptionEntry{"nc    functions do not cross sections", &o.no_cross},
      OptionEntry{"no    do not use optimizer", &o.no_optimizer},
      OptionEntry{"o*    output file name", &o.output},
      OptionEntry{"sf    split function sections", &o.split_sections},
      OptionEntry{"v     verbose", &o.verbose},
  };
  std::string_view program = arguments.empty() ? std::string_view("cg8") : std::string_view(arguments[0]);
  // An empty span has no first element to drop, so it is passed on unchanged; {"cg8", "-l", "x"}
  // becomes {"-l", "x"}.
  return support::parse_options(program, arguments.empty() ? arguments : arguments.subspan(1), support::CG8_TOOL,
                                "file", table);
}

}  // namespace codegen
