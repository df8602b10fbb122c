/*
 * A per-test sandbox: the constructor makes `program` and `config` folders in a fresh temporary
 * directory, points the global ProgramFolder and SettingsStore at them, and puts MsgBox and
 * FileDialog in test mode with nothing queued. The destructor resets the clock, clears both paths
 * and empties the dialog seams. Because these seams are global, create a sandbox before code that
 * reads them, and keep one alive at a time. The byte helpers read and write whole files.
 */
#pragma once

#include "common/Clock.h"
#include "common/FileDialog.h"
#include "common/MsgBox.h"
#include "common/ProgramFolder.h"
#include "common/SettingsStore.h"
#include "common/Wav.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// A fresh program folder and settings store for each test, and the dialog
// seams in test mode.
struct OptionsSandbox {
    // The destructor body clears the paths first; only then is this member destroyed and the
    // directory removed.
    std::unique_ptr<QTemporaryDir> dir{new QTemporaryDir};

    OptionsSandbox()
    {
        QDir(dir->path()).mkpath(QStringLiteral("program"));
        QDir(dir->path()).mkpath(QStringLiteral("config"));
        kh::ProgramFolder::setPath(dir->filePath(QStringLiteral("program")));
        kh::SettingsStore::setFolder(dir->filePath(QStringLiteral("config")));
        kh::MsgBox::setTestMode(true);
        kh::MsgBox::clear();
        kh::FileDialog::setTestMode(true);
        kh::FileDialog::clear();
    }
    ~OptionsSandbox()
    {
        kh::Clock::reset();
        kh::ProgramFolder::setPath(QString());
        kh::SettingsStore::setFolder(QString());
        kh::MsgBox::clear();
        kh::FileDialog::clear();
    }
    QString programFile(const QString &name) const { return kh::ProgramFolder::file(name); }
};

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // A missing file reads as this marker, not as empty, so it never matches expected empty
    // content.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Counts as success only if the file opened and every byte was written; a short write fails.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A real, short 16-bit mono WAV file of a sine tone.
inline QString writeWav(const QString &path, double seconds, double hz = 440)
{
    // Gives back the path on success and an empty string on failure, so callers can test
    // isEmpty().
    return writeBytes(path, kh::sineWav(seconds, hz)) ? path : QString();
}
