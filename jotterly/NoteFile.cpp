// SPDX-License-Identifier: GPL-3.0-or-later
#include "NoteFile.h"

#include "common/core/FieldFile.h"
#include "common/core/ProgramFolder.h"
#include "common/core/SafeFile.h"

#include <QFileInfo>

namespace jotterly {

namespace {

QString withLineFeeds(QString text)
{
    // Pairs are replaced first; turning lone CRs into LFs first would make each "\r\n" two line
    // breaks. "a\r\nb\rc" becomes "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString withCrLf(const QString &text)
{
    // Normalising first keeps an existing "\r\n" from turning into "\r\r\n".
    QString out = withLineFeeds(text);
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

} // namespace

QString NoteFile::path()
{
    return kh::ProgramFolder::file(QStringLiteral("Notes.sts"));
}

QString NoteFile::pathToRead()
{
    return kh::ProgramFolder::fileToRead(QStringLiteral("Notes.sts"));
}

NoteFile::Content NoteFile::read(const QString &path)
{
    Content content;
    if (!QFileInfo::exists(path)) {
        content.status = Missing;
        return content;
    }
    QByteArray bytes;
    // On failure the reason is left in content.error and the text stays empty.
    if (!kh::readWholeFile(path, &bytes, &content.error)) {
        content.status = Unreadable;
        return content;
    }
    // A zero-byte file still goes through the same decoding as a read one.
    content.status = bytes.isEmpty() ? Empty : Read;
    content.text = noteFromFileText(kh::decodeText(bytes));
    return content;
}

QString NoteFile::noteFromFileText(const QString &fileText)
{
    // Anything before the first quote is skipped; the note is the first quoted field from there
    // on.
    const int quote = fileText.indexOf(QLatin1Char('"'));
    if (quote < 0) {
        // A file made by hand without quotes: all of it is the note, so
        // nothing of it is lost when the note is written back.
        QString text = fileText;
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // Every trailing CR and LF is cut, however many there are.
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        return withLineFeeds(text);
    }
    kh::FieldReader reader(fileText.mid(quote), true);
    return withLineFeeds(reader.next());
}

bool NoteFile::write(const QString &path, const QString &text, QString *error)
{
    // The note is stored as one quoted field in CRLF form with a CRLF after it, encoded as UTF-8.
    const QString line = kh::FieldFile::quoted(withCrLf(text)) + QLatin1String("\r\n");
    return kh::writeFileAtomically(path, line.toUtf8(), error);
}

} // namespace jotterly
