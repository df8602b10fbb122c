// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace kh {

// Per-user text values by application, section and key. An absent value
// reads as empty text; names compare without regard to case; values come
// back exactly as written. Each application keeps one file under the XDG
// config folder, rewritten atomically on every save under a lock file, so
// programs of the suite writing at once do not lose each other's changes.
class SettingsStore
{
public:
    static QString get(const QString &app, const QString &section, const QString &key);
    // False when the value could not be written (the store is left as it was).
    static bool save(const QString &app, const QString &section, const QString &key, const QString &value);

    // The folder that holds the settings files.
    static QString folder();
    // Points the store somewhere else (tests); an empty path restores the default.
    static void setFolder(const QString &path);
    static QString fileFor(const QString &app);

    // The file's text as the store reads it: the value of one name, and the
    // whole text after one value is set (sections and keys merged by name).
    static QString valueIn(const QByteArray &fileBytes, const QString &section, const QString &key);
    static QByteArray withValue(const QByteArray &fileBytes, const QString &section, const QString &key,
                                const QString &value);

    // A writer waits this long for another program's write to finish; a
    // lock left by a program that died is taken over after the stale time.
    static constexpr int kLockWaitMsecs = 5000;
    static constexpr int kLockStaleMsecs = 10000;
};

} // namespace kh
