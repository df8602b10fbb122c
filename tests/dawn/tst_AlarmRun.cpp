// SPDX-License-Identifier: GPL-3.0-or-later
// The clock refresh, the set-time reading and the shortened path.
#include "dawn/AlarmEngine.h"
#include "dawn/AlarmRun.h"
#include "dawn/MainWindow.h"

#include "common/core/Clock.h"
#include "common/core/SecondTimer.h"

#include "WindowControls.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

using namespace dawn;
using dawntest::controls;

class TestSTAlarm : public QObject
{
    Q_OBJECT
private slots:
    // Resets the shared fake clock so a time fixed by setNow in one test does not carry into the
    // next.
    void cleanup() { kh::Clock::reset(); }

    // Each row gives a 24-hour time and the hour, minute and marker the display must show: the
    // hour goes to 12-hour form without a leading zero, the minute keeps two digits, and seconds
    // are dropped. For example, 13:05:12 shows "1", "05", "PM", and 00:00:00 shows "12" with "AM".
    void clockRefresh_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("marker");
        QTest::newRow("1:05 PM") << QTime(13, 5, 12) << "1" << "05" << "PM";
        QTest::newRow("12:30 PM") << QTime(12, 30, 0) << "12" << "30" << "PM";
        QTest::newRow("9:00 AM") << QTime(9, 0, 59) << "9" << "00" << "AM";
        QTest::newRow("after midnight") << QTime(0, 0, 0) << "12" << "00" << "AM";
        QTest::newRow("12:59 AM") << QTime(0, 59, 59) << "12" << "59" << "AM";
        QTest::newRow("11:10 PM") << QTime(23, 10, 0) << "11" << "10" << "PM";
    }
    void clockRefresh()
    {
        QFETCH(QTime, time);
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, marker);
        // Only the time varies between rows; the day stays fixed.
        kh::Clock::setNow(QDateTime(QDate(2026, 3, 14), time));
        MainWindow form(Edition::dawnbell());
        // Stops the real timer so that the single manual tick below is the only refresh, read from
        // the faked clock.
        form.alarmEngine()->clockTimer()->stop();
        form.alarmEngine()->clockTimerTick();
        QCOMPARE(controls(form).shownHour->text(), hour);
        QCOMPARE(controls(form).shownMinute->text(), minute);
        QCOMPARE(controls(form).shownMarker->text(), marker);
    }

    // Crossing noon must change all three labels at once: 11:59:59 shows AM, and one second later
    // the display reads 12:00 PM.
    void displayFollowsTheClock()
    {
        kh::Clock::setNow(QDateTime(QDate(2026, 3, 14), QTime(11, 59, 59)));
        MainWindow form(Edition::dawnchorus());
        form.alarmEngine()->clockTimer()->stop();
        form.alarmEngine()->clockTimerTick();
        QCOMPARE(controls(form).shownMarker->text(), QStringLiteral("AM"));
        // Moves the faked clock on by 1000 ms, so 11:59:59 becomes 12:00:00.
        kh::Clock::advance(1000);
        form.alarmEngine()->clockTimerTick();
        QCOMPARE(controls(form).shownHour->text() + ':' + controls(form).shownMinute->text() + ' ' + controls(form).shownMarker->text(), QStringLiteral("12:00 PM"));
    }

    // Each row holds the text of the three alarm lists, whether it forms a time, and the 24-hour
    // time it stands for. Hours 1 to 12 and minutes 0 to 59 are accepted, with or without a
    // leading zero, along with surrounding blanks and AM or PM in any case; 12 AM is midnight.
    // Anything else, including an empty hour or a one-letter marker, is invalid.
    void setTimeReading_data()
    {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QTime>("matches"); // 24-hour time it stands for
        QTest::newRow("as listed") << "7" << "30" << "AM" << true << QTime(7, 30);
        QTest::newRow("hour 07") << "07" << "30" << "AM" << true << QTime(7, 30);
        QTest::newRow("minute 5") << "7" << "5" << "AM" << true << QTime(7, 5);
        QTest::newRow("marker am") << "7" << "05" << "am" << true << QTime(7, 5);
        // " 12 ", " 00" and "pm " are read as 12:00, which is noon.
        QTest::newRow("blanks") << " 12 " << " 00" << "pm " << true << QTime(12, 0);
        QTest::newRow("12 AM is midnight") << "12" << "00" << "AM" << true << QTime(0, 0);
        QTest::newRow("hour 13") << "13" << "00" << "PM" << false << QTime();
        QTest::newRow("hour 0") << "0" << "00" << "AM" << false << QTime();
        QTest::newRow("minute 60") << "7" << "60" << "AM" << false << QTime();
        QTest::newRow("minute -1") << "7" << "-1" << "AM" << false << QTime();
        QTest::newRow("letters") << "seven" << "00" << "AM" << false << QTime();
        QTest::newRow("empty") << "" << "00" << "AM" << false << QTime();
        QTest::newRow("marker XM") << "7" << "00" << "XM" << false << QTime();
        QTest::newRow("marker A") << "7" << "00" << "A" << false << QTime();
    }
    void setTimeReading()
    {
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        QFETCH(QString, marker);
        QFETCH(bool, valid);
        QFETCH(QTime, matches);
        // Reads the three texts into a set time that can report its validity and be matched
        // against a clock face.
        const AlarmRun::SetTime set = AlarmRun::parseSetTime(hour, minute, marker);
        QCOMPARE(set.valid(), valid);
        // Tried against every minute of a day: it matches exactly one, or none.
        int matched = 0;
        for (int m = 0; m < 24 * 60; ++m) {
            // Minute m of the day becomes m / 60 hours and m % 60 minutes, always at 30 seconds,
            // so seconds play no part in a match. For example, m = 450 gives 7:30:30.
            const QTime t(m / 60, m % 60, 30);
            if (set.matches(AlarmRun::faceAt(QDateTime(QDate(2026, 3, 14), t)))) {
                ++matched;
                // A valid row has exactly one matching minute, and it must be the expected one.
                QCOMPARE(t.hour(), matches.hour());
                QCOMPARE(t.minute(), matches.minute());
            }
        }
        QCOMPARE(matched, valid ? 1 : 0);
    }

    // The expected text is "..." followed by at most the last 30 characters of the path. A
    // 12-character path is kept whole, a 50-character path loses its first 20 characters, 30
    // characters are kept whole, and an empty path gives "..." alone.
    void shortPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12 characters") << "/m/wake.mp3x" << ".../m/wake.mp3x";
        const QString fifty = QStringLiteral("/home/sam/music/morning/songs/2026/best-of-wake.mp3");
        // The literal is 51 characters long; dropping its leading slash leaves a path of exactly
        // 50.
        QCOMPARE(fifty.size(), 51);
        const QString path50 = fifty.mid(1);
        QTest::newRow("50 characters") << path50 << "..." + path50.right(30);
        QTest::newRow("30 characters") << QString(30, 'a') << "..." + QString(30, 'a');
        QTest::newRow("empty") << "" << "...";
    }
    void shortPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(AlarmRun::shortPath(path), shown);
        // 3 for the dots plus 30 for the kept characters bounds every result at 33.
        QVERIFY(AlarmRun::shortPath(path).size() <= 33);
    }

    // With a length of 0, bandGrowth returns false and leaves the output untouched, so the -1
    // survives. With a length of 4, it writes 6000 / 4 = 1500.
    void bandGrowthNeedsALength()
    {
        double growth = -1;
        QVERIFY(!AlarmRun::bandGrowth(6000, 0, &growth));
        QCOMPARE(growth, -1.0);
        QVERIFY(AlarmRun::bandGrowth(6000, 4, &growth));
        QCOMPARE(growth, 1500.0);
    }
};

QTEST_MAIN(TestSTAlarm)
#include "tst_AlarmRun.moc"
