/*
 * Finds out which scalar locals of a function hold a value still needed at each point, then warns
 * of locals read before they are set, removes stores nobody reads and lets locals with separate
 * lifetimes share a slot. Every followed local owns one bit, kept in its symbol's flow_word, and
 * the masks of the flow nodes are sets of these bits. The bits must therefore be handed out before
 * the graph is built, and all jumps bound before liveness runs backwards over it. Nodes are known
 * by their index, and control falls from one index to the next unless a jump or an end says
 * otherwise.
 */
#include "parser/flow/data_flow.h"

#include <algorithm>
#include <bit>

#include "parser/parser.h"

namespace parser {

namespace {

// Marks the outermost block, which has no parent yet; no real index can reach this value.
constexpr std::size_t NO_BLOCK = static_cast<std::size_t>(-1);

// Bits and bit-fields are refused before the scalar test, so the answer for them does not depend
// on how is_scalar_kind classes them.
bool is_tracked_type(const Type* type) {
  if (type == nullptr) return false;
  const TypeKind kind = type->kind;
  if (kind == TypeKind::bit || is_bitfield_kind(kind)) return false;
  return is_scalar_kind(kind) || kind == TypeKind::enum_;
}

// A local that data flow may follow: a scalar automatic whose every access
// is a plain read or write of its own.
bool is_candidate(const Symbol& symbol) {
  // The masks are built from named leaves alone, so an access through a pointer would go unseen; a
  // local whose address was used is left out for that reason. A volatile one is left out because
  // its stores must stay even when nothing reads them.
  return (symbol.storage == StorageClass::auto_ || symbol.storage == StorageClass::register_) &&
         is_tracked_type(symbol.type) && symbol.use_count != 0 && (symbol.space & space::VOLATILE) == 0 &&
         !symbol.has(mark::ADDRESS_TAKEN | mark::ADDRESS_USED | mark::INLINE_BOUND);
}

// The tracked local a plain assignment stores to; 0 for any other.
std::uint32_t stored_bit(const ExprNode* assignment) {
  // Compound assignments give 0 as well: their op is not assign, so a store that also reads its
  // target is not a case for removal.
  const ExprNode* target = assignment->left;
  if (assignment->op != ExprOp::assign || target == nullptr || !target->is_leaf() ||
      !target->has_leaf(leaf::NAMED) || target->symbol == nullptr)
    return 0;
  return target->symbol->flow_word;
}

}  // namespace

// Runs the passes in a fixed order. Liveness feeds interference, the warning and the dead stores;
// interference is taken before stores are dropped, so a dropped store still counts as a write when
// slots are shared.
void DataFlow::analyse_function_flow(StmtNode* body) {
  blocks_.clear();
  block_index_.clear();
  tracked_.clear();
  nodes_.clear();
  first_node_.clear();
  gotos_.clear();
  used_ = 0;
  std::fill(std::begin(interference_), std::end(interference_), 0u);
  if (body == nullptr) return;

  collect_blocks(body, 0, NO_BLOCK);
  choose_tracked_variables();
  if (tracked_.empty()) return;
  // Sorting moves entries but not their bits, so from here on an entry's position no longer tells
  // its bit.
  sort_tracked_by_use();

  // The graph: an entry node, the body, and a last node that ends it.
  new_flow_block(nullptr, {});
  build_statement_flow(body, nullptr, nullptr);
  end_here(new_flow_block(nullptr, {}));
  // A jump whose target was never made leaves the graph incomplete: then
  // nothing is concluded from it.
  if (!bind_jumps()) return;

  // Collects the locals that some node reads. The grouping keeps a local outside this set in a
  // group of its own.
  for (const FlowNode& node : nodes_) used_ |= node.masks.use;
  propagate_liveness();
  build_interference();
  warn_used_before_set();
  drop_dead_assignments();
  if (tracked_.size() < 2) return;
  const std::vector<std::uint32_t> groups = build_interference_sets();
  // As many groups as locals means that nothing could be joined.
  if (groups.size() >= tracked_.size()) return;
  for (const std::uint32_t group : groups)
    if (std::popcount(group) >= 2) share_variable_slot(group);
}

// Blocks and the locals to track ----------------------------------------------

void DataFlow::collect_blocks(StmtNode* statement, unsigned depth, std::size_t parent) {
  if (statement == nullptr) return;
  switch (statement->kind) {
    case StmtKind::block: {
      const std::size_t index = blocks_.size();
      // The outermost block becomes its own parent, which is the stop mark nested_in looks for.
      blocks_.push_back({statement, depth, parent == NO_BLOCK ? index : parent});
      block_index_.emplace(statement, index);
      for (StmtNode* inner = statement->body; inner != nullptr; inner = inner->next)
        collect_blocks(inner, depth + 1, index);
      return;
    }
    case StmtKind::if_:
      // The else part is walked before the body, so its blocks get the lower indices.
      collect_blocks(statement->else_part, depth, parent);
      [[fallthrough]];
    case StmtKind::while_:
    case StmtKind::do_:
    case StmtKind::for_:
    case StmtKind::switch_:
    case StmtKind::reduced:
      collect_blocks(statement->body, depth, parent);
      break;
    default:
      break;
  }
  if (statement->kind == StmtKind::assembly) return;
  collect_blocks_in(statement->expr, depth, parent);
  collect_blocks_in(statement->init, depth, parent);
  collect_blocks_in(statement->step, depth, parent);
}

// The statements of in-line expansions stand in expressions.
void DataFlow::collect_blocks_in(ExprNode* expression, unsigned depth, std::size_t parent) {
  // Goes down the right operands in a loop and recurses for the other two, so a long right-hand
  // chain costs no stack depth.
  for (; expression != nullptr; expression = expression->right) {
    if (expression->statement != nullptr) collect_blocks(expression->statement, depth, parent);
    collect_blocks_in(expression->left, depth, parent);
    collect_blocks_in(expression->middle, depth, parent);
  }
}

// Hands out the bits, in block order and then in the order of each locals list. Bits are shifted
// into a 32-bit word, so MAX_TRACKED_VARIABLES must not exceed 32.
void DataFlow::choose_tracked_variables() {
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    for (Symbol* symbol = blocks_[b].block->locals; symbol != nullptr; symbol = symbol->next) {
      // Cleared even for locals that are not followed, since the graph builder reads flow_word
      // without asking whether the symbol was chosen.
      symbol->flow_word = 0;
      if (!is_candidate(*symbol)) continue;
      if (tracked_.size() < MAX_TRACKED_VARIABLES) {
        const std::uint32_t bit = std::uint32_t{1} << tracked_.size();
        symbol->flow_word = bit;
        tracked_.push_back({symbol, b, bit});
        continue;
      }
      // The least used (the first of equal ones) gives way to one used more.
      auto least = std::min_element(tracked_.begin(), tracked_.end(), [](const Tracked& a, const Tracked& c) {
        return a.symbol->use_count < c.symbol->use_count;
      });
      // With a full table whose least used entry has 3 uses, a newcomer with 3 is passed over and
      // one with 4 takes the place.
      if (symbol->use_count <= least->symbol->use_count) continue;
      // The loser's word must be cleared because the newcomer takes over the same bit; otherwise
      // accesses to both would be counted as one local.
      least->symbol->flow_word = 0;
      least->symbol = symbol;
      least->block = b;
      symbol->flow_word = least->bit;
    }
  }
}

void DataFlow::sort_tracked_by_use() {
  // The most used come first, so they are grouped first and win ties for owning a shared slot. The
  // sort is stable, which keeps the result the same on every host.
  std::stable_sort(tracked_.begin(), tracked_.end(),
                   [](const Tracked& a, const Tracked& b) { return a.symbol->use_count > b.symbol->use_count; });
}

const DataFlow::Tracked* DataFlow::tracked_of_bit(std::uint32_t bit) const {
  for (const Tracked& entry : tracked_)
    if (entry.bit == bit) return &entry;
  return nullptr;
}

// The flow graph ----------------------------------------------------------------

std::uint32_t DataFlow::new_flow_block(ExprNode* expression, Masks masks) {
  FlowNode& node = nodes_.emplace_back();
  node.expression = expression;
  node.masks = masks;
  return static_cast<std::uint32_t>(nodes_.size() - 1);
}

// Adds an edge and stops the fall into the next node. Calling it twice from one node makes a
// two-way branch, and both ways must then be given explicitly.
void DataFlow::jump(std::uint32_t from, std::uint32_t to) {
  nodes_[from].falls_through = false;
  nodes_[from].successors.push_back(to);
}

void DataFlow::jump(std::uint32_t from, Target& target) {
  // A bound target gets its edge at once, as for a backward jump; otherwise the source waits in
  // the target's list until bind.
  if (target.bound) {
    jump(from, target.node);
    return;
  }
  nodes_[from].falls_through = false;
  target.from.push_back(from);
}

// Settles the waiting jumps. The node may be one that is still to be made, as with next_node(),
// because the edge stores just its index; the caller must then make that node.
void DataFlow::bind(Target& target, std::uint32_t node) {
  target.bound = true;
  target.node = node;
  for (const std::uint32_t from : target.from) nodes_[from].successors.push_back(node);
  target.from.clear();
}

void DataFlow::end_here(std::uint32_t node) { nodes_[node].falls_through = false; }

bool DataFlow::bind_jumps() {
  // The last node has no successor to fall into, so the loop stops one short of it.
  for (std::uint32_t i = 0; i + 1 < nodes_.size(); ++i)
    if (nodes_[i].falls_through) nodes_[i].successors.push_back(i + 1);
  // Gotos are resolved after the whole body is built, since a label may stand further down than
  // the jump to it.
  for (const auto& [from, statement] : gotos_) {
    const auto found = first_node_.find(statement);
    if (found == first_node_.end()) return false;
    nodes_[from].successors.push_back(found->second);
  }
  return true;
}

// Appends the nodes of one statement in source order. The two targets are where continue and break
// lead; a statement that catches one of them passes its own target to its body and hands the other
// through.
void DataFlow::build_statement_flow(StmtNode* statement, Target* continue_node, Target* break_node) {
  if (statement == nullptr || (statement->flags & stmt::SKIPPED) != 0) return;
  // Recorded before anything is built, so a jump lands on the first node of the statement, ahead
  // of nodes made for the inner parts of its expression.
  if ((statement->flags & (stmt::HAS_LABEL | stmt::CASE_TARGET)) != 0) first_node_[statement] = next_node();
  ExprNode* const expression = statement->expr;
  switch (statement->kind) {
    case StmtKind::expression:
    case StmtKind::pending_inline:
      new_flow_block(expression, build_expression_flow(expression, 0));
      return;
    case StmtKind::reduced: {
      new_flow_block(expression, build_expression_flow(expression, 0));
      Target end;
      build_statement_flow(statement->body, continue_node, &end);
      bind(end, new_flow_block(nullptr, {}));
      return;
    }
    case StmtKind::block: {
      const std::uint32_t first = next_node();
      for (StmtNode* inner = statement->body; inner != nullptr; inner = inner->next)
        build_statement_flow(inner, continue_node, break_node);
      // An empty block still gets a node, so that an index taken before it, such as a label's,
      // names something inside it.
      if (next_node() == first) new_flow_block(nullptr, {});
      return;
    }
    case StmtKind::break_:
    case StmtKind::continue_: {
      const std::uint32_t node = new_flow_block(nullptr, {});
      Target* target = statement->kind == StmtKind::break_ ? break_node : continue_node;
      if (target != nullptr)
        jump(node, *target);
      else
        end_here(node);
      // What follows is reached only through a label.
      new_flow_block(nullptr, {});
      return;
    }
    case StmtKind::do_: {
      new_flow_block(nullptr, {});
      const std::uint32_t body = next_node();
      Target test_target, exit;
      build_statement_flow(statement->body, &test_target, &exit);
      // Continue leads to the start of the test, including nodes made for its inner parts, so the
      // target is bound before the test is built. If the leading empty node is 1 and the body
      // makes just node 2, the test is 3 and the end 4, with edges 3 to 2 and 3 to 4.
      bind(test_target, next_node());
      const std::uint32_t test = new_flow_block(expression, build_expression_flow(expression, USED));
      const std::uint32_t end = new_flow_block(nullptr, {});
      jump(test, body);
      jump(test, end);
      bind(exit, end);
      return;
    }
    case StmtKind::for_: {
      const std::uint32_t initialisation =
          new_flow_block(statement->init, build_expression_flow(statement->init, 0));
      // When the first test is known to hold, the initialisation leads straight into the body. A
      // local set in the body and read after the loop is then not reported as used before set,
      // because no path goes round the body.
      const bool holds_on_entry = statement->init != nullptr && expression != nullptr &&
                                  parser_.lowering.first_loop_test(statement->init, expression) == 2;
      if (holds_on_entry) expression->node_flags |= node::HOLDS_ON_ENTRY;
      // The start of the test and the node that branches can differ. For "a && b" starting at node
      // 5, a is 5, b is 6, their join 7 and the branching node 8: the step must return to 5, while
      // the exits leave from 8.
      const std::uint32_t test_start = next_node();
      const std::uint32_t test = new_flow_block(expression, build_expression_flow(expression, USED));
      const std::uint32_t body = next_node();
      Target step_target, exit;
      build_statement_flow(statement->body, &step_target, &exit);
      bind(step_target, next_node());
      const std::uint32_t back = new_flow_block(statement->step, build_expression_flow(statement->step, 0));
      jump(back, test_start);
      const std::uint32_t end = new_flow_block(nullptr, {});
      jump(test, body);
      jump(test, end);
      bind(exit, end);
      if (holds_on_entry) jump(initialisation, body);
      return;
    }
    case StmtKind::goto_: {
      const std::uint32_t node = new_flow_block(expression, build_expression_flow(expression, 0));
      nodes_[node].falls_through = false;
      const Symbol* target = statement->target;
      gotos_.emplace_back(node, target != nullptr ? target->statement : nullptr);
      new_flow_block(nullptr, {});
      return;
    }
    case StmtKind::if_: {
      const std::uint32_t test = new_flow_block(expression, build_expression_flow(expression, USED));
      const std::uint32_t then_start = next_node();
      build_statement_flow(statement->body, continue_node, break_node);
      if (statement->else_part == nullptr) {
        const std::uint32_t join = new_flow_block(nullptr, {});
        jump(test, then_start);
        jump(test, join);
        return;
      }
      // Gives the then part a node to jump over the else part from; without it control would fall
      // from one into the other.
      const std::uint32_t then_end = new_flow_block(nullptr, {});
      const std::uint32_t else_start = next_node();
      build_statement_flow(statement->else_part, continue_node, break_node);
      const std::uint32_t join = new_flow_block(nullptr, {});
      jump(then_end, join);
      jump(test, then_start);
      jump(test, else_start);
      return;
    }
    case StmtKind::return_:
      new_flow_block(expression, build_expression_flow(expression, USED));
      end_here(new_flow_block(nullptr, {}));
      return;
    case StmtKind::switch_: {
      const std::uint32_t selector = new_flow_block(expression, build_expression_flow(expression, USED));
      // The body is entered through its cases, so the selector must not fall into the first
      // statement.
      nodes_[selector].falls_through = false;
      Target exit;
      build_statement_flow(statement->body, continue_node, &exit);
      const std::uint32_t end = new_flow_block(nullptr, {});
      bind(exit, end);
      bool has_default = false;
      for (const Symbol* entry = statement->cases; entry != nullptr; entry = entry->next) {
        has_default |= entry->storage == StorageClass::default_label;
        // The lookup must follow the building of the body, which fills first_node_.
        const auto found = first_node_.find(entry->statement);
        // A case whose statement made no node of its own: the body's start.
        jump(selector, found != first_node_.end() ? found->second : selector + 1);
      }
      if (!has_default) jump(selector, end);
      return;
    }
    case StmtKind::while_: {
      const std::uint32_t test_start = next_node();
      const std::uint32_t test = new_flow_block(expression, build_expression_flow(expression, USED));
      const std::uint32_t body = next_node();
      Target again, exit;
      // The test lies behind the body, so this target is bound at once and a continue gets its
      // edge without waiting.
      bind(again, test_start);
      build_statement_flow(statement->body, &again, &exit);
      jump(new_flow_block(nullptr, {}), test_start);
      const std::uint32_t end = new_flow_block(nullptr, {});
      jump(test, body);
      jump(test, end);
      bind(exit, end);
      return;
    }
    default:
      // Assembly lines and anything else: a node of its own.
      new_flow_block(nullptr, {});
      return;
  }
}

// Walks the tree of wrappers in evaluation order, left before right, and adds the statements found
// there. They get no continue or break target, so such a jump inside an expansion cannot reach a
// loop around the call.
void DataFlow::build_prefix_flow(ExprNode* prefix) {
  if (prefix == nullptr) return;
  if (prefix->statement != nullptr) {
    build_statement_flow(prefix->statement, nullptr, nullptr);
    return;
  }
  if (prefix->op == ExprOp::inline_wrapper) {
    build_prefix_flow(prefix->left);
    build_prefix_flow(prefix->right);
  }
}

// Returns the masks that the caller must put on its own node, and appends nodes for parts whose
// order or condition matters. STORE makes a named leaf a write instead of a read, USED says that
// the value is needed. In "*p = 1" the indirection is no leaf, so p counts as read.
DataFlow::Masks DataFlow::build_expression_flow(ExprNode* expression, unsigned mode) {
  if (expression == nullptr) return {};
  const auto unite = [](Masks a, Masks b) { return Masks{a.def | b.def, a.use | b.use}; };
  switch (expression->op) {
    case ExprOp::leaf: {
      if (!expression->has_leaf(leaf::NAMED) || expression->symbol == nullptr) return {};
      const std::uint32_t bit = expression->symbol->flow_word;
      return (mode & STORE) != 0 ? Masks{bit, 0} : Masks{0, bit};
    }
    case ExprOp::inline_wrapper:
      build_prefix_flow(expression->left);
      return build_expression_flow(expression->right, mode);
    case ExprOp::assign: {
      const Masks target = build_expression_flow(expression->left, STORE);
      const Masks value = build_expression_flow(expression->right, USED);
      const Masks both = unite(target, value);
      // In "y = (x = 3)" the store to x becomes a node of its own and the outer node reads x and
      // writes y. Within one node the read would count as coming first, and x would wrongly seem
      // live before its store.
      if ((mode & USED) == 0 || target.def == 0) return both;
      // Its value is read after the store: the store is a node of its own.
      new_flow_block(expression, both);
      return {0, target.def};
    }
    case ExprOp::comma:
      new_flow_block(expression->left, build_expression_flow(expression->left, 0));
      return build_expression_flow(expression->right, mode);
    // The arms and the test sit on nodes of their own, so a store in one arm is seen as happening
    // on one path. Nothing is left for the caller's node, hence the empty masks.
    case ExprOp::conditional: {
      const std::uint32_t test = new_flow_block(expression->left, build_expression_flow(expression->left, USED));
      const std::uint32_t then_start = next_node();
      const std::uint32_t then_node =
          new_flow_block(expression->middle, build_expression_flow(expression->middle, mode & USED));
      const std::uint32_t else_start = next_node();
      new_flow_block(expression->right, build_expression_flow(expression->right, mode & USED));
      const std::uint32_t join = new_flow_block(nullptr, {});
      jump(test, else_start);
      jump(test, then_start);
      jump(then_node, join);
      return {};
    }
    case ExprOp::logical_and:
    case ExprOp::logical_or: {
      const std::uint32_t left = new_flow_block(expression->left, build_expression_flow(expression->left, USED));
      const std::uint32_t right_start = next_node();
      new_flow_block(expression->right, build_expression_flow(expression->right, USED));
      const std::uint32_t join = new_flow_block(nullptr, {});
      // The left operand leads either to the right one or past it, so a store in the right operand
      // does not count as certain.
      jump(left, right_start);
      jump(left, join);
      return {};
    }
    default:
      break;
  }
  if (is_assignment(expression->op)) {
    // Compound assignments, ++ and --: the target is read and written.
    const Masks target = build_expression_flow(expression->left, STORE);
    const Masks value = build_expression_flow(expression->right, USED);
    // For "x += y" this gives a write of x and reads of x and y, which keeps an earlier store to x
    // alive.
    return {target.def | value.def, target.def | target.use | value.use};
  }
  // Calls, arguments, casts, unary and binary operators: every operand is a
  // value, an indirection's too.
  Masks masks = build_expression_flow(expression->left, USED);
  masks = unite(masks, build_expression_flow(expression->middle, USED));
  return unite(masks, build_expression_flow(expression->right, USED));
}

// Liveness and what follows from it ----------------------------------------------

void DataFlow::propagate_liveness() {
  // Backwards over the nodes until nothing changes; the loops of the body
  // decide how many rounds that takes.
  bool changed = true;
  while (changed) {
    changed = false;
    // Going from the last node down lets a change pass through straight code in one round, as
    // successors mostly have higher indices.
    for (std::size_t i = nodes_.size(); i-- > 0;) {
      FlowNode& node = nodes_[i];
      std::uint32_t out = 0;
      for (const std::uint32_t successor : node.successors) out |= nodes_[successor].live_in;
      // Reads are added after writes are taken out, so a node doing both keeps the local live
      // before it. For "x = y" with x live after it, just y is live before it.
      const std::uint32_t in = (out & ~node.masks.def) | node.masks.use;
      if (in != node.live_in || out != node.live_out) {
        node.live_in = in;
        node.live_out = out;
        changed = true;
      }
    }
  }
}

void DataFlow::build_interference() {
  const auto add = [this](std::uint32_t locals, std::uint32_t with) {
    // Takes the set bits from the lowest up: for locals 0110 in binary, rows 1 and 2 receive the
    // mask.
    for (; locals != 0; locals &= locals - 1) interference_[std::countr_zero(locals)] |= with;
  };
  for (const FlowNode& node : nodes_) {
    // Locals live together at a node, and a local written where another
    // still holds a value needed later.
    add(node.live_in, node.live_in);
    add(node.masks.def, node.live_out);
    // Entered in both directions, since the grouping looks at the row of the joining local alone.
    add(node.live_out, node.masks.def);
  }
}

void DataFlow::warn_used_before_set() {
  // Node 0 is the entry and stores nothing, so a local live there is read on at least one path
  // before any store. The message points at the symbol's recorded first place, not at that read.
  const std::uint32_t at_entry = nodes_.front().live_in;
  for (const Tracked& entry : tracked_) {
    if ((at_entry & entry.bit) == 0) continue;
    const Symbol& symbol = *entry.symbol;
    Token place;
    place.line = symbol.first_line;
    place.column = symbol.first_column;
    place.length = static_cast<int>(symbol.name->text.size());
    const TokenStream::MessagePlace at(parser_.tokens, place);
    parser_.diagnostics.report("W7%.*s used before set", place.length, symbol.name->text.c_str());
  }
}

void DataFlow::drop_dead_assignments() {
  for (const FlowNode& node : nodes_) {
    // Written here but not needed afterwards: writes 01 with 10 live after them leave 01 dead. The
    // liveness stays valid while stores are dropped, because the stored value is still evaluated
    // and its reads remain.
    const std::uint32_t dead = node.masks.def & ~node.live_out;
    if (node.expression != nullptr && dead != 0) drop_dead_assignments_in(node.expression, dead);
  }
}

// A node's own stores are at the top of its expression or the last of a
// comma list (the others have nodes of their own). A dead one becomes the
// comma "v, e": the value is still evaluated, only the store goes.
void DataFlow::drop_dead_assignments_in(ExprNode* expression, std::uint32_t dead) {
  while (expression != nullptr && (expression->op == ExprOp::comma || expression->op == ExprOp::inline_wrapper))
    expression = expression->right;
  if (expression == nullptr) return;
  const std::uint32_t bit = stored_bit(expression);
  // The dead set may name another local of the same node, so the bit of this very store is
  // checked.
  if (bit == 0 || (dead & bit) == 0 || expression->right == nullptr) return;
  expression->op = ExprOp::comma;
  // A comma has the type of its right operand, not that of the former target.
  expression->type = expression->right->type;
}

// Slot sharing ------------------------------------------------------------------------

bool DataFlow::same_slot_size(const Symbol& a, const Symbol& b) const {
  const auto parameter = [](const Symbol& s) {
    return s.storage == StorageClass::parameter || s.storage == StorageClass::register_parameter;
  };
  if (parameter(a) && parameter(b)) return false;
  // The sizes must be equal; a smaller local is not put into a larger slot.
  return parser_.types.type_size(a.type) == parser_.types.type_size(b.type);
}

// A best-first search over groupings in table order: a state is kept by
// (locals left + groups), smallest first, a new state before older ones of
// the same key. Joining a group lowers the key and a group of its own keeps
// it, so each state taken places one more local and the search ends after
// as many states as there are locals.
std::vector<std::uint32_t> DataFlow::build_interference_sets() const {
  // One partial grouping: the first "placed" entries of tracked_ are spread over the groups, each
  // group a mask of bits.
  struct State {
    std::size_t placed;
    std::vector<std::uint32_t> groups;
    // With 4 locals and 2 placed, one common group gives 4 - 2 + 1 = 3 and two separate groups
    // give 4, so the joined state is taken first.
    std::size_t key(std::size_t count) const { return count - placed + groups.size(); }
  };
  const std::size_t count = tracked_.size();
  std::vector<State> states{{1, {tracked_.front().bit}}};
  for (;;) {
    State state = std::move(states.front());
    states.erase(states.begin());
    if (state.placed == count) return state.groups;
    const Tracked& next = tracked_[state.placed];
    const std::uint32_t k = next.bit;
    const unsigned k_index = static_cast<unsigned>(std::countr_zero(k));
    std::vector<State> made;
    for (std::size_t g = 0; g < state.groups.size(); ++g) {
      const std::uint32_t members = state.groups[g];
      // A local may join if it interferes with no member, and if it and all members are read
      // somewhere.
      if ((interference_[k_index] & members) != 0 || (used_ & k) == 0 || (members & ~used_) != 0) continue;
      bool fits = true;
      for (std::uint32_t rest = members; rest != 0 && fits; rest &= rest - 1)
        fits = same_slot_size(*next.symbol, *tracked_of_bit(rest & (~rest + 1))->symbol);
      if (!fits) continue;
      State joined{state.placed + 1, state.groups};
      joined.groups[g] |= k;
      made.push_back(std::move(joined));
    }
    // This choice is always possible, so the list of states cannot run empty before a full
    // grouping is found.
    State alone{state.placed + 1, state.groups};
    alone.groups.push_back(k);
    made.push_back(std::move(alone));
    for (State& child : made) {
      const std::size_t key = child.key(count);
      // Inserting before equal keys also means that, when several groups fit, the last of them is
      // tried first.
      auto place = std::find_if(states.begin(), states.end(),
                                [&](const State& other) { return other.key(count) >= key; });
      states.insert(place, std::move(child));
    }
  }
}

// Climbs the parents; a block counts as nested in itself.
bool DataFlow::nested_in(std::size_t block, std::size_t outer) const {
  for (;;) {
    if (block == outer) return true;
    const std::size_t parent = blocks_[block].parent;
    if (parent == block) return false;
    block = parent;
  }
}

void DataFlow::share_variable_slot(std::uint32_t group) {
  std::vector<const Tracked*> members;
  for (const Tracked& entry : tracked_)
    if ((group & entry.bit) != 0) members.push_back(&entry);
  const Tracked* representative = members.front();
  // The shallowest member owns the slot, as its block must enclose the others. Among equal depths
  // the earliest in the table, and so the most used, stays the owner.
  for (const Tracked* member : members)
    if (blocks_[member->block].depth < blocks_[representative->block].depth) representative = member;
  const unsigned depth = blocks_[representative->block].depth;
  if (depth != 0) {
    // Two of one nested depth may lie in sibling blocks that reuse the
    // same frame bytes: no sharing then. Members outside the
    // representative's block leave the group.
    std::vector<const Tracked*> kept;
    for (const Tracked* member : members) {
      if (member != representative && blocks_[member->block].depth == depth) return;
      if (nested_in(member->block, representative->block)) kept.push_back(member);
    }
    // The owner is always kept, so fewer than two means that nobody is left to share with.
    if (kept.size() < 2) return;
    members = std::move(kept);
  }
  Symbol* owner = representative->symbol;
  for (const Tracked* member : members) {
    if (member == representative) continue;
    member->symbol->storage = StorageClass::shared_slot;
    member->symbol->representative = owner;
    // The owner now stands for the accesses of the others, so their use counts are added to its
    // own.
    owner->add_uses(member->symbol->use_count);
  }
}

}  // namespace parser
