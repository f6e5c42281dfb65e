/*
 * Builds one function's code in two linked forms: a single growing text string, and node lists
 * hanging off a doubly linked list of blocks. Text goes into the string first, is closed with a
 * terminator, and only then gets a node that remembers where it starts. Nodes go in at the current
 * link, which moves along behind them, so a caller picks a block with make_block_current and then
 * appends. Because everything is held by index or text position, reset_function_code must run
 * before a new function starts.
 */
#include "codegen/function/code_buffer.h"

#include "codegen/function/frame_bits.h"
#include "codegen/generator.h"
#include "codegen/output/formatter.h"

namespace codegen {

namespace {

LabelBlock& block_of(Generator& g, BlockId id) { return g.code.blocks[static_cast<std::size_t>(id)]; }
CodeNode& node_of(Generator& g, NodeId id) { return g.code.nodes[static_cast<std::size_t>(id)]; }

// Yields the field that holds the link, so inserting at a head and behind a node is the same work.
// The link must not be none, whose id of -1 is no index. The reference dies when the nodes or
// blocks array grows.
NodeId& slot_of(Generator& g, Link link) {
  if (link.kind == Link::Kind::block_head) return block_of(g, link.id).first;
  return node_of(g, link.id).next;
}

void unlink_block(FunctionCode& code, BlockId id) {
  LabelBlock& b = code.blocks[static_cast<std::size_t>(id)];
  if (b.prev != NO_BLOCK) code.blocks[static_cast<std::size_t>(b.prev)].next = b.next;
  else code.first_block = b.next;
  if (b.next != NO_BLOCK) code.blocks[static_cast<std::size_t>(b.next)].prev = b.prev;
  else code.last_block = b.prev;
  b.next = b.prev = NO_BLOCK;
}

// The block must be out of the list already, or its old neighbours would still point at it. In an
// empty list it becomes both first and last.
void link_block_last(FunctionCode& code, BlockId id) {
  LabelBlock& b = code.blocks[static_cast<std::size_t>(id)];
  b.prev = code.last_block;
  b.next = NO_BLOCK;
  if (code.last_block != NO_BLOCK) code.blocks[static_cast<std::size_t>(code.last_block)].next = id;
  else code.first_block = id;
  code.last_block = id;
}

}  // namespace

void reset_function_code(Generator& g) {
  FunctionCode& code = g.code;
  // One filler byte gives the text a size of 1, which agrees with the fragment start set next.
  code.buffer.text.assign(1, '\0');
  code.buffer.fragment_start = 1;
  code.buffer.line_records = false;
  code.nodes.clear();
  code.blocks.clear();
  code.by_label.clear();
  code.first_block = code.last_block = code.entry = NO_BLOCK;
  code.current = Link::none();
  code.end_line = 0;
  code.epilogue_size = 0;
  code.epilogue.clear();
  code.debug_name.clear();
  code.case_table = {};
  code.local_offset = 0;
}

void append_code_text(Generator& g, std::string_view text) {
  CodeBuffer& b = g.code.buffer;
  b.text.append(text);
  // With 10 bytes of text, appending 5 moves the start from 10 to 15. While line records are
  // written it stays at 10, so the pending records can be found later.
  if (!b.line_records) b.fragment_start = code_end(g);
}

std::string_view code_text_at(Generator& g, std::uint32_t position) {
  const std::string& text = g.code.buffer.text;
  if (position == 0 || position >= text.size()) internal_error(g, "CHREAD");
  return std::string_view(text).substr(position);
}

std::uint32_t code_end(const Generator& g) { return static_cast<std::uint32_t>(g.code.buffer.text.size()); }

// Only text is taken back. A node made since then would keep a position in text that is gone or
// rewritten.
void truncate_code_text(Generator& g, std::uint32_t end, std::uint32_t fragment_start) {
  CodeBuffer& b = g.code.buffer;
  // Position 0 is never text; an end past the text is a position of another
  // buffer and would grow it with garbage.
  if (end == 0 || end > b.text.size() || fragment_start == 0 || fragment_start > end) internal_error(g, "CHREAD");
  b.text.resize(end);
  b.fragment_start = fragment_start;
}

NodeId new_code_node(Generator& g, std::uint16_t kind, BlockId target, std::uint32_t size) {
  FunctionCode& code = g.code;
  auto id = static_cast<NodeId>(code.nodes.size());
  code.nodes.emplace_back();
  set_code_node(g, id, kind, target, size);
  CodeNode& node = node_of(g, id);
  node.line = kind == NODE_RETURN ? g.run.line : 0;
  node.end_line = code.end_line;
  bool takes_text = kind == NODE_RETURN || kind == NODE_SWITCH_LONG || is_branch_kind(kind);
  CodeBuffer& b = code.buffer;
  if (g.run.debug_level != 0 && takes_text && b.fragment_start < code_end(g)) {
    // Line records written since the last fragment print with this node.
    node.code_position = b.fragment_start;
    bool saved = b.line_records;
    // With the flag off, appending the terminator moves the fragment start past the records, so
    // the next node can't take them again. Records at 40 to 59 give this node position 40, the
    // terminator goes to 60 and the start becomes 61.
    b.line_records = false;
    append_code_text(g, std::string(1, FRAGMENT_END));
    b.line_records = saved;
  }
  return id;
}

// Leaves the link, lines and text position alone, so a node already in a list can change kind in
// place.
void set_code_node(Generator& g, NodeId id, std::uint16_t kind, BlockId target, std::uint32_t size) {
  CodeNode& node = node_of(g, id);
  node.kind = kind;
  node.target = target;
  node.size = size;
}

Link link_node(Generator& g, Link link, NodeId id) {
  NodeId& slot = slot_of(g, link);
  // The old successor has to be saved before the slot is overwritten, or the rest of the list
  // would be lost.
  node_of(g, id).next = slot;
  slot = id;
  return Link::after(id);
}

NodeId append_code_node(Generator& g, std::uint16_t kind, BlockId target, std::uint32_t size) {
  // Made before link_node takes a reference into the node array, since adding a node can move that
  // array.
  NodeId id = new_code_node(g, kind, target, size);
  g.code.current = link_node(g, g.code.current, id);
  return id;
}

namespace {

NodeId close_code_fragment(Generator& g, std::uint32_t position, std::uint32_t size) {
  append_code_text(g, std::string(1, FRAGMENT_END));
  NodeId node = append_code_node(g, NODE_CODE, NO_BLOCK, size);
  node_of(g, node).code_position = position;
  return node;
}

}  // namespace

// Text given whole (in-line assembly, switch tables) is the user's or fixed:
// only selected code gets its frame bit instructions replaced.
NodeId append_code_fragment(Generator& g, std::string_view text, std::uint32_t size) {
  // Read before the append, which normally moves the fragment start past the new text.
  std::uint32_t position = g.code.buffer.fragment_start;
  append_code_text(g, text);
  return close_code_fragment(g, position, size);
}

NodeId end_code_fragment(Generator& g, std::uint32_t position, std::uint32_t size) {
  std::string& text = g.code.buffer.text;
  // If nothing was written, the fragment is just its terminator, and a node is still appended.
  if (position < text.size()) {
    std::string replaced = replace_frame_bit_instructions(std::string_view(text).substr(position));
    text.replace(position, std::string::npos, replaced);
    // The replacement may change the length, so the start is set again from the new end.
    if (!g.code.buffer.line_records) g.code.buffer.fragment_start = code_end(g);
  }
  return close_code_fragment(g, position, size);
}

void append_jump(Generator& g, BlockId block) {
  append_code_node(g, KIND_JUMP_LONG, block, LONG_JUMP_SIZE);
  // append_code_node does not count references, and a label with none is not printed, so the jump
  // would name a label that isn't there.
  ++block_of(g, block).refs;
}

BlockId find_label_block(Generator& g, std::uint16_t label) {
  FunctionCode& code = g.code;
  // The index stored is the one the new block gets just below. For a known label emplace changes
  // nothing and the existing block is returned. Adding a block can move the array, so don't hold a
  // LabelBlock reference across this call.
  auto [it, made] = code.by_label.emplace(label, static_cast<BlockId>(code.blocks.size()));
  if (!made) return it->second;
  code.blocks.emplace_back();
  LabelBlock& b = code.blocks.back();
  b.label = label;
  b.flags = BLOCK_PLACEHOLDER;
  link_block_last(code, it->second);
  return it->second;
}

BlockId new_label_block(Generator& g) { return find_label_block(g, new_label(g)); }

// The block keeps its index, so nodes that target it stay right.
void move_label_block_last(Generator& g, BlockId block) {
  block_of(g, block).flags &= static_cast<std::uint16_t>(~BLOCK_PLACEHOLDER);
  unlink_block(g.code, block);
  link_block_last(g.code, block);
}

void make_block_current(Generator& g, BlockId block) {
  // An empty block leaves the link at its head, otherwise the walk ends behind the last node.
  Link link = Link::head_of(block);
  for (NodeId n = block_of(g, block).first; n != NO_NODE; n = node_of(g, n).next) link = Link::after(n);
  g.code.current = link;
}

void attach_line_info(Generator& g, NodeId id) {
  if (!g.options.listing) return;
  FunctionCode& code = g.code;
  CodeNode& node = node_of(g, id);
  node.line = g.run.line;
  node.end_line = code.end_line;
  const DeclarationState& d = g.declarations;
  // The zero byte keeps directory "a" with file "bc" apart from "ab" with "c".
  std::string key = d.directory + '\0' + d.file_name;
  // Both lists grow together, so one index serves for the file and its directory.
  auto [it, made] = code.file_index.emplace(key, static_cast<std::int32_t>(code.files.size()));
  if (made) {
    code.files.push_back(d.file_name);
    code.directories.push_back(d.directory);
  }
  node.file = it->second;
}

}  // namespace codegen
