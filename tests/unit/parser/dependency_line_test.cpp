#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>

#include "support/dependency_line.h"

namespace {

// Writes a whole dependency line and returns its text.
std::string line_of(std::optional<std::string> target, std::initializer_list<std::string> names,
                    bool without_directory = false) {
  std::FILE* file = std::tmpfile();
  support::DependencyLine line(file, without_directory);
  if (target) line.start(*target);
  for (const std::string& name : names) line.add(name);
  line.finish();
  std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
  std::fclose(file);
  return text;
}

TEST(DependencyLine, NamesOnceEachAfterTheTarget) {
  EXPECT_EQ(line_of("m.o", {"m.c", "a.h", "m.c", "a.h"}), "m.o: m.c a.h\n");
  // Without a target the line begins with the first name's blank.
  EXPECT_EQ(line_of(std::nullopt, {"m.c"}), " m.c\n");
  // A line with nothing on it is not ended either, nor is a target without
  // a file (a source that could not be opened) written at all.
  EXPECT_EQ(line_of(std::nullopt, {}), "");
  EXPECT_EQ(line_of("m.o", {}), "");
  EXPECT_EQ(line_of("m.o", {"m.c", "my file.h"}), "m.o: m.c \"my file.h\"\n");
}

TEST(DependencyLine, WrapsBeforeANameThatWouldPassColumn78) {
  const std::string target(68, 't');  // the target and ":" fill 69 columns
  // A blank and 8 characters end exactly at column 78: no wrap.
  EXPECT_EQ(line_of(target, {"abcd.hhh"}), target + ": abcd.hhh\n");
  // One more character passes it.
  EXPECT_EQ(line_of(target, {"abcd.hhhh"}), target + ": \\\n abcd.hhhh\n");
  // The quotes of a name with a blank count as columns.
  EXPECT_EQ(line_of(target, {"a b.hhh"}), target + ": \\\n \"a b.hhh\"\n");
  // After a wrap the new line counts from its first name on.
  const std::string name(36, 'n');
  EXPECT_EQ(line_of(target, {name + "1", name + "2", name + "3"}),
            target + ": \\\n " + name + "1 " + name + "2 \\\n " + name + "3\n");
}

TEST(DependencyLine, NamesWithoutDirectoryStillCountByFullName) {
  EXPECT_EQ(line_of("m.o", {"src/m.c", "d1/x.h", "d2\\x.h", "d1/x.h"}, true), "m.o: m.c x.h x.h\n");
}

}  // namespace
