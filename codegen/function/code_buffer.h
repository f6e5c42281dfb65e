// A function's code before it is written: the text buffer that every
// statement's code goes into, and the flow graph of labelled blocks, each a
// list of code nodes (text fragments, jumps, conditional branches, returns,
// switch dispatches). When the function is complete its jumps are threaded
// (jump_threading.h), its frame is made (frame.h), and its blocks are laid
// out and printed (branch_layout.h).
//
// Text in the buffer is formatter notation (output/formatter.h) without
// arguments; every fragment ends with a backquote, where printing stops.
// Position 0 of the buffer is never text, so a node's position 0 means none.
//
// Nodes and blocks live in per-function arrays and refer to each other by
// index; they are all dropped when the next function begins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codegen/function/branch_kinds.h"
#include "codegen/function/switch_code.h"

namespace codegen {

class Generator;

using NodeId = std::int32_t;
using BlockId = std::int32_t;
inline constexpr NodeId NO_NODE = -1;
inline constexpr BlockId NO_BLOCK = -1;

struct CodeNode {
  NodeId next = NO_NODE;
  std::uint32_t size = 0;            // bytes of machine code the node stands for
  std::uint16_t kind = NODE_CODE;
  std::uint16_t line = 0;            // source lines for the listing
  std::uint16_t end_line = 0;
  std::int32_t file = -1;            // interned source file for the listing, -1 none
  std::uint16_t switch_label = 0;    // NODE_SWITCH_LONG: the value table's label
  BlockId target = NO_BLOCK;         // branch target, merge label of a return, placed block
  std::uint32_t code_position = 0;   // where the node's text begins, 0 for none
};

// Block flags.
inline constexpr std::uint16_t BLOCK_MARKED = 0x1;       // an entry point: function entry, case label, loop test
inline constexpr std::uint16_t BLOCK_VISITED = 0x2;
inline constexpr std::uint16_t BLOCK_PLACED = 0x4;       // pulled in behind a jump, or reached by a branch
inline constexpr std::uint16_t BLOCK_REACHABLE = 0x8;    // laid out and printed
inline constexpr std::uint16_t BLOCK_PLACEHOLDER = 0x20; // referred to before its label was defined

struct LabelBlock {
  BlockId next = NO_BLOCK;  // the function's list, in the order labels were defined
  BlockId prev = NO_BLOCK;
  NodeId first = NO_NODE;
  std::uint32_t address = 0;  // layout address; 0 until laid out
  std::uint16_t label = 0;
  std::uint16_t refs = 0;     // the label is printed only when above 0
  std::uint16_t flags = 0;
  std::uint16_t line = 0;     // for the label comment of -v
};

// Where the next node goes: the head of a block's list or the link of a node.
struct Link {
  enum class Kind : std::uint8_t { none, block_head, node_next };
  Kind kind = Kind::none;
  std::int32_t id = -1;

  static Link none() { return {}; }
  static Link head_of(BlockId block) { return {Kind::block_head, block}; }
  static Link after(NodeId node) { return {Kind::node_next, node}; }
  bool is_none() const { return kind == Kind::none; }
};

struct CodeBuffer {
  std::string text;                    // text[0] is no text
  std::uint32_t fragment_start = 1;    // follows the end except while line records are written
  bool line_records = false;
};

struct FunctionCode {
  CodeBuffer buffer;
  std::vector<CodeNode> nodes;
  std::vector<LabelBlock> blocks;
  std::unordered_map<std::uint16_t, BlockId> by_label;
  BlockId first_block = NO_BLOCK;
  BlockId last_block = NO_BLOCK;
  BlockId entry = NO_BLOCK;
  Link current;                    // none while code is unreachable
  std::uint16_t end_line = 0;      // of the last position record
  std::uint32_t epilogue_size = 0; // estimate of the epilogue's bytes, for the layout
  std::string epilogue;            // formatter text written before every return
  // Formatter text of the function's source file, "~" and its name, as the
  // debug records of the function name it.
  std::string debug_name;
  CaseTableHeader case_table;      // the case table waiting for its dispatch
  std::int32_t local_offset = 0;   // the lowest local offset given: where temp_offset returns
  // The label that "$L" in in-line assembly names: kept across functions.
  std::uint16_t asm_local_label = 0;
  // Source files named by nodes, kept for the whole run.
  std::vector<std::string> files;
  std::vector<std::string> directories;
  std::unordered_map<std::string, std::int32_t> file_index;
};

// Drops the previous function's text, nodes and blocks.
void reset_function_code(Generator& g);

// Appends text at the end of the buffer. Unless line records are being
// written, the fragment start follows.
void append_code_text(Generator& g, std::string_view text);
// The buffer from a node's position on (printing stops at the backquote
// that ends the fragment); a position beyond the text is "CHREAD".
std::string_view code_text_at(Generator& g, std::uint32_t position);
// The write position: the end of the text.
std::uint32_t code_end(const Generator& g);
// Discards every text written after end (a write position taken before) and
// puts the fragment start back where it was then: how a failed attempt of
// instruction selection takes its code back.
void truncate_code_text(Generator& g, std::uint32_t end, std::uint32_t fragment_start);

// A new node, not linked yet. A return takes the current line. With debug
// information, a jump or return made while line records are pending since
// the fragment start takes them as its text.
NodeId new_code_node(Generator& g, std::uint16_t kind, BlockId target, std::uint32_t size);
void set_code_node(Generator& g, NodeId node, std::uint16_t kind, BlockId target, std::uint32_t size);
// Links node in at link (before whatever followed there) and returns the
// link behind it.
Link link_node(Generator& g, Link link, NodeId node);
// A new node linked in at the current place; the current place moves behind
// it. The caller makes sure code is reachable.
NodeId append_code_node(Generator& g, std::uint16_t kind, BlockId target, std::uint32_t size);
// A text fragment (text and the backquote that ends it) at the current
// place, with line records pending since the fragment start in front.
NodeId append_code_fragment(Generator& g, std::string_view text, std::uint32_t size);
// Ends the fragment whose text was written from position on (code written
// piece by piece) and appends its node at the current place. Bit
// instructions on stack slots in it are replaced first (frame_bits.h).
NodeId end_code_fragment(Generator& g, std::uint32_t position, std::uint32_t size);
// A long jump to block appended at the current place, counting a reference.
void append_jump(Generator& g, BlockId block);

// The block of a label, made at the end of the list as a placeholder when
// it does not exist yet.
BlockId find_label_block(Generator& g, std::uint16_t label);
// A block under a new label number of the generator's own.
BlockId new_label_block(Generator& g);
// Clears the placeholder mark and moves the block to the end of the list, so
// that blocks stand in the order their labels were defined.
void move_label_block_last(Generator& g, BlockId block);
// Makes the end of a block's list the current place.
void make_block_current(Generator& g, BlockId block);

// With -l, the node gets the current line, end line and source file.
void attach_line_info(Generator& g, NodeId node);

}  // namespace codegen
