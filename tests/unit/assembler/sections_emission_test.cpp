// Section declarations across passes, byte order and padding of emitted
// values, and the relocation stream's gaps and entries.
#include "assembler_fixture.h"

namespace assembler_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives the section directives and the emitters directly on the fixture's assembler and compares
// section lists, bytes, locations and relocation streams with literal values. The declaration and
// switch helpers prepare a statement, run one directive and return the message it latched, so an
// empty string means success. Pass number and current section are shared state that decides what
// an emitter does: pass 0 only counts locations, while later passes also store bytes unless the
// section is bss. The emission tests reuse this fixture as it is, and the relocation tests extend
// it with three symbols.
class SectionsTest : public AssemblerTest {
 protected:
  // Runs a section declaration; returns the latched message.
  std::string declare(std::string_view name, std::string operands) {
    statement(std::move(operands));
    directive_section(a, name);
    return latched();
  }
  // The 0 makes the directive take a section name from the operands; SwitchAndBsct passes 1
  // instead to reach .bsct without naming it.
  std::string switch_to(std::string operands) {
    statement(std::move(operands));
    directive_switch(a, 0);
    return latched();
  }
  const SectionEntry& current() const { return *a.sections.current; }
  // Several entries can carry one name once "new" is used, so entries are counted, each comparison
  // adding 0 or 1.
  std::size_t count_named(std::string_view name) const {
    std::size_t count = 0;
    for (const auto& section : a.sections.list) count += section->name == name;
    return count;
  }
};

TEST_F(SectionsTest, DeclarationsInTheFirstPass) {
  a.pass = 0;
  EXPECT_EQ(declare("mycode", ".text"), "");
  EXPECT_EQ(current().name, "mycode");
  EXPECT_EQ(current().attributes, section_attribute::CODE | section_attribute::HILO);
  // Within one pass a plain repeat of a name is refused, while "new" adds a second entry under the
  // same name.
  EXPECT_EQ(declare("mycode", ".text"), "symbol mycode multiply defined");
  EXPECT_EQ(declare("twice", ".text,new"), "");
  EXPECT_EQ(declare("twice", ".text,new"), "");
  EXPECT_EQ(count_named("twice"), 2u);

  struct Declaration {
    const char* name;
    const char* operands;
    std::uint8_t attributes;
    const char* error;
  };
  // HILO is set unless removed, and an empty operand list counts as .text. For "abs,-.text" that
  // gives HILO plus ABS, and "-.text" then takes away CODE and HILO together, leaving ABS.
  const Declaration cases[] = {
      {"plain", "", section_attribute::CODE | section_attribute::HILO, ""},
      {"lohi", "-hilo", 0, ""},
      {"zdata", "+zpage, bss", section_attribute::HILO | section_attribute::ZPAGE | section_attribute::BSS, ""},
      {"from_bss", ".bss,even", section_attribute::HILO | section_attribute::BSS | section_attribute::EVEN, ""},
      {"not_text", "abs,-.text", section_attribute::ABS, ""},
      {"odd", "bogus", 0, "unknown attribute bogus"},
      {"trailing", "abs,", 0, "missing label"},
      {"1st", "", 0, "bad symbol name: 1st"},
      {"numbered", "5", 0, "syntax error"},
  };
  for (const Declaration& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(declare(c.name, c.operands), c.error);
    // A refused declaration must leave no entry behind. The current section is then not the one
    // named in the case, so the checks below are skipped.
    if (*c.error != 0) {
      EXPECT_EQ(count_named(c.name), 0u);
      continue;
    }
    EXPECT_EQ(current().name, c.name);
    EXPECT_EQ(current().attributes, c.attributes);
  }
  EXPECT_EQ(declare("", "abs"), "missing label");
}

TEST_F(SectionsTest, LongNamesAreCut) {
  a.pass = 0;
  // The message quotes all 20 letters, but the section is still created under the first 14.
  EXPECT_EQ(declare("abcdefghijklmnopqrst", ""), "section name abcdefghijklmnopqrst too long");
  EXPECT_EQ(current().name, "abcdefghijklmn");
}

TEST_F(SectionsTest, DefaultSectionsFollowOptions) {
  std::vector<std::string> names;
  for (const auto& section : a.sections.list) names.push_back(section->name);
  EXPECT_EQ(names, (std::vector<std::string>{".text", ".data", ".bss", ".bsct", ".ubsct", ".debug", ".info."}));
  // The options take effect when reset_sections builds the list again, so they are set before that
  // call.
  a.options.absolute = 1;
  a.options.suppress_info = 1;
  reset_sections(a);
  EXPECT_EQ(a.sections.list.size(), 6u);
  // With the info section suppressed the list drops from seven entries to six and its pointer is
  // null.
  EXPECT_EQ(a.sections.info, nullptr);
  EXPECT_TRUE(section_named(".ubsct").has(section_attribute::ABS));
  EXPECT_FALSE(section_named(".debug").has(section_attribute::ABS));
  EXPECT_TRUE(section_named(".debug").has_flag(section_flag::NO_OUTPUT));
}

TEST_F(SectionsTest, OldSyntaxNumbers) {
  a.options.old_syntax = 1;
  a.pass = 0;
  EXPECT_EQ(declare("s5", "5"), "");
  EXPECT_EQ(declare("s5", "5"), "") << "repeating its number declares it again";
  EXPECT_EQ(declare("other", "5"), "section number already assigned");
  EXPECT_EQ(declare("big", "300"), "value too large");
  // 255 already belongs to .bsct, as selecting it by number further down shows.
  EXPECT_EQ(declare("page", "255"), "section number already assigned");
  // Leaves s5 first, so that selecting number 5 is seen to change the current section.
  set_current_section(a, *a.sections.text);
  // In the old syntax an empty name with a number selects the section holding that number; without
  // the option, an empty name is a missing label.
  EXPECT_EQ(declare("", "5"), "");
  EXPECT_EQ(current().name, "s5");
  EXPECT_EQ(declare("", "255"), "");
  EXPECT_EQ(current().name, ".bsct");
  EXPECT_EQ(declare("", "7"), "section number not assigned");
  EXPECT_EQ(declare("", "abs,5"), "syntax error");
}

// Every pass replays the same declarations, and the nth "new" one must reach the same entry as in
// pass 0, or bytes would land in a section laid out for other code.
TEST_F(SectionsTest, NewSectionsAreFoundAgainInLaterPasses) {
  auto declarations = [&] {
    std::vector<const SectionEntry*> used;
    for (const char* operands : {"", ".text,new", ".text,new"}) {
      EXPECT_EQ(declare("fn", operands), "");
      // One byte per section makes a location that was not reset between passes show up as 2
      // instead of 1.
      emit_byte(a, 0x9D);
      used.push_back(&current());
    }
    EXPECT_EQ(switch_to("fn"), "");
    used.push_back(&current());
    return used;
  };
  a.pass = 0;
  std::vector<const SectionEntry*> first = declarations();
  EXPECT_EQ(count_named("fn"), 3u);
  // Switching by a shared name reaches the entry declared last, here the third "fn".
  EXPECT_EQ(first[3], first[2]);
  for (int pass = 1; pass <= 2; ++pass) {
    a.pass = pass;
    reset_sections_for_pass(a);
    // The vectors hold pointers, so this demands the same objects and not merely sections of equal
    // names.
    EXPECT_EQ(declarations(), first) << "pass " << pass;
    for (const SectionEntry* section : first) EXPECT_EQ(section->location, 1);
  }
}

TEST_F(SectionsTest, MergedNewDeclarationsShareSections) {
  a.pass = 0;
  // With groups of two, declarations 0 and 1 share one section and 2 and 3 the next, so the
  // continued flag is true for i = 1 and 3.
  a.sections.merge_group_size = 2;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(declare("fn", "new"), "");
    EXPECT_EQ(a.sections.last_declaration_continued, i % 2 == 1);
  }
  EXPECT_EQ(count_named("fn"), 2u);
}

TEST_F(SectionsTest, SwitchAndBsct) {
  EXPECT_EQ(switch_to(".data"), "");
  EXPECT_EQ(current().name, ".data");
  EXPECT_EQ(switch_to("nowhere"), "symbol nowhere not defined");
  // A failed switch must leave the current section as it was.
  EXPECT_EQ(current().name, ".data");
  EXPECT_EQ(switch_to(""), "missing label");
  statement("");
  directive_switch(a, 1);
  EXPECT_EQ(current().name, ".bsct");
}

TEST_F(SectionsTest, SectionChangesCallTheDebugHooksWithX) {
  std::vector<std::string> calls;
  a.hooks.before_section_change = [&](Assembler& in) { calls.push_back("close " + in.sections.current->name); };
  a.hooks.after_section_change = [&](Assembler& in) { calls.push_back("open " + in.sections.current->name); };
  switch_to(".data");
  EXPECT_TRUE(calls.empty());
  a.options.line_debug = 1;
  // The structure offset section is left before the hooks run, so the first hook sees .data and
  // not the offset section.
  enter_offset_section(a, 4);
  switch_to(".bss");
  declare("bad", "bogus");
  // The refused declaration of "bad" still closes and reopens .bss, which gives the last two
  // calls.
  EXPECT_EQ(calls, (std::vector<std::string>{"close .data", "open .bss", "close .bss", "open .bss"}));
}

TEST_F(SectionsTest, StructureOffsetSection) {
  set_current_section(a, section_named(".data"));
  enter_offset_section(a, 8);
  EXPECT_TRUE(in_offset_section(a));
  emit_fill(a, 4, 0xFF);
  EXPECT_EQ(current_address(a), 12);
  // Entering again while already inside must not overwrite the remembered section, otherwise
  // leaving would not return to .data.
  enter_offset_section(a, 0);
  leave_offset_section(a);
  EXPECT_EQ(current().name, ".data");
  EXPECT_EQ(current().location, 0);
  // Leaving when not inside changes nothing.
  leave_offset_section(a);
  EXPECT_EQ(current().name, ".data");
}

using EmissionTest = SectionsTest;

TEST_F(EmissionTest, ByteOrderFollowsTheHiloAttribute) {
  ExpressionValue value{0x11223344, nullptr, 0, value_kind::ABSOLUTE};
  emit_value16(a, value, FieldWidth::Byte);
  emit_value16(a, value, FieldWidth::Word);
  emit_value32(a, value);
  // With HILO the high byte comes first: the byte is 44, the word 33 44 and the long 11 22 33 44.
  // Narrow fields keep the low end of the value.
  EXPECT_EQ(a.sections.text->data, (Bytes{0x44, 0x33, 0x44, 0x11, 0x22, 0x33, 0x44}));
  a.pass = 0;
  declare("lohi", "-hilo");
  a.pass = 1;
  emit_value16(a, value, FieldWidth::Word);
  emit_value32(a, value);
  EXPECT_EQ(current().data, (Bytes{0x44, 0x33, 0x44, 0x33, 0x22, 0x11}));
}

// Locations and the USED flag must advance even where no byte is stored, because addresses depend
// on them.
TEST_F(EmissionTest, FirstPassAndBssOnlyCount) {
  a.pass = 0;
  emit_byte(a, 1);
  EXPECT_TRUE(a.sections.text->data.empty());
  EXPECT_EQ(a.sections.text->location, 1);
  EXPECT_TRUE(a.sections.text->has_flag(section_flag::USED));
  a.pass = 1;
  set_current_section(a, section_named(".bss"));
  emit_fill(a, 5, 0xAA);
  EXPECT_TRUE(current().data.empty());
  EXPECT_EQ(current().location, 5);
  EXPECT_TRUE(current().has_flag(section_flag::USED));
}

TEST_F(EmissionTest, EvenSectionsArePaddedWithTheFillByte) {
  // A fill byte different from the emitted zeros makes the padding visible.
  a.options.fill_byte = 0xEE;
  a.pass = 0;
  declare("ev", "even");
  declare("evbss", "even,bss");
  declare("ev4", "even");
  a.pass = 1;
  for (auto [name, count] : {std::pair{"ev", 3}, {"evbss", 3}, {"ev4", 4}}) {
    set_current_section(a, section_named(name));
    emit_fill(a, count, 0);
  }
  // Three bytes are odd, so "ev" gains one fill byte and "evbss" only moves its location to 4;
  // "ev4" is already even and stays.
  pad_even_sections(a);
  EXPECT_EQ(section_named("ev").data, (Bytes{0, 0, 0, 0xEE}));
  EXPECT_EQ(section_named("evbss").location, 4);
  EXPECT_TRUE(section_named("evbss").data.empty());
  EXPECT_EQ(section_named("ev4").location, 4);
}

TEST_F(EmissionTest, InfoTextIsStoredWithZeroLineEnds) {
  info_append(a, "> a.o\n");
  EXPECT_EQ(a.sections.info->data, (Bytes{'>', ' ', 'a', '.', 'o', 0}));
  // The text goes to the info section without making it current.
  EXPECT_EQ(a.sections.current, a.sections.text);
}

TEST(RelocationGap, Encodings) {
  struct GapCase {
    std::uint32_t distance;
    Bytes bytes;
  };
  // Up to 63 a gap is one byte. Up to 16383 it is two, high part first with 0x40 added. Larger
  // gaps repeat 7F FF for 16383 each: 70000 is four of those, 65532, plus 4468 = 0x1174, written
  // 51 74.
  const GapCase cases[] = {
      {0, {}},
      {1, {0x01}},
      {63, {0x3F}},
      {64, {0x40, 0x40}},
      {90, {0x40, 0x5A}},
      {16383, {0x7F, 0xFF}},
      {16384, {0x7F, 0xFF, 0x01}},
      {70000, {0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x51, 0x74}},
  };
  for (const GapCase& c : cases) {
    Bytes stream;
    assembler::append_relocation_gap(stream, c.distance);
    EXPECT_EQ(stream, c.bytes) << c.distance;
  }
  Bytes head;
  assembler::append_relocation_head(head, 1, 300);
  assembler::append_relocation_head(head, 0, 255);
  // A head has bit 0x80 set, which no gap byte in leading position has. An index above 255 adds
  // 0x20 and takes two bytes, so type 1 with 300 gives A1 01 2C.
  EXPECT_EQ(head, (Bytes{0xA1, 0x01, 0x2C, 0x80, 0xFF}));
}

class RelocationTest : public SectionsTest {
 protected:
  RelocationTest() {
    ext = &external("ext");
    // 300 needs a two-byte index where the 9 of fn fits in one, so both head forms occur.
    ext->object_index = 300;
    fn = &label("fn", 0x20);
    fn->object_flags |= object_flag::PUBLIC;
    fn->object_index = 9;
    local = &label("local", 0x30);
  }
  const Bytes& stream() const { return a.sections.text->relocations; }
  SymbolEntry* ext;
  SymbolEntry* fn;
  SymbolEntry* local;
};

TEST_F(RelocationTest, EntriesByKindAndSymbol) {
  emit_fill(a, 10, 0);
  emit_value16(a, evaluate("local + 1"), FieldWidth::Word);  // field at 10
  emit_fill(a, 88, 0);
  emit_value16(a, evaluate("high(ext + 0x123456)"), FieldWidth::Byte);  // at 100, 88 after
  emit_value16(a, evaluate("page(fn)"), FieldWidth::Word);                // at 101
  emit_value32(a, evaluate("ext"));                                       // at 103
  EXPECT_EQ(latched(), "");
  // Gaps count from the end of the previous field: the word at 10 ends at 12, and 100 - 12 = 88.
  // Adjacent fields have no gap byte. The entry for high() carries the upper bytes 00 12 34 of the
  // addend, and page(fn) names section 1 although fn is public.
  EXPECT_EQ(stream(), (Bytes{0x0A, 0x81, 0x01,                                   // gap 10, word, .text
                             0x40, 0x58, 0xA4, 0x01, 0x2C, 0x00, 0x12, 0x34,     // gap 88, high byte of ext
                             0x87, 0x01, 0x00, 0x00,                             // page word of fn
                             0xA2, 0x01, 0x2C}));                                // long of ext
  // The byte of a relocated high() holds the value's low byte.
  EXPECT_EQ(a.sections.text->data[100], 0x56);
  EXPECT_EQ(a.sections.text->data[101], 0x00);
  EXPECT_EQ(a.sections.text->data[102], 0x20);

  emit_value16(a, evaluate("high(ext)"), FieldWidth::Word);
  EXPECT_EQ(latched(), "bad relocatable expression");
  emit_value32(a, evaluate("page(ext)"));
  EXPECT_EQ(latched(), "bad relocatable expression");
}

TEST_F(RelocationTest, MarkerSharesTheLocationOfItsField) {
  // call ext: a marker, then the word, both at the operand's location.
  emit_byte(a, 0xCD);
  // A marker does not advance the location, so it goes before its word and no gap separates the
  // two entries.
  emit_relocation(a, relocation_type::MARKER, evaluate("ext"));
  emit_value16(a, evaluate("ext"), FieldWidth::Word);
  // call local+2: the marker of a symbol that is not public keeps the value.
  emit_byte(a, 0xCD);
  emit_relocation(a, relocation_type::MARKER, evaluate("local + 2"));
  emit_value16(a, evaluate("local + 2"), FieldWidth::Word);
  EXPECT_EQ(stream(), (Bytes{0x01, 0xAF, 0x01, 0x2C, 0x00, 0xA1, 0x01, 0x2C,
                             0x01, 0x8F, 0x01, 0x01, 0x00, 0x00, 0x00, 0x32, 0x81, 0x01}));
}

TEST_F(RelocationTest, MarkerOfAPublicSymbolNamesItWithTheOffset) {
  emit_relocation(a, relocation_type::MARKER, evaluate("fn"));
  emit_relocation(a, relocation_type::MARKER, evaluate("fn + 2"));
  // After the index a byte tells whether a four-byte offset follows: 0 for plain fn, 1 and then 2
  // for fn + 2. The offset is relative to fn, not the address 0x22.
  EXPECT_EQ(stream(), (Bytes{0x8F, 0x09, 0x00, 0x8F, 0x09, 0x01, 0x00, 0x00, 0x00, 0x02}));
}

TEST_F(RelocationTest, NothingIsStoredInTheFirstPassOrInBss) {
  a.pass = 0;
  emit_value16(a, evaluate("ext"), FieldWidth::Word);
  a.pass = 1;
  set_current_section(a, section_named(".bss"));
  emit_value16(a, evaluate("ext"), FieldWidth::Word);
  EXPECT_TRUE(stream().empty());
  EXPECT_TRUE(current().relocations.empty());
}

}  // namespace
}  // namespace assembler_test
