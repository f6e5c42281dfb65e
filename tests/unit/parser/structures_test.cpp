// Structures, unions, enumerations and bit-fields: layouts checked against
// offsets worked out by hand, enumeration types, tags and their messages.
#include <gtest/gtest.h>

#include "declaration_fixture.h"

namespace {

// Declares small structs, unions and enums and compares a text form of the result with text
// written by hand. Layout rows go through check to the fixture's layout_of, which gives members as
// name@offset:type, then = and the size in bytes, then any messages after " | ". Enumeration rows
// go through enumeration, which walks the parsed tag itself and prints the chosen integer type
// before the constants. Since messages are part of the compared text, a row pins down both the
// diagnostic and what the parser keeps after it.
struct Case {
  const char* source;
  const char* layout;
};

class StructuresTest : public parser_test::DeclarationFixture {
 protected:
  // Runs the half-open range begin to end with the same options for each row. A mismatch does not
  // stop the loop, and the trace names the source that failed.
  void check(const Case* begin, const Case* end, const std::vector<std::string>& options = {}) {
    for (const Case* c = begin; c != end; ++c) {
      SCOPED_TRACE(c->source);
      EXPECT_EQ(layout_of(c->source, options), c->layout);
    }
  }
  // The type of each enumeration constant, in order, and the messages.
  std::string enumeration(const std::string& source, const std::vector<std::string>& options = {}) {
    // The unit must be set up before declare_all reads it; the lambda then runs inside messages so
    // that its diagnostics are collected.
    begin(source, options);
    std::string text;
    const std::string errors = messages([&] {
      declare_all();
      // Only the tag at the head of the scope is described, so a source given to this helper
      // should declare a single enumeration.
      const parser::Symbol* tag = declarations().tag_scope;
      // This leaves only the lambda: text stays empty, and any messages are still returned below.
      if (tag == nullptr) return;
      text = parser_test::describe_type(tag->type->base) + ":";
      for (const parser::Symbol* c = tag->type->members; c != nullptr; c = c->next_enumerator)
        text += " " + parser_test::name_of(c) + "=" + std::to_string(c->value);
    });
    return errors.empty() ? text : text + " | " + parser_test::message_texts(errors);
  }
};

// Members follow each other directly, even at odd offsets: in the first row the int lies at 1 and
// the size is 3. In the second, the long fills 0 to 3, the array 4 to 6 and the pointer 7 to 8,
// which makes 9. A union is as large as its largest member, so two 2-byte unions put c at 4.
TEST_F(StructuresTest, MembersWithoutPadding) {
  const Case cases[] = {
      {"struct s { char c; int i; };", "c@0:char,i@1:int=3"},
      {"struct s { long l; char c[3]; int *p; };", "l@0:long,c@4:array[3] char,p@7:ptr int=9"},
      {"struct s { char @far *p; char c; };", "p@0:ptr[far] char,c@3:char=4"},
      {"union u { char a; long b; };", "a@0:char,b@0:long=4"},
      {"struct s { struct { int a; char b; } in; char c; };", "in@0:struct{3},c@3:char=4"},
      {"struct s { union { char a; int b; } u[2]; char c; };", "u@0:array[2] union{2},c@4:char=5"},
  };
  check(std::begin(cases), std::end(cases));
}

// A field reads as byte offset, unit type, first bit and width. Fields of 3 and 4 bits need 7 and
// share one byte; 3 and 6 need 9 and keep the 2-byte unit. Two 10-bit fields need 20 of 16 bits,
// so b starts again at byte 2. In a long, 20 and 12 fill all 32 bits and c moves to byte 4, for a
// size of 8.
TEST_F(StructuresTest, BitFieldsInTheirUnits) {
  const Case cases[] = {
      // Up to 8 bits an int unit shrinks to a char unit.
      {"struct s { int a:3; int b:4; };", "a@0:bf19@0:3,b@0:bf19@3:4=1"},
      {"struct s { int a:3; int b:6; };", "a@0:bf51@0:3,b@0:bf51@3:6=2"},
      {"struct s { int a:3; int :0; int b:2; };", "a@0:bf19@0:3,b@1:bf19@0:2=2"},
      // A field that does not fit the bits left opens a new unit.
      {"struct s { int a:10; int b:10; };", "a@0:bf51@0:10,b@2:bf51@0:10=4"},
      {"struct s { char a:5; char b:5; };", "a@0:bf19@0:5,b@1:bf19@0:5=2"},
      {"struct s { short a:3; };", "a@0:bf35@0:3=2"},
      {"struct s { long a:20; char b:4; };", "a@0:bf67@0:20,b@4:bf19@0:4=5"},
      {"struct s { long a:20; long b:12; long c:1; };", "a@0:bf67@0:20,b@0:bf67@20:12,c@4:bf67@0:1=8"},
      // A different unit kind closes the open unit.
      {"struct s { char a:3; int b:3; };", "a@0:bf19@0:3,b@1:bf19@0:3=2"},
      {"struct s { unsigned a:4; char c; unsigned b:4; };", "a@0:bf19@0:4,c@1:char,b@2:bf19@0:4=3"},
      // Unnamed fields only take bits; a zero width on an empty unit is
      // nothing.
      {"struct s { int :3; int a:2; };", "a@0:bf19@3:2=1"},
      {"struct s { int :0; int a:2; };", "a@0:bf19@0:2=1"},
      // Bit members are one-bit fields of a char unit.
      {"struct s { _Bool f; _Bool g; char c; };", "f@0:bf19@0:1,g@0:bf19@1:1,c@1:char=2"},
      {"union u { int a:3; int b:3; };", "a@0:bf19@0:3,b@0:bf19@3:3=1"},
      {"enum e { X = 1 }; struct s { enum e k:2; };", "k@0:bf19@0:2=1"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(StructuresTest, BitFieldOptions) {
  // With -rb bits are handed out from the top of the unit: a starts at 8 - 3 = 5 and b at 5 - 4 =
  // 1.
  EXPECT_EQ(layout_of("struct s { int a:3; int b:4; };", {"-rb"}), "a@0:bf19@5:3,b@0:bf19@1:4=1");
  // The same count in a 16-bit unit: 16 - 3 = 13, then 13 - 6 = 7. The unit's final width must be
  // known before these positions can be.
  EXPECT_EQ(layout_of("struct s { int a:3; int b:6; };", {"-rb"}), "a@0:bf51@13:3,b@0:bf51@7:6=2");
  // With -nb the 7 bits stay in a 2-byte unit instead of shrinking to one byte.
  EXPECT_EQ(layout_of("struct s { int a:3; int b:4; };", {"-nb"}), "a@0:bf51@0:3,b@0:bf51@3:4=2");
  // The signed field is reported but still placed, so b follows at bit 3 as usual.
  EXPECT_EQ(layout_of("struct s { signed int a:3; int b:3; };", {"-csb"}),
            "a@0:bf19@0:3,b@0:bf19@3:3=1 | signed bitfield not supported");
}

// A clamped field takes its whole unit: 17 becomes 16, which pushes b to byte 2. A named field of
// zero width, or one on a float or pointer, is dropped and takes no room, so c lands at 0.
TEST_F(StructuresTest, BitFieldMessages) {
  const Case cases[] = {
      // A width out of range is reported and becomes the unit's maximum.
      {"struct s { int a:17; char b:1; };", "a@0:bf51@0:16,b@2:bf19@0:1=3 | invalid bitfield size"},
      {"struct s { char a:-1; };", "a@0:bf19@0:8=1 | invalid bitfield size"},
      {"struct s { long a:33; };", "a@0:bf67@0:32=4 | invalid bitfield size"},
      {"struct s { int a:0; char c; };", "c@0:char=1 | invalid bitfield size"},
      {"struct s { float f:3; char c; };", "c@0:char=1 | invalid bitfield type"},
      {"struct s { int *p:3; char c; };", "c@0:char=1 | invalid bitfield type"},
  };
  check(std::begin(cases), std::end(cases));
}

// Inner members are listed after their unnamed holder, at offsets counted from the outer struct:
// with the holder at 1, an inner offset of 1 gives c@2. A clash with an outer name is reported,
// yet the inner member stays in the list.
TEST_F(StructuresTest, AnonymousMembersAreTakenOver) {
  const Case cases[] = {
      {"struct s { int a; union { char b; int c; }; char d; };",
       "a@0:int,@2:union{2},b@2:char,c@2:int+,d@4:char=5"},
      {"struct s { char a; struct { char b; long c; }; };", "a@0:char,@1:struct{5},b@1:char,c@2:long=6"},
      {"struct s { int b; union { char b; int c; }; };",
       "b@0:int,@2:union{2},b@2:char,c@2:int+=4 | redefined anonymous member b"},
  };
  check(std::begin(cases), std::end(cases));
  // Under -sa the unnamed union is refused: its members are not taken over and the size stays at
  // the 2 bytes of a.
  EXPECT_EQ(layout_of("struct s { int a; union { char b; }; };", {"-sa"}), "a@0:int=2 | missing member name");
}

// These rows fix the recovery after an error. A repeated name still gets its own bytes, while a
// nameless or function member gets none. A struct inside itself has no size yet, so x adds 0 bytes
// and a is also at 0; a pointer to it is fine, as its 2 bytes do not depend on the struct. An enum
// without a body counts as int.
TEST_F(StructuresTest, MemberMessages) {
  const Case cases[] = {
      {"struct s { int a; char a; };", "a@0:int,a@2:char=3 | redefined member a"},
      {"struct s { int; char c; };", "c@0:char=1 | missing member name"},
      {"struct s { int *; char c; };", "c@0:char=1 | missing member name"},
      {"struct s { int f(void); char c; };", "c@0:char=1 | invalid function member"},
      {"struct s { static int a; };", "a@0:int=2 | unexpected storage class"},
      {"struct s { struct s x; int a; };", "x@0:struct s,a@0:int=2 | embedded usage of tag name s"},
      {"struct s { struct s *next; };", "next@0:ptr struct s=2"},
      {"struct s { enum e k; };", "k@0:enum e:int=2 | undefined enum type; incomplete enum type"},
      {"struct s { };", "=0 | missing member declaration"},
      {"struct s { int a };", "a@0:int=2 | missing ; in member definition"},
      {"struct s { int a; ", "a@0:int=2 | missing } in struct/union definition; missing ;"},
  };
  check(std::begin(cases), std::end(cases));
  EXPECT_EQ(layout_of("struct s { const x; };", {"-ck"}), "x@0:int=2 | implicit int type in struct/union declaration");
}

// After a rejected second definition the first one stands, so the layout still shows a and not b.
TEST_F(StructuresTest, Tags) {
  const Case cases[] = {
      // A tag declared before its body is completed by it.
      {"struct s; struct s *p; struct s { int a; };", "a@0:int=2"},
      {"struct s { int a; }; struct s x;", "a@0:int=2"},
      {"struct s { int a; }; union s u;", "a@0:int=2 | redefined tag type s"},
      {"struct s { int a; }; struct s { int b; };", "a@0:int=2 | redefined tag name s"},
      {"struct { int a; } x;", "a@0:int=2"},
      {"struct;", "no type | incomplete type"},
  };
  check(std::begin(cases), std::end(cases));
}

// The type is the smallest that holds all the constants, unsigned unless one is negative. So -1
// and 127 fit char, -128 and 128 need short, and 40000 with -1 needs long because short ends at
// 32767. A repeated name is reported but still advances the count, giving the second a the value
// 1.
TEST_F(StructuresTest, EnumerationTypes) {
  struct EnumCase {
    const char* source;
    const char* constants;
  };
  const EnumCase cases[] = {
      {"enum e { a, b, c };", "uchar: a=0 b=1 c=2"},
      {"enum e { a = -1, b = 127 };", "char: a=-1 b=127"},
      {"enum e { a = 255 };", "uchar: a=255"},
      {"enum e { a = 256 };", "ushort: a=256"},
      {"enum e { a = 65535 };", "ushort: a=65535"},
      {"enum e { a = 65536 };", "ulong: a=65536"},
      {"enum e { a = -129 };", "short: a=-129"},
      {"enum e { a = -128, b = 128 };", "short: a=-128 b=128"},
      {"enum e { a = -32769 };", "long: a=-32769"},
      {"enum e { a = 40000, b = -1 };", "long: a=40000 b=-1"},
      // Values keep their constant's signedness.
      {"enum e { a = 0xFFFFFFFF };", "ulong: a=-1"},
      {"enum e { a = 0xFFFF };", "ushort: a=65535"},
      {"enum e { a = 5, b, c = a + b };", "uchar: a=5 b=6 c=11"},
      {"enum e { a = 'x' };", "uchar: a=120"},
      {"enum e { a, b, };", "uchar: a=0 b=1 | missing enumeration member"},
      {"enum e { a = };", "uchar: a=0 | missing expression"},
      {"enum e { a b };", "uchar: a=0 | missing } in enum definition"},
      {"enum e { a, a };", "uchar: a=0 a=1 | redeclared enum member a"},
  };
  for (const EnumCase& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(enumeration(c.source), c.constants);
  }
  // With -c99 the trailing comma draws no message.
  EXPECT_EQ(enumeration("enum e { a, b, };", {"-c99"}), "uchar: a=0 b=1");
}

TEST_F(StructuresTest, EnumerationsAsIntWithNoEnumOptimization) {
  // 255 would give uchar by default; -ne fixes the type at int whatever the values.
  EXPECT_EQ(enumeration("enum e { a = 255 };", {"-ne"}), "int: a=255");
  EXPECT_EQ(enumeration("enum e { a = 32767 };", {"-ne"}), "int: a=32767");
  // A value outside -32768 to 32767 is reported but kept as written, not cut down to int.
  EXPECT_EQ(enumeration("enum e { a = 40000 };", {"-ne"}), "int: a=40000 | enum value out of int range");
  EXPECT_EQ(enumeration("enum e { a = -40000 };", {"-ne"}), "int: a=-40000 | enum value out of int range");
  // An enumeration used before its body is int, reported unless -ne.
  EXPECT_EQ(declarations_of("enum e x;"), "x: enum e:int | undefined enum type");
  EXPECT_EQ(declarations_of("enum e x;", {"-ne"}), "x: enum e:int");
}

TEST_F(StructuresTest, EnumerationConstantsInTheOrdinaryScope) {
  // The second enum uses b from the first, so c = 3 * 10 = 30 also shows that constants are
  // visible beyond their own enumeration.
  begin("enum e { a = 2, b };\nenum f { c = b * 10 };\n");
  messages([&] { declare_all(); });
  const parser::Symbol* c = declarations().enumeration_constant(parser_->names.intern_name("c"));
  // Must be an ASSERT, since the next lines read through c.
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->value, 30);
  // c is the only constant of f and therefore also its last.
  EXPECT_TRUE(c->has(parser::mark::LAST_ENUMERATOR));
  // Interning a spelling declares nothing, so the lookup of an undeclared name gives null.
  EXPECT_EQ(declarations().enumeration_constant(parser_->names.intern_name("zz")), nullptr);
}

}  // namespace
