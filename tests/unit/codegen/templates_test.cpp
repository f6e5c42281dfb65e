// The template language: each letter, each operand mode and each condition
// with the exact assembly text it comes to after formatting.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/selection/templates.h"
#include "support/options.h"

namespace codegen {
namespace {

// Expands templates for chosen operands and compares the assembler text that comes out. Small
// helpers build the operands as locations, expand() places them in the two children of one node
// and lets the template append to the function's code buffer, and formatted() sends the new part
// through the formatter into a temporary file and reads it back. Other tests call the condition,
// operand and run-time call functions directly. The generator lives for one test, so labels, code
// size, push depth and flags carry over from one expansion to the next, and tests that compare
// them reset them where needed.
Location reg_value(std::uint8_t reg, TypeWord type) {
  Location l;
  l.reg = reg;
  l.type = type;
  return l;
}
// A constant keeps its value in the offset and has no indirection. With a name the same shape is
// the address of a symbol plus that offset.
Location immediate(std::int32_t value, TypeWord type = TYPE_UINT, std::string name = {}) {
  Location l;
  l.offset = value;
  l.type = type;
  l.name = std::move(name);
  return l;
}
// One indirection makes the operand the contents at the name plus offset; tests raise it to 2 or 3
// for access through pointers.
Location memory(std::string name, std::int32_t offset = 0, TypeWord type = TYPE_UINT, std::uint16_t flags = LOC_MEMORY) {
  Location l;
  l.name = std::move(name);
  l.offset = offset;
  l.indirection = 1;
  l.type = type;
  l.flags = flags;
  return l;
}
// A memory operand with an index register. With an empty name and offset 0 it prints as the bare
// register in brackets, such as (x).
Location indexed(std::uint8_t reg, std::int32_t offset, std::string name = {}) {
  Location l = memory(std::move(name), offset);
  l.reg = reg;
  return l;
}

// Holds one operator node with two children that are filled anew for each expansion. The nodes
// come from the generator and are not freed here.
class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::set_tool_name("cg8");
    node_ = new_tree_node(g_);
    left_ = new_tree_node(g_);
    right_ = new_tree_node(g_);
    node_->left = left_;
    node_->right = right_;
    node_->op = 0xDE;
    g_.code.buffer.text.assign(1, '\0');
  }

  // The template expanded for the operands and formatted as the output
  // shows it.
  std::string expand(std::string_view code_template, Location left, Location right = {},
                     RegisterSet free = SET_ALL_REGISTERS) {
    left_->result = std::move(left);
    right_->result = std::move(right);
    // The buffer is not emptied between calls, so the length before the expansion marks where the
    // new text begins.
    std::size_t start = g_.code.buffer.text.size();
    EXPECT_TRUE(expand_template(g_, *node_, code_template, free));
    return formatted(g_.code.buffer.text.substr(start));
  }

  std::string formatted(std::string_view text) {
    std::FILE* file = std::tmpfile();
    g_.output.sink = file;
    asm_printf(g_, text);
    // The formatter's pending output has to reach the file before it is rewound and read, or the
    // end of the text would be missing.
    flush_output(g_);
    std::string all;
    std::rewind(file);
    // The variable is an int so that EOF stays distinct from a byte of value 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;) all += static_cast<char>(c);
    std::fclose(file);
    // The file is closed and gone at this point, so the generator must not keep a pointer to it.
    g_.output.sink = nullptr;
    return all;
  }

  Generator g_;
  TreeNode* node_ = nullptr;
  TreeNode* left_ = nullptr;
  TreeNode* right_ = nullptr;
};

// One template with its operands and the full text expected. L in a template stands for the left
// operand and R for the right one; the first field only labels a failure.
struct LetterCase {
  const char* what;
  const char* code_template;
  Location left;
  Location right;
  const char* expected;
};

TEST_F(TemplateTest, LettersWriteTheirText) {
  const Location a = reg_value(REG_A, TYPE_UCHAR);
  const Location x = reg_value(REG_X, TYPE_UINT);
  const Location y = reg_value(REG_Y, TYPE_UINT);
  const Location var = memory("_v");
  // Numbers print in decimal: 0x12345678 splits into the bytes 18, 52, 86 and 120. For the bit
  // letters, 0x20 has its lowest set bit at 5 while its complement has it at 0; 0x200 is bit 9,
  // written as 9 - 8 = 1.
  const LetterCase cases[] = {
      {"mnemonics and separators", "M a,R;MBL,R;MWx,R", a, immediate(7), "\tld\ta,#7\n\tld\ta,#7\n\tldw\tx,#7\n"},
      {"B B and W W set the mode alone", "MBBx;MWWx", x, {}, "\tldx\n\tldx\n"},
      {"every mnemonic letter",
       "Ca,R;X a,R;Q a;A a,xl;P a;E a;D1 a;D2 a;D3 a;D4 a;D5 a;F1 a,R;F2 a,R;F3 a;F4 a;N1R;N2R;N3R;N4R;Z1 a;Z2 a;"
       "Z3 a;Z4 a",
       a, memory("_m"),
       "\tldf\ta,_m\n\tcp\ta,_m\n\tclr\ta\n\texg\ta,xl\n\tpush\ta\n\tpop\ta\n\tsra\ta\n\tsrl\ta\n\trrc\ta\n\tsll\ta\n"
       "\trlc\ta\n\tadd\ta,_m\n\tsub\ta,_m\n\tinc\ta\n\tdec\ta\n\tand\ta,_m\n\tbcp\ta,_m\n\tor\ta,_m\n\txor\ta,_m\n"
       "\ttnz\ta\n\tswap\ta\n\tneg\ta\n\tcpl\ta\n"},
      {"rlwa, rrwa, div, divw", "AlL,a;ArL,a;DVL,a;DWx,y", x, {}, "\trlwa\tx,a\n\trrwa\tx,a\n\tdiv\tx,a\n\tdivw\tx,y\n"},
      {"high and low bytes of a word constant", "MBa,HR;MBa,VR", a, immediate(0x1234),
       "\tld\ta,#18\n\tld\ta,#52\n"},
      {"bytes of a long constant, most significant first", "MBa,SHR;MBa,SVR;MBa,UHR;MBa,UVR", a,
       immediate(0x12345678, TYPE_LONG), "\tld\ta,#18\n\tld\ta,#52\n\tld\ta,#86\n\tld\ta,#120\n"},
      {"words of a long constant", "MWx,SR;MWx,R", x, immediate(-2, TYPE_LONG), "\tldw\tx,#-1\n\tldw\tx,#65534\n"},
      {"bytes of memory by adjustment", "M a,L;M a,VL;M a,UL;M a,UVL", var, {},
       "\tld\ta,_v\n\tld\ta,_v+1\n\tld\ta,_v+2\n\tld\ta,_v+3\n"},
      {"the adjustment is reset after an operand, the mode kept", "MBa,VL;MBa,L;MBa,R", var, immediate(0x1FF),
       "\tld\ta,_v+1\n\tld\ta,_v\n\tld\ta,#255\n"},
      {"% exchanges X and Y for one operand", "MW%L,L;MWL,%L", x, {}, "\tldw\ty,x\n\tldw\tx,y\n"},
      {"indexed operands", "MBa,L;MBa,R", indexed(REG_X, 0), indexed(REG_Y, 5, "_t"),
       "\tld\ta,(x)\n\tld\ta,(_t+5,y)\n"},
      {"G takes one indirection off the named operand, J adds one", "MWx,GL;MWx,L;MWx,JL", memory("_p", 0, TYPE_UINT),
       {}, "\tldw\tx,#_p\n\tldw\tx,#_p\n\tldw\tx,_p\n"},
      {"Y names the extension byte", "M a,YL;M a,YR", reg_value(REG_X_EXT, TYPE_FAR_POINTER),
       reg_value(REG_Y_EXT, TYPE_FAR_POINTER), "\tld\ta,c_x\n\tld\ta,c_y\n"},
      {"} the lowest set bit, { that of the complement", " bset L,}R; bres L,{L", memory("_b", 0, TYPE_UCHAR),
       immediate(0x20), "\tbset\t_b,#5\n\tbres\t_b,#0\n"},
      {"a bit above 7 is written modulo 8", " bset L,}R", memory("_b"), immediate(0x200), "\tbset\t_b,#1\n"},
      {"quoted text is copied as it is", "\"XYZ\" a", a, {}, "XYZ\ta\n"},
      {"a backquote writes nothing", "Q`BL", a, {}, "\tclr\ta\n"},
      {"I adds to the size only", "N1#I240", a, {}, "\tand\ta,#240\n"},
      {"K calls a run-time routine", "MBa,R;Kllsh", a, immediate(3), "\tld\ta,#3\n\tcall\tc_llsh\n"},
      {"the name of K ends at a condition", "?7Kitolx?Kitoly?", a, {}, "\tcall\tc_itolx\n"},
  };
  for (const LetterCase& c : cases) EXPECT_EQ(expand(c.code_template, c.left, c.right), c.expected) << c.what;
}

TEST_F(TemplateTest, LabelsOfATemplate) {
  // The first T is allocated when used; "T:" defines it; an undefined T is
  // defined after the last instruction, and $$ after that.
  g_.labels.last = 10;
  EXPECT_EQ(expand(" jrne T;F3Wx", reg_value(REG_X, TYPE_UINT)), "\tjrne\tL41\n\tincw\tx\nL41:\n");
  // The label of $$ is met first and takes 14, shown as L61, and T takes 16, shown as L02. At the
  // end they are defined the other way round, T before $$.
  EXPECT_EQ(expand(" jra $$; jreq T;Q a", reg_value(REG_A, TYPE_UCHAR)),
            "\tjra\tL61\n\tjreq\tL02\n\tclr\ta\nL02:\nL61:\n");
  // Here the definition comes before the use, so the jump goes backwards and no further definition
  // is added at the end.
  EXPECT_EQ(expand("T:F4 a; jrne T", reg_value(REG_A, TYPE_UCHAR)), "L22:\n\tdec\ta\n\tjrne\tL22\n");
  // "T::" defines the label and lets the next T take a new one.
  EXPECT_EQ(expand("T::Q a;T:F4 a; jrne T", reg_value(REG_A, TYPE_UCHAR)), "L42:\n\tclr\ta\nL62:\n\tdec\ta\n\tjrne\tL62\n");
}

TEST_F(TemplateTest, ConditionsChooseAText) {
  const Location a = reg_value(REG_A, TYPE_UCHAR);
  const Location x = reg_value(REG_X, TYPE_UINT);
  // Condition 7 holds when the left operand is in A. The text up to the next question mark is then
  // taken, otherwise the one after it, and what follows the last question mark is written in both
  // cases.
  EXPECT_EQ(expand("?7Q a?Q x?;Z1 a", a), "\tclr\ta\n\ttnz\ta\n");
  EXPECT_EQ(expand("?7Q a?Q x?;Z1 a", x), "\tclr\tx\n\ttnz\ta\n");
  // An empty first or second text.
  EXPECT_EQ(expand("?8?P a;?Q x?8?;E a?", x, {}, SET_X), "\tpush\ta\n\tclr\tx\n\tpop\ta\n");
  EXPECT_EQ(expand("?8?P a;?Q x?8?;E a?", x, {}, SET_A), "\tclr\tx\n");
  EXPECT_EQ(g_.function.push_depth, 0);
  // "??": the middle and the end of a condition whose second text is empty.
  EXPECT_EQ(expand("?NZ1BR??N3BBR", reg_value(REG_XA, TYPE_UINT), memory("_c", 0, TYPE_UCHAR)),
            "\tor\ta,_c\n");
}

// A condition letter, the operands and free registers it is asked about, and the answer expected.
struct ConditionCase {
  char letter;
  Location left;
  Location right;
  RegisterSet free;
  bool expected;
};

TEST_F(TemplateTest, EveryConditionLetter) {
  const Location a = reg_value(REG_A, TYPE_UCHAR);
  const Location x = reg_value(REG_X, TYPE_UINT);
  const Location y = reg_value(REG_Y, TYPE_UINT);
  const Location xa = reg_value(REG_XA, TYPE_UINT);
  const Location xe = reg_value(REG_X_EXT, TYPE_FAR_POINTER);
  const Location lreg = reg_value(REG_C_LREG, TYPE_LONG);
  const Location var = memory("_v");
  Location tiny = memory("_z", 0, TYPE_UCHAR, LOC_MEMORY | LOC_TINY);
  Location double_ind = memory("_p");
  double_ind.indirection = 2;
  const Location schar = memory("_c", 0, TYPE_CHAR);
  // Many letters appear with an operand that satisfies them and a near miss that does not: 4
  // accepts 0xFF00 but not 0xFE00. C, M and A are tested after the loop, C and M because they also
  // change an operand or the generator.
  const ConditionCase cases[] = {
      {'1', a, x, 0, true},          {'1', a, indexed(REG_X, 1), 0, true}, {'1', a, y, 0, false},
      {'2', xa, var, 0, true},       {'2', x, var, 0, false},             {'3', x, a, 0, true},
      {'3', x, xa, 0, true},         {'3', x, y, 0, false},               {'4', a, immediate(0xFF00), 0, true},
      {'4', a, immediate(0xFE00), 0, false}, {'5', a, var, SET_X, true}, {'5', a, var, SET_A, false},
      {'6', a, var, SET_X, true},    {'6', x, var, SET_X, false},         {'7', a, var, 0, true},
      {'7', x, var, 0, false},       {'8', x, var, SET_A, true},          {'8', x, var, SET_X, false},
      {'9', a, immediate(0x0100), 0, true}, {'9', a, immediate(0x00FF), 0, false},
      {'B', a, xe, 0, true},         {'B', x, var, 0, false},             {'D', xe, var, 0, true},
      {'D', a, var, SET_X, true},    {'D', a, var, 0, false},             {'E', x, x, 0, true},
      {'E', x, y, 0, false},         {'F', a, double_ind, 0, true},       {'F', a, var, 0, false},
      {'G', a, immediate(3), 0, true}, {'G', a, var, 0, true},            {'G', a, indexed(REG_X, 1), 0, false},
      {'H', var, a, 0, true},        {'H', indexed(REG_X, 1), a, 0, false}, {'I', x, a, 0, true},
      {'I', xe, a, 0, false},        {'J', a, y, 0, true},                {'J', a, xe, 0, false},
      {'K', lreg, a, 0, true},       {'K', tiny, a, 0, true},             {'K', var, a, 0, false},
      {'L', xa, a, 0, true},         {'L', xa, y, 0, false},              {'N', a, schar, 0, true},
      {'N', a, var, 0, false},       {'Z', a, a, 0xFF, false},
  };
  for (const ConditionCase& c : cases) {
    // Only the results are replaced; the operator stays the one from SetUp, on which the answer
    // for 9 depends.
    left_->result = c.left;
    right_->result = c.right;
    EXPECT_EQ(template_condition(g_, *node_, c.letter, c.free), c.expected) << c.letter;
  }
  // 9 for the or operators tests the value itself.
  node_->op = 156;
  right_->result = immediate(0x00FF);
  EXPECT_TRUE(template_condition(g_, *node_, '9', 0));
  // C turns X with c_x into Y with c_y when the left is in Y.
  left_->result = reg_value(REG_Y, TYPE_UINT);
  right_->result = reg_value(REG_X_EXT, TYPE_FAR_POINTER);
  EXPECT_TRUE(template_condition(g_, *node_, 'C', 0));
  // Asking the condition has rewritten the operand, so text expanded afterwards names c_y instead
  // of c_x.
  EXPECT_EQ(right_->result.reg, REG_Y_EXT);
  // M needs -i and takes X out of the intact registers.
  left_->result = reg_value(REG_A, TYPE_UCHAR);
  // This has to run while the option is still off; the same question succeeds once inline_long is
  // set.
  EXPECT_FALSE(template_condition(g_, *node_, 'M', SET_X));
  g_.options.inline_long = 1;
  EXPECT_TRUE(template_condition(g_, *node_, 'M', SET_X));
  EXPECT_EQ(g_.function.intact_registers & SET_X, 0);
  // A: the left operand needs a pointer first.
  Location far_out = memory("_q");
  // Two indirections can be written as one operand, as in [_p.w]. This one has three.
  far_out.indirection = 3;
  left_->result = far_out;
  EXPECT_TRUE(template_condition(g_, *node_, 'A', 0));
}

// An operand with the byte adjustment and mode it is written in, the text expected, and the number
// of bytes that text adds to the code size.
struct OperandCase {
  const char* what;
  Location operand;
  int adjust;
  OperandMode mode;
  const char* expected;
  std::uint32_t size;
};

TEST_F(TemplateTest, OperandTextInEveryMode) {
  Location far_symbol = immediate(0, TYPE_FAR_POINTER, "_f");
  Location absolute = memory("", 0x5000);
  Location slot = memory("", -5);
  slot.reg = REG_STACK_SLOT;
  Location through = memory("_p");
  through.indirection = 2;
  Location through_far = through;
  through_far.flags |= LOC_FAR;
  Location through_tiny = through;
  through_tiny.flags |= LOC_TINY;
  Location through_indexed = through;
  through_indexed.reg = REG_X;
  Location stack_address;
  stack_address.flags = LOC_STACK_ADDRESS;
  stack_address.offset = 4;
  stack_address.base = 1;
  // Values are cut to the mode: 0x12345 as a word is 0x2345, or 9029, and the upper word of
  // 0x12345678 is 0x1234, or 4660. An adjustment is added to the address, so 0x5000 with 1 gives
  // 20481. Zero and plain registers add no bytes.
  const OperandCase cases[] = {
      {"a word immediate", immediate(0x12345), 0, OperandMode::word, "#9029", 2},
      {"a byte immediate", immediate(0x1234), 0, OperandMode::byte, "#52", 1},
      {"zero", immediate(0), 0, OperandMode::word, "#0", 0},
      {"the high byte", immediate(0x1234), 0, OperandMode::high, "#18", 1},
      {"the upper word", immediate(0x12345678), 0, OperandMode::upper_word, "#4660", 2},
      {"the upper high byte", immediate(0x12345678), 0, OperandMode::upper_high, "#18", 1},
      {"a negative word", immediate(-5, TYPE_INT), 0, OperandMode::upper_word, "#-1", 2},
      {"a symbol address", immediate(2, TYPE_UINT, "_s"), 0, OperandMode::word, "#_s+2", 2},
      {"the high byte of an address", immediate(0, TYPE_UINT, "_s"), 0, OperandMode::high, "#high(_s)", 1},
      {"the low byte of an address", immediate(0, TYPE_UINT, "_s"), 1, OperandMode::byte, "#low(_s)", 1},
      {"the page of a far address", far_symbol, 0, OperandMode::high, "#page(_f)", 1},
      {"the high byte of a far address", far_symbol, 1, OperandMode::byte, "#high(_f)", 1},
      {"the low byte of a far address", far_symbol, 3, OperandMode::byte, "#low(_f)", 1},
      {"a named variable with a negative offset", memory("_v", -2), 0, OperandMode::word, "_v-2", 2},
      {"a page-zero variable", memory("_z", 1, TYPE_UCHAR, LOC_MEMORY | LOC_TINY), 0, OperandMode::byte, "_z+1", 1},
      {"an absolute address is unsigned", absolute, 1, OperandMode::word, "20481", 2},
      {"a stack slot", slot, 1, OperandMode::byte, "(OFST-2,sp)", 1},
      {"through a pointer", through, 0, OperandMode::word, "[_p.w]", 2},
      {"through a far pointer", through_far, 0, OperandMode::word, "[_p.e]", 2},
      {"through a page-zero pointer", through_tiny, 0, OperandMode::word, "[_p]", 1},
      {"through a pointer and indexed", through_indexed, 0, OperandMode::word, "([_p.w],x)", 1},
      {"an index register", reg_value(REG_Y, TYPE_UINT), 0, OperandMode::word, "y", 0},
      {"c_lreg is memory", reg_value(REG_C_LREG, TYPE_LONG), 3, OperandMode::byte, "c_lreg+3", 1},
      {"the high byte of XA is XL's register", reg_value(REG_XA, TYPE_UINT), 0, OperandMode::high, "x", 0},
      {"the high byte of a far pointer is its page", reg_value(REG_X_EXT, TYPE_FAR_POINTER), 0, OperandMode::high,
       "c_x", 1},
      {"a stack address in a word", stack_address, 0, OperandMode::word, "#OFST+6", 1},
      {"a stack address in bytes", stack_address, 1, OperandMode::byte, "#low(OFST+6)", 1},
  };
  // Push depth counts bytes and enters the offsets of stack operands, so the OFST rows hold for
  // this depth only.
  g_.function.push_depth = 1;
  for (const OperandCase& c : cases) {
    // operand_text adds to the running total, so it starts from zero for each row.
    g_.function.code_size = 0;
    std::string text = operand_text(g_, c.operand, c.adjust, c.mode);
    EXPECT_EQ(formatted(text), c.expected) << c.what;
    EXPECT_EQ(g_.function.code_size, c.size) << c.what;
  }
  // The c_lreg row also records that the pseudo register is used. The mark is set inside the loop
  // and stays set until here.
  EXPECT_NE(g_.run.pseudo_registers_used & PSEUDO_C_LREG, 0u);
}

TEST_F(TemplateTest, SizePushDepthAndFlags) {
  const Location x = reg_value(REG_X, TYPE_UINT);
  g_.function.code_size = 0;
  expand("PWx;P a;MWx,R", x, immediate(300));
  // ";" 1, the operand 2, the end 1: the estimate counts operands and ends.
  EXPECT_EQ(g_.function.code_size, 5u);
  // A word push counts 2 and a byte push 1. The depth outlives the call, and the pops of the next
  // template bring it back to 0.
  EXPECT_EQ(g_.function.push_depth, 3);
  expand("EWx;E a", x);
  EXPECT_EQ(g_.function.push_depth, 0);
  // ! and Y mark c_x; div marks a division.
  EXPECT_EQ(g_.function.gen_flags, 0);
  expand("!DVL,a", x);
  // The exclamation mark sets the c_x flag and the division letter the other one. extension_use
  // holds the matching index register as a set.
  EXPECT_EQ(g_.function.gen_flags, GEN_C_X | GEN_DIVIDES);
  EXPECT_EQ(g_.function.extension_use, SET_X);
}

TEST_F(TemplateTest, VolatileOperandsAreMarked) {
  // The volatile bit shares the flags word of a location with the LOC bits.
  Location v = memory("_v", 0, TYPE_UCHAR, LOC_MEMORY | SYM_VOLATILE);
  // Once after the instruction, however many volatile operands it names.
  EXPECT_EQ(expand("MBa,L;MBL,L;Q a", v), "\tld\ta,_v\nVL:\n\tld\t_v,_v\nVL:\n\tclr\ta\n");
  // The last instruction of a template has no separator after it, yet its mark still has to be
  // written.
  EXPECT_EQ(expand("Q a;MBL,a", v), "\tclr\ta\n\tld\t_v,a\nVL:\n");
  g_.options.no_optimizer = 1;
  // With no_optimizer set the marks are left out, though the operand is still volatile.
  EXPECT_EQ(expand("MBL,a", v), "\tld\t_v,a\n");
}

TEST_F(TemplateTest, AnEmptyTemplateWritesNothing) {
  g_.function.code_size = 0;
  // Even the one byte that the end of a template otherwise counts for is missing, so an empty
  // template costs nothing.
  EXPECT_EQ(expand("", reg_value(REG_C_LREG, TYPE_LONG), reg_value(REG_C_LREG, TYPE_LONG)), "");
  EXPECT_EQ(g_.function.code_size, 0u);
}

TEST_F(TemplateTest, RuntimeCalls) {
  std::string out;
  g_.function.code_size = 0;
  // The return value is the length of the part that was used: Kidiv has 5 characters, and the text
  // from the separator on is left to the caller.
  EXPECT_EQ(runtime_call_text(g_, out, "Kidiv;AWx,y", false), 5u);
  EXPECT_EQ(formatted(out), "\tcall\tc_idiv");
  // A near call adds 2 to the code size and a far call, as in the last case below, adds 3.
  EXPECT_EQ(g_.function.code_size, 2u);
  EXPECT_EQ(g_.function.gen_flags & GEN_DIVIDES, GEN_DIVIDES);
  // A name beginning with f is no division; the far form without -fl.
  g_.function.gen_flags = 0;
  out.clear();
  // The last argument asks for a far call by itself. The option is still off here, so the name
  // keeps the prefix c_.
  runtime_call_text(g_, out, "!fldiv", true);
  EXPECT_EQ(formatted(out), "\tcallf\tc_fldiv");
  EXPECT_EQ(g_.function.gen_flags & GEN_DIVIDES, 0);
  // -fl: every call is far and named d_.
  g_.options.far_library = 1;
  out.clear();
  g_.function.code_size = 0;
  // The argument asks for a near call, but the option set above overrides it and also changes the
  // prefix to d_.
  runtime_call_text(g_, out, "Kladc", false);
  EXPECT_EQ(formatted(out), "\tcallf\td_ladc");
  EXPECT_EQ(g_.function.code_size, 3u);
  // The routines are listed in the order of their calls and without the c_ or d_ prefix.
  EXPECT_EQ(g_.externals.routines, (std::vector<std::string>{"idiv", "fldiv", "ladc"}));
}

TEST_F(TemplateTest, RegisterNames) {
  EXPECT_EQ(register_name(REG_XA), "xa");
  // The tilde is template notation, which the formatter prints as an underscore. A register
  // without a name of its own gives a question mark.
  EXPECT_EQ(register_name(REG_C_LREG), "c~lreg");
  EXPECT_EQ(register_name(REG_STRUCT_TEMP), "?");
  EXPECT_EQ(extension_name(g_, REG_X_EXT), "c~x");
  EXPECT_EQ(extension_name(g_, REG_Y), "c~y");
  EXPECT_EQ(extension_name(g_, REG_A), "a");
  // Asking for an extension name also records its use: the first two calls set these flags, while
  // A has no extension byte and adds none.
  EXPECT_EQ(g_.function.gen_flags, GEN_C_X | GEN_C_Y);
  EXPECT_EQ(register_set_name(SET_X), "x");
  EXPECT_EQ(register_set_name(SET_XA), "xa");
  EXPECT_EQ(register_set_name(0x40), "?");
}

}  // namespace
}  // namespace codegen
