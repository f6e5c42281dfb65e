// Data flow over the tracked locals of a function body: locals read before
// they are set, stores never read, and locals that share a frame slot.
#include "parser/flow/data_flow.h"

#include <gtest/gtest.h>

#include "data_recorder.h"
#include "statement_fixture.h"

namespace {

using parser_test::StmtNode;

constexpr const char* GLOBALS = "int y; int f(void); int h(void); void g(int); long lf(void); void lg(long);\n";

class DataFlowTest : public parser_test::StatementFixture {
 protected:
  // The body analysed and lowered, as the writer would see it; then its
  // blocks' locals with their offsets; then the messages after " | ".
  std::string analysed(const std::string& body, const std::vector<std::string>& options = {"-w1"}) {
    std::string text;
    const std::string errors = messages([&] {
      StmtNode* block = read_body(GLOBALS + body, options);
      parser_->flow.analyse_function_flow(block);
      parser::Lowering& lowering = parser_->lowering;
      lowering.output = &recorder_;
      lowering.reset_function_counters(block);
      lowering.lower_statement(block);
      text = describe(block) + " " + all_locals(block);
    });
    return errors.empty() ? text : text + " | " + parser_test::message_texts(errors);
  }

  parser_test::DataRecorder recorder_;
};

struct Case {
  const char* body;
  const char* result;
};

TEST_F(DataFlowTest, UsedBeforeSet) {
  const Case cases[] = {
      // Set on one path only.
      {"{ int x; if (y) x = 1; return x; }",
       "{ if ((!= y 0:int)) (= x 1:int); return x; } {x@-2} | warning x used before set"},
      // Set on every path before the read.
      {"{ int x; if (y) x = f(); else x = h(); return x; }",
       "{ if ((!= y 0:int)) (= x (call &f)); else (= x (call &h)); return x; } {x@-2}"},
      // Read in a loop before the store that a later round would see.
      {"{ int s, i; for (i = 0; i < y; i++) s = s + i; g(s); }",
       "{ for ((= i 0:int); (< i y); (+= i 1:int)) (+= s i); (call &g s); } {i@-2 s@-4} | warning s used "
       "before set"},
      // Set before the loop that reads it, the loop's own store kept.
      {"{ int s, i; s = 0; for (i = 0; i < y; i++) s += i; g(s); }",
       "{ (= s 0:int); for ((= i 0:int); (< i y); (+= i 1:int)) (+= s i); (call &g s); } {i@-2 s@-4}"},
      // A jump back to a label: the value of the previous round is read.
      {"{ int x; x = f(); top: g(x); x = h(); if (x) goto top; }",
       "{ (= x (call &f)); top: (call &g x); (= x (call &h)); if ((!= x 0:int)) goto top; } {x@-2}"},
  };
  for (const Case& c : cases) EXPECT_EQ(analysed(c.body), c.result) << c.body;
  // Without warnings of level 7 nothing is shown.
  EXPECT_EQ(analysed(cases[0].body, {}), "{ if ((!= y 0:int)) (= x 1:int); return x; } {x@-2}");
}

TEST_F(DataFlowTest, StoresNeverReadKeepTheirValue) {
  const Case cases[] = {
      // The call stays, its store goes.
      {"{ int x; x = f(); x = h(); g(x); }", "{ (, x (call &f)); (= x (call &h)); (call &g x); } {x@-2}"},
      // The right operand of && may not run: the first store is kept.
      {"{ int a; a = f(); if (y && (a = h())) g(0); g(a); }",
       "{ (= a (call &f)); if ((&& (!= y 0:int) (!= (= a (call &h)) 0:int))) (call &g 0:int); (call &g a); } "
       "{a@-2}"},
      // A store at the end of a comma list; the one before is read.
      {"{ int a, b; a = f(), b = a, a = h(); g(b); }", 
       "{ (, (, (= a (call &f)) (= b a)) (, a (call &h))); (call &g b); } {a@-2 b@-4}"},
      // Only plain stores go: v++ stays, though v is never read again.
      {"{ int v, w; v = f(); w = v++; g(w); }", 
       "{ (= v (call &f)); (= w (x++ v 1:int)); (call &g w); } {v@-2 w@-4}"},
      // A store read after the loop is live across it (lowering makes the
      // loop a for with the store before it as its initialisation).
      {"{ int a; a = f(); while (y) g(0); g(a); }", 
       "{ ; for ((= a (call &f)); (!= y 0:int); ) (call &g 0:int); (call &g a); } {a@-2}"},
  };
  for (const Case& c : cases) EXPECT_EQ(analysed(c.body), c.result) << c.body;
}

TEST_F(DataFlowTest, LocalsThatNeverHoldValuesAtOnceShareASlot) {
  const Case cases[] = {
      // Two ints of the outermost block used in disjoint parts (the block
      // lists its locals newest first).
      {"{ int a, b; a = f(); g(a); b = f(); g(b); }", 
       "{ (= a (call &f)); (call &g a); (= b (call &f)); (call &g b); } {b@-2 a@-2}"},
      // Both live at once.
      {"{ int a, b; a = f(); b = f(); g(a); g(b); }", 
       "{ (= a (call &f)); (= b (call &f)); (call &g a); (call &g b); } {a@-2 b@-4}"},
      // Two of one nested block do not.
      {"{ { int a, b; a = f(); g(a); b = f(); g(b); } }",
       "{ { (= a (call &f)); (call &g a); (= b (call &f)); (call &g b); } } {} {a@-2 b@-4}"},
      // An int and a long never share.
      {"{ int a; long b; a = f(); g(a); b = lf(); lg(b); }",
       "{ (= a (call &f)); (call &g a); (= b (call &lf)); (call &lg b); } {a@-2 b@-6}"},
      // w = v++ with v dead after: v is written while w holds its new value.
      {"{ int v, w; v = f(); w = v++; g(w); }", 
       "{ (= v (call &f)); (= w (x++ v 1:int)); (call &g w); } {v@-2 w@-4}"},
      // A local of the outer block and one of a nested block.
      {"{ int a; a = f(); g(a); { int b; b = f(); g(b); } }",
       "{ (= a (call &f)); (call &g a); { (= b (call &f)); (call &g b); } } {a@-2} {b@-2}"},
  };
  for (const Case& c : cases) EXPECT_EQ(analysed(c.body), c.result) << c.body;
}

// At most 32 locals are tracked; one used more than the least used takes its
// place, and the local it replaced keeps its dead store.
TEST_F(DataFlowTest, ThirtyTwoLocalsAreTracked) {
  std::string body = "{ int";
  for (int i = 0; i <= 32; ++i) body += (i == 0 ? " v" : ", v") + std::to_string(i);
  body += ";";
  for (int i = 0; i <= 32; ++i) body += " v" + std::to_string(i) + " = f();";
  body += " v32 = h(); }";
  const std::string text = analysed(body);
  EXPECT_NE(text.find("{ (= v0 (call &f)); (, v1 (call &f));"), std::string::npos) << text;
  EXPECT_NE(text.find("(, v32 (call &f)); (, v32 (call &h)); }"), std::string::npos) << text;
}

}  // namespace
