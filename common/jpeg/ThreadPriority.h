// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace kh {

// Puts the calling thread behind the program's other threads and the rest
// of the desktop: a thread that wakes up (a window's event loop) takes the
// core from it rather than waiting, yet it still gets its share of a busy
// machine. False when the system refuses.
bool runInBackground();

} // namespace kh
