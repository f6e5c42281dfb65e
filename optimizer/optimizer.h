// The assembly optimizer co8: reads the code generator's assembly text one
// function at a time, rewrites it and writes assembly text for the assembler.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "optimizer/factorize.h"
#include "optimizer/line.h"
#include "optimizer/line_reader.h"
#include "optimizer/rules/rules.h"
#include "support/options.h"

namespace optimizer {

struct Options {
  int keep_comments = 0;          // -c: deleted instructions stay as comments
  support::TextOption disable;    // -d: rules switched off
  int factor_minimum = 0;         // -f: least profit of code factorization; 0 is off
  support::TextOption output;     // -o: output file, else standard output
  int statistics = 0;             // -v: counters on standard error
};

// Writes the tool name, ": ", the message, the argument and a line end to
// standard error (empty pieces left out) and ends the run with status 1.
[[noreturn]] void fatal_error(std::string_view message, std::string_view argument = {});

// The run state of co8.
class Optimizer {
 public:
  Options options;

  // --- Reading -----------------------------------------------------------
  // Page-zero pass over the whole input: fills page_zero_names.
  void collect_page_zero_names(LineReader& input);
  // Reads the next chunk: the lines up to a function's closing marker (or to
  // the end of the input) into `chunk` and its label chain. Returns the
  // number of input lines read, 0 at the end of the input.
  std::size_t read_function_chunk(LineReader& input);
  // Makes a line from text: its kind, row, masks and canonical text. The line
  // is not linked into the list. Rules make every new line this way.
  LineNode* parse_line(std::string_view text);

  // --- Rewriting (run on every chunk in this order) ----------------------
  void optimize_chunk();         // label references, hints and the rules
  void schedule_index_loads();   // scheduling pass
  void factorize_chunk();        // code factorization (with -f)

  // --- Line editing ------------------------------------------------------
  // Ties every label of the chain to the lines that name it, deletes labels
  // that nothing names, and ends the run on a conditional branch to a label
  // that the function part lacks.
  void build_label_references();
  // Removes a line, keeping the label records right. Returns the line that
  // followed it, or the one before it when it was the last (with -c and an
  // instruction: the line itself, now a comment).
  LineNode* delete_line(LineNode* line);
  // A label that lost its last reference is deleted; with LINE_KEEP it leaves
  // the chain and stays as a text line instead.
  void drop_unreferenced_label(LineNode* label);
  // A branch or hint leaves the references of the label it links to.
  void forget_reference(LineNode* line);
  // Links line after `after` (at the head when null); returns line.
  LineNode* insert_line_after(LineNode* after, LineNode* line);
  // Moves line after `after` (at the head when null); returns the line that
  // followed it before the move, or the one before it when it was the last.
  LineNode* move_line_after(LineNode* line, LineNode* after);

  // --- Label references --------------------------------------------------
  // Merges labels that follow each other (text lines between them allowed):
  // the later label's references turn to the earlier one, which stays.
  // Labels with LINE_KEEP are left alone.
  void merge_adjacent_labels();
  // Records a branch that a rule made: the label of the chain named by the
  // branch's last operand gets it as a reference, and the branch links to
  // it. Nothing happens when the chain has no such label.
  void add_label_reference(LineNode* branch);
  // Makes a label "LC%03d:" (counted over the whole run) right before
  // `before` and links it into the chain after the nearest chain label
  // before it. Its record is empty, with room for `room` references.
  LineNode* insert_new_label(LineNode* before, std::size_t room = 0);
  // Points a branch at another label: its last operand becomes the label's
  // name, it leaves its old label's references (which may delete that label,
  // as delete_line does) and joins the new one's.
  void retarget_branch(LineNode* branch, LineNode* label);
  // The label of the chain that an in-line "jrt" text line jumps to, or null
  // (not such a line, or a target outside the function part).
  LineNode* hand_jump_target(const LineNode& line) const;
  // Re-makes a line from text: the new line is parsed, linked after `old`
  // and recorded as a reference when it branches to a label; then `old` is
  // deleted. Returns the new line. Counts nothing.
  LineNode* remake_line(LineNode* old, std::string_view text);

  // --- Flow walks ----------------------------------------------------------
  // Modes of next_in_flow.
  static constexpr unsigned FLOW_STOP_AT_LABEL = 0x1;     // a label reached gives none
  static constexpr unsigned FLOW_NOT_OWN_JUMP = 0x4000;   // the line's own jump is not followed
  static constexpr unsigned FLOW_RETURN_LABEL = 0x8000;   // a label reached is the result

  // Marks a label for a walk (LINE_MARK_PATH, LINE_MARK_DEAD or a rule's
  // own mark, LINE_MARK_RULE) and remembers it, so that the marks can be
  // cleared without going through every label.
  void mark_label(LineNode* label, std::uint16_t mark);
  // Clears those marks from every label that carries them.
  void clear_label_marks(std::uint16_t marks);
  // Clears the path marks and turns the path guard off.
  void reset_path_walk();
  // Clears every walk mark, empties the pending paths and turns the path
  // guard off: the driver does this before each rule attempt.
  void reset_walk_state();
  // The instruction from which control reaches `line`, or null (see the
  // walk in flow.cpp). With `follow`, the other predecessors of a label
  // passed are queued as pending paths.
  LineNode* previous_in_flow(LineNode* line, bool follow);
  // The next instruction that control goes to from `line`, or null.
  LineNode* next_in_flow(LineNode* line, unsigned mode);
  // Queues the references of a label as pending paths (a label already
  // marked for this walk answers true at once); for any other line, takes
  // it out of the pending paths. Answers false when the label's references
  // do not all fit, or cannot be walked back from, or the line was not
  // pending.
  bool push_label_predecessors(LineNode* line);
  // With `reset`: clears the path marks, empties the pending paths and
  // gives null. Otherwise takes the pending path in the lowest slot (null
  // when there is none).
  LineNode* pop_pending_path(bool reset);
  // Whether every bit of `mask` is written before it is read on every path
  // that starts at `line` (the line itself included). The first clears the
  // marks of earlier dead-register walks, the second goes on with them.
  bool registers_dead_after(LineNode* line, std::uint32_t mask);
  bool registers_dead_walk(LineNode* line, std::uint32_t mask);
  // Deletes `line` and the instructions before it in flow, as long as each
  // only writes registers and flags that nobody reads afterwards. Counts a
  // destruction for each.
  void delete_dead_predecessors(LineNode* line);

  // --- Driver, hints and scheduling --------------------------------------
  enum class LatePhase { off, requested, on };
  // Answers whether the late phase is on; while it is not, asks for it. A
  // late rule calls this where its pattern is found and goes no further
  // when the answer is false.
  bool late_phase_or_request();
  // Gives the hints to the calls and returns they name, then deletes them;
  // rewrites long-pointer operands indexed by Y that the assembler cannot take.
  void apply_hints();
  // "([p.w],y)" with a pointer p outside page zero: the line is rewritten to
  // index with X, inside a pair of "exgw x,y" inserted around it.
  void fix_long_pointer_y_index(LineNode* line);

  // --- Writing -----------------------------------------------------------
  // Appends the chunk's lines in canonical form to out and empties the chunk;
  // the info block goes before the second line "\t.info" of the run.
  void write_chunk(std::string& out);
  static std::string format_line(const LineNode& line);
  void write_info_block(std::string& out) const;

  // --- Rule switches (-d) ------------------------------------------------
  // Each letter followed by a digit 0 to 7 switches off the rule with that
  // identifier ("b1l0" switches off B1 and L0); other characters are passed over.
  void parse_disable_option(std::string_view text);
  // Whether the rule with identifier letter+digit ("B6", "t1") is switched off.
  bool rule_disabled(std::string_view identifier) const;

  // --- State of the run --------------------------------------------------
  Chunk chunk;
  // The rules the driver tries; tests may hand in their own.
  const RuleSet* rules = &STANDARD_RULES;
  LatePhase late_phase = LatePhase::off;   // of the chunk being optimized
  // Names in page zero: declared with "xref.b", defined in a page-zero
  // section, or equated to an address below 256.
  std::unordered_set<std::string> page_zero_names;
  std::int32_t ofst_value = 0;   // the number of the last "OFST:\tset\t" line
  bool scross_far = true;        // the section-crossing state of the text read
  int destructions = 0;          // instructions deleted by the rules
  int modifications = 0;         // instructions rewritten by the rules
  int labels_made = 0;           // "LC%03d:" labels, counted over the whole file
  std::string_view rule_id;      // identifier of the rule being applied, "" outside rules
  std::array<std::uint8_t, 26> rule_disable_table{};   // bit d of a letter's byte: rule letter+d is off
  FactorRecords factor_records;   // code factorization's records, kept for the run

 private:
  // Puts a freshly parsed line at the tail and sorts it into the chunk.
  // Returns true when the line closed the function part.
  bool take_line(LineNode* line, bool& in_function);
  // A text line that begins with a label definition: when a mnemonic follows
  // the ":", the label and the instruction become two lines and the
  // instruction is returned; else null.
  LineNode* split_label_line(LineNode* line, bool in_function);

  // The label phase and the instruction phase of the driver; each answers
  // whether a rule changed the chunk.
  bool run_label_phase();
  bool run_instruction_phase();
  // Tries one rule on a line; answers whether it changed the chunk.
  bool try_rule(const Rule& rule, RuleCall& call);
  // Scheduling: whether a line may take part in a move, and whether two
  // neighbouring instructions may change places.
  bool schedulable(const LineNode* line) const;
  bool may_swap(const LineNode* earlier, const LineNode* later);

  std::size_t changes_left_ = 0;   // rule applications the chunk may still take

 public:
  // Walk state besides the marks (which the chunk keeps): the path guard and
  // the pending paths of a backward walk over all paths.
  bool path_guard = false;   // backward walks stop at a label met twice
  static constexpr std::size_t PENDING_SLOTS = 16;
  std::array<LineNode*, PENDING_SLOTS> pending_paths{};
  std::uint16_t pending_mask = 0;   // bit k: slot k is taken

 private:
  int header_countdown_ = 3;   // text lines until the optimizer's header line
  int info_lines_written_ = 0;
};

// co8's main: options, input, the chunk loop, statistics. Returns the exit status.
int optimizer_main(Optimizer& optimizer, std::span<const std::string> arguments);

}  // namespace optimizer
