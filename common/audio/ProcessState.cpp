// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessState.h"

#include <QByteArray>
#include <QFile>

namespace kh {

bool isProcessRunnable(qint64 pid)
{
    if (pid <= 0)
        return false;
    // /proc/PID/stat: "PID (COMMAND) STATE ...", where the command may hold
    // spaces and parentheses: the state follows the last ')'.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.read(512);
    const int close = text.lastIndexOf(')');
    if (close < 0 || close + 2 >= text.size())
        return false;
    return text.at(close + 2) == 'R';
}

} // namespace kh
