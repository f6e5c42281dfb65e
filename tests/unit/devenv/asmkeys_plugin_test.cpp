// The keyword plug-in as the environment sees it: loaded at run time, its
// four exports found by name and called. Help goes through a build of the
// plug-in whose desktop services record instead of opening windows.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devenv/asmkeys/asmkeys.h"

namespace {

namespace fs = std::filesystem;

// The list is compared as one string, so word order and single blanks are part of the expectation.
// Each piece but the last must end in a blank, or the words on either side of the break would
// join. The same text, split by words_of, supplies the words for the lookup test.
const char* const EXPECTED_DIRECTIVES =
    "align base bropt bsct clist dc dc.b dc.l dc.w dcb dcb.b dcb.l dcb.w dlist ds ds.b ds.l ds.w else elsec end endc "
    "endif endm endr equ even fail fcb fcc fdb funa if ifc ifdef ifeq ifge ifgt ifle iflt ifnc ifndef ifne include "
    "irp list lit local macro messg mexit mlist mrepeat nol nolist nopage offset optbr org page plen proc reg repeat "
    "repeatl restore rexit rmb save scross section set setdp spc subttl switch tabs title ttl xbit xbit.b xbit.w xdef "
    "xref xrefb xref.5 xref.9 xref.b xref.l xref.w";

// Same layout rules as the directives. The order is not purely alphabetical: "_int_" stands last
// and must stay there.
const char* const EXPECTED_MNEMONICS =
    "adc add addw and bccm bcp bcpl bkpt bres bset btjf btjt call callf callr ccf clr clrw cp cpl cplw cpw dec decw "
    "div exg exgw halt inc incw iret jp jpf jra jrc jreq jrf jrh jrih jril jrm jrmi jrnc jrne jrnh jrnm jrnv jrpl "
    "jrsge jrsgt jrsle jrslt jrt jruge jrugt jrule jrult jrv ld ldf ldw mov mul neg negw nop or pop popw push pushw "
    "rcf ret retf rim rlc rlcw rrc rrcw rvf sbc scf sim sla slaw sll sllw sra sraw srl srlw sub subw swap swapw tnz "
    "tnzw trap wfe wfi xor _int_";

// Splits on runs of white space, so a doubled blank would go unnoticed here; the comparison of the
// whole string is what catches it.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A plug-in loaded with dlopen, its exports resolved by name.
class Plugin {
 public:
  // RTLD_NOW resolves undefined functions at load, so an unresolved one fails here and not in the
  // middle of a test. RTLD_LOCAL keeps the exports out of the global scope, where the two builds
  // of the plug-in would offer the same names.
  explicit Plugin(const char* path) : handle_(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    // The function pointers stay null, which complete() reports. On Linux a null handle would make
    // dlsym search the whole program instead.
    if (handle_ == nullptr) return;
    // dlsym returns an untyped pointer, so nothing checks the signature: the function types in
    // asmkeys.h have to match the exports.
    get_directives = reinterpret_cast<asmkeys::GetListFunction>(::dlsym(handle_, "getDirectives"));
    get_mnemonics = reinterpret_cast<asmkeys::GetListFunction>(::dlsym(handle_, "getMnemonics"));
    is_mnemonic = reinterpret_cast<asmkeys::IsMnemonicFunction>(::dlsym(handle_, "isMnemonic"));
    is_a_directive = reinterpret_cast<asmkeys::IsADirectiveFunction>(::dlsym(handle_, "isADirective"));
  }
  // Not copyable, because a second owner of the handle would close it again.
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;
  ~Plugin() {
    // After this the function pointers and the list texts may no longer be mapped, so a test must
    // finish with them while its Plugin lives.
    if (handle_ != nullptr) ::dlclose(handle_);
  }
  bool complete() const {
    // Tests assert this before the first call, since calling an export that was not found would
    // jump through a null pointer.
    return handle_ != nullptr && get_directives && get_mnemonics && is_mnemonic && is_a_directive;
  }

  asmkeys::GetListFunction get_directives = nullptr;
  asmkeys::GetListFunction get_mnemonics = nullptr;
  asmkeys::IsMnemonicFunction is_mnemonic = nullptr;
  asmkeys::IsADirectiveFunction is_a_directive = nullptr;

 private:
  // Owned by this object; null when the load failed.
  void* handle_;
};

TEST(AsmkeysPlugin, ListsAreTheTablesSeparatedBySingleBlanks) {
  Plugin plugin(ASMKEYS_PATH);
  ASSERT_TRUE(plugin.complete()) << ::dlerror();
  EXPECT_STREQ(plugin.get_directives(), EXPECTED_DIRECTIVES);
  EXPECT_STREQ(plugin.get_mnemonics(), EXPECTED_MNEMONICS);
  // The counts guard against a word being lost or joined to its neighbour in both the plug-in and
  // the expected text.
  EXPECT_EQ(words_of(plugin.get_directives()).size(), 90u);
  EXPECT_EQ(words_of(plugin.get_mnemonics()).size(), 102u);
  // The same constant every time: callers keep the pointer.
  EXPECT_EQ(plugin.get_directives(), plugin.get_directives());
}

// A lookup returns the length of the word it found, so 0 can stand for "not found". The help flag
// is 0 here, which makes the window and the directory irrelevant.
TEST(AsmkeysPlugin, EveryListedWordIsFoundWithItsLength) {
  Plugin plugin(ASMKEYS_PATH);
  ASSERT_TRUE(plugin.complete());
  for (const std::string& word : words_of(EXPECTED_DIRECTIVES))
    EXPECT_EQ(plugin.is_a_directive(word.c_str(), nullptr, 0, nullptr), static_cast<int>(word.size())) << word;
  for (const std::string& word : words_of(EXPECTED_MNEMONICS))
    EXPECT_EQ(plugin.is_mnemonic(word.c_str()), static_cast<int>(word.size())) << word;
}

TEST(AsmkeysPlugin, LookupsAreExactAndCaseSensitive) {
  Plugin plugin(ASMKEYS_PATH);
  ASSERT_TRUE(plugin.complete());
  struct Case {
    const char* word;
    int mnemonic;
    int directive;
  };
  // The rows include near misses: "ld " has a trailing blank, "dc." is merely the start of "dc.b",
  // and "\xe9quate" begins with a byte that is negative where char is signed, which would spoil a
  // table index taken straight from it.
  const Case cases[] = {
      {"ld", 2, 0},        {"LD", 0, 0},          {"srlw", 4, 0},      {"divw", 0, 0},  {"rlwa", 0, 0},
      {"rrwa", 0, 0},      {"ld ", 0, 0},         {"xref.b", 0, 6},    {"XREF.B", 0, 0}, {"xref.w", 0, 6},
      {"xyz", 0, 0},       {"zz", 0, 0},          {"", 0, 0},          {"dc.", 0, 0},   {"\xe9quate", 0, 0},
      {"bropt", 0, 5},     {"ifndef", 0, 6},      {"_int_", 5, 0},     {"set", 0, 3},   {"sub", 3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plugin.is_mnemonic(c.word), c.mnemonic) << c.word;
    EXPECT_EQ(plugin.is_a_directive(c.word, nullptr, 0, nullptr), c.directive) << c.word;
  }
}

TEST(AsmkeysPlugin, HelpWithoutADesktopOpensNothingAndKeepsTheDirectory) {
  Plugin plugin(ASMKEYS_PATH);
  ASSERT_TRUE(plugin.complete());
  fs::path before = fs::current_path();
  // The 1 asks for help, yet the return value is still the length of "ds", so a caller can rely on
  // it either way.
  EXPECT_EQ(plugin.is_a_directive("ds", nullptr, 1, testing::TempDir().c_str()), 2);
  EXPECT_EQ(fs::current_path(), before);
}

// The help calls, read back from the recording desktop.
class AsmkeysHelp : public testing::Test {
 protected:
  void SetUp() override {
    // The test's own name goes into the path, so tests running side by side do not share a log.
    const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    scratch_ = fs::path(testing::TempDir()) / ("asmkeys_help_" + name);
    // Clears what an interrupted earlier run may have left, as an old log would show up in the
    // first take_records().
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ / "help");
    log_ = scratch_ / "desktop.log";
    ::setenv("KZ_FAKE_DESKTOP_LOG", log_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("KZ_FAKE_DESKTOP_LOG");
    ::unsetenv("KZ_FAKE_CONTROL_KEY");
    // The variables are unset first, so that later tests in this process do not inherit a log path
    // that no longer exists.
    fs::remove_all(scratch_);
  }
  // The plug-in runs in this process, so it sees the change at its next look at the environment.
  static void set_control_key(bool down) { ::setenv("KZ_FAKE_CONTROL_KEY", down ? "down" : "up", 1); }
  // The recorded calls since the last look.
  std::string take_records() {
    // If nothing was recorded there is no file; the stream then fails to open and the result is an
    // empty string.
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    // Removing the log makes the next call return new records only. Removing a file that does not
    // exist is no error.
    fs::remove(log_);
    return text.str();
  }
  std::string help_directory() const { return (scratch_ / "help").string(); }

  fs::path scratch_;
  fs::path log_;
};

TEST_F(AsmkeysHelp, CtrlDownOpensTheHelpTopicCtrlUpThePopUpTopicFromTheDirectory) {
  Plugin plugin(ASMKEYS_FAKE_DESKTOP_PATH);
  ASSERT_TRUE(plugin.complete()) << ::dlerror();
  // Not a real window. The value just has to come back in the record, so nothing may dereference
  // it.
  void* window = reinterpret_cast<void*>(0x2a);
  const std::string here = fs::current_path().string();
  struct Case {
    const char* word;
    bool control_down;
    int length;
    // The exact text expected in the log; empty when no help may open.
    std::string record;
  };
  // One word leads to different topics: "ds" is 43 in the help file with Ctrl down and 8 in the
  // pop-up file with Ctrl up. The directory recorded is the current one in the first case and the
  // help directory in the second.
  const Case cases[] = {
      {"ds", true, 2,
       "help window=0x2a topic=43 file=\"ASMHELP.HLP\" command=context directory=\"" + here + "\"\n"},
      {"ds", false, 2,
       "help window=0x2a topic=8 file=\"ASMPOPUP.HLP\" command=context-popup directory=\"" + help_directory() +
           "\"\n"},
      {"endm", false, 4,
       "help window=0x2a topic=50 file=\"ASMPOPUP.HLP\" command=context-popup directory=\"" + help_directory() +
           "\"\n"},
      {"xref.l", true, 6,
       "help window=0x2a topic=52 file=\"ASMHELP.HLP\" command=context directory=\"" + here + "\"\n"},
      // Topics of 0 open nothing, neither way.
      {"bropt", false, 5, ""},
      {"bropt", true, 5, ""},
      {"endr", true, 4, ""},
      // No directive, no help.
      {"xyz", false, 0, ""},
      {"ENDM", false, 0, ""},
  };
  for (const Case& c : cases) {
    set_control_key(c.control_down);
    EXPECT_EQ(plugin.is_a_directive(c.word, window, 1, help_directory().c_str()), c.length) << c.word;
    EXPECT_EQ(take_records(), c.record) << c.word << (c.control_down ? " with Ctrl" : "");
    // The pop-up was recorded from the help directory, so equality here shows that the plug-in
    // changed back afterwards.
    EXPECT_EQ(fs::current_path().string(), here) << c.word;
  }
}

// "align" has pop-up topic 1, as the next test shows, so the silence here is due to the flag and
// not to a topic of 0.
TEST_F(AsmkeysHelp, NoHelpWithoutTheFlag) {
  Plugin plugin(ASMKEYS_FAKE_DESKTOP_PATH);
  ASSERT_TRUE(plugin.complete());
  for (bool down : {false, true}) {
    set_control_key(down);
    EXPECT_EQ(plugin.is_a_directive("align", reinterpret_cast<void*>(0x2a), 0, help_directory().c_str()), 5);
    EXPECT_EQ(take_records(), "");
  }
}

TEST_F(AsmkeysHelp, AMissingDirectoryLeavesTheCurrentOneForThePopUp) {
  Plugin plugin(ASMKEYS_FAKE_DESKTOP_PATH);
  ASSERT_TRUE(plugin.complete());
  set_control_key(false);
  const std::string here = fs::current_path().string();
  // SetUp creates just "help" in the scratch directory, so this path does not exist.
  const std::string missing = (scratch_ / "no-such-directory").string();
  // The failed change of directory affects neither the length returned nor the pop-up, which opens
  // from where the process already is.
  EXPECT_EQ(plugin.is_a_directive("align", nullptr, 1, missing.c_str()), 5);
  EXPECT_EQ(take_records(),
            "help window=0x0 topic=1 file=\"ASMPOPUP.HLP\" command=context-popup directory=\"" + here + "\"\n");
  // A null directory must behave like one that cannot be entered, with the same record.
  EXPECT_EQ(plugin.is_a_directive("align", nullptr, 1, nullptr), 5);
  EXPECT_EQ(take_records(),
            "help window=0x0 topic=1 file=\"ASMPOPUP.HLP\" command=context-popup directory=\"" + here + "\"\n");
  EXPECT_EQ(fs::current_path().string(), here);
}

}  // namespace
