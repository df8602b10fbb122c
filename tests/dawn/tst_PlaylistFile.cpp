// SPDX-License-Identifier: GPL-3.0-or-later
// "playlist.dat": where it lives, what a write leaves on disk, what a read
// gives back, and what happens when the file is missing or cannot be used.
#include "dawn/AlarmEngine.h"
#include "dawn/MainWindow.h"
#include "dawn/PlaylistFile.h"

#include "common/core/ProgramFolder.h"
#include "common/widgets/ClickLabel.h"
#include "common/widgets/MsgBox.h"

#include "DialogAnswerer.h"
#include "WindowControls.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace dawn;
using dawntest::controls;

namespace {
// A file that cannot be opened yields a marker text, so it can never compare equal to an expected
// empty file.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
// Overwrites the file with exactly these bytes. A failed QVERIFY here returns only from this
// helper, not from the calling test.
void putBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// Returns the item texts in row order, for comparison with a whole QStringList.
QStringList entriesOf(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
} // namespace

class TestSTAPlaylist : public QObject
{
    Q_OBJECT
private:
    // A fresh folder is made for each test in init; replacing the pointer destroys the previous
    // QTemporaryDir along with its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The playlist file inside the current test's folder, which is where PlaylistFile looks once
    // ProgramFolder points there.
    QString dat() const { return m_dir->filePath(QStringLiteral("playlist.dat")); }

private slots:
    void initTestCase()
    {
        // Started once for the whole run. Each test then queues file names with setNextFileName
        // and reads the recorded message boxes back through boxes().
        khtest::DialogAnswerer::start();
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Points the program folder at the temporary folder, so every window built in the test
        // reads and writes its playlist there.
        kh::ProgramFolder::setPath(m_dir->path());
    }
    void cleanup()
    {
        // Clears the folder and the queued answers and recorded boxes, so nothing carries into the
        // next test.
        kh::ProgramFolder::setPath(QString());
        khtest::DialogAnswerer::clear();
    }

    // The file name is joined to the folder with a single separator. A trailing separator is not
    // doubled, and the root folder "/" gives "/playlist.dat".
    void pathBesideTheProgram_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("root folder") << "/" << "/playlist.dat";
        QTest::newRow("folder") << "/opt/kh" << "/opt/kh/playlist.dat";
        QTest::newRow("folder with separator") << "/opt/kh/" << "/opt/kh/playlist.dat";
    }
    void pathBesideTheProgram()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        kh::ProgramFolder::setPath(folder);
        QCOMPARE(PlaylistFile::filePath(), file);
    }

    // Each entry is written as it stands and followed by CR LF. Commas and double quotes get no
    // quoting, and a read returns the same list.
    void writesLinesInCrLfAndReadsThemBack()
    {
        const QStringList entries = {QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b, live.mp3"),
                                     QStringLiteral("/music/\"c\" mix.mp3")};
        QString error;
        QVERIFY2(PlaylistFile::writeEntries(dat(), entries, &error), qPrintable(error));
        QCOMPARE(bytesOf(dat()), QByteArray("/music/a.mp3\r\n/music/b, live.mp3\r\n/music/\"c\" mix.mp3\r\n"));
        QStringList back;
        QCOMPARE(PlaylistFile::readEntries(dat(), &back, &error), PlaylistFile::ReadResult::Read);
        QCOMPARE(back, entries);
    }

    // The list passed in starts with "kept", which checks that a read appends in file order and
    // never clears. CR LF, LF alone and CR alone all end a line, and a last line without an ending
    // is still read. An empty line in the middle becomes an empty entry, a leading UTF-8 byte
    // order mark is dropped, and a byte that is not valid UTF-8, such as 0xE9, is read as the
    // matching Latin-1 character é.
    void readAppendsInFileOrder_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");
        // An empty file is still a successful read; it simply adds nothing.
        QTest::newRow("empty file") << QByteArray() << QStringList{"kept"};
        QTest::newRow("three") << QByteArray("/x/1.mp3\r\n/x/2.mp3\r\n/x/3.mp3\r\n")
                               << QStringList{"kept", "/x/1.mp3", "/x/2.mp3", "/x/3.mp3"};
        QTest::newRow("no final line end") << QByteArray("/x/1.mp3\r\n/x/2.mp3") << QStringList{"kept", "/x/1.mp3", "/x/2.mp3"};
        QTest::newRow("LF only") << QByteArray("/x/1.mp3\n/x/2.mp3\n") << QStringList{"kept", "/x/1.mp3", "/x/2.mp3"};
        QTest::newRow("empty line") << QByteArray("/x/1.mp3\r\n\r\n/x/3.mp3\r\n") << QStringList{"kept", "/x/1.mp3", "", "/x/3.mp3"};
        QTest::newRow("CR only") << QByteArray("/x/1.mp3\r/x/2.mp3\r") << QStringList{"kept", "/x/1.mp3", "/x/2.mp3"};
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf/x/1.mp3\r\n/x/2.mp3\r\n") << QStringList{"kept", "/x/1.mp3", "/x/2.mp3"};
        // Whole lines: blanks belong to the path, and a comma or quote is no delimiter.
        QTest::newRow("blanks kept") << QByteArray(" /x/1.mp3 \r\n\t/x/2.mp3\r\n") << QStringList{"kept", " /x/1.mp3 ", "\t/x/2.mp3"};
        QTest::newRow("comma and quotes") << QByteArray("/x/a,b.mp3\r\n\"/x/q.mp3\"\r\n") << QStringList{"kept", "/x/a,b.mp3", "\"/x/q.mp3\""};
        QTest::newRow("accents, old code page") << QByteArray("/m/caf\xe9.mp3\r\n") << QStringList{"kept", QStringLiteral("/m/caf\u00e9.mp3")};
    }
    void readAppendsInFileOrder()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);
        putBytes(dat(), bytes);
        QStringList list{QStringLiteral("kept")};
        QString error;
        QCOMPARE(PlaylistFile::readEntries(dat(), &list, &error), PlaylistFile::ReadResult::Read);
        QCOMPARE(list, entries);
    }

    // The window loads the file when it is built and selects the first row. Adding a song appends
    // it, rewrites the whole file, and makes the new last row both the current row and the alarm's
    // song. The label shows the shortened path, and no message box appears.
    void windowRoundTrip()
    {
        putBytes(dat(), "/x/1.mp3\r\n/x/2.mp3\r\n");
        MainWindow form(Edition::dawnchorus());
        QCOMPARE(entriesOf(controls(form).playlist), (QStringList{"/x/1.mp3", "/x/2.mp3"}));
        QCOMPARE(controls(form).playlist->currentRow(), 0);
        khtest::DialogAnswerer::setNextFileName(QStringLiteral("/x/3.mp3"));
        controls(form).addButton->click();
        QCOMPARE(bytesOf(dat()), QByteArray("/x/1.mp3\r\n/x/2.mp3\r\n/x/3.mp3\r\n"));
        // The write leaves the last entry selected and current.
        QCOMPARE(controls(form).playlist->currentRow(), 2);
        QCOMPARE(form.alarmEngine()->songFile(), QStringLiteral("/x/3.mp3"));
        QCOMPARE(controls(form).fileLabel->text(), QStringLiteral(".../x/3.mp3"));
        QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
    }

    // A missing file is no error: the window starts with an empty list and no song, shows no box,
    // and leaves the file uncreated until the first addition.
    void missingFileStartsEmptyAndFirstAddCreatesIt()
    {
        QVERIFY(!QFile::exists(dat()));
        MainWindow form(Edition::dawnchorus());
        QCOMPARE(controls(form).playlist->count(), 0);
        QVERIFY(khtest::DialogAnswerer::boxes().isEmpty());
        QCOMPARE(form.alarmEngine()->songFile(), QString());
        QCOMPARE(controls(form).fileLabel->text(), QStringLiteral("No file Selected"));
        QVERIFY(!QFile::exists(dat()));
        khtest::DialogAnswerer::setNextFileName(QStringLiteral("/x/first.mp3"));
        controls(form).addButton->click();
        QCOMPARE(bytesOf(dat()), QByteArray("/x/first.mp3\r\n"));
    }

    void cancelledAddAppendsNothing()
    {
        putBytes(dat(), "/x/1.mp3\r\n");
        MainWindow form(Edition::dawnchorus());
        // An empty file name stands for a cancelled dialog.
        khtest::DialogAnswerer::setNextFileName(QString());
        controls(form).addButton->click();
        // The dialog was shown once, yet the list, the file and the song, still the first entry,
        // all stay as they were.
        QCOMPARE(khtest::DialogAnswerer::fileDialogsShown(), 1);
        QCOMPARE(entriesOf(controls(form).playlist), QStringList{"/x/1.mp3"});
        QCOMPARE(bytesOf(dat()), QByteArray("/x/1.mp3\r\n"));
        QCOMPARE(form.alarmEngine()->songFile(), QStringLiteral("/x/1.mp3"));
    }

    // Since a bare LF already ends a line on reading, a name holding a line break would come back
    // as two entries. Such a name is refused with an exclamation box, and the list, the file, the
    // song and the label stay unchanged.
    void songNameWithALineBreakIsNotAdded()
    {
        putBytes(dat(), "/x/1.mp3\r\n");
        MainWindow form(Edition::dawnchorus());
        khtest::DialogAnswerer::setNextFileName(QStringLiteral("/x/two\nlines.mp3"));
        controls(form).addButton->click();
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        QCOMPARE(khtest::DialogAnswerer::boxes().first().icon, kh::MsgBox::Exclamation);
        QCOMPARE(entriesOf(controls(form).playlist), QStringList{"/x/1.mp3"});
        QCOMPARE(bytesOf(dat()), QByteArray("/x/1.mp3\r\n"));
        QCOMPARE(form.alarmEngine()->songFile(), QStringLiteral("/x/1.mp3"));
        QCOMPARE(controls(form).fileLabel->text(), QStringLiteral(".../x/1.mp3"));
    }

    void unreadableFileIsReportedAndLeftAlone()
    {
        // A folder where the file should be cannot be read as one.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("playlist.dat")));
        MainWindow form(Edition::dawnchorus());
        // Building the window reports the unreadable file once and starts with an empty list.
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        QVERIFY(khtest::DialogAnswerer::boxes().first().text.contains(QStringLiteral("could not be read")));
        QCOMPARE(controls(form).playlist->count(), 0);
        // Drops the read report, so the count below covers only the box raised by the addition.
        khtest::DialogAnswerer::clear();
        khtest::DialogAnswerer::setNextFileName(QStringLiteral("/x/new.mp3"));
        controls(form).addButton->click();
        // The addition still reaches the list even though saving fails, and the folder standing in
        // the file's place is left as it is.
        QCOMPARE(entriesOf(controls(form).playlist), QStringList{"/x/new.mp3"});
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        QVERIFY(khtest::DialogAnswerer::boxes().first().text.contains(QStringLiteral("could not be saved")));
        QVERIFY(QFileInfo(dat()).isDir());
    }

    void unwritableFileKeepsTheListAndTheOldFile()
    {
        putBytes(dat(), "/x/1.mp3\r\n");
        MainWindow form(Edition::dawnchorus());
        // The folder becomes a file path that cannot hold anything.
        kh::ProgramFolder::setPath(dat());
        khtest::DialogAnswerer::setNextFileName(QStringLiteral("/x/2.mp3"));
        controls(form).addButton->click();
        // When the save fails, the new entry stays in the list, one exclamation box is shown, and
        // the old file keeps its previous contents.
        QCOMPARE(entriesOf(controls(form).playlist), (QStringList{"/x/1.mp3", "/x/2.mp3"}));
        QCOMPARE(khtest::DialogAnswerer::boxes().size(), 1);
        QCOMPARE(khtest::DialogAnswerer::boxes().first().icon, kh::MsgBox::Exclamation);
        QCOMPARE(bytesOf(dat()), QByteArray("/x/1.mp3\r\n"));
        // Once the file can be written again, the next addition saves all.
        kh::ProgramFolder::setPath(m_dir->path());
        khtest::DialogAnswerer::setNextFileName(QStringLiteral("/x/3.mp3"));
        controls(form).addButton->click();
        // Each write saves the whole list, so the entry that failed earlier is saved now along
        // with the new one.
        QCOMPARE(bytesOf(dat()), QByteArray("/x/1.mp3\r\n/x/2.mp3\r\n/x/3.mp3\r\n"));
    }

    // nextIndex steps to the next row and wraps from the last row to row 0. An index of -1 also
    // gives 0, and an empty list gives -1.
    void nextIndexWraps()
    {
        QCOMPARE(PlaylistFile::nextIndex(0, 3), 1);
        QCOMPARE(PlaylistFile::nextIndex(2, 3), 0);
        QCOMPARE(PlaylistFile::nextIndex(0, 1), 0);
        QCOMPARE(PlaylistFile::nextIndex(-1, 2), 0);
        QCOMPARE(PlaylistFile::nextIndex(0, 0), -1);
    }
};

QTEST_MAIN(TestSTAPlaylist)
#include "tst_PlaylistFile.moc"
