// The symbol list order, local labels, the reset between operands, and the
// keyword table.
#include <set>

#include "assembler/directive_table.h"
#include "assembler_fixture.h"

namespace assembler_test {
namespace {

using SymbolsTest = AssemblerTest;

// Checks the symbol list and the keyword table by filling them through the ordinary lookup and add
// calls. A symbol is created on its first lookup and the same object is returned afterwards, with
// the scope as part of the key for local labels. The list order depends on an eight-bit hash, so
// tests assert which names collide before they rely on an order. reset_symbols ends an operand: it
// drops ordinary symbols and macros but keeps registers, command line symbols and built-in
// keywords.
std::vector<std::string> names_in_order(const Assembler& a) {
  std::vector<std::string> names;
  for (const SymbolEntry* symbol : a.symbols.in_list_order()) names.push_back(symbol->name);
  return names;
}

TEST_F(SymbolsTest, ListOrderFollowsHashBuckets) {
  // "aY" hashes like "a" (97 * 8 + 89 = 865 = 97 mod 256).
  ASSERT_EQ(symbol_hash("aY"), symbol_hash("a"));
  ASSERT_NE(symbol_hash("a"), symbol_hash("b"));
  for (const char* name : {"b", "a", "c", "aY", "b2"}) lookup_symbol(a, name);
  // A new bucket goes to the head; a symbol of a known bucket follows the
  // last one of its bucket.
  ASSERT_NE(symbol_hash("b2"), symbol_hash("b"));
  // Step by step: b; a b; c a b; then aY joins the bucket of a, giving c a aY b; b2 opens a new
  // bucket at the head.
  EXPECT_EQ(names_in_order(a), (std::vector<std::string>{"b2", "c", "a", "aY", "b"}));
  EXPECT_EQ(&lookup_symbol(a, "aY"), a.symbols.find("aY", 0));
  EXPECT_EQ(a.symbols.size(), 5u);
}

TEST_F(SymbolsTest, HashIsEightBitShiftAndAdd) {
  EXPECT_EQ(symbol_hash(""), 0);
  EXPECT_EQ(symbol_hash("a"), 97);
  // 97 * 8 + 98 = 874, which leaves 106 in eight bits.
  EXPECT_EQ(symbol_hash("ab"), (97 * 8 + 98) & 0xFF);
  EXPECT_EQ(symbol_hash("abc"), (((97 * 8 + 98) * 8) + 99) & 0xFF);
}

TEST_F(SymbolsTest, LocalLabelsMatchOnlyTheirScope) {
  a.local_scope = 4;
  SymbolEntry& first = lookup_symbol(a, "1$");
  EXPECT_TRUE(first.has(symbol_flag::LOCAL));
  // A local label keeps its scope number in the line field, which tells equal names apart.
  EXPECT_EQ(first.line, 4);
  a.local_scope = 5;
  SymbolEntry& second = lookup_symbol(a, "1$");
  EXPECT_NE(&first, &second);
  a.local_scope = 4;
  EXPECT_EQ(&lookup_symbol(a, "1$"), &first);
  // Only digits followed by a dollar sign make a local label, and at least one digit is needed.
  EXPECT_FALSE(lookup_symbol(a, "x1$").has(symbol_flag::LOCAL));
  EXPECT_FALSE(is_local_label_name("$"));
  EXPECT_TRUE(is_local_label_name("007$"));
}

TEST_F(SymbolsTest, OverlongNamesAreCutAndReported) {
  std::string name(300, 'n');
  SymbolEntry& symbol = lookup_symbol(a, name);
  EXPECT_EQ(symbol.name.size(), SYMBOL_NAME_LIMIT);
  EXPECT_EQ(latched(), "bad symbol name: " + name);
  // The lookup cuts the name before searching, so the same overlong name finds the shortened
  // symbol again.
  EXPECT_EQ(&lookup_symbol(a, name), &symbol);
}

TEST_F(SymbolsTest, ResetKeepsCommandLineSymbolsAndRegistersInOrder) {
  SymbolEntry& reg = lookup_symbol(a, "A");
  // This flag is what lets the symbol survive the reset; for DEBUG it is the command line flag.
  reg.flags |= symbol_flag::REGISTER;
  reg.object_flags = object_flag::DEFINED | object_flag::ABSOLUTE;
  reg.value = 1;
  lookup_symbol(a, "gone");
  SymbolEntry& defined = lookup_symbol(a, "DEBUG");
  defined.flags |= symbol_flag::FROM_COMMAND_LINE;
  defined.object_flags = object_flag::DEFINED | object_flag::ABSOLUTE;
  defined.value = 3;
  lookup_symbol(a, "also_gone");
  std::vector<std::string> before = names_in_order(a);

  // The operand exports and uses DEBUG; none of that carries over.
  defined.object_flags |= object_flag::PUBLIC | object_flag::REFERENCED;
  defined.references = {7};
  defined.object_index = 9;
  reset_symbols(a);

  // The expected order is filtered from the old list, so the test does not depend on how the two
  // names hash.
  std::vector<std::string> kept;
  for (const std::string& name : before)
    if (name == "A" || name == "DEBUG") kept.push_back(name);
  EXPECT_EQ(names_in_order(a), kept);
  EXPECT_EQ(a.symbols.find("gone", 0), nullptr);
  // The kept symbol is the same object, so pointers to it stay valid across the reset.
  EXPECT_EQ(&lookup_symbol(a, "DEBUG"), &defined);
  EXPECT_EQ(defined.value, 3);
  // The definition stays, but the export and reference flags set by the operand are cleared.
  EXPECT_EQ(defined.object_flags, object_flag::DEFINED | object_flag::ABSOLUTE);
  EXPECT_TRUE(defined.references.empty());
  EXPECT_EQ(defined.object_index, 0);
  EXPECT_EQ(reg.value, 1);
  // A name of an emptied bucket goes to the head again.
  ASSERT_NE(symbol_hash("gone"), symbol_hash("A"));
  ASSERT_NE(symbol_hash("gone"), symbol_hash("DEBUG"));
  lookup_symbol(a, "gone");
  EXPECT_EQ(names_in_order(a).front(), "gone");
}

using KeywordsTest = AssemblerTest;

TEST_F(KeywordsTest, DirectiveTableIsComplete) {
  std::set<std::string_view> names;
  for (const DirectiveRow& row : ASM_DIRECTIVE_TABLE) {
    // insert reports false for a name already present, which exposes duplicate rows.
    EXPECT_TRUE(names.insert(row.name).second) << "duplicate " << row.name;
    EXPECT_EQ(lower_case(row.name), row.name);
    bool debug = row.directive == Directive::Debug;
    EXPECT_EQ(row.flags == keyword_flag::DEBUG, debug) << row.name;
  }
  // Equal sizes show that each row was installed as an entry of its own and that this fixture adds
  // no instructions.
  EXPECT_EQ(a.keywords.size(), ASM_DIRECTIVE_TABLE.size());
  const KeywordEntry* dcw = find_keyword(a, "DC.W");
  ASSERT_NE(dcw, nullptr);
  EXPECT_EQ(dcw->directive, Directive::Dc);
  EXPECT_EQ(dcw->value, 2);
  EXPECT_EQ(find_keyword(a, "Equ")->flags, keyword_flag::DIRECTIVE | keyword_flag::NEEDS_LABEL);
  EXPECT_EQ(find_keyword(a, "ifndef")->flags, keyword_flag::DIRECTIVE | keyword_flag::IN_SKIPPED_CODE);
  EXPECT_EQ(find_keyword(a, "nosuch"), nullptr);
}

TEST_F(KeywordsTest, MacrosShadowKeywordsUntilDropped) {
  KeywordEntry& ld = add_keyword(a, "ld", 0, keyword_flag::INSTRUCTION);
  ld.first_row = 42;
  KeywordEntry& macro = add_keyword(a, "LD", 0, keyword_flag::MACRO);
  // Names are matched without regard to case, so the macro "LD" hides the instruction "ld".
  EXPECT_EQ(find_keyword(a, "ld"), &macro);
  // The value is 1 for a macro that hides a keyword and 0 for one that hides nothing.
  EXPECT_EQ(macro.value, 1);
  ASSERT_NE(macro.shadowed, nullptr);
  // The hidden entry keeps its row number, which the reset needs to bring the instruction back
  // intact.
  EXPECT_EQ(macro.shadowed->first_row, 42);
  add_keyword(a, "mymacro", 0, keyword_flag::MACRO);
  EXPECT_EQ(find_keyword(a, "mymacro")->value, 0);

  // Dropping macros removes "mymacro" altogether but uncovers "ld" again, and the directives are
  // untouched.
  reset_symbols(a);
  EXPECT_EQ(find_keyword(a, "mymacro"), nullptr);
  const KeywordEntry* again = find_keyword(a, "ld");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->has(keyword_flag::INSTRUCTION));
  EXPECT_EQ(again->first_row, 42);
  EXPECT_NE(find_keyword(a, "equ"), nullptr);
}

}  // namespace
}  // namespace assembler_test
