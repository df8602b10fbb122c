// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "wakesong/engine/AlarmEngine.h"
#include "wakesong/engine/AlarmSettings.h"
#include "wakesong/window/MainWindow.h"

#include "Sandbox.h"
#include "TestClock.h"
#include "TestFiles.h"

#include "common/core/Clock.h"
#include "common/core/ProgramFolder.h"
#include "common/core/SettingsStore.h"
#include "common/widgets/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace enginetest {

using khtest::writeWav;

// Forwards to khtest::writeBytes and returns its success flag.
inline bool writeText(const QString &path, const QByteArray &bytes)
{
    return khtest::writeBytes(path, bytes);
}

// Monday 14 December 2026 at the given time.
inline QDateTime monday(int h, int m, int s, int ms = 0)
{
    // A fixed Monday, so results do not depend on the real date. Milliseconds default to 0.
    return khtest::at(QDate(2026, 12, 14), h, m, s, ms);
}

// The sandbox with the alarm's own files and settings at hand.
class Sandbox : public khtest::Sandbox
{
public:
    // Writes each entry as UTF-8 followed by CRLF, including the last. For example, {"a", "b"}
    // gives "a\r\nb\r\n", and an empty list writes an empty file.
    bool writePlaylist(const QStringList &entries) const
    {
        QByteArray bytes;
        for (const QString &e : entries)
            bytes += e.toUtf8() + "\r\n";
        return writeText(programFile(QStringLiteral("playlist.sts")), bytes);
    }
    // Forwards to AlarmSettings, so tests store a day's or the fade's text through the program's
    // own code.
    static void storeDay(const QString &key, const QString &text) { wakesong::AlarmSettings::storeDay(key, text); }
    static void storeFade(const QString &text) { wakesong::AlarmSettings::storeFade(text); }
};

} // namespace enginetest
