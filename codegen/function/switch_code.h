// Switch dispatch. The selector has been assigned to the switch-value leaf
// (A for a 1-byte, X for a 2-byte, c_lreg for a 4-byte value), a switch
// record jumped to the table label, and after the body the case table
// arrives. A table of 1- or 2-byte values becomes code at the table label: a
// chain that subtracts from the selector as it goes (so the register holds
// the selector minus the value of the run or case in hand), with a jump
// table for each dense run and a compare and branch for each other case. A
// table of 4-byte values becomes data that the run-time routine jltab
// searches.
//
// While the dispatch of a switch cannot be reached (skip_depth above 0) the
// records are read and nothing is made.
#pragma once

#include <cstdint>

namespace codegen {

class Generator;

// The header of a case table waiting for its dispatch code.
struct CaseTableHeader {
  std::uint16_t table_label = 0;
  std::uint16_t default_label = 0;
  std::uint16_t cases = 0;
  std::uint16_t value_size = 0;
};

// IR_CASE_TABLE just read (from the declaration loop). A table of 1- or
// 2-byte values waits for the function loop: CASE_TABLE_PENDING. A table of
// 4-byte values is written to the constant section at once, and the
// IR_CASE_END tag behind it is returned.
int read_switch_table(Generator& g);

// The function loop's part of a waiting case table: the dispatch code at the
// table label, then a jump to the default block; code that reached the
// table's place jumps around it. Reads the table's records to its end.
void gen_switch_dispatch(Generator& g);

}  // namespace codegen
