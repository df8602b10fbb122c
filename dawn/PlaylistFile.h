// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace dawn {

// The playlist file "playlist.dat" beside the program: one path per line,
// CR LF line ends, nothing else.
namespace PlaylistFile {

QString filePath();

enum class ReadResult { Read, Missing, Failed };
// Appends the entries of the file at `path` to *entries. Lines are taken
// whole, so a path holding a comma or quotes reads back as written.
ReadResult readEntries(const QString &path, QStringList *entries, QString *error);
bool writeEntries(const QString &path, const QStringList &entries, QString *error);

// The entry after `current`, the first after the last.
int nextIndex(int current, int count);

// Appends the playlist kept in the file to *entries; a missing file is an
// empty playlist. False when the file could not be read, reported over
// `window`.
bool readPlaylist(QWidget *window, QStringList *entries);
// Rewrites the file with `entries`, unless `fileUnreadable` says its songs
// were never read. False (reported over `window`) when it was not written.
bool writePlaylist(QWidget *window, const QStringList &entries, bool fileUnreadable);

} // namespace PlaylistFile

} // namespace dawn
