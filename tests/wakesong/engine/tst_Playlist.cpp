// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTestSupport.h"

#include "wakesong/engine/Playlist.h"

#include <QSignalSpy>
#include <QtTest>

using namespace enginetest;
using wakesong::Playlist;

// The alarm's playlist and playback position, held by the engine without
// any window, and its file "playlist.sts".
class TestPlaylist : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> m_box;

private slots:
    // Each test gets a fresh Sandbox, and cleanup drops it before the next init, so a
    // "playlist.sts" written by one test never reaches another.
    void init() { m_box = std::make_unique<Sandbox>(); }
    void cleanup() { m_box.reset(); }

    // Each row gives the file's bytes and whether the file is written at all. In the "no file" row
    // nothing is written, so load() must return false and leave the list empty.
    void loadTakesTheFileAndNoPosition_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("two songs") << QByteArray("/music/a.mp3\r\n/music/b.wav\r\n") << true << true
                                   << QStringList{"/music/a.mp3", "/music/b.wav"};
        // Inside double quotes a comma belongs to the path, so this line loads as one entry, not
        // two.
        QTest::newRow("a name in quotes keeps its comma")
            << QByteArray("\"/music/b, with comma.mp3\"\r\n") << true << true
            << QStringList{"/music/b, with comma.mp3"};
        QTest::newRow("empty file") << QByteArray() << true << true << QStringList{};
        QTest::newRow("no file") << QByteArray() << false << false << QStringList{};
    }
    void loadTakesTheFileAndNoPosition()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, exists);
        QFETCH(bool, ok);
        QFETCH(QStringList, entries);
        if (exists)
            QVERIFY(writeText(m_box->programFile("playlist.sts"), file));
        // Loading never picks an entry: whatever the file holds, currentRow() stays -1 and
        // currentEntry() stays empty.
        Playlist list;
        QCOMPARE(list.load(), ok);
        QCOMPARE(list.entries(), entries);
        QCOMPARE(list.count(), entries.size());
        QCOMPARE(list.currentRow(), -1);
        QCOMPARE(list.currentEntry(), QString());
    }

    void positionIsTheSelectionsCurrentRow()
    {
        Playlist list;
        list.setEntries({"/a.mp3", "/b.mp3"});
        // The spy is attached before the move so it counts the emissions of setCurrentRow(1);
        // exactly one is expected, carrying the entry's text "/b.mp3".
        QSignalSpy moved(&list, &Playlist::currentChanged);
        list.setCurrentRow(1);
        QCOMPARE(list.currentEntry(), QStringLiteral("/b.mp3"));
        QCOMPARE(list.selection()->currentIndex().row(), 1);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.at(0).at(0).toString(), QStringLiteral("/b.mp3"));
        // Refilled, as the editor does: no entry is current.
        list.setEntries({"/c.mp3"});
        QCOMPARE(list.currentRow(), -1);
        // Appending adds at the end and still leaves no entry current.
        list.append("/d.mp3");
        QCOMPARE(list.entries(), (QStringList{"/c.mp3", "/d.mp3"}));
        QCOMPARE(list.currentRow(), -1);
    }

    void saveWritesTheFileAndTakesWhatItHolds()
    {
        Playlist list;
        list.setEntries({"/old.mp3"});
        QString error;
        // save() both writes the file and replaces what the list holds, so the earlier "/old.mp3"
        // is gone afterwards.
        QVERIFY2(list.save({"/music/a.mp3", "/music/b, with comma.mp3"}, &error), qPrintable(error));
        QCOMPARE(list.entries(), (QStringList{"/music/a.mp3", "/music/b, with comma.mp3"}));
        // Lines end in CR LF, and only the path that contains a comma is written in quotes.
        QCOMPARE(khtest::readBytes(m_box->programFile("playlist.sts")),
                 QByteArray("/music/a.mp3\r\n\"/music/b, with comma.mp3\"\r\n"));
        // A second Playlist reading the same file shows that what save() writes is what load()
        // reads back.
        Playlist reread;
        QVERIFY(reread.load());
        QCOMPARE(reread.entries(), list.entries());
    }

    void saveThatCannotWriteTakesNothingAndSaysWhy()
    {
        // The file is written first so the test can check that a failed save leaves it byte for
        // byte as it was.
        QVERIFY(writeText(m_box->programFile("playlist.sts"), "/kept.mp3\r\n"));
        Playlist list;
        list.setEntries({"/old.mp3"});
        QString error;
        // The second entry holds double quotes; with it save() returns false, fills the error
        // text, keeps the held entries and leaves the file untouched.
        QVERIFY(!list.save({"/a.mp3", "/b, \"quoted\".mp3"}, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(list.entries(), QStringList{"/old.mp3"});
        QCOMPARE(khtest::readBytes(m_box->programFile("playlist.sts")), QByteArray("/kept.mp3\r\n"));
    }
};

QTEST_MAIN(TestPlaylist)
#include "tst_Playlist.moc"
