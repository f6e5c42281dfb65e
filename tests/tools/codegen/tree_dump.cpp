/*
 * Renders an expression tree as one line of text by a depth-first walk that appends to a single
 * string. dump_tree() starts a Dumper at depth 0 and returns what it gathered; the walk takes
 * operator names from a table here, types from type_text() and operands from where_text(). A
 * node's place and type come from its source Location alone, so a difference in the result
 * Location does not show.
 */
#include "tree_dump.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "codegen/output/formatter.h"

namespace cgtest {

using namespace codegen;

namespace {

struct OperatorName {
  std::uint8_t op;
  std::string_view name;
};

// Written again here from the format's tables, so that a wrong byte in the
// generator shows as a wrong name.
constexpr std::array<OperatorName, 49> OPERATOR_NAMES{{
    {0xDE, "add"},         {0xD8, "sub"},        {0xE2, "mul"},         {0x85, "div"},
    {0x99, "mod"},         {0x97, "shl"},        {0xA0, "shr"},         {0xC1, "and"},
    {0xA3, "xor"},         {0x9C, "or"},         {0x95, "lt"},          {0x90, "ge"},
    {0x8F, "gt"},          {0x96, "le"},         {0x94, "eq"},          {0x9B, "ne"},
    {0x82, "logand"},      {0x9D, "logor"},      {0x88, "assign"},      {0x8E, "add_assign"},
    {0x8B, "sub_assign"},  {0x91, "mul_assign"}, {0x87, "div_assign"},  {0x8C, "mod_assign"},
    {0x89, "shl_assign"},  {0x8A, "shr_assign"}, {0x86, "and_assign"},  {0x92, "xor_assign"},
    {0x8D, "or_assign"},   {0xAA, "postinc"},    {0xA7, "postdec"},     {0xA8, "comma"},
    {0x9F, "cond"},        {0x6C, "neg"},        {0x43, "compl"},       {0x5A, "not"},
    {0x6B, "deref"},       {0x64, "addr"},       {0x66, "cast"},        {0xA9, "call"},
    {0x69, "call_noargs"}, {0xA5, "arg"},        {0xB4, "asm"},         {0x71, "asm_noargs"},
    {0x72, "neg_self"},    {0x73, "compl_self"}, {0xA4, "struct_copy"}, {0xAE, "compare"},
    {0x00, "leaf"},
}};

// Indexed directly by type_code(), so the order must follow the numeric type codes, starting at 0
// for "none".
constexpr std::array<std::string_view, 16> TYPE_NAMES{"none", "char", "uchar",  "int",  "bits16", "uint",
                                                      "long", "bits32", "ulong", "float", "double", "ptr",
                                                      "fptr", "bits8",  "struct", "bit"};

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

std::string register_text(std::uint8_t reg) {
  switch (reg) {
    case REG_A: return "a";
    case REG_X: return "x";
    case REG_Y: return "y";
    case REG_C_LREG: return "c_lreg";
    case REG_X_EXT: return "xext";
    case REG_Y_EXT: return "yext";
    case REG_XA: return "xa";
    case REG_SP: return "sp";
    case REG_STACK_SLOT: return "slot";
    case REG_STRUCT_TEMP: return "stemp";
    default: return "r" + std::to_string(reg);
  }
}

// Builds the place from left to right: "_a" with indirection 1 and offset 4 gives "*_a+4", and
// offset -2 gives "*_a-2" because to_string() supplies the minus. With no name the offset is
// printed even when 0, so a plain zero constant reads "0". A negative indirection cannot be shown
// as stars and becomes a prefix such as "ind-1:".
std::string where_text(const Location& at) {
  std::string text(static_cast<std::size_t>(at.indirection > 0 ? at.indirection : 0), '*');
  if (at.indirection < 0) text += "ind" + std::to_string(at.indirection) + ":";
  std::string name = display_text(at.name);
  text += name;
  if (name.empty() || at.offset != 0) {
    if (!name.empty() && at.offset >= 0) text += "+";
    text += std::to_string(at.offset);
  }
  if (at.reg != REG_NONE) text += "@" + register_text(at.reg);
  return text;
}

class Dumper {
 public:
  // The empty node is recognised by its address, so the generator must be the one whose trees hold
  // the dumped node.
  Dumper(Generator& g, unsigned max_depth) : empty_(g.trees.empty_node()), max_depth_(max_depth) {}

  void node(const TreeNode* n, unsigned depth) {
    if (n == nullptr) {
      out_ += "null";
      return;
    }
    // The root has depth 0, so max_depth 1 shows the root and its children and puts "..." for each
    // grandchild.
    if (depth > max_depth_) {
      out_ += "...";
      return;
    }
    const Location& at = n->source;
    out_ += "(";
    if (n->is_leaf()) {
      out_ += type_text(at.type) + " " + where_text(at);
    } else {
      out_ += op_name(n->op) + " " + type_text(at.type) + " n" + std::to_string(need_count(n->need));
      marks(n->need);
      out_ += " ";
      node(n->left, depth + 1);
      // Only the empty node is left out; a null right operand still prints as "null", which keeps
      // the two apart.
      if (n->right != empty_) {
        out_ += " ";
        node(n->right, depth + 1);
      }
    }
    if (n->is_leaf()) marks(n->need);
    // These fields are printed for interior nodes too, and only when not zero, so a missing one
    // means 0.
    if (at.flags != 0) out_ += " fl=" + hex(at.flags);
    if (at.space != 0) out_ += " sp=" + hex(at.space);
    if (at.size != 0) out_ += " size=" + std::to_string(at.size);
    if (at.base != 0) out_ += " base=" + std::to_string(at.base);
    if (at.aux != 0) out_ += " aux=" + std::to_string(at.aux);
    // The extra node counts as one level deeper, like an operand, so the depth limit cuts it as
    // well.
    if (n->extra != nullptr) {
      out_ += " extra=";
      node(n->extra, depth + 1);
    }
    if (!n->asm_text.empty()) out_ += " asm=\"" + n->asm_text + "\"";
    out_ += ")";
  }

  std::string text() const { return out_; }

 private:
  static std::string op_name(std::uint8_t op) {
    for (const OperatorName& o : OPERATOR_NAMES)
      if (o.op == op) return std::string(o.name);
    // An operator missing from the table prints as its number, so the dump still succeeds.
    return hex(op);
  }
  void marks(std::uint16_t need) {
    if ((need & NODE_SPILL_STORE) != 0) out_ += " spill";
    // The count bits are masked out here: an interior node prints them after "n", and a leaf does
    // not show them.
    unsigned other = need & ~(NODE_SPILL_STORE | NEED_COUNT_MASK);
    if (other != 0) out_ += " " + hex(other);
  }

  const TreeNode* empty_;
  unsigned max_depth_;
  std::string out_;
};

}  // namespace

std::string type_text(TypeWord type) {
  std::string text(TYPE_NAMES[type_code(type)]);
  if (is_bitfield_type(type)) text += "(" + std::to_string(bit_offset(type)) + "," + std::to_string(bit_width(type)) + ")";
  return text;
}

std::string dump_tree(Generator& g, const TreeNode* node, unsigned max_depth) {
  Dumper dumper(g, max_depth);
  dumper.node(node, 0);
  return dumper.text();
}

}  // namespace cgtest
