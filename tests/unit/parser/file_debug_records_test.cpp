/*
 * Checks which debug records emit_file_debug_record writes for a source file, and in what order. A
 * writer that turns each call into a line of text stands in for real output, and the tests compare
 * its log as a whole. The fixture feeds scratch files to a SourceInput; passing a function asks
 * for its entry, while the on_file_end hook passes null to close the file. The hook has to be set
 * before read_all(), because the file ends are reached there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/diagnostics.h"
#include "parser/debug_info/file_debug_records.h"
#include "parser/records/records.h"
#include "parser/source_input.h"
#include "scratch.h"

namespace {

// Records the calls as text.
class LoggingWriter : public parser::FileDebugWriter {
 public:
  // Steps by two before returning, so the first file to take labels gets 3 and 5.
  std::uint16_t new_label() override { return next_label_ += 2; }
  void write_file_record(std::string_view file_name, std::uint16_t first, std::uint16_t second) override {
    log.push_back("file " + std::string(file_name) + " " + std::to_string(first) + " " + std::to_string(second));
  }
  void write_function_entry(std::string_view file_name, parser::SourceFile&,
                            const parser::DebugFunction& function) override {
    log.push_back("function " + std::string(file_name) + " " + std::to_string(function.declaration_line));
  }
  void write_scope_record(parser::SourceFile& file) override {
    log.push_back("scope " + file.name + " " + std::to_string(file.debug_first) + " " +
                  std::to_string(file.debug_second) + " " + std::to_string(file.lines));
  }

  std::vector<std::string> log;

 private:
  std::uint16_t next_label_ = 1;
};

class FileDebugRecordsTest : public testing::Test {
 protected:
  void open(const std::string& name, const std::string& text) {
    input_.enter_file(parser::InputStream::open(scratch_.write(name, text)), name);
  }
  void read_all() {
    while (input_.read_logical_line(false)) {
    }
  }

  parser_test::Scratch scratch_;
  parser::Diagnostics diagnostics_;
  // Built from diagnostics_, so it must stay declared after it.
  parser::SourceInput input_{diagnostics_};
  LoggingWriter writer_;
  // Stand for function records; only the lines are looked at.
  parser::DebugFunction f_{nullptr, nullptr, 1};
  parser::DebugFunction g_{nullptr, nullptr, 2};
  parser::Symbol symbol_{};
};

TEST_F(FileDebugRecordsTest, FileRecordBeforeItsFirstFunctionAndScopeAtItsEnd) {
  input_.on_file_end = [&](parser::SourceFile&) { emit_file_debug_record(input_, writer_, false, nullptr); };
  open("m.c", "a\nb\n");
  emit_file_debug_record(input_, writer_, false, &f_);
  emit_file_debug_record(input_, writer_, false, &g_);
  read_all();
  EXPECT_EQ(writer_.log, (std::vector<std::string>{"file m.c 3 5", "function m.c 1", "function m.c 2", "scope m.c 3 5 2"}));
  // The scope line above still shows 3 and 5, so the labels are cleared only after that record is
  // written.
  EXPECT_EQ(input_.current_file()->debug_first, 0);
}

TEST_F(FileDebugRecordsTest, DataOnlyWritesNoFunctionEntries) {
  open("m.c", "a\n");
  // With the data-only flag set, f_ still triggers the file record but gets no entry of its own.
  emit_file_debug_record(input_, writer_, true, &f_);
  EXPECT_EQ(writer_.log, (std::vector<std::string>{"file m.c 3 5"}));
}

TEST_F(FileDebugRecordsTest, FileEndWritesOnlyWhatIsNeeded) {
  input_.on_file_end = [&](parser::SourceFile&) { emit_file_debug_record(input_, writer_, false, nullptr); };
  open("m.c", "a\n");
  open("empty.h", "x\n");
  // Entered last, so it is the current file that receives the symbol below.
  open("data.h", "y\n");
  // A symbol declared in data.h, chained as the records do.
  input_.current_file()->symbols = &symbol_;
  read_all();
  // empty.h and m.c had neither functions nor symbols.
  EXPECT_EQ(writer_.log, (std::vector<std::string>{"file data.h 3 5", "scope data.h 3 5 1"}));
}

}  // namespace
