// SPDX-License-Identifier: GPL-3.0-or-later
#include "jotterly/NotePlace.h"

#include <QtTest>

using jotterly::NotePlace;

// outerUnits turns the four stored strings into a note rectangle in units, 15 per pixel (19200 for
// 1280 pixels), and reports through its flag whether the position had to be replaced.
class TestNotePlace : public QObject
{
    Q_OBJECT

private slots:
    // A missing Left becomes 10 and missing sizes the least usable size; sizes that do not parse,
    // are not positive or not finite become the designed size. None of these sets the flag. Only
    // position changes set it.
    void outer_data()
    {
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("fellBack");

        // One 1280 x 800 pixel screen: 19200 x 12000 units. The usable
        // least is 1855 x 1225, the designed size 3505 x 2290.
        QTest::newRow("all stored") << "1500" << "3000" << "4500" << "3000" << QRect(3000, 1500, 4500, 3000) << false;
        QTest::newRow("no Left") << "1500" << "" << "4500" << "3000" << QRect(10, 1500, 4500, 3000) << false;
        QTest::newRow("no Width") << "1500" << "3000" << "" << "3000" << QRect(3000, 1500, 1855, 3000) << false;
        QTest::newRow("no Height") << "1500" << "3000" << "4500" << "" << QRect(3000, 1500, 4500, 1225) << false;
        QTest::newRow("nothing but Top") << "1500" << "" << "" << "" << QRect(10, 1500, 1855, 1225) << false;
        // Blanks are trimmed and fractions rounded: "2999.6" gives 3000.
        QTest::newRow("blanks and fractions") << " 1500 " << "2999.6" << "4500" << "3000" << QRect(3000, 1500, 4500, 3000) << false;
        // Only the bad coordinate is centred: Top becomes (12000 - 1225) / 2 = 5387.5, truncated
        // to 5387, while Left 3000 stays.
        QTest::newRow("Top not a number") << "high" << "3000" << "" << "" << QRect(3000, 5387, 1855, 1225) << true;
        // "1e999" does not count as a number; Left becomes (19200 - 1855) / 2 = 8672.5, truncated
        // to 8672.
        QTest::newRow("Left not a number") << "1500" << "1e999" << "" << "" << QRect(8672, 1500, 1855, 1225) << true;
        QTest::newRow("size not a number") << "1500" << "3000" << "wide" << "-20" << QRect(3000, 1500, 3505, 2290) << false;
        QTest::newRow("size zero") << "1500" << "3000" << "0" << "0" << QRect(3000, 1500, 3505, 2290) << false;
        QTest::newRow("size not finite") << "1500" << "3000" << "inf" << "nan" << QRect(3000, 1500, 3505, 2290) << false;
        // A size that parses but is below the least, 60 x 330, is raised to 1855 x 1225, not
        // replaced by the designed size.
        QTest::newRow("size too small to use") << "1500" << "3000" << "60" << "330" << QRect(3000, 1500, 1855, 1225) << false;
        // The designed size 3505 x 2290 is centred: (19200 - 3505) / 2 gives 7847 and (12000 -
        // 2290) / 2 gives 4855.
        QTest::newRow("garbage from a hand edit") << "1e309" << "99999999" << "-100" << "abc"
                                                  << QRect(7847, 4855, 3505, 2290) << true;
        // A size beyond the screen is cut to the whole screen and placed at its corner.
        QTest::newRow("larger than the screen") << "1500" << "3000" << "9999999" << "20000" << QRect(0, 0, 19200, 12000) << true;
        // A note wholly off the screen is centred in both directions, even though Top alone was
        // fine.
        QTest::newRow("far right") << "1500" << "99000" << "" << "" << QRect(8672, 5387, 1855, 1225) << true;
        QTest::newRow("above the screen") << "-6000" << "3000" << "4500" << "3000" << QRect(7350, 4500, 4500, 3000) << true;
        // Right and bottom edges at 15 and 45 units still touch the screen, so the note is pushed
        // in to 0, 0 rather than centred.
        QTest::newRow("a corner peeks out") << "-2955" << "-4485" << "4500" << "3000" << QRect(0, 0, 4500, 3000) << true;
        // 18000 + 4500 passes 19200, so Left becomes 19200 - 4500 = 14700 and Top stays.
        QTest::newRow("over the right edge") << "1500" << "18000" << "4500" << "3000" << QRect(14700, 1500, 4500, 3000) << true;
        // 11000 + 3000 passes 12000, so Top becomes 12000 - 3000 = 9000.
        QTest::newRow("over the bottom edge") << "11000" << "3000" << "4500" << "3000" << QRect(3000, 9000, 4500, 3000) << true;
    }

    void outer()
    {
        QFETCH(QString, top);
        QFETCH(QString, left);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QRect, expected);
        QFETCH(bool, fellBack);

        // Starting fell at the opposite of the expected value proves outerUnits writes the flag
        // rather than leaving it.
        bool fell = !fellBack;
        // One 1280 x 800 pixel screen at the origin.
        const QRect got = NotePlace::outerUnits(top, left, width, height, {QRect(0, 0, 1280, 800)}, &fell);
        QCOMPARE(got, expected);
        QCOMPARE(fell, fellBack);
    }

    // A second screen starts at pixel 1280, which is 19200 units, so a Left of 30000 lies on it
    // and is kept as it is.
    void secondScreenCounts()
    {
        const QList<QRect> screens{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)};
        bool fell = true;
        QCOMPARE(NotePlace::outerUnits("1500", "30000", "4500", "3000", screens, &fell), QRect(30000, 1500, 4500, 3000));
        QVERIFY(!fell);
        // Off both: back to the middle of the first.
        NotePlace::outerUnits("1500", "60000", "4500", "3000", screens, &fell);
        // The call above set fell to false, so true here proves this call set it.
        QVERIFY(fell);
        // A size is cut to the one screen that holds most of the note.
        QCOMPARE(NotePlace::outerUnits("0", "0", "40000", "99999", screens), QRect(0, 0, 19200, 12000));
        // Across the seam the note goes wholly onto the screen with more of it.
        QCOMPARE(NotePlace::outerUnits("1500", "17000", "4500", "3000", screens, &fell),
                 QRect(19200, 1500, 4500, 3000));
        // The note spans 17000 to 21500 units: 2200 on the first screen, 2300 on the second, so it
        // is moved to start at the second's edge, 19200.
        QVERIFY(fell);
    }

    // The frame takes 55 units across and 325 down: 3505 x 2290 leaves 3450 x 1965. Results below
    // zero are held at 0, as 300 - 325 and both sides of 20 show.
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

// Only geometry is computed, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestNotePlace)
#include "tst_NotePlace.moc"
