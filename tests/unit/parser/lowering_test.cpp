// Lowering of function bodies: frame offsets of the locals, packed bits,
// dropped locals, uninitialised local statics, and the control statements
// whose outcome is known.
#include "parser/lowering/lowering.h"

#include <gtest/gtest.h>

#include "data_recorder.h"
#include "statement_fixture.h"

namespace {

using parser_test::StmtNode;

constexpr const char* GLOBALS = "int x, y; char c; unsigned u; int f(void); int g(void); int h(void);\n";

class LoweringTest : public parser_test::StatementFixture {
 protected:
  // The body lowered, as the writer would see it, with the messages after
  // " | ".
  std::string lowered(const std::string& body, const std::vector<std::string>& options = {}) {
    std::string text;
    const std::string errors = messages([&] {
      StmtNode* block = read_body(GLOBALS + body, options);
      lower(block);
      text = describe(block);
    });
    return errors.empty() ? text : text + " | " + parser_test::message_texts(errors);
  }

  // The symbols of each block in the body, lowered, block by block: "{a@-2}
  // {b@-4}", then the frame size; with the messages after " | ".
  std::string frames(const std::string& body, const std::vector<std::string>& options = {}) {
    std::string text;
    const std::string errors = messages([&] {
      StmtNode* block = read_body(GLOBALS + body, options);
      lower(block);
      text = all_locals(block) + " =" + std::to_string(parser_->lowering.lowest_local_offset);
    });
    return errors.empty() ? text : text + " | " + parser_test::message_texts(errors);
  }

  void lower(StmtNode* block) {
    parser::Lowering& lowering = parser_->lowering;
    lowering.output = &recorder_;
    lowering.reset_function_counters(block);
    lowering.lower_statement(block);
  }

  parser_test::DataRecorder recorder_;
};

struct Case {
  const char* body;
  const char* result;
};

TEST_F(LoweringTest, MostUsedLocalsNearestTheFrameBase) {
  const Case cases[] = {
      // a read 5 times, b 9 times, c never: b first, c gets no place.
      {"{ int a, b, c; a; a; a; a; a; b; b; b; b; b; b; b; b; b; }", "{b@-2 a@-4 c:extern} =-4"},
      // Equal counts keep the order of declaration.
      {"{ int a, b; long l; b; a; l; }", "{a@-2 b@-4 l@-8} =-8"},
      // A read inside a loop weighs twice the loop depth more.
      {"{ int a, b; a; a; while (x) b; }", "{b@-2 a@-4} =-4"},
      // Sibling blocks reuse the same bytes; the frame is the deepest.
      {"{ int k; k; { int a; a; } { long b; b; { char d; d; } } }", "{k@-2} {a@-4} {b@-6} {d@-7} =-7"},
      // A register local is automatic; an unused initialised local keeps
      // no place.
      {"{ register int r; int n = 3; r; }", "{r@-2 n:extern} =-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(frames(c.body), c.result);
  }
  // With -s the list stays as declared (newest first) and the locals are
  // placed oldest first.
  EXPECT_EQ(frames(cases[0].body, {"-s"}), "{c:extern b@-4 a@-2} =-4");
}

TEST_F(LoweringTest, BitLocals) {
  const Case cases[] = {
      {"{ _Bool p, q, r; p; q; r; }", "{p@-1.0 q@-2.0 r@-3.0} =-3"},
      {"{ _Bool p; int i; p; i; }", "{p@-1.0 i@-3} =-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(frames(c.body), c.result);
  }
  // Packed eight to a byte; a group of one is a plain bit.
  EXPECT_EQ(frames("{ _Bool p, q, r; int i; p; q; r; i; i; }", {"-pb"}), "{i@-2 p@-3.0 q@-3.1 r@-3.2} =-3");
  EXPECT_EQ(frames("{ _Bool p; p; }", {"-pb"}), "{p@-1} =-1");
  EXPECT_EQ(frames("{ _Bool a, b, c, d, e, f, g, h, i; a; b; c; d; e; f; g; h; i; }", {"-pb"}),
            "{a@-1.0 b@-1.1 c@-1.2 d@-1.3 e@-1.4 f@-1.5 g@-1.6 h@-1.7 i@-2} =-2");
}

TEST_F(LoweringTest, ParametersFollowTheLocalsFromTheHighestOffset) {
  std::string text;
  EXPECT_EQ(messages([&] {
              StmtNode* block = read_body(std::string(GLOBALS) + "{ int a; a; }");
              add_parameter(block, "p", 0, true)->flags |= parser::mark::PASSED_IN_REGISTER;
              add_parameter(block, "q", 2, true);
              add_parameter(block, "unused", 4, false);
              lower(block);
              text = describe_locals(block);
            }),
            "");
  EXPECT_EQ(text, "a@-2 unused:extern q:param@2 p:param@0");
}

TEST_F(LoweringTest, StaticsAndExternalsOfABlock) {
  EXPECT_EQ(frames("{ static int s; static long t; extern int e; extern int unused; s; t; e; }"),
            "{s:static t:static e:extern unused:extern} =0");
  EXPECT_EQ(recorder_.log, "space;head s;fill 2;end;space;head t;fill 4;end;xref e;");
  // Without the intermediate code nothing can be written.
  parser::DataOutput* none = nullptr;
  EXPECT_EQ(messages([&] {
              StmtNode* block = read_body(std::string(GLOBALS) + "{ static int s; s; }");
              parser_->lowering.output = none;
              parser_->lowering.lower_statement(block);
            }),
            "#error cp8 m.c:2(19) intermediate code is not available yet\n");
}

TEST_F(LoweringTest, UndefinedNamesAndFolding) {
  EXPECT_EQ(lowered("{\n  x = 1;\n  zz = 2;\n}"), "{ (= x 1:int); (= zz 2:int); } | zz undefined");
  EXPECT_EQ(lowered("{ x = y / 0; }"), "{ (= x (/ y 0:int!0)); } | zero divide");
}

TEST_F(LoweringTest, Loops) {
  const Case cases[] = {
      // An assignment before a while loop is the loop's initialisation, and
      // the first test is known.
      {"{ int i; i = 0; while (i < 10) i++; }", "{ ; for ((= i 0:int); (< i 10:int)!; ) (+= i 1:int); }"},
      {"{ int i; for (i = 0; i < 10; i++) f(); }", "{ for ((= i 0:int); (< i 10:int)!; (+= i 1:int)) (call &f); }"},
      {"{ int i; for (i = 10; i < 10; i++) f(); }", "{ (= i 10:int); }"},
      {"{ for (; 0; x++) f(); }", "{ reduced }"},
      {"{ while (0) f(); g(); }", "{ reduced (call &g); }"},
      {"{ do f(); while (0); }", "{ do (call &f); while (0:int); }"},
      // Nothing is known of a test on another variable, or of a labelled
      // loop.
      {"{ int i; for (i = 0; x < 10; i++) f(); }", "{ for ((= i 0:int); (< x 10:int); (+= i 1:int)) (call &f); }"},
      {"{ x = 0; l: while (x < 3) x++; goto l; }", "{ (= x 0:int); l: while ((< x 3:int)) (+= x 1:int); goto l; }"},
      // A char variable compares the initial value it holds.
      {"{ c = 300; while (c == 44) f(); }", "{ ; for ((= c 44:char); (== c 44:int)!; ) (call &f); }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(lowered(c.body), c.result);
  }
}

TEST_F(LoweringTest, IfWithAConstantTest) {
  const Case cases[] = {
      {"{ if (0) { x = 1; } }", "{ reduced }"},
      {"{ if (0) { l: x = 1; } goto l; }", "{ if (0:int) { l: (= x 1:int); } goto l; }"},
      {"{ if (1) f(); else g(); }", "{ reduced (call &f); }"},
      {"{ if (0) f(); else g(); }", "{ reduced (call &g); }"},
      {"{ if (1) f(); else { l: g(); } goto l; }", "{ if (1:int) (call &f); else { l: (call &g); } goto l; }"},
      {"{ if (x) f(); }", "{ if ((!= x 0:int)) (call &f); }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(lowered(c.body), c.result);
  }
}

TEST_F(LoweringTest, Switches) {
  const Case cases[] = {
      // A constant selector: a jump to its case, the rest skipped.
      {"{ switch (3) { case 1: f(); break; case 3: g(); break; case 4: h(); } }",
       "{ reduced { goto case 3; case 3: (call &g); break; } }"},
      {"{ switch (7) { case 1: f(); default: g(); l: h(); break; case 4: f(); } goto l; }",
       "{ reduced { goto default; default: (call &g); l: (call &h); break; } goto l; }"},
      {"{ switch (7) { case 1: f(); } }", "{ ; }"},
      // At most one case: an if.
      {"{ switch (x) { case 1: f(); } }", "{ if ((== x 1:int)) { goto case 1; case 1: (call &f); } }"},
      {"{ switch (u) { case 5: f(); break; default: g(); } }",
       "{ if ((== u 5:uint)) { goto case 5; case 5: (call &f); break; default: (call &g); } else goto default; }"},
      {"{ switch (x) case 2: f(); }", "{ if ((== x 2:int)) case 2: (call &f); }"},
      // Cases that only break go, unless a default would run instead.
      {"{ switch (x) { case 1: break; case 2: f(); break; case 3: g(); } }",
       "{ switch (x)[2,3] { case 1: break; case 2: (call &f); break; case 3: (call &g); } }"},
      {"{ switch (x) { case 1: break; case 2: f(); } }",
       "{ if ((== x 2:int)) { goto case 2; case 1: break; case 2: (call &f); } }"},
      {"{ switch (x) { case 1: break; default: break; } }", "{ ; }"},
      {"{ switch (g()) { case 1: break; } }", "{ (call &g); }"},
      {"{ switch (x) { case 1: break; case 2: break; default: f(); } }",
       "{ switch (x)[default,1,2] { case 1: break; case 2: break; default: (call &f); } }"},
      // No case at all: the body is never run.
      {"{ switch (x) { f(); } }", "{ ; }"},
      {"{ switch (g()) { f(); } }", "{ (call &g); }"},
      // Only a default: the body runs.
      {"{ switch (x) { f(); default: g(); } }", "{ reduced { default: (call &g); } }"},
      // A case value out of a char's range compares in int.
      {"{ switch (c) { case 1: f(); break; case 200: g(); } }",
       "{ switch ((cast:int c))[1,200] { case 1: (call &f); break; case 200: (call &g); } }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(lowered(c.body), c.result);
  }
}

}  // namespace
