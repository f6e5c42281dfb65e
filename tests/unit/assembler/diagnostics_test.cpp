// The error latch, the message forms and where messages go.
#include "assembler_fixture.h"
#include "scratch.h"

namespace assembler_test {
namespace {

// Keeps what the assembler sends to a listing so that a test can compare it. The message arrives
// as a view and is copied into a string.
class Listing : public ListingSink {
 public:
  void code_byte(std::uint8_t byte) override { bytes.push_back(byte); }
  void error_line(std::string_view message) override { errors.emplace_back(message); }
  std::vector<std::uint8_t> bytes;
  std::vector<std::string> errors;
};

class DiagnosticsTest : public AssemblerTest {
 protected:
  DiagnosticsTest() {
    path_ = scratch_path(".err");
    a.diagnostics.output().open(path_);
    a.position = {a.file_names.intern("a.s"), 12};
  }
  ~DiagnosticsTest() override { std::remove(path_.c_str()); }
  // The stream is flushed first, as buffered text would be absent from the file. Each call returns
  // everything written so far, so expected texts accumulate within a test.
  std::string messages() {
    std::fflush(a.diagnostics.output().stream());
    return read_file(path_);
  }
  std::string path_;
};

// The second error finds the latch taken and is lost. The second flush finds it empty, so it
// neither prints nor counts.
TEST_F(DiagnosticsTest, OnlyTheFirstErrorOfALineIsReported) {
  record_line_error(a, AsmError::SyntaxError);
  record_line_error(a, AsmError::ZeroDivide);
  flush_line_error(a);
  flush_line_error(a);
  EXPECT_EQ(messages(), "#error ca8 a.s:12\tsyntax error\n");
  EXPECT_EQ(a.diagnostics.error_count(), 1);
}

// In pass 0 an ordinary error leaves the latch empty, while a forced one is latched and printed as
// in later passes.
TEST_F(DiagnosticsTest, FirstPassLatchesOnlyForcedErrors) {
  a.pass = 0;
  record_line_error(a, AsmError::SyntaxError);
  EXPECT_FALSE(a.diagnostics.has_latched());
  force_line_error(a, AsmError::UnknownInstruction, "lda");
  flush_line_error(a);
  EXPECT_EQ(messages(), "#error ca8 a.s:12\tunknown instruction lda\n");
}

// Clearing the position yields "command_line:0" in place of a file and line. All three messages
// count as errors, whichever form or route they take.
TEST_F(DiagnosticsTest, MessageForms) {
  a.options.gnu_messages = 1;
  record_line_error(a, AsmError::MultiplyDefined, "x");
  flush_line_error(a);
  // Lines printed directly keep the classic form under -ge too.
  report_error_at(a, "b.s", 4, "too many sections");
  a.options.gnu_messages = 0;
  a.position = {};
  record_line_error(a, "relocatable expression not allowed");
  flush_line_error(a);
  EXPECT_EQ(messages(),
            "a.s:12:1: symbol x multiply defined\n"
            "#error ca8 b.s:4\ttoo many sections\n"
            "#error ca8 command_line:0\trelocatable expression not allowed\n");
  EXPECT_EQ(a.diagnostics.error_count(), 3);
}

// Percent signs that come from the source must reach the output unchanged, whether they are the
// whole message or the argument of one. Only the marker in the message's own pattern is replaced.
TEST_F(DiagnosticsTest, SourceTextIsNeverAFormat) {
  record_line_error_text(a, "value %s%n%d 100%");
  flush_line_error(a);
  record_line_error(a, AsmError::BadSymbolName, "%s%n");
  flush_line_error(a);
  EXPECT_EQ(messages(), "#error ca8 a.s:12\tvalue %s%n%d 100%\n#error ca8 a.s:12\tbad symbol name: %s%n\n");
  EXPECT_EQ(expand_message("fail %s", "42"), "fail 42");
  EXPECT_EQ(expand_message("path too long: %.*s...", "dir"), "path too long: dir...");
}

// With another_pass set the error is neither printed nor counted, and nothing stays latched for
// the next line.
TEST_F(DiagnosticsTest, ErrorsOfARepeatedPassAreDropped) {
  a.another_pass = true;
  record_line_error(a, AsmError::SyntaxError);
  flush_line_error(a);
  EXPECT_FALSE(a.diagnostics.has_latched());
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(a.diagnostics.error_count(), 0);
}

TEST_F(DiagnosticsTest, AMessageLineIsPrintedOncePerOperandButCountedEachTime) {
  for (int pass = 0; pass < 3; ++pass) {
    force_line_error(a, AsmError::UnknownInstruction, "lda");
    flush_line_error(a);
  }
  a.position.line = 13;
  force_line_error(a, AsmError::UnknownInstruction, "lda");
  flush_line_error(a);
  EXPECT_EQ(messages(), "#error ca8 a.s:12\tunknown instruction lda\n#error ca8 a.s:13\tunknown instruction lda\n");
  EXPECT_EQ(a.diagnostics.error_count(), 4);
  a.diagnostics.begin_operand();
  EXPECT_EQ(a.diagnostics.error_count(), 0);
  force_line_error(a, AsmError::UnknownInstruction, "lda");
  flush_line_error(a);
  EXPECT_EQ(a.diagnostics.error_count(), 1);
}

// The byte emitted in pass 1 reaches the listing and the one from pass 0 does not. The listing
// gets the bare message, while the error file gets it with tool name and position.
TEST_F(DiagnosticsTest, TheListingGetsErrorsAndCodeBytes) {
  Listing listing;
  a.listing = &listing;
  emit_byte(a, 0x9D);
  record_line_error(a, AsmError::ValueTooLarge);
  flush_line_error(a);
  a.pass = 0;
  emit_byte(a, 0x81);
  EXPECT_EQ(listing.bytes, (std::vector<std::uint8_t>{0x9D}));
  EXPECT_EQ(listing.errors, (std::vector<std::string>{"value too large"}));
  EXPECT_EQ(messages(), "#error ca8 a.s:12\tvalue too large\n");
}

TEST_F(DiagnosticsTest, FileLevelPrefixGoesToStandardError) {
  testing::internal::CaptureStderr();
  print_file_error_prefix(a, "x.s");
  a.options.gnu_messages = 1;
  print_file_error_prefix(a, "y.s");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "#error ca8 x.s:0 y.s:1 ");
}

}  // namespace
}  // namespace assembler_test
