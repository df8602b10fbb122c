/*
 * Turns a note's stored Top, Left, Width and Height strings into a window rectangle through
 * NotePlace::outerUnits, and an outer size into the size of the text box inside it through
 * NotePlace::textBoxUnits. The rows use 15 units per pixel: a 1280 x 800 screen allows at most
 * 19200 x 12000, and a missing size becomes 300, which is 20 pixels. A rectangle that shows too
 * little on every screen passed in is moved to the middle of the first screen, and the function
 * then sets its out flag.
 */
#include "note/NotePlace.h"

#include <QtTest>

using jotterly::NotePlace;

class TestNotePlace : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the four stored strings, the rectangle expected, and whether the note had to
    // be moved back onto the screen.
    void outer_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("fellBack");

        // One 1280 x 800 screen; the middle for a 20 x 20 pixel note is 630, 390.
        QTest::newRow("all stored") << "1500" << "3000" << "4500" << "3000" << QRect(3000, 1500, 4500, 3000) << false;
        QTest::newRow("no Left") << "1500" << "" << "4500" << "3000" << QRect(10, 1500, 4500, 3000) << false;
        QTest::newRow("no Width") << "1500" << "3000" << "" << "3000" << QRect(3000, 1500, 300, 3000) << false;
        QTest::newRow("no Height") << "1500" << "3000" << "4500" << "" << QRect(3000, 1500, 4500, 300) << false;
        QTest::newRow("nothing but Top") << "1500" << "" << "" << "" << QRect(10, 1500, 300, 300) << false;
        QTest::newRow("blanks and fractions") << " 1500 " << "2999.6" << "4500" << "3000" << QRect(3000, 1500, 4500, 3000) << false;
        QTest::newRow("Top not a number") << "high" << "3000" << "" << "" << QRect(9450, 5850, 300, 300) << true;
        QTest::newRow("Left not a number") << "1500" << "1e999" << "" << "" << QRect(9450, 5850, 300, 300) << true;
        QTest::newRow("size not a number") << "1500" << "3000" << "wide" << "-20" << QRect(3000, 1500, 300, 300) << false;
        QTest::newRow("larger than the screen") << "1500" << "3000" << "9999999" << "20000" << QRect(3000, 1500, 19200, 12000) << false;
        QTest::newRow("far right") << "1500" << "99000" << "" << "" << QRect(9450, 5850, 300, 300) << true;
        QTest::newRow("above the screen") << "-6000" << "3000" << "4500" << "3000" << QRect(7350, 4500, 4500, 3000) << true;
        // Worked case: at left -4485 and top -2955, a 4500 x 3000 note shows only 15 units (1
        // pixel) on the right and 45 units (3 pixels) at the bottom. That is too little, so it is
        // centred: (19200 - 4500) / 2 = 7350 and (12000 - 3000) / 2 = 4500. At -4200 and -2700 it
        // shows 300 units (20 pixels) each way, and that is kept.
        QTest::newRow("a corner peeks out") << "-2955" << "-4485" << "4500" << "3000" << QRect(7350, 4500, 4500, 3000) << true;
        QTest::newRow("enough peeks out") << "-2700" << "-4200" << "4500" << "3000" << QRect(-4200, -2700, 4500, 3000) << false;
    }

    void outer()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QRect, expected);
        QFETCH(bool, fellBack);

        // The flag starts opposite to the expected value, so the compare proves that outerUnits
        // writes it both when it falls back and when it does not.
        bool fell = !fellBack;
        const QRect got = NotePlace::outerUnits(top, left, width, height, {QRect(0, 0, 1280, 800)}, &fell);
        QCOMPARE(got, expected);
        QCOMPARE(fell, fellBack);
    }

    void secondScreenCounts()
    {
        const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
        bool fell = true;
        // 30000 units is 2000 pixels, which lies past the first screen but on the second (1280 to
        // 2304), so the place stands.
        QCOMPARE(NotePlace::outerUnits("1500", "30000", "4500", "3000", screens, &fell), QRect(30000, 1500, 4500, 3000));
        QVERIFY(!fell);
        // Off both: back to the middle of the first.
        NotePlace::outerUnits("1500", "60000", "4500", "3000", screens, &fell);
        // The size limit spans both screens: (1280 + 1024) x 15 = 34560 wide, and the taller
        // screen's 800 x 15 = 12000 high.
        QVERIFY(fell);
        // A size is cut to both screens together, not to one.
        QCOMPARE(NotePlace::outerUnits("0", "0", "40000", "99999", screens).size(), QSize(34560, 12000));
    }

    // The text box is 55 units narrower and 325 units shorter than the outer size. 300 x 300 gives
    // 245 wide, with the height held at 0 instead of -25, and a size under the frame gives 0 x 0.
    void textBox_data()
    {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QSize>("textBox");
        QTest::newRow("designed") << QSize(3505, 2290) << QSize(3450, 1965);
        QTest::newRow("default size") << QSize(300, 300) << QSize(245, 0);
        QTest::newRow("smaller than the frame") << QSize(20, 20) << QSize(0, 0);
    }

    void textBox()
    {
        QFETCH(QSize, outer);
        QFETCH(QSize, textBox);
        QCOMPARE(NotePlace::textBoxUnits(outer), textBox);
    }
};

// No application object is needed: outerUnits takes its screens as an argument and never asks the
// system.
QTEST_GUILESS_MAIN(TestNotePlace)
#include "tst_NotePlace.moc"
