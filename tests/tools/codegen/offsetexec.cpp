// offsetexec: computes addresses with add_offset_to_pointer, for the
// execution tests of address sums (tests/lit/sim/cg8-address-sums.test).
//
//   offsetexec CASES     for each case line
//                          NAME SOURCE TARGET OFFSET FREE
//                        a function _NAME holding the code that puts the
//                        source register's value plus OFFSET into TARGET,
//                        then "ret"; "@@failed NAME" when it cannot
//
// SOURCE: X Y XE YE (XE and YE with c_x and c_y); TARGET: A XA X Y XE YE;
// OFFSET: a number (24 bits are kept); FREE: the free-register set in
// hexadecimal.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "codegen/generator.h"
#include "codegen/output/formatter.h"
#include "codegen/selection/selection.h"
#include "support/fatal.h"

namespace {

using namespace codegen;

std::uint8_t register_of(const std::string& name) {
  if (name == "A") return REG_A;
  if (name == "XA") return REG_XA;
  if (name == "X") return REG_X;
  if (name == "Y") return REG_Y;
  if (name == "XE") return REG_X_EXT;
  if (name == "YE") return REG_Y_EXT;
  return REG_NONE;
}

}  // namespace

int main(int argc, char** argv) {
  support::set_tool_name("offsetexec");
  if (argc != 2) {
    std::cerr << "usage: offsetexec CASES\n";
    return 1;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "offsetexec: cannot open " << argv[1] << "\n";
    return 1;
  }
  Generator g;
  g.types.keep_char_arguments();
  g.output.sink = stdout;
  std::cout << "\txref.b\tc_x, c_y\n";
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name, source, target, free_text;
    long long offset = 0;
    if (!(words >> name >> source >> target >> offset >> free_text)) {
      std::cerr << "offsetexec: bad case line: " << line << "\n";
      return 1;
    }
    g.trees.clear();
    g.code.buffer.text.assign(1, '\0');
    g.function.push_depth = 0;
    TreeNode* value = new_tree_node(g);
    value->result.reg = register_of(source);
    value->result.type = (source == "XE" || source == "YE") ? TYPE_FAR_POINTER : TYPE_UINT;
    value->result.offset = static_cast<std::int32_t>(offset);
    value->need = NEED_HOLDS_RESULT;
    Location temp;
    temp.reg = register_of(target);
    temp.type = (target == "XE" || target == "YE") ? TYPE_FAR_POINTER : target == "A" ? TYPE_UCHAR : TYPE_UINT;
    // The void bit is in every free set of a statement: a result that takes
    // every register still leaves a set that is not 0 (failure).
    auto free = static_cast<RegisterSet>(std::stoul(free_text, nullptr, 16) | SET_VOID);
    if (value->result.reg == REG_NONE || temp.reg == REG_NONE) {
      std::cerr << "offsetexec: bad register in: " << line << "\n";
      return 1;
    }
    if (add_offset_to_pointer(g, temp, *value, free, MODE_INDEX_REGISTER) == 0) {
      std::cout << "@@failed " << name << "\n";
      continue;
    }
    std::cout << "\txdef\t_" << name << "\n_" << name << ":\n";
    std::fflush(stdout);
    asm_printf(g, std::string_view(g.code.buffer.text).substr(1));
    flush_output(g);
    std::cout << "\tret\n";
  }
  return 0;
}
