// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the plain files: "playlist.sts" (fields), "Notes.sts" (one
// quoted field) and "playlist.dat" (lines), from UTF-8 or Windows-1252 bytes.
#include "FuzzCheck.h"

#include "common/core/FieldFile.h"
#include "common/core/SafeFile.h"
#include "dawn/PlaylistFile.h"
#include "jotterly/NoteFile.h"

#include <QDir>
#include <QStringDecoder>
#include <QTemporaryDir>

namespace {

QStringList readAll(const QString &text, bool doubledQuotes)
{
    kh::FieldReader reader(text, doubledQuotes);
    QStringList fields;
    while (!reader.atEnd()) {
        fields << reader.next();
        // Every field takes at least one character: the reader always ends.
        FUZZ_CHECK(fields.size() <= text.size());
    }
    return fields;
}

// What the playlist editor writes of the fields it read reads back the same.
void playlistRoundTrip(const QStringList &fields)
{
    QStringList kept;
    QByteArray file;
    for (const QString &field : fields) {
        QString line;
        if (!kh::FieldFile::asField(field, &line))
            continue;
        kept << field;
        file += line.toUtf8() + "\r\n";
    }
    FUZZ_CHECK(readAll(kh::decodeText(file), false) == kept);
}

// A note written and read again is the note.
void noteRoundTrip(const QString &fileText)
{
    const QString note = jotterly::NoteFile::noteFromFileText(fileText);
    QString crlf = note;
    crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QByteArray file = (kh::FieldFile::quoted(crlf) + QLatin1String("\r\n")).toUtf8();
    FUZZ_CHECK(jotterly::NoteFile::noteFromFileText(kh::decodeText(file)) == note);
}

// dawnchorus's list, read from a real file and written back.
void linesRoundTrip(const QByteArray &input)
{
    // In memory where the machine has it: every safe write syncs to disk.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/kh-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/kh-fuzz-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("playlist.dat"));
    QString error;
    FUZZ_CHECK(kh::writeFileAtomically(path, input, &error));
    QStringList entries;
    FUZZ_CHECK(dawn::PlaylistFile::readEntries(path, &entries, &error) == dawn::PlaylistFile::ReadResult::Read);
    FUZZ_CHECK(dawn::PlaylistFile::writeEntries(path, entries, &error));
    QStringList back;
    FUZZ_CHECK(dawn::PlaylistFile::readEntries(path, &back, &error) == dawn::PlaylistFile::ReadResult::Read);
    FUZZ_CHECK(back == entries);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    const QString text = kh::decodeText(input);
    // Valid UTF-8 is taken as such (less a byte-order mark); anything else
    // byte for byte.
    QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString utf8 = strict.decode(input);
    if (!strict.hasError()) {
        if (utf8.startsWith(QChar(0xFEFF)))
            utf8.remove(0, 1);
        FUZZ_CHECK(text == utf8);
    } else {
        FUZZ_CHECK(text.size() == input.size());
    }

    playlistRoundTrip(readAll(text, false));
    readAll(text, true);
    noteRoundTrip(text);
    linesRoundTrip(input);
    return 0;
}
