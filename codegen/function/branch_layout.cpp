#include "codegen/function/branch_layout.h"

#include <cstdint>
#include <vector>

#include "codegen/function/code_buffer.h"
#include "codegen/generator.h"

namespace codegen {

namespace {

// The first address of a function's code: room for what the prologue may put
// in front of the first block.
constexpr std::uint32_t LAYOUT_START = 3;

bool in_short_reach(std::int64_t distance) { return distance >= SHORT_REACH_BACK && distance <= SHORT_REACH_AHEAD; }

// The bytes a branch kind stands for. Without the optimizer a long branch of
// a function that crosses sections is written with "jpf", a byte longer
// than "jp", and the estimate says so: a short branch must never be chosen
// on the strength of an address that is too low.
std::uint32_t kind_size(const Generator& g, std::uint16_t kind) {
  std::uint32_t size = branch_size(kind);
  if (is_long_branch(kind) && g.options.no_optimizer && !g.run.scross_off) ++size;
  return size;
}

class Layout {
 public:
  explicit Layout(Generator& g) : g_(g), code_(g.code) {}

  void run() {
    do {
      assign_addresses();
    } while (make_changes());
  }

 private:
  LabelBlock& block(BlockId id) { return code_.blocks[static_cast<std::size_t>(id)]; }
  CodeNode& node(NodeId id) { return code_.nodes[static_cast<std::size_t>(id)]; }

  void assign_addresses() {
    order_.clear();
    address_.assign(code_.nodes.size(), 0);
    std::uint32_t address = LAYOUT_START;
    for (BlockId b = code_.first_block; b != NO_BLOCK; b = block(b).next) {
      if ((block(b).flags & BLOCK_REACHABLE) == 0) continue;
      block(b).address = address;
      for (NodeId n = block(b).first; n != NO_NODE; n = node(n).next) {
        CodeNode& c = node(n);
        if (c.kind == NODE_RETURN) c.size = code_.epilogue_size;
        if (is_branch_kind(c.kind)) c.size = kind_size(g_, c.kind);
        if ((c.kind == NODE_RETURN || c.kind == NODE_PLACED_BLOCK) && c.target != NO_BLOCK)
          block(c.target).address = address;
        address_[static_cast<std::size_t>(n)] = address;
        order_.push_back(n);
        address += c.size;
      }
    }
  }

  // One pass of changes on the addresses of the last assignment. Every change
  // makes code smaller, so distances only shrink and the passes end.
  bool make_changes() {
    bool changed = false;
    NodeId earlier_return = NO_NODE;
    for (NodeId n : order_) {
      std::int64_t a = address_[static_cast<std::size_t>(n)];
      if (invert_over_jump(n, a) || shorten(n, a)) {
        changed = true;
        continue;
      }
      if (node(n).kind != NODE_RETURN) continue;
      if (node(n).target == NO_BLOCK && merge_return(n, a, earlier_return)) changed = true;
      if (node(n).kind == NODE_RETURN) earlier_return = n;
    }
    return changed;
  }

  // A conditional branch over an unconditional jump to the address right
  // behind the jump becomes the opposite branch to the jump's target.
  bool invert_over_jump(NodeId n, std::int64_t a) {
    CodeNode& branch = node(n);
    if (!is_conditional_branch(branch.kind) || branch.next == NO_NODE) return false;
    CodeNode& jump = node(branch.next);
    if (!is_unconditional_jump(jump.kind)) return false;
    if (block(branch.target).address != a + branch.size + jump.size) return false;
    --block(branch.target).refs;
    branch.kind = opposite_branch_kind(branch.kind, is_long_branch(jump.kind));
    branch.target = jump.target;
    branch.size = kind_size(g_, branch.kind);
    jump.kind = NODE_DELETED;
    jump.size = 0;
    return true;
  }

  // A long branch or a short jump in reach of its target: gone when the
  // target is the next address, else a long branch becomes short.
  bool shorten(NodeId n, std::int64_t a) {
    CodeNode& c = node(n);
    if (!is_long_branch(c.kind) && c.kind != KIND_JUMP_SHORT) return false;
    std::int64_t t = block(c.target).address;
    if (t == 0 || !in_short_reach(t - a)) return false;
    if (t - a == c.size) {
      --block(c.target).refs;
      c.kind = NODE_DELETED;
      c.size = 0;
      return true;
    }
    if (!is_long_branch(c.kind)) return false;
    c.kind = short_branch_kind(c.kind);
    c.size = SHORT_BRANCH_SIZE;
    return true;
  }

  void make_jump(NodeId n, BlockId target, std::int64_t from, std::int64_t to) {
    CodeNode& c = node(n);
    c.kind = in_short_reach(to - from) ? KIND_JUMP_SHORT : KIND_JUMP_LONG;
    c.target = target;
    c.size = kind_size(g_, c.kind);
    ++block(target).refs;
  }

  // Returns merge when a jump to a common epilogue costs less than another
  // copy of it: the first pair makes the later return the merge label and the
  // earlier one a jump to it; further returns jump to that label.
  bool merge_return(NodeId n, std::int64_t a, NodeId earlier) {
    std::uint32_t epilogue = code_.epilogue_size;
    if (epilogue <= 2 || earlier == NO_NODE) return false;
    std::int64_t e = address_[static_cast<std::size_t>(earlier)];
    if (!in_short_reach(a - e) && epilogue <= 3) return false;
    if (node(earlier).target == NO_BLOCK) {
      BlockId merge = new_label_block(g_);
      node(n).target = merge;
      block(merge).address = static_cast<std::uint32_t>(a);
      make_jump(earlier, merge, e, a);
    } else {
      make_jump(n, node(earlier).target, a, e);
    }
    return true;
  }

  Generator& g_;
  FunctionCode& code_;
  std::vector<NodeId> order_;          // the nodes in address order
  std::vector<std::uint32_t> address_; // by node
};

}  // namespace

void layout_function_code(Generator& g) { Layout(g).run(); }

}  // namespace codegen
