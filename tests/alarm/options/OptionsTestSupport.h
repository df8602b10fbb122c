#pragma once

#include "common/Clock.h"
#include "common/FileDialog.h"
#include "common/MsgBox.h"
#include "common/ProgramFolder.h"
#include "common/SettingsStore.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

// A fresh program folder and settings store for each test, and the dialog
// seams in test mode.
struct OptionsSandbox {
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
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A real, short 16-bit mono WAV file of a sine tone.
inline QString writeWav(const QString &path, double seconds, double hz = 440)
{
    const int rate = 22050;
    const int n = int(seconds * rate);
    QByteArray pcm;
    for (int i = 0; i < n; ++i) {
        const auto s = qint16(8000 * std::sin(2 * 3.14159265 * hz * i / rate));
        pcm.append(char(s & 0xff)).append(char((s >> 8) & 0xff));
    }
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), pcm.size());
    return writeBytes(path, wav) ? path : QString();
}
