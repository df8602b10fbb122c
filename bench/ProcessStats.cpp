// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessStats.h"

#include <QFile>
#include <QList>

namespace khbench {

long long cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The command name in parentheses may hold spaces or ')', so fields are split from two bytes
    // past the last ')'. That makes index 0 the state (field 3), so indexes 11 and 12 are fields
    // 14 and 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // A missing field reads as an empty array and counts as 0.
    return fields.value(11).toLongLong() + fields.value(12).toLongLong(); // utime + stime
}

QString statusField(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A prefix match on the name with its colon; "VmHWM:\t 57000 kB" yields "57000 kB". An
        // unreadable file or absent line gives an empty string.
        if (line.startsWith(field))
            return QString::fromLatin1(line.mid(int(qstrlen(field)))).simplified();
    }
    return QString();
}

} // namespace khbench
