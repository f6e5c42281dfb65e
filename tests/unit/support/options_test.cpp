/*
 * Most tests here feed an argument list to run(), which parses it against the option table of a
 * Vars, captures stderr and turns a FatalError into a status. Each test then compares the
 * variables the table points at, the leftover operands, the status and the exact error text.
 * Parsing stores through those pointers, so every run gets a fresh Vars. The last three tests call
 * the tool name, number and banner helpers directly.
 */
#include <gtest/gtest.h>

#include "support/fatal.h"
#include "support/options.h"

namespace {

using support::OptionEntry;
using support::PathList;
using support::TextOption;

constexpr support::ToolInfo TOOL{"Test Tool", "V9.9", "1 Jan 2011"};

// The table holds addresses of these members, so a Vars has to outlive the parse and stay where it
// is. The list has room for three entries, which the overflow and slot tests rely on.
struct Vars {
  int l = 0, x = 0, lx = 0, m = 0, md = 0, p = 0, pb = 0, w = 0, c = 0;
  TextOption o, e;
  PathList i{3};
  // Order matters, because the first entry that fits wins: "lx", "md" and "pb" must stand before
  // "l", "m#" and "p". After the name, # takes a number, * a text, ? one character and *> a list
  // entry. A leading + replaces the usual minus, and < keeps the entry out of the usage text.
  std::vector<OptionEntry> table() {
    return {{"lx   long", &lx}, {"l    list", &l},       {"md   deps", &md}, {"m#   model", &m},
            {"pb   pack", &pb}, {"p    protos", &p},     {"o*   output", &o}, {"+e*  errors", &e},
            {"w#   warn", &w},  {"c?   char", &c},       {"i*>  include", &i}, {"<x   hidden", &x}};
  }
};

struct Outcome {
  std::vector<std::string> operands;
  int status = -1;   // -1: returned normally
  std::string err;
};

// A null word selects configuration mode, in which parsing stops at an unknown option instead of
// failing.
Outcome run(Vars& vars, std::vector<std::string> args, const char* word = "file") {
  support::set_tool_name("/usr/bin/TESTER.EXE");
  auto table = vars.table();
  Outcome result;
  // The capture is ended after the try block, so it is closed on the FatalError path too. In that
  // case the operands stay empty.
  testing::internal::CaptureStderr();
  try {
    result.operands = support::parse_options("tester", args, TOOL, word, table);
  } catch (const support::FatalError& error) {
    result.status = error.status;
  }
  result.err = testing::internal::GetCapturedStderr();
  return result;
}

TEST(ParseOptions, ChunksShareOneArgumentAndLongerEntriesComeFirst) {
  Vars v;
  // In "-mdm7" the entry "md" takes two letters and "m#" then reads 7. Were "m#" listed first, it
  // would be handed "dm7" as its number.
  Outcome r = run(v, {"-lxl", "-px", "-pb", "-mdm7", "a.c"});
  ASSERT_EQ(r.status, -1) << r.err;
  EXPECT_EQ(v.lx, 1);   // "lx" listed before "l" takes both letters
  EXPECT_EQ(v.l, 1);
  EXPECT_EQ(v.p, 1);    // -px is -p then -x: "pb" fails on the x
  EXPECT_EQ(v.x, 1);    // hidden entries still match
  EXPECT_EQ(v.pb, 1);
  EXPECT_EQ(v.md, 1);
  EXPECT_EQ(v.m, 7);
  EXPECT_EQ(r.operands, std::vector<std::string>{"a.c"});
}

TEST(ParseOptions, TextAndNumberValues) {
  struct Case {
    std::vector<std::string> args;
    // An option that was not given (nullopt) differs from one given with empty text.
    TextOption o;
    int m;
    std::vector<std::string> operands;
  };
  const Case cases[] = {
      {{"-oout.o", "a"}, "out.o", 0, {"a"}},
      {{"-o", "-x", "a"}, "-x", 0, {"a"}},        // the next argument whatever it begins with
      {{"-o"}, "", 0, {}},                          // last argument: empty text
      {{"-m"}, std::nullopt, 0, {}},                // last argument: number 0
      {{"-m", "0x1F"}, std::nullopt, 31, {}},
      {{"-m017"}, std::nullopt, 15, {}},
      {{"-m09"}, std::nullopt, 9, {}},              // decimal digits are taken in base 8
      {{"-m-12"}, std::nullopt, -12, {}},
      {{"--", "-l"}, std::nullopt, 0, {"-l"}},
      {{"-l", "-", "b"}, std::nullopt, 0, {"-", "b"}},
  };
  for (const Case& c : cases) {
    Vars v;
    Outcome r = run(v, c.args);
    ASSERT_EQ(r.status, -1) << r.err;
    EXPECT_EQ(v.o, c.o) << c.args[0];
    EXPECT_EQ(v.m, c.m) << c.args[0];
    EXPECT_EQ(r.operands, c.operands) << c.args[0];
  }
}

TEST(ParseOptions, CharacterValue) {
  Vars v;
  // The character option takes just the A, so parsing goes on in the same argument and l is still
  // seen.
  ASSERT_EQ(run(v, {"-cAl"}).status, -1);
  EXPECT_EQ(v.c, 'A');
  EXPECT_EQ(v.l, 1);
  Vars w;
  ASSERT_EQ(run(w, {"-c"}).status, -1);
  EXPECT_EQ(w.c, 0);
}

TEST(ParseOptions, Failures) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // A number must use up the rest of its argument, so "3x" fails. In "-lq" the l is accepted and
  // only q is reported, with the sign of its argument. The fourth -i exceeds the three slots.
  // Asking for the version also ends with status 1.
  const Case cases[] = {
      {{"-w3x"}, "invalid number: 3x\n"},
      {{"-lq"}, "tester: unknown option -q\n"},
      {{"+q"}, "tester: unknown option +q\n"},
      {{"-i1", "-i2", "-i3", "-i4"}, "argument list overflow\n"},
      {{"-vers"}, "VARNOK Software Test Tool V9.9 - 1 Jan 2011 - Win32\n"},
  };
  for (const Case& c : cases) {
    Vars v;
    Outcome r = run(v, c.args);
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
  }
}

TEST(ParseOptions, UsageTextByteForByte) {
  Vars v;
  Outcome r = run(v, {"-helpme"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "VARNOK Software Test Tool V9.9\nusage: tester [options] file\n"
            "    -lx   long\n    -l    list\n    -md   deps\n    -m#   model\n    -pb   pack\n"
            "    -p    protos\n    -o*   output\n    +e*  errors\n    -w#   warn\n    -c?   char\n"
            "    -i*>  include\n");
  Vars none;
  EXPECT_EQ(run(none, {}).status, 1);   // no argument at all
  Vars opts;
  Outcome only = run(opts, {"-l"});        // options and no operand return
  EXPECT_EQ(only.status, -1);
  EXPECT_TRUE(only.operands.empty());
}

TEST(ParseOptions, ListSlotsKeepCommandLineOrder) {
  Vars v;
  // Attached and separate values fill the same list, here using all three slots.
  ASSERT_EQ(run(v, {"-ia", "-i", "b", "-ic"}).status, -1);
  EXPECT_EQ(v.i.entries(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(v.i.free_slots(), 0u);
}

TEST(ParseOptions, ConfigurationModeStopsQuietly) {
  Vars v;
  // "-lq" comes back whole, although its l is a known option, and the known "-l" after it is
  // returned unparsed.
  Outcome r = run(v, {"-l", "-iinc", "-lq", "-l", "file"}, nullptr);
  ASSERT_EQ(r.status, -1);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.operands, (std::vector<std::string>{"-lq", "-l", "file"}));
  EXPECT_EQ(v.i.entries(), std::vector<std::string>{"inc"});
  Vars none;
  EXPECT_EQ(run(none, {}, nullptr).status, -1);   // no usage in configuration mode
}

TEST(ToolName, LowerCaseBaseNameUpToFirstDotAtMostEight) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\TOOLS\\CP8.EXE", "cp8"},
      {"/opt/bin/ca8", "ca8"},
      {"dir\\sub/Mixed.Name.exe", "mixed"},
      {"averyLONGtoolname", "averylon"},
  };
  for (auto [path, name] : cases) {
    support::set_tool_name(path);
    EXPECT_EQ(support::tool_name(), name);
  }
}

TEST(ParseNumber, BasesAndStopPosition) {
  struct Case {
    const char* text;
    int base;
    std::int32_t value;
    std::size_t end;
  };
  // Base 1 lets the prefix decide: 0x means 16, a leading 0 means 8, otherwise 10. Thus "017" is
  // 1*8+7 = 15. The end position counts skipped blanks and the sign, so "  -10" ends at 5.
  // 4294967297 is 2^32 + 1 and leaves 1.
  const Case cases[] = {
      {"123", 1, 123, 3},    {"0x1f", 1, 31, 4},     {"0X1F", 16, 31, 4},  {"1f", 16, 31, 2},
      {"017", 1, 15, 3},     {"08", 1, 8, 2},        {"  -10", 1, -10, 5}, {"+7z", 1, 7, 2},
      {"12g", 16, 0x12, 2},  {"zz", 36, 35 * 36 + 35, 2},
      {"4294967297", 10, 1, 10},   // wraps in 32 bits
      {"", 1, 0, 0},
  };
  for (const Case& c : cases) {
    // The odd start value shows that the result is written even for empty text, which gives 0.
    std::int32_t value = -99;
    EXPECT_EQ(support::parse_number(c.text, value, c.base), c.end) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(Banner, BlankOnlyWhenTheTextLacksOne) {
  EXPECT_EQ(support::banner_text({"STM8 C Parser", "V4.9.10", ""}), "VARNOK Software STM8 C Parser V4.9.10");
  EXPECT_EQ(support::banner_text({" Lead", "V1", ""}), "VARNOK Software Lead V1");
  EXPECT_EQ(support::banner_text({"", "V1", ""}), "VARNOK Software V1");
}

}  // namespace
