// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

#ifndef KH_INSTALL_BINDIR
// Used only when the build does not define KH_INSTALL_BINDIR.
#define KH_INSTALL_BINDIR "/usr/local/bin"
#endif

namespace kh {

namespace {
// Process-wide, and empty means unset. A set g_override takes over path(), fileToRead() and
// currentFolder(), and stops prepareWrite() from making folders.
QString g_override;
QString g_installedBin;

QString cleanFolder(const QString &folder)
{
    // canonicalFilePath resolves links and is empty for a missing folder; the absolute path stands
    // in then. After cleanPath, /usr/local/bin/ and /usr/local/bin compare equal.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? QDir(folder).absolutePath() : canonical);
}

QString userDataFolder()
{
    // Qt names this folder after the application, which gives one folder per program.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool ownedByUser(const QString &folder)
{
    // Compared with the effective user id, the same identity that faccessat checks with
    // AT_EACCESS.
    return QFileInfo(folder).ownerId() == ::geteuid();
}
} // namespace

QString ProgramFolder::programPath()
{
    return QCoreApplication::applicationDirPath();
}

bool ProgramFolder::runsInstalled(const QString &programFolder, const QString &installedBinFolder,
                                  bool ownedByUser, bool writable)
{
    // A folder that takes no files would fail every save: the program's
    // files go where an installed copy keeps them.
    if (!ownedByUser || !writable)
        return true;
    // An owned, writable folder counts as installed only when it is the build's bin folder: an
    // owned build folder gives false, while root running from a root-owned /usr/local/bin gives
    // true.
    return !installedBinFolder.isEmpty() && cleanFolder(programFolder) == cleanFolder(installedBinFolder);
}

// X_OK is asked as well because making a file in a folder needs search permission on it too.
bool ProgramFolder::takesNewFiles(const QString &folder)
{
    // The kernel's answer for this process: no write permission, or a
    // read-only mount, which refuses root as well.
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

QString ProgramFolder::folderFor(const QString &programFolder)
{
    // Owner, access and bin folder are all checked against the file system on every call; nothing
    // is cached.
    if (runsInstalled(programFolder, installedBinFolder(), ownedByUser(programFolder), takesNewFiles(programFolder)))
        return userDataFolder();
    return programFolder;
}

QString ProgramFolder::path()
{
    if (!g_override.isEmpty())
        return g_override;
    return folderFor(programPath());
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
    // "/" gives "/name", and "a" gives "a/name".
    if (!out.endsWith(QLatin1Char('/')) && !out.endsWith(QLatin1Char('\\')))
        out += QLatin1Char('/');
    return out + name;
}

QString ProgramFolder::file(const QString &name)
{
    return join(path(), name);
}

QString ProgramFolder::fileToRead(const QString &name)
{
    if (!g_override.isEmpty())
        return file(name);
    return fileToReadFor(programPath(), name);
}

QString ProgramFolder::fileToReadFor(const QString &programFolder, const QString &name)
{
    const QString kept = join(folderFor(programFolder), name);
    const bool owned = ownedByUser(programFolder);
    // Passing true for writable checks only the owner and bin-folder rule, so onlyForWriting holds
    // when the folder is the user's and the data folder is used only because it takes no new
    // files.
    const bool onlyForWriting = !runsInstalled(programFolder, installedBinFolder(), owned, true)
                                && !takesNewFiles(programFolder);
    // Once the data folder holds name, that copy wins, and the one beside the program is no longer
    // read.
    if (onlyForWriting && !QFileInfo::exists(kept)) {
        const QString beside = join(programFolder, name);
        if (QFileInfo::exists(beside))
            return beside;
    }
    return kept;
}

QString ProgramFolder::currentFolder()
{
    if (!g_override.isEmpty())
        return g_override;
    return currentFolderFor(programPath());
}

QString ProgramFolder::currentFolderFor(const QString &programFolder)
{
    // With writable passed as true, a user-owned folder that takes no files still counts as the
    // program's own here, unlike in folderFor.
    if (!runsInstalled(programFolder, installedBinFolder(), ownedByUser(programFolder), true))
        return programFolder;
    return folderFor(programFolder);
}

void ProgramFolder::prepareWrite(const QString &filePath)
{
    // Nothing is made while the folder is overridden.
    if (!g_override.isEmpty())
        return;
    const QString folder = path();
    // The folder is made only when path() is not the program's folder and the file lies directly
    // in it; mkpath's result is not checked here, so a failure shows up only when the write itself
    // fails.
    if (folder != programPath() && QFileInfo(filePath).absolutePath() == QDir::cleanPath(folder))
        QDir().mkpath(folder);
}

} // namespace kh
