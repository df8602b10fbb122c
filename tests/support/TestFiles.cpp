// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"

#include "common/audio/Wav.h"
#include "common/core/SafeFile.h"

#include <QFile>

namespace khtest {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure, though the bytes it did write stay in the file.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

QString writeWav(const QString &path, double seconds, double hz, double amplitude, int rate)
{
    // The tone's bytes come from sineWav. When the write fails, the caller gets an empty string
    // instead of the path.
    return kh::writeFileAtomically(path, kh::sineWav(seconds, hz, amplitude, rate)) ? path : QString();
}

} // namespace khtest
