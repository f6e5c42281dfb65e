// The four exports of the plug-in.
#include "devenv/asmkeys/asmkeys.h"

#include "devenv/asmkeys/keywords.h"

extern "C" {

// joined_names ends each text with a zero, so data() serves as a C string.
const char* ASMKEYS_CALL getDirectives() { return asmkeys::ASMKEYS_DIRECTIVE_LIST.data(); }

const char* ASMKEYS_CALL getMnemonics() { return asmkeys::ASMKEYS_MNEMONIC_LIST.data(); }

int ASMKEYS_CALL isMnemonic(const char* word) { return asmkeys::mnemonic_length(word); }

int ASMKEYS_CALL isADirective(const char* word, void* window, int show_help, const char* directory) {
  const asmkeys::DirectiveRow* row = asmkeys::find_directive(word);
  if (row == nullptr) return 0;
  // Reached only for a matched word; topics don't affect the result: "bropt" has none, opens
  // nothing and still returns 5.
  if (show_help != 0) asmkeys::show_directive_help(*row, window, directory);
  return static_cast<int>(row->name.size());
}

}  // extern "C"
