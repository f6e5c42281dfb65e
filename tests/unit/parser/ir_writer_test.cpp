// The intermediate-code writer against the test builder: each case's bytes
// are compared with the bytes that the builder makes from the records
// written out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "declaration_fixture.h"
#include "ir_assembler.h"
#include "ir_dumper.h"

namespace parser_test {
namespace {

using parser::Label;
using parser::StmtKind;
using parser::StmtNode;

class IrWriterTest : public DeclarationFixture {
 protected:
  // Reads the declarations (one a line, each ending in ";"), then one
  // expression statement after another until the input ends.
  void parse(const std::vector<std::string>& declarations, const std::string& statements = "",
             const std::vector<std::string>& options = {}) {
    std::string source;
    for (const std::string& declaration : declarations) source += declaration + "\n";
    begin(source + statements + "\n", options);
    for (std::size_t i = 0; i < declarations.size(); ++i) parser_->unit.parse_external_declaration();
    parser::TokenStream& tokens = parser_->tokens;
    trees_.clear();
    while (!tokens.next_token().is(parser::TokenKind::end_of_input)) {
      tokens.unget_token();
      trees_.push_back(expressions().parse_comma_expression(false));
      tokens.expect_token(parser::TokenKind::semicolon);
    }
    ASSERT_EQ(parser_->diagnostics.error_count(), 0);
  }

  parser::IrWriter& writer() { return parser_->ir; }

  // The bytes that the body writes.
  std::vector<std::uint8_t> written(const std::function<void()>& body) {
    const std::size_t before = writer().pending_bytes().size();
    body();
    const auto& bytes = writer().pending_bytes();
    return {bytes.begin() + static_cast<std::ptrdiff_t>(before), bytes.end()};
  }

  // Records without a header, one a line.
  static std::string dump(const std::vector<std::uint8_t>& records) {
    std::vector<std::uint8_t> file{0xCB, 0, 3, 0xFF, 0, 0};
    file.insert(file.end(), records.begin(), records.end());
    std::string text;
    const irtest::DumpResult result = irtest::dump_ir(file, text);
    if (!result.ok) text += "<" + result.message + ">";
    return text.substr(text.find('\n') + 1);
  }

  // The bytes match those the builder makes of the text.
  void expect_records(const std::vector<std::uint8_t>& actual, const std::string& expected) {
    std::vector<std::uint8_t> built;
    try {
      built = irtest::assemble_ir(expected);
    } catch (const irtest::AssembleError& error) {
      FAIL() << "line " << error.line << ": " << error.message;
    }
    EXPECT_EQ(dump(actual), dump(built));
    EXPECT_EQ(actual, built);
  }

  // The bytes are one tree as the builder makes it of the text.
  void expect_tree(const std::vector<std::uint8_t>& actual, const std::string& tree) {
    std::vector<std::uint8_t> evaluated{ir::byte_of(ir::Tag::IR_EVAL)};
    evaluated.insert(evaluated.end(), actual.begin(), actual.end());
    expect_records(evaluated, "IR_EVAL " + tree);
  }

  Symbol* symbol(const std::string& name) {
    return declarations().find_symbol(&parser_->names.intern_name(name), declarations().ordinary_scope, nullptr);
  }

  StmtNode* statement(StmtKind kind, long line, parser::ExprNode* expr = nullptr, StmtNode* body = nullptr) {
    StmtNode* s = parser_->records.new_flow_node(kind);
    s->line = line;
    s->expr = expr;
    s->body = body;
    return s;
  }

  std::vector<parser::ExprNode*> trees_;
};

// ---------------------------------------------------------------------------
// Calls: the callee read through its address, arguments chained to the
// right, and two one-byte constants paired only where the callee pairs its
// parameters.

TEST_F(IrWriterTest, CallsPairOneByteConstantsOnlyWhereTheCalleePairs) {
  parse({"char f(char, char);", "char g(char, ...);", "char h();", "int k(char, int);", "int n(void);"},
        "f(1, 2); g(1, (char)2); h((char)1, (char)2); k(1, 2); n(); k(3, f(4, 5));");
  const std::string f = "(leaf ptr(0x800)@0x800 fn\"f\" 0 memory 1)";
  expect_records(written([&] { writer().write_expression_statement(trees_[0]); }),
                 "IR_EVAL (call char " + f + " (leaf int - 0x0102 memory 0))");
  // A variadic callee with one fixed char parameter has no second fixed
  // parameter to pair with.
  expect_records(written([&] { writer().write_expression_statement(trees_[1]); }),
                 "IR_EVAL (call char (leaf ptr(0x800)@0x800 fn\"g\" 0 memory 1)"
                 " (arg int (leaf char - 1 memory 0) (leaf char - 2 memory 0)))");
  // Without a prototype both sides pair alike.
  expect_records(written([&] { writer().write_expression_statement(trees_[2]); }),
                 "IR_EVAL (call char (leaf ptr(0x800)@0x800 fn\"h\" 0 memory 1) (leaf int - 0x0102 memory 0))");
  expect_records(written([&] { writer().write_expression_statement(trees_[3]); }),
                 "IR_EVAL (call int (leaf ptr(0x800)@0x800 fn\"k\" 0 memory 1)"
                 " (arg int (leaf char - 1 memory 0) (leaf int - 2 memory 0)))");
  expect_records(written([&] { writer().write_expression_statement(trees_[4]); }),
                 "IR_EVAL (call_noargs int (leaf ptr(0x800)@0x800 fn\"n\" 0 memory 1))");
  expect_records(written([&] { writer().write_expression_statement(trees_[5]); }),
                 "IR_EVAL (call int (leaf ptr(0x800)@0x800 fn\"k\" 0 memory 1)"
                 " (arg int (leaf char - 3 memory 0) (cast int (call char " + f + " (leaf int - 0x0405 memory 0)))))");
}

TEST_F(IrWriterTest, AsmCallsCarryTheirText) {
  parse({"char _asm();", "int v;"}, "_asm(\"nop\"); _asm(\"ld a,%d\", v);");
  const std::string callee = "(leaf ptr(0x800)@0x800 fn\"_asm\" 0 memory 1)";
  expect_records(written([&] { writer().write_expression_statement(trees_[0]); }),
                 "IR_EVAL (asm_noargs char " + callee + " \"nop\")");
  expect_records(written([&] { writer().write_expression_statement(trees_[1]); }),
                 "IR_EVAL (asm char " + callee + " \"ld a,%d\" (leaf int obj\"v\" 0 memory 1))");
  // _asm is never declared.
  EXPECT_FALSE(symbol("_asm")->has(parser::mark::USED));
}

// ---------------------------------------------------------------------------
// Assignments of an operation of the target to itself, and values nobody
// reads.

TEST_F(IrWriterTest, SelfAssignmentsAndUnusedValues) {
  parse({"int x;", "_Bool b;", "long l;", "char c;"}, "x = -x; x = ~x; b = !b; x = (char)-x; x < l; c;");
  const std::string x = "(leaf int obj\"x\" 0 memory 1)";
  expect_records(written([&] { writer().write_expression_statement(trees_[0]); }),
                 "IR_EVAL (neg_self int " + x + ")");
  expect_records(written([&] { writer().write_expression_statement(trees_[1]); }),
                 "IR_EVAL (compl_self int " + x + ")");
  expect_records(written([&] { writer().write_expression_statement(trees_[2]); }),
                 "IR_EVAL (compl_self bits8(0,0) (leaf bits8(0,0) obj\"b\"[bit] 0 memory 1))");
  // The cast to char makes the negation one of a char, cut before the
  // store: no negation of the int in place.
  expect_records(written([&] { writer().write_expression_statement(trees_[3]); }),
                 "IR_EVAL (assign int " + x + " (neg char " + x + "))");
  // A comparison whose value is not used is only its operands.
  parser::ExprNode* comma = parser_->records.new_expr_node(ExprOp::comma);
  comma->left = trees_[4];
  comma->right = trees_[5];
  comma->type = trees_[5]->type;
  expect_tree(written([&] { writer().write_expression(comma, true); }),
              "(comma char (comma int " + x + " (leaf long obj\"l\" 0 memory 1))"
              " (leaf char obj\"c\" 0 memory 1))");
}

TEST_F(IrWriterTest, LeavesOfConstantsLiteralsAndLocals) {
  parse({"float f;", "char* s;"}, "f = 1.5; s = \"ab\";");
  // A floating constant refers to the float form of its pool entry: its
  // four labels are 3, 5, 7 and 9.
  expect_records(written([&] { writer().write_expression_statement(trees_[0]); }),
                 "IR_EVAL (assign float (leaf float obj\"f\" 0 memory 1) (leaf float@0x8000 @7 0 memory 1))");
  expect_records(written([&] { writer().write_expression_statement(trees_[1]); }),
                 "IR_EVAL (assign ptr(0x0000) (leaf ptr(0x0000) obj\"s\" 0 memory 1)"
                 " (leaf ptr(0x8000)@0x8000 @11 0 memory 0))");
  // The contents of an absolute address in page zero are @tiny.
  for (const std::int32_t address : {0x10, 0x100}) {
    parser::Type* char_type = parser_->records.predefined(parser::BasicType::char_);
    parser::ExprNode* leaf = expressions().make_constant(address, char_type);
    leaf->leaf_flags |= parser::leaf::CONTENTS;
    expect_tree(written([&] { writer().write_expression(leaf, false); }),
                address == 0x10 ? "(leaf char@0x1000 - 16 memory 1)" : "(leaf char - 256 memory 1)");
  }
  // The pool: the float form of the constant and the string, once each.
  expect_records(written([&] { writer().flush_constant_pool(); }),
                 "IR_POOL_LABEL 0 0 @11\nIR_STRING_CHUNK \"ab\"\nIR_DATA_END\n"
                 "IR_POOL_LABEL 0 0 @7\nIR_FLOAT_ITEM 4 1.5\nIR_DATA_END");
  expect_records(written([&] { writer().flush_constant_pool(); }), "");
}

// ---------------------------------------------------------------------------
// Data items

TEST_F(IrWriterTest, StringsAreCutIntoChunks) {
  parse({});
  const struct {
    std::size_t length;
    std::string records;
  } cases[] = {
      {0, "IR_STRING_CHUNK \"\""},
      {254, "IR_STRING_CHUNK \"" + std::string(254, 'z') + "\""},
      {255, "IR_STRING_CHUNK \"" + std::string(255, 'z') + "\"\nIR_STRING_CHUNK \"\""},
      {256, "IR_STRING_CHUNK \"" + std::string(255, 'z') + "\"\nIR_STRING_CHUNK \"z\""},
      {510, "IR_STRING_CHUNK \"" + std::string(255, 'z') + "\"\nIR_STRING_CHUNK \"" + std::string(255, 'z') +
                "\"\nIR_STRING_CHUNK \"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    expect_records(written([&] { writer().write_string_data(std::string(c.length, 'z')); }), c.records);
  }
  // Assembler text: no record for no text.
  expect_records(written([&] { writer().write_asm_text(""); }), "");
  expect_records(written([&] { writer().write_asm_text(std::string(256, 'n')); }),
                 "IR_ASM_TEXT \"" + std::string(255, 'n') + "\"\nIR_ASM_TEXT \"n\"");
}

TEST_F(IrWriterTest, CountedStringsLoseTheirQuotesAndFitTheirLengthByte) {
  parse({});
  expect_records(written([&] { writer().write_counted_string("d Q=\"x\""); }), "chars \"\\x05d Q=x\"");
  expect_records(written([&] { writer().write_counted_string(std::nullopt); }), "byte 0");
  expect_records(written([&] { writer().write_counted_string(std::string(300, 'w')); }),
                 "byte 254\nchars \"" + std::string(254, 'w') + "\"");
}

TEST_F(IrWriterTest, OneExternalReferencePerName) {
  parse({"extern int e;"});
  const Symbol* e = symbol("e");
  expect_records(written([&] {
                   writer().write_external_reference(*e);
                   writer().write_external_reference(*e);
                 }),
                 "IR_XREF obj\"e\" 0 0");
}

// ---------------------------------------------------------------------------
// Statements. Labels are drawn from 3 on.

TEST_F(IrWriterTest, WhileLoopTestsAtTheBottom) {
  parse({"int x;", "int y;"}, "x < 10; y += 1;");
  StmtNode* body = statement(StmtKind::expression, 2, trees_[1]);
  StmtNode* loop = statement(StmtKind::while_, 1, trees_[0], body);
  expect_records(written([&] { writer().write_statement(loop, 0, 0); }),
                 "IR_LINE 1\nIR_JUMP 5\nIR_LABEL 3 2\n"
                 "IR_LINE 2\nIR_EVAL (add_assign int (leaf int obj\"y\" 0 memory 1) (leaf int - 1 memory 0))\n"
                 "IR_LABEL 5 1 loop\n"
                 "IR_JUMP_LT 3 (leaf int obj\"x\" 0 memory 1) (leaf int - 10 memory 0)");
}

TEST_F(IrWriterTest, ForLoopWithATestThatHoldsOnEntry) {
  for (const bool holds : {true, false}) {
    SCOPED_TRACE(holds);
    // Without constant propagation, which would decide the test here.
    parse({"int x;", "int y;"}, "x = 0; x < 10; x += 1; y += x;", {"-cp"});
    StmtNode* loop = statement(StmtKind::for_, 1, trees_[1], statement(StmtKind::expression, 2, trees_[3]));
    loop->init = trees_[0];
    loop->step = trees_[2];
    if (holds) trees_[1]->node_flags |= parser::node::HOLDS_ON_ENTRY;
    const std::string x = "(leaf int obj\"x\" 0 memory 1)";
    // Labels: T 3, E 5, then the entry label X (only when the test must be
    // made first) and the break label.
    const std::string entry = holds ? "" : "IR_JUMP 7\n";
    const std::string entry_label = holds ? "" : "IR_LABEL 7 1 loop\n";
    expect_records(written([&] { writer().write_statement(loop, 0, 0); }),
                   "IR_LINE 1\nIR_EVAL (assign int " + x + " (leaf int - 0 memory 0))\n" + entry +
                       "IR_LABEL 3 2\n"
                       "IR_LINE 2\nIR_EVAL (add_assign int (leaf int obj\"y\" 0 memory 1) " + x + ")\n"
                       "IR_LINE 1\nIR_EVAL (add_assign int " + x + " (leaf int - 1 memory 0))\n" + entry_label +
                       "IR_JUMP_LT 3 " + x + " (leaf int - 10 memory 0)");
  }
}

TEST_F(IrWriterTest, ConstantLoopsWriteNoTest) {
  parse({"int y;"}, "1; 0; y += 1;");
  // while (1) without break: no exit label.
  StmtNode* forever = statement(StmtKind::while_, 1, trees_[0], statement(StmtKind::expression, 2, trees_[2]));
  const std::string step =
      "IR_LINE 2\nIR_EVAL (add_assign int (leaf int obj\"y\" 0 memory 1) (leaf int - 1 memory 0))\n";
  expect_records(written([&] { writer().write_statement(forever, 0, 0); }),
                 "IR_LINE 1\nIR_LABEL 3 2\n" + step + "IR_JUMP 3");
  // do s; while (0); without break or continue: neither a jump back nor a
  // label after the body.
  StmtNode* once = statement(StmtKind::do_, 1, trees_[1], statement(StmtKind::expression, 2, trees_[2]));
  expect_records(written([&] { writer().write_statement(once, 0, 0); }), "IR_LINE 1\nIR_LABEL 7 2\n" + step);
}

TEST_F(IrWriterTest, ConditionsOfIfStatements) {
  parse({"int a;", "int b;", "int y;"}, "a && b; a || b; y = 1; y = 2;");
  const std::string a = "(leaf int obj\"a\" 0 memory 1)";
  const std::string b = "(leaf int obj\"b\" 0 memory 1)";
  const std::string zero = "(leaf int - 0 memory 0)";
  const std::string then = "IR_LINE 2\nIR_EVAL (assign int (leaf int obj\"y\" 0 memory 1) (leaf int - 1 memory 0))\n";
  // if (a && b) s; both operands jump to the label after s when false.
  StmtNode* both = statement(StmtKind::if_, 1, trees_[0], statement(StmtKind::expression, 2, trees_[2]));
  expect_records(written([&] { writer().write_statement(both, 0, 0); }),
                 "IR_LINE 1\nIR_JUMP_EQ 3 " + a + " " + zero + "\nIR_JUMP_EQ 3 " + b + " " + zero + "\n" + then +
                     "IR_LABEL 3 0");
  // if (a || b) s else t; a new label M: a jumps there when it holds, b to
  // the else label when it fails.
  StmtNode* either = statement(StmtKind::if_, 1, trees_[1], statement(StmtKind::expression, 2, trees_[2]));
  either->else_part = statement(StmtKind::expression, 3, trees_[3]);
  expect_records(written([&] { writer().write_statement(either, 0, 0); }),
                 "IR_LINE 1\nIR_JUMP_NE 7 " + a + " " + zero + "\nIR_JUMP_EQ 5 " + b + " " + zero +
                     "\nIR_LABEL 7 0\n" + then + "IR_JUMP 9\nIR_LABEL 5 3\n"
                     "IR_LINE 3\nIR_EVAL (assign int (leaf int obj\"y\" 0 memory 1) (leaf int - 2 memory 0))\n"
                     "IR_LABEL 9 0");
}

TEST_F(IrWriterTest, FunctionsPassTwoCharParametersTogether) {
  parse({"char c;", "char f(char a, char b);", "char g(char a, int b);"}, "c;");
  for (const char* name : {"f", "g"}) {
    SCOPED_TRACE(name);
    Symbol* function = symbol(name);
    const parser::Symbol* parameter = function->type->parameters;
    StmtNode* body = statement(StmtKind::block, 1, nullptr, statement(StmtKind::return_, 2, trees_[0]));
    Symbol* first = parser_->records.new_symbol(body->locals, parameter->name, parser::StorageClass::parameter,
                                                parameter->type);
    Symbol* second = parser_->records.new_symbol(body->locals, parameter->next->name,
                                                 parser::StorageClass::parameter, parameter->next->type);
    second->value = 1;
    const bool pair = std::string(name) == "f";
    expect_records(written([&] { writer().write_function(*function, body, 1, 1, pair ? 2 : 3, -4); }),
                   std::string("IR_FUNCTION_BEGIN fn\"") + name + "\" 0x0800 0\nIR_LINE_RANGE 1 1\n" +
                       (pair ? "IR_FIRST_ARG_TYPE int\nIR_ARG_SIZE 2\n" : "IR_FIRST_ARG_TYPE char\nIR_ARG_SIZE 3\n") +
                       "IR_FRAME_SIZE -4\n"
                       "IR_LINE 2\nIR_EVAL (assign char (leaf char - 0 result 0) (leaf char obj\"c\" 0 memory 1))\n"
                       "IR_RETURN\nIR_FUNCTION_END");
    EXPECT_EQ(second->has(parser::mark::PASSED_IN_REGISTER), pair);
    EXPECT_FALSE(first->has(parser::mark::PASSED_IN_REGISTER));
  }
}

// ---------------------------------------------------------------------------
// Switch tables

class SwitchTableTest : public IrWriterTest {
 protected:
  // Case entries for the values, each labelling a statement of its own
  // with the label 1000 + value; a default entry labels 999.
  Symbol* cases(const std::vector<std::int32_t>& values, bool with_default) {
    struct Entry {
      std::int32_t value;
      bool is_default;
    };
    std::vector<Entry> entries;
    for (const std::int32_t value : values) entries.push_back({value, false});
    if (with_default) entries.push_back({0, true});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) { return x.value < y.value; });
    Symbol* list = nullptr;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      Symbol* entry = parser_->records.new_symbol(
          list, nullptr, it->is_default ? parser::StorageClass::default_label : parser::StorageClass::case_label, nullptr);
      entry->value = it->value;
      entry->statement = statement(StmtKind::expression, 1);
      entry->statement->label = static_cast<Label>(it->is_default ? 999 : 1000 + it->value);
    }
    return list;
  }
  static std::string labels(std::int32_t from, std::int32_t to) {
    std::string text;
    for (std::int32_t v = from; v <= to; ++v) text += " " + std::to_string(1000 + v);
    return text;
  }
  static std::string pairs(std::int32_t from, std::int32_t to) {
    std::string text;
    for (std::int32_t v = from; v <= to; ++v) text += " " + std::to_string(v) + ":" + std::to_string(1000 + v);
    return text;
  }
};

TEST_F(SwitchTableTest, DenseRunsWhereTheyPay) {
  parse({});
  std::vector<std::int32_t> spread;
  for (std::int32_t v = 0; v <= 9; ++v) spread.push_back(v);
  for (std::int32_t v = 100; v <= 111; ++v) spread.push_back(v);
  std::vector<std::int32_t> with_200 = spread;
  with_200.push_back(200);
  // The run 100 to 111 is the longest; the search goes on after it and
  // finds none, so 0 to 9 and 200 go to the list.
  expect_records(written([&] { EXPECT_TRUE(writer().write_switch_table(3, 5, cases(with_200, false), 2)); }),
                 "IR_CASE_TABLE 0 3 5 23 2\nIR_CASE_RUN 100" + labels(100, 111) + "\nIR_CASE_LIST" + pairs(0, 9) +
                     " 200:1200\nIR_CASE_END");
  expect_records(written([&] { EXPECT_TRUE(writer().write_switch_table(3, 5, cases(spread, false), 2)); }),
                 "IR_CASE_TABLE 0 3 5 22 2\nIR_CASE_RUN 100" + labels(100, 111) + "\nIR_CASE_LIST" + pairs(0, 9) +
                     "\nIR_CASE_END");
  // Eleven cases 0 to 10 on a byte: one run, an empty list; the default
  // entry is no case.
  std::vector<std::int32_t> eleven;
  for (std::int32_t v = 0; v <= 10; ++v) eleven.push_back(v);
  expect_records(written([&] { EXPECT_FALSE(writer().write_switch_table(3, 5, cases(eleven, true), 1)); }),
                 "IR_CASE_TABLE 0 3 999 11 1\nIR_CASE_RUN 0" + labels(0, 10) + "\nIR_CASE_LIST\nIR_CASE_END");
  // Ten cases: no run. A long selector: never a run.
  eleven.pop_back();
  expect_records(written([&] { writer().write_switch_table(3, 5, cases(eleven, false), 1); }),
                 "IR_CASE_TABLE 0 3 5 10 1\nIR_CASE_LIST" + pairs(0, 9) + "\nIR_CASE_END");
  eleven.push_back(10);
  expect_records(written([&] { writer().write_switch_table(3, 5, cases(eleven, false), 4); }),
                 "IR_CASE_TABLE 0 3 5 11 4\nIR_CASE_LIST" + pairs(0, 10) + "\nIR_CASE_END");
  // Gaps inside a run take the default label.
  std::vector<std::int32_t> gaps{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
  expect_records(written([&] { writer().write_switch_table(3, 5, cases(gaps, true), 2); }),
                 "IR_CASE_TABLE 0 3 999 11 2\nIR_CASE_RUN 0 1000 999 1002 999 1004 999 1006 999 1008 999 1010 999 "
                 "1012 999 1014 999 1016 999 1018 999 1020\nIR_CASE_LIST\nIR_CASE_END");
}

TEST(DenseCaseRun, StaysWithinHalfASlotPerCaseAndOneBlockOf256) {
  const struct {
    std::vector<std::int32_t> values;
    std::size_t start;
    std::size_t run;
  } cases[] = {
      {{0, 1, 2, 3}, 0, 4},
      {{0, 2, 4, 6}, 0, 4},        // (v - a) / 2 is 1, 2, 3: each within the run so far
      {{0, 3, 4}, 0, 3},           // 3 / 2 = 1 and 4 / 2 = 2: within 1 and 2 cases
      {{0, 5}, 0, 1},              // 5 / 2 = 2 is above 1
      {{250, 251, 252, 253, 254, 255, 256}, 0, 6},  // 256 lies in the next block of 256
      {{-3, -2, -1, 0}, 0, 3},     // 0 and -3 differ above the low byte
      {{1, 2, 100}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.values));
    EXPECT_EQ(parser::dense_case_run(c.values, c.start), c.run);
  }
}

}  // namespace
}  // namespace parser_test
