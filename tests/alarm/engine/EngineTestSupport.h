/*
 * Shared helpers for the alarm engine tests: file writers, a fixed Monday timestamp, a list
 * reader, and a Sandbox that points the settings store and program folder into a temporary
 * directory, puts message boxes into test mode and undoes it all on destruction.
 */
#pragma once

#include "alarm/engine/AlarmEngine.h"
#include "alarm/engine/Form1.h"
#include "alarm/options/AlarmSettings.h"

#include "common/Clock.h"
#include "common/MsgBox.h"
#include "common/ProgramFolder.h"
#include "common/SettingsStore.h"
#include "common/Wav.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace enginetest {

// Declared ahead because writeWav, defined first, calls it.
inline bool writeText(const QString &path, const QByteArray &bytes);

// A real, short 16-bit mono WAV file.
inline QString writeWav(const QString &path, double seconds, double hz = 440)
{
    return writeText(path, kh::sineWav(seconds, hz)) ? path : QString();
}

inline bool writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Monday 14 December 2026 at the given time.
inline QDateTime monday(int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2026, 12, 14), QTime(h, m, s, ms));
}

// A program folder and a settings store of the test's own, the clock frozen,
// and message boxes answered without showing.
class Sandbox
{
public:
    Sandbox()
    {
        // The program folder is created before it is set, so writePlaylist can write into it
        // without making it first.
        kh::SettingsStore::setFolder(m_dir.filePath(QStringLiteral("config")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("program")));
        kh::ProgramFolder::setPath(m_dir.filePath(QStringLiteral("program")));
        kh::MsgBox::setTestMode(true);
        kh::MsgBox::clear();
    }
    ~Sandbox()
    {
        // Restores the global clock, message boxes and folders; the temporary directory itself is
        // removed afterwards, when m_dir is destroyed.
        kh::Clock::reset();
        kh::MsgBox::clear();
        kh::ProgramFolder::setPath(QString());
        kh::SettingsStore::setFolder(QString());
    }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString programFile(const QString &name) const { return kh::ProgramFolder::file(name); }
    bool writePlaylist(const QStringList &entries) const
    {
        QByteArray bytes;
        for (const QString &e : entries)
            bytes += e.toUtf8() + "\r\n";
        return writeText(programFile(QStringLiteral("playlist.sts")), bytes);
    }
    static void storeDay(const QString &key, const QString &text) { wakesong::AlarmSettings::storeDay(key, text); }
    static void storeFade(const QString &text) { wakesong::AlarmSettings::storeFade(text); }

private:
    QTemporaryDir m_dir;
};

inline QStringList entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace enginetest
