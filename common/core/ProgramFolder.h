// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kh {

// The folder where the programs keep their plain files ("playlist.sts",
// "playlist.dat", "Notes.sts"). A program run from its build folder, or from
// any folder its user owns and can write, keeps them beside itself. An
// installed program (run from the install prefix's program folder, or from a
// folder another user owns, or from one that takes no new files, such as a
// read-only mount or image) keeps them in the user's data folder, one per
// program, made on the first write. Tests point it at a temporary folder.
class ProgramFolder
{
public:
    static QString path();
    static void setPath(const QString &path); // empty restores the real folder

    // The folder that holds the running program itself.
    static QString programPath();

    // The rule behind path(): true when a program in `programFolder` counts
    // as installed. `installedBinFolder` is the prefix's program folder the
    // build was made for; `ownedByUser` whether the running user owns
    // `programFolder`; `writable` whether a file can be made there. Being
    // writable alone never makes a folder the program's: root can write
    // /usr/bin.
    static bool runsInstalled(const QString &programFolder, const QString &installedBinFolder,
                              bool ownedByUser, bool writable = true);

    // path() for a program in `programFolder`.
    static QString folderFor(const QString &programFolder);

    // Whether a file can be made in `folder` by this process: false for a
    // folder without write permission, and for a read-only mount even as root.
    static bool takesNewFiles(const QString &folder);

    // The install prefix's program folder this build was made for. Tests
    // point it elsewhere to see an installed program; empty restores it.
    static QString installedBinFolder();
    static void setInstalledBinFolder(const QString &folder);

    // `folder` plus a separator when it lacks one (never doubled, as in "/"),
    // plus `name`.
    static QString join(const QString &folder, const QString &name);
    // join(path(), name)
    static QString file(const QString &name);

    // Where to read `name` from: file(name), except while the program's own
    // folder is the user's but takes no files and the data folder has no
    // `name` yet; then the copy that lies beside the program, so a note or
    // playlist put there is read once and saved on into the data folder.
    static QString fileToRead(const QString &name);
    static QString fileToReadFor(const QString &programFolder, const QString &name);

    // The folder a playlist's bare song names are taken from (made the
    // current folder): the program's own folder when it is the user's, even
    // one that takes no files, so names written beside the program still
    // find their songs after the playlist is saved on into the data folder;
    // path() for an installed program.
    static QString currentFolder();
    static QString currentFolderFor(const QString &programFolder);

    // Called before writing `filePath`: makes its folder when that is the
    // user's data folder this program keeps its files in, which exists only
    // from the first write on. Any other missing folder stays missing.
    static void prepareWrite(const QString &filePath);
};

} // namespace kh
