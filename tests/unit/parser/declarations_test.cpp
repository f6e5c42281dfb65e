// Declaration specifiers and declarators: the types and spaces they build
// and their messages.
#include <gtest/gtest.h>

#include "declaration_fixture.h"

namespace {

using parser::Symbol;

// Each test pairs a source text with the exact description expected from it: the declarators in
// order, joined by "; ", then " | " and any messages. The source passes through the real specifier
// and declarator parsing, and the fixture prints the resulting types and spaces. Because the whole
// string is compared, a case fails on an extra or absent message as well as on a wrong type. Error
// cases therefore also fix the type that parsing recovers to.
struct Case {
  const char* source;
  const char* declared;
};

class DeclarationsTest : public parser_test::DeclarationFixture {
 protected:
  void check(const Case* begin, const Case* end, const std::vector<std::string>& options = {}) {
    for (const Case* c = begin; c != end; ++c) {
      // The comparison below sits on one shared line, so the trace is what tells which source
      // failed.
      SCOPED_TRACE(c->source);
      EXPECT_EQ(declarations_of(c->source, options), c->declared);
    }
  }
};

// Storage classes are not printed, so a typedef and an object look alike in the results. Without
// options double and long double both come out as float. An illegal mix such as "short char" still
// declares its name, as int.
TEST_F(DeclarationsTest, SpecifierCombinations) {
  const Case cases[] = {
      {"int x;", "x: int"},
      {"char a; signed char b; unsigned char c;", "a: char; b: char; c: uchar"},
      {"short a; short int b; unsigned short int c; signed short d;", "a: short; b: short; c: ushort; d: short"},
      {"unsigned a; signed b; unsigned int c;", "a: uint; b: int; c: uint"},
      {"long a; long int b; unsigned long c; signed long int d;", "a: long; b: long; c: ulong; d: long"},
      {"float f; double d; long double e;", "f: float; d: float; e: float"},
      {"_Bool b; void *p;", "b: bit; p: ptr void"},
      {"const int c; volatile char v; const volatile long l;",
       "c: int [const]; v: char [volatile]; l: long [const,volatile]"},
      // There is no long long: the second long is a repeated specifier.
      {"long long x;", "x: long | repeated type specification"},
      {"float int x;", "x: int | illegal type specification"},
      {"short char x;", "x: int | illegal type specification"},
      {"const const int x;", "x: int [const] | repeated type specification"},
      {"static extern int x;", "x: int | invalid storage class"},
      // A typedef name is a type only where no other type is given.
      {"typedef char T; unsigned T;", "T: char; T: uint"},
      {"typedef char T; T c; const T k;", "T: char; c: char; k: char [const]"},
      {"typedef const char T; const T x;", "T: char [const]; x: char [const] | repeated qualifier specification"},
      {"typedef char @far FC; FC c;", "FC: char [far]; c: char [far]"},
      {"typedef int T; T int x;", "T: int; x: int | illegal type specification"},
  };
  check(std::begin(cases), std::end(cases));
}

// The option changes only the messages: the last source is read again without it and yields the
// same type, now with a complaint about the repeated qualifier.
TEST_F(DeclarationsTest, QualifiersRepeatFreelyFromC99On) {
  const Case cases[] = {
      {"const const int x;", "x: int [const]"},
      {"typedef const char T; const T x;", "T: char [const]; x: char [const]"},
      {"char * const const p;", "p: ptr char [const]"},
  };
  check(std::begin(cases), std::end(cases), {"-c99"});
  EXPECT_EQ(declarations_of("char * const const p;"), "p: ptr char [const] | repeated qualifier specification");
}

// In the results, brackets after "ptr" hold the space of what is pointed to, and brackets at the
// end hold the space of the declared object. So "char @tiny * @near * q" reads from the name
// outwards: q points to a @near pointer, which points to @tiny char. When two memory spaces meet,
// the first one is kept.
TEST_F(DeclarationsTest, PointersAndTheirSpaces) {
  const Case cases[] = {
      // What precedes the "*" is what the pointer points to; what follows
      // it is the pointer itself.
      {"@far char *p;", "p: ptr[far] char"},
      {"char * @far p;", "p: ptr char [far]"},
      {"char @tiny * @near * q;", "q: ptr[near] ptr[tiny] char"},
      {"const char *s; char * const t;", "s: ptr[const] char; t: ptr char [const]"},
      {"int (*f)(int);", "f: ptr[code] fn(int,void) int"},
      {"int *(*g)(void);", "g: ptr[code] fn(void,void) ptr int"},
      {"int (*a)[3];", "a: ptr array[3] int"},
      {"int *b[3];", "b: array[3] ptr int"},
      {"_Bool *p;", "p: ptr bit | invalid pointer type"},
      {"@far @near char *p;", "p: ptr[far] char | ambiguous space modifier"},
  };
  check(std::begin(cases), std::end(cases));
}

// A dimension of 0 prints as "[]", so the rejected a[0] and a[-1] look like the open array a[],
// and only the message tells them apart. In "fn(void,void)" the first void is the parameter and
// the second closes the prototype; "fn()" is a function declared without one.
TEST_F(DeclarationsTest, ArraysAndFunctions) {
  const Case cases[] = {
      {"int a[2][3];", "a: array[2] array[3] int"},
      {"int a[];", "a: array[] int"},
      {"int a[0];", "a: array[] int | invalid array dimension"},
      {"int a[-1];", "a: array[] int | invalid array dimension"},
      {"int a[2 * 3 + 1];", "a: array[7] int"},
      {"int f(void); int g(); int h(int, ...);",
       "f: fn(void,void) int [code]; g: fn() int [code]; h: fn(int,...) int [code]"},
      {"int f(a, b);", "f: fn(a,b) int [code]"},
      {"int f(char c, long);", "f: fn(char,long,void) int [code]"},
      // Array and function parameters are pointers.
      {"int f(int a[3], int g(void));", "f: fn(ptr int,ptr[code] fn(void,void) int,void) int [code]"},
      {"int @far f(void);", "f: fn(void,void) int [far,code]"},
      {"int @tiny f(void);", "f: fn(void,void) int [tiny,code] | invalid @tiny space for a function"},
      // The type that results is checked, not the specifier's slot.
      {"int a[2](void);", "a: array[2] fn(void,void) int [code] | invalid array type"},
      {"int f(void)[2];", "f: fn(void,void) array[2] int [code] | invalid function return type"},
      {"int f(void)(int);", "f: fn(void,void) fn(int,void) int [code] | invalid function return type"},
      {"int (f(void))[2];", "f: fn(void,void) array[2] int [code] | invalid function return type"},
      {"_Bool a[2];", "a: array[2] bit | invalid array type"},
      {"typedef int A[2]; A f(void);", "A: array[2] int; f: fn(void,void) array[2] int [code] | invalid function return type"},
  };
  check(std::begin(cases), std::end(cases));
}

// The lists show what survives an error. A repeated name in a prototype keeps both parameters, but
// in a plain name list the second is dropped. A misplaced void is dropped too: the void left in
// "fn(int,void)" is the one that closes the prototype.
TEST_F(DeclarationsTest, ParameterListMessages) {
  const Case cases[] = {
      {"int f(int a, int a);", "f: fn(int,int,void) int [code] | redeclared proto argument a"},
      {"int f(a, a);", "f: fn(a) int [code] | redeclared argument a"},
      {"int f(int, void);", "f: fn(int,void) int [code] | bad void argument"},
      {"int f(void, int);", "f: fn(int,void) int [code] | bad void argument"},
      {"int f(int, 5);", "f: fn(int,void) int [code] | bad proto argument type"},
      {"int f(static int x);", "f: fn(int,void) int [code] | illegal storage class"},
  };
  check(std::begin(cases), std::end(cases));
}

// An explicit space on the pointed-to type wins over the default, while the pointer object itself
// still gets its own: q points to @near data but lies in @tiny.
TEST_F(DeclarationsTest, DefaultSpaces) {
  // -m: data @tiny, functions @far; a plain pointer points to @tiny data.
  const Case cases[] = {
      {"char c; char *p; int f(void);", "c: char [tiny]; p: ptr[tiny] char [tiny]; f: fn(void,void) int [far,code]"},
      {"char @near *q;", "q: ptr[near] char [tiny]"},
  };
  check(std::begin(cases), std::end(cases), {"-m0x1030"});
  EXPECT_EQ(declarations_of("#pragma space * @far\nchar *p; char @near *q;"), "p: ptr[far] char; q: ptr[near] char");
}

// On a conflict or mismatch the declaration keeps its own type and space and gains nothing from
// the entry: "int f()" against a prototyped @nostack entry stays without nostack. The static x
// with a different space draws no message.
TEST_F(DeclarationsTest, AttributePragma) {
  const Case cases[] = {
      {"#pragma attribute @far int x;\nint x;", "x: int [far]"},
      {"#pragma attribute int @far *p;\nint *p;", "p: ptr[far] int"},
      {"#pragma attribute @tiny int x;\nint @far x;", "x: int [far] | space conflict with #pragma attribute for x"},
      {"#pragma attribute @tiny int x;\nstatic int @far x;", "x: int [far]"},
      {"#pragma attribute int *p;\nint p;", "p: int | type mismatch with #pragma attribute for p"},
      {"#pragma attribute char @tiny *p;\nchar @far *p;", "p: ptr[far] char | pointer space conflict with #pragma attribute for p"},
      {"#pragma attribute @nostack int f(int);\nint f();", "f: fn() int [code] | missing prototype for #pragma attribute usage"},
      // Scalar parameters are not compared.
      {"#pragma attribute @nostack int f(int);\nint f(char);", "f: fn(char,void) int [code,nostack]"},
      {"#pragma attribute @nostack int f(int);\nint f(int, int);",
       "f: fn(int,int,void) int [code] | argument mismatch in #pragma attribute for f"},
      {"#pragma attribute @nostack int f(int);\nint f(int);", "f: fn(int,void) int [code,nostack]"},
      {"#pragma attribute int x;\n#pragma attribute int x;\n", " | duplicate #pragma attribute name x"},
      {"int x;\n#pragma attribute int x;\n", "x: int | redeclared #pragma attribute name x"},
      {"#pragma attribute int (*)(void);\n", " | missing #pragma attribute name"},
      {"#pragma attribute int;\n", " | invalid #pragma attribute syntax"},
      {"#pragma attribute ;\n", " | invalid #pragma attribute syntax"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Each new declaration gets the entry of its name, as the external
    // declarations will do.
    begin(c.source);
    std::string text;
    const std::string errors = messages([&] {
      parser::TokenStream& tokens = parser_->tokens;
      while (!tokens.next_token().is(parser::TokenKind::end_of_input)) {
        tokens.unget_token();
        Symbol record{};
        // The results of both parse calls are ignored, so a source may hold only well-formed
        // declarations with one declarator each.
        declarations().parse_decl_specifiers(record, parser::ClassList::file_scope);
        Symbol declarator = record;
        declarations().parse_declarator(declarator);
        Symbol* symbol = declare(declarator);
        // Works on the declared symbol in place, after its default spaces are set, so it must come
        // before the symbol is described.
        parser_->spaces.apply_pragma_attribute(*symbol);
        // Assigned rather than appended: with several declarations only the last would be shown.
        text = parser_test::name_of(symbol) + ": " + parser_test::describe_type(symbol->type);
        if (symbol->space != 0) text += " [" + parser_test::describe_space(symbol->space) + "]";
        tokens.expect_token(parser::TokenKind::semicolon);
      }
    });
    EXPECT_EQ(errors.empty() ? text : text + " | " + parser_test::message_texts(errors), c.declared);
  }
}

}  // namespace
