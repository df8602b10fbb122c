// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glimmerreel {

enum class Switch { None, Setup, Show, Hosted };

// "/c" anywhere opens the setup, else "/s" anywhere the show; only the
// lower-case switches count, and anything else opens nothing.
Switch chooseSwitch(const QString &commandLine);

// What to start: the switches above, or the show inside another program's
// window (`window` 0 is the root window).
struct StartRequest
{
    Switch what = Switch::None;
    quint64 window = 0;
    bool operator==(const StartRequest &other) const { return what == other.what && window == other.window; }
};

// Screen saver daemons start a display mode with "-root" or "--root",
// "-window-id ID" or "--window-id ID" (decimal or 0x hex), a settings dialog
// asks for a preview with "/p ID", and the daemon's window may come in
// `daemonWindow` (the value of XSCREENSAVER_WINDOW), which wins over all of
// them. Any of these asks for the hosted show whatever else the command line
// holds; without them chooseSwitch() decides.
StartRequest parseStart(const QString &commandLine, const QString &daemonWindow);

// Opens the window the command line asks for and returns once no window of
// the program is left: at once when nothing was opened. A hosted show runs
// until its window goes away or a termination signal comes.
int runStartRoutine(const QString &commandLine);

} // namespace glimmerreel
