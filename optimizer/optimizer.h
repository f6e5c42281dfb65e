// The assembly optimizer co8: reads the code generator's assembly text one
// function at a time, rewrites it and writes assembly text for the assembler.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "optimizer/line.h"
#include "optimizer/line_reader.h"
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
  // Links line after `after` (at the head when null); returns line.
  LineNode* insert_line_after(LineNode* after, LineNode* line);
  // Moves line after `after` (at the head when null); returns the line that
  // followed it before the move, or the one before it when it was the last.
  LineNode* move_line_after(LineNode* line, LineNode* after);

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

 private:
  // Puts a freshly parsed line at the tail and sorts it into the chunk.
  // Returns true when the line closed the function part.
  bool take_line(LineNode* line, bool& in_function);
  // A text line that begins with a label definition: when a mnemonic follows
  // the ":", the label and the instruction become two lines and the
  // instruction is returned; else null.
  LineNode* split_label_line(LineNode* line, bool in_function);

  int header_countdown_ = 3;   // text lines until the optimizer's header line
  int info_lines_written_ = 0;
};

// co8's main: options, input, the chunk loop, statistics. Returns the exit status.
int optimizer_main(Optimizer& optimizer, std::span<const std::string> arguments);

}  // namespace optimizer
