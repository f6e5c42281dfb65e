/*
 * Searches the compile-time keyword tables for a whole word and opens the help of a directive row.
 * The lookups take a C string, treat null as no match and compare exact case. A row found by
 * find_directive points into the static table, so it stays valid and can be passed on to
 * show_directive_help.
 */
#include "devenv/asmkeys/keywords.h"

#include <cstring>

#include "platform/desktop.h"
#include "platform/files.h"

namespace asmkeys {

namespace {

constexpr bool grouped_by_first_character(const auto& rows) {
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (static_cast<signed char>(rows[i - 1].name[0]) > static_cast<signed char>(rows[i].name[0])) return false;
  return true;
}
// Adding a row out of group order fails the build here instead of making find_directive miss it.
static_assert(grouped_by_first_character(ASMKEYS_DIRECTIVE_TABLE), "find_directive stops at the first later group");

}  // namespace

int mnemonic_length(const char* word) {
  if (word == nullptr) return 0;
  std::string_view text = word;
  // Each row is tried, since "_int_" stands last although '_' sorts before the letters.
  for (const MnemonicRow& row : ASMKEYS_MNEMONIC_TABLE)
    if (row.name == text) return static_cast<int>(row.name.size());
  return 0;
}

const DirectiveRow* find_directive(const char* word) {
  if (word == nullptr) return nullptr;
  std::string_view text = word;
  // First characters compare as signed characters: a word that begins with
  // a byte above 127 comes before every group.
  auto first = static_cast<signed char>(word[0]);
  for (const DirectiveRow& row : ASMKEYS_DIRECTIVE_TABLE) {
    // "bset" passes the b rows and ends at "clist"; an empty word ends at the first row.
    if (static_cast<signed char>(row.name[0]) > first) return nullptr;
    if (row.name == text) return &row;
  }
  return nullptr;
}

void show_directive_help(const DirectiveRow& row, void* window, const char* directory) {
  if (platform::control_key_down()) {
    // For "ds" Ctrl opens topic 43, otherwise pop-up 8.
    if (row.help_topic != 0) platform::open_help(window, HELP_FILE, platform::HelpCommand::context, row.help_topic);
    return;
  }
  if (row.popup_topic == 0) return;
  // The directory changes only when it can be put back afterwards.
  std::optional<std::string> saved = platform::current_directory();
  bool moved = saved && directory != nullptr && platform::set_current_directory(directory);
  // The pop-up is opened even if the directory could not be changed.
  platform::open_help(window, POPUP_HELP_FILE, platform::HelpCommand::context_popup, row.popup_topic);
  if (moved) platform::set_current_directory(*saved);
}

}  // namespace asmkeys
