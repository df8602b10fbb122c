// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/core/Clock.h"
#include "common/core/SecondTimer.h"

#include <QSignalSpy>
#include <QtTest>

using kh::Clock;

// cleanup resets the clock after every test function, so a faked time never carries into the next
// one.
class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Clock::reset(); }

    // Rows cover the 12-hour edges: hour 0 shows as 12 AM and hour 12 as 12 PM; hours are not
    // padded, minutes and seconds are.
    void timeText_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight") << QTime(0, 0, 0) << "12:00:00 AM";
        QTest::newRow("after midnight") << QTime(0, 5, 9) << "12:05:09 AM";
        QTest::newRow("morning") << QTime(7, 30, 0) << "7:30:00 AM";
        QTest::newRow("before noon") << QTime(11, 59, 59) << "11:59:59 AM";
        QTest::newRow("noon") << QTime(12, 0, 0) << "12:00:00 PM";
        QTest::newRow("afternoon") << QTime(13, 5, 0) << "1:05:00 PM";
        QTest::newRow("evening") << QTime(23, 59, 59) << "11:59:59 PM";
    }
    void timeText()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QCOMPARE(kh::timeText(time), text);
    }

    // With a German default locale the text still uses the AM/PM form, so timeText does not follow
    // the default locale.
    void timeTextIgnoresLocale()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(kh::timeText(QTime(18, 4, 3)), QStringLiteral("6:04:03 PM"));
        QLocale::setDefault(saved);
    }

    // Numbering runs from 1 for Sunday to 7 for Saturday, unlike QDate::dayOfWeek, which gives 7
    // for Sunday.
    void weekdayStartsOnSunday_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("weekday");
        QTest::newRow("Sunday") << QDate(2026, 12, 13) << 1;
        QTest::newRow("Monday") << QDate(2026, 12, 14) << 2;
        QTest::newRow("Wednesday") << QDate(2026, 12, 16) << 4;
        QTest::newRow("Saturday") << QDate(2026, 12, 12) << 7;
    }
    void weekdayStartsOnSunday()
    {
        QFETCH(QDate, date);
        QFETCH(int, weekday);
        QCOMPARE(Clock::weekday(date), weekday);
        // The no-argument form takes the date from the clock, so faking any hour of that day gives
        // the same weekday.
        Clock::setNow(QDateTime(date, QTime(6, 0)));
        QCOMPARE(Clock::weekday(), weekday);
    }

    void fakedClockStaysWhereSet()
    {
        const QDateTime at(QDate(2026, 12, 14), QTime(7, 29, 58, 400));
        Clock::setNow(at);
        QVERIFY(Clock::isFaked());
        QCOMPARE(Clock::now(), at);
        QCOMPARE(kh::timeText(), QStringLiteral("7:29:58 AM"));
        // 400 ms into the second leaves 1000 - 400 = 600 ms to the next boundary.
        QCOMPARE(Clock::msecsToNextSecond(), 600);
        // 58.400 s plus 1.600 s is exactly 60 s, so the minute rolls over and the text shows
        // 7:30:00.
        Clock::advance(1600);
        QCOMPARE(kh::timeText(), QStringLiteral("7:30:00 AM"));
        Clock::reset();
        // After reset, now follows the system clock again; one second of slack covers a second
        // boundary crossed between the two reads.
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) <= 1);
    }

    void shortDate()
    {
        // Month and day are not padded, and the month comes first.
        QCOMPARE(kh::shortDateText(QDate(2026, 1, 5)), QStringLiteral("1/5/2026"));
        QCOMPARE(kh::shortDateText(QDate(2026, 12, 14)), QStringLiteral("12/14/2026"));
    }

    void secondTimerLandsJustAfterEachSecond()
    {
        kh::SecondTimer timer;
        QList<int> msecs;
        // Records the millisecond part of the wall time at each tick.
        connect(&timer, &kh::SecondTimer::tick, this, [&] { msecs.append(QTime::currentTime().msec()); });
        timer.start();
        QTRY_VERIFY_WITH_TIMEOUT(msecs.size() >= 2, 3000);
        timer.stop();
        // Generous bound for a loaded machine; what matters is that the tick
        // follows the boundary, not a free-running one-second period.
        for (int ms : msecs)
            QVERIFY2(ms < 150, qPrintable(QString::number(ms)));
        // No tick may arrive in 1.2 s after stop, which shows that stop holds.
        const int seen = msecs.size();
        QTest::qWait(1200);
        QCOMPARE(msecs.size(), seen);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_Clock.moc"
