// A function's code: the flow graph built node by node, threaded, laid out
// and printed; the frame with its prologue and epilogue; and the stack
// adjustments.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "codegen/function/branch_layout.h"
#include "codegen/function/code_buffer.h"
#include "codegen/function/frame.h"
#include "codegen/function/frame_bits.h"
#include "codegen/function/jump_threading.h"
#include "codegen/function/statement_hooks.h"
#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/output/sections.h"
#include "codegen/trees/tree_node.h"
#include "include/ir_format.h"
#include "support/fatal.h"
#include "support/options.h"
#include "tests/unit/codegen/captured_output.h"

namespace codegen {
namespace {

class FunctionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::set_tool_name("cg8");
    g_ = std::make_unique<Generator>();
    output_ = std::make_unique<CapturedOutput>(*g_);
    init_default_sections(*g_);
    reset_function_code(*g_);
    g_->run.function_name = "<@f";
    g_->code.entry = new_label_block(*g_);
    g_->code.blocks[static_cast<std::size_t>(g_->code.entry)].flags = BLOCK_MARKED;
    g_->code.current = Link::head_of(g_->code.entry);
  }
  // A fresh function for the next case of a test.
  void restart() {
    output_.reset();
    SetUp();
  }

  std::string text() { return output_->take(); }

  // Building a function: a label's block becomes the current place.
  BlockId label(std::uint16_t number, std::uint16_t flags = 0) {
    ++g_->function.label_count;
    BlockId b = find_label_block(*g_, number);
    move_label_block_last(*g_, b);
    block(b).flags |= flags;
    make_block_current(*g_, b);
    return b;
  }
  LabelBlock& block(BlockId b) { return g_->code.blocks[static_cast<std::size_t>(b)]; }
  void code(const std::string& line, std::uint32_t size) { append_code_fragment(*g_, line, size); }
  void jump(std::uint16_t number) {
    append_jump(*g_, find_label_block(*g_, number));
    g_->code.current = Link::none();
  }
  void branch(std::uint8_t kind, std::uint16_t number) {
    BlockId b = find_label_block(*g_, number);
    append_code_node(*g_, kind, b, branch_size(kind));
    ++block(b).refs;
  }
  void ret() {
    append_code_node(*g_, NODE_RETURN, NO_BLOCK, 3);
    g_->code.current = Link::none();
  }
  void first_argument(std::int32_t cls) { g_->function.first_arg_class = g_->function.first_arg_class_read = cls; }
  // Threads, lays out and prints the function with this epilogue.
  std::string finish(const std::string& epilogue, std::uint32_t size) {
    thread_function_jumps(*g_);
    g_->code.epilogue = epilogue;
    g_->code.epilogue_size = size;
    layout_function_code(*g_);
    print_function_code(*g_);
    return text();
  }

  std::unique_ptr<Generator> g_;
  std::unique_ptr<CapturedOutput> output_;
};

// Without the optimizer a long branch is written as a jump ("jp" with
// scross off), so the printed text shows which branches stayed long.
class LayoutTest : public FunctionTest {
 protected:
  void SetUp() override {
    FunctionTest::SetUp();
    g_->options.no_optimizer = 1;
    g_->run.scross_off = true;
  }
};

constexpr std::uint8_t JREQ = KIND_JREQ_LONG;

TEST_F(LayoutTest, BlocksReachedByOneJumpFollowIt) {
  // A jump to a block that nothing else enters pulls the block in behind
  // it; the jump disappears and so do the labels nobody names.
  code(" ld a,#1;", 2);
  jump(3);
  label(1);
  code(" ld a,#2;", 2);
  ret();
  label(3);
  code(" ld a,#3;", 2);
  jump(1);
  label(5);  // reached by nothing
  code(" ld a,#5;", 2);
  ret();
  EXPECT_EQ(finish(" ret;", 1), "\tld\ta,#1\n\tld\ta,#3\n\tld\ta,#2\n\tret\n");
}

TEST_F(LayoutTest, BranchOverJumpIsInvertedAndShortened) {
  code(" tnz a;", 1);
  branch(JREQ, 1);
  jump(3);
  label(1);
  code(" ld a,#1;", 2);
  ret();
  label(3, BLOCK_MARKED);
  code(" ld a,#3;", 2);
  ret();
  EXPECT_EQ(finish(" ret;", 1), "\ttnz\ta\n\tjrne\tL3\n\tld\ta,#1\n\tret\nL3:\n\tld\ta,#3\n\tret\n");
}

TEST_F(LayoutTest, BranchesOutOfReachStayLong) {
  // 127 bytes ahead of the short branch's end is the last target in reach,
  // counted once the jump behind the filler has become short.
  for (std::uint32_t filler : {122u, 123u}) {
    SCOPED_TRACE(filler);
    restart();
    branch(JREQ, 1);
    code(" nop;", filler);
    jump(3);
    label(1, BLOCK_MARKED);
    code(" ld a,#1;", 2);
    ret();
    label(3, BLOCK_MARKED);
    ret();
    std::string out = finish(" ret;", 1);
    if (filler == 122) EXPECT_EQ(out.substr(0, 10), "\tjreq\tL1\n\t");
    else EXPECT_EQ(out.substr(0, 21), "\tjrne\tL4\n\tjp\tL1\nL4:\n\t");
    EXPECT_NE(out.find("\tjra\tL3\n"), std::string::npos);
  }
}

TEST_F(LayoutTest, FarJumpsCountFourBytes) {
  // In a function that crosses sections a long jump is written "jpf", 4
  // bytes. Four of them between a branch and its target leave 112 filler
  // bytes in reach only if they were counted as 3 bytes each, which they
  // are not: the branch stays long.
  g_->run.scross_off = false;
  branch(JREQ, 1);
  for (int i = 0; i < 4; ++i) branch(KIND_JUMP_LONG, 5);
  code(" nop;", 112);
  g_->code.current = Link::none();
  label(1, BLOCK_MARKED);
  code(" nop;", 200);
  ret();
  label(5, BLOCK_MARKED);
  ret();
  std::string out = finish(" ret;", 1);
  EXPECT_EQ(out.substr(0, 22), "\tjrne\tL4\n\tjpf\tL1\nL4:\n\t") << out;
}

TEST_F(LayoutTest, ReturnsShareOneEpilogue) {
  // Three returns with a 5-byte epilogue: the second keeps it under a new
  // label, the first and third jump there.
  branch(JREQ, 1);
  branch(static_cast<std::uint8_t>(0x8F), 3);
  code(" ld a,#0;", 2);
  ret();
  label(1, BLOCK_MARKED);
  code(" ld a,#1;", 2);
  ret();
  label(3, BLOCK_MARKED);
  code(" ld a,#3;", 2);
  ret();
  EXPECT_EQ(finish(" addw sp,#4; ret;", 5),
            "\tjreq\tL1\n\tjrne\tL3\n\tld\ta,#0\n\tjra\tL4\n"
            "L1:\n\tld\ta,#1\nL4:\n\taddw\tsp,#4\n\tret\n"
            "L3:\n\tld\ta,#3\n\tjra\tL4\n");
}

TEST_F(LayoutTest, ShortEpiloguesAreNotShared) {
  for (std::uint32_t size : {2u, 3u}) {
    SCOPED_TRACE(size);
    restart();
    branch(JREQ, 1);
    ret();
    label(1, BLOCK_MARKED);
    code(" nop;", size == 3 ? 200 : 1);
    ret();
    std::string out = finish(" popw x; ret;", size);
    EXPECT_EQ(out.find("jra"), std::string::npos) << out;
  }
}

TEST_F(LayoutTest, JumpCyclesEndThreading) {
  jump(1);
  label(1);
  jump(3);
  label(3);
  jump(1);
  EXPECT_EQ(finish(" ret;", 1), "L1:\n\tjra\tL1\n");
}

TEST_F(FunctionTest, LineRecordsPendingBeforeAJumpPrintWithIt) {
  g_->run.debug_level = 2;
  g_->code.buffer.line_records = true;
  append_code_text(*g_, "%I\"a.c:7\";");
  g_->code.buffer.line_records = false;
  jump(1);
  label(1, BLOCK_MARKED);
  ret();
  // The jump to the next address is deleted; its line record stays.
  EXPECT_EQ(finish(" ret;", 1), "\t.dline\t\"a.c:7\"\n\tret\n");
}

TEST(BranchKinds, TableInvariants) {
  // The conditional jump records' tags are the long kinds of their relations.
  const std::pair<ir::Tag, std::string_view> jumps[] = {
      {ir::Tag::IR_JUMP, "jra"},     {ir::Tag::IR_JUMP_LT, "jrslt"}, {ir::Tag::IR_JUMP_LE, "jrsle"},
      {ir::Tag::IR_JUMP_GT, "jrsgt"}, {ir::Tag::IR_JUMP_GE, "jrsge"}, {ir::Tag::IR_JUMP_EQ, "jreq"},
      {ir::Tag::IR_JUMP_NE, "jrne"},
  };
  for (auto [tag, mnemonic] : jumps) {
    const BranchKind* row = branch_kind(ir::byte_of(tag));
    ASSERT_NE(row, nullptr) << mnemonic;
    EXPECT_EQ(row->mnemonic, mnemonic);
    EXPECT_TRUE(row->long_form);
  }
  for (const BranchKind& row : BRANCH_KIND_TABLE) {
    SCOPED_TRACE(row.mnemonic);
    EXPECT_EQ(branch_kind(row.kind), &row);  // no kind twice
    EXPECT_EQ(BRANCH_KIND_TABLE[row.position].mnemonic, row.mnemonic);
    EXPECT_EQ(BRANCH_KIND_TABLE[row.position + BRANCH_CONDITIONS].mnemonic, row.mnemonic);
    EXPECT_EQ(branch_size(row.kind), !row.long_form ? 2 : row.position == 0 ? 3 : 5);
    if (row.position == 0) continue;
    // Opposites pair up, read the same flags and keep the form asked for.
    const BranchKind* opposite = branch_kind(opposite_branch_kind(row.kind, row.long_form));
    ASSERT_NE(opposite, nullptr);
    EXPECT_EQ(opposite->long_form, row.long_form);
    EXPECT_EQ(opposite_branch_kind(opposite->kind, false), short_branch_kind(row.kind));
    EXPECT_EQ(opposite->size_byte & ~BRANCH_SIZE_MASK, row.size_byte & ~BRANCH_SIZE_MASK);
  }
}

TEST(StackAdjust, TextByAmountAndFreeRegisters) {
  struct Case {
    std::int32_t n;
    unsigned free;
    const char* text;
  };
  const Case cases[] = {
      {0, 3, ""},
      {1, FREE_A, " pop a"},
      {1, FREE_X, " addw sp,#1"},
      {2, FREE_X, " popw x"},
      {2, FREE_A, " addw sp,#2"},
      {-1, 0, " push a"},
      {-2, 0, " pushw x"},
      {-3, 3, " subw sp,#3"},
      {-600, 3, " subw sp,#255; subw sp,#255; subw sp,#90"},
      {-765, 3, " subw sp,#255; subw sp,#255; subw sp,#255"},
      {-800, 3, " ldw x,sp; subw x,#800; ldw sp,x"},
      {-800, FREE_A, " subw sp,#255; subw sp,#255; subw sp,#255; subw sp,#35"},
      {510, FREE_A, " addw sp,#255; addw sp,#255"},
      {766, FREE_X, " ldw x,sp; addw x,#766; ldw sp,x"},
      {766, FREE_A, " addw sp,#255; addw sp,#255; addw sp,#255; addw sp,#1"},
  };
  for (const Case& c : cases) {
    Generator g;
    EXPECT_EQ(stack_adjust_text(g, c.n, c.free), c.text) << c.n << " free " << c.free;
    EXPECT_EQ(g.function.push_depth, -c.n);
  }
}

// Bit instructions on stack slots become byte instructions that keep every
// register; those on other places, with a bit number, or in verbatim text
// stay.
TEST(FrameBits, StackSlotBitInstructionsBecomeByteInstructions) {
  struct Case {
    const char* text;
    const char* replaced;
  };
  const std::string verbatim_bset = std::string(1, CODE_VERBATIM) + " bset (3,sp);" + CODE_VERBATIM;
  const Case cases[] = {
      {" bres (OFST-3,sp);", " clr (OFST-3,sp);"},
      {" bset (OFST+0,sp)`", " clr (OFST+0,sp); inc (OFST+0,sp)`"},
      {" bcpl (OFST-1,sp)", " dec (OFST-1,sp); neg (OFST-1,sp)"},
      {" btst (OFST-2,sp); ccf; bccm (OFST-4,sp);", " neg (OFST-2,sp); neg (OFST-2,sp); ccf; clr (OFST-4,sp); rlc (OFST-4,sp);"},
      {" btjt (OFST-3,sp),>12; bset _b;>12:", " tnz (OFST-3,sp); jrne >12; bset _b;>12:"},
      {">7: btjf (5,sp),>9;", ">7: tnz (5,sp); jreq >9;"},
      {" bset _flags,#3; bres (OFST-1,sp),#2; btjt (x),>4;", " bset _flags,#3; bres (OFST-1,sp),#2; btjt (x),>4;"},
      {" ld a,(OFST-3,sp); bsetx (1,sp);", " ld a,(OFST-3,sp); bsetx (1,sp);"},
  };
  for (const Case& c : cases) EXPECT_EQ(replace_frame_bit_instructions(c.text), c.replaced) << c.text;
  EXPECT_EQ(replace_frame_bit_instructions(verbatim_bset), verbatim_bset);
}

// The leaf loads that expression statements are until selection exists.
class LeafLoadTest : public FunctionTest {
 protected:
  void SetUp() override {
    FunctionTest::SetUp();
    g_->types.keep_char_arguments();
  }
  TreeNode* leaf(TypeWord type, std::uint8_t reg, std::int8_t indirection, std::int32_t offset,
                 const std::string& name = {}, std::uint16_t flags = 0) {
    TreeNode* n = new_tree_node(*g_);
    n->source.type = type;
    n->source.reg = reg;
    n->source.indirection = indirection;
    n->source.offset = offset;
    n->source.name = name;
    n->source.flags = flags;
    return n;
  }
  // The text the statement "target = value" makes.
  std::string load(TreeNode* target, TreeNode* value) {
    TreeNode* assign = new_tree_node(*g_);
    set_tree_node(*assign, ir::byte_of(ir::Op::IR_OP_ASSIGN), target->source.type, 0, target, value);
    gen_expression_statement(*g_, assign);
    g_->code.current = Link::none();
    g_->code.blocks[static_cast<std::size_t>(g_->code.entry)].flags |= BLOCK_MARKED;
    std::string out = finish(" ret;", 1);
    restart();
    g_->types.keep_char_arguments();
    return out;
  }
};

TEST_F(LeafLoadTest, LeavesIntoTheSwitchAndResultRegisters) {
  EXPECT_EQ(load(leaf(TYPE_UCHAR, REG_A, 0, 0), leaf(TYPE_UCHAR, 0, 0, 0)), "\tclr\ta\n");
  EXPECT_EQ(load(leaf(TYPE_CHAR, REG_A, 0, 0), leaf(TYPE_CHAR, 0, 0, -56)), "\tld\ta,#200\n");
  EXPECT_EQ(load(leaf(TYPE_INT, REG_X, 0, 0), leaf(TYPE_INT, 0, 0, 0x1234)), "\tldw\tx,#4660\n");
  // A parameter in the frame, above the return address.
  EXPECT_EQ(load(leaf(TYPE_UCHAR, REG_A, 0, 0), leaf(TYPE_UCHAR, REG_STACK_SLOT, 1, 3)),
            "\tld\ta,(OFST+4,sp)\n");
  EXPECT_EQ(load(leaf(TYPE_INT, REG_X, 0, 0), leaf(TYPE_INT, 0, 1, 2, "<v")), "\tldw\tx,_v+2\n");
}

TEST_F(LeafLoadTest, FirstArgumentStillInItsRegister) {
  first_argument(1);
  EXPECT_EQ(load(leaf(TYPE_CHAR, REG_A, 0, 0), leaf(TYPE_CHAR, REG_STACK_SLOT, 1, 0, {}, LOC_ARG_REGISTER)), "");
}

TEST_F(LeafLoadTest, BitFieldLoadsShiftAndMask) {
  // A 2-bit field at offset 3 of a char unit: shifted down, the bits above
  // it masked off.
  EXPECT_EQ(load(leaf(TYPE_UCHAR, REG_A, 0, 0), leaf(static_cast<TypeWord>(TYPE_BITS8 | (3 << 4) | (2 << 10)), 0, 1, 0, "<v")),
            "\tld\ta,_v\n\tsrl\ta\n\tsrl\ta\n\tsrl\ta\n\tand\ta,#3\n");
}

// The frame of one function: what is written in front of its code, and the
// epilogue with its size estimate.
struct FrameCase {
  const char* name;
  std::function<void(Generator&)> setup;
  const char* prologue;
  const char* epilogue;
  std::uint32_t epilogue_size;
};

class FrameTest : public FunctionTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTest, PrologueAndEpilogue) {
  const FrameCase& c = GetParam();
  g_->options.no_optimizer = 1;
  g_->run.scross_off = true;
  c.setup(*g_);
  gen_function_frame(*g_);
  EXPECT_EQ(text(), c.prologue);
  EXPECT_EQ(g_->code.epilogue, c.epilogue);
  EXPECT_EQ(g_->code.epilogue_size, c.epilogue_size);
}

void locals(Generator& g, std::int32_t size) {
  g.function.frame_low = -size;
  g.function.gen_flags |= GEN_FRAME_USED;
}
void first_argument(Generator& g, std::int32_t cls) { g.function.first_arg_class = g.function.first_arg_class_read = cls; }

const FrameCase FRAME_CASES[] = {
    {"ArgumentStaysInX", [](Generator& g) { first_argument(g, 2); }, "_f:\n\t.dcall\t\"2,0,_f\"\n", " ret;", 1},
    {"LocalsAndAnIntResult",
     [](Generator& g) {
       locals(g, 2);
       g.function.result_registers = TYPE_INT;
     },
     "_f:\n\tpushw\tx\nOFST:\tset\t2\n\t.dcall\t\"4,0,_f\"\n", " addw sp,#2; ret;", 3},
    {"LocalsAndACharResult",
     [](Generator& g) {
       locals(g, 2);
       g.function.result_registers = TYPE_CHAR;
     },
     "_f:\n\tpushw\tx\nOFST:\tset\t2\n\t.dcall\t\"4,0,_f\"\n", " popw x; ret;", 3},
    {"FrameOf600",
     [](Generator& g) { locals(g, 600); },
     "_f:\n\tsubw\tsp,#255\n\tsubw\tsp,#255\n\tsubw\tsp,#90\nOFST:\tset\t600\n\t.dcall\t\"602,0,_f\"\n",
     " addw sp,#255; addw sp,#255; addw sp,#90; ret;", 5},
    {"FrameOf800KeepsTheArgumentInX",
     [](Generator& g) {
       locals(g, 800);
       first_argument(g, 2);
       g.function.gen_flags |= GEN_ARG_IN_REGISTER;
     },
     // Beyond three steps the argument is pushed, so that X can move SP.
     "_f:\n\tpushw\tx\n\tsubw\tsp,#255\n\tsubw\tsp,#255\n\tsubw\tsp,#255\n\tsubw\tsp,#35\nOFST:\tset\t800\n"
     "\t.dcall\t\"804,0,_f\"\n",
     " ldw x,sp; addw x,#802; ldw sp,x; ret;", 5},
    {"PushedArgumentsByClass",
     [](Generator& g) {
       first_argument(g, 3);
       g.function.gen_flags |= GEN_ARG_IN_FRAME;
       g.function.arg_size = 4;
     },
     "_f:\n\tpushw\tx\n\tpush\tc_x\nOFST:\tset\t0\n\t.dcall\t\"5,4,_f\"\n", " addw sp,#3; ret;", 4},
    {"UnusedFrameIsNotAllocated",
     [](Generator& g) { g.function.frame_low = -6; },
     "_f:\n\t.dcall\t\"2,0,_f\"\n", " ret;", 1},
    {"StackCheck",
     [](Generator& g) {
       g.options.check_stack = 1;
       locals(g, 3);
     },
     "_f:\n\tldw\ty,#3\n\tcall\tc_check\n\tsubw\tsp,#3\nOFST:\tset\t3\n\t.dcall\t\"5,0,_f\"\n", " addw sp,#3; ret;", 4},
    {"FarFunctionCrossesSections",
     [](Generator& g) { g.function.flags = SYM_FAR; },
     "\tscross\ton\n_f:\n\t.dcall\t\"2,0,_f\"\n", " retf;", 1},
    {"FarFunctionWithAConstantCaseTable",
     [](Generator& g) {
       g.function.flags = SYM_FAR;
       g.function.gen_flags = GEN_CONST_CASE_TABLE;
     },
     "_f:\n\t.dcall\t\"2,0,_f\"\n", " retf;", 1},
    {"SplitSections",
     [](Generator& g) { g.options.split_sections = 1; },
     ".text:\tsection\t.text,new\n_f:\n\t.dcall\t\"2,0,_f\"\n", " ret;", 1},
    {"InterruptSavesPseudoRegisters",
     [](Generator& g) {
       g.function.flags = SYM_INTERRUPT;
       g.function.gen_flags = GEN_CALLS | GEN_C_X;
       g.function.intact_registers = SET_A | SET_X;
       locals(g, 2);
     },
     "_f:\n\tpush\tcc\n\tpop\ta\n\tand\ta,#191\n\tpush\ta\n\tpop\tcc\nOFST:\tset\t2\n"
     "\tpush\tc_x+2\n\tldw\tx,c_x\n\tpushw\tx\n\tpush\tc_y+2\n\tldw\tx,c_y\n\tpushw\tx\n"
     "\tldw\tx,c_lreg+2\n\tpushw\tx\n\tldw\tx,c_lreg\n\tpushw\tx\n\tpushw\tx\n\t.dcall\t\"17,0;_f\"\n",
     " addw sp,#2; popw x; ldw c~lreg,x; popw x; ldw c~lreg+2,x; popw x; ldw c~y,x; pop c~y+2;"
     " popw x; ldw c~x,x; pop c~x+2; iret;",
     1 + 4 * 3 + 6},
    {"InterruptWithEmptyFrame",
     [](Generator& g) {
       g.function.flags = SYM_INTERRUPT;
       g.options.no_divide_protection = 1;
       g.function.gen_flags = GEN_C_X;
     },
     "_f:\n\tldw\tx,c_x\n\tpushw\tx\n\t.dcall\t\"7,0;_f\"\n", " popw x; ldw c~x,x; iret;", 4},
    {"NoStackSharedFrame",
     [](Generator& g) {
       g.function.nostack = true;
       g.function.static_frame_name = "<@f" + verbatim("$") + "L";
       g.function.frame_low = -3;
       g.function.arg_size = 2;
       first_argument(g, 1);
       g.function.gen_flags = GEN_ARG_IN_FRAME;
     },
     "\t.dcall\t\"3,3,_f$L\"\n\txref\t_f$L\n_f:\n\tld\t_f$L,a\n", " ret;", 1},
    {"NoStackOwnFrame",
     [](Generator& g) {
       g.function.flags = SYM_NOSHARE;
       g.function.nostack = true;
       g.function.static_frame_name = "<@f" + verbatim("$") + "L";
       g.function.frame_low = -3;
       g.function.arg_size = 2;
       first_argument(g, 2);
       g.function.gen_flags = GEN_ARG_IN_FRAME;
     },
     "\tswitch\t.bss\n\tds.b\t3\n_f$L:\n\tds.b\t4\n\txdef\t_f$L\n\tswitch\t.text\n_f:\n\tldw\t_f$L,x\n", " ret;", 1},
    {"NoStackInterruptCopiesIntoItsFrame",
     [](Generator& g) {
       g.function.flags = SYM_INTERRUPT | SYM_NOSHARE | SYM_NOPRD;
       g.function.nostack = true;
       g.function.static_frame_name = "<@f" + verbatim("$") + "L";
       g.function.gen_flags = GEN_C_X;
     },
     "\tswitch\t.bss\n_f$L:\n\tds.b\t2\n\txdef\t_f$L\n\tswitch\t.text\n_f:\n"
     "\tld\ta,c_x\n\tld\t_f$L+0,a\n\tld\ta,c_x+1\n\tld\t_f$L+1,a\n",
     " ld a,<@f\x06$\x06L+0; ld c~x,a; ld a,<@f\x06$\x06L+1; ld c~x+1,a; iret;", 11},
};

INSTANTIATE_TEST_SUITE_P(Frames, FrameTest, ::testing::ValuesIn(FRAME_CASES),
                         [](const ::testing::TestParamInfo<FrameCase>& param) { return param.param.name; });

}  // namespace
}  // namespace codegen
