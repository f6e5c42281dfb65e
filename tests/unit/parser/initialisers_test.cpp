// Initialisers: the data records of objects of file scope and of local
// statics, the items kept for const objects, and the assignments that
// initialise automatic objects.
#include "parser/initialisers/initialisers.h"

#include <gtest/gtest.h>

#include "data_recorder.h"
#include "expression_fixture.h"

namespace {

using parser_test::ExprNode;
using parser_test::ExprOp;
using parser_test::Symbol;

// The second text is whatever the test compares with: the recorder's log for data_of, one record
// of it for floating constants, the item list for const objects, or records and assignments for
// locals_of. An empty text means that nothing was written and nothing was reported.
struct Case {
  const char* source;
  const char* data;
};

// Runs the parser's initialiser code on small sources and turns what comes out into text. The
// records go to recorder_, the messages come from the captured error output, and both are joined
// into the one string that a row expects. Declarations are driven here by hand, so each test
// decides what happens to a symbol once it is declared.
class InitialisersTest : public parser_test::ExpressionFixture {
 protected:
  void check(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
      SCOPED_TRACE(c->source);
      // The recorder lives as long as the fixture, so its log is emptied before each row. A row
      // such as "int z;" expects it to be still empty afterwards.
      recorder_.log.clear();
      EXPECT_EQ(data_of(c->source), c->data);
    }
  }

  // Declarations at file scope, each defined with its initialiser: the
  // records written, with the messages after " | ".
  std::string data_of(const std::string& source, const std::vector<std::string>& options = {}) {
    std::string text;
    const std::string errors = messages([&] {
      // This runs with the tokens just behind the declarator and has to read the whole
      // initialiser, because declare_each looks for a comma or semicolon next.
      read(source, options, [&](Symbol& symbol) { parser_->initialisers.define_external_object(symbol); });
      text = recorder_.log;
    });
    // message_texts leaves the bare message, without tool name and position, so the rows need no
    // columns.
    return errors.empty() ? text : text + " | " + parser_test::message_texts(errors);
  }

  // Declarations in a block after the file-scope ones (the line before):
  // the records written, then "=>" and each returned assignment.
  std::string locals_of(const std::string& globals, const std::string& source) {
    std::string text;
    const std::string errors = messages([&] {
      // The line break is the only border between file scope and block. The globals must therefore
      // fill exactly one line: with an empty text the first token would already be a local, and
      // its whole line would be declared at file scope.
      begin(globals + "\n" + source);
      declare_leading_globals();
      std::string assignments;
      declare_each([&](Symbol& symbol) {
        // A null result means that there is nothing to assign at run time, as for a local static,
        // whose value is in the records alone. Its row then ends with a bare "=>".
        if (ExprNode* assignment = parser_->initialisers.parse_declaration_initializer(symbol))
          assignments += " " + parser_test::describe_tree(assignment);
      });
      text = recorder_.log + " =>" + assignments;
    });
    return errors.empty() ? text : text + " | " + parser_test::message_texts(errors);
  }

  // The items of a const object's initialiser.
  static std::string describe_items(const ExprNode* item) {
    // Walks the next_item chain and goes down through left for aggregates. The number after a kind
    // is the size of the object in bytes, not the count of its items: an array of three ints with
    // two values reads "array6[1:int 2:int]", and the missing third element shows only in the 6.
    std::string text;
    for (; item != nullptr; item = item->next_item) {
      if (!text.empty()) text += " ";
      switch (item->op) {
        case ExprOp::item_fill:
          text += "fill" + std::to_string(item->value);
          break;
        case ExprOp::item_array:
        case ExprOp::item_struct:
        case ExprOp::item_union:
          text += std::string(item->op == ExprOp::item_array    ? "array"
                              : item->op == ExprOp::item_struct ? "struct"
                                                                : "union") +
                  std::to_string(item->aggregate_size) + "[" + describe_items(item->left) + "]";
          break;
        case ExprOp::item_string:
          text += "string" + std::to_string(item->aggregate_size) + "\"" + item->literal->bytes + "\"";
          break;
        default:
          text += parser_test::describe_tree(item);
          break;
      }
    }
    return text;
  }

  // The scope list has the newest symbol in front, so next leads to the one declared before it.
  Symbol* last_symbol() { return declarations().ordinary_scope; }

  // The parser holds only a pointer to this recorder through initialisers.output.
  parser_test::DataRecorder recorder_;

 private:
  template <typename Each>
  void read(const std::string& source, const std::vector<std::string>& options, Each each) {
    begin(source, options);
    // The output must be set before the first definition. Without it a definition is answered with
    // the message "intermediate code is not available yet" and no records.
    parser_->initialisers.output = &recorder_;
    declare_each(each);
  }

  // The first line of the source holds file-scope declarations only.
  void declare_leading_globals() {
    parser_->initialisers.output = &recorder_;
    parser::TokenStream& tokens = parser_->tokens;
    // The line of the first token marks the globals. The token is put back at once, so that the
    // loop starts with the full declaration.
    const long first_line = tokens.next_token().line;
    tokens.unget_token();
    // Each round reads one token only to learn its line and puts it back before parsing. The token
    // that ends the loop is the first one of the block and is put back after it.
    while (tokens.next_token().line == first_line) {
      tokens.unget_token();
      Symbol record{};
      declarations().parse_decl_specifiers(record, parser::ClassList::any);
      do {
        Symbol declarator = record;
        declarations().parse_declarator(declarator);
        // The globals are declared but not defined, so they add no records in front of those of
        // the locals.
        declare(declarator);
      } while (tokens.next_token().is(parser::TokenKind::comma));
      tokens.unget_token();
      tokens.expect_token(parser::TokenKind::semicolon);
    }
    tokens.unget_token();
    // Locals from here on: automatic unless declared otherwise.
    block_ = true;
  }

  // Declares every declarator up to the end of the input and hands the entered symbol to each
  // before the next declarator is parsed. That order lets "int i = 5, j = i + 1;" use i in the
  // initialiser of j.
  template <typename Each>
  void declare_each(Each each) {
    parser::TokenStream& tokens = parser_->tokens;
    while (!tokens.next_token().is(parser::TokenKind::end_of_input)) {
      tokens.unget_token();
      Symbol record{};
      // Where no specifiers are found one token is dropped, so that the loop moves on instead of
      // meeting the same token again.
      if (!declarations().parse_decl_specifiers(record, parser::ClassList::any)) {
        tokens.next_token();
        continue;
      }
      do {
        // Each declarator starts from a fresh copy of the specifiers, so that a pointer or array
        // type built for one name does not carry over to the next.
        Symbol declarator = record;
        declarations().parse_declarator(declarator);
        // Only a missing storage class is filled in, and before the symbol is entered; static,
        // extern and typedef stay as written.
        if (block_ && declarator.storage == parser::StorageClass::none)
          declarator.storage = parser::StorageClass::auto_;
        // The entered symbol is used from here on, not the local record, which ends with this
        // round.
        Symbol* symbol = declare(declarator);
        // A local static gets its label number before its initialiser is handled.
        if (block_ && symbol->storage == parser::StorageClass::static_)
          symbol->value = static_cast<std::int32_t>(parser_->records.next_label_number());
        each(*symbol);
      } while (tokens.next_token().is(parser::TokenKind::comma));
      // The token that was not a comma goes back, so that expect_token can check it and report a
      // missing semicolon.
      tokens.unget_token();
      tokens.expect_token(parser::TokenKind::semicolon);
    }
  }

  // Set by declare_leading_globals and not cleared again, so within one test data_of must not
  // follow locals_of. A new test starts with a new fixture and false.
  bool block_ = false;
};

TEST_F(InitialisersTest, Scalars) {
  // Values are cut to the object's width and shown with its sign: 300 - 256 = 44, 200 - 256 = -56,
  // 70000 - 65536 = 4464. _Bool is the exception, where any nonzero value becomes 1. Objects
  // without an initialiser write no records.
  const Case cases[] = {
      {"char c = 300;", "space;head c;int1 44;end;"},
      {"signed char d = 200;", "space;head d;int1 -56;end;"},
      {"unsigned char u = -1;", "space;head u;int1 255;end;"},
      {"int i = {70000};", "space;head i;int2 4464;end;"},
      {"unsigned int w = 0xffff;", "space;head w;int2 65535;end;"},
      {"long l = 1L << 20;", "space;head l;int4 1048576;end;"},
      {"_Bool b = 5;", "space;head b;int1 1;end;"},
      {"float f = 3;", "space;head f;float4 3;end;"},
      {"enum e { A, B } v = B;", "space;head v;int1 1;end;"},
      {"int z;", ""},
      {"extern int z;", ""},
      {"void v;", " | invalid void declaration"},
      {"extern void w;", ""},
      {"extern int e = 4;", "space;head e;int2 4;end;"},
  };
  check(std::begin(cases), std::end(cases));
}

// A floating constant for an integer object is defined for every value:
// saturated to 64 bits, then cut to the object's type.
TEST_F(InitialisersTest, FloatingConstantsForIntegerObjects) {
  // 1e10 is 0x2540BE400: its low 16 bits 0xE400 give -7168, its low 32 bits 1410065408. 1e30
  // saturates to the largest 64-bit value, whose low bits are all ones, hence -1; -1e30 saturates
  // to the smallest, whose low bits are all zero. The recorder shows 4e9 as negative although the
  // object is unsigned.
  const Case cases[] = {
      {"int a = 3.9;", "int2 3;"},
      {"int b = -3.9;", "int2 -3;"},
      {"unsigned char c = 300.7;", "int1 44;"},
      {"int d = 1e10;", "int2 -7168;"},
      {"long e = 1e10;", "int4 1410065408;"},
      {"long f = -3e9;", "int4 1294967296;"},
      {"unsigned long g = 4e9;", "int4 -294967296;"},
      {"int h = 1e30;", "int2 -1;"},
      {"long k = -1e30;", "int4 0;"},
      {"int m = 1e300;", "int2 -1;"},
      {"unsigned n = -1e300;", "int2 0;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    recorder_.log.clear();
    const std::string data = data_of(c.source);
    // A row names only the value record, so it is searched for in the log, and the full text is
    // printed on failure.
    EXPECT_NE(data.find(c.data), std::string::npos) << data;
  }
  recorder_.log.clear();
  EXPECT_EQ(data_of("int h = 1e30;", {"-ck", "-w1"}),
            "space;head h;int2 -1;end; | truncating assignment");
  recorder_.log.clear();
  // The warning depends on the conversion, not on a loss: 1e9 fits a long exactly and is still
  // reported.
  EXPECT_EQ(data_of("long e = 1e9;", {"-ck", "-w1"}),
            "space;head e;int4 1000000000;end; | truncating assignment");
}

TEST_F(InitialisersTest, AddressesAndPointers) {
  // Offsets are in bytes, so x + 2 on 2-byte ints is &x+4. A null pointer is written as a number
  // of the pointer's width, a cast constant as an address without a symbol. After a message the
  // head and end still stand, with no value between them.
  const Case cases[] = {
      {"int x; int *p = &x;", "space;head p;addr2 &x;end;"},
      {"int x[4]; int *p = x + 2;", "space;head p;addr2 &x+4;end;"},
      {"char *s = \"ab\";", "space;head s;addr2 literal;end;"},
      {"char *n = 0;", "space;head n;int2 0;end;"},
      {"char @far *fp = 0;", "space;head fp;int3 0;end;"},
      {"int x; char @far *fp = (char @far *)&x;", "space;head fp;addr3 &x;end;"},
      {"char *k = (char *)0x20;", "space;head k;addr2 +32;end;"},
      // An address in a long: a zero byte and the 3-byte form.
      {"int x; long l = (long)&x;", "space;head l;int1 0;addr3 &x;end;"},
      {"int x; int i = (int)&x;", "space;head i;addr2 &x;end;"},
      {"int x; char c = (char)&x;", "space;head c;end; | invalid narrow pointer cast"},
      {"char *q = 5;", "space;head q;end; | invalid pointer initializer"},
      {"int x; int *r = &x + x;", "space;head r;end; | invalid pointer initializer"},
      {"int x; int i = &x;", "space;head i;end; | invalid initializer"},
      {"int x; int y = x;", "space;head y;end; | invalid initializer expression"},
      {"int x; _Bool b = x;", "space;head b;end; | invalid initializer expression"},
      {"void v = 1;", "space;head v;end; | invalid void initialization"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST_F(InitialisersTest, Arrays) {
  // A string record includes the closing zero byte: "abc" fills char[4] and leaves 1 byte to fill
  // in char[5]. In char[3] the zero has no room, so the three characters are written singly. Fills
  // count bytes, and an inner brace that closes early fills its own row before the next one
  // starts.
  const Case cases[] = {
      {"char s[3] = \"abc\";", "space;head s;int1 97;int1 98;int1 99;end;"},
      {"char s[5] = \"abc\";", "space;head s;string \"abc\";fill 1;end;"},
      {"char s[4] = {\"abc\"};", "space;head s;string \"abc\";end;"},
      {"char s[2] = \"abc\";", "space;head s;end; | string too long"},
      {"int a[4] = {1, 2};", "space;head a;int2 1;int2 2;fill 4;end;"},
      {"int a[2] = {1, 2, 3};", "space;head a;int2 1;int2 2;end; | too many initializers"},
      {"int a[2][2] = {1, 2, 3};", "space;head a;int2 1;int2 2;int2 3;fill 2;end;"},
      {"int a[2][2] = {{1}, {2, 3}};", "space;head a;int2 1;fill 2;int2 2;int2 3;end;"},
      {"int a[3] = 1;", "space;head a;int2 1;fill 4;end; | missing {"},
      {"int a[3] = {};", "space;head a;fill 6;end; | missing initializer"},
      {"char *t[] = {\"x\", 0};", "space;head t;addr2 literal;int2 0;end;"},
  };
  check(std::begin(cases), std::end(cases));
  // An array of unknown size takes its size from the initialiser.
  data_of("char s[] = \"abc\"; int a[] = {1, 2, 3,};");
  // The last symbol is a with 3 elements, since the trailing comma adds none; s before it has 4
  // with the zero byte.
  Symbol* a = last_symbol();
  EXPECT_EQ(parser_test::describe_type(a->type), "array[3] int");
  EXPECT_EQ(parser_test::describe_type(a->next->type), "array[4] char");
}

TEST_F(InitialisersTest, StructuresAndUnions) {
  // With a in the low 3 bits and b above it, {1, 2} gives 1 + (2 << 3) = 17, and 9 is cut to 3
  // bits, leaving 1. Members follow each other without padding. An inner array without braces
  // takes as many values as it has elements and leaves the rest to the next member. A union takes
  // its value for the first member and is filled up to its full size.
  const Case cases[] = {
      // The bit-fields of one unit are written together.
      {"struct { unsigned a:3, b:5; char c; } x = {1, 2, 3};", "space;head x;int1 17;int1 3;end;"},
      {"struct { unsigned a:3, b:5; char c; } x = {9};", "space;head x;int1 1;fill 1;end;"},
      {"struct { char c; int i; long l; } s = {1, 2};", "space;head s;int1 1;int2 2;fill 4;end;"},
      {"struct { int a[2]; char c; } s = {1, 2, 3};", "space;head s;int2 1;int2 2;int1 3;end;"},
      {"struct { int a[2]; char c; } s = {{1}, 3};", "space;head s;int2 1;fill 2;int1 3;end;"},
      {"struct p { char x, y; } ps[2] = {1, 2, 3};", "space;head ps;int1 1;int1 2;int1 3;fill 1;end;"},
      {"struct { char c; } s = {1, 2};", "space;head s;int1 1;end; | too many initializers"},
      {"struct { char c; } s = {1,};", "space;head s;int1 1;end;"},
      {"struct { char c; } s = 1;", "space;head s;int1 1;end; | missing {"},
      {"struct t; struct t v = {1};", "space;head v;end; | unknown structure"},
      {"union { int i; char c[4]; } u = {5};", "space;head u;int2 5;fill 2;end;"},
      {"union u; union u v = {1};", "space;head v;end; | unknown union"},
  };
  check(std::begin(cases), std::end(cases));
}

// A const object of file scope keeps its initialiser as items; a floating
// one defines the pool label of its value at its own bytes.
TEST_F(InitialisersTest, ItemsOfConstObjects) {
  // The object to look at is the last one declared in each source. The bit-field value 0x1f is cut
  // to 4 bits, giving 15, and a @far object keeps only a fill of its 4 bytes.
  const Case cases[] = {
      {"const int k = 300;", "300:int"},
      {"const char c = 300;", "44:char"},
      {"const int a[3] = {1, 2};", "array6[1:int 2:int]"},
      {"const struct { char c; int i; unsigned b:4; } s = {1, 2, 0x1f};",
       "struct4[1:char 2:int 15:bf19@0:4]"},
      {"const struct { char c; union { int i; char d; } u; } t = {1, {2}};", "struct3[1:char union2[2:int]]"},
      {"const char s[6] = \"abc\";", "string6\"abc\""},
      {"int x; const int *const p = &x + 1;", "&x+2"},
      {"const float @far f = 1.5;", "fill4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    recorder_.log.clear();
    EXPECT_EQ(data_of(c.source).find(" | "), std::string::npos);
    EXPECT_EQ(describe_items(last_symbol()->initial_items), c.data);
  }
  // Volatile and plain objects keep none.
  data_of("const volatile int v = 1; int w = 2;");
  EXPECT_EQ(last_symbol()->initial_items, nullptr);
  EXPECT_EQ(last_symbol()->next->initial_items, nullptr);

  recorder_.log.clear();
  // Only k gets the pool label: j is const too but has the same value, and n is not const.
  EXPECT_EQ(data_of("const float k = 1.5; const float j = 1.5; float n = 1.5;"),
            "space;head k;pool 7;float4 1.5;end;space;head j;float4 1.5;end;space;head n;float4 1.5;end;");
  EXPECT_EQ(describe_items(last_symbol()->next->next->initial_items), "1.5f");
}

TEST_F(InitialisersTest, LocalObjects) {
  // The initial value of i is known when j is read, so i + 1 is already folded to 6. Where a
  // message is given, the assignment is still returned, with 0 for a missing expression.
  const Case cases[] = {
      {"int i = 5, j = i + 1;", " => (= i 5:int) (= j 6:int)"},
      // Its own name in a scalar's initialiser is the outer one.
      {"int x = x;", " => (= x x)"},
      {"long l = {7};", " => (= l 7:int)"},
      {"static int s = 4;", "space;head s;int2 4;end; =>"},
      // An automatic aggregate is copied from a static copy.
      {"int a[3] = {1, 2, 3};", "space;head a;int2 1;int2 2;int2 3;end; => (= a a)"},
      {"struct { char c; } s = {1};", "space;head s;int1 1;end; => (= s s)"},
      {"struct { char c; } s, t = s;", " => (= t s)"},
      {"int z = ;", " => (= z 0:int) | missing initialization expression"},
      {"extern int e = 1;", " => (= e 1:int) | invalid external initialization"},
      {"typedef int t = 1;", " => (= t 1:int) | invalid local initialization"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    recorder_.log.clear();
    EXPECT_EQ(locals_of("int x;", c.source), c.data);
  }
  // The copy is hidden, constant and numbered; the local takes the size
  // its initialiser gave.
  recorder_.log.clear();
  // Only the effects on the symbols matter here, so the text is not compared.
  locals_of("int x;", "char t[] = \"hi\";");
  const Symbol* copy = parser_->initialisers.local_copies;
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->has(parser::mark::HIDDEN));
  EXPECT_EQ(copy->space & parser::space::CONST, parser::space::CONST);
  EXPECT_EQ(parser_test::describe_type(last_symbol()->type), "array[3] char");
}

// An object defined twice: the second definition is reported, and an
// extern with an initialiser becomes a plain definition.
TEST_F(InitialisersTest, DefinitionsOfOneObject) {
  std::string log;
  EXPECT_EQ(messages([&] {
              // The second line is a bare initialiser, not a declaration. Once the first
              // definition and its semicolon are read, the tokens stand at "= 2", and the same
              // symbol can be defined again.
              begin("extern int x = 1;\n= 2;");
              parser_->initialisers.output = &recorder_;
              Symbol record{};
              declarations().parse_decl_specifiers(record, parser::ClassList::any);
              declarations().parse_declarator(record);
              Symbol* x = declare(record);
              EXPECT_TRUE(parser_->initialisers.define_external_object(*x));
              EXPECT_EQ(x->storage, parser::StorageClass::none);
              parser_->tokens.expect_token(parser::TokenKind::semicolon);
              parser_->initialisers.define_external_object(*x);
              log = recorder_.log;
            }),
            "#error cp8 m.c:2(0) redeclared external x\n");
  // The second definition is reported but its records are written all the same.
  EXPECT_EQ(log, "space;head x;int2 1;end;space;head x;int2 2;end;");
}

TEST_F(InitialisersTest, WithoutIntermediateCodeNothingIsWritten) {
  EXPECT_EQ(messages([&] {
              // Unlike read, this sets no output for the initialisers.
              begin("int i = 1;");
              Symbol record{};
              declarations().parse_decl_specifiers(record, parser::ClassList::any);
              declarations().parse_declarator(record);
              parser_->initialisers.define_external_object(*declare(record));
            }),
            "#error cp8 m.c:1(6) intermediate code is not available yet\n");
}

}  // namespace
