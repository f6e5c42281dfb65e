// Statements, blocks and function definitions through the whole parser:
// each small unit is read as cp8 reads it, and the records of its
// functions are compared with the intermediate code written out by hand.
#include "parser/statements/statements.h"

#include <gtest/gtest.h>

#include <sstream>

#include "declaration_fixture.h"
#include "ir_dumper.h"
#include "parser/parser.h"

namespace parser_test {
namespace {

struct Case {
  const char* source;
  const char* code;
};

class StatementsTest : public DeclarationFixture {
 protected:
  // The unit read to its end: the records from each IR_FUNCTION_BEGIN to
  // its IR_FUNCTION_END, one a line, without line records; the messages
  // follow after "| ".
  std::string functions_of(const std::string& source, const std::vector<std::string>& options = {}) {
    std::string code;
    const std::string errors = messages([&] {
      begin(source, options);
      parser::Parser& parser = *parser_;
      parser.spaces.section_output = &parser.unit;
      parser.lowering.output = &parser.ir;
      parser.initialisers.output = &parser.ir;
      parser::TokenStream& tokens = parser.tokens;
      while (!tokens.next_token().is(parser::TokenKind::end_of_input)) {
        tokens.unget_token();
        parser.unit.parse_external_declaration();
      }
      code = function_records(parser.ir.pending_bytes());
    });
    return errors.empty() ? code : code + "| " + message_texts(errors);
  }

  void check(const Case* begin, const Case* end, const std::vector<std::string>& options = {}) {
    for (const Case* c = begin; c != end; ++c) {
      SCOPED_TRACE(c->source);
      EXPECT_EQ(functions_of(c->source, options), c->code);
    }
  }

 private:
  static std::string function_records(const std::vector<std::uint8_t>& records) {
    std::vector<std::uint8_t> file{0xCB, 0, 3, 0xFF, 0, 0};
    file.insert(file.end(), records.begin(), records.end());
    std::string text;
    const irtest::DumpResult result = irtest::dump_ir(file, text);
    if (!result.ok) text += "<" + result.message + ">\n";
    std::istringstream lines(text);
    std::string line;
    std::string kept;
    bool inside = false;
    while (std::getline(lines, line)) {
      if (line.rfind("IR_FUNCTION_BEGIN", 0) == 0) inside = true;
      if (inside && line.rfind("IR_LINE", 0) != 0) kept += line + "\n";
      if (line.rfind("IR_FUNCTION_END", 0) == 0) inside = false;
      if (line.rfind("<", 0) == 0) kept += line + "\n";
    }
    return kept;
  }
};

// Parameters at the running total of the sizes before them; a value
// returned through the result cast to the result type; a void return.
TEST_F(StatementsTest, ParametersAndReturns) {
  const Case cases[] = {
      {"int f(char a, char b) { return a + b; }",
       "IR_FUNCTION_BEGIN fn\"f\" 0x0800 0\n"
       "IR_FIRST_ARG_TYPE int\n"
       "IR_ARG_SIZE 2\n"
       "IR_EVAL (assign int (leaf int - 0 result 0) (add int (leaf char - 0 param 1) (leaf char - 1 param 1)))\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"},
      {"char g(int v) { return v; }",
       "IR_FUNCTION_BEGIN fn\"g\" 0x0800 0\n"
       "IR_FIRST_ARG_TYPE int\n"
       "IR_ARG_SIZE 2\n"
       // Only the low byte of v is read: big-endian, at offset 1.
       "IR_EVAL (assign char (leaf char - 0 result 0) (cast char (leaf char - 1 param 1)))\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"},
      {"void h(void) { return; }",
       "IR_FUNCTION_BEGIN fn\"h\" 0x0800 0\n"
       "IR_ARG_SIZE 0\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"},
  };
  check(std::begin(cases), std::end(cases));
}

// break leaves the innermost loop; continue goes to a while loop's test, a
// for loop's step and a do loop's test.
TEST_F(StatementsTest, BreakAndContinue) {
  const Case cases[] = {
      {"int x, y, z;\nvoid f(void) { while (x) { if (y) break; if (z) continue; x--; } }",
       "IR_FUNCTION_BEGIN fn\"f\" 0x0800 0\n"
       "IR_ARG_SIZE 0\n"
       "IR_JUMP 5\n"
       "IR_LABEL 3 2\n"
       "IR_JUMP_EQ 9 (leaf int obj\"y\" 0 memory 1) (leaf int - 0 memory 0)\n"
       "IR_JUMP 7\n"
       "IR_LABEL 9 0\n"
       "IR_JUMP_EQ 11 (leaf int obj\"z\" 0 memory 1) (leaf int - 0 memory 0)\n"
       "IR_JUMP 5\n"
       "IR_LABEL 11 0\n"
       "IR_EVAL (sub_assign int (leaf int obj\"x\" 0 memory 1) (leaf int - 1 memory 0))\n"
       "IR_LABEL 5 2 loop\n"
       "IR_JUMP_NE 3 (leaf int obj\"x\" 0 memory 1) (leaf int - 0 memory 0)\n"
       "IR_LABEL 7 0\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"},
      {"int x, y;\nvoid f(void) { int i; for (i = 0; i < x; i++) { if (y) continue; y = i; }\n"
       " do { if (x) continue; x = 1; } while (y); }",
       "IR_FUNCTION_BEGIN fn\"f\" 0x0800 0\n"
       "IR_ARG_SIZE 0\n"
       "IR_FRAME_SIZE -2\n"
       "IR_EVAL (assign int (leaf int - -2 local 1) (leaf int - 0 memory 0))\n"
       "IR_JUMP 7\n"
       "IR_LABEL 3 2\n"
       "IR_JUMP_EQ 11 (leaf int obj\"y\" 0 memory 1) (leaf int - 0 memory 0)\n"
       "IR_JUMP 5\n"
       "IR_LABEL 11 0\n"
       "IR_EVAL (assign int (leaf int obj\"y\" 0 memory 1) (leaf int - -2 local 1))\n"
       "IR_LABEL 5 2\n"
       "IR_EVAL (add_assign int (leaf int - -2 local 1) (leaf int - 1 memory 0))\n"
       "IR_LABEL 7 2 loop\n"
       "IR_JUMP_LT 3 (leaf int - -2 local 1) (leaf int obj\"x\" 0 memory 1)\n"
       "IR_LABEL 13 3\n"
       "IR_JUMP_EQ 19 (leaf int obj\"x\" 0 memory 1) (leaf int - 0 memory 0)\n"
       "IR_JUMP 15\n"
       "IR_LABEL 19 0\n"
       "IR_EVAL (assign int (leaf int obj\"x\" 0 memory 1) (leaf int - 1 memory 0))\n"
       "IR_LABEL 15 3\n"
       "IR_JUMP_NE 13 (leaf int obj\"y\" 0 memory 1) (leaf int - 0 memory 0)\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"},
  };
  check(std::begin(cases), std::end(cases));
}

// A switch with fall-through and a default; sparse cases whose list stays
// sorted as signed values; a constant selector jumps to its case alone; a
// single case becomes an if; a switch without cases writes nothing.
TEST_F(StatementsTest, Switches) {
  const Case cases[] = {
      {"int r;\nvoid f(int s) { switch (s) { case 1: r = 10; break; case 2: r = 20;\n"
       " case 3: r = 30; break; default: r = 0; } }",
       "IR_FUNCTION_BEGIN fn\"f\" 0x0800 0\n"
       "IR_FIRST_ARG_TYPE int\n"
       "IR_ARG_SIZE 2\n"
       "IR_EVAL (assign int (leaf int - 0 selector 0) (leaf int - 0 param 1))\n"
       "IR_SWITCH_WORD 11\n"
       "IR_CASE_LABEL 3 2\n"
       "IR_EVAL (assign int (leaf int obj\"r\" 0 memory 1) (leaf int - 10 memory 0))\n"
       "IR_JUMP 13\n"
       "IR_CASE_LABEL 5 2\n"
       "IR_EVAL (assign int (leaf int obj\"r\" 0 memory 1) (leaf int - 20 memory 0))\n"
       "IR_CASE_LABEL 7 3\n"
       "IR_EVAL (assign int (leaf int obj\"r\" 0 memory 1) (leaf int - 30 memory 0))\n"
       "IR_JUMP 13\n"
       "IR_CASE_LABEL 9 3\n"
       "IR_EVAL (assign int (leaf int obj\"r\" 0 memory 1) (leaf int - 0 memory 0))\n"
       "IR_CASE_TABLE 0 11 9 3 2\n"
       "IR_CASE_LIST 1:3 2:5 3:7\n"
       "IR_CASE_END\n"
       "IR_CASE_LABEL 13 0\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"},
      {"int r;\nvoid g(int s) { switch (s) { case 1000: r = 1; break; case -5: r = 2; break; } }",
       "IR_FUNCTION_BEGIN fn\"g\" 0x0800 0\n"
       "IR_FIRST_ARG_TYPE int\n"
       "IR_ARG_SIZE 2\n"
       "IR_EVAL (assign int (leaf int - 0 selector 0) (leaf int - 0 param 1))\n"
       "IR_SWITCH_WORD 7\n"
       "IR_CASE_LABEL 3 2\n"
       "IR_EVAL (assign int (leaf int obj\"r\" 0 memory 1) (leaf int - 1 memory 0))\n"
       "IR_JUMP 9\n"
       "IR_CASE_LABEL 5 2\n"
       "IR_EVAL (assign int (leaf int obj\"r\" 0 memory 1) (leaf int - 2 memory 0))\n"
       "IR_JUMP 9\n"
       "IR_CASE_TABLE 0 7 9 2 2\n"
       "IR_CASE_LIST 4294967291:5 1000:3\n"
       "IR_CASE_END\n"
       "IR_CASE_LABEL 9 0\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"},
      {"int r;\nvoid f(void) { switch (3) { case 1: r = 1; break; case 3: r = 3; break; case 4: r = 4; } }",
       "IR_FUNCTION_BEGIN fn\"f\" 0x0800 0\n"
       "IR_ARG_SIZE 0\n"
       "IR_JUMP 5\n"
       "IR_CASE_LABEL 5 2\n"
       "IR_EVAL (assign int (leaf int obj\"r\" 0 memory 1) (leaf int - 3 memory 0))\n"
       "IR_JUMP 9\n"
       "IR_LABEL 9 0\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"},
      {"int r;\nvoid g(int s) { switch (s) { case 7: r = 7; } }\nvoid h(int s) { switch (s) { r = 1; } }",
       "IR_FUNCTION_BEGIN fn\"g\" 0x0800 0\n"
       "IR_FIRST_ARG_TYPE int\n"
       "IR_ARG_SIZE 2\n"
       "IR_JUMP_NE 5 (leaf int - 0 param 1) (leaf int - 7 memory 0)\n"
       "IR_JUMP 3\n"
       "IR_CASE_LABEL 3 2\n"
       "IR_EVAL (assign int (leaf int obj\"r\" 0 memory 1) (leaf int - 7 memory 0))\n"
       "IR_LABEL 5 0\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"
       "IR_FUNCTION_BEGIN fn\"h\" 0x0800 0\n"
       "IR_FIRST_ARG_TYPE int\n"
       "IR_ARG_SIZE 2\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"},
  };
  check(std::begin(cases), std::end(cases));
}

// A backward goto; a labelled statement under if (0) stays, since a goto
// may reach it.
TEST_F(StatementsTest, GotosAndLabels) {
  const Case cases[] = {
      {"int r;\nvoid f(int n) { again: if (--n) goto again; if (0) { lab: r = 1; } if (r) goto lab; }",
       "IR_FUNCTION_BEGIN fn\"f\" 0x0800 0\n"
       "IR_FIRST_ARG_TYPE int\n"
       "IR_ARG_SIZE 2\n"
       "IR_LABEL 3 2\n"
       "IR_JUMP_EQ 7 (sub_assign int (leaf int - 0 param 1) (leaf int - 1 memory 0)) (leaf int - 0 memory 0)\n"
       "IR_JUMP 3\n"
       "IR_LABEL 7 0\n"
       "IR_JUMP 9\n"
       "IR_LABEL 5 2\n"
       "IR_EVAL (assign int (leaf int obj\"r\" 0 memory 1) (leaf int - 1 memory 0))\n"
       "IR_LABEL 9 0\n"
       "IR_JUMP_EQ 11 (leaf int obj\"r\" 0 memory 1) (leaf int - 0 memory 0)\n"
       "IR_JUMP 5\n"
       "IR_LABEL 11 0\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"},
  };
  check(std::begin(cases), std::end(cases));
}

// An inner local shadows a parameter of the same name, which the return
// still reads; sibling blocks reuse the same frame bytes.
TEST_F(StatementsTest, BlocksWithShadowing) {
  const Case cases[] = {
      {"int r;\nint f(int x) { { int x = 2; r = x; } { long y = 3; r += y; } return x; }",
       "IR_FUNCTION_BEGIN fn\"f\" 0x0800 0\n"
       "IR_FIRST_ARG_TYPE int\n"
       "IR_ARG_SIZE 2\n"
       "IR_FRAME_SIZE -4\n"
       "IR_EVAL (assign int (leaf int - -2 local 1) (leaf int - 2 memory 0))\n"
       "IR_EVAL (assign int (leaf int obj\"r\" 0 memory 1) (leaf int - 2 memory 0))\n"
       "IR_EVAL (assign long (leaf long - -4 local 1) (leaf int - 3 memory 0))\n"
       "IR_EVAL (add_assign int (leaf int obj\"r\" 0 memory 1) (leaf int - 3 memory 0))\n"
       "IR_EVAL (assign int (leaf int - 0 result 0) (leaf int - 0 param 1))\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"},
  };
  // The inner locals are never read (their values are known): -ns keeps
  // their stores in sight.
  check(std::begin(cases), std::end(cases), {"-ns"});
}

// Errors of function bodies, in the order they are found; after the first
// error no function is written.
TEST_F(StatementsTest, Messages) {
  const Case cases[] = {
      {"int f(int a) { int a; continue; lab: lab: return; }",
       "| redeclared local a; invalid continue; redefined label lab"},
      {"void g(void) { return 1; }", "| unexpected return expression"},
      {"struct s { int m; } v;\nint g(void) { return v; }", "| incompatible return type"},
      // The first definition was written before the second was seen.
      {"int h(int v) { return v; }\nint h(int v) { return v; }",
       "IR_FUNCTION_BEGIN fn\"h\" 0x0800 0\n"
       "IR_FIRST_ARG_TYPE int\n"
       "IR_ARG_SIZE 2\n"
       "IR_EVAL (assign int (leaf int - 0 result 0) (leaf int - 0 param 1))\n"
       "IR_RETURN\n"
       "IR_FUNCTION_END\n"
       "| redeclared function h"},
      {"void k(void) { goto nowhere; }", "| undefined label nowhere"},
      {"void k(void) { break; else; }", "| invalid break; unexpected else statement"},
      {"void k(void) { case 1: ; default: ; }", "| invalid case; invalid default"},
      {"void k(int a) { switch (a) { case 1: case 1: default: default: ; } }", "| duplicate case; duplicate default"},
      {"struct s { int m; } v;\nvoid k(void) { if (v) ; while (v) ; do ; while (v); for (; v;) ; switch (v) ; }",
       "| invalid if test type; invalid while test type; invalid do test type; invalid for test type;"
       " invalid switch test type"},
      {"void k(void) { if () ; while () ; do ; while (); switch () ; }",
       "| missing if test expression; missing while test expression; missing do test expression;"
       " missing switch test expression"},
  };
  check(std::begin(cases), std::end(cases));
  // Warnings leave the code written.
  EXPECT_EQ(functions_of("int m(int v) { if (v) return 1; }\nvoid n(void) { return; m(1); }", {"-w1"}),
            "IR_FUNCTION_BEGIN fn\"m\" 0x0800 0\n"
            "IR_FIRST_ARG_TYPE int\n"
            "IR_ARG_SIZE 2\n"
            "IR_JUMP_EQ 3 (leaf int - 0 param 1) (leaf int - 0 memory 0)\n"
            "IR_EVAL (assign int (leaf int - 0 result 0) (leaf int - 1 memory 0))\n"
            "IR_RETURN\n"
            "IR_LABEL 3 0\n"
            "IR_RETURN\n"
            "IR_FUNCTION_END\n"
            "IR_FUNCTION_BEGIN fn\"n\" 0x0800 0\n"
            "IR_ARG_SIZE 0\n"
            "IR_RETURN\n"
            "IR_FUNCTION_END\n"
            "| warning missing explicit return; warning unreachable code");
}

}  // namespace
}  // namespace parser_test
