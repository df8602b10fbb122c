// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What /proc tells of another process, for the benchmarks.
namespace khbench {

// The process's CPU time so far (user and system), in clock ticks; -1 when unknown.
long long cpuTicks(qint64 pid);
// The value of one line of /proc/PID/status ("VmHWM:" gives "57000 kB").
QString statusField(qint64 pid, const char *field);

} // namespace khbench
