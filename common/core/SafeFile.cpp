// SPDX-License-Identifier: GPL-3.0-or-later
#include "SafeFile.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kh {

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    ProgramFolder::prepareWrite(path);
    QSaveFile file(path);
    // The copy is written next to the target and renamed over it, so a crash
    // or a full disk leaves the old file in place.
    file.setDirectWriteFallback(false);
    // Unbuffered, so a write the disk takes only in part is seen here: a
    // buffered one reports the whole length, and the short flush at commit
    // goes unnoticed, leaving a cut file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        // After a short write the next one fails and says why (a full disk).
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            if (error)
                *error = file.errorString();
            file.cancelWriting();
            return false;
        }
        done += n;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool readWholeFile(const QString &path, QByteArray *bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QFileInfo::exists(path) ? file.errorString() : QStringLiteral("The file does not exist.");
        return false;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace kh
