// The debug record list across passes and the symbol table of the listing,
// in-process.
#include "assembler/debug_records.h"
#include "assembler/listing.h"
#include "assembler_fixture.h"

namespace assembler_test {
namespace {

// The first pass stores debug records; a later one compares each added record with the stored one
// at the same position. A difference sets a.another_pass and makes the pass after it store the
// list anew. The tests play these passes by hand, with emit_fill moving the addresses between
// records.
class DebugRecordTest : public AssemblerTest {
 protected:
  // another_pass is cleared so that a test sees just what this pass asks for, and the sections are
  // reset so that addresses count from 0 again. The record list is not cleared here; what happens
  // to it is up to debug_pass_start.
  void start_pass(int pass) {
    a.pass = pass;
    a.another_pass = false;
    reset_sections_for_pass(a);
    debug_pass_start(a);
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const DebugRecord& record : a.debug_records) out.push_back(record.text);
    return out;
  }
};

TEST_F(DebugRecordTest, LaterPassesCompareAndAChangeRebuildsTheList) {
  start_pass(0);
  add_debug_record(a, "f.c:1", debug_type::LINE);
  emit_fill(a, 2, 0);
  add_debug_record(a, "f.c:2", debug_type::LINE);

  // Same lengths and types: only the places follow the code.
  start_pass(1);
  // Five bytes now come before the first record, which moves it from address 0 to 5. A moved
  // address alone asks for no further pass.
  emit_fill(a, 5, 0);
  // "g.c:1" is as long as "f.c:1", so it counts as unchanged and the stored text stays "f.c:1".
  add_debug_record(a, "g.c:1", debug_type::LINE);
  add_debug_record(a, "f.c:2", debug_type::LINE);
  debug_pass_end(a);
  EXPECT_FALSE(a.another_pass);
  EXPECT_EQ(texts(), (std::vector<std::string>{"f.c:1", "f.c:2"}));
  EXPECT_EQ(a.debug_records[0].address, 5);
  EXPECT_EQ(a.debug_records[0].section, a.sections.text->number);

  // A range record may change its length; another record may not.
  start_pass(2);
  // The text grows from 5 to 6 characters. The last argument marks a range record, which may do
  // that; the same growth without it, two lines down, sets another_pass.
  add_debug_record(a, "f.c:10", debug_type::LINE, true);
  EXPECT_FALSE(a.another_pass);
  add_debug_record(a, "f.c:20", debug_type::LINE);
  EXPECT_TRUE(a.another_pass);
  EXPECT_EQ(a.debug.mode, DebugListMode::Changed);

  // The next pass stores afresh, the one after compares again.
  start_pass(3);
  EXPECT_EQ(a.debug.mode, DebugListMode::Record);
  EXPECT_TRUE(a.debug_records.empty());
  add_debug_record(a, "f.c:1", debug_type::LINE);
  add_debug_record(a, "f.c:20", debug_type::LINE);
  EXPECT_EQ(texts(), (std::vector<std::string>{"f.c:1", "f.c:20"}));
  start_pass(4);
  EXPECT_EQ(a.debug.mode, DebugListMode::Compare);
  // Text and length match the stored record here, so the type alone causes the further pass.
  add_debug_record(a, "f.c:1", debug_type::START);
  EXPECT_TRUE(a.another_pass);  // another type
}

TEST_F(DebugRecordTest, APassWithFewerRecordsLeavesNoneBehind) {
  start_pass(0);
  add_debug_record(a, "a", debug_type::LINE);
  add_debug_record(a, "b", debug_type::LINE);
  start_pass(1);
  add_debug_record(a, "a", debug_type::LINE);
  // The one record added matches its stored partner, so the missing second one can show up no
  // earlier than the end of the pass.
  debug_pass_end(a);
  EXPECT_TRUE(a.another_pass);
  start_pass(2);
  add_debug_record(a, "a", debug_type::LINE);
  debug_pass_end(a);
  EXPECT_EQ(texts(), std::vector<std::string>{"a"});
}

TEST_F(DebugRecordTest, TextsAreCutToTheirLengthByte) {
  start_pass(0);
  add_debug_record(a, std::string(300, 'x'), debug_type::STRING);
  EXPECT_EQ(a.debug_records.at(0).text.size(), DEBUG_TEXT_LIMIT);
  start_pass(1);
  // Both texts, of 300 and 280 characters, exceed the limit. They are compared after the cut, so
  // their lengths are equal and nothing has changed.
  add_debug_record(a, std::string(280, 'x'), debug_type::STRING);
  EXPECT_FALSE(a.another_pass);
}

TEST_F(DebugRecordTest, FileNamesLoseTheirDirectoryUnderXp) {
  EXPECT_EQ(debug_file_name(a, "src/sub/a.s"), "src/sub/a.s");
  // With the option set, what follows the last slash remains; a name without a slash stays whole.
  a.options.no_debug_path = 1;
  EXPECT_EQ(debug_file_name(a, "src/sub/a.s"), "a.s");
  EXPECT_EQ(debug_file_name(a, "a.s"), "a.s");
}

// Symbols are entered straight into the table with chosen flags and lines, and the complete text
// of symbol_table_text is compared, blanks included.
class SymbolTableTest : public AssemblerTest {
 protected:
  // Sets both line fields alike; a test can then change one of them to get a special case.
  SymbolEntry& defined(std::string_view name, std::int32_t value, std::int32_t line) {
    SymbolEntry& symbol = label(name, value);
    symbol.global_line = line;
    symbol.line = line;
    return symbol;
  }
};

TEST_F(SymbolTableTest, RowsColumnsAndReferenceLines) {
  SymbolEntry& start = defined("start", 0x1F, 3);
  start.object_flags |= object_flag::PUBLIC | object_flag::REFERENCED;
  for (std::int32_t line = 10; line < 30; ++line) start.references.push_back(line);
  SymbolEntry& zero = absolute_symbol("zp", -1);
  zero.global_line = 2;
  zero.object_flags |= object_flag::ZERO_PAGE;
  // No definition line exists, so *** takes its place before the 4. The row still says Not
  // Referenced, because that comes from the REFERENCED flag and not from the list of lines.
  external("ext").references = {4};
  SymbolEntry& twice = defined("twice", 1, 5);
  twice.line = -1;  // multiply defined
  SymbolEntry& literal = lookup_symbol(a, "greeting");
  literal.flags |= symbol_flag::LITERAL;
  literal.object_flags |= object_flag::DEFINED;
  literal.text = "hi";
  literal.global_line = 6;
  // Never shown: register names, local labels, symbols of ".debug".
  lookup_symbol(a, "reg").flags |= symbol_flag::REGISTER;
  defined("10$", 0, 7);
  defined("dbg", 0, 8).flags |= symbol_flag::NO_OUTPUT;

  // Names sort by their bytes, a name before the longer ones it begins;
  // the width is the longest name plus 2.
  std::string expected =
      "\nSymbol table:\n\n"
      "ext        00000000    Not Defined Not Referenced, Public\n"
      "             ***     4\n"
      "greeting   \"hi\"        Defined, Not Referenced\n"
      "               6\n"
      "start      0000001f    Defined, Public\n"
      "               3    10    11    12    13    14    15    16    17    18\n"
      "              19    20    21    22    23    24    25    26    27    28\n"
      "              29\n"
      "twice      00000001    Multiply Defined, Not Referenced\n"
      "             ***\n"
      "zp         ffffffff    Defined, Not Referenced, Zero Page, Absolute\n"
      "               2\n";
  EXPECT_EQ(symbol_table_text(a), expected);
}

TEST_F(SymbolTableTest, LinesShowAsTheListingNumbersThem) {
  SymbolEntry& used = defined("v", 0, 2);
  used.references = {3};
  // Two C source lines before the second assembled line, one before the
  // third.
  a.listing_state.global_lines = {1, 4, 6};
  EXPECT_EQ(symbol_table_text(a),
            "\nSymbol table:\n\nv   00000000    Defined, Not Referenced\n"
            "        4     6\n");
}

TEST_F(SymbolTableTest, LongLiteralsTakeNoPadding) {
  SymbolEntry& literal = lookup_symbol(a, "l");
  literal.flags |= symbol_flag::LITERAL;
  literal.object_flags |= object_flag::DEFINED | object_flag::REFERENCED;
  // The value column is 12 wide, which a short text such as "hi" is padded to fill. These 12
  // characters and two quotes take 14, so a single blank separates them from the status.
  literal.text = "0123456789ab";
  literal.global_line = 1;
  EXPECT_EQ(symbol_table_text(a), "\nSymbol table:\n\nl   \"0123456789ab\" Defined\n        1\n");
}

}  // namespace
}  // namespace assembler_test
