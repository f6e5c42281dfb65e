// Instruction forms one at a time: every family and addressing mode, the
// shortest-form choice, and the messages for operands that do not fit.
#include "tests/unit/stm8/stm8_fixture.h"

namespace {

using namespace stm8_test;

// One source line and the machine code it must give. Where a short and a long form both exist, the
// operand's value decides: "ld a,(255,x)" takes a one-byte offset and 256 needs two. Instructions
// with no short form pad the address, so "call $12" gives CD 00 12.
struct Case {
  const char* line;
  // Two-digit upper-case hex values with single blanks between them, compared as text with what
  // encode() returns.
  const char* bytes;
};

// line, expected bytes (absolute operands; .text is relocatable, so no
// branch below is relaxed)
constexpr Case FORMS[] = {
    // byte arithmetic on A
    {"adc a,#$12", "A9 12"},
    {"add a,$12", "BB 12"},
    {"and a,$1234", "C4 12 34"},
    {"bcp a,(x)", "F5"},
    {"cp a,($12,x)", "E1 12"},
    {"or a,($1234,x)", "DA 12 34"},
    {"sbc a,(y)", "90 F2"},
    {"sub a,($12,y)", "90 E0 12"},
    {"xor a,($1234,y)", "90 D8 12 34"},
    {"adc a,([$12],y)", "91 D9 12"},
    {"add a,[$12]", "92 CB 12"},
    {"and a,([$12],x)", "92 D4 12"},
    {"bcp a,[$1234]", "72 C5 12 34"},
    {"cp a,([$1234],x)", "72 D1 12 34"},
    {"or a,($12,sp)", "1A 12"},
    {"add sp,#8", "5B 08"},
    {"sub sp,#8", "52 08"},
    {"ld a,#-1", "A6 FF"},
    {"ld a,#-256", "A6 00"},
    // read-modify-write
    {"clr a", "4F"},
    {"cpl $12", "33 12"},
    {"dec (x)", "7A"},
    {"inc ($12,x)", "6C 12"},
    {"neg (y)", "90 70"},
    {"rlc ($12,y)", "90 69 12"},
    {"rrc ($1234,y)", "90 46 12 34"},
    {"sla ([$12],y)", "91 68 12"},
    {"sll [$12]", "92 38 12"},
    {"sra ([$12],x)", "92 67 12"},
    {"srl $1234", "72 54 12 34"},
    {"swap ($1234,x)", "72 4E 12 34"},
    {"tnz [$1234]", "72 3D 12 34"},
    {"clr ([$1234],x)", "72 6F 12 34"},
    {"inc ($12,sp)", "0C 12"},
    {"clrw x", "5F"},
    {"tnzw y", "90 5D"},
    {"swapw x", "5E"},
    // offsets: 0 is the plain index, 256 needs the long offset
    {"ld a,(0,x)", "F6"},
    {"ld a,(,y)", "90 F6"},
    {"ld a,(255,x)", "E6 FF"},
    {"ld a,(256,x)", "D6 01 00"},
    {"ld a,(-1,x)", "D6 FF FF"},
    // jp and call
    {"jp (x)", "FC"},
    {"call ($12,x)", "ED 12"},
    {"jp ($1234,x)", "DC 12 34"},
    {"call (y)", "90 FD"},
    {"jp ($12,y)", "90 EC 12"},
    {"call ($1234,y)", "90 DD 12 34"},
    {"jp ([$12],y)", "91 DC 12"},
    {"call [$12]", "92 CD 12"},
    {"jp ([$12],x)", "92 DC 12"},
    {"call [$1234]", "72 CD 12 34"},
    {"jp ([$1234],x)", "72 DC 12 34"},
    {"jp $1234", "CC 12 34"},
    {"call $12", "CD 00 12"},
    // no operands
    {"nop", "9D"},
    {"wfe", "72 8F"},
    {"trap", "83"},
    {"IRET", "80"},
    // word arithmetic and compare
    {"addw x,#$1234", "1C 12 34"},
    {"addw x,#5", "1C 00 05"},
    {"addw y,$1234", "72 B9 12 34"},
    {"addw x,($12,sp)", "72 FB 12"},
    {"subw y,#1", "72 A2 00 01"},
    {"addw sp,#4", "5B 04"},
    {"cpw x,#1", "A3 00 01"},
    {"cpw y,(x)", "F3"},
    {"cpw x,(y)", "90 F3"},
    {"cpw y,$12", "90 B3 12"},
    {"cpw y,[$12]", "91 C3 12"},
    {"cpw x,([$12],y)", "91 D3 12"},
    // loads and stores
    {"ld a,xl", "9F"},
    {"ld yh,a", "90 95"},
    {"ld a,(3,sp)", "7B 03"},
    {"ld (3,sp),a", "6B 03"},
    {"ld [$40.w],a", "92 C7 40"},
    {"ld a,[$1234.E]", "72 C6 12 34"},
    {"ldw x,#5", "AE 00 05"},
    {"ldw x,#$12345", "AE 23 45"},
    {"ldw y,x", "90 93"},
    {"ldw sp,x", "94"},
    {"ldw y,[$12]", "91 CE 12"},
    {"ldw y,[$1234]", "51 72 CE 12 34 51"},
    {"ldw ([$1234],y),x", "51 72 DF 12 34 51"},
    {"ldw (3,sp),y", "17 03"},
    {"ldw x,(x)", "FE"},
    {"ldw (x),y", "FF"},
    // far loads, calls and jumps
    {"ldf a,$123456", "BC 12 34 56"},
    {"ldf a,$12", "BC 00 00 12"},
    {"ldf a,($123456,x)", "AF 12 34 56"},
    {"ldf a,(x)", "AF 00 00 00"},
    {"ldf a,($12,y)", "90 AF 00 00 12"},
    {"ldf a,([$1234],y)", "91 AF 12 34"},
    {"ldf ([$12],x),a", "92 A7 00 12"},
    {"ldf a,[$1234]", "92 BC 12 34"},
    {"ldf $10000,a", "BD 01 00 00"},
    {"callf $123456", "8D 12 34 56"},
    {"jpf [$1234]", "92 AC 12 34"},
    {"callf [$12.e]", "92 8D 00 12"},
    // mov: the source first
    {"mov $1234,#$12", "35 12 12 34"},
    {"mov $12,$34", "45 34 12"},
    {"mov $1234,$12", "55 00 12 12 34"},
    // register pairs
    {"mul x,a", "42"},
    {"div y,a", "90 62"},
    {"divw x,y", "65"},
    {"rlwa y,a", "90 02"},
    {"rrwa x,a", "01"},
    {"exg a,xl", "41"},
    {"exg a,yl", "61"},
    {"exg a,$1234", "31 12 34"},
    {"exgw x,y", "51"},
    // stack
    {"push a", "88"},
    {"push cc", "8A"},
    {"push #5", "4B 05"},
    {"push $12", "3B 00 12"},
    {"pop $1234", "32 12 34"},
    {"pushw y", "90 89"},
    {"popw x", "85"},
    // bits
    {"bset $5000,#3", "72 16 50 00"},
    {"bres $10,#7", "72 1F 00 10"},
    {"bcpl $5000,#0", "90 10 50 00"},
    {"bccm $5000,#1", "90 13 50 00"},
    {"btjt $5000,#3,*", "72 06 50 00 FB"},
    {"btjf $12,#1,*+5", "72 03 00 12 00"},
    // relative branches, to the instruction's own start
    {"jra *", "20 FE"},
    {"jrne *", "26 FE"},
    {"jrh *", "90 29 FD"},
    {"jrf *", "21 FE"},
    {"callr *", "AD FE"},
    {"jrult *+129", "25 7F"},
    {"jruge *-126", "24 80"},
};

// Branch distances count from the end of the instruction. "jra *" is 2 bytes long and stores -2,
// FE; the 3-byte "jrh *" stores FD and the 5-byte "btjt" stores FB. The rows *+129 and *-126
// therefore sit on the limits, 127 and -128. Bit instructions fold the bit number into the opcode
// doubled: bset uses $10 + 2 * 3 = $16 for bit 3, and bres uses $11 + 2 * 7 = $1F for bit 7.
TEST_F(Stm8Test, EncodesEveryFamilyAndMode) {
  // Some Y forms have no encoding of their own: "ldw y,[$1234]" becomes the X form between two 51
  // bytes, which are "exgw x,y". Word immediates keep their low 16 bits, so $12345 is stored as 23
  // 45.
  for (const Case& c : FORMS) {
    EXPECT_EQ(encode(c.line), c.bytes) << c.line;
    // The bytes alone would not show a complaint, since an instruction can be emitted together
    // with a message.
    EXPECT_EQ(latched(), "") << c.line;
  }
}

// A line that must be refused and the message it must latch. The message depends on when the
// operand fails: "ld a,$10000" matches no form at all, while "ld a,($10000,x)" finds its form and
// then has an offset that does not fit.
struct ErrorCase {
  const char* line;
  // The bare text, without tool name, file or line number.
  const char* message;
};

// line, message
constexpr ErrorCase ERRORS[] = {
    {"ld a,#300", "bad addressing mode"},
    {"ld a,$10000", "bad addressing mode"},
    {"push x", "bad addressing mode"},
    {"ld s,a", "bad addressing mode"},
    {"jra (x)", "bad addressing mode"},
    {"jra $10000", "bad addressing mode"},
    {"ld a,([3],sp)", "bad addressing mode"},
    {"bset $5000,$3", "bad addressing mode"},
    {"bset $5000", "bad addressing mode"},
    {"ld a,(a)", "bad index register"},
    {"ld a,(3,a)", "bad index register"},
    {"ld a,(sp)", "bad index register"},
    {"ld a,(3)", "syntax error"},
    {"ld a,(3,)", "syntax error"},
    {"ld a,", "syntax error"},
    {"btjt $5000,#3", "syntax error"},
    {"ld a,[$12.b]", "bad size extension"},
    {"ld a,(256,sp)", "value too large"},
    {"ld a,($10000,x)", "value too large"},
    {"bset $5000,#8", "value too large"},
    {"bset $5000,#-1", "value too large"},
    {"jra *+130", "value too large"},
    {"jrf *-127", "value too large"},
    {"ldf a,$1000000", "value too large"},
    {"ldf a,-1", "value too large"},
    {"nop a", "bad comment delimiter"},
};

// The range rows lie just past the limits: *+130 gives a distance of 128, *-127 gives -129, bit 8
// follows the last bit 7, and a stack offset of 256 exceeds one byte. In "nop a" the instruction
// is already complete, so the rest of the line is taken for a comment that lacks its delimiter.
TEST_F(Stm8Test, ReportsOperandsThatDoNotFit) {
  a.options.no_branch_optimization = 1;  // so that far branches stay branches
  for (const ErrorCase& c : ERRORS) {
    // The bytes are ignored here, because some of these lines emit code and others do not.
    encode(c.line);
    EXPECT_EQ(latched(), c.message) << c.line;
  }
}

// With no matching form there is no known length, so neither a refused operand nor a refused index
// register leaves any bytes behind.
TEST_F(Stm8Test, FailedRowSearchEmitsNothing) {
  EXPECT_EQ(encode("ld a,#300"), "");
  EXPECT_EQ(encode("ld a,(a)"), "");
}

// 300 is $12C, and the one-byte offset keeps only its low part, 2C.
TEST_F(Stm8Test, ValueTooLargeStillEmitsTheInstruction) {
  // The instruction keeps its size so that labels after it stay put.
  EXPECT_EQ(encode("ld a,(300,sp)"), "7B 2C");
  EXPECT_EQ(latched(), "value too large");
}

TEST_F(Stm8Test, SizeSuffixIsNoSymbol) {
  encode("ld a,[$40.w]");
  // Searches the scope in which a name used on that line would have been entered, so a null result
  // shows that the suffix never became a symbol.
  SymbolEntry* w = a.symbols.find("w", a.local_scope);
  EXPECT_EQ(w, nullptr);
}

TEST_F(Stm8Test, BitSymbolsNameAddressAndBit) {
  // Gives a reference to set up by hand, in place of a definition in the source.
  SymbolEntry& flag = lookup_symbol(a, "flag");
  flag.flags |= symbol_flag::BIT;
  // Defined and absolute, so the value is known while encoding and goes straight into the bytes.
  flag.object_flags |= object_flag::DEFINED | object_flag::ABSOLUTE;
  // A bit symbol packs both parts into one value, the address times 8 plus the bit number. Here
  // $5000 * 8 + 3 = $28003; dividing by 8 gives back $5000 with remainder 3, so "bset flag" must
  // equal "bset $5000,#3".
  flag.value = 0x5000 * 8 + 3;
  EXPECT_EQ(encode("bset flag"), "72 16 50 00");
  EXPECT_EQ(encode("bres flag"), "72 17 50 00");
  EXPECT_EQ(encode("btjf flag,*"), "72 07 50 00 FB");
  EXPECT_EQ(latched(), "");
  // The bit given twice.
  encode("bset flag,#2");
  EXPECT_EQ(latched(), "bad addressing mode");
}

TEST_F(Stm8Test, RegistersAndMnemonicsAreInstalled) {
  // Names are asked for in both upper and lower case, since source lines may use either.
  for (const char* name : {"a", "XL", "sp", "CC"}) {
    SymbolEntry* reg = a.symbols.find(name, 0);
    // Stops the test before the null pointer would be used below.
    ASSERT_NE(reg, nullptr) << name;
    EXPECT_TRUE(reg->has(symbol_flag::REGISTER));
    EXPECT_TRUE(reg->is_defined());
  }
  KeywordEntry* ld = find_keyword(a, "LD");
  ASSERT_NE(ld, nullptr);
  EXPECT_TRUE(ld->has(keyword_flag::INSTRUCTION));
  KeywordEntry* scheck = find_keyword(a, ".scheck");
  ASSERT_NE(scheck, nullptr);
  // Compared as a whole, so that any further flag on the directive would also fail.
  EXPECT_EQ(scheck->flags, keyword_flag::DIRECTIVE | keyword_flag::NOT_LISTED);
  EXPECT_EQ(a.target.processor_code, 6);
  EXPECT_EQ(a.target.processor_variant, 3);
}

}  // namespace
