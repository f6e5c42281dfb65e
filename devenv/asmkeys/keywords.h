// Lookups of the plug-in over its keyword tables, and the directive help.
#pragma once

#include "devenv/asmkeys/keyword_tables.h"

namespace asmkeys {

// Help files, found through the help system's own search (the pop-up file
// from the directory that the caller names).
inline constexpr const char* HELP_FILE = "ASMHELP.HLP";
inline constexpr const char* POPUP_HELP_FILE = "ASMPOPUP.HLP";

// The length of word when it equals a mnemonic, else 0.
int mnemonic_length(const char* word);

// The row of the directive that word equals, or null.
const DirectiveRow* find_directive(const char* word);

// Opens the help of a directive for window: with Ctrl down its help topic,
// else its pop-up topic with directory as the current directory meanwhile.
// A topic of 0 opens nothing.
void show_directive_help(const DirectiveRow& row, void* window, const char* directory);

}  // namespace asmkeys
