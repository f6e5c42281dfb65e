#include "codegen/function/switch_code.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen/function/code_buffer.h"
#include "codegen/generator.h"
#include "codegen/output/external_lists.h"
#include "codegen/output/formatter.h"
#include "codegen/output/sections.h"
#include "codegen/reader/declarations.h"
#include "include/ir_format.h"

namespace codegen {

namespace {

using ir::Tag;

// The instructions of a dispatch on a selector of one width, with their
// size estimates in bytes.
struct SelectorForm {
  std::int64_t modulus;               // differences are reduced to this width
  std::string_view decrement;         // by 1
  std::string_view increment;         // by 1 (a difference of -1)
  std::string_view test;              // a difference of 0
  std::string_view subtract;          // followed by the difference
  std::uint32_t subtract_size;
  std::string_view range_check;       // followed by the run's length
  bool range_check_always;            // else only for runs shorter than the modulus
  std::string_view table_jump;        // followed by the table label, then ",x); jp (x);"
  std::string_view routine;           // the far form's table routine
};

constexpr SelectorForm BYTE_SELECTOR{256,   " dec a;",  " inc a;",  " tnz a;",  " sub a,#", 2,
                                     " cp a,#", false, " clrw x; ld xl,a; sllw x; ldw x,(", "jctab"};
constexpr SelectorForm WORD_SELECTOR{65536, " decw x;", " incw x;", " tnzw x;", " subw x,#", 3,
                                     " cpw x,#", true, " sllw x; ldw x,(", "jstab"};

// Size estimates of the dispatch code.
constexpr std::uint32_t STEP_SIZE = 1;           // dec, inc, tnz
constexpr std::uint32_t BYTE_RANGE_CHECK_SIZE = 4;
constexpr std::uint32_t BYTE_LONG_RANGE_CHECK_SIZE = 7;
constexpr std::uint16_t BYTE_SHORT_RUN = 62;     // runs above this get the larger estimate
constexpr std::uint32_t WORD_RANGE_CHECK_SIZE = 5;
constexpr std::uint32_t TABLE_JUMP_SIZE = 6;
constexpr std::uint32_t TABLE_CALL_SIZE = 3 + 1;
constexpr std::uint32_t TABLE_ENTRY_SIZE = 2;

constexpr int tag_byte(Tag tag) { return ir::byte_of(tag); }

// The next tag of a case table, which must be one of the two given.
int expect_tag(Generator& g, Tag a, Tag b) {
  int tag = get_ir_byte(g);
  if (tag < 0) internal_error(g, "EOF");
  if (tag != tag_byte(a) && tag != tag_byte(b)) internal_error(g, "BAD INPUT");
  return tag;
}

std::string number(std::int64_t value) { return std::to_string(value); }

struct CaseRun {
  std::int32_t first = 0;
  std::vector<std::uint16_t> labels;
};

struct CasePair {
  std::int32_t value = 0;
  std::uint16_t label = 0;
};

CaseRun read_case_run(Generator& g) {
  ir::ByteReader& in = g.input->reader();
  CaseRun run;
  std::uint16_t n = in.u16();
  run.first = in.i32();
  run.labels.reserve(n);
  for (std::uint16_t i = 0; i < n; ++i) run.labels.push_back(in.u16());
  return run;
}

std::vector<CasePair> read_case_list(Generator& g) {
  ir::ByteReader& in = g.input->reader();
  std::uint16_t n = in.u16();
  std::vector<CasePair> pairs;
  pairs.reserve(n);
  for (std::uint16_t i = 0; i < n; ++i) {
    std::int32_t value = in.i32();
    pairs.push_back({value, in.u16()});
  }
  return pairs;
}

class Dispatch {
 public:
  Dispatch(Generator& g, const SelectorForm& form, BlockId default_block)
      : g_(g), form_(form), default_block_(default_block) {}

  // Reads the runs, the list and the closing tag, appending the dispatch at
  // the current place.
  void run() {
    int tag = expect_tag(g_, Tag::IR_CASE_RUN, Tag::IR_CASE_LIST);
    std::string text;
    std::uint32_t size = 0;
    for (; tag == tag_byte(Tag::IR_CASE_RUN); tag = expect_tag(g_, Tag::IR_CASE_RUN, Tag::IR_CASE_LIST))
      dense_run(read_case_run(g_), text, size);
    if (!text.empty()) append_fragment(text, size);
    for (const CasePair& pair : read_case_list(g_)) compare(pair);
    expect_tag(g_, Tag::IR_CASE_END, Tag::IR_CASE_END);
    if (!made_table_) block(default_block_).flags &= static_cast<std::uint16_t>(~BLOCK_MARKED);
  }

 private:
  LabelBlock& block(BlockId id) { return g_.code.blocks[static_cast<std::size_t>(id)]; }

  // The difference to subtract, reduced to the selector's width.
  std::int64_t difference(std::int32_t value) {
    std::int64_t d = static_cast<std::int64_t>(value) - previous_;
    if (d < -form_.modulus / 2) d += form_.modulus;
    previous_ = value;
    return d;
  }

  void append_fragment(const std::string& text, std::uint32_t size) { append_code_fragment(g_, text, size); }

  // A run of consecutive values: the range check, then a jump through a
  // table of the run's labels (the default where a value has no case).
  void dense_run(const CaseRun& run, std::string& text, std::uint32_t& size) {
    auto n = static_cast<std::uint16_t>(run.labels.size());
    std::int64_t d = difference(run.first);
    if (d == 1) {
      text += form_.decrement;
      size += STEP_SIZE;
    } else if (d != 0) {
      text += std::string(form_.subtract) + number(d) + ";";
      size += form_.subtract_size;
    }
    std::uint16_t end = 0;
    if (form_.range_check_always || n < form_.modulus) {
      end = new_label(g_);
      text += std::string(form_.range_check) + number(n) + "; jruge " + label_text(end) + ";";
      if (form_.range_check_always) size += WORD_RANGE_CHECK_SIZE;
      else size += n > BYTE_SHORT_RUN ? BYTE_LONG_RANGE_CHECK_SIZE : BYTE_RANGE_CHECK_SIZE;
    }
    std::uint16_t table = new_label(g_);
    std::string table_name = label_text(table);
    const Options& o = g_.options;
    if (!o.far_library || o.no_cross) {
      text += std::string(form_.table_jump) + table_name + ",x); jp (x);";
      size += TABLE_JUMP_SIZE;
      // The table itself goes to the constant section now.
      switch_section(g_, SECTION_CONST);
      asm_printf(g_, "%p:;", {table_name});
      for (std::uint16_t label : run.labels) asm_printf(g_, " dc.w %n;", {label});
      g_.function.gen_flags |= GEN_CONST_CASE_TABLE;
    } else {
      // The table routine finds the table behind its call and takes each
      // entry as an offset from the table's start.
      text += routine_call_text(g_, form_.routine) + ";" + table_name + ":;";
      if (!o.no_optimizer) text += "VL:;";
      for (std::uint16_t label : run.labels) text += " dc.w " + label_text(label) + "-" + table_name + ";";
      size += TABLE_CALL_SIZE + TABLE_ENTRY_SIZE * n;
      g_.function.gen_flags |= GEN_C_X | GEN_C_X_EXTENSION;
    }
    for (std::uint16_t label : run.labels) ++block(find_label_block(g_, label)).refs;
    if (end != 0) text += label_text(end) + ":;";
    made_table_ = true;
  }

  // One case of the list: subtract, then branch when the rest is 0.
  void compare(const CasePair& pair) {
    std::int64_t d = difference(pair.value);
    if (d == 1) append_fragment(std::string(form_.decrement), STEP_SIZE);
    else if (d == -1 || d == form_.modulus - 1) append_fragment(std::string(form_.increment), STEP_SIZE);
    else if (d == 0) append_fragment(std::string(form_.test), STEP_SIZE);
    else append_fragment(std::string(form_.subtract) + number(d) + ";", form_.subtract_size);
    BlockId target = find_label_block(g_, pair.label);
    append_code_node(g_, KIND_JREQ_LONG, target, LONG_BRANCH_SIZE);
    // The branch now reaches the case: a case whose only reference was its
    // own gives up its entry mark, since the branch stands for it.
    LabelBlock& b = block(target);
    if (b.refs == 1) {
      b.flags ^= BLOCK_MARKED;
      if ((b.flags & BLOCK_MARKED) != 0) ++b.refs;
    } else {
      ++b.refs;
    }
  }

  Generator& g_;
  const SelectorForm& form_;
  BlockId default_block_;
  std::int64_t previous_ = 0;
  bool made_table_ = false;
};

// The records of a table whose dispatch cannot be reached: read and dropped.
void skip_case_table(Generator& g) {
  int tag = expect_tag(g, Tag::IR_CASE_RUN, Tag::IR_CASE_LIST);
  for (; tag == tag_byte(Tag::IR_CASE_RUN); tag = expect_tag(g, Tag::IR_CASE_RUN, Tag::IR_CASE_LIST))
    read_case_run(g);
  read_case_list(g);
  expect_tag(g, Tag::IR_CASE_END, Tag::IR_CASE_END);
}

// A table of 4-byte values: the number of cases, each value and its label,
// and the default label, for jltab to search. The number written is that of
// the pairs that follow, whatever the header says, so that the search never
// runs past the table.
int write_long_case_table(Generator& g, const CaseTableHeader& header) {
  expect_tag(g, Tag::IR_CASE_LIST, Tag::IR_CASE_LIST);
  std::vector<CasePair> pairs = read_case_list(g);
  int end = expect_tag(g, Tag::IR_CASE_END, Tag::IR_CASE_END);
  if (g.function.skip_depth != 0) return end;
  switch_section(g, SECTION_CONST);
  asm_printf(g, "%n:;", {header.table_label});
  asm_printf(g, " dc.w %u;", {pairs.size()});
  for (const CasePair& pair : pairs) asm_printf(g, " dc.l %l; dc.w %n;", {pair.value, pair.label});
  asm_printf(g, " dc.w %n;", {header.default_label});
  g.function.gen_flags |= GEN_CONST_CASE_TABLE;
  return end;
}

}  // namespace

int read_switch_table(Generator& g) {
  ir::ByteReader& in = g.input->reader();
  in.u8();
  CaseTableHeader header;
  header.table_label = in.u16();
  header.default_label = in.u16();
  header.cases = in.u16();
  header.value_size = in.u16();
  if (header.value_size >= 4) return write_long_case_table(g, header);
  g.code.case_table = header;
  return CASE_TABLE_PENDING;
}

void gen_switch_dispatch(Generator& g) {
  const CaseTableHeader header = g.code.case_table;
  if (g.function.skip_depth != 0) {
    skip_case_table(g);
    return;
  }
  FunctionCode& code = g.code;
  // Code that reaches the table's place goes around the dispatch.
  BlockId around = NO_BLOCK;
  if (!code.current.is_none()) {
    around = new_label_block(g);
    append_jump(g, around);
  }
  BlockId table = find_label_block(g, header.table_label);
  move_label_block_last(g, table);
  make_block_current(g, table);
  BlockId default_block = find_label_block(g, header.default_label);
  Dispatch(g, header.value_size == 1 ? BYTE_SELECTOR : WORD_SELECTOR, default_block).run();
  append_jump(g, default_block);
  if (around != NO_BLOCK) {
    move_label_block_last(g, around);
    make_block_current(g, around);
  } else {
    code.current = Link::none();
  }
}

}  // namespace codegen
