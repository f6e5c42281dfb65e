// The intermediate-code format: the shared primitives, the test builder and
// the dump checked against byte layouts written out by hand, and against each
// other.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "include/ir_format.h"
#include "include/ir_io.h"
#include "ir_assembler.h"
#include "ir_dumper.h"

namespace {

// Spaces may stand only between bytes and just group the fields for the eye. Fields of several
// bytes are spelled in file order, low byte first: 300 is 0x012c and is written "2c01".
std::vector<std::uint8_t> from_hex(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return bytes;
}

// Without a result pointer a failed dump fails the calling test. Tests that feed in broken bytes
// pass one and judge the outcome themselves.
std::string dump(const std::vector<std::uint8_t>& bytes, irtest::DumpResult* result = nullptr,
                 irtest::DumpOptions options = {}) {
  std::string text;
  irtest::DumpResult r = irtest::dump_ir(bytes, text, options);
  if (result != nullptr) {
    *result = r;
  } else {
    EXPECT_TRUE(r.ok) << r.message;
  }
  return text;
}

// The shortest header: no strings.
constexpr const char* HEADER_TEXT = "IR_HEADER 0x00 0x03 0\n";
// Six bytes, so the first record behind it starts at offset 6, which the offsets in the messages
// further down count on. The ff at offset 3 is a mark the reader checks.
constexpr const char* HEADER_HEX = "cb 00 03 ff 00 00 ";

// One record of each kind in the dump's own spelling, with its bytes as the
// format lays them out.
struct RecordCase {
  // The dump is compared with this text too, so it has to be spelled exactly as the dump spells
  // it, down to the digits of hex numbers.
  const char* text;
  const char* hex;
};

// A name is a count, a 16-bit number, a flag byte and the characters, and the count includes the
// flag byte: fn"main" is 05 0000 84 6d61696e. A missing name is 00 0000, and @13 is 00 0d00
// without flags. In a type byte the bit 0x80 says that a 16-bit space follows, so uint@0x2000 is
// 85 0020. Bit offset, width, struct size or pointed space come after that.
const RecordCase RECORD_CASES[] = {
    {"IR_FILE \"a.c\"", "13 04 0000 00 612e63"},
    {"IR_FILE \"a.c\\0src/\"", "13 09 0000 00 612e63 00 7372632f"},
    {"IR_LINE 300", "14 2c01"},
    {"IR_SPACE_DECL \"eeprom\"", "ba 07 0000 00 656570726f6d"},
    {"IR_SECTION 0x8000 \".cst\"", "cc 0080 04 2e637374"},
    {"IR_SECTION 0x4000 \"\"", "cc 0040 00"},
    {"IR_ASM_TEXT \" nop\\n\"", "cb 05 206e6f700a"},
    {"IR_DATA_BEGIN 0 obj\"x\"", "83 00 02 0000 81 78"},
    {"IR_DATA_BEGIN_SPACE 0 0x1000 obj\"t\"[n=7]", "c7 00 0010 02 0700 81 74"},
    {"IR_EQUATE 0 obj\"b\"[abs,bit] 20481", "c9 00 02 0000 b1 62 01500000"},
    {"IR_INT_ITEM 3 4294967295", "89 03 ffffffff"},
    {"IR_FLOAT_ITEM 4 1.5", "85 04 000000000000f83f"},
    {"IR_FLOAT_ITEM 8 -0", "85 08 0000000000000080"},
    {"IR_FLOAT_ITEM 4 bits(0x7ff8000000000001)", "85 04 010000000000f87f"},
    {"IR_STRING_CHUNK \"hi\\\"\"", "94 03 686922"},
    {"IR_STRING_CHUNK \"\"", "94 00"},
    {"IR_ZERO_FILL 65536", "93 00000100"},
    {"IR_ADDR_TINY obj\"t\" -1", "c5 02 0000 81 74 ffffffff"},
    {"IR_ADDR_NEAR fn\"main\" 0", "c0 05 0000 84 6d61696e 00000000"},
    {"IR_ADDR_FAR @13 2", "c8 00 0d00 02000000"},
    {"IR_ADDR_FAR - 0", "c8 00 0000 00000000"},
    {"IR_POOL_LABEL 0 0x0000 @9", "b8 00 0000 00 0900"},
    {"IR_DATA_END", "d2"},
    {"IR_XDEF sfn\"f\"[far] 0x3800 6", "84 02 0000 8e 66 0038 06000000"},
    {"IR_XREF dfn\"g\" 0x0800 0", "90 02 0000 85 67 0008 00000000"},
    {"IR_LINE_RANGE 10 12", "fb 0a00 0c00"},
    {"IR_ERROR_TEXT \"oops\"", "fe 0400 6f6f7073"},
    {"IR_DEBUG_FILE 0 \"a.c\"", "d7 00 04 0000 00 612e63"},
    {"IR_DEBUG_STATIC_NAME 0 \"a.c~f\"", "d6 00 06 0000 00 612e637e66"},
    {"IR_DEBUG_LABEL 0 @21", "d5 00 00 1500"},
    {"IR_DEBUG_STRING \"~x\"", "bb 02 7e78"},
    {"IR_FUNCTION_BEGIN fn\"main\" 0x0800 0", "86 05 0000 84 6d61696e 0008 00000000"},
    {"IR_FIRST_ARG_TYPE ptr(0x3000)", "d9 0b 0030"},
    {"IR_FIRST_ARG_TYPE bits8(0,0)@0x0080", "d9 8d 8000 00 00"},
    {"IR_ARG_SIZE 4", "da 04000000"},
    {"IR_FRAME_SIZE -6", "81 faffffff"},
    {"IR_FUNCTION_END", "d3"},
    {"IR_JUMP 5", "8b 0500"},
    {"IR_LABEL 7 32767 loop", "8c 0700 ffff"},
    {"IR_CASE_LABEL 9 0", "82 0900 0000"},
    {"IR_RETURN", "92"},
    {"IR_SWITCH_BYTE 3", "be 0300"},
    {"IR_SWITCH_WORD 3", "95 0300"},
    {"IR_SWITCH_LONG 3", "bd 0300"},
    {"IR_POSITION 1 2 3 4", "bc 0100 0200 0300 0400"},
    {"IR_REGISTER_RESET", "91"},
    {"IR_IGNORED_D0", "d0"},
    {"IR_IGNORED_D1", "d1"},
    {"IR_CASE_TABLE 0 11 13 3 2", "b9 00 0b00 0d00 0300 0200"},
    {"IR_CASE_RUN 100 15 13 17", "cd 0300 64000000 0f00 0d00 1100"},
    {"IR_CASE_LIST 0:19 200:21", "ce 0200 00000000 1300 c8000000 1500"},
    {"IR_CASE_LIST", "ce 0000"},
    {"IR_CASE_END", "97"},
    {"IR_END", "00"},
    // Trees: a leaf of every class, the extra parts of ?: and _asm, unary and
    // binary operators, and type descriptors of every shape.
    {"IR_EVAL (assign int (leaf int - -2 local 1) (leaf int - 0 param 1))",
     "96 88 03 00 03 00 0000 feffffff 20 01 00 03 00 0000 00000000 a0 01"},
    {"IR_EVAL (assign long (leaf long - 0 result 0) (leaf ulong - 0 selector 0))",
     "96 88 06 00 06 00 0000 00000000 01 00 00 08 00 0000 00000000 02 00"},
    {"IR_EVAL (cond uchar (leaf char obj\"c\" 0 memory 1) (leaf uchar - 1 memory 0) (leaf uchar - 2 memory 0))",
     "96 9f 02 00 01 02 0000 81 63 00000000 00 01 00 02 00 0000 01000000 00 00 00 02 00 0000 02000000 00 00"},
    {"IR_EVAL (asm_noargs uchar (leaf ptr(0x0800) fn\"_asm\" 0 memory 1) \"nop\")",
     "96 71 02 00 0b 0008 05 0000 84 5f61736d 00000000 00 01 04 6e6f70 00"},
    {"IR_EVAL (neg_self bits16(3,5)@0x1000 (leaf bits32(0,17) obj\"s\" 0 memory 1))",
     "96 72 84 0010 03 05 00 07 00 11 02 0000 81 73 00000000 00 01"},
    {"IR_EVAL (cast struct(12) (leaf double - 0 7 2))",
     "96 66 0e 0c000000 00 0a 00 0000 00000000 07 02"},
    {"IR_JUMP_LT 5 (leaf fptr - 0 memory 0) (leaf uint@0x2000 @9 0 memory 1)",
     "8d 0500 00 0c 00 0000 00000000 00 00 00 85 0020 00 0900 00000000 00 01"},
};

// Compares the built bytes with the hand-written ones before dumping them. A round trip alone
// would also pass if the builder and the dump shared the same mistake.
TEST(IrRecords, EveryKindHasItsLayoutAndDumpsBackToItsText) {
  for (const RecordCase& c : RECORD_CASES) {
    SCOPED_TRACE(c.text);
    std::string text = std::string(HEADER_TEXT) + c.text + "\n";
    std::vector<std::uint8_t> bytes = irtest::assemble_ir(text);
    EXPECT_EQ(bytes, from_hex(std::string(HEADER_HEX) + c.hex));
    EXPECT_EQ(dump(bytes), text);
  }
}

// Checks the spelling of the operators in both directions, but not their byte values. Those are
// pinned only for the operators that occur in RECORD_CASES.
TEST(IrRecords, EveryOperatorRoundTrips) {
  const char* binary[] = {"add", "sub", "mul", "div", "mod", "shl", "shr", "and", "xor", "or", "lt", "ge",
                          "gt", "le", "eq", "ne", "logand", "logor", "assign", "add_assign", "sub_assign",
                          "mul_assign", "div_assign", "mod_assign", "shl_assign", "shr_assign", "and_assign",
                          "xor_assign", "or_assign", "postinc", "postdec", "comma", "call", "arg"};
  const char* unary[] = {"neg", "compl", "not", "deref", "addr", "cast", "call_noargs", "neg_self", "compl_self"};
  std::string text = HEADER_TEXT;
  for (const char* op : binary) text += std::string("IR_EVAL (") + op + " int (leaf int - 1 memory 0) (leaf int - 2 memory 0))\n";
  for (const char* op : unary) text += std::string("IR_EVAL (") + op + " int (leaf int - 1 memory 0))\n";
  // asm is kept out of the lists because its text stands between the two operands.
  text += "IR_EVAL (asm int (leaf ptr(0x0800) fn\"_asm\" 0 memory 1) \"ld a,%d\" (leaf int - 3 memory 0))\n";
  EXPECT_EQ(dump(irtest::assemble_ir(text)), text);
}

// A file with the header strings, data, a function, a switch and debug records.
constexpr const char* SAMPLE = R"(IR_HEADER 0x00 0x07 0 "cp8" "V4.9.10" "10 Feb 2011" "f" "x"
IR_SPACE_DECL "eeprom"
IR_FILE "src/a.c"
IR_LINE 3
IR_DATA_BEGIN_SPACE 0 0x8000 obj"tab"
IR_INT_ITEM 2 513
IR_STRING_CHUNK "ab"
IR_ADDR_NEAR obj"tab" 1
IR_DATA_END
IR_DEBUG_FILE 0 "a.c"
IR_DEBUG_STRING "~f"
IR_FUNCTION_BEGIN fn"f" 0x0800 0
IR_LINE_RANGE 4 5
IR_FIRST_ARG_TYPE int
IR_ARG_SIZE 2
IR_FRAME_SIZE -2
IR_EVAL (assign int (leaf int - -2 local 1) (add int (leaf int - 0 param 1) (leaf int - 1 memory 0)))
IR_EVAL (assign int (leaf int - 0 selector 0) (leaf int - -2 local 1))
IR_SWITCH_WORD 3
IR_CASE_LABEL 5 6
IR_JUMP_NE 9 (leaf int - -2 local 1) (leaf int - 0 memory 0)
IR_CASE_TABLE 0 3 7 1 2
IR_CASE_LIST 4:5
IR_CASE_END
IR_CASE_LABEL 7 0
IR_LABEL 9 0
IR_RETURN
IR_FUNCTION_END
IR_XDEF fn"f" 0x0800 0
)";

TEST(IrDump, EveryTruncationInsideARecordIsReportedAndEveryBoundaryIsAFile) {
  std::vector<std::uint8_t> bytes = irtest::assemble_ir(SAMPLE);
  // SAMPLE must be in the dump's own spelling, or the offsets below would belong to other text.
  ASSERT_EQ(dump(bytes), SAMPLE);
  std::string offsets = dump(bytes, nullptr, {.offsets = true});
  std::set<std::size_t> boundaries{bytes.size()};
  // Visits the start of each line, where the dump with offsets puts the record's offset, and skips
  // the header at 0. The dump has to end in a newline: find() would otherwise return npos, and
  // npos + 1 is 0, which starts the loop again.
  for (std::size_t at = 0; at < offsets.size(); at = offsets.find('\n', at) + 1)
    if (at != 0) boundaries.insert(std::stoul(offsets.substr(at)));
  // SAMPLE has 28 records after its header, and the end of the file makes 29. A record added there
  // changes this number.
  ASSERT_EQ(boundaries.size(), 29u);  // the records after the header, and the end
  // A prefix is a valid file only when it is cut between records. The first such cut leaves the
  // bare header. The empty prefix is no boundary and must be reported as truncated.
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    SCOPED_TRACE(k);
    std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(k));
    irtest::DumpResult result;
    dump(prefix, &result);
    EXPECT_EQ(result.ok, boundaries.count(k) == 1);
    if (!result.ok) {
      EXPECT_NE(result.message.find("truncated"), std::string::npos) << result.message;
    }
  }
}

TEST(IrDump, CorruptedBytesNeverCrashTheReader) {
  std::vector<std::uint8_t> bytes = irtest::assemble_ir(SAMPLE);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Each byte is replaced by each value in turn. 0x0B and 0x0E are the type codes of ptr and
    // struct, whose descriptors have extra fields, so what follows is read from shifted positions.
    for (std::uint8_t value : {0x00, 0xFF, 0x80, 0x7F, 0x0B, 0x0E}) {
      std::vector<std::uint8_t> corrupted = bytes;
      corrupted[i] = value;
      irtest::DumpResult result;
      dump(corrupted, &result);
      // Many of these changes leave a readable file, for example with another line number, so
      // success is allowed. A failure has to come with a message.
      EXPECT_TRUE(result.ok || !result.message.empty());
    }
  }
}

TEST(IrDump, MalformedFilesSayWhatIsWrong) {
  struct Case {
    const char* hex;
    const char* message;
  };
  // The offset in a message depends on the fault. A truncated record is named by the offset of its
  // tag, and an unknown tag or operator by its own. A bad value is reported with the position just
  // after it: in "89 05" the size stands at 7 and the message says 8. The byte cb is the header
  // only at the start of the file and IR_ASM_TEXT after that.
  const Case cases[] = {
      {"", "truncated IR_HEADER at offset 0"},
      {"cc 00 03 ff 00 00", "not an intermediate-code file (first byte 0xcc)"},
      {"cb 00 03 fe 00 00", "bad version mark 0xfe at offset 3"},
      {"cb 00 03 ff 00 03 61 62", "truncated IR_HEADER at offset 0"},
      {"cb 00 03 ff 00 00 14 0100 99", "unknown tag 0x99 at offset 9"},
      {"cb 00 03 ff 00 00 cb 00", "bad length 0 in IR_ASM_TEXT at offset 8"},
      {"cb 00 03 ff 00 00 89 05 00000000", "bad size 5 in IR_INT_ITEM at offset 8"},
      {"cb 00 03 ff 00 00 85 03", "bad size 3 in IR_FLOAT_ITEM at offset 8"},
      {"cb 00 03 ff 00 00 d9 0f", "bad type byte 0x0f at offset 8"},
      {"cb 00 03 ff 00 00 d9 13", "bad type byte 0x13 at offset 8"},
      {"cb 00 03 ff 00 00 96 50", "unknown operator 0x50 at offset 7"},
      {"cb 00 03 ff 00 00 96 71 02 00 02 00 0000 00000000 00 01 00", "bad length 0 of an _asm text at offset 21"},
      {"cb 00 03 ff 00 00 96 71 02 00 02 00 0000 00000000 00 01 02 41 42", "no zero byte after an _asm text at offset 23"},
      {"cb 00 03 ff 00 00 8d 0100 00 03", "truncated IR_JUMP_LT at offset 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    irtest::DumpResult result;
    dump(from_hex(c.hex), &result);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, c.message);
  }
}

TEST(IrDump, DeepTreesAreRefusedNotFollowedOffTheStack) {
  std::vector<std::uint8_t> bytes = from_hex("cb 00 03 ff 00 00 96");
  // Each pair is an operator and the type int, and its operand is the next pair, so the tree is
  // 100000 levels deep and never reaches a leaf. The depth limit must stop the reader before the
  // input runs out, or the message would speak of truncation.
  for (int i = 0; i < 100000; ++i) bytes.insert(bytes.end(), {0x6C, 0x03});
  irtest::DumpResult result;
  dump(bytes, &result);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("nested too deeply"), std::string::npos);
}

TEST(IrBuilder, FaultsInTheTextNameTheLine) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"IR_LINE 65536", 1},
      {"IR_LINE\n", 1},
      {"\nIR_NOTHING", 2},
      {"IR_EVAL (leaf int - 0 memory\n", 2},
      {"IR_ASM_TEXT \"\"", 1},
      {"IR_INT_ITEM 1 2 3", 1},
      {"IR_FIRST_ARG_TYPE vector", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      irtest::assemble_ir(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const irtest::AssembleError& e) {
      EXPECT_EQ(e.line, c.line) << e.message;
    }
  }
}

// ---------------------------------------------------------------------------
// The shared primitives.

TEST(IrWriter, CountedTextsCountExactlyWhatFollows) {
  ir::ByteWriter w;
  // Quotes are left out of a counted string, and the count is that of the characters written: the
  // eight of the input become six.
  EXPECT_TRUE(w.counted_string("say \"hi\""));
  EXPECT_EQ(w.bytes(), from_hex("06 736179206869"));
  w.clear();
  // 256 characters go in, but without the two quotes 254 remain, the longest counted string. The
  // count byte brings the size to 255.
  EXPECT_TRUE(w.counted_string(std::string(254, 'a') + "\"\""));
  EXPECT_EQ(w.bytes().size(), 255u);
  EXPECT_EQ(w.bytes()[0], 254);
  w.clear();
  // One character too many is refused as a whole. Nothing is written, not even the count, so the
  // caller can go on with the same writer.
  EXPECT_FALSE(w.counted_string(std::string(255, 'a')));
  EXPECT_TRUE(w.bytes().empty());
  EXPECT_FALSE(w.name_ref(ir::NameRef::plain(std::string(255, 'n'))));
  EXPECT_TRUE(w.bytes().empty());
  // The count of a name includes its flag byte, so 254 characters already give 255, the most a
  // byte can hold.
  EXPECT_TRUE(w.name_ref(ir::NameRef::plain(std::string(254, 'n'))));
  EXPECT_EQ(w.bytes()[0], 255);
  w.clear();
  EXPECT_FALSE(w.chunk(std::string(256, 'c')));
  // A chunk may use the full 255. There is no clear() after the refused one, so the first byte
  // checked next also shows that the refusal wrote nothing.
  EXPECT_TRUE(w.chunk(std::string(255, 'c')));
  EXPECT_EQ(w.bytes()[0], 255);
}

// The calls follow the layout field by field: a tag and its fields, and for a tree the operator,
// its type and then the operand in the same way. A leaf goes on with a name, a 32-bit offset, its
// class and one more byte.
TEST(IrWriter, WritesWhatTheBuilderWrites) {
  ir::ByteWriter w;
  w.tag(ir::Tag::IR_DATA_BEGIN_SPACE);
  w.u8(0);
  w.u16(ir::IR_SPACE_TINY);
  ASSERT_TRUE(w.name_ref(ir::NameRef::symbol("t", ir::IR_NAME_SYMBOL | ir::IR_NAME_OBJECT, 7)));
  w.tag(ir::Tag::IR_FLOAT_ITEM);
  // This is the size of the item, not of the number that follows. The value takes eight bytes as a
  // double even for an item of 4.
  w.u8(4);
  w.double_value(1.5);
  w.tag(ir::Tag::IR_EVAL);
  w.op(ir::Op::IR_OP_NEG_SELF);
  ir::TypeDescriptor bits = ir::TypeDescriptor::of(ir::TypeCode::IR_TYPE_BITS16, ir::IR_SPACE_TINY);
  bits.bit_offset = 3;
  bits.width = 5;
  w.type(bits);
  w.op(ir::Op::IR_OP_LEAF);
  ir::TypeDescriptor record = ir::TypeDescriptor::of(ir::TypeCode::IR_TYPE_STRUCT);
  record.size = 12;
  w.type(record);
  // A leaf without a name still fills the name's place with 00 0000. Without it the offset would
  // be read from the wrong bytes.
  ASSERT_TRUE(w.name_ref(ir::NameRef::null()));
  w.i32(-2);
  w.u8(ir::byte_of(ir::LeafClass::IR_CLASS_LOCAL));
  w.u8(1);
  EXPECT_EQ(w.bytes(), irtest::assemble_ir("IR_DATA_BEGIN_SPACE 0 0x1000 obj\"t\"[n=7]\n"
                                           "IR_FLOAT_ITEM 4 1.5\n"
                                           "IR_EVAL (neg_self bits16(3,5)@0x1000 (leaf struct(12) - -2 local 1))\n"));
}

TEST(IrReader, ReadsFieldsBackAndGivesBackAtMost128Bytes) {
  std::vector<std::uint8_t> bytes = irtest::assemble_ir(
      "IR_XDEF obj\"v\"[far,n=3] 0x3000 258\n"
      "IR_FIRST_ARG_TYPE ptr(0x1000)@0x8000\n");
  ir::ByteReader r(bytes);
  EXPECT_EQ(r.u8(), ir::byte_of(ir::Tag::IR_XDEF));
  ir::NameRef name = r.name_ref();
  // 0x89 is 0x81 for an object symbol plus 0x08 for far.
  EXPECT_EQ(name, ir::NameRef::symbol("v", 0x89, 3));
  EXPECT_EQ(r.u16(), 0x3000);
  EXPECT_EQ(r.u32(), 258u);
  EXPECT_EQ(r.u8(), ir::byte_of(ir::Tag::IR_FIRST_ARG_TYPE));
  ir::TypeDescriptor t = r.type();
  // The code comes back without the 0x80 bit of the type byte. That bit shows up as has_space
  // instead.
  EXPECT_EQ(t.code, 11);
  EXPECT_TRUE(t.has_space);
  EXPECT_EQ(t.space, 0x8000);
  EXPECT_EQ(t.pointed_space, 0x1000);
  // The end of the input is met in two ways: get() returns -1, which suits the place between
  // records, while u8() throws, because a field that was begun has to be there.
  EXPECT_EQ(r.get(), -1);
  EXPECT_THROW(r.u8(), ir::ReadError);

  std::vector<std::uint8_t> many(300);
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<std::uint8_t>(i);
  ir::ByteReader back(many);
  for (int i = 0; i < 200; ++i) back.get();
  // Puts back the bytes 199 down to 72 in reverse order of reading. That is exactly 128, so the
  // reader stands at offset 72 and the next one is refused.
  for (int i = 199; i > 71; --i) back.unget(i);
  EXPECT_EQ(back.offset(), 72u);
  try {
    back.unget(71);
    ADD_FAILURE() << "a 129th byte was taken back";
  } catch (const ir::ReadError& e) {
    EXPECT_STREQ(e.text(), "BACKCH");
  }
  // The refused byte changed nothing: reading goes on at 72, through the returned bytes and into
  // those not read before. The values wrap at 256 because the vector holds bytes.
  for (int i = 72; i < 300; ++i) ASSERT_EQ(back.get(), i % 256);
  EXPECT_EQ(back.get(), -1);
}

TEST(IrReader, ReadsAFileAcrossItsBufferBoundaries) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // A period of 251 doesn't divide a buffer size that is a power of two, so a block read twice or
  // skipped would show up as wrong values.
  for (int i = 0; i < 1000; ++i) std::fputc(i % 251, file);
  std::rewind(file);
  ir::ByteReader r(file);
  // Each round takes one byte and one 16-bit field, three bytes in all, so fields can also fall
  // across the edge of a buffer. 333 rounds use up 999 bytes and leave one for the check after the
  // loop. The 32-bit read then has nothing left.
  for (int i = 0; i < 999; i += 3) {
    ASSERT_EQ(r.u8(), i % 251);
    std::uint16_t expected = static_cast<std::uint16_t>(((i + 1) % 251) | (((i + 2) % 251) << 8));
    ASSERT_EQ(r.u16(), expected);
  }
  EXPECT_EQ(r.u8(), 999 % 251);
  try {
    r.u32();
    ADD_FAILURE() << "read past the end";
  } catch (const ir::ReadError& e) {
    EXPECT_STREQ(e.text(), "EOF");
  }
  std::fclose(file);
}

TEST(IrLines, LinesKeepBit15ForTheLoopMark) {
  EXPECT_EQ(ir::line_field(0), 0);
  EXPECT_EQ(ir::line_field(32767), 32767);
  EXPECT_EQ(ir::line_field(32768), 32767);
  EXPECT_EQ(ir::line_field(65536 + 5), 32767);
  EXPECT_EQ(ir::label_line_field(40000, false), 32767);
  // 12 is 0x000C, and the mark adds 0x8000.
  EXPECT_EQ(ir::label_line_field(12, true), 0x800C);
}

TEST(IrFileNames, DirectoryFollowsTheNameAfterAZeroByte) {
  // The split is at the last separator of either kind, which stays with the directory. The
  // expected strings are given their length, 3 + 1 + 4 = 8, because a plain literal would end at
  // the zero byte.
  EXPECT_EQ(ir::split_file_text("src/a.c"), std::string("a.c\0src/", 8));
  EXPECT_EQ(ir::split_file_text("a.c"), "a.c");
  EXPECT_EQ(ir::split_file_text("x\\y/z.c"), std::string("z.c\0x\\y/", 8));
  ir::FileText parts = ir::file_text_parts(std::string("a.c\0src/", 8));
  EXPECT_EQ(parts.name, "a.c");
  EXPECT_EQ(parts.directory, "src/");
  // Without a zero byte the whole text is the name, and the directory is empty.
  EXPECT_EQ(ir::file_text_parts("a.c").directory, "");
}

TEST(IrFloats, TheImageIsLittleEndianWhateverTheHost) {
  auto image = ir::double_bytes(-2.0);
  // -2.0 is 0xC000000000000000 as an IEEE double, so its only byte that isn't zero comes last in
  // the image.
  EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.end()), from_hex("00000000 000000 c0"));
  EXPECT_EQ(image[7], 0xC0);
  EXPECT_EQ(ir::double_from_bytes(image), -2.0);
}

}  // namespace
