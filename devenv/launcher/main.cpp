/*
 * Passes the platform's GUI start data on to the launcher.
 */
#include "devenv/launcher/launcher.h"

int gui_main(const platform::GuiStart& start) { return launcher::run_launcher(start); }
