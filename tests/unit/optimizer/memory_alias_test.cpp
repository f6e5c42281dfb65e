// Which memory two operands, or a line and an operand, may share: the
// judgement on which redundant loads and dead stores rest.
#include <gtest/gtest.h>

#include <string>

#include "optimizer/optimizer.h"
#include "optimizer/rules/memory_alias.h"

namespace optimizer {
namespace {

struct OverlapCase {
  const char* first;
  int first_width;
  const char* second;
  int second_width;
  bool overlap;
};

// clang-format off
// With a frame of OFST = 2.
const OverlapCase OVERLAP_CASES[] = {
  {"_v", 1, "_v", 1, true},
  {"_v", 1, "_w", 1, false},           // different names, different objects
  {"_v", 2, "_v+1", 1, true},
  {"_v", 1, "_v+1", 1, false},
  {"_v+1", 2, "_v", 1, false},
  {"_v", 1, "(x)", 1, true},           // through a register: anything
  {"_v", 1, "(3,y)", 1, true},
  {"_v", 1, "[_p.w]", 1, true},
  {"_p", 2, "([_p.w],x)", 1, true},
  {"(1,sp)", 1, "(OFST-1,sp)", 1, true},   // one slot written two ways
  {"(2,sp)", 1, "(OFST-1,sp)", 1, false},
  {"(1,sp)", 2, "(OFST+0,sp)", 1, true},
  {"(OFST-1,sp)", 1, "_v", 1, false},      // a name is no stack slot
  {"(x)", 1, "(OFST-1,sp)", 1, true},      // a pointer may hold a slot's address
  {"(_k,sp)", 1, "(1,sp)", 1, true},       // an offset that cannot be read
};
// clang-format on

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapTest, BothWays) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(rules::may_overlap(c.first, c.first_width, c.second, c.second_width, 2), c.overlap) << c.first << " " << c.second;
  EXPECT_EQ(rules::may_overlap(c.second, c.second_width, c.first, c.first_width, 2), c.overlap) << c.second << " " << c.first;
}

INSTANTIATE_TEST_SUITE_P(Operands, OverlapTest, ::testing::ValuesIn(OVERLAP_CASES));

struct LineCase {
  const char* line;
  const char* operand;
  int width;
  bool reads;
  bool writes;
};

// clang-format off
const LineCase LINE_CASES[] = {
  {"ld a,_v", "_v", 1, true, false},
  {"ld _v,a", "_v", 1, false, true},
  {"ld (x),a", "_v", 1, false, true},
  {"ld a,(x)", "_v", 1, true, false},
  {"ld [_p.w],a", "_p", 2, true, true},     // the pointer is read, the target may be it
  {"mov _w,_v", "_v", 1, true, false},
  {"mov _w,_v", "_w", 1, false, true},
  {"inc _v", "_v", 1, true, true},
  {"clr _v", "_v", 1, false, true},
  {"exg a,_v", "_v", 1, true, true},
  {"btjt _v,#1,L1", "_v", 1, true, false},
  {"call _f", "_v", 1, true, true},         // a call may touch anything
  {"call c_imul", "_v", 1, true, true},
  {"push a", "(1,sp)", 1, true, true},      // SP moves: slots are no longer where they were
  {"push a", "_v", 1, false, false},
  {"pop _v", "_v", 1, false, true},
  {"ldw x,#_v", "_v", 1, false, false},     // the address only
  {"ld a,xl", "_v", 1, false, false},
};
// clang-format on

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, ReadsAndWrites) {
  const LineCase& c = GetParam();
  Optimizer optimizer;
  LineNode* line = optimizer.parse_line(std::string("\t") + c.line);
  EXPECT_EQ(rules::may_read(*line, c.operand, c.width, 2), c.reads) << c.line;
  EXPECT_EQ(rules::may_write(*line, c.operand, c.width, 2), c.writes) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTest, ::testing::ValuesIn(LINE_CASES));

}  // namespace
}  // namespace optimizer
