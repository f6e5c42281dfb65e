// The plug-in's interface: four functions exported by name with C linkage
// (ordinals on Windows: isADirective 1, isMnemonic 2, getDirectives 3,
// getMnemonics 4). The texts returned are constants of the library; callers
// must neither change nor free them.
#pragma once

#ifdef _WIN32
#define ASMKEYS_CALL __cdecl
#else
#define ASMKEYS_CALL
#endif

extern "C" {

// The directives, separated by single blanks.
const char* ASMKEYS_CALL getDirectives();

// The mnemonics, separated by single blanks.
const char* ASMKEYS_CALL getMnemonics();

// The length of word when it is a mnemonic (exact case), else 0.
int ASMKEYS_CALL isMnemonic(const char* word);

// The length of word when it is a directive (exact case), else 0. With
// show_help set it also opens the directive's help for window: the help
// topic while Ctrl is held down, else the pop-up topic, read with directory
// as the current directory.
int ASMKEYS_CALL isADirective(const char* word, void* window, int show_help, const char* directory);

}  // extern "C"

namespace asmkeys {

// The exports' types, for those who load the plug-in.
using GetListFunction = const char*(ASMKEYS_CALL*)();
using IsMnemonicFunction = int(ASMKEYS_CALL*)(const char*);
using IsADirectiveFunction = int(ASMKEYS_CALL*)(const char*, void*, int, const char*);

}  // namespace asmkeys
