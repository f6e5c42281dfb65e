// rowexec: applies code rows to operands in known places, for the execution
// tests of the code table (tests/sim/rows). Until the selection core can
// bring operands where a row wants them, this is the narrowest driver that
// runs a row: it builds the node and its two operands with the Locations
// the case names and calls apply_row, and prints the assembly text.
//
//   rowexec --rows         every row: LIST INDEX KEY KIND TEXT (KIND plain,
//                          implied, hN for a special row of handler N, or
//                          guard; TEXT the template or the parameter text,
//                          in double quotes)
//   rowexec CASES          for each case line
//                            ID OP LIST INDEX LEFT LTYPE RIGHT RTYPE VALUE
//                            NTYPE FREE INLINE
//                          "@@case ID" and the row's code; "@@failed ID"
//                          when the row failed
//
// Operand places: A X Y XA LREG XE YE (registers; XE and YE with c_x and
// c_y), M (the variable _l or _r), B (the bit object _lbit or _rbit, which
// the program places in _l or _r), S (a stack slot: frame offset 0 for the
// left, 4 for the right; OFST is 0), IX IY (indexed: the variable's name
// plus X or Y), C (the immediate VALUE), N (the empty operand), P (a push
// onto the stack); for structure copies AD, AZ, AE, AF (the address of the
// buffer _lb or _rb, of _lz or _rz in page zero, of _lb in eeprom, of the
// buffer as a far address) and VALUE the structure's size. Types are
// type codes; FREE is the free-register set in hexadecimal; INLINE 1 gives
// the option -i.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/selection/code_rows.h"
#include "codegen/tables/code_table.h"
#include "support/fatal.h"
#include "support/options.h"

namespace {

using namespace codegen;

const CodeTableEntry* list_entry(const std::string& list) {
  for (const CodeTableEntry& entry : code_table()) {
    std::string name(entry.list);
    for (char& c : name)
      if (c == ' ') c = '_';
    if (name == list) return &entry;
  }
  return nullptr;
}

std::string row_key(const CodeRow& row) {
  char text[16];
  std::snprintf(text, sizeof text, "%02x/%02x/%02x", row.left, row.right, row.flags);
  return text;
}

void print_rows() {
  std::string done;
  for (const CodeTableEntry& entry : code_table()) {
    std::string name(entry.list);
    for (char& c : name)
      if (c == ' ') c = '_';
    if (done.find("|" + name + "|") != std::string::npos) continue;
    done += "|" + name + "|";
    for (std::size_t i = 0; i < entry.rows.size(); ++i) {
      const CodeRow& row = entry.rows[i];
      std::string kind = row.is_guard()           ? "guard"
                         : row.is_special()         ? "h" + std::to_string(row.handler)
                         : row.text.size == 0       ? "implied"
                                                    : "plain";
      std::cout << name << ' ' << i << ' ' << row_key(row) << ' ' << kind << " \"" << row.text.view() << "\"\n";
    }
  }
}

bool place(Location& where, const std::string& spec, unsigned type, bool left, std::int32_t value) {
  where = Location{};
  where.type = static_cast<TypeWord>(type);
  std::string name = left ? "_l" : "_r";
  if (spec == "A") where.reg = REG_A;
  else if (spec == "X") where.reg = REG_X;
  else if (spec == "Y") where.reg = REG_Y;
  else if (spec == "XA") where.reg = REG_XA;
  else if (spec == "LREG") where.reg = REG_C_LREG;
  else if (spec == "XE") where.reg = REG_X_EXT;
  else if (spec == "YE") where.reg = REG_Y_EXT;
  else if (spec == "P") where.reg = REG_SP;
  else if (spec == "AD" || spec == "AZ" || spec == "AE" || spec == "AF") {
    // Addresses of the structure-copy buffers: near, page zero, eeprom, far.
    where.name = std::string(left ? "_l" : "_r") + (spec == "AZ" ? "z" : "b");
    if (spec == "AZ") {
      where.space = SYM_TINY;
      where.flags = LOC_TINY;
    }
    if (spec == "AE") where.space = SYM_EEPROM;
    if (spec == "AF") {
      where.space = SYM_FAR;
      where.flags = LOC_FAR;
    }
  }
  else if (spec == "C" || spec == "N") where.offset = value;
  else if (spec == "B") {
    where.name = name + "bit";
    where.indirection = 1;
    where.flags = LOC_MEMORY | LOC_BIT;
  }
  else if (spec == "M" || spec == "IX" || spec == "IY") {
    where.name = name;
    where.indirection = 1;
    where.flags = LOC_MEMORY;
    if (spec == "IX") where.reg = REG_X;
    if (spec == "IY") where.reg = REG_Y;
  } else if (spec == "S") {
    where.reg = REG_STACK_SLOT;
    where.indirection = 1;
    where.flags = LOC_MEMORY;
    where.offset = left ? 0 : 4;
  } else {
    return false;
  }
  return true;
}

int run_cases(const char* path) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "rowexec: cannot open " << path << "\n";
    return 1;
  }
  Generator g;
  g.types.keep_char_arguments();
  g.output.sink = stdout;
  g.function.frame_low = -7;  // a frame of 8 bytes: the two stack slots in reach
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string id, list, lspec, rspec;
    unsigned op = 0, index = 0, ltype = 0, rtype = 0, ntype = 0, inline_long = 0;
    long long value = 0;
    std::string free_text;
    if (!(words >> id >> op >> list >> index >> lspec >> ltype >> rspec >> rtype >> value >> ntype >> free_text >>
          inline_long)) {
      std::cerr << "rowexec: bad case line: " << line << "\n";
      return 1;
    }
    const CodeTableEntry* entry = list_entry(list);
    if (entry == nullptr || index >= entry->rows.size()) {
      std::cerr << "rowexec: no row " << list << " " << index << "\n";
      return 1;
    }
    g.trees.clear();
    TreeNode* node = new_tree_node(g);
    TreeNode* left = new_tree_node(g);
    TreeNode* right = new_tree_node(g);
    if (!place(left->source, lspec, ltype, true, 0) ||
        !place(right->source, rspec, rtype, false, static_cast<std::int32_t>(value))) {
      std::cerr << "rowexec: bad place in: " << line << "\n";
      return 1;
    }
    left->result = left->source;
    right->result = right->source;
    left->need = NEED_HOLDS_RESULT;
    right->need = NEED_RELEASED;
    set_tree_node(*node, static_cast<std::uint8_t>(op), static_cast<TypeWord>(ntype), 0, left, right);
    // A structure copy's VALUE is the structure's size.
    if (op == OP_STRUCT_COPY) node->source.size = static_cast<std::uint32_t>(value);
    g.options.inline_long = static_cast<int>(inline_long);
    g.function.push_depth = 0;
    g.function.intact_registers = SET_ALL_REGISTERS;
    g.function.relation_need = entry->rows[index].flags & ROW_VALID_MASK;
    g.code.buffer.text.assign(1, '\0');
    g.code.buffer.fragment_start = 1;
    RegisterSet free = static_cast<RegisterSet>(std::stoul(free_text, nullptr, 16));
    RegisterSet after = apply_row(g, *node, entry->rows[index], free);
    if (after == 0) {
      std::cout << "@@failed " << id << "\n";
      continue;
    }
    std::cout << "@@case " << id << "\n";
    // A compare that leaves the flags of l - r - 1: the branch takes the
    // secondary relation.
    if ((node->need & NEED_SECONDARY) != 0) std::cout << "@@secondary " << id << "\n";
    std::fflush(stdout);
    asm_printf(g, std::string_view(g.code.buffer.text).substr(1));
    flush_output(g);
    // A push leaves its value on the stack: the pushed bytes are the push depth.
    std::int32_t pushed = lspec == "P" ? static_cast<std::int32_t>(g.types.size_of(static_cast<TypeWord>(ltype))) : 0;
    if (g.function.push_depth != pushed) std::cout << "@@unbalanced " << id << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  support::set_tool_name("rowexec");
  if (argc == 2 && std::string(argv[1]) == "--rows") {
    print_rows();
    return 0;
  }
  if (argc != 2) {
    std::cerr << "usage: rowexec --rows | rowexec CASES\n";
    return 1;
  }
  return run_cases(argv[1]);
}
