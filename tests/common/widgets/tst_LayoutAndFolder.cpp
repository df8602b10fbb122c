// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/core/ProgramFolder.h"
#include "common/widgets/Layout.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

using namespace kh;

class TestLayoutAndFolder : public QObject
{
    Q_OBJECT

private slots:
    // Each pixel is 15 units, rounded to the nearest whole pixel. So 8 units (0.53) gives 1, 7
    // units (0.47) gives 0, 8160 gives 544, and -300 gives -20.
    void units_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("one pixel") << 15 << 1;
        QTest::newRow("rounds half up") << 8 << 1;
        QTest::newRow("rounds down") << 7 << 0;
        QTest::newRow("window width") << 8160 << 544;
        QTest::newRow("negative") << -300 << -20;
    }
    void units()
    {
        QFETCH(int, units);
        QFETCH(int, pixels);
        QCOMPARE(px(units), pixels);
    }

    // Each of the four values converts on its own: 600, 120, 6975 and 495 become 40, 8, 465 and
    // 33. units(20) goes the other way, giving 300.
    void rects()
    {
        QCOMPARE(rectUnits(600, 120, 6975, 495), QRect(40, 8, 465, 33));
        QCOMPARE(sizeUnits(3450, 1965), QSize(230, 131));
        QCOMPARE(kh::units(20), 300);
    }

    void designedFontsFallBack_data()
    {
        QTest::addColumn<QString>("designed");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "Liberation Sans";
        QTest::newRow("Verdana") << "Verdana" << "DejaVu Sans";
        QTest::newRow("Comic Sans MS") << "Comic Sans MS" << "Comic Neue";
    }
    // Skipped where the designed font exists. Otherwise fontFamily must name the fallback, and
    // QFontInfo must resolve the built font to it, so the fallback has to be installed. Point size
    // and boldness pass through unchanged.
    void designedFontsFallBack()
    {
        QFETCH(QString, designed);
        QFETCH(QString, fallback);
        if (QFontDatabase::families().contains(designed, Qt::CaseInsensitive))
            QSKIP("the designed font itself is installed here");
        QCOMPARE(fontFamily(designed), fallback);
        const QFont font = designFont(designed, 9.75, true);
        QCOMPARE(QFontInfo(font).family(), fallback);
        QCOMPARE(font.pointSizeF(), 9.75);
        QVERIFY(font.bold());
    }

    // A separator is added only when the folder lacks one at its end. "/" and "C:\" gain none, and
    // the trailing "/" is not doubled.
    void joinPaths_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("joined");
        QTest::newRow("plain folder") << "/opt/kestrelholm" << "/opt/kestrelholm/playlist.dat";
        QTest::newRow("trailing separator") << "/opt/kestrelholm/" << "/opt/kestrelholm/playlist.dat";
        QTest::newRow("root folder") << "/" << "/playlist.dat";
        QTest::newRow("drive root") << "C:\\" << "C:\\playlist.dat";
    }
    void joinPaths()
    {
        QFETCH(QString, folder);
        QFETCH(QString, joined);
        QCOMPARE(ProgramFolder::join(folder, "playlist.dat"), joined);
    }

    // The path defaults to the application's folder. setPath overrides it, and an empty string
    // restores the default. The test resets it last because this setting is shared by all later
    // tests.
    void programFolder()
    {
        QCOMPARE(ProgramFolder::path(), QCoreApplication::applicationDirPath());
        ProgramFolder::setPath("/tmp/elsewhere");
        QCOMPARE(ProgramFolder::file("Notes.sts"), QStringLiteral("/tmp/elsewhere/Notes.sts"));
        ProgramFolder::setPath(QString());
        QCOMPARE(ProgramFolder::path(), QCoreApplication::applicationDirPath());
    }
};

QTEST_MAIN(TestLayoutAndFolder)
#include "tst_LayoutAndFolder.moc"
