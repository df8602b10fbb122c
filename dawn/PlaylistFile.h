#pragma once

#include <QString>
#include <QStringList>

namespace dawn {

class MainWindow;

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

// Fills the window's playlist from the file; a missing file is an empty
// playlist, one that cannot be read is reported.
void ReadPlaylist(MainWindow &form);
// Rewrites the file from the window's playlist and leaves its last entry
// selected. False (reported) when it could not be written.
bool WritePlaylist(MainWindow &form);

} // namespace PlaylistFile

} // namespace dawn
