// Data flow over the tracked locals of a function body, after it has been
// parsed and before it is lowered. Up to 32 scalar locals are followed
// through the body's control flow, one bit each, so that every set is one
// 32-bit word. Where each is live gives three results: locals that may be
// read before they are assigned are reported, stores whose value is never
// read become plain evaluations, and locals whose lifetimes never overlap
// share one frame slot (lowering then places them together).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "parser/records/records.h"

namespace parser {

struct Parser;

class DataFlow {
 public:
  static constexpr std::size_t MAX_TRACKED_VARIABLES = 32;

  explicit DataFlow(Parser& parser) : parser_(parser) {}
  DataFlow(const DataFlow&) = delete;
  DataFlow& operator=(const DataFlow&) = delete;

  void analyse_function_flow(StmtNode* body);

 private:
  // The tracked locals a node's evaluation writes (def) and reads (use).
  struct Masks {
    std::uint32_t def = 0;
    std::uint32_t use = 0;
  };
  struct FlowNode {
    ExprNode* expression = nullptr;
    Masks masks;
    std::uint32_t live_in = 0;
    std::uint32_t live_out = 0;
    // Without an explicit jump a node goes on to the next one made.
    bool falls_through = true;
    std::vector<std::uint32_t> successors;
  };
  // A jump target made after some of the jumps to it.
  struct Target {
    bool bound = false;
    std::uint32_t node = 0;
    std::vector<std::uint32_t> from;
  };
  struct BlockInfo {
    const StmtNode* block;
    unsigned depth;      // the function body 0
    std::size_t parent;  // the body: itself
  };
  struct Tracked {
    Symbol* symbol;
    std::size_t block;
    std::uint32_t bit;
  };

  // Expression modes: a store target, a value that is used.
  static constexpr unsigned STORE = 1;
  static constexpr unsigned USED = 2;

  void collect_blocks(StmtNode* statement, unsigned depth, std::size_t parent);
  void collect_blocks_in(ExprNode* expression, unsigned depth, std::size_t parent);
  void choose_tracked_variables();
  void sort_tracked_by_use();

  std::uint32_t new_flow_block(ExprNode* expression, Masks masks);
  void jump(std::uint32_t from, std::uint32_t to);
  void jump(std::uint32_t from, Target& target);
  void bind(Target& target, std::uint32_t node);
  // A node with no successor: the function's exit.
  void end_here(std::uint32_t node);
  std::uint32_t next_node() const { return static_cast<std::uint32_t>(nodes_.size()); }

  void build_statement_flow(StmtNode* statement, Target* continue_node, Target* break_node);
  void build_prefix_flow(ExprNode* prefix);
  Masks build_expression_flow(ExprNode* expression, unsigned mode);
  bool bind_jumps();

  void propagate_liveness();
  void build_interference();
  void warn_used_before_set();
  void drop_dead_assignments();
  void drop_dead_assignments_in(ExprNode* expression, std::uint32_t dead);
  // The groups of tracked locals (masks of their bits) that may share a
  // slot.
  std::vector<std::uint32_t> build_interference_sets() const;
  void share_variable_slot(std::uint32_t group);
  bool same_slot_size(const Symbol& a, const Symbol& b) const;
  bool nested_in(std::size_t block, std::size_t outer) const;
  const Tracked* tracked_of_bit(std::uint32_t bit) const;

  Parser& parser_;
  std::vector<BlockInfo> blocks_;
  std::unordered_map<const StmtNode*, std::size_t> block_index_;
  std::vector<Tracked> tracked_;
  std::vector<FlowNode> nodes_;
  // The first node of each labelled statement and case target.
  std::unordered_map<const StmtNode*, std::uint32_t> first_node_;
  // goto nodes and the statements they jump to.
  std::vector<std::pair<std::uint32_t, const StmtNode*>> gotos_;
  std::uint32_t used_ = 0;
  // By bit position: the locals that interfere with it.
  std::uint32_t interference_[MAX_TRACKED_VARIABLES] = {};
};

}  // namespace parser
