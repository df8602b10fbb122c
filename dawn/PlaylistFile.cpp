// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlaylistFile.h"

#include "common/core/FieldFile.h"
#include "common/core/ProgramFolder.h"
#include "common/core/SafeFile.h"
#include "common/widgets/MsgBox.h"

#include <QFileInfo>

namespace dawn::PlaylistFile {

QString filePath()
{
    return kh::ProgramFolder::join(kh::ProgramFolder::path(), QStringLiteral("playlist.dat"));
}

ReadResult readEntries(const QString &path, QStringList *entries, QString *error)
{
    // A missing file is not an error: the playlist simply starts empty.
    if (!QFileInfo::exists(path))
        return ReadResult::Missing;
    QByteArray bytes;
    if (!kh::readWholeFile(path, &bytes, error))
        return ReadResult::Failed;
    QString text = kh::decodeText(bytes);
    // CRLF is turned into LF before any lone CR is. Otherwise "a\r\nb" would split into three
    // entries instead of two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // An empty file gives no entries; splitting it would give one empty entry.
    if (text.isEmpty())
        return ReadResult::Read;
    // Only one final newline is dropped. "a\nb\n" gives a and b, while a blank line in the middle
    // stays an empty entry.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    *entries += text.split(QLatin1Char('\n'));
    return ReadResult::Read;
}

bool writeEntries(const QString &path, const QStringList &entries, QString *error)
{
    return kh::FieldFile::writeLines(path, entries, error);
}

int nextIndex(int current, int count)
{
    if (count <= 0)
        return -1;
    // The index wraps to the start. For example, nextIndex(2, 3) is 0, a negative current gives 0,
    // and a count of 0 gives -1.
    return current + 1 >= count || current < 0 ? 0 : current + 1;
}

bool readPlaylist(QWidget *window, QStringList *entries)
{
    QString error;
    const QString file = kh::ProgramFolder::fileToRead(QStringLiteral("playlist.dat"));
    // Both Read and Missing count as success; only Failed shows the message.
    if (readEntries(file, entries, &error) != ReadResult::Failed)
        return true;
    kh::MsgBox::show(window,
                     QStringLiteral("The playlist file \"%1\" could not be read: %2\n\n"
                                    "The playlist starts empty, and the file is left as it is.")
                         .arg(file, error),
                     QString(), kh::MsgBox::Exclamation);
    return false;
}

bool writePlaylist(QWidget *window, const QStringList &entries, bool fileUnreadable)
{
    QString error;
    // Never overwrite a file whose songs could not be read: they would be lost.
    if (fileUnreadable)
        error = QStringLiteral("it could not be read when the program started, so it is left untouched");
    else if (writeEntries(filePath(), entries, &error))
        return true;
    // One message covers both cases: a file that was left untouched and a write that failed.
    kh::MsgBox::show(window,
                     QStringLiteral("The playlist could not be saved to \"%1\": %2\n\n"
                                    "The song stays in the list until the program ends.")
                         .arg(filePath(), error),
                     QString(), kh::MsgBox::Exclamation);
    return false;
}

} // namespace dawn::PlaylistFile
