#include <gtest/gtest.h>

#include <map>

#include "driver/option_tables.h"

namespace {

std::string_view pattern_of(std::string_view text) {
  if (text.starts_with('<')) text.remove_prefix(1);
  return text.substr(0, text.find_first_of(" \t"));
}

// The option letters of a pattern: what an argument must spell to reach it.
std::string_view letters_of(std::string_view pattern) {
  return pattern.substr(0, pattern.find_first_of("*#?>"));
}

TEST(OptionTables, NoEntryIsHiddenBehindAnEarlierPrefix) {
  for (auto table : {driver::DRIVER_OPTION_TABLE, driver::CONFIG_OPTION_TABLE}) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      std::string_view later = letters_of(pattern_of(table[i].text));
      for (std::size_t j = 0; j < i; ++j) {
        std::string_view earlier_pattern = pattern_of(table[j].text);
        std::string_view earlier = letters_of(earlier_pattern);
        // An earlier flag that is a prefix would take the argument first;
        // an earlier value option takes everything after its letters.
        bool takes_rest = earlier.size() < earlier_pattern.size();
        EXPECT_FALSE(later.starts_with(earlier) && (takes_rest || earlier == later))
            << table[i].text << " behind " << table[j].text;
      }
    }
  }
}

TEST(OptionTables, TheConfigurationFileSetsTheCommandLinesVariables) {
  std::map<std::string_view, driver::OptionField> command_line;
  for (const driver::OptionRow& row : driver::DRIVER_OPTION_TABLE)
    command_line.emplace(pattern_of(row.text), row.field);
  for (const driver::OptionRow& row : driver::CONFIG_OPTION_TABLE) {
    auto found = command_line.find(pattern_of(row.text));
    if (pattern_of(row.text) == "m*>") {
      EXPECT_EQ(found, command_line.end());
      continue;
    }
    ASSERT_NE(found, command_line.end()) << row.text;
    EXPECT_TRUE(found->second == row.field) << row.text;
  }
}

}  // namespace
