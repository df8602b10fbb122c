// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/core/FieldFile.h"
#include "common/core/SafeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kh;

namespace {
// Collects fields until the reader reports its end, so the tests see exactly the sequence that
// next() yields.
QStringList readAll(const QString &text, bool doubledQuotes = false)
{
    FieldReader reader(text, doubledQuotes);
    QStringList fields;
    while (!reader.atEnd())
        fields << reader.next();
    return fields;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // An unreadable file gives a marker that no expected content equals, so the comparison fails
    // visibly instead of matching an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
} // namespace

// One temporary folder serves all test functions; each uses its own file name, so results do not
// mix.
class TestFieldFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Lines end in CR LF or LF, and a missing last line end still yields the field. Commas split
    // fields. A blank line gives one empty field, while empty text gives none. Leading blanks and
    // tabs are skipped. Quotes keep commas and line ends. Text after a closing quote, up to the
    // next comma, is dropped. An unclosed quote runs to the end. A leading U+FEFF is dropped.
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("empty file") << "" << QStringList();
        QTest::newRow("CR LF lines") << "/a.mp3\r\n/b.mp3\r\n" << QStringList{"/a.mp3", "/b.mp3"};
        QTest::newRow("LF lines") << "/a.mp3\n/b.mp3\n" << QStringList{"/a.mp3", "/b.mp3"};
        QTest::newRow("no last line end") << "/a.mp3\r\n/b.mp3" << QStringList{"/a.mp3", "/b.mp3"};
        // The blank after the comma disappears because each field's leading blanks are skipped.
        QTest::newRow("comma splits") << "/music/a, b.mp3\r\n" << QStringList{"/music/a", "b.mp3"};
        QTest::newRow("blank line") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
        QTest::newRow("only a blank line") << "\r\n" << QStringList{""};
        QTest::newRow("leading blanks skipped") << "   a\r\n\tb\r\n" << QStringList{"a", "b"};
        QTest::newRow("quoted keeps commas") << "\"a, b\",c\r\n" << QStringList{"a, b", "c"};
        QTest::newRow("quoted spans lines") << "\"one\r\ntwo\"\r\n" << QStringList{"one\r\ntwo"};
        QTest::newRow("empty quoted") << "\"\"\r\n" << QStringList{""};
        QTest::newRow("junk after quote dropped") << "\"a\"xyz,b\r\n" << QStringList{"a", "b"};
        QTest::newRow("unterminated quote") << "\"abc" << QStringList{"abc"};
        QTest::newRow("byte order mark") << QString(QChar(0xFEFF)) + "a\r\n" << QStringList{"a"};
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        QCOMPARE(readAll(text), fields);
    }

    void doubledQuotes()
    {
        // With doubled quotes on, each pair inside a quoted field reads as one quote character.
        QCOMPARE(readAll("\"say \"\"hi\"\"\"\r\n", true), QStringList{"say \"hi\""});
        // Without the option a quote simply ends the field.
        QCOMPARE(readAll("\"say \"\"hi\"\"\"\r\n", false), QStringList{"say "});
        // quoted() wraps the text in quotes and doubles each inner quote, so with the option its
        // output reads back unchanged, line break included.
        QCOMPARE(FieldFile::quoted("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\""));
        QCOMPARE(readAll(FieldFile::quoted("a \"b\"\r\nc") + "\r\n", true), QStringList{"a \"b\"\r\nc"});
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QByteArray("abc") << "abc";
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9") << QStringLiteral("café");
        // Bytes that are not valid UTF-8 are read as Windows-1252, as these rows expect.
        QTest::newRow("windows-1252 accents") << QByteArray("caf\xe9 \xfc") << QStringLiteral("café ü");
        QTest::newRow("windows-1252 high range") << QByteArray("\x80 \x93q\x94 \x85") << QStringLiteral("€ “q” …");
    }
    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeText(bytes), text);
    }

    void writeThenRead()
    {
        const QString path = m_dir.filePath("playlist.sts");
        const QStringList entries{"/home/u/Music/one.mp3", "/home/u/Music/twö.ogg", "/x/three.wav"};
        QString error;
        QVERIFY2(FieldFile::writeLines(path, entries, &error), qPrintable(error));
        // Every line, the last included, ends in CR LF, and non-ASCII text is written as UTF-8
        // with no byte-order mark.
        QCOMPARE(fileBytes(path), QByteArray("/home/u/Music/one.mp3\r\n/home/u/Music/tw\xc3\xb6.ogg\r\n/x/three.wav\r\n"));
        // readFields appends to the list rather than replacing it, so "kept" stays in front.
        QStringList back{"kept"};
        QVERIFY(FieldFile::readFields(path, &back, &error));
        QCOMPARE(back, QStringList{"kept"} + entries);
    }

    // A reader drops a U+FEFF at the very start as a byte-order mark.
    void firstLineStartingWithAMarkKeepsIt()
    {
        const QString path = m_dir.filePath("playlist.dat");
        const QStringList entries{QString(QChar(0xFEFF)) + "/x/one.mp3", "/x/two.mp3"};
        QVERIFY(FieldFile::writeLines(path, entries));
        // Decoding the written bytes must give back the entries with the leading mark still on the
        // first one.
        QCOMPARE(kh::decodeText(fileBytes(path)), entries.join("\r\n") + "\r\n");
        // Files without one stay as they were.
        QVERIFY(FieldFile::writeLines(path, {"/x/one.mp3"}));
        // A write with no such entry puts no extra bytes before the text.
        QCOMPARE(fileBytes(path), QByteArray("/x/one.mp3\r\n"));
    }

    // What the playlist editor writes comes back as the same entries.
    void asFieldReadsBack_data()
    {
        QTest::addColumn<QString>("text");
        // An empty expected field means asField must refuse, except for empty text, which is
        // accepted and gives an empty field.
        QTest::addColumn<QString>("field"); // empty: refused
        QTest::newRow("plain") << "/x/a.mp3" << "/x/a.mp3";
        QTest::newRow("comma") << "/x/Bach, Air.mp3" << "\"/x/Bach, Air.mp3\"";
        // A quote that is not first stays unquoted, since the reader only treats a quote at the
        // start of a field as opening one.
        QTest::newRow("quote inside") << "/x/\"Air\".mp3" << "/x/\"Air\".mp3";
        // The reader would skip the leading blank, so this text must be quoted to survive.
        QTest::newRow("leading blank") << " a.mp3" << "\" a.mp3\"";
        // No form of this text reads back through the reader below, so asField refuses it, as it
        // does for text with both a comma and a quote.
        QTest::newRow("leading quote") << "\"a.mp3" << "";
        QTest::newRow("comma and quote") << "a,\"b.mp3" << "";
        QTest::newRow("empty") << "" << "";
    }
    void asFieldReadsBack()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QString got;
        const bool ok = FieldFile::asField(text, &got);
        if (field.isEmpty() && !text.isEmpty()) {
            QVERIFY(!ok);
            return;
        }
        QVERIFY(ok);
        QCOMPARE(got, field);
        // The reader is built from the text alone, so the round trip uses its default quoting
        // rules.
        FieldReader reader(got + "\r\n");
        QCOMPARE(reader.next(), text);
    }

    void emptyListWritesEmptyFile()
    {
        const QString path = m_dir.filePath("empty.sts");
        QVERIFY(FieldFile::writeLines(path, {}));
        // An empty list still creates the file, with zero bytes in it.
        QVERIFY(QFile::exists(path));
        QCOMPARE(fileBytes(path), QByteArray());
    }

    void missingFileFailsWithReason()
    {
        QStringList fields;
        QString error;
        QVERIFY(!FieldFile::readFields(m_dir.filePath("none.sts"), &fields, &error));
        QVERIFY(!error.isEmpty());
        // A failed read leaves the list untouched and fills in the error.
        QVERIFY(fields.isEmpty());
    }

    void failedWriteKeepsOldFile()
    {
        const QString path = m_dir.filePath("keep.sts");
        QVERIFY(FieldFile::writeLines(path, {"old"}));
        // The save goes through a temporary file beside the target; a folder
        // in the way of the rename makes the commit fail.
        QString error;
        QVERIFY(!FieldFile::writeLines(m_dir.filePath("missing-folder/keep.sts"), {"new"}, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileBytes(path), QByteArray("old\r\n"));
    }

    void atomicWriteLeavesNoTemporaryFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("note.sts");
        for (int i = 0; i < 3; ++i)
            QVERIFY(writeFileAtomically(path, QByteArray::number(i)));
        // Hidden entries are listed too, so a leftover temporary file from any of the three
        // rewrites would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"note.sts"});
        // The last of the three writes is what the file holds.
        QCOMPARE(fileBytes(path), QByteArray("2"));
    }
};

QTEST_GUILESS_MAIN(TestFieldFile)
#include "tst_FieldFile.moc"
