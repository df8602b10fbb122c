// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kh {

// Turns SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C) into an orderly
// end of every running event loop, modal ones included, so aboutToQuit
// handlers still save what the user typed and restore what the program
// changed (the cursor). Call once, after the application object exists.
void quitOnTerminationSignals();

} // namespace kh
