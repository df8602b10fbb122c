// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureFolder.h"

#include "glimmerreel/PictureList.h"
#include "glimmerreel/PictureLoader.h"

#include <QtTest>

using glimmerreel::PictureList;

// Each slot builds its own PictureFolder, a fresh temporary folder, so no test sees another test's
// files; the names decide what counts, and the bytes matter only where a picture is decoded.
class tst_PictureList : public QObject
{
    Q_OBJECT
private slots:
    void pictureNames_data();
    void pictureNames();
    void firstPictureAtLoad_data();
    void firstPictureAtLoad();
    void ticksShowInOrderAndWrap();
    void onePictureEveryTime();
    void hiddenFilesAreLeftOut();
    void emptyOrMissingFolderEndsTheScan();
    void badPicturePassedOver();
    void nothingLoadableGivesNoPicture();
    void pictureIsDecodedAtTheGivenSize();
};

void tst_PictureList::pictureNames_data()
{
    // atLoad is the answer with case-sensitive matching, used when the first picture is chosen at
    // load, and atTick the case-insensitive one, used on each tick.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("atLoad");
    QTest::addColumn<bool>("atTick");
    QTest::newRow("jpg") << "beach.jpg" << true << true;
    QTest::newRow("bmp") << "beach.bmp" << true << true;
    QTest::newRow("gif") << "beach.gif" << true << true;
    QTest::newRow("capitals") << "BEACH.JPG" << false << true;
    QTest::newRow("mixed case") << "beach.Gif" << false << true;
    // The rows show the rule: the name ends in jpg, bmp or gif. So "myjpg" counts with no dot,
    // "beach.jpeg" ends in "peg" and fails, and png is left out even though PictureFolder can
    // write one.
    QTest::newRow("jpeg does not count") << "beach.jpeg" << false << false;
    QTest::newRow("png") << "beach.png" << false << false;
    QTest::newRow("suffix in the middle") << "beach.jpg.txt" << false << false;
    QTest::newRow("three letters only") << "jpg" << true << true;
    QTest::newRow("no dot needed") << "myjpg" << true << true;
}

void tst_PictureList::pictureNames()
{
    QFETCH(QString, name);
    QFETCH(bool, atLoad);
    QFETCH(bool, atTick);
    QCOMPARE(PictureList::isPictureName(name, Qt::CaseSensitive), atLoad);
    QCOMPARE(PictureList::isPictureName(name, Qt::CaseInsensitive), atTick);
}

void tst_PictureList::firstPictureAtLoad_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("selected");
    QTest::newRow("picture first") << QStringList{"a.jpg", "b.txt"} << "a.jpg";
    // c.bmp is the first entry with a lower-case picture suffix, so the two entries before it are
    // passed over.
    QTest::newRow("text files first") << QStringList{"a.txt", "b.doc", "c.bmp", "d.jpg"} << "c.bmp";
    QTest::newRow("capitals passed over") << QStringList{"A.JPG", "b.gif"} << "b.gif";
    QTest::newRow("jpeg passed over") << QStringList{"a.jpeg", "b.jpg"} << "b.jpg";
    // When no entry qualifies, the first entry is selected anyway, whether or not its suffix is in
    // capitals.
    QTest::newRow("only capitals: first entry") << QStringList{"A.JPG", "B.TXT"} << "A.JPG";
    QTest::newRow("no picture: first entry") << QStringList{"a.txt", "b.txt"} << "a.txt";
}

void tst_PictureList::firstPictureAtLoad()
{
    QFETCH(QStringList, files);
    QFETCH(QString, selected);
    PictureFolder folder;
    for (const QString &name : files)
        QVERIFY(folder.text(name));
    PictureList list;
    list.setPath(folder.path());
    list.findFirstPicture();
    QCOMPARE(list.selectedName(), selected);
}

void tst_PictureList::ticksShowInOrderAndWrap()
{
    PictureFolder folder;
    for (const char *name : {"a.jpg", "b.txt", "C.GIF", "d.bmp", "e.jpeg"})
        QVERIFY(folder.text(name));
    PictureList list;
    list.setPath(folder.path());
    list.findFirstPicture();

    QStringList shown;
    // Seven ticks over the three names that count go round twice and start a third time. b.txt and
    // e.jpeg are passed over every time. The expected order also needs the list to place C.GIF
    // between a.jpg and d.bmp.
    for (int tick = 0; tick < 7; ++tick) {
        QVERIFY(list.scanToPicture());
        shown << list.selectedName();
        list.selectNext();
    }
    QCOMPARE(shown, (QStringList{"a.jpg", "C.GIF", "d.bmp", "a.jpg", "C.GIF", "d.bmp", "a.jpg"}));
}

void tst_PictureList::onePictureEveryTime()
{
    PictureFolder folder;
    QVERIFY(folder.text("notes.txt"));
    QVERIFY(folder.picture("only.jpg", Qt::red));
    QVERIFY(folder.text("zebra.txt"));
    PictureList list;
    list.setPath(folder.path());
    list.findFirstPicture();
    // With only one picture, each load wraps back to only.jpg. The check uses red above 200 rather
    // than an exact colour, because JPEG is lossy.
    for (int tick = 0; tick < 4; ++tick) {
        const QImage shown = glimmerreel::loadNextPicture(list, QSize(8, 8));
        QVERIFY(!shown.isNull());
        QCOMPARE(QColor(shown.pixel(4, 4)).red() > 200, true);
    }
}

void tst_PictureList::hiddenFilesAreLeftOut()
{
    PictureFolder folder;
    QVERIFY(folder.text(".hidden.jpg"));
    QVERIFY(folder.text("b.jpg"));
    QVERIFY(QDir(folder.path()).mkdir("c.jpg"));
    PictureList list;
    list.setPath(folder.path());
    // The list leaves out both the dot-file and the directory, even though the directory's name
    // ends in .jpg.
    QCOMPARE(list.entries(), QStringList{"b.jpg"});
}

void tst_PictureList::emptyOrMissingFolderEndsTheScan()
{
    PictureFolder folder;
    PictureList list;
    // The three paths are an existing empty folder, a subfolder that does not exist and an empty
    // path. None may report a picture, and none may load one.
    for (const QString &path : {folder.path(), folder.file("gone"), QString()}) {
        list.setPath(path);
        list.findFirstPicture();
        QVERIFY(!list.scanToPicture());
        QVERIFY(glimmerreel::loadNextPicture(list, QSize(8, 8)).isNull());
    }
    // After setPath is called again with these files present, neither a.txt nor b.jpeg has a
    // suffix that counts, so the scan still finds nothing.
    QVERIFY(folder.text("a.txt"));
    QVERIFY(folder.text("b.jpeg"));
    list.setPath(folder.path());
    QVERIFY(!list.scanToPicture());
}

void tst_PictureList::badPicturePassedOver()
{
    PictureFolder folder;
    QVERIFY(folder.picture("a.jpg", Qt::red));
    // b.jpg has a name that counts, but its bytes do not decode as a picture.
    QVERIFY(folder.text("b.jpg", "damaged"));
    QVERIFY(folder.picture("c.gif", Qt::blue));
    PictureList list;
    list.setPath(folder.path());
    list.findFirstPicture();

    QList<QRgb> shown;
    for (int tick = 0; tick < 4; ++tick) {
        const QImage picture = glimmerreel::loadNextPicture(list, QSize(8, 8));
        QVERIFY(!picture.isNull());
        // Only red and blue pictures exist here, so the red channel alone tells them apart after
        // JPEG and GIF decoding.
        shown << (QColor(picture.pixel(4, 4)).red() > 200 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    }
    // The damaged file is skipped within the same tick, and the show goes on past it.
    QCOMPARE(shown, (QList<QRgb>{qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)}));
}

void tst_PictureList::nothingLoadableGivesNoPicture()
{
    PictureFolder folder;
    QVERIFY(folder.text("a.jpg", "damaged"));
    // b.gif is an empty file, a.jpg holds bytes that are not a picture, and c.txt does not count.
    QVERIFY(folder.text("b.gif", ""));
    QVERIFY(folder.text("c.txt"));
    PictureList list;
    list.setPath(folder.path());
    list.findFirstPicture();
    QVERIFY(glimmerreel::loadNextPicture(list, QSize(8, 8)).isNull());
    // A second call also returns a null picture, so a scan over only undecodable files ends and
    // can be repeated.
    QVERIFY(glimmerreel::loadNextPicture(list, QSize(8, 8)).isNull());
}

void tst_PictureList::pictureIsDecodedAtTheGivenSize()
{
    PictureFolder folder;
    // The wide picture is 4:1 and the tall one is 1:3. Both must come out exactly 320x200, so the
    // aspect ratio is not kept, and the 30x90 picture is enlarged.
    QVERIFY(folder.picture("wide.jpg", Qt::green, QSize(1600, 400)));
    QVERIFY(folder.picture("tall.bmp", Qt::green, QSize(30, 90)));
    for (const char *name : {"wide.jpg", "tall.bmp"}) {
        const QImage picture = glimmerreel::loadScaledPicture(folder.file(name), QSize(320, 200));
        QCOMPARE(picture.size(), QSize(320, 200));
    }
}

QTEST_GUILESS_MAIN(tst_PictureList)
#include "tst_PictureList.moc"
