#pragma once

#include <QString>

namespace glimmerreel {

enum class Switch { None, Setup, Show };

// "/c" anywhere opens the setup, else "/s" anywhere the show; only the
// lower-case switches count, and anything else opens nothing.
Switch chooseSwitch(const QString &commandLine);

// Opens the window the command line asks for and returns once no window of
// the program is left: at once when nothing was opened.
int runStartRoutine(const QString &commandLine);

} // namespace glimmerreel
