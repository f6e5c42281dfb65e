#include <gtest/gtest.h>

#include <string>

#include "optimizer/optimizer.h"
#include "chunk_fixture.h"
#include "support/fatal.h"
#include "support/options.h"

namespace optimizer {
namespace {

using testing::assembly;
using testing::find_line;
using testing::lines_of;
using testing::read_chunk;

std::string written(Optimizer& optimizer) {
  std::string out;
  optimizer.write_chunk(out);
  return out;
}

TEST(LabelReferences, EveryNamingLineIsRecordedAndUnnamedLabelsGo) {
  Optimizer optimizer;
  read_chunk(optimizer,
             "; 1\n; 2\n; 3\n"     // the header lines of a file
             "FL:\n"
             "L2:\n"               // named by a branch and a table
             "\tjreq\tL2\n"
             "L4:\n"               // named by nothing: deleted
             "L6:\n"               // named only after a minus: not a reference
             "\tdc.w\tL2-L6\n"
             "\tdc.l\tL8\n"
             "\tbtjt\t_f,#1,L8\n"
             "L8:\n"
             "\tnsa\tL12\n"
             "L12:\n"
             "\tnop\n"
             "VL:\n"
             "L14:\tnop\n"         // split from its instruction: kept as text
             "FL:\n");
  LineNode* l2 = find_line(optimizer, "L2:");
  LineNode* l8 = find_line(optimizer, "L8:");
  LineNode* l12 = find_line(optimizer, "L12:");
  ASSERT_TRUE(l2 && l8 && l12);
  EXPECT_EQ(find_line(optimizer, "L4:"), nullptr);
  EXPECT_EQ(find_line(optimizer, "L6:"), nullptr);
  ASSERT_EQ(l2->refs->count(), 2u);
  EXPECT_EQ(l2->refs->refs[0]->text, "L2");
  EXPECT_EQ(l2->refs->refs[0]->link, l2);
  EXPECT_EQ(l2->refs->refs[1]->text, "\tdc.w\tL2-L6");
  EXPECT_EQ(l2->refs->refs[1]->link, nullptr);   // table lines do not point back
  ASSERT_EQ(l8->refs->count(), 2u);
  EXPECT_EQ(l8->refs->refs[1]->link, l8);
  ASSERT_EQ(l12->refs->count(), 1u);
  EXPECT_EQ(l12->refs->refs[0]->mnemonic(), "nsa");

  LineNode* l14 = find_line(optimizer, "L14:");
  ASSERT_NE(l14, nullptr);
  EXPECT_TRUE(l14->is_text());
  EXPECT_FALSE(optimizer.chunk.in_chain(l14));

  std::vector<std::string> chain;
  for (LineNode* label = optimizer.chunk.first_label(); label != nullptr; label = label->chain_next)
    chain.emplace_back(label->text);
  EXPECT_EQ(chain, (std::vector<std::string>{"L2:", "L8:", "L12:"}));
}

TEST(LabelReferences, JrfAndInlineJrtNameTheirLabels) {
  Optimizer optimizer;
  read_chunk(optimizer, "FL:\nL2:\n\tjrf\tL2\nL4:\n\tJRT  L4 ; in-line\n\tret\nFL:\n");
  LineNode* l2 = find_line(optimizer, "L2:");
  LineNode* l4 = find_line(optimizer, "L4:");
  ASSERT_TRUE(l2 && l4);
  EXPECT_EQ(l2->refs->refs[0]->link, l2);
  EXPECT_EQ(l4->refs->count(), 1u);
  EXPECT_TRUE(l4->refs->refs[0]->hand_jump);
  EXPECT_EQ(optimizer.hand_jump_target(*l4->refs->refs[0]), l4);

  // An in-line jump between two labels keeps them apart: control that
  // reaches the first goes where the jump goes.
  Optimizer apart;
  read_chunk(apart, assembly({"FL:", "jrne L2", "jrne L4", "L2:", "	jrt	L6", "L4:", "nop", "L6:", "ret", "FL:"}));
  apart.merge_adjacent_labels();
  EXPECT_EQ(lines_of(apart), "jrne L2\njrne L4\nL2:\n\tjrt\tL6\nL4:\nnop\nL6:\nret\n");
}

TEST(LabelReferences, RemovedReferencesLeaveTheOthersInPlace) {
  Optimizer optimizer;
  read_chunk(optimizer, assembly({"FL:", "L2:", "jreq L2", "jrne L2", "jrc L2", "jrnc L2", "FL:"}));
  LineNode* l2 = find_line(optimizer, "L2:");
  auto refs = [&] {
    std::string text;
    for (const LineNode* ref : l2->refs->refs) text += testing::describe(*ref) + ";";
    return text;
  };
  optimizer.delete_line(find_line(optimizer, "jrne L2"));   // the last one takes its place
  EXPECT_EQ(refs(), "jreq L2;jrnc L2;jrc L2;");
  optimizer.delete_line(find_line(optimizer, "jrnc L2"));
  EXPECT_EQ(refs(), "jreq L2;jrc L2;");
  // A reference stored without LabelRefs::add is still found and removed.
  LineNode* jrv = optimizer.insert_line_after(find_line(optimizer, "jrc L2"), optimizer.parse_line("jrv L2"));
  jrv->link = l2;
  l2->refs->refs.insert(l2->refs->refs.begin(), jrv);
  optimizer.delete_line(find_line(optimizer, "jreq L2"));
  EXPECT_EQ(refs(), "jrv L2;jrc L2;");
  optimizer.delete_line(jrv);
  optimizer.delete_line(find_line(optimizer, "jrc L2"));
  EXPECT_EQ(find_line(optimizer, "L2:"), nullptr);
}

TEST(LabelReferences, NoLimitOnReferencesPerLabel) {
  std::string text = "FL:\nL2:\n";
  for (int i = 0; i < 1500; ++i) text += "\tjrne\tL2\n";
  text += "FL:\n";
  Optimizer optimizer;
  read_chunk(optimizer, text);
  LineNode* l2 = find_line(optimizer, "L2:");
  ASSERT_NE(l2, nullptr);
  EXPECT_EQ(l2->refs->count(), 1500u);
  for (LineNode* line = l2->next; line != nullptr; line = line->next) ASSERT_EQ(line->link, l2);
}

TEST(LabelReferences, BranchesOutOfTheFunction) {
  support::set_tool_name("co8");
  {
    Optimizer optimizer;   // no markers: the label belongs to no function
    LineReader input("L2:\n\tjrne\tL2\n");
    optimizer.read_function_chunk(input);
    EXPECT_THROW(optimizer.build_label_references(), support::FatalError);
  }
  // A jump out of the function ends the flow. One that the generator made
  // leaves A, X and Y dead; one kept before the function, marked volatile, or
  // written in in-line assembly may carry values in them.
  Optimizer optimizer;
  read_chunk(optimizer, assembly({"_f:", "jra _g", "FL:", "jp _h", "nop", "jp _k", "VL:", "nop",
                                  "\t.sfile\t\"t.c\",4", "jp _m", "\t.sfile", "jp _n", "nop", "FL:"}));
  const std::uint32_t generated = MASK_A | MASK_X | MASK_Y | MASK_FLOW | MASK_END;
  const std::uint32_t by_hand = MASK_FLOW | MASK_END;
  struct Case {
    const char* line;
    std::uint32_t defs;
    bool keep;
  };
  for (const Case& c : {Case{"jra _g", by_hand, false},   // the next instruction is free to change
                        Case{"jp _h", generated, false}, Case{"jp _k", by_hand, true},
                        Case{"jp _m", by_hand, false}, Case{"jp _n", generated, false}}) {
    LineNode* line = find_line(optimizer, c.line);
    ASSERT_NE(line, nullptr) << c.line;
    EXPECT_EQ(line->defs, c.defs) << c.line;
    EXPECT_EQ(line->keep(), c.keep) << c.line;
    EXPECT_EQ(line->link, nullptr) << c.line;
  }
}

TEST(LabelReferences, AdjacentLabelsMergeIntoTheFirst) {
  Optimizer optimizer;
  read_chunk(optimizer, assembly({"FL:", "jreq L4", "jra L6", "L2:", "L4:", "; between", "L6:", "ld a,#1",
                                  "\tdc.w\tL6-L10", "jrne L2", "L10:", "VL:", "L12:", "jra L10", "jra L12",
                                  "FL:"}));
  optimizer.merge_adjacent_labels();
  LineNode* l2 = find_line(optimizer, "L2:");
  ASSERT_NE(l2, nullptr);
  EXPECT_EQ(lines_of(optimizer),
            "jreq L2\njra L2\nL2:\n; between\nld a,#1\n\tdc.w\tL2-L10\njrne L2\nL10:\nL12:\njra L10\njra L12\n");
  // The first label's own references come first, then the merged ones.
  std::vector<std::string> refs;
  for (const LineNode* ref : l2->refs->refs) {
    refs.push_back(testing::describe(*ref));
    if (ref->is_instruction()) {
      EXPECT_EQ(ref->link, l2);
    }
  }
  EXPECT_EQ(refs, (std::vector<std::string>{"jrne L2", "jreq L2", "jra L2", "\tdc.w\tL2-L10"}));
  EXPECT_EQ(find_line(optimizer, "L12:")->refs->count(), 1u);   // a kept label is never merged
}

TEST(LabelReferences, MadeLabelsAndBranches) {
  Optimizer optimizer;
  read_chunk(optimizer, assembly({"FL:", "jreq L2", "nop", "L2:", "ret", "L4:", "jra L4", "FL:"}));
  LineNode* ret = find_line(optimizer, "ret");
  LineNode* made = optimizer.insert_new_label(ret, 1);
  EXPECT_EQ(made->text, "LC001:");
  EXPECT_EQ(made->chain_prev, find_line(optimizer, "L2:"));   // after the nearest chain label before it
  EXPECT_EQ(made->chain_next, find_line(optimizer, "L4:"));
  EXPECT_EQ(optimizer.chunk.find_label("LC001"), made);

  // A branch turned to the made label leaves L2, which goes with its last
  // reference; a re-made branch is recorded before the line it replaces goes.
  LineNode* jreq = find_line(optimizer, "jreq L2");
  optimizer.retarget_branch(jreq, made);
  EXPECT_EQ(jreq->text, "LC001");
  EXPECT_EQ(jreq->link, made);
  EXPECT_EQ(find_line(optimizer, "L2:"), nullptr);
  LineNode* jrne = optimizer.remake_line(jreq, "jrne LC001");
  EXPECT_EQ(jrne->link, made);
  ASSERT_EQ(made->refs->count(), 1u);
  EXPECT_EQ(made->refs->refs[0], jrne);
  LineNode* jra = optimizer.remake_line(find_line(optimizer, "jra L4"), "jra L4");
  EXPECT_EQ(find_line(optimizer, "L4:")->refs->refs[0], jra);
  EXPECT_EQ(lines_of(optimizer), "jrne LC001\nnop\nLC001:\nret\nL4:\njra L4\n");

  Optimizer next_file_chunk;   // the count runs over the whole file
  next_file_chunk.labels_made = optimizer.labels_made;
  read_chunk(next_file_chunk, assembly({"FL:", "ret", "FL:"}));
  EXPECT_EQ(next_file_chunk.insert_new_label(nullptr)->text, "LC002:");
}

TEST(DeleteLine, ReferencesFollowDeletions) {
  Optimizer optimizer;
  read_chunk(optimizer, "FL:\n\tjreq\tL2\n\tjra\tL2\nL2:\n\tjrne\tL4\nL4:\n\tld\ta,#0\nVL:\nL6:\tnop\n\tjra\tL6\nFL:\n");
  LineNode* l2 = find_line(optimizer, "L2:");
  LineNode* jreq = optimizer.chunk.head();
  LineNode* jra = jreq->next;
  EXPECT_EQ(optimizer.delete_line(jreq), jra);
  EXPECT_EQ(l2->refs->count(), 1u);
  EXPECT_EQ(l2->refs->refs[0], jra);
  // Deleting the last reference deletes the label as well; the line that
  // followed the label is returned.
  EXPECT_EQ(optimizer.delete_line(jra)->text, "L4");
  EXPECT_FALSE(optimizer.chunk.in_chain(l2));
  EXPECT_EQ(find_line(optimizer, "L2:"), nullptr);
  // A kept label turns into text instead.
  LineNode* l6 = find_line(optimizer, "L6:");
  optimizer.delete_line(find_line(optimizer, "jra L6"));
  EXPECT_TRUE(l6->is_text());
  EXPECT_FALSE(optimizer.chunk.in_chain(l6));
  // The last line: the one before it is returned.
  LineNode* last = optimizer.chunk.tail();
  LineNode* before_last = last->prev;
  EXPECT_EQ(optimizer.delete_line(last), before_last);
  EXPECT_EQ(written(optimizer), "\tjrne\tL4\nL4:\n\tld\ta,#0\nL6:\n");
}

TEST(DeleteLine, WithCommentsInstructionsStayAsComments) {
  Optimizer optimizer;
  optimizer.options.keep_comments = 1;
  read_chunk(optimizer, "FL:\n\tnox\n\tld\ta,#0\n\tjra\tL2\nL2:\n\tret\nFL:\n");
  optimizer.delete_line(optimizer.chunk.head());   // hints go without a trace
  optimizer.rule_id = "L1";
  LineNode* load = optimizer.chunk.head();
  EXPECT_EQ(optimizer.delete_line(load), load);
  optimizer.rule_id = {};
  optimizer.delete_line(find_line(optimizer, "jra L2"));
  EXPECT_EQ(written(optimizer), ";***** ld a,#0 ***** L1\n;***** jra L2\n\tret\t\n");
}

TEST(LineEditing, MoveAndInsert) {
  Optimizer optimizer;
  LineNode* a = optimizer.insert_line_after(nullptr, optimizer.parse_line("\tnop"));
  LineNode* b = optimizer.insert_line_after(a, optimizer.parse_line("\trim"));
  LineNode* c = optimizer.insert_line_after(b, optimizer.parse_line("\tsim"));
  EXPECT_EQ(optimizer.move_line_after(a, c), b);       // returns the line that followed
  EXPECT_EQ(optimizer.move_line_after(a, nullptr), c);   // the last: the one before it
  EXPECT_EQ(optimizer.chunk.head(), a);
  EXPECT_EQ(optimizer.chunk.tail(), c);
  EXPECT_EQ(written(optimizer), "\tnop\t\n\trim\t\n\tsim\t\n");
}

TEST(DisableOption, LettersWithDigitsSwitchRulesOff) {
  Optimizer optimizer;
  optimizer.parse_disable_option("b1L0 t1 B18 x9 q");
  for (const char* off : {"B1", "b1", "L0", "T1", "t1"}) EXPECT_TRUE(optimizer.rule_disabled(off)) << off;
  for (const char* on : {"B6", "B8", "X9", "Q0", "L1"}) EXPECT_FALSE(optimizer.rule_disabled(on)) << on;
}

}  // namespace
}  // namespace optimizer
