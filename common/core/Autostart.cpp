// SPDX-License-Identifier: GPL-3.0-or-later
#include "Autostart.h"

#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace kh {

namespace {

// A path as one argument of a desktop entry's Exec line: quoted, with the
// characters the launcher's shell-like parsing treats specially escaped,
// then with backslashes doubled once more for the entry's string syntax.
QString execArgument(const QString &path)
{
    // Each character is copied in order, and only the four listed characters get an escaping
    // backslash in front of them.
    QString quoted;
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Every backslash is doubled once more, including the ones just added, because the entry's
    // string syntax removes one level before the Exec line is split; a"b ends in the file as
    // a\\"b.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A single % would begin a field code in an Exec line, and %% stands for one literal percent
    // sign.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// An empty exec is replaced by the running program's path here, once, so entry() never has to
// decide it.
Autostart::Autostart(const QString &id, const QString &name, const QString &exec)
    : m_id(id)
    , m_name(name)
    , m_exec(exec.isEmpty() ? QCoreApplication::applicationFilePath() : exec)
{
}

Autostart Autostart::thisProgram(const QString &name)
{
    // The id is the application name, so the entry file is named after it, and exec is left empty
    // so it takes the running program's path.
    return Autostart(QCoreApplication::applicationName(), name);
}

QString Autostart::path() const
{
    // The id goes into the file name as it is, so two Autostart objects with the same id share one
    // entry file.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/") + m_id + QStringLiteral(".desktop");
}

QByteArray Autostart::entry() const
{
    QString name = m_name;
    // Name= must stay on one line of the entry; a newline would end it and turn the rest into a
    // line of its own.
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(name, execArgument(m_exec))
        .toUtf8();
}

bool Autostart::isEnabled() const
{
    // Only the file's presence counts, not what it holds.
    return QFile::exists(path());
}

bool Autostart::enable(QString *error) const
{
    const QString file = path();
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // stops the write.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder of %1").arg(file);
        return false;
    }
    return writeFileAtomically(file, entry(), error);
}

bool Autostart::disable() const
{
    const QString file = path();
    // A missing file counts as success, so disabling twice returns true; only a failed remove
    // gives false.
    return !QFile::exists(file) || QFile::remove(file);
}

} // namespace kh
