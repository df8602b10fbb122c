// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace kh {

// Whether a process is ready to run (running, or waiting only for a
// processor) rather than asleep, stopped or gone. Tells a helper that a
// loaded machine starves from one that has hung. False where the system
// does not say.
bool isProcessRunnable(qint64 pid);

} // namespace kh
