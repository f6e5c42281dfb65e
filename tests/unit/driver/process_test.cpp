/*
 * Runs real shell commands and makes real files to pin down what the platform layer reports.
 * run_program waits for the program and returns how it ended together with a status, and it passes
 * signals that arrive meanwhile on to the program. create_new_file separates a taken name from a
 * place where no file can be made, and unique_file_stem supplies names to try.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/process.h"

namespace {

using platform::ProgramEnding;

// The status has a meaning only together with the ending. It is the exit code after a normal end,
// 1 for a killed program and 2 for an interrupted one. A program that never started also has 0, so
// a caller must look at the ending before it takes 0 for success.
TEST(RunProgram, ReportsHowTheProgramEnded) {
  struct Case {
    std::vector<std::string> arguments;
    ProgramEnding ending;
    int status;
  };
  const Case cases[] = {
      {{"/bin/sh", "-c", "exit 0"}, ProgramEnding::exited, 0},
      {{"/bin/sh", "-c", "exit 3"}, ProgramEnding::exited, 3},
      {{"/bin/sh", "-c", "kill -KILL $$"}, ProgramEnding::killed, 1},
      {{"/bin/sh", "-c", "kill -SEGV $$"}, ProgramEnding::killed, 1},
      // The signals of the interrupt, whoever sent them.
      {{"/bin/sh", "-c", "kill -INT $$"}, ProgramEnding::interrupted, 2},
      {{"/bin/sh", "-c", "kill -TERM $$"}, ProgramEnding::interrupted, 2},
      {{"/bin/sh", "-c", "kill -HUP $$"}, ProgramEnding::interrupted, 2},
      {{"/no/such/program"}, ProgramEnding::not_started, 0},
      {{}, ProgramEnding::not_started, 0},
  };
  for (const Case& c : cases) {
    platform::ProgramResult result = platform::run_program(c.arguments);
    EXPECT_EQ(result.ending, c.ending) << (c.arguments.empty() ? "" : c.arguments.back());
    EXPECT_EQ(result.status, c.status) << (c.arguments.empty() ? "" : c.arguments.back());
  }
}

TEST(RunProgram, PassesArgumentsUnchanged) {
  // The program checks its own arguments; no shell sees them on the way.
  platform::ProgramResult result = platform::run_program(
      {"/bin/sh", "-c", "[ \"$1\" = 'a \"b\" c' ] && [ \"$2\" = '$HOME;*' ] && [ \"$3\" = '' ]", "sh",
       "a \"b\" c", "$HOME;*", ""});
  // The shell takes the word after its script as $0, so "sh" fills that place and the checked
  // words begin at $1. A changed word would make the script end with 1.
  EXPECT_EQ(result.ending, ProgramEnding::exited);
  EXPECT_EQ(result.status, 0);
}

TEST(RunProgram, PassesTheInterruptOnAndSaysSo) {
  // The program signals its parent, which passes that very signal back to
  // it; the result says interrupted although the program ends with 0.
  std::filesystem::path marker = std::filesystem::temp_directory_path() / "kz8_run_program_interrupted";
  for (const char* signal : {"INT", "TERM", "HUP"}) {
    // Removed before each round, so the marker proves the trap of this signal and not of the one
    // before.
    std::filesystem::remove(marker);
    // The trap is set before the signal goes out, so the one passed back finds it. The sleep runs
    // in the background because a shell leaves wait at once for a trapped signal, but would hold
    // the trap back until a foreground command ends. An exit with 7 means that the signal never
    // came back.
    std::string script = std::string("trap ': > \"$1\"; exit 0' ") + signal + "; kill -" + signal +
                         " $PPID; sleep 5 & wait; exit 7";
    platform::ProgramResult result = platform::run_program({"/bin/sh", "-c", script, "sh", marker.string()});
    EXPECT_EQ(result.ending, ProgramEnding::interrupted) << signal;
    EXPECT_EQ(result.status, 2) << signal;
    EXPECT_TRUE(std::filesystem::exists(marker)) << signal;
  }
  std::filesystem::remove(marker);
}

TEST(CreateNewFile, FailsOnAnyExistingName) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "kz8_create_new_file";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string path = (dir / "f.kz1").string();
  EXPECT_EQ(platform::create_new_file(path), platform::CreateResult::created);
  EXPECT_EQ(platform::create_new_file(path), platform::CreateResult::exists);
  // A link to nothing still occupies its name, so the result is exists, although a check through
  // the link would find no file.
  std::filesystem::create_symlink(dir / "nowhere", dir / "link");
  EXPECT_EQ(platform::create_new_file((dir / "link").string()), platform::CreateResult::exists);
  // The parent directory is missing, which must not be reported as exists: a caller trying other
  // names would never succeed.
  EXPECT_EQ(platform::create_new_file((dir / "none" / "f").string()), platform::CreateResult::failed);
  std::filesystem::remove_all(dir);
}

// The dot lets a caller append an extension directly, and without a separator the stem stays a
// single name in the chosen directory.
TEST(UniqueFileStem, EndsInADotAndDiffers) {
  std::string a = platform::unique_file_stem();
  std::string b = platform::unique_file_stem();
  EXPECT_TRUE(a.ends_with('.'));
  EXPECT_EQ(a.find_first_of("/\\"), std::string::npos);
  EXPECT_NE(a, b);
}

}  // namespace
