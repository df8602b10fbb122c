#pragma once

namespace kh {

// Turns SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C) into an orderly
// QCoreApplication::quit(), so aboutToQuit handlers still save what the user
// typed and restore what the program changed (the cursor). Call once, after
// the application object exists.
void quitOnTerminationSignals();

} // namespace kh
