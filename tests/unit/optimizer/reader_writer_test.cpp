/*
 * Checks the way of text through the optimizer: LineReader cuts the input into lines,
 * read_function_chunk gathers them into one function at a time, and write_chunk appends the result
 * to a string. Counters and section state live in the Optimizer and outlast a chunk, so several
 * tests read chunk after chunk with the same object. A separate pass, collect_page_zero_names,
 * takes the whole input and gathers names.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "optimizer/optimizer.h"
#include "support/options.h"

namespace optimizer {
namespace {

// Renders each node as mnemonic, bar, text. Labels, text lines and bare calls leave the part
// before the bar empty, so "|nop" and "nop|" tell a text line from an instruction.
std::vector<std::string> chunk_texts(const Optimizer& optimizer) {
  std::vector<std::string> texts;
  for (const LineNode* line = optimizer.chunk.head(); line != nullptr; line = line->next)
    texts.push_back(std::string(line->is_instruction() && !line->is_bare_call() ? line->mnemonic() : "") + "|" +
                    line->text);
  return texts;
}

// Follows the chain that links the labels of the function, which is separate from the list of
// lines.
std::vector<std::string> chain_names(const Optimizer& optimizer) {
  std::vector<std::string> names;
  for (const LineNode* label = optimizer.chunk.first_label(); label != nullptr; label = label->chain_next)
    names.emplace_back(label->label_name());
  return names;
}

// Both line ends are removed, an empty line is still a line, and a last line without an end is
// returned too.
TEST(LineReader, LineEndsAndLongLines) {
  std::string long_line(70000, 'a');   // longer than any read block
  LineReader reader("one\r\ntwo\n\n" + long_line + "\nlast without end");
  std::vector<std::string> lines;
  for (std::string line; reader.next(line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "one");
  EXPECT_EQ(lines[1], "two");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], long_line);
  EXPECT_EQ(lines[4], "last without end");
  std::string rest;
  EXPECT_FALSE(reader.next(rest));
}

TEST(LineReader, RefillsFromAFile) {
  // The first line ends with "\r" as the last byte of a read block and "\n"
  // as the first of the next one; the second line spans several blocks.
  const std::size_t block = 64 * 1024;
  // One byte short of a block, so the "\r" lands on its last byte. A reader that looks for the
  // pair inside one block would leave the "\r" in the line.
  std::string first(block - 1, 'x');
  std::string second(3 * block + 17, 'y');
  std::string path = testing::TempDir() + "co8_line_reader_refill.s";
  {
    // Binary mode, so that no line end is translated and the bytes stay at their planned places.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::string text = first + "\r\n" + second + "\n\tend";
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  LineReader reader(file);
  std::string line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, first);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, second);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "\tend");
  EXPECT_FALSE(reader.next(line));
  // The test opened the handle and closes it after the last read.
  std::fclose(file);
  std::remove(path.c_str());
}

// FL: opens and closes a function, and VL: marks the line before it to be kept. Neither becomes a
// node.
TEST(ReadFunctionChunk, MarkersSplitTheInputIntoFunctions) {
  Optimizer optimizer;
  LineReader input(
      "\tswitch\t.text\n"
      "_f:\n"
      "\tld\ta,#1\n"     // before the marker: kept as it is
      "FL:\n"
      "\tld\ta,#2\n"
      "VL:\n"
      "L2:\n"
      "\tjra\tL2\n"
      "FL:\n"
      "_g:\n"
      "FL:\n"
      "L4:\tnop\n"
      "FL:\n"
      "\tend");
  // The count is of input lines read, markers included: nine lines give six nodes here.
  ASSERT_EQ(optimizer.read_function_chunk(input), 9u);
  EXPECT_EQ(chunk_texts(optimizer),
            (std::vector<std::string>{"|\tswitch\t.text", "|_f:", "ld|a,#1", "ld|a,#2", "|L2:", "jra|L2"}));
  const LineNode* prefix_load = optimizer.chunk.head()->next->next;
  const LineNode* marked = prefix_load->next;
  EXPECT_TRUE(prefix_load->keep());
  EXPECT_TRUE(marked->keep());                 // the line before VL:
  EXPECT_FALSE(marked->next->next->keep());    // the branch
  EXPECT_EQ(chain_names(optimizer), (std::vector<std::string>{"L2"}));   // _f: lies outside the function

  // Four lines read but three nodes, as "L4:\tnop" becomes a label and an instruction while two
  // markers vanish.
  ASSERT_EQ(optimizer.read_function_chunk(input), 4u);
  EXPECT_EQ(chunk_texts(optimizer), (std::vector<std::string>{"|_g:", "|L4:", "nop|"}));
  const LineNode* split = optimizer.chunk.head()->next;
  // The label split off a longer line is marked to be kept; the instruction behind it is open to
  // the rules.
  EXPECT_EQ(split->flags, LINE_LABEL | LINE_KEEP);
  EXPECT_FALSE(split->next->keep());
  EXPECT_EQ(chain_names(optimizer), (std::vector<std::string>{"L4"}));

  // The lines after the last function. "\tend" is the file's third text line
  // ("L4:\tnop" was the second): the optimizer's header line follows it.
  ASSERT_EQ(optimizer.read_function_chunk(input), 1u);
  EXPECT_EQ(chunk_texts(optimizer), (std::vector<std::string>{"|\tend", "|; Optimizer V4.3.5 - 15 Feb 2011"}));
  EXPECT_TRUE(chain_names(optimizer).empty());
  // Zero means the input is used up, which is what ends a caller's loop.
  EXPECT_EQ(optimizer.read_function_chunk(input), 0u);
}

// An instruction behind a label is split off, while an equ stays on the line of its name. The
// leading blank on the L9 line does not prevent the split.
TEST(ReadFunctionChunk, LabelDefinitionsWithMoreText) {
  Optimizer optimizer;
  LineReader input("L5:\tld\ta,b ; x\n_x:\tequ\t5\n L7 :  NOP\n L9:\tnop\n");
  optimizer.read_function_chunk(input);
  // " L7 :  NOP" is the file's third text line: it stays whole, and the
  // optimizer's header line follows it.
  EXPECT_EQ(chunk_texts(optimizer),
            (std::vector<std::string>{"|L5:", "ld|a,b", "|_x:\tequ\t5", "| L7 :  NOP",
                                      "|; Optimizer V4.3.5 - 15 Feb 2011", "|L9:", "nop|"}));
  const LineNode* equ = optimizer.chunk.head()->next->next;
  // LINE_LABEL_DEFINITION is gone: the parser sets it, and the reader clears it once it has
  // decided not to split.
  EXPECT_EQ(equ->flags, LINE_TEXT);
  EXPECT_EQ(equ->next->flags, LINE_TEXT);
  EXPECT_EQ(optimizer.chunk.head()->flags, LINE_LABEL | LINE_KEEP);
  EXPECT_TRUE(optimizer.chunk.head()->next->keep());   // outside a function
}

TEST(ReadFunctionChunk, HeaderLineFollowsTheThirdTextLineOfTheFile) {
  Optimizer optimizer;
  LineReader input("; one\nFL:\n\tnop\n; two\n\tnop\nFL:\n; three\n; four\n");
  optimizer.read_function_chunk(input);
  // Only two text lines so far; the instructions between them do not count. The count goes on into
  // the next chunk.
  EXPECT_EQ(chunk_texts(optimizer), (std::vector<std::string>{"|; one", "nop|", "|; two", "nop|"}));
  optimizer.read_function_chunk(input);
  EXPECT_EQ(chunk_texts(optimizer),
            (std::vector<std::string>{"|; three", "|; Optimizer V4.3.5 - 15 Feb 2011", "|; four"}));

  Optimizer short_input;
  LineReader two_lines("; one\n; two\n");
  short_input.read_function_chunk(two_lines);
  EXPECT_EQ(chunk_texts(short_input), (std::vector<std::string>{"|; one", "|; two"}));
}

// A label belongs to the section in force. Sections with names of their own count by their kind,
// so .zp, declared as .ubsct, makes _z2 a page zero name. An equate counts from its value: 255 is
// in, 256 and -1 are out.
TEST(PageZeroNames, CollectedFromDeclarationsSectionsAndEquates) {
  Optimizer optimizer;
  LineReader input(
      "\txref.b\t_ext\n"
      "\tswitch\t.bsct\n"
      "_buf:\n"
      "\tswitch\t.text\n"
      "_code:\n"
      "\tbsct\n"
      "_b2:\n"
      ".zp:\tsection\t.ubsct\n"
      "_z1:\n"
      ".data:\tsection\t.data\n"
      "_d:\n"
      "\tswitch\t.zp\n"
      "_z2:\n"
      "\tswitch\t.data\n"
      "_k:\tequ\t255\n"
      "_m:\tequ\t256\n"
      "_n:\tequ\t-1\n");
  optimizer.collect_page_zero_names(input);
  for (const char* name : {"_ext", "_buf", "_b2", "_z1", "_z2", "_k"})
    EXPECT_TRUE(optimizer.page_zero_names.contains(name)) << name;
  for (const char* name : {"_code", "_d", "_m", "_n"}) EXPECT_FALSE(optimizer.page_zero_names.contains(name)) << name;
}

// The normal order of work: read one function, optimize it, append it to the output, until a read
// returns zero.
std::string run_through(Optimizer& optimizer, const std::string& text) {
  LineReader input(text);
  std::string out;
  while (optimizer.read_function_chunk(input) > 0) {
    optimizer.optimize_chunk();
    optimizer.write_chunk(out);
  }
  return out;
}

// Only ".info" lines without an operand are counted. The new block, a bare ".info" and the
// optimizer's own entry, goes in before the second of them, followed by one line for each option
// in use.
TEST(WriteChunk, InfoBlockBeforeTheSecondInfoLine) {
  support::set_tool_name("co8");
  const std::string input =
      "; C Compiler\n; Parser\n; Generator\n"
      "\t.info\t\"cp8 V4.9.10:\"\n\t.info\n\t.info\t\"cg8 V4.3.6:\"\n\t.info\n\tend\n";
  const std::string before = "; C Compiler\n; Parser\n; Generator\n; Optimizer V4.3.5 - 15 Feb 2011\n"
                             "\t.info\t\"cp8 V4.9.10:\"\n\t.info\n\t.info\t\"cg8 V4.3.6:\"\n"
                             "\t.info\n\t.info\t\"co8 V4.3.5:\"\n";
  const std::string after = "\t.info\n\tend\n";
  struct Case {
    int comments;
    const char* disable;
    int factor;
    const char* lines;
  } cases[] = {
      {0, nullptr, 0, ""},
      {1, nullptr, 0, "\t.info\t\" -c\"\n"},
      {0, "b1l0", 0, "\t.info\t\" -d b1l0\"\n"},
      {1, "x", 5, "\t.info\t\" -c\"\n\t.info\t\" -d x\"\n\t.info\t\" -f 5\"\n"},
  };
  for (const Case& c : cases) {
    Optimizer optimizer;
    optimizer.options.keep_comments = c.comments;
    // A row without a disable string leaves the option as a new Optimizer has it.
    if (c.disable != nullptr) optimizer.options.disable = c.disable;
    optimizer.options.factor_minimum = c.factor;
    EXPECT_EQ(run_through(optimizer, input), before + c.lines + after);
  }

  // A text with a single "\t.info" line gets no block.
  Optimizer single;
  EXPECT_EQ(run_through(single, "\t.info\n\tend\n"), "\t.info\n\tend\n");
}

}  // namespace
}  // namespace optimizer
