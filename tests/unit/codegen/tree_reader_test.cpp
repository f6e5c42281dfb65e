// The expression-tree reader: trees written with the test builder of
// intermediate code are read and printed with the test tree dumper. Folding,
// canonical order, leaf locations, struct values, register needs and spills.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/output/sections.h"
#include "codegen/trees/tree_reader.h"
#include "ir_assembler.h"
#include "support/fatal.h"
#include "support/options.h"
#include "tree_dump.h"

namespace codegen {
namespace {

// Operands in the builder's notation.
const std::string X = R"((leaf int obj"x" 0 memory 1))";
// In these scalar symbol leaves the last number tells contents from address: 1 is dumped with a
// star, as in (int *<y), and 0 without one, as in (uint <t+4) for the address of t plus 4.
const std::string Y = R"((leaf int obj"y" 0 memory 1))";
const std::string Z = R"((leaf int obj"z" 0 memory 1))";
const std::string C = R"((leaf char obj"c" 0 memory 1))";
const std::string U = R"((leaf uchar obj"u" 0 memory 1))";
// Struct operands carry the memory mark too, but the reader hands them on as addresses: S4 is
// dumped as (uint <s size=4), with no star.
const std::string S4 = R"((leaf struct(4) obj"s" 0 memory 1))";
const std::string T4 = R"((leaf struct(4) obj"t" 0 memory 1))";
const std::string CALLEE = R"((leaf ptr(0x0800) fn"f" 0 memory 1))";
// A constant is a leaf without a symbol, whose value stands where other leaves have their offset.
// The type is given in the builder's notation, so k(1, "long") makes a long 1.
std::string k(int value, const char* type = "int") {
  return "(leaf " + std::string(type) + " - " + std::to_string(value) + " memory 0)";
}
// An empty right operand is left out, which gives a unary node. Operands are joined as plain text,
// so a caller can pass two in one string, as the conditional cases do with Y + " " + Z for their
// arms.
std::string op(const std::string& name, const std::string& type, const std::string& left,
               const std::string& right = {}) {
  return "(" + name + " " + type + " " + left + (right.empty() ? "" : " " + right) + ")";
}
// x * 2 * 2 ... (n products): a tree that needs n registers.
std::string product_chain(int n) {
  std::string tree = X;
  // The tree grows to the left, with a constant on the right of each product. Such a product needs
  // one register more than its left operand, which is what lets n set the need exactly.
  for (int i = 0; i < n; ++i) tree = op("mul", "int", tree, k(2));
  return tree;
}

// Each test gets a new fixture and so a new generator, but within one test the reads share it.
// Function settings, generation flags, temporaries and written text carry over from one read to
// the next unless the test resets them.
class TreeReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The messages compared in the failure tests begin with "#error cg8", so this name and those
    // texts must change together.
    support::set_tool_name("cg8");
    out_ = std::tmpfile();
    ASSERT_NE(out_, nullptr);
    g_.output.sink = out_;
    init_default_sections(g_);
    g_.types.keep_char_arguments();
  }
  void TearDown() override { std::fclose(out_); }

  // Reads one tree; the whole of its bytes must be used.
  TreeNode* read(const std::string& tree, const SpillSink* spills = nullptr) {
    // The reader is called below the level of statements, so the tree is wrapped in an IR_EVAL
    // statement to be assembled, and that one tag byte is then skipped when the file is written.
    std::vector<std::uint8_t> bytes = irtest::assemble_ir("IR_EVAL " + tree);
    std::FILE* in = std::tmpfile();
    std::fwrite(bytes.data() + 1, 1, bytes.size() - 1, in);  // without the IR_EVAL tag
    // The stream was just written and stands at its end; it must be repositioned before it can be
    // read.
    std::rewind(in);
    g_.input = std::make_unique<IrInput>(in);
    TreeNode* node = read_expression_tree(g_, false, spills);
    // A reader that stops too early would still return a plausible tree, but the next statement of
    // a real input would then begin at the wrong byte. The check does not stop the test, so the
    // node is returned in either case.
    EXPECT_EQ(get_ir_byte(g_), -1) << "bytes left after the tree";
    return node;
  }
  std::string dump(const std::string& tree, const SpillSink* spills = nullptr) {
    return cgtest::dump_tree(g_, read(tree, spills));
  }
  // The assembly text written so far.
  std::string output() {
    // Text may still be held by the generator, so it is flushed before the file is read. The
    // result starts at the beginning of the test, not at the previous call, and expected texts
    // must include the earlier lines.
    flush_output(g_);
    std::string all;
    std::rewind(out_);
    // The character is an int so that EOF differs from every byte value. Reading up to the end of
    // the file also leaves the stream where later text is appended, and C permits a write directly
    // after a read that met the end.
    for (int c; (c = std::fgetc(out_)) != EOF;) all += static_cast<char>(c);
    return all;
  }
  // The PANIC or other message of a run that ends.
  std::string failure(const std::string& tree) {
    // Capture must begin before the read, because the message is written on the way to the
    // exception. EXPECT_THROW doesn't leave the function when it fails, so the capture is ended in
    // either case.
    testing::internal::CaptureStderr();
    EXPECT_THROW(read(tree), support::FatalError);
    return testing::internal::GetCapturedStderr();
  }

  Generator g_;
  std::FILE* out_ = nullptr;
};

// One tree and the exact dump it must give. The description is printed when a row fails, as the
// loops use EXPECT_EQ and go on to the remaining rows.
struct FoldCase {
  const char* what;
  std::string tree;
  std::string expected;
};

// A cast may retype its operand only if the result stays the same. For a signed 16-bit -2, a shift
// right by 1 gives 0xFFFF, but an unsigned shift of the same bits gives 0x7FFF; hence the cast to
// unsigned stays above a signed shift or division.
TEST_F(TreeReaderTest, FoldsConstantsAndCasts) {
  // Folded values are cut to the width of the result type: 300 * 300 is 90000, less 65536 is
  // 24464; 300 as a char is 300 - 256 = 44; -1 as an unsigned is 65535.
  const FoldCase cases[] = {
      {"x + 3 + 4 is one sum", op("add", "int", op("add", "int", X, k(3)), k(4)), "(add int n1 (int *<x) (int 7))"},
      {"constant plus address", op("add", "ptr(0)", k(4), R"((leaf ptr(0) obj"t" 0 memory 0))"), "(uint <t+4)"},
      {"(x + &t) + 2: the constant joins the address",
       op("add", "ptr(0)", op("add", "ptr(0)", X, R"((leaf ptr(0) obj"t" 0 memory 0))"), k(2)),
       "(add uint n1 (int *<x) (uint <t+2))"},
      {"3 << 2", op("shl", "int", k(3), k(2)), "(int 12)"},
      {"300 * 300 wraps in int", op("mul", "int", k(300), k(300)), "(int 24464)"},
      {"1 << 40 is 0", op("shl", "long", k(1, "long"), k(40)), "(long 0)"},
      {"cast to char over char", op("cast", "char", C), "(char *<c)"},
      {"cast to unsigned over int", op("cast", "uint", X), "(uint *<x)"},
      {"cast keeps a signed shift", op("cast", "uint", op("shr", "int", X, k(1))),
       "(cast uint n1 (shr int n1 (int *<x) (int 1)))"},
      {"cast keeps a signed division", op("cast", "uint", op("div", "int", X, Y)),
       "(cast uint n1 (div int n1 (int *<x) (int *<y)))"},
      {"cast drops an unsigned one of the same type", op("cast", "int", op("shr", "int", X, k(1))),
       "(shr int n1 (int *<x) (int 1))"},
      {"constant cast to char", op("cast", "char", k(300)), "(char 44)"},
      {"constant cast to unsigned", op("cast", "uint", k(-1)), "(uint 65535)"},
      {"constant cast to a near pointer", op("cast", "ptr(0)", k(0x5000, "long")), "(uint 20480)"},
      {"long cast kept", op("cast", "long", X), "(cast long n1 (int *<x))"},
      {"address cast to a far pointer", op("cast", "ptr(0x3000)", R"((leaf ptr(0) obj"v" 0 memory 0))"),
       "(fptr <v sp=0x40)"},
      {"far pointer of an unsigned through long",
       op("cast", "ptr(0x3000)", op("cast", "long", R"((leaf uint obj"w" 0 memory 1))")),
       "(cast fptr n1 (uint *<w) sp=0x40)"},
      {"far pointer of a signed int through long keeps both",
       op("cast", "ptr(0x3000)", op("cast", "long", X)), "(cast fptr n1 (cast long n1 (int *<x)) sp=0x40)"},
      {"pointer cast into another space kept", op("cast", "ptr(0x0080)", R"((leaf ptr(0) obj"p" 0 memory 1))"),
       "(cast uint n1 (uint *<p) sp=0x4)"},
  };
  // 0x0080 is the first user space modifier: eeprom here.
  g_.space_modifiers.bits[0] = 0x80;
  // The rows are only text until they are dumped here, so the space modifier set just above is in
  // force for all of them.
  for (const FoldCase& c : cases) EXPECT_EQ(dump(c.tree), c.expected) << c.what;
}

// Operands are reordered only where the value is kept. A difference can't simply be swapped, so c
// - f() gets a negation: with c = 5 and f() = 3, f() - c is -2 and its negation is 2 again.
TEST_F(TreeReaderTest, PutsOperandsInCanonicalOrder) {
  const std::string call = op("call_noargs", "char", CALLEE);
  const std::string call_text = "(call_noargs char n1 (uint *<@f sp=0x200))";
  // In sums, constants and addresses move to the right and outward, where they can be joined: (x +
  // 1) + y * z becomes ((y * z) + x) + 1. A plain char goes left of an int, while an unsigned char
  // keeps its place.
  const FoldCase cases[] = {
      {"c - f() is -(f() - c)", op("sub", "char", C, call), "(neg char n1 (sub char n1 " + call_text + " (char *<c)))"},
      {"x - f() on ints stays", op("sub", "int", X, op("call_noargs", "int", CALLEE)),
       "(sub int n1 (int *<x) (call_noargs int n1 (uint *<@f sp=0x200)))"},
      {"x | (y + z) computes first", op("or", "int", X, op("add", "int", Y, Z)),
       "(or int n1 (add int n1 (int *<y) (int *<z)) (int *<x))"},
      {"x & y stays", op("and", "int", X, Y), "(and int n1 (int *<x) (int *<y))"},
      {"int + char: the char goes left", op("add", "int", X, C), "(add int n1 (char *<c) (int *<x))"},
      {"int + unsigned char stays", op("add", "int", X, U), "(add int n1 (int *<x) (uchar *<u))"},
      {"product + char: the char goes left", op("add", "int", op("mul", "int", X, Y), C),
       "(add int n1 (char *<c) (mul int n1 (int *<x) (int *<y)))"},
      {"leaf + computed", op("add", "int", X, op("mul", "int", Y, Z)),
       "(add int n1 (mul int n1 (int *<y) (int *<z)) (int *<x))"},
      {"address goes right", op("add", "ptr(0)", R"((leaf ptr(0) obj"t" 0 memory 0))", X),
       "(add uint n1 (int *<x) (uint <t))"},
      {"L + (a + b) is (L + b) + a", op("add", "int", op("mul", "int", X, Y), op("add", "int", Z, C)),
       "(add int n1 (add int n1 (mul int n1 (int *<x) (int *<y)) (int *<z)) (char *<c))"},
      {"(x + 1) + y lifts the constant", op("add", "int", op("add", "int", X, k(1)), Y),
       "(add int n1 (add int n1 (int *<x) (int *<y)) (int 1))"},
      {"the lowest sum computes first", op("add", "int", op("add", "int", X, k(1)), op("mul", "int", Y, Z)),
       "(add int n1 (add int n1 (mul int n1 (int *<y) (int *<z)) (int *<x)) (int 1))"},
      {"far pointer sum", op("add", "ptr(0x3000)", R"((leaf ptr(0x3000) obj"p" 0 memory 1))", X),
       "(add fptr n1 (int *<x) (fptr *<p sp=0x40) sp=0x40)"},
  };
  for (const FoldCase& c : cases) EXPECT_EQ(dump(c.tree), c.expected) << c.what;

  // A parameter still in its register goes left of a bit operation.
  g_.function.first_arg_class = 2;
  // Here x is written first and the parameter second, so the dump shows a real exchange. The
  // parameter leaf carries fl=0x8, the mark of an argument that came in a register.
  EXPECT_EQ(dump(op("and", "int", X, R"((leaf int - 0 param 1))")),
            "(and int n1 (int *0@slot fl=0x8) (int *<x))");
  // Only the set of intact registers changes; first_arg_class is still 2 from above. Without X in
  // the set the operands keep their order, though the leaf is still marked fl=0x8.
  g_.function.intact_registers = SET_A;  // X was used as scratch
  EXPECT_EQ(dump(op("and", "int", X, R"((leaf int - 0 param 1))")),
            "(and int n1 (int *<x) (int *0@slot fl=0x8))");
}

// A leaf's place depends on the function being compiled, so each row brings a callback that sets
// up that function before the read, and the generation flags expected after it.
struct LeafCase {
  const char* what;
  std::function<void(CurrentFunction&)> function;
  std::string tree;
  std::string expected;
  // Compared as a whole, so a 0 also proves that the leaf did not mark the frame or the stack
  // arguments as used.
  std::uint16_t gen_flags;
};

TEST_F(TreeReaderTest, PlacesLeaves) {
  auto none = [](CurrentFunction&) {};
  // A stack parameter's slot is its offset plus the return address, plus 2 for a hidden result
  // pointer if there is one. Offset 2 gives 2 + 2 = 4 in a near function, and offset 0 behind a
  // hidden pointer gives 0 + 2 + 2 = 4. An interrupt function adds nothing.
  const LeafCase cases[] = {
      {"global in page zero", none, R"((leaf int@0x1000 obj"g" 0 memory 1))", "(int *<g fl=0x2 sp=0x2)", 0},
      {"far global", none, R"((leaf int@0x3000 obj"g"[far] 0 memory 1))", "(int *f<g fl=0x40 sp=0x40)", 0},
      {"volatile of an interrupt symbol keeps only value flags", none,
       R"((leaf int@0x4000 obj"v" 0 memory 1))", "(int *<v fl=0x80 sp=0x80)", 0},
      {"address of a global", none, R"((leaf ptr(0x1000) obj"g" 0 memory 0))", "(uchar <g sp=0x2)", 0},
      {"local", none, "(leaf int - -4 local 1)", "(int *-4@slot)", GEN_FRAME_USED},
      {"local in page zero space is on the stack", none, "(leaf int@0x1000 - -4 local 1)", "(int *-4@slot)",
       GEN_FRAME_USED},
      {"address of a local", none, "(leaf ptr(0x1000) - -4 local 0)", "(uint -4@slot)", GEN_FRAME_USED},
      {"far local slot is near", none, "(leaf int@0x3000 - -4 local 1)", "(int *-4@slot)", GEN_FRAME_USED},
      {"first argument in X", [](CurrentFunction& f) { f.first_arg_class = 2; }, "(leaf int - 0 param 1)",
       "(int *0@slot fl=0x8)", 0},
      {"second byte of X", [](CurrentFunction& f) { f.first_arg_class = 2; }, "(leaf char - 1 param 1)",
       "(char *1@slot fl=0x8)", 0},
      {"stack parameter above the return address", [](CurrentFunction& f) { f.first_arg_class = 2; },
       "(leaf int - 2 param 1)", "(int *4@slot)", GEN_ARG_IN_FRAME},
      {"stack parameter of a far function",
       [](CurrentFunction& f) {
         f.first_arg_class = 2;
         // The return address of a far function takes three bytes instead of two, so the same
         // parameter lands in slot 2 + 3 = 5 rather than 4.
         f.flags = SYM_FAR;
       },
       "(leaf int - 2 param 1)", "(int *5@slot)", GEN_ARG_IN_FRAME},
      {"parameter of an interrupt function", [](CurrentFunction& f) { f.flags = SYM_INTERRUPT; },
       "(leaf int - 0 param 1)", "(int *0@slot)", GEN_ARG_IN_FRAME},
      {"parameter after a hidden result pointer", [](CurrentFunction& f) { f.struct_result_size = 6; },
       "(leaf int - 0 param 1)", "(int *4@slot)", GEN_ARG_IN_FRAME},
      {"bit parameter is a byte", none, "(leaf bits8(0,0) - 0 param 1)", "(uchar *2@slot)", GEN_ARG_IN_FRAME},
      {"parameter of a @nostack function",
       [](CurrentFunction& f) {
         // With a static frame the parameter is addressed as the frame's name plus its own offset,
         // f$L+2. No return address is added, and no frame flag is set.
         f.nostack = true;
         f.static_frame_name = "<" + verbatim("f") + verbatim("$") + "L";
       },
       "(leaf int@0x1000 - 2 param 1)", "(int *<f$L+2 fl=0x2 sp=0x2)", 0},
      {"local of a @nostack function",
       [](CurrentFunction& f) {
         // Locals keep their negative offsets and lie below the frame's name, here f$L-3, while
         // parameters lie at or above it.
         f.nostack = true;
         f.static_frame_name = "<" + verbatim("f") + verbatim("$") + "L";
       },
       "(leaf int - -3 local 1)", "(int *<f$L-3)", 0},
      {"char result in A", none, "(leaf char - 0 result 0)", "(char 0@a)", 0},
      {"int result in X", none, "(leaf uint - 0 result 0)", "(uint 0@x)", 0},
      {"far pointer result", none, "(leaf ptr(0x3000) - 0 result 0)", "(fptr 0@xext sp=0x40)", 0},
      {"float result in c_lreg", none, "(leaf float - 0 result 0)", "(float 0@c_lreg)", 0},
      {"bit result in A", none, "(leaf bits8(0,0) - 0 result 0)", "(bit 0@a)", 0},
      {"word selector in X", none, "(leaf uint - 0 selector 0)", "(uint 0@x)", 0},
      {"long selector in c_lreg", none, "(leaf long - 0 selector 0)", "(long 0@c_lreg)", 0},
      {"register variable in Y", none, "(leaf int - 0 4 1)", "(int *0@y)", 0},
      {"register variable in XA", none, "(leaf int - 0 3 0)", "(int 0@xa)", 0},
      {"unknown class is memory", none, "(leaf int - 0 5 1)", "(int *0)", 0},
  };
  for (const LeafCase& c : cases) {
    // Flags are added up by the reads and settings stay in force, so without a new function each
    // row would see what the rows before it left behind.
    g_.function = CurrentFunction{};
    c.function(g_.function);
    EXPECT_EQ(dump(c.tree), c.expected) << c.what;
    // This has to follow the dump, since reading the leaf is what sets the flags.
    EXPECT_EQ(g_.function.gen_flags, c.gen_flags) << c.what;
  }
  g_.function = CurrentFunction{};
  // Reading a result leaf also has an effect outside the tree: it records in the function which
  // registers hold the result. The node itself is not needed here.
  read("(leaf ptr(0x3000) - 0 result 0)");
  EXPECT_EQ(g_.function.result_registers, TYPE_FAR_POINTER);
}

TEST_F(TreeReaderTest, WritesCallRecordsAndFloatConstants) {
  // A function's address taken: a call-graph record; not for _asm, and not
  // for a direct call (the callee is memory).
  read(R"((leaf ptr(0x0800) fn"g" 0 memory 0))");
  read(R"((leaf ptr(0x0800) fn"_asm" 0 memory 0))");
  read(op("call_noargs", "int", CALLEE));
  // Three trees were read but one record is expected: the address of g is taken, while _asm and
  // the directly called f must leave no trace.
  EXPECT_EQ(output(), "\t.dcall\t\":_g\"\n");

  // A floating constant given inline goes to the constant section.
  EXPECT_EQ(dump(R"((leaf float "\x00\x00\x00\x00\x00\x00\xf0\x3f" 0 memory 0))"), "(float *>2)");
  EXPECT_EQ(dump(R"((leaf float "\x00\x00\x00\x00\x00\x00\x04\xc0" 0 memory 0))"), "(float *>4)");
  // The first line comes from the reads above, as output() returns all text so far. The section is
  // announced once for both constants, each constant's eight input bytes become two words, and the
  // labels L2 and L4 match the >2 and >4 in the dumps.
  EXPECT_EQ(output(), "\t.dcall\t\":_g\"\n.const:\tsection\t.text\nL2:\n\tdc.w\t16256,0\nL4:\n\tdc.w\t-16352,0\n");
  // A pool reference is plain memory.
  EXPECT_EQ(dump("(leaf float @5 0 memory 1)"), "(float *>5)");
  // An inline constant must be eight bytes.
  EXPECT_EQ(failure(R"((leaf float "\x00\x00" 0 memory 0))"), "#error cg8:0\tPANIC! BAD INPUT\n");
}

// A struct doesn't fit an operand, so its node stands for an address and carries the size apart.
// Operators that pass a struct on, such as comma and conditional, therefore take a pointer type
// themselves.
TEST_F(TreeReaderTest, MakesStructValuesAddresses) {
  const std::string call = op("call_noargs", "struct(4)", CALLEE);
  // A call that returns a struct is given the place to write to as an extra operand: the
  // destination if that is near, otherwise a temporary, here at -4, which is then copied. A
  // conditional with a near and a far arm becomes a far pointer, as only that reaches both.
  const FoldCase cases[] = {
      {"struct variable", S4, "(uint <s size=4)"},
      {"struct through a pointer", op("deref", "struct(4)", R"((leaf ptr(0) obj"p" 0 memory 1))"),
       "(uint *<p size=4)"},
      {"member of a returned struct: the call stands for it",
       op("add", "ptr(0x3000)", op("addr", "ptr(0)", call), k(2)),
       "(add uint n1 (call_noargs uint n1 (uint *<@f sp=0x200) size=4 extra=(uint -4@stemp sp=0x1)) (int 2))"},
      {"assignment is a copy, its value the destination's address", op("assign", "struct(4)", S4, T4),
       "(struct_copy uint n0 (uint <s size=4) (uint <t size=4) size=4)"},
      {"a call writes into the destination", op("assign", "struct(4)", S4, call),
       "(call_noargs uint n1 (uint *<@f sp=0x200) size=4 extra=(uint <s size=4))"},
      {"also after a comma", op("assign", "struct(4)", S4, op("comma", "struct(4)", X, call)),
       "(comma uint n1 (int *<x) (call_noargs uint n1 (uint *<@f sp=0x200) size=4 extra=(uint <s size=4)) size=4)"},
      {"but not into far memory", op("assign", "struct(4)", R"((leaf struct(4)@0x3000 obj"s"[far] 0 memory 1))", call),
       "(struct_copy fptr n0 (fptr f<s sp=0x40 size=4) (call_noargs uint n1 (uint *<@f sp=0x200) size=4 "
       "extra=(uint -4@stemp sp=0x1)) sp=0x40 size=4)"},
      {"conditional: a pointer into both arms' space",
       op("cond", "struct(4)", X, S4 + " " + R"((leaf struct(4)@0x3000 obj"t"[far] 0 memory 1))"),
       "(cond fptr n1 (int *<x) (fptr f<t sp=0x40 size=4) sp=0x40 size=4 extra=(uint <s size=4))"},
      {"conditional of two page-zero arms",
       op("cond", "struct(4)", X,
          R"((leaf struct(4)@0x1000 obj"s" 0 memory 1) (leaf struct(4)@0x1000 obj"t" 0 memory 1))"),
       "(cond uchar n1 (int *<x) (uchar <t sp=0x2 size=4) sp=0x2 size=4 extra=(uchar <s sp=0x2 size=4))"},
      {"comma takes its right", op("comma", "struct(4)", X, S4), "(comma uint n0 (int *<x) (uint <s size=4) size=4)"},
  };
  for (const FoldCase& c : cases) {
    // A call's struct temporary takes frame space. Starting from a new function keeps it at -4 in
    // every row that needs one, whatever the order of the rows.
    g_.function = CurrentFunction{};
    EXPECT_EQ(dump(c.tree), c.expected) << c.what;
  }
  // Arithmetic on structs has no address form to fall back on, so the reader ends the run with its
  // own message.
  EXPECT_EQ(failure(op("mul", "struct(4)", S4, T4)), "#error cg8:0\tPANIC! STROP\n");
}

TEST_F(TreeReaderTest, ReturnsStructResults) {
  // More than 2 bytes: through the hidden pointer above the return address.
  g_.function.struct_result_size = 6;
  EXPECT_EQ(dump(op("assign", "struct(6)", "(leaf struct(6) - 0 result 0)", R"((leaf struct(6) obj"s" 0 memory 1))")),
            "(struct_copy uint n0 (uint *2@slot size=6) (uint <s size=6) size=6)");
  // The hidden pointer is itself fetched from the caller's part of the stack, so the function must
  // be marked as using stack arguments.
  EXPECT_EQ(g_.function.gen_flags, GEN_ARG_IN_FRAME);
  // With a three-byte return address the hidden pointer moves from slot 2 to slot 3.
  g_.function.flags = SYM_FAR;
  EXPECT_EQ(dump("(leaf struct(6) - 0 result 0)"), "(uint *3@slot size=6)");
  // SYM_FAR is still set, yet the slot is now the start of the static frame: @nostack decides
  // first, and the return address no longer counts.
  g_.function.nostack = true;
  g_.function.static_frame_name = "<" + verbatim("f") + verbatim("$") + "L";
  EXPECT_EQ(dump("(leaf struct(6) - 0 result 0)"), "(uint *<f$L size=6)");

  // One or two bytes: the bytes themselves in A or X.
  g_.function = CurrentFunction{};
  // The new function above drops the far and @nostack settings. From here the size alone chooses
  // the register path.
  g_.function.struct_result_size = 2;
  // For a result in a register the assignment stays a plain one: its left side is X itself, and
  // its source is read as contents, *<s, where the larger struct used the address <s.
  EXPECT_EQ(dump(op("assign", "struct(2)", "(leaf struct(2) - 0 result 0)", R"((leaf struct(2) obj"s" 0 memory 1))")),
            "(assign uint n0 (uint 0@x size=2) (uint *<s) size=2)");
  EXPECT_EQ(g_.function.result_registers, TYPE_UINT);
  g_.function.struct_result_size = 1;
  // A single byte is returned in A instead, and the pointer type of the destination gives way to
  // an unsigned char.
  EXPECT_EQ(dump(op("assign", "struct(1)", "(leaf struct(1) - 0 result 0)", R"((leaf struct(1) obj"s" 0 memory 1))")),
            "(assign uchar n0 (uchar 0@a fl=0x2 sp=0x2 size=1) (uchar *<s) size=1)");
}

// The need is the count the spill decision rests on. It belongs to the result of a tree, so a
// comma or a logical and reports only its right operand, whatever the left one needed.
TEST_F(TreeReaderTest, CountsRegisterNeeds) {
  // A load through the pointer p, used below as a destination whose address must first be brought
  // into a register.
  const std::string deref_y = op("deref", "int", R"((leaf ptr(0) obj"p" 0 memory 1))");
  struct Case {
    const char* what;
    std::string tree;
    unsigned need;
  };
  // When both sides of a difference need registers, the larger need grows by one: 2 and 3 give 4,
  // and so do 3 and 3. With a right need of 0, a difference keeps the left need, 4 for a chain of
  // 4, while a product adds one, so a chain of 4 gets 3 + 1.
  const Case cases[] = {
      {"leaf", X, 0},
      {"call", op("call_noargs", "int", CALLEE), 1},
      {"conditional", op("cond", "int", X, Y + " " + Z), 1},
      {"assignment to a variable", op("assign", "int", X, op("mul", "int", Y, Z)), 0},
      {"assignment through a pointer", op("assign", "int", deref_y, Y), 1},
      {"unary", op("neg", "int", X), 1},
      {"unary over a need of 2", op("neg", "int", product_chain(2)), 2},
      {"comma takes its right", op("comma", "int", product_chain(3), Y), 0},
      {"logical and takes its right", op("logand", "int", X, product_chain(2)), 2},
      {"left need 0", op("sub", "int", X, product_chain(3)), 3},
      {"right need 0 of a product", product_chain(4), 4},
      {"right need 0 of a difference", op("sub", "int", product_chain(4), Y), 4},
      {"both", op("sub", "int", product_chain(2), product_chain(3)), 4},
      {"both equal", op("sub", "int", product_chain(3), product_chain(3)), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(need_count(read(c.tree)->need), c.need) << c.what;
}

TEST_F(TreeReaderTest, SpillsOperandsThatNeedTooManyRegisters) {
  std::vector<std::string> spilled;
  // Stands in for the statement generator: the reader calls it with each store it wants executed
  // before the current tree. The store is dumped at once and only one level deep, since the test
  // needs its root and not the whole chain.
  SpillSink sink = [&](Generator& g, TreeNode* store) {
    spilled.push_back(cgtest::dump_tree(g, store, 1));
    // Moves the offset on purpose, to show that the reader restores it. After the first spill it
    // goes from -6 to -16 here and must be back at -6 when the read returns.
    g.function.temp_offset -= 10;  // the statement's own temporaries
  };
  // Four bytes of the frame count as taken, so the first int temporary lands at -6. The offsets in
  // the rest of this test go on from there, which ties its blocks to their order.
  g_.function.temp_offset = -4;
  g_.function.frame_low = -4;

  // The right operand of a difference: one spill statement before it.
  TreeNode* tree = read(op("sub", "int", Y, product_chain(9)), &sink);
  // The replaced operand is now a plain memory leaf with a need of 0, and so the whole difference
  // needs nothing more.
  EXPECT_EQ(cgtest::dump_tree(g_, tree), "(sub int n0 (int *<y) (int *-6@slot))");
  // An ASSERT, because the next line indexes the vector and must not run if no spill was recorded.
  ASSERT_EQ(spilled.size(), 1u);
  EXPECT_EQ(spilled[0], "(assign int n0 spill (int *-6@slot) (mul int n9 ... ...))");
  EXPECT_EQ(g_.function.temp_offset, -6);  // the spill's own temporaries are given back
  EXPECT_EQ(g_.function.frame_low, -6);
  EXPECT_EQ(g_.function.gen_flags, GEN_FRAME_USED);

  // The left operand.
  spilled.clear();
  tree = read(op("sub", "int", product_chain(9), Y), &sink);
  // The slot of the first spill is not used again: the second temporary lies two bytes lower, at
  // -8.
  EXPECT_EQ(cgtest::dump_tree(g_, tree), "(sub int n0 (int *-8@slot) (int *<y))");
  EXPECT_EQ(spilled.size(), 1u);

  // A long chain spills once per nine levels, deepest first.
  spilled.clear();
  // The ninth product needs 9 and is stored at -10 when the tenth is built, which restarts at 0.
  // The nineteenth is at 9 again and is stored at -12 for the twentieth.
  tree = read(product_chain(20), &sink);
  EXPECT_EQ(spilled.size(), 2u);
  EXPECT_EQ(need_count(tree->need), 0u);
  EXPECT_EQ(cgtest::dump_tree(g_, tree, 1), "(mul int n0 (int *-12@slot) (int 2))");

  // Not under a comma, a conditional, an assignment or a bit-field operator.
  spilled.clear();
  // All four trees contain an operand with a need of 9, the amount that was spilled above, so an
  // empty list shows that it is the operator that prevents the spill.
  read(op("comma", "int", product_chain(9), Y), &sink);
  read(op("cond", "int", product_chain(9), Y + " " + product_chain(9)), &sink);
  read(op("assign", "int", X, product_chain(9)), &sink);
  read(op("sub", "int", Y, op("mul", "bits16(0,5)", product_chain(8), k(2))), &sink);
  EXPECT_TRUE(spilled.empty());

  // Unreachable code: the temporary without a statement.
  tree = read(op("sub", "int", Y, product_chain(9)));
  // With no sink the operand is still replaced and its slot still taken, now -14. That it is not
  // -12 or lower than -14 also shows that the four reads above took no temporary.
  EXPECT_EQ(cgtest::dump_tree(g_, tree, 1), "(sub int n0 (int *<y) (int *-14@slot))");

  // A @nostack function spills into its static frame.
  g_.function.nostack = true;
  // The offset goes on falling to -16, but is now written relative to the frame's name instead of
  // as a stack slot.
  g_.function.static_frame_name = "<" + verbatim("f") + verbatim("$") + "L";
  tree = read(op("sub", "int", Y, product_chain(9)));
  EXPECT_EQ(cgtest::dump_tree(g_, tree, 1), "(sub int n0 (int *<y) (int *<f$L-16))");
}

TEST_F(TreeReaderTest, RefusesBadTrees) {
  // The last number of a leaf may be 0 or 1; 2 must end the run instead of being taken as true.
  EXPECT_EQ(failure("(leaf int - 0 memory 2)"), "#error cg8:0\tPANIC! BAD INPUT\n");
  std::vector<std::uint8_t> bytes = irtest::assemble_ir("IR_EVAL " + op("add", "int", X, Y));
  // Done by hand and not with failure(), because a file that ends early raises ir::ReadError,
  // while failure() expects a FatalError.
  bytes.resize(bytes.size() - 3);  // the end of the file inside the tree
  std::FILE* in = std::tmpfile();
  std::fwrite(bytes.data() + 1, 1, bytes.size() - 1, in);
  std::rewind(in);
  g_.input = std::make_unique<IrInput>(in);
  EXPECT_THROW(read_expression_tree(g_, false, nullptr), ir::ReadError);

  // Nesting: as deep as the limit, not deeper.
  auto nested = [](unsigned depth) {
    std::string tree = X;
    // The leaf counts as the first level, so the loop starts at 1: a depth of 3 gives two
    // negations over x.
    for (unsigned i = 1; i < depth; ++i) tree = op("neg", "int", tree);
    return tree;
  };
  EXPECT_NE(read(nested(TREE_DEPTH_MAX)), nullptr);
  // One level more than the tree just accepted, so the two lines fix the limit from both sides.
  EXPECT_EQ(failure(nested(TREE_DEPTH_MAX + 1)), "#error cg8:0\texpression too complex\n");
}

TEST_F(TreeReaderTest, AttachesAsmTextAndReadsCallArguments) {
  EXPECT_EQ(dump(R"((asm_noargs int (leaf ptr(0x0800) fn"_asm" 0 memory 1) "nop"))"),
            "(asm_noargs int n1 (uint *<@_asm sp=0x200 asm=\"nop\"))");
  // In the input the text stands between the callee and the arguments; in the tree it is attached
  // to the callee leaf, and the node keeps just callee and arguments.
  EXPECT_EQ(dump(R"((asm int (leaf ptr(0x0800) fn"_asm" 0 memory 1) "ld a,%d" (arg int (leaf int - 1 memory 0) (leaf int - 2 memory 0))))"),
            "(asm int n1 (uint *<@_asm sp=0x200 asm=\"ld a,%d\") (arg int n0 (int 1) (int 2)))");
  // Arguments form a chain to the right, each arg node holding one argument and the rest. The last
  // node holds two arguments directly, so no end marker is needed.
  EXPECT_EQ(dump(op("call", "int", CALLEE, op("arg", "int", X, op("arg", "int", Y, Z)))),
            "(call int n1 (uint *<@f sp=0x200) (arg int n0 (int *<x) (arg int n0 (int *<y) (int *<z))))");
  // A call that returns a bit is typed as an unsigned char, as a bit parameter is.
  EXPECT_EQ(dump(op("call_noargs", "bits8(0,0)", CALLEE)), "(call_noargs uchar n1 (uint *<@f sp=0x200))");
}

}  // namespace
}  // namespace codegen
