#include "codegen/function/jump_threading.h"

#include <vector>

#include "codegen/generator.h"

namespace codegen {

namespace {

// The block a branch finally lands in: through blocks whose first node is a
// long jump, at most count steps.
BlockId final_target(const FunctionCode& code, BlockId target, std::uint16_t count) {
  for (std::uint16_t step = 0; step < count; ++step) {
    NodeId first = code.blocks[static_cast<std::size_t>(target)].first;
    if (first == NO_NODE) break;
    const CodeNode& node = code.nodes[static_cast<std::size_t>(first)];
    if (node.kind != KIND_JUMP_LONG) break;
    target = node.target;
  }
  return target;
}

}  // namespace

void thread_jumps(Generator& g, NodeId first, std::uint16_t count) {
  FunctionCode& code = g.code;
  auto block = [&](BlockId id) -> LabelBlock& { return code.blocks[static_cast<std::size_t>(id)]; };
  // Where walks go on after a branch's target has been walked: an explicit
  // stack, so that long chains of branches cost no host stack.
  std::vector<NodeId> pending{first};
  while (!pending.empty()) {
    NodeId n = pending.back();
    pending.pop_back();
    while (n != NO_NODE) {
      CodeNode& node = code.nodes[static_cast<std::size_t>(n)];
      if (!is_branch_kind(node.kind) && node.kind != NODE_TEXT_BRANCH) {
        n = node.next;
        continue;
      }
      BlockId target = final_target(code, node.target, count);
      if (target != node.target) {
        --block(node.target).refs;
        ++block(target).refs;
        node.target = target;
      }
      LabelBlock& b = block(target);
      if (is_unconditional_jump(node.kind)) {
        if ((b.flags & (BLOCK_MARKED | BLOCK_PLACED)) != 0) break;
        // The block is reached only from here: its nodes follow the jump,
        // which stays behind as the place of its label.
        bool visited = (b.flags & BLOCK_VISITED) != 0;
        b.flags = static_cast<std::uint16_t>((b.flags | BLOCK_PLACED | BLOCK_VISITED) & ~BLOCK_REACHABLE);
        --b.refs;
        node.kind = NODE_PLACED_BLOCK;
        node.size = 0;
        if (b.first != NO_NODE) {
          NodeId last = b.first;
          while (code.nodes[static_cast<std::size_t>(last)].next != NO_NODE)
            last = code.nodes[static_cast<std::size_t>(last)].next;
          code.nodes[static_cast<std::size_t>(last)].next = node.next;
          node.next = b.first;
          b.first = NO_NODE;
        }
        if (visited) break;
        n = node.next;
        continue;
      }
      NodeId after = node.next;
      if ((b.flags & (BLOCK_VISITED | BLOCK_PLACED)) == 0) {
        b.flags |= BLOCK_VISITED | BLOCK_PLACED | BLOCK_REACHABLE;
        pending.push_back(after);
        n = b.first;
        continue;
      }
      n = after;
    }
  }
}

void thread_function_jumps(Generator& g) {
  FunctionCode& code = g.code;
  for (BlockId id = code.first_block; id != NO_BLOCK; id = code.blocks[static_cast<std::size_t>(id)].next) {
    LabelBlock& b = code.blocks[static_cast<std::size_t>(id)];
    if ((b.flags & BLOCK_MARKED) == 0 || (b.flags & BLOCK_VISITED) != 0) continue;
    b.flags |= BLOCK_VISITED | BLOCK_REACHABLE;
    thread_jumps(g, b.first, g.function.label_count);
  }
}

}  // namespace codegen
