// Keyword tables of the plug-in: the assembler directives with their help
// topics, and the STM8 mnemonics. They are the plug-in's own lists and need
// not follow the assembler's tables. The blank-separated texts that the
// plug-in hands out are made from the tables at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace asmkeys {

struct DirectiveRow {
  std::string_view name;
  std::uint8_t help_topic;   // topic in "ASMHELP.HLP"; 0: none
  std::uint8_t popup_topic;  // topic in "ASMPOPUP.HLP"; 0: none
};

struct MnemonicRow {
  std::string_view name;
};

// Grouped by first character in ascending order: the directive lookup stops
// at the first group past the word's first character.
//   name, help topic, pop-up topic
inline constexpr std::array<DirectiveRow, 90> ASMKEYS_DIRECTIVE_TABLE{{
    {"align", 1, 1},
    {"base", 2, 2},
    {"bropt", 0, 0},
    {"bsct", 3, 3},
    {"clist", 4, 4},
    {"dc", 5, 5},
    {"dc.b", 5, 5},
    {"dc.l", 5, 5},
    {"dc.w", 5, 5},
    {"dcb", 6, 6},
    {"dcb.b", 6, 6},
    {"dcb.l", 6, 6},
    {"dcb.w", 6, 6},
    {"dlist", 7, 7},
    {"ds", 43, 8},
    {"ds.b", 43, 8},
    {"ds.l", 43, 8},
    {"ds.w", 43, 8},
    {"else", 9, 9},
    {"elsec", 10, 10},
    {"end", 11, 11},
    {"endc", 12, 12},
    {"endif", 13, 13},
    {"endm", 14, 50},
    {"endr", 0, 0},
    {"equ", 16, 16},
    {"even", 17, 17},
    {"fail", 18, 18},
    {"fcb", 0, 0},
    {"fcc", 0, 0},
    {"fdb", 0, 0},
    {"funa", 0, 0},
    {"if", 44, 19},
    {"ifc", 19, 20},
    {"ifdef", 20, 21},
    {"ifeq", 21, 22},
    {"ifge", 22, 23},
    {"ifgt", 23, 24},
    {"ifle", 45, 25},
    {"iflt", 24, 26},
    {"ifnc", 25, 27},
    {"ifndef", 0, 0},
    {"ifne", 27, 29},
    {"include", 28, 30},
    {"irp", 0, 0},
    {"list", 29, 31},
    {"lit", 0, 0},
    {"local", 0, 0},
    {"macro", 30, 32},
    {"messg", 0, 0},
    {"mexit", 31, 33},
    {"mlist", 32, 34},
    {"mrepeat", 0, 0},
    {"nol", 0, 0},
    {"nolist", 46, 35},
    {"nopage", 34, 36},
    {"offset", 35, 37},
    {"optbr", 0, 0},
    {"org", 36, 38},
    {"page", 37, 39},
    {"plen", 38, 40},
    {"proc", 0, 0},
    {"reg", 0, 0},
    {"repeat", 0, 0},
    {"repeatl", 0, 0},
    {"restore", 0, 0},
    {"rexit", 0, 0},
    {"rmb", 0, 0},
    {"save", 0, 0},
    {"scross", 0, 0},
    {"section", 41, 43},
    {"set", 42, 44},
    {"setdp", 0, 0},
    {"spc", 47, 51},
    {"subttl", 0, 0},
    {"switch", 48, 45},
    {"tabs", 49, 46},
    {"title", 50, 47},
    {"ttl", 0, 0},
    {"xbit", 0, 0},
    {"xbit.b", 0, 0},
    {"xbit.w", 0, 0},
    {"xdef", 51, 52},
    {"xref", 52, 48},
    {"xrefb", 52, 48},
    {"xref.5", 0, 0},
    {"xref.9", 0, 0},
    {"xref.b", 52, 48},
    {"xref.l", 52, 48},
    {"xref.w", 52, 48},
}};

// In list order; "_int_" is no STM8 instruction, yet it is listed.
inline constexpr std::array<MnemonicRow, 102> ASMKEYS_MNEMONIC_TABLE{{
    {"adc"}, {"add"}, {"addw"}, {"and"}, {"bccm"}, {"bcp"}, {"bcpl"}, {"bkpt"}, {"bres"}, {"bset"},
    {"btjf"}, {"btjt"}, {"call"}, {"callf"}, {"callr"}, {"ccf"}, {"clr"}, {"clrw"}, {"cp"}, {"cpl"},
    {"cplw"}, {"cpw"}, {"dec"}, {"decw"}, {"div"}, {"exg"}, {"exgw"}, {"halt"}, {"inc"}, {"incw"},
    {"iret"}, {"jp"}, {"jpf"}, {"jra"}, {"jrc"}, {"jreq"}, {"jrf"}, {"jrh"}, {"jrih"}, {"jril"},
    {"jrm"}, {"jrmi"}, {"jrnc"}, {"jrne"}, {"jrnh"}, {"jrnm"}, {"jrnv"}, {"jrpl"}, {"jrsge"},
    {"jrsgt"}, {"jrsle"}, {"jrslt"}, {"jrt"}, {"jruge"}, {"jrugt"}, {"jrule"}, {"jrult"}, {"jrv"},
    {"ld"}, {"ldf"}, {"ldw"}, {"mov"}, {"mul"}, {"neg"}, {"negw"}, {"nop"}, {"or"}, {"pop"},
    {"popw"}, {"push"}, {"pushw"}, {"rcf"}, {"ret"}, {"retf"}, {"rim"}, {"rlc"}, {"rlcw"}, {"rrc"},
    {"rrcw"}, {"rvf"}, {"sbc"}, {"scf"}, {"sim"}, {"sla"}, {"slaw"}, {"sll"}, {"sllw"}, {"sra"},
    {"sraw"}, {"srl"}, {"srlw"}, {"sub"}, {"subw"}, {"swap"}, {"swapw"}, {"tnz"}, {"tnzw"},
    {"trap"}, {"wfe"}, {"wfi"}, {"xor"}, {"_int_"},
}};

// The names of a table in table order, separated by single blanks, as one
// zero-terminated text.
template <const auto& Rows>
constexpr auto joined_names() {
  constexpr std::size_t size = [] {
    std::size_t n = 0;
    for (const auto& row : Rows) n += row.name.size() + 1;  // a blank, or the terminator
    return n;
  }();
  std::array<char, size> text{};
  std::size_t at = 0;
  for (const auto& row : Rows) {
    if (at != 0) text[at++] = ' ';
    for (char c : row.name) text[at++] = c;
  }
  text[at] = '\0';
  return text;
}

inline constexpr auto ASMKEYS_DIRECTIVE_LIST = joined_names<ASMKEYS_DIRECTIVE_TABLE>();
inline constexpr auto ASMKEYS_MNEMONIC_LIST = joined_names<ASMKEYS_MNEMONIC_TABLE>();

}  // namespace asmkeys
