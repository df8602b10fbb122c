/*
 * Decides where the programs keep their plain files. That is the program's own folder when the
 * user runs a copy they own outside the install folder, otherwise the per-user data folder, and a
 * test override set through setPath wins over both. prepareWrite makes the data folder before a
 * file directly inside it is written.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

#ifndef KH_INSTALL_BINDIR
#define KH_INSTALL_BINDIR "/usr/local/bin"
#endif

namespace kh {

namespace {
QString g_override;
QString g_installedBin;

QString cleanFolder(const QString &folder)
{
    // A folder that does not exist has no canonical path, so its absolute path is used instead.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? QDir(folder).absolutePath() : canonical);
}

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
} // namespace

QString ProgramFolder::programPath()
{
    return QCoreApplication::applicationDirPath();
}

// A program file the user does not own counts as installed; one they own counts only when its
// folder, with links resolved, is the install bin folder.
bool ProgramFolder::runsInstalled(const QString &programFolder, const QString &installedBinFolder,
                                  bool ownedByUser)
{
    if (!ownedByUser)
        return true;
    return !installedBinFolder.isEmpty() && cleanFolder(programFolder) == cleanFolder(installedBinFolder);
}

QString ProgramFolder::path()
{
    if (!g_override.isEmpty())
        return g_override;
    const QString program = programPath();
    const bool owned = QFileInfo(program).ownerId() == ::getuid();
    if (runsInstalled(program, installedBinFolder(), owned))
        return userDataFolder();
    return program;
}

QString ProgramFolder::installedBinFolder()
{
    return g_installedBin.isEmpty() ? QStringLiteral(KH_INSTALL_BINDIR) : g_installedBin;
}

void ProgramFolder::setInstalledBinFolder(const QString &folder)
{
    g_installedBin = folder;
}

void ProgramFolder::setPath(const QString &path)
{
    g_override = path;
}

QString ProgramFolder::join(const QString &folder, const QString &name)
{
    QString out = folder;
    // A separator of either kind already at the end, as in "/", is not doubled.
    if (!out.endsWith(QLatin1Char('/')) && !out.endsWith(QLatin1Char('\\')))
        out += QLatin1Char('/');
    return out + name;
}

QString ProgramFolder::file(const QString &name)
{
    return join(path(), name);
}

void ProgramFolder::prepareWrite(const QString &filePath)
{
    if (!g_override.isEmpty())
        return;
    const QString folder = path();
    // Only a file straight inside the data folder makes that folder; the program's own folder is
    // never created here.
    if (folder != programPath() && QFileInfo(filePath).absolutePath() == QDir::cleanPath(folder))
        QDir().mkpath(folder);
}

} // namespace kh
