// Numbering for the object file, the written layout, and the reader that
// the tests use to look at objects.
#include "assembler/object_writer.h"
#include "assembler_fixture.h"
#include "object_reader.h"
#include "scratch.h"

namespace assembler_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds assembler state by calls, numbers the symbols, and checks the object either byte for byte
// or as the text that object_reader makes of it. Diagnostics go to a scratch file, which
// messages() reads back and the destructor removes.
class ObjectTest : public AssemblerTest {
 protected:
  ObjectTest() {
    error_path_ = scratch_path(".err");
    a.diagnostics.output().open(error_path_);
    a.source_name = "a.s";
  }
  ~ObjectTest() override { std::remove(error_path_.c_str()); }

  // Runs the first pass, the numbering and one more pass of the same body.
  template <typename Body>
  void assemble(Body body) {
    // The order matters: the first run makes the symbols and section contents known,
    // number_symbols assigns the indices, and the second run emits relocations that can use them.
    // The body runs twice, so it has to define and emit the same things each time; resetting the
    // sections keeps the bytes from piling up.
    a.pass = 0;
    reset_sections_for_pass(a);
    body();
    number_symbols(a);
    a.pass = 1;
    reset_sections_for_pass(a);
    body();
  }

  // The check is an EXPECT because GoogleTest's fatal ASSERT cannot be used in a function that
  // returns a value. The text is returned even after a failure.
  std::string decoded() {
    Bytes image = build_object_image(a);
    object_reader::Decoded result = object_reader::decode_object(image);
    EXPECT_TRUE(result.ok) << result.error;
    return result.text;
  }

  // The file is read by its name while still open for writing, so buffered output must be flushed
  // first or messages would be missing.
  std::string messages() {
    std::fflush(a.diagnostics.output().stream());
    return read_file(error_path_);
  }

  // Sets the position that messages cite together with the global line, so that the two agree.
  void at_line(std::int32_t line) {
    a.position = {a.file_names.intern("a.s"), line};
    a.global_line = line;
  }

  std::string error_path_;
};

TEST_F(ObjectTest, SmallestLayoutIsByteExact) {
  a.options.suppress_info = 1;
  reset_sections(a);
  assemble([&] { emit_fill(a, 3, 0x9D); });
  // The header takes 28 bytes and the single section record 40, so the data starts at 68. Its 3
  // bytes end at 71, where the empty relocation, symbol and debug lists all point.
  EXPECT_EQ(build_object_image(a),
            (Bytes{0xCC, 6, 3, 1,                        // magic, processor, variant, sections
                   0, 0, 0, 0, 0, 0, 0, 71, 0, 0, 0, 0,  // symbols: count, offset, size
                   0, 0, 0, 0, 0, 0, 0, 71, 0, 0, 0, 0,  // debug records: count, offset, size
                   0x82, 5, '.', 't', 'e', 'x', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   0, 0, 0, 68, 0, 0, 0, 3,              // data offset and size
                   0, 0, 0, 71, 0, 0, 0, 0,              // relocation offset and size
                   0, 0, 0, 0, 0, 0, 0, 0,               // base twice
                   0x9D, 0x9D, 0x9D}));
}

TEST_F(ObjectTest, SectionsSymbolsRelocationsAndDebugRecords) {
  external("ext");
  // Declared but not referenced, so it must not appear among the written symbols.
  external("unused_xref");
  // A name known just from a condition is neither written nor reported as undefined; messages()
  // stays empty below.
  lookup_symbol(a, "FEATURE").flags |= symbol_flag::IFDEF_ONLY;
  assemble([&] {
    at_line(1);
    set_current_section(a, *a.sections.text);
    label("start", current_address(a)).object_flags |= object_flag::PUBLIC;
    emit_byte(a, 0xCD);  // call ext
    // The marker covers no bytes of its own: the word emitted next has its relocation at the same
    // offset, 1.
    emit_relocation(a, relocation_type::MARKER, evaluate("ext"));
    emit_value16(a, evaluate("ext"), FieldWidth::Word);
    at_line(2);
    label("again", current_address(a));
    emit_byte(a, 0xCC);  // jp again
    // The label is not exported, so the reference is written against section 1 with the label's
    // address, 3, in the bytes: cc 00 03.
    emit_value16(a, evaluate("again"), FieldWidth::Word);
    set_current_section(a, section_named(".bss"));
    label("buffer", current_address(a));
    emit_fill(a, 4, 0);
    info_append(a, "> a.o\n");
    // The fields are address, type, section and text. Three of the five records are written,
    // ordered by address and then by type: the repeated record of type 32 appears once, and the
    // one of type 16 at address 0 is left out.
    a.debug_records = {{0, 32, 1, "a.s~:1-1"}, {0, 16, 1, "a.s:1-1"}, {0, 8, 1, "a.s:1"},
                       {0, 32, 1, "a.s~:1-1"}, {6, 16, 1, "a.s:2-2"}};
  });
  EXPECT_EQ(latched(), "");
  EXPECT_EQ(messages(), "");
  // Sections take the indices 1 to 3 and symbols follow from 4, which makes ext 5. A relocation's
  // leading byte counts the bytes skipped since the last field: 1 before the marker, none written
  // before the word at the same place, then 1 to get from 3 to 4.
  EXPECT_EQ(decoded(),
            "object processor 6 variant 3 sections 3 symbols 2 debug 3\n"
            "section 1 .text attributes 0x82 code,hilo size 6 base 0x0\n"
            "  0000: cd 00 00 cc 00 03\n"
            "  relocation 0x0001 marker type 15 -> symbol 5 ext offset none [01 8f 05 00]\n"
            "  relocation 0x0001 word type 1 -> symbol 5 ext [81 05]\n"
            "  relocation 0x0004 word type 1 -> section 1 .text [01 81 01]\n"
            "section 2 .bss attributes 0x03 hilo,bss size 4 base 0x0\n"
            "section 3 .info. attributes 0x00 none size 6 base 0x0\n"
            "  text \"> a.o\"\n"
            "symbol 4 start value 0x00000000 flags 0x85 defined,public,code section 1\n"
            "symbol 5 ext value 0x00000000 flags 0x06 referenced,public section 0\n"
            "debug address 0x00000000 type 8 section 1 \"a.s:1\"\n"
            "debug address 0x00000000 type 32 section 1 \"a.s~:1-1\"\n"
            "debug address 0x00000006 type 16 section 1 \"a.s:2-2\"\n");
}

TEST_F(ObjectTest, AllPublicAndKeepLocals) {
  struct Mode {
    int all_public, keep_locals;
    std::vector<std::string> written;  // in record order
  };
  // By default just the referenced external is written. The second mode adds the label helper, but
  // not the SET symbol or the one from the command line; the third adds those too. The register XL
  // and the local label 1$ are expected in none of the three.
  const Mode modes[] = {
      {0, 0, {"ext"}},
      {1, 0, {"helper", "ext"}},
      {0, 1, {"ext", "helper", "setsym", "DEF"}},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(testing::Message() << "-p " << mode.all_public << " -pl " << mode.keep_locals);
    // One assembler serves all three modes, so symbols and sections of the previous round are
    // dropped first. This must come before the references below are taken, as they point into the
    // table.
    a.symbols.keep_only([](const SymbolEntry&) { return false; });
    reset_sections(a);
    a.options.all_public = mode.all_public;
    a.options.keep_locals = mode.keep_locals;
    SymbolEntry& def = absolute_symbol("DEF", 1);
    def.flags |= symbol_flag::FROM_COMMAND_LINE;
    SymbolEntry& reg = absolute_symbol("XL", 8);
    reg.flags |= symbol_flag::REGISTER;
    external("ext");
    assemble([&] {
      label("helper", 0);
      absolute_symbol("setsym", 2).flags |= symbol_flag::SET;
      a.local_scope = 1;
      label("1$", 0);
      emit_value16(a, evaluate("ext"), FieldWidth::Word);
    });
    std::vector<std::string> written;
    std::string text = decoded();
    // The search text is 8 characters long, so at + 8 is the start of the index and the name
    // begins after the next blank. Its leading newline keeps "symbol" inside relocation lines from
    // matching.
    for (std::size_t at = text.find("\nsymbol "); at != std::string::npos; at = text.find("\nsymbol ", at + 1)) {
      std::size_t name = text.find(' ', at + 8) + 1;
      written.push_back(text.substr(name, text.find(' ', name) - name));
    }
    // Symbol lists run in hash-bucket order; compare as the table lists them.
    std::vector<std::string> expected;
    // Symbols with an object index come first, in list order; the second loop adds those written
    // without one.
    for (const SymbolEntry* symbol : a.symbols.in_list_order())
      for (const std::string& name : mode.written)
        if (symbol->name == name && symbol->object_index != 0) expected.push_back(name);
    for (const SymbolEntry* symbol : a.symbols.in_list_order())
      for (const std::string& name : mode.written)
        if (symbol->name == name && symbol->object_index == 0) expected.push_back(name);
    EXPECT_EQ(written, expected);
    // A name missing from the symbol table would be absent from both lists and go unnoticed above;
    // the count catches it.
    EXPECT_EQ(written.size(), mode.written.size());
    EXPECT_NE(text.find("relocation 0x0000 word type 1 -> symbol"), std::string::npos) << text;
  }
}

TEST_F(ObjectTest, UndefinedSymbolsAreReportedOnceAtTheirFirstReference) {
  at_line(3);
  evaluate("missing");
  at_line(5);
  evaluate("missing");
  lookup_symbol(a, "TESTED").flags |= symbol_flag::IFDEF_ONLY;
  number_symbols(a);
  EXPECT_EQ(messages(), "#error ca8 a.s:3\tsymbol missing not defined\n");
  EXPECT_EQ(a.diagnostics.error_count(), 1);
}

TEST_F(ObjectTest, UndefinedSymbolsWithUAreCountedSilently) {
  // With this option numbering prints nothing for the symbol, yet the error count still rises to
  // 1.
  a.options.undefined_each_use = 1;
  evaluate("missing");
  number_symbols(a);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(a.diagnostics.error_count(), 1);
}

TEST_F(ObjectTest, SymbolsStandingForExternalsGetNoIndex) {
  // Even with all symbols made public the alias is not written. The external gets 2, the first
  // index after the one section.
  a.options.all_public = 1;
  SymbolEntry& ext = lookup_symbol(a, "ext");
  ext.object_flags |= object_flag::REFERENCED | object_flag::PUBLIC;
  SymbolEntry& alias = lookup_symbol(a, "alias");
  alias.flags |= symbol_flag::STANDS_FOR;
  alias.object_flags |= object_flag::DEFINED;
  alias.target = &ext;
  emit_byte(a, 0);  // .text is the one section written
  number_symbols(a);
  EXPECT_EQ(alias.object_index, 0);
  EXPECT_EQ(ext.object_index, 2);
  std::string text = decoded();
  EXPECT_NE(text.find("symbols 1 "), std::string::npos) << text;
  EXPECT_NE(text.find("symbol 2 ext"), std::string::npos) << text;
}

TEST_F(ObjectTest, ExportedSymbolStandingForAnExternalIsAnError) {
  SymbolEntry& ext = external("ext");
  ext.object_flags |= object_flag::REFERENCED;
  SymbolEntry& alias = lookup_symbol(a, "alias");
  alias.flags |= symbol_flag::STANDS_FOR;
  // The alias is now exported itself, which is refused because its target is external.
  alias.object_flags |= object_flag::DEFINED | object_flag::PUBLIC;
  alias.target = &ext;
  // The message cites the place where the alias was defined, so file and line are filled in by
  // hand.
  alias.file = a.file_names.intern("a.s");
  alias.line = 7;
  number_symbols(a);
  EXPECT_EQ(messages(), "#error ca8 a.s:7\tbad relocatable expression\n");
  EXPECT_EQ(alias.object_index, 0);
}

TEST_F(ObjectTest, ForwardEquatesTakeTheirTargetsSection) {
  // "equate equ later" was read before later was defined. later sits in
  // .bss, created third and written second; it comes first in the list.
  SymbolEntry& equate = lookup_symbol(a, "equate");
  SymbolEntry& later = label("later", 4, &section_named(".bss"));
  later.object_flags |= object_flag::REFERENCED;
  // The case depends on this order, which the symbol table decides, so it is confirmed before
  // going on.
  ASSERT_EQ(a.symbols.in_list_order().front(), &later);
  equate.flags |= symbol_flag::STANDS_FOR;
  equate.object_flags |= object_flag::DEFINED | object_flag::PUBLIC;
  equate.target = &later;
  emit_byte(a, 0);  // .text is written first
  number_symbols(a);
  EXPECT_FALSE(equate.has(symbol_flag::STANDS_FOR));
  // Both symbols must end up with the written number 2, not the 3 that .bss had by creation. The
  // equate also stops standing for its target and gets an index of its own.
  EXPECT_EQ(later.section, 2);
  EXPECT_EQ(equate.section, 2);
  EXPECT_NE(equate.object_index, 0);
}

TEST_F(ObjectTest, WritesTheFileOrReportsAndLeavesNothing) {
  emit_byte(a, 0x81);
  std::string path = scratch_path(".o");
  ASSERT_TRUE(write_object_file(a, path));
  // Building the image again after the write must give the same bytes as the file.
  Bytes image = build_object_image(a);
  EXPECT_EQ(read_file(path), std::string(image.begin(), image.end()));
  std::remove(path.c_str());

  // The suffix puts the file into a directory that does not exist, so it cannot be created.
  std::string bad = scratch_path("-missing-dir/x.o");
  // This message goes to standard error and not to the scratch file, so messages() would not show
  // it. Its line is 0 because the test sets no position.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(write_object_file(a, bad));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "#error ca8 a.s:0 can't create " + bad + "\n");
  EXPECT_EQ(a.diagnostics.error_count(), 1);
}

TEST(ObjectReader, MalformedFilesAreRejected) {
  // A section of 4 bytes with one word relocation at 1 against section 1.
  const Bytes good{0xCC, 6, 3, 1, 0, 0, 0, 0, 0, 0, 0, 75, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 75, 0, 0, 0, 0,
                   0x82, 5, '.', 't', 'e', 'x', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0,
                   0, 0, 0, 68, 0, 0, 0, 4, 0, 0, 0, 72, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0,
                   0xCC, 0, 0, 0, 0x01, 0x81, 0x01};
  // The unchanged image must decode first, or the faults below could be rejected for some other
  // reason. Its data runs from 68 to 71, and the three relocation bytes from 72 to 74.
  ASSERT_TRUE(object_reader::decode_object(good).ok) << object_reader::decode_object(good).error;

  // `at` is the offset of the one byte to replace, and `error` a part of the expected message.
  struct Fault {
    const char* what;
    std::size_t at;
    std::uint8_t byte;
    const char* error;
  };
  // Offset 40 lies in the padding behind ".text", while 47 and 11 are the low bytes of big-endian
  // offsets. A gap of 3 puts the two-byte word at 3 and 4, past the 4 data bytes. Index 2 fails
  // because there is one section and no symbol.
  const Fault faults[] = {
      {"magic", 0, 0xCD, "bad magic"},
      {"name padding", 40, 'x', "not padded"},
      {"data offset", 47, 69, "data of .text at 69"},
      {"gap past the data", 72, 0x03, "beyond the 4 data bytes"},
      {"index", 74, 0x02, "index 2 names nothing"},
      {"relocation type", 73, 0x83, "unknown relocation type 3"},
      {"symbol offset", 11, 74, "symbols at 74"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    // A fresh copy each round keeps the faults apart.
    Bytes broken = good;
    broken[fault.at] = fault.byte;
    object_reader::Decoded decoded = object_reader::decode_object(broken);
    EXPECT_FALSE(decoded.ok);
    EXPECT_NE(decoded.error.find(fault.error), std::string::npos) << decoded.error;
  }
  Bytes longer = good;
  longer.push_back(0);
  EXPECT_NE(object_reader::decode_object(longer).error.find("1 bytes after the last debug record"), std::string::npos);
  // Without its last byte the relocation lacks its index. The 10 bytes below do not even fill the
  // 28-byte header.
  Bytes shorter(good.begin(), good.end() - 1);
  EXPECT_FALSE(object_reader::decode_object(shorter).ok);
  EXPECT_FALSE(object_reader::decode_object(Bytes(10, 0xCC)).ok);
}

}  // namespace
}  // namespace assembler_test
