// moveexec: applies move rows to operands in known places, for the execution
// tests of the move tables (tests/sim/moves). It builds an assignment node
// whose destination and source have the Locations of the kinds a case names
// and applies the move handler through apply_row, as the selection core
// does, and prints the assembly text.
//
//   moveexec --rows      every row: TABLE INDEX LEFT RIGHT NEED SAVE BUILT
//                        and its template and follow-ups in double quotes
//   moveexec CASES       for each case line
//                          ID TABLE LEFT RIGHT FREE VALUE
//                        (TABLE 5 and 6: longs and floats, moved between
//                        c_lreg and far memory by run-time routines)
//                        "@@case ID INDEX" (INDEX: the row the handler
//                        took) and the code, or "@@failed ID"
//
// Places (L for the destination, R for the source): memory kinds address
// the 16-byte buffers _lbuf and _rbuf at +4 (direct at offset 4; indexed at
// offset 2 with the index register at 2; through the pointers _lptr, _rptr
// or the far pointers _lfptr, _rfptr; kinds 16 and 17 at c_x:X and c_y:Y
// with the register holding the address); stack slots at frame offsets 0
// and 4 (OFST is 0); a far address constant is _rbuf. The same-address
// tables move into the pointer _rptr (_rfptr) through itself. c_lreg
// (kind 25) holds a value in its last bytes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/selection/code_rows.h"
#include "codegen/selection/move_rows.h"
#include "codegen/tables/move_table.h"
#include "support/options.h"

namespace {

using namespace codegen;

constexpr int TABLES = 5;
// Beyond the tables: 32-bit moves between c_lreg and far memory, which the
// handler makes through run-time routines (5 long, 6 float).
constexpr int LONG_MOVES = 5;
constexpr int FLOAT_MOVES = 6;

int width_of(int table) { return table == 0 ? 1 : table <= 2 ? 2 : table <= 4 ? 3 : 4; }

TypeWord type_of(int table) {
  if (table == LONG_MOVES) return TYPE_ULONG;
  if (table == FLOAT_MOVES) return TYPE_FLOAT;
  return static_cast<TypeWord>(table == 0 ? TYPE_UCHAR : table <= 2 ? TYPE_UINT : TYPE_FAR_POINTER);
}

void print_rows() {
  for (int t = 0; t < TABLES; ++t) {
    std::span<const MoveRow> rows = move_table(static_cast<MoveTableId>(t));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const MoveRow& r = rows[i];
      std::cout << t << ' ' << i << ' ' << int{r.left_kind} << ' ' << int{r.right_kind} << ' ' << r.need << ' '
                << r.save << ' ' << (r.built ? 1 : 0) << " \"" << r.text.view() << "\" \"" << r.left_follow.view()
                << "\" \"" << r.right_follow.view() << "\"\n";
    }
  }
}

Location place(int kind, bool left, int table, std::int32_t value) {
  Location where;
  int width = width_of(table);
  where.type = type_of(table);
  std::string side = left ? "_l" : "_r";
  bool same_address = table == 2 || table == 4;
  if (same_address && left) {
    where.name = width == 3 ? "_rfptr" : "_rptr";
    where.indirection = 1;
    where.flags = LOC_MEMORY;
    return where;
  }
  int base = kind > 9 && kind < 18 ? kind - 9 : kind;
  bool far = kind >= 10 && kind <= 17;
  switch (base) {
    case 1:
    case 2:
    case 3:
      where.name = side + "buf";
      where.indirection = 1;
      where.offset = base == 1 ? 4 : 2;
      if (base == 2) where.reg = REG_X;
      if (base == 3) where.reg = REG_Y;
      break;
    case 4:
    case 5:
    case 6:
      where.name = side + (far ? "fptr" : "ptr");
      where.indirection = 2;
      if (base == 5) where.reg = REG_X;
      if (base == 6) where.reg = REG_Y;
      break;
    case 7:
    case 8:
      where.indirection = 1;
      where.reg = base == 7 ? REG_X_EXT : REG_Y_EXT;
      break;
    case 9:
      where.reg = REG_STACK_SLOT;
      where.indirection = 1;
      where.offset = left ? 0 : 4;
      break;
    case 18: where.reg = width == 2 ? REG_XA : REG_A; break;
    case 19: where.reg = width == 3 ? REG_X_EXT : REG_X; break;
    case 20: where.reg = width == 3 ? REG_Y_EXT : REG_Y; break;
    case 21: where.offset = value; break;
    case 22:
      where.name = "_rbuf";
      where.flags = LOC_FAR;
      break;
    case 23: break;
    case 24: where.reg = REG_SP; break;
    case 25: where.reg = REG_C_LREG; break;
    default: break;
  }
  if (where.indirection > 0) where.flags |= LOC_MEMORY;
  if (far) where.flags |= LOC_FAR;
  return where;
}

// The row the handler takes: the first of the table with both kinds whose
// need is free.
int chosen_row(int table, int left, int right, RegisterSet free) {
  if (table >= TABLES) return -1;
  // c_lreg is taken as memory at a direct address.
  if (left == KIND_C_LREG) left = KIND_DIRECT;
  if (right == KIND_C_LREG) right = KIND_DIRECT;
  std::span<const MoveRow> rows = move_table(static_cast<MoveTableId>(table));
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].left_kind == left && rows[i].right_kind == right && (rows[i].need & ~free) == 0)
      return static_cast<int>(i);
  return -1;
}

int run_cases(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "moveexec: cannot open " << path << "\n";
    return 1;
  }
  Generator g;
  g.types.keep_char_arguments();
  g.output.sink = stdout;
  g.function.frame_low = -7;
  const CodeRow handler_row{0, 0, ROW_SPECIAL, H_MOVE_BY_TABLE, {}};
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int id = 0, table = 0, left = 0, right = 0;
    long long value = 0;
    std::string free_text;
    if (!(words >> id >> table >> left >> right >> free_text >> value) || table < 0 || table > FLOAT_MOVES) {
      std::cerr << "moveexec: bad case line: " << line << "\n";
      return 1;
    }
    // The void bit keeps a free set of no register from reading as failure.
    RegisterSet free = static_cast<RegisterSet>(std::stoul(free_text, nullptr, 16) | SET_VOID);
    g.trees.clear();
    TreeNode* node = new_tree_node(g);
    TreeNode* destination = new_tree_node(g);
    TreeNode* source = new_tree_node(g);
    destination->source = place(left, true, table, 0);
    source->source = place(right, false, table, static_cast<std::int32_t>(value));
    destination->result = destination->source;
    source->result = source->source;
    set_tree_node(*node, ir::byte_of(ir::Op::IR_OP_ASSIGN), type_of(table), 0, destination, source);
    g.function.push_depth = 0;
    g.function.intact_registers = SET_ALL_REGISTERS;
    g.code.buffer.text.assign(1, '\0');
    RegisterSet after = apply_row(g, *node, handler_row, free);
    if (after == 0) {
      std::cout << "@@failed " << id << "\n";
      continue;
    }
    std::cout << "@@case " << id << ' ' << chosen_row(table, left, right, free) << ' ' << g.function.push_depth
              << "\n";
    std::fflush(stdout);
    asm_printf(g, std::string_view(g.code.buffer.text).substr(1));
    flush_output(g);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  support::set_tool_name("moveexec");
  if (argc == 2 && std::string(argv[1]) == "--rows") {
    print_rows();
    return 0;
  }
  if (argc != 2) {
    std::cerr << "usage: moveexec --rows | moveexec CASES\n";
    return 1;
  }
  return run_cases(argv[1]);
}
