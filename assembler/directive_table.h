// The assembler's directives: name, handler, value and keyword flags.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "assembler/keywords.h"

namespace assembler {

// A row ties one spelling of a directive to the handler that run_directive selects, a number for
// that handler, and the keyword flags. Spellings that do the same work are separate rows with
// equal handler and value, as "dc", "dc.b" and "fcb" are, so a new synonym needs a row and no
// code. The array's length is written out in its type and has to follow the rows: one row too many
// does not compile, while one too few leaves a blank row with an empty name at the end.
struct DirectiveRow {
  std::string_view name;
  // Selects the case in run_directive. Variants of one operation share it and differ in value:
  // "ifeq" and "ifne" both go to If, with 1 and 0.
  Directive directive;
  // Has a meaning only together with the handler, so equal numbers in different families are
  // unrelated. For Dc and Dcb it is the item size in bytes, for Ds the log2 of that size: "dc.l"
  // has 4 where "ds.l" has 2. For Align it tells whether operands are read (1) or the alignment is
  // fixed at 2 (0), and for SaveRestore 0 saves and 1 restores.
  std::uint8_t value;
  // Belongs to the spelling, not to the handler: "mlist" is marked NOT_LISTED, while "clist" and
  // "dlist", which run the same handler, are not.
  std::uint8_t flags;
};

namespace directive_rows {
// Flag combinations of the table.
inline constexpr std::uint8_t D = keyword_flag::DIRECTIVE;
// For equ, set, lit and macro, whose handlers take the statement's label as the name to define.
// "#define" shares the handler of equ but stays plain D, because directive_define reads its name
// from the text after the keyword.
inline constexpr std::uint8_t DL = D | keyword_flag::NEEDS_LABEL;
// Used mostly for words that steer the assembly or the listing, such as include, repeat, title and
// page, rather than produce code.
inline constexpr std::uint8_t DU = D | keyword_flag::NOT_LISTED;
// For the if, else and endif families alone. They have to be noticed even inside a skipped block,
// or a nested if could not be paired with its endif and the end of the block would be missed.
inline constexpr std::uint8_t DC = D | keyword_flag::IN_SKIPPED_CODE;
// For endm and endr. Their handler, EndBody, does nothing in run_directive, so the ending of a
// body rests on this flag and not on the handler.
inline constexpr std::uint8_t DE = D | keyword_flag::ENDS_BODY;
// The one combination here not built on D, so the DIRECTIVE bit is not asked for in these rows.
// They all go to debug_directive, which gets the row's value to tell the records apart.
inline constexpr std::uint8_t DB = keyword_flag::DEBUG;
}  // namespace directive_rows

// name, handler, value, flags
inline constexpr std::array<DirectiveRow, 102> ASM_DIRECTIVE_TABLE{{
    {"equ", Directive::Define, 0, directive_rows::DL},
    {"set", Directive::Define, 1, directive_rows::DL},
    {"#define", Directive::Define, 0, directive_rows::D},
    {"if", Directive::If, 0, directive_rows::DC},
    {"ifne", Directive::If, 0, directive_rows::DC},
    {"ifeq", Directive::If, 1, directive_rows::DC},
    {"iflt", Directive::If, 2, directive_rows::DC},
    {"ifle", Directive::If, 3, directive_rows::DC},
    {"ifgt", Directive::If, 4, directive_rows::DC},
    {"ifge", Directive::If, 5, directive_rows::DC},
    {"ifc", Directive::If, 6, directive_rows::DC},
    {"ifnc", Directive::If, 7, directive_rows::DC},
    {"ifdef", Directive::If, 8, directive_rows::DC},
    {"ifndef", Directive::If, 9, directive_rows::DC},
    {"#if", Directive::If, 0, directive_rows::DC},
    {"#ifdef", Directive::If, 8, directive_rows::DC},
    {"#ifndef", Directive::If, 9, directive_rows::DC},
    {"else", Directive::Else, 0, directive_rows::DC},
    {"elsec", Directive::Else, 0, directive_rows::DC},
    {"#else", Directive::Else, 0, directive_rows::DC},
    {"endif", Directive::Endif, 0, directive_rows::DC},
    {"endc", Directive::Endif, 0, directive_rows::DC},
    {"#endif", Directive::Endif, 0, directive_rows::DC},
    {"fail", Directive::Fail, 0, directive_rows::D},
    {"#error", Directive::Fail, 0, directive_rows::D},
    {"messg", Directive::Messg, 0, directive_rows::D},
    {"include", Directive::Include, 0, directive_rows::DU},
    {"#include", Directive::Include, 0, directive_rows::DU},
    {"align", Directive::Align, 1, directive_rows::D},
    {"even", Directive::Align, 0, directive_rows::D},
    {"base", Directive::Base, 0, directive_rows::D},
    {"dc", Directive::Dc, 1, directive_rows::D},
    {"dc.b", Directive::Dc, 1, directive_rows::D},
    {"fcb", Directive::Dc, 1, directive_rows::D},
    {"fcc", Directive::Dc, 1, directive_rows::D},
    {"dc.w", Directive::Dc, 2, directive_rows::D},
    {"fdb", Directive::Dc, 2, directive_rows::D},
    {"dc.l", Directive::Dc, 4, directive_rows::D},
    {"dcb", Directive::Dcb, 1, directive_rows::D},
    {"dcb.b", Directive::Dcb, 1, directive_rows::D},
    {"dcb.w", Directive::Dcb, 2, directive_rows::D},
    {"dcb.l", Directive::Dcb, 4, directive_rows::D},
    {"ds", Directive::Ds, 0, directive_rows::D},
    {"ds.b", Directive::Ds, 0, directive_rows::D},
    {"rmb", Directive::Ds, 0, directive_rows::D},
    {"ds.w", Directive::Ds, 1, directive_rows::D},
    {"ds.l", Directive::Ds, 2, directive_rows::D},
    {"org", Directive::Org, 0, directive_rows::D},
    {"offset", Directive::Offset, 0, directive_rows::D},
    {"save", Directive::SaveRestore, 0, directive_rows::D},
    {"restore", Directive::SaveRestore, 1, directive_rows::D},
    {"local", Directive::Local, 0, directive_rows::D},
    {"lit", Directive::Lit, 0, directive_rows::DL},
    {"xdef", Directive::Xref, 3, directive_rows::D},
    {"xref", Directive::Xref, 3, directive_rows::D},
    {"xref.w", Directive::Xref, 2, directive_rows::D},
    {"xref.b", Directive::Xref, 1, directive_rows::D},
    {"xrefb", Directive::Xref, 1, directive_rows::D},
    {"xref.l", Directive::Xref, 4, directive_rows::D},
    {"xbit", Directive::Xref, 5, directive_rows::D},
    {"xbit.w", Directive::Xref, 5, directive_rows::D},
    {"xbit.b", Directive::Xref, 6, directive_rows::D},
    {"end", Directive::End, 0, directive_rows::D},
    {"endm", Directive::EndBody, 0, directive_rows::DE},
    {"endr", Directive::EndBody, 0, directive_rows::DE},
    {"tabs", Directive::Tabs, 0, directive_rows::D},
    {".info", Directive::Info, 0, directive_rows::DU},
    {"funa", Directive::Funa, 0, directive_rows::DU},
    {"section", Directive::Section, 0, directive_rows::D},
    {"switch", Directive::Switch, 0, directive_rows::D},
    {"bsct", Directive::Switch, 1, directive_rows::D},
    {"macro", Directive::Macro, 0, directive_rows::DL},
    {"mexit", Directive::Mexit, 0, directive_rows::DU},
    {"repeat", Directive::Repeat, 0, directive_rows::DU},
    {"repeatl", Directive::Repeat, 1, directive_rows::DU},
    {"irp", Directive::Repeat, 1, directive_rows::DU},
    {"rexit", Directive::Rexit, 0, directive_rows::DU},
    {".source", Directive::Source, 0, directive_rows::D},
    {".sfile", Directive::Sfile, 0, directive_rows::DU},
    {"list", Directive::List, 0, directive_rows::DU},
    {"nol", Directive::List, 1, directive_rows::DU},
    {"nolist", Directive::List, 1, directive_rows::DU},
    {"clist", Directive::ListingSwitch, 0, directive_rows::D},
    {"dlist", Directive::ListingSwitch, 1, directive_rows::D},
    {"mlist", Directive::ListingSwitch, 2, directive_rows::DU},
    {"title", Directive::Title, 0, directive_rows::DU},
    {"ttl", Directive::Title, 0, directive_rows::DU},
    {"subttl", Directive::Subtitle, 0, directive_rows::DU},
    {"page", Directive::Page, 0, directive_rows::DU},
    {"nopage", Directive::Page, 1, directive_rows::DU},
    {"plen", Directive::Plen, 0, directive_rows::DU},
    {"spc", Directive::Spc, 0, directive_rows::DU},
    {".dcall", Directive::Debug, 0, directive_rows::DB},
    {".dentry", Directive::Debug, 1, directive_rows::DB},
    {".dtable", Directive::Debug, 2, directive_rows::DB},
    {".dquit", Directive::Debug, 4, directive_rows::DB},
    {".dline", Directive::Debug, 8, directive_rows::DB},
    {".dendfn", Directive::Debug, 16, directive_rows::DB},
    {".dstart", Directive::Debug, 32, directive_rows::DB},
    {".dfile", Directive::Debug, 64, directive_rows::DB},
    {".dstring", Directive::Debug, 65, directive_rows::DB},
    {".dopt", Directive::Debug, 128, directive_rows::DB},
}};

}  // namespace assembler
