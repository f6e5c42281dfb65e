/*
 * Turns command lines into settled parser options and checks what can be read back from them: the
 * bit word, the warning level, the lists and the words handed on as intermediate options. Most
 * tests go through settled(), which parses first and then settles, because implied options are
 * expected in the result. The rest check the usage text, the splitting of definitions, the name of
 * the include variable and the fatal error for a bad number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/options.h"
#include "support/fatal.h"
#include "support/options.h"

namespace {

// The options of a command line that ends with the source m.c.
parser::ParserOptions settled(std::vector<std::string> arguments) {
  support::set_tool_name("cp8");
  arguments.push_back("m.c");
  parser::ParserOptions options;
  parser::parse_parser_options(options, "cp8", arguments);
  parser::settle_options(options);
  return options;
}

TEST(ParserOptions, OptionBitsFollowTheOptionsInForce) {
  struct Case {
    std::vector<std::string> arguments;
    std::uint32_t bits;
  };
  // 67 is 0x43, so bit 0x40 is set with no option given. The -nb row is the one that takes a bit
  // away, leaving 3; the other options add to 67.
  const Case cases[] = {
      {{}, 67},
      {{"-u"}, 67 | 0x4},
      {{"-rb"}, 67 | 0x10},
      {{"-ne"}, 67 | 0x20},
      {{"-nb"}, 67 & ~0x40u},
      {{"-nc"}, 67 | 0x80 | 0x100},  // -nc implies -cp
      {{"-cp"}, 67 | 0x100},
      {{"-p"}, 67 | 0x200},
      {{"-ck"}, 67 | 0x200},               // -ck implies -p
      {{"-sa"}, 67 | 0x20 | 0x80 | 0x100},  // -sa implies -ne and -nc
  };
  for (const Case& c : cases) {
    std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
    EXPECT_EQ(parser::option_bits(settled(c.arguments)), c.bits) << shown;
  }
}

TEST(ParserOptions, ImpliedOptionsAndWarningLevel) {
  parser::ParserOptions md = settled({"-md"});
  EXPECT_TRUE(md.preprocess_only);
  for (const char* option : {"-xx", "-xd", "-x"}) {
    parser::ParserOptions o = settled({option});
    EXPECT_TRUE(o.debug && o.line_information) << option;
  }
  EXPECT_EQ(settled({}).warning_level, 0);
  EXPECT_EQ(settled({"-w3"}).warning_level, 3);
  EXPECT_EQ(settled({"-w8"}).warning_level, 0);  // only the three low bits count
  // 0xf is 15, and 15 & 7 leaves 7; hexadecimal digits are accepted as well as decimal ones.
  EXPECT_EQ(settled({"-w0xf"}).warning_level, 7);
  // -ck puts the level at -1 even though -w3 was given before it.
  EXPECT_EQ(settled({"-w3", "-ck"}).warning_level, -1);
}

TEST(ParserOptions, LongerOptionsMatchBeforeTheirPrefixes) {
  support::set_tool_name("cp8");
  // settle_options is not called here, so the flags are seen as parsing alone leaves them.
  parser::ParserOptions o;
  std::vector<std::string> operands = parser::parse_parser_options(
      o, "cp8", std::vector<std::string>{"-xdpx", "-pb", "-sa", "-s", "-m0x10", "-md", "-c99", "m.c", "n.c"});
  EXPECT_TRUE(o.debug_data_only && o.need_prototypes && o.debug);
  EXPECT_TRUE(o.pack_bit_variables && o.strict_ansi && o.keep_local_order && o.make_dependencies && o.c99);
  EXPECT_EQ(o.model, 0x10);
  EXPECT_EQ(operands, (std::vector<std::string>{"m.c", "n.c"}));

  // Values come both attached, as in "-da=1", and as the next argument, as in "-d" "b"; entries
  // keep the order of the command line.
  parser::ParserOptions lists = settled({"-da=1", "-d", "b", "-hx.h", "-i", "inc", "+e", "m.err", "-o", "-x"});
  EXPECT_EQ(lists.definitions.entries(), (std::vector<std::string>{"a=1", "b"}));
  EXPECT_EQ(lists.headers.entries(), (std::vector<std::string>{"x.h"}));
  EXPECT_EQ(lists.include_paths.entries(), (std::vector<std::string>{"inc"}));
  EXPECT_EQ(lists.error_file, "m.err");
  EXPECT_EQ(lists.output, "-x");  // "-o" takes the next argument whatever it is
  EXPECT_FALSE(lists.debug);
}

TEST(ParserOptions, UsageListsVisibleEntriesOnly) {
  support::set_tool_name("cp8");
  const std::string usage = parser::parser_usage_text();
  // Searching backwards from position 0 can match only at the start, so this checks how the text
  // begins.
  EXPECT_EQ(usage.rfind("VARNOK Software STM8 C Parser V4.9.10\nusage: cp8 [options] file\n    -ad   expand", 0), 0u);
  // The line ends on both sides make the match cover a whole line of the list.
  EXPECT_NE(usage.find("\n    +e*   error file name\n"), std::string::npos);
  EXPECT_NE(usage.find("\n    -x    output debug info\n"), std::string::npos);
  EXPECT_EQ(usage.find("-cr"), std::string::npos);
  EXPECT_EQ(usage.find("-ge"), std::string::npos);
}

TEST(ParserOptions, DefinitionTexts) {
  struct Case {
    const char* text;
    bool good;
    const char* name;
    const char* value;
  };
  // The first "=" ends the name, so "_a9=a b=c" keeps "a b=c" as its value. Without "=" the value
  // is 1, while "X=" gives an empty one.
  const Case cases[] = {
      {"X", true, "X", "1"},        {"X=2", true, "X", "2"},     {"X=", true, "X", ""},
      {"_a9=a b=c", true, "_a9", "a b=c"}, {"X-1", false, "", ""}, {"=1", false, "", ""},
      {"", false, "", ""},          {"X Y", false, "", ""},
  };
  for (const Case& c : cases) {
    auto definition = parser::split_definition(c.text);
    // ASSERT stops the test here, since the lines below read the optional.
    ASSERT_EQ(definition.has_value(), c.good) << c.text;
    if (!c.good) continue;
    EXPECT_EQ(definition->name, c.name) << c.text;
    EXPECT_EQ(definition->value, c.value) << c.text;
  }
}

TEST(ParserOptions, IncludeVariableNamedAfterTheTool) {
  // The leading "cp" gives way to "KZ" and the rest is put in capitals: "cpstm8" becomes "KZSTM8".
  EXPECT_EQ(parser::include_variable_name("cp8"), "KZ8");
  EXPECT_EQ(parser::include_variable_name("cpstm8"), "KZSTM8");
  EXPECT_EQ(parser::include_variable_name("cp"), "KZ");
}

TEST(ParserOptions, IntermediateOptionWordsInTheirOrder) {
  EXPECT_EQ(parser::intermediate_option_words(settled({})), (std::vector<std::string>{"f"}));
  parser::ParserOptions o = settled({"-sa", "-u", "-xx", "-m", "0x1f", "-ha.h", "-hb.h", "-dA=1",
                                     "-d__VERS__=\"V4\"", "-dB=\"q\"", "-ad", "-p", "-s", "-pb"});
  // The order of the words does not follow the command line. Definitions and headers come newest
  // first, __VERS__ is left out, and the model 0x1f is written with four digits. The words cp, nc
  // and ne appear because -sa implies them.
  EXPECT_EQ(parser::intermediate_option_words(o),
            (std::vector<std::string>{"ad", "cp", "d B=\"q\"", "d A=1", "f", "h b.h", "h a.h", "m 0x001f", "nc",
                                      "ne", "pb", "p", "sa", "s", "u", "xx"}));
  EXPECT_EQ(parser::intermediate_option_words(settled({"-xd"})), (std::vector<std::string>{"f", "x"}));
}

TEST(ParserOptions, BadNumberEndsTheRun) {
  // EXPECT_THROW catches the error, so the capture is still ended by the line that reads it.
  testing::internal::CaptureStderr();
  EXPECT_THROW(settled({"-w3x"}), support::FatalError);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "invalid number: 3x\n");
}

}  // namespace
