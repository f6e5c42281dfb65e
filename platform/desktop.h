// Desktop services of the development-environment companions: the warning
// box, help topics and the keyboard state. On a host without a desktop the
// box goes to standard error, no help opens and no key is ever down.
#pragma once

namespace platform {

// A modal warning box without an owner window: an OK button, a warning
// icon, modal for the whole task and brought to the foreground. Returns when
// the user has closed it.
void show_warning_box(const char* text, const char* caption);

enum class HelpCommand {
  context,        // the topic in the help window
  context_popup,  // the topic in a pop-up window
};

// Opens a topic of a help file for a window. False when no help could be
// shown.
bool open_help(void* window, const char* file, HelpCommand command, unsigned long topic);

// True while a Ctrl key is held down.
bool control_key_down();

}  // namespace platform
