/*
 * Feeds single assembler lines to Optimizer::parse_line and checks the LineNode that comes back:
 * its kind flags, its cleaned text, and the uses and defs masks that tell what the line reads and
 * changes. Tables hold the cases, and their loops build a new Optimizer for each row, so no row
 * depends on an earlier one. The frame and section test does the opposite: it keeps one Optimizer,
 * because some lines change state in it that later lines rely on. The last test turns parsed nodes
 * back into output lines with format_line.
 */
#include <gtest/gtest.h>

#include "optimizer/optimizer.h"

namespace optimizer {
namespace {

// Loads from memory, stores and tests define exactly these two flags in the table below. C and V
// survive them, so a carry may still be read after a load.
constexpr std::uint32_t NZ = MASK_N | MASK_Z;
// A call to a routine with no entry of its own is taken to change the registers, the flags and the
// pseudo registers c_x and c_y. MASK_MEMORY is not in the set, so the mask alone does not show
// that a call may write memory.
constexpr std::uint32_t CALL_DEFS = MASK_A | MASK_X | MASK_Y | MASK_SP | MASK_FLAGS | MASK_C_X | MASK_C_Y;
// A ret ends the path: MASK_END stands here and with the jump to c_jctab, but not with a plain jp
// or jra. Registers count as changed, and ret uses only SP, so a value left in A or X is not read
// by it.
constexpr std::uint32_t RETURN_DEFS = MASK_A | MASK_X | MASK_Y | MASK_SP | MASK_FLOW | MASK_FLAGS | MASK_I | MASK_END;

// One source line and what the parser must make of it. The masks are compared for equality, so a
// surplus bit fails as much as a missing one.
struct InstructionCase {
  const char* line;
  const char* mnemonic;
  // Operands after blanks and the comment are removed. Quoted characters are exempt: #' ' keeps
  // its blank, and the semicolon in #';' starts no comment.
  const char* text;
  // Operand classes count as well as registers: cp a,#';' uses MASK_A and MASK_IMMEDIATE. An index
  // register is a use even in a destination, so clr (x) uses X although it only writes memory.
  std::uint32_t uses;
  // A store to c_x carries MASK_C_X on top of MASK_MEMORY, while a load from c_x is a plain memory
  // read.
  std::uint32_t defs;
};

// The masks depend on the operands and not only on the mnemonic: ld a,_x defines N and Z, ld a,xl
// does not, and addw sp,#4 leaves the flags alone where addw x,#4 changes them.
TEST(ParseLine, InstructionsGetRowCanonicalTextAndMasks) {
  const InstructionCase cases[] = {
      // Mnemonic case, blanks and comments.
      {"\tLD\ta , _x ; load", "ld", "a,_x", MASK_MEMORY, MASK_A | NZ},
      {"  Ldw   x , ( 3 , x )  ", "ldw", "x,(3,x)", MASK_MEMORY | MASK_X, MASK_X | NZ},
      {"\tld\ta,#' '", "ld", "a,#' '", MASK_IMMEDIATE, MASK_A | NZ},
      {"\tcp\ta,#';'  ; compare", "cp", "a,#';'", MASK_A | MASK_IMMEDIATE, MASK_FLAGS},
      {"\tret", "ret", "", MASK_SP, RETURN_DEFS},
      {"\tnop;x", "nop", "", 0, 0},
      // Copies between registers leave the flags alone.
      {"\tld\ta,xl", "ld", "a,xl", MASK_XL, MASK_A},
      {"\tldw\tx,sp", "ldw", "x,sp", MASK_SP, MASK_X},
      {"\tldw\ty,x", "ldw", "y,x", MASK_X, MASK_Y},
      // Index registers inside parentheses and brackets.
      {"\tld\ta,(x)", "ld", "a,(x)", MASK_MEMORY | MASK_X, MASK_A | NZ},
      {"\tld\ta,(OFST-1,sp)", "ld", "a,(OFST-1,sp)", MASK_MEMORY | MASK_SP, MASK_A | NZ},
      {"\tld\ta,([_p.w],y)", "ld", "a,([_p.w],y)", MASK_MEMORY | MASK_Y, MASK_A | NZ},
      {"\tld\ta,[_p.w]", "ld", "a,[_p.w]", MASK_MEMORY, MASK_A | NZ},
      {"\tld\t_x,a", "ld", "_x,a", MASK_A, MASK_MEMORY | NZ},
      {"\tld\t(_t+2,x),a", "ld", "(_t+2,x),a", MASK_A | MASK_X, MASK_MEMORY | NZ},
      // Stores into the pseudo registers.
      {"\tldw\tc_x,x", "ldw", "c_x,x", MASK_X, MASK_MEMORY | NZ | MASK_C_X},
      {"\tld\tc_y+2,a", "ld", "c_y+2,a", MASK_A, MASK_MEMORY | NZ | MASK_C_Y},
      {"\tldw\tx,c_x", "ldw", "x,c_x", MASK_MEMORY, MASK_X | NZ},
      // Operand classes.
      {"\tmov\t_a,#5", "mov", "_a,#5", MASK_IMMEDIATE, MASK_MEMORY},
      {"\tmul\tx,a", "mul", "x,a", MASK_XL | MASK_A, MASK_X | MASK_C | MASK_H},
      {"\tmul\ty,a", "mul", "y,a", MASK_YL | MASK_A, MASK_Y | MASK_C | MASK_H},
      {"\tdiv\tx,a", "div", "x,a", MASK_X | MASK_A, MASK_X | MASK_A | MASK_C | MASK_Z},
      {"\texg\ta,xl", "exg", "a,xl", MASK_A | MASK_XL, MASK_A | MASK_XL},
      {"\taddw\tsp,#4", "addw", "sp,#4", MASK_SP | MASK_IMMEDIATE, MASK_SP},
      {"\taddw\tx,#4", "addw", "x,#4", MASK_X | MASK_IMMEDIATE, MASK_X | MASK_FLAGS},
      {"\tinc\t(OFST+1,sp)", "inc", "(OFST+1,sp)", MASK_MEMORY | MASK_SP, MASK_MEMORY | MASK_N | MASK_Z | MASK_V},
      {"\tpush\ta", "push", "a", MASK_SP | MASK_A, MASK_SP},
      {"\tpush\t#5", "push", "#5", MASK_SP | MASK_IMMEDIATE, MASK_SP},
      {"\tpopw\tx", "popw", "x", MASK_SP, MASK_SP | MASK_X},
      {"\tclr\t(x)", "clr", "(x)", MASK_X, MASK_MEMORY | NZ},
      {"\ttnzw\ty", "tnzw", "y", MASK_Y, NZ},
      {"\tbset\t_f,#3", "bset", "_f,#3", MASK_MEMORY | MASK_IMMEDIATE, MASK_MEMORY},
      {"\tbtjt\t_f,#3,L5", "btjt", "_f,#3,L5", MASK_FLOW | MASK_MEMORY | MASK_IMMEDIATE,
       MASK_FLOW | MASK_C | MASK_LABEL_BRANCH},
      {"\tbtst\t_f,#3", "btst", "_f,#3", MASK_MEMORY | MASK_IMMEDIATE, MASK_C},
      {"\trlwa\tx,a", "rlwa", "x,a", MASK_X | MASK_A, MASK_X | MASK_A | NZ},
      // Branches, calls and hints.
      {"\tjreq\tL2", "jreq", "L2", MASK_FLOW | MASK_Z, MASK_FLOW | MASK_LABEL_BRANCH},
      {"\tjra\tL2", "jra", "L2", 0, MASK_FLOW | MASK_LABEL_BRANCH},
      {"\tjp\t(x)", "jp", "(x)", MASK_X, MASK_FLOW | MASK_LABEL_BRANCH},
      {"\tcall\t_f", "call", "_f", 0, CALL_DEFS},
      {"\tcall\t(x)", "call", "(x)", MASK_X, CALL_DEFS},
      {"\tcallf\tf_g", "callf", "f_g", 0, CALL_DEFS},
      {"sci", "sci", "", 0, MASK_C},
      {"\tnoa", "noa", "", MASK_HINT, MASK_A},
      {"\tnox", "nox", "", MASK_HINT, MASK_X},
      {"\tnsa\tL5", "nsa", "L5", MASK_HINT, MASK_SP},
      // Run-time routines replace the masks of a call or jump.
      {"\tcall\tc_lmul", "call", "c_lmul", MASK_X, MASK_A | MASK_X | MASK_Y | MASK_SP | MASK_FLAGS | MASK_ROUTINE},
      {"\tcallf\td_ltof", "callf", "d_ltof", 0, MASK_A | MASK_SP | MASK_FLAGS | MASK_ROUTINE},
      {"\tjp\tc_jctab", "jp", "c_jctab", MASK_A,
       MASK_A | MASK_X | MASK_Y | MASK_END | MASK_FLAGS | MASK_FLOW | MASK_ROUTINE},
      {"\tjp\tc_lneg", "jp", "c_lneg", 0, MASK_SP | MASK_FLAGS | MASK_FLOW | MASK_LABEL_BRANCH | MASK_ROUTINE},
      {"\tcall\tc_unknown", "call", "c_unknown", 0, CALL_DEFS},
  };
  for (const InstructionCase& c : cases) {
    // A new parser for each row keeps state such as the frame size from leaking into the next one.
    Optimizer optimizer;
    LineNode* line = optimizer.parse_line(c.line);
    // Stops the test here, since the checks below read the mnemonic and the opcode row, which only
    // an instruction has.
    ASSERT_TRUE(line->is_instruction()) << c.line;
    EXPECT_FALSE(line->is_bare_call()) << c.line;
    EXPECT_EQ(line->mnemonic(), c.mnemonic) << c.line;
    EXPECT_EQ(line->text, c.text) << c.line;
    // std::hex stays in force for the rest of the message, so the mask is printed in hexadecimal.
    EXPECT_EQ(line->uses, c.uses) << std::hex << c.line << " uses " << line->uses;
    EXPECT_EQ(line->defs, c.defs) << std::hex << c.line << " defs " << line->defs;
    // The node carries its own copy of the width, which must start out equal to that of its opcode
    // row.
    EXPECT_EQ(line->width, line->opcode().width) << c.line;
  }
}

// A bare call has its name in the mnemonic's place. Its text holds name and arguments together,
// with the inner blanks kept and the trailing ones cut, because the arguments are not parsed as
// operands.
TEST(ParseLine, BareCallKeepsItsTextAndTheCallMasks) {
  Optimizer optimizer;
  LineNode* line = optimizer.parse_line("\t_mac  1, 2   ");
  EXPECT_TRUE(line->is_instruction());
  EXPECT_TRUE(line->is_bare_call());
  EXPECT_EQ(line->row(), ROW_CALL);
  EXPECT_EQ(line->text, "_mac  1, 2");
  // Nothing is known of what stands behind the name, so it gets the same wide mask as a call.
  EXPECT_EQ(line->defs, CALL_DEFS);
  EXPECT_EQ(Optimizer::format_line(*line), "\t_mac  1, 2\n");
}

struct OtherCase {
  const char* line;
  // Compared as a whole, so a freshly parsed line must not carry any further flag such as
  // LINE_KEEP.
  std::uint16_t kind;   // LINE_LABEL, LINE_TEXT, or LINE_TEXT | LINE_LABEL_DEFINITION
  const char* text;
};

// A label alone on its line loses blanks and comment. With more text behind it the line stays
// whole and is only marked LINE_LABEL_DEFINITION; splitting it is left to the chunk reader. Other
// lines lose just their trailing blanks.
TEST(ParseLine, LabelsAndTextLines) {
  const OtherCase cases[] = {
      {"L5:", LINE_LABEL, "L5:"},
      {"L5:  ; loop head", LINE_LABEL, "L5:"},
      {"L5 :\t", LINE_LABEL, "L5:"},
      {"_main:", LINE_LABEL, "_main:"},
      {"_f$L:", LINE_LABEL, "_f$L:"},   // a static frame is a label, not a bare call
      {"FL:", LINE_LABEL, "FL:"},
      {"L5:\tld\ta,b", LINE_TEXT | LINE_LABEL_DEFINITION, "L5:\tld\ta,b"},
      {"_x:\tequ\t5", LINE_TEXT | LINE_LABEL_DEFINITION, "_x:\tequ\t5"},
      {"; a comment  ", LINE_TEXT, "; a comment"},
      {"\t.dline\t\"f.c:3\"", LINE_TEXT, "\t.dline\t\"f.c:3\""},
      {".text:\tsection\t.text", LINE_TEXT, ".text:\tsection\t.text"},
      {"\tdc.b\t1,  2 \t", LINE_TEXT, "\tdc.b\t1,  2"},
      {"\txref\t_x", LINE_TEXT, "\txref\t_x"},
      {"\tjrt\tL5", LINE_TEXT, "\tjrt\tL5"},   // not among the optimizer's mnemonics
      {"", LINE_TEXT, ""},
      {"   ", LINE_TEXT, ""},
      {":x", LINE_TEXT, ":x"},
  };
  for (const OtherCase& c : cases) {
    Optimizer optimizer;
    LineNode* line = optimizer.parse_line(c.line);
    EXPECT_EQ(line->flags, c.kind) << c.line;
    EXPECT_EQ(line->text, c.text) << c.line;
    // Labels and text lines have empty masks, so a search by mask finds neither a read nor a write
    // in them.
    EXPECT_EQ(line->uses | line->defs, 0u) << c.line;
  }
}

// Parsing has side effects on the Optimizer: the OFST line sets the frame size and scross lines
// switch scross_far. The order of the calls below therefore matters.
TEST(ParseLine, FrameSizeAndSectionCrossingState) {
  Optimizer optimizer;
  LineNode* frame = optimizer.parse_line("OFST:\tset\t12");
  // Unlike other label definitions, such as _x: equ 5, the frame line is not marked for splitting.
  EXPECT_EQ(frame->flags, LINE_TEXT);
  EXPECT_EQ(optimizer.ofst_value, 12);
  // No scross line has been parsed yet, so this is the value a new Optimizer starts with.
  EXPECT_TRUE(optimizer.scross_far);
  optimizer.parse_line("\tscross\toff");
  EXPECT_FALSE(optimizer.scross_far);
  optimizer.parse_line("\tscross\tON");
  EXPECT_TRUE(optimizer.scross_far);
  // A missing operand counts as off. The ON just before makes the change visible.
  optimizer.parse_line("\tscross");
  EXPECT_FALSE(optimizer.scross_far);
}

// An instruction is written as tab, mnemonic, tab, operands. The second tab is there even without
// operands, so ret comes out as "\tret\t".
TEST(FormatLine, CanonicalForms) {
  Optimizer optimizer;
  EXPECT_EQ(Optimizer::format_line(*optimizer.parse_line("  RET ; done")), "\tret\t\n");
  EXPECT_EQ(Optimizer::format_line(*optimizer.parse_line("\tADDW  X , # 3")), "\taddw\tX,#3\n");   // operands keep their case
  EXPECT_EQ(Optimizer::format_line(*optimizer.parse_line("L5:  ; here")), "L5:\n");
  EXPECT_EQ(Optimizer::format_line(*optimizer.parse_line("\tdc.b\t\"a b\"  ")), "\tdc.b\t\"a b\"\n");
}

}  // namespace
}  // namespace optimizer
