// SPDX-License-Identifier: GPL-3.0-or-later
#include "jotterly/NoteFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using jotterly::NoteFile;

// Tests the note file format: the whole text is one double-quoted field with inner quotes doubled,
// line breaks written as CR LF, a final CR LF, and UTF-8 bytes.
class TestNoteFile : public QObject
{
    Q_OBJECT

private:
    // An unreadable file gives a marker rather than empty bytes, so a missing file can never match
    // an expected empty result.
    QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "<unreadable>";
        return file.readAll();
    }
    // True only when the file opened and every byte was written.
    bool put(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private slots:
    // Example of the quoting, for the "quotes" row: the text's two quotes around hi become four,
    // the newline becomes CR LF, the final pair of quotes becomes four, then the closing quote and
    // CR LF follow: five quotes in a row before the last CR LF.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one line") << "Buy milk" << QByteArray("\"Buy milk\"\r\n");
        QTest::newRow("several lines") << "Buy milk\nCall Ann\n\n  ring 5551234, ask for Bo"
                                       << QByteArray("\"Buy milk\r\nCall Ann\r\n\r\n  ring 5551234, ask for Bo\"\r\n");
        // Even an empty note is written as an empty quoted field with its CR LF.
        QTest::newRow("empty") << "" << QByteArray("\"\"\r\n");
        // A trailing newline in the text is kept inside the quotes, so it reads back unchanged.
        QTest::newRow("ends with a line break") << "a\n" << QByteArray("\"a\r\n\"\r\n");
        QTest::newRow("quotes") << "She said \"hi\"\n\"\"" << QByteArray("\"She said \"\"hi\"\"\r\n\"\"\"\"\"\r\n");
        QTest::newRow("only a quote") << "\"" << QByteArray("\"\"\"\"\r\n");
        // The é becomes the two UTF-8 bytes 0xC3 0xA9 on disk.
        QTest::newRow("accents") << QString::fromUtf8("Caf\u00e9 at 3") << QByteArray("\"Caf\xc3\xa9 at 3\"\r\n");
    }

    // Writes, checks the exact bytes, then reads back and requires the same text with status Read,
    // so writing and reading must agree.
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("Notes.sts");

        QString error;
        // On failure the error text is shown as the test's message.
        QVERIFY2(NoteFile::write(path, text, &error), qPrintable(error));
        QCOMPARE(bytesOf(path), bytes);

        const NoteFile::Content back = NoteFile::read(path);
        QCOMPARE(back.status, NoteFile::Read);
        QCOMPARE(back.text, text);
    }

    // Files as the old program left them come in with the same text.
    void readsFiles_data()
    {
        // Bytes not valid as UTF-8 are read as Windows-1252, blanks before the opening quote are
        // skipped and CR LF becomes a newline. With no closing quote the text runs to the end and
        // keeps its last line break; with no quotes at all the final line break is dropped.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("old format") << QByteArray("\"line 1\r\nline 2\"\r\n") << "line 1\nline 2";
        QTest::newRow("no line end") << QByteArray("\"x\"") << "x";
        QTest::newRow("blank before the quote") << QByteArray("  \"x\"\r\n") << "x";
        QTest::newRow("Windows-1252") << QByteArray("\"Caf\xe9\"\r\n") << QString::fromUtf8("Caf\u00e9");
        // "open end" keeps a trailing newline because the CR LF sits inside the unclosed field.
        QTest::newRow("no closing quote") << QByteArray("\"open end\r\n") << "open end\n";
        QTest::newRow("no quotes at all") << QByteArray("typed by hand, with a comma\r\nsecond\r\n")
                                          << "typed by hand, with a comma\nsecond";
        // A file that holds only CR LF is read as an empty note, still with status Read.
        QTest::newRow("only a line end") << QByteArray("\r\n") << "";
    }

    void readsFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath("Notes.sts");
        QVERIFY(put(path, bytes));
        const NoteFile::Content back = NoteFile::read(path);
        QCOMPARE(back.status, NoteFile::Read);
        QCOMPARE(back.text, text);
    }

    // A missing file and a zero-byte file both give empty text but different statuses, Missing and
    // Empty, neither of them Read.
    void missingAndEmptyGiveAnEmptyNote()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Notes.sts");
        NoteFile::Content c = NoteFile::read(path);
        QCOMPARE(c.status, NoteFile::Missing);
        QVERIFY(c.text.isEmpty());

        QVERIFY(put(path, QByteArray()));
        c = NoteFile::read(path);
        QCOMPARE(c.status, NoteFile::Empty);
        QVERIFY(c.text.isEmpty());
    }

    void unreadableSaysWhy()
    {
        QTemporaryDir dir;
        // A folder in the file's place cannot be read, even by root.
        const QString path = dir.filePath("Notes.sts");
        // A folder with the note's name makes reading fail whatever the permissions; the result
        // must say why in error.
        QVERIFY(QDir(dir.path()).mkdir("Notes.sts"));
        const NoteFile::Content c = NoteFile::read(path);
        QCOMPARE(c.status, NoteFile::Unreadable);
        QVERIFY(!c.error.isEmpty());
    }

    // The failing write targets a folder that does not exist; it must report an error and leave
    // the earlier file's bytes as they were.
    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Notes.sts");
        QVERIFY(NoteFile::write(path, "old"));
        QString error;
        QVERIFY(!NoteFile::write(dir.filePath("missing/Notes.sts"), "new", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(bytesOf(path), QByteArray("\"old\"\r\n"));
    }

    // The note file is Notes.sts in the folder of the running program.
    void pathIsBesideTheProgram()
    {
        QCOMPARE(NoteFile::path(), QCoreApplication::applicationDirPath() + "/Notes.sts");
    }
};

// The file class needs no GUI, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestNoteFile)
#include "tst_NoteFile.moc"
