#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chunk_fixture.h"
#include "optimizer/optimizer.h"
#include "optimizer/rules/rule_support.h"

namespace optimizer {
namespace {

using testing::assembly;
using testing::describe;
using testing::find_line;
using testing::lines_of;
using testing::read_chunk;

struct DeadCase {
  const char* name;
  std::string chunk;
  const char* from;     // the line the walk starts at
  std::uint32_t mask;
  bool dead;
};

TEST(FlowWalks, DeadRegisters) {
  const DeadCase cases[] = {
      // L2 is reached first with only X live (A was written on the way),
      // then with A and X: A is read after L2, so it is not dead.
      {"label reached again with more live registers",
       assembly({"FL:", "jrne L4", "ld a,#1", "jra L2", "L4:", "jra L2", "L2:", "ldw x,#3", "ld _v,a", "ret", "FL:"}),
       "jrne L4", MASK_A | MASK_X, false},
      // The same with the paths the other way round.
      {"label reached first with more live registers",
       assembly({"FL:", "jrne L4", "jra L2", "L4:", "ld a,#1", "jra L2", "L2:", "ldw x,#3", "ld _v,a", "ret", "FL:"}),
       "jrne L4", MASK_A | MASK_X, false},
      {"written on both paths", assembly({"FL:", "jrne L4", "ld a,#1", "jra L2", "L4:", "clr a", "L2:", "ld _v,a",
                                          "ret", "FL:"}),
       "jrne L4", MASK_A, true},
      {"read on the branch target", assembly({"FL:", "jrne L4", "ld a,#1", "ret", "L4:", "ld _v,a", "ret", "FL:"}),
       "jrne L4", MASK_A, false},
      {"a return writes everything", assembly({"FL:", "ld a,#1", "ret", "FL:"}), "ret", MASK_A | MASK_X | MASK_C,
       true},
      {"a loop that reads before it writes", assembly({"FL:", "L2:", "ld _v,a", "ld a,_w", "jrne L2", "ret", "FL:"}),
       "ld _v,a", MASK_A, false},
      {"a loop that writes before it reads", assembly({"FL:", "L2:", "ld a,_w", "ld _v,a", "jrne L2", "ret", "FL:"}),
       "ld a,_w", MASK_A | MASK_Y, true},
      {"a jump out of the function leaves the flags live", assembly({"FL:", "ld a,#1", "jp _f", "FL:"}), "jp _f",
       MASK_A | MASK_X | MASK_Y, true},
      {"the flags at a jump out", assembly({"FL:", "ld a,#1", "jp _f", "FL:"}), "jp _f", MASK_Z, false},
      {"a kept jump out takes A along", assembly({"FL:", "ld a,#1", "jp _f", "VL:", "FL:"}), "jp _f", MASK_A, false},
      {"running off the function", assembly({"FL:", "ld a,#1", "FL:"}), "ld a,#1", MASK_X, false},
      // An in-line "jrt" (a text line to co8) always jumps: the walk goes on
      // at its label, not at the line after it.
      {"an in-line jump goes to its label",
       assembly({"FL:", "ld a,#1", "\tjrt\tL4", "ld a,#2", "ret", "L4:", "ld _v,a", "ret", "FL:"}), "\tjrt\tL4",
       MASK_A, false},
      {"an in-line jump to a label that writes first",
       assembly({"FL:", "ld a,#1", "\tjrt\tL4", "ld _v,a", "ret", "L4:", "clr a", "ret", "FL:"}), "\tjrt\tL4",
       MASK_A, true},
      {"nothing asked", assembly({"FL:", "ld a,#1", "FL:"}), "ld a,#1", 0, true},
  };
  for (const DeadCase& c : cases) {
    Optimizer optimizer;
    read_chunk(optimizer, c.chunk);
    LineNode* from = find_line(optimizer, c.from);
    ASSERT_NE(from, nullptr) << c.name;
    EXPECT_EQ(optimizer.registers_dead_after(from, c.mask), c.dead) << c.name;
    EXPECT_EQ(optimizer.registers_dead_after(from, c.mask), c.dead) << c.name << " (asked again)";
  }
}

// "L6:" has a fall-through predecessor and two branches to it.
const std::string JOIN = assembly({"FL:", "jreq L6", "ld a,#1", "jrne L6", "inc a", "L6:", "ld _v,a", "ret", "FL:"});

TEST(FlowWalks, BackwardOverAllPaths) {
  Optimizer optimizer;
  read_chunk(optimizer, JOIN);
  LineNode* store = find_line(optimizer, "ld _v,a");
  EXPECT_EQ(optimizer.previous_in_flow(store, false), nullptr);   // stops at the label

  optimizer.pop_pending_path(true);
  optimizer.path_guard = true;
  std::vector<std::string> reached;
  for (LineNode* line = optimizer.previous_in_flow(store, true); line != nullptr;
       line = optimizer.pop_pending_path(false))
    reached.push_back(describe(*line));
  // The fall-through first, then the references, the last one first.
  EXPECT_EQ(reached, (std::vector<std::string>{"inc a", "jrne L6", "jreq L6"}));

  // Walking on from the second branch, which was pending, takes it out of
  // the set: the fall-through path through "jrne L6" is walked once.
  optimizer.pop_pending_path(true);
  ASSERT_EQ(describe(*optimizer.previous_in_flow(store, true)), "inc a");
  LineNode* jrne = find_line(optimizer, "jrne L6");
  EXPECT_EQ(optimizer.previous_in_flow(find_line(optimizer, "inc a"), true), jrne);
  EXPECT_EQ(describe(*optimizer.pop_pending_path(false)), "jreq L6");
  EXPECT_EQ(optimizer.pop_pending_path(false), nullptr);
}

TEST(FlowWalks, BackwardThroughSingleReferences) {
  Optimizer optimizer;
  read_chunk(optimizer, assembly({"FL:", "L2:", "ld a,_v", "jra L4", "nop", "jra L2", "L4:", "ld _w,a", "ret",
                                  "L8:", "ret", "\tdc.w\tL8", "FL:"}));
  LineNode* store = find_line(optimizer, "ld _w,a");
  // Control reaches L4 only from its one jump.
  EXPECT_EQ(optimizer.previous_in_flow(store, false), find_line(optimizer, "jra L4"));
  // With the guard on, a label met twice ends the walk (a loop).
  optimizer.path_guard = true;
  EXPECT_NE(optimizer.previous_in_flow(store, false), nullptr);
  EXPECT_EQ(optimizer.previous_in_flow(store, false), nullptr);
  optimizer.reset_path_walk();
  // A label reached through a jump table has no instruction to go back to.
  EXPECT_EQ(optimizer.previous_in_flow(find_line(optimizer, "ret")->next->next, true), nullptr);
}

TEST(FlowWalks, InlineJumpsEndTheFallThrough) {
  Optimizer optimizer;
  read_chunk(optimizer, assembly({"FL:", "jrne L2", "ld a,#1", "\tjrt\tL4", "L2:", "inc a", "\tjrt\tL4", "dec a",
                                  "L4:", "ret", "FL:"}));
  // Nothing falls from "ld a,#1" past the jump, neither forward nor back.
  EXPECT_EQ(optimizer.next_in_flow(find_line(optimizer, "ld a,#1"), 0), nullptr);
  EXPECT_EQ(optimizer.previous_in_flow(find_line(optimizer, "dec a"), true), nullptr);
  // L2 is reached from its branch only, not from "ld a,#1".
  EXPECT_EQ(optimizer.previous_in_flow(find_line(optimizer, "inc a"), false), find_line(optimizer, "jrne L2"));
  EXPECT_FALSE(find_line(optimizer, "\tjrt\tL4")->falls_through());
  // The rules' straight neighbours stop at it as well.
  EXPECT_EQ(rules::previous_straight(find_line(optimizer, "dec a")), nullptr);
  EXPECT_EQ(rules::next_straight(optimizer, find_line(optimizer, "ld a,#1")), nullptr);
}

TEST(FlowWalks, PendingPathsAreBounded) {
  std::vector<std::string_view> lines = {"FL:"};
  for (int i = 0; i < 17; ++i) lines.push_back("jreq L2");
  for (std::string_view line : {"ld a,#1", "L2:", "ret", "FL:"}) lines.push_back(line);
  std::string text;
  for (std::string_view line : lines) text += assembly({line});
  Optimizer optimizer;
  read_chunk(optimizer, text);
  EXPECT_EQ(optimizer.previous_in_flow(find_line(optimizer, "ret"), true), nullptr);   // 17 branches do not fit
}

TEST(FlowWalks, Forward) {
  const std::string chunk =
      assembly({"FL:", "ld a,#1", "jra L4", "L2:", "inc a", "L4:", "L6:", "\t.dline\t\"t.c\":3", "ld _v,a", "jra L2", "FL:"});
  struct Case {
    const char* from;
    unsigned mode;
    const char* result;   // "" for none
  };
  const Case cases[] = {
      {"jra L4", 0, "ld _v,a"},
      {"jra L4", Optimizer::FLOW_RETURN_LABEL, "L4:"},
      {"jra L4", Optimizer::FLOW_NOT_OWN_JUMP, "inc a"},
      {"jra L4", Optimizer::FLOW_NOT_OWN_JUMP | Optimizer::FLOW_STOP_AT_LABEL, ""},
      {"jra L4", Optimizer::FLOW_NOT_OWN_JUMP | Optimizer::FLOW_RETURN_LABEL, "L2:"},
      {"inc a", Optimizer::FLOW_STOP_AT_LABEL, ""},
      {"inc a", 0, "ld _v,a"},
      {"ld a,#1", 0, "jra L4"},
  };
  for (const Case& c : cases) {
    Optimizer optimizer;
    read_chunk(optimizer, chunk);
    LineNode* result = optimizer.next_in_flow(find_line(optimizer, c.from), c.mode);
    EXPECT_EQ(result != nullptr ? describe(*result) : "", c.result) << c.from << " mode " << c.mode;
  }
  // Jumps mark their labels: a loop of jumps ends.
  Optimizer optimizer;
  read_chunk(optimizer, chunk);
  LineNode* line = find_line(optimizer, "jra L4");
  int steps = 0;
  while (line != nullptr && steps < 10) line = optimizer.next_in_flow(line, 0), ++steps;
  EXPECT_EQ(steps, 6);   // ld _v,a, jra L2, inc a, ld _v,a, jra L2, then none at the marked L2
}

TEST(FlowWalks, DeadPredecessorsGo) {
  Optimizer optimizer;
  read_chunk(optimizer, assembly({"FL:", "ld a,_v", "sim", "ld a,#1", "ldw x,#2", "ld a,#3", "ret", "FL:"}));
  optimizer.delete_dead_predecessors(find_line(optimizer, "ldw x,#2"));
  // X and then A were dead; the interrupt mask is no register.
  EXPECT_EQ(lines_of(optimizer), "ld a,_v\nsim\nld a,#3\nret\n");
  EXPECT_EQ(optimizer.destructions, 2);

  // A value read later, a routine that writes c_x, and a line marked
  // volatile are not deleted.
  Optimizer kept;
  read_chunk(kept, assembly({"FL:", "ldw y,#7", "call c_getxfx", "ld a,_w", "VL:", "incw y", "ret", "FL:"}));
  kept.delete_dead_predecessors(find_line(kept, "ld a,_w"));
  kept.delete_dead_predecessors(find_line(kept, "call c_getxfx"));
  kept.delete_dead_predecessors(find_line(kept, "ldw y,#7"));
  EXPECT_EQ(kept.destructions, 0);
}

}  // namespace
}  // namespace optimizer
