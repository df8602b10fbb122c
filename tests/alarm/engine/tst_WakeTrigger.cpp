/*
 * Checks WakeTrigger's two halves. parse accepts only the exact "h:mm:ss AM/PM" text. check, given
 * the wake text and the current time after start, returns true once per arrival of the wake time.
 * The cases pin down firing within the wake second, catching up when up to ten minutes late,
 * staying quiet after firing, ignoring times already past at start or when set, and looking afresh
 * after the clock goes back.
 */
#include "EngineTestSupport.h"

#include "alarm/engine/WakeTrigger.h"

#include <QtTest>

using wakesong::WakeTrigger;
using enginetest::monday;

class TestWakeTrigger : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheExactClockShapeIsATime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QTime>("time");
        QTest::newRow("morning") << "6:30:00 AM" << true << QTime(6, 30);
        // 12 AM is hour 0 and 12 PM is hour 12. The hour runs 1 to 12 with no leading zero,
        // minutes and seconds take two digits, and AM/PM is upper case with nothing after it.
        QTest::newRow("midnight") << "12:00:00 AM" << true << QTime(0, 0);
        QTest::newRow("noon") << "12:00:00 PM" << true << QTime(12, 0);
        QTest::newRow("evening") << "11:59:59 PM" << true << QTime(23, 59, 59);
        QTest::newRow("leading zero") << "06:30:00 AM" << false << QTime();
        QTest::newRow("one-digit minute") << "7:5:00 AM" << false << QTime();
        QTest::newRow("lower case") << "6:30:00 am" << false << QTime();
        QTest::newRow("hour 13") << "13:00:00 PM" << false << QTime();
        QTest::newRow("hour 0") << "0:30:00 AM" << false << QTime();
        QTest::newRow("minute 60") << "6:60:00 AM" << false << QTime();
        QTest::newRow("disabled") << "0" << false << QTime();
        QTest::newRow("never set") << "" << false << QTime();
        QTest::newRow("trailing blank") << "6:30:00 AM " << false << QTime();
    }
    void onlyTheExactClockShapeIsATime()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QTime, time);
        QTime parsed;
        QCOMPARE(WakeTrigger::parse(text, &parsed), valid);
        if (valid)
            QCOMPARE(parsed, time);
    }

    void firesOnceWhenTheClockReachesTheWakeTime()
    {
        WakeTrigger trigger;
        trigger.start(monday(6, 0, 0));
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 29, 58, 2)));
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 29, 59, 2)));
        // The first look at or after 6:30:00 fires; the 2 ms past the second do not matter.
        QVERIFY(trigger.check("6:30:00 AM", monday(6, 30, 0, 2)));
        // Further looks within the same second, and after it, stay quiet:
        // the first song is not restarted, a silenced alarm stays silent.
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 30, 0, 300)));
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 30, 0, 990)));
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 30, 1, 2)));
        // The same time the next day fires again.
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 30, 2).addDays(1).addSecs(-3)));
        QVERIFY(trigger.check("6:30:00 AM", monday(6, 30, 0, 5).addDays(1)));
    }

    void neverFiresForTextsThatAreNotClockTimes_data()
    {
        QTest::addColumn<QString>("wakeup");
        QTest::newRow("typed with a leading zero") << "06:30:00 AM";
        QTest::newRow("day disabled") << "0";
        QTest::newRow("day never set") << "";
    }
    void neverFiresForTextsThatAreNotClockTimes()
    {
        QFETCH(QString, wakeup);
        WakeTrigger trigger;
        trigger.start(monday(0, 0, 0));
        // All 86400 seconds of the day are looked at, so no moment turns these texts into a fire.
        for (QDateTime t = monday(0, 0, 0); t < monday(0, 0, 0).addDays(1); t = t.addSecs(1))
            QVERIFY(!trigger.check(wakeup, t));
    }

    void lateWakeTimeFiresWithinTenMinutes_data()
    {
        QTest::addColumn<int>("lateSecs");
        QTest::addColumn<bool>("fires");
        QTest::newRow("2 s late") << 2 << true;
        QTest::newRow("5 min late") << 300 << true;
        QTest::newRow("exactly 10 min late") << 600 << true;
        // The window is inclusive: 600 s late fires, 601 s does not.
        QTest::newRow("10 min 1 s late") << 601 << false;
        QTest::newRow("an hour late") << 3600 << false;
    }
    void lateWakeTimeFiresWithinTenMinutes()
    {
        QFETCH(int, lateSecs);
        QFETCH(bool, fires);
        WakeTrigger trigger;
        trigger.start(monday(6, 0, 0));
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 29, 50)));
        // The program stalled (or the machine slept) over the wake time.
        QCOMPARE(trigger.check("6:30:00 AM", monday(6, 30, 0).addSecs(lateSecs)), fires);
        // Whether or not the late look fired, the next second stays quiet.
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 30, 1).addSecs(lateSecs)));
    }

    void startingAfterTheWakeTimeDoesNotFire()
    {
        WakeTrigger trigger;
        trigger.start(monday(6, 31, 0, 400));
        // Started 60.4 s after the wake time: it was already past, so it is not treated as late.
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 31, 0, 400)));
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 31, 1, 2)));
    }

    void startingWithinTheWakeSecondFires()
    {
        WakeTrigger trigger;
        trigger.start(monday(6, 30, 0, 700));
        // Within the wake second at start, the first look fires.
        QVERIFY(trigger.check("6:30:00 AM", monday(6, 30, 0, 700)));
    }

    void wakeTimeArrivingJustAfterItsSecondWasLookedAtStillFires()
    {
        // At midnight the day's value may reach the main window a moment
        // after the clock looked at 12:00:00 AM with the old day's value.
        WakeTrigger trigger;
        trigger.start(monday(23, 59, 0).addDays(-1));
        QVERIFY(!trigger.check("0", monday(23, 59, 59).addDays(-1)));
        QVERIFY(!trigger.check("0", monday(0, 0, 0, 2)));
        // The value arrives 3 ms after the 0:00:00.002 look that saw "0", still within the second,
        // and fires.
        QVERIFY(trigger.check("12:00:00 AM", monday(0, 0, 0, 5)));
        QVERIFY(!trigger.check("12:00:00 AM", monday(0, 0, 1, 2)));
    }

    void settingATimeJustPassedDoesNotFire()
    {
        WakeTrigger trigger;
        trigger.start(monday(6, 0, 0));
        QVERIFY(!trigger.check("7:00:00 AM", monday(6, 40, 0)));
        QVERIFY(!trigger.check("7:00:00 AM", monday(6, 40, 1)));
        // The user applies a time two minutes ago: it is not "late".
        QVERIFY(!trigger.check("6:38:00 AM", monday(6, 40, 1, 500)));
        QVERIFY(!trigger.check("6:38:00 AM", monday(6, 40, 2)));
    }

    void changingTodaysTimeToLaterArmsIt()
    {
        WakeTrigger trigger;
        trigger.start(monday(6, 0, 0));
        // Today's earlier 6:00 has passed; moving the time to 6:45 makes it fire when reached.
        QVERIFY(!trigger.check("6:00:00 AM", monday(6, 40, 0)));
        QVERIFY(!trigger.check("6:45:00 AM", monday(6, 40, 1)));
        QVERIFY(!trigger.check("6:45:00 AM", monday(6, 44, 59)));
        QVERIFY(trigger.check("6:45:00 AM", monday(6, 45, 0)));
    }

    void clockSetBackLooksAfresh()
    {
        WakeTrigger trigger;
        trigger.start(monday(6, 0, 0));
        QVERIFY(trigger.check("6:30:00 AM", monday(6, 30, 0)));
        // The clock going back from 6:30 to 6:20 lets the same wake time fire again when reached.
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 20, 0)));
        QVERIFY(!trigger.check("6:30:00 AM", monday(6, 29, 59)));
        QVERIFY(trigger.check("6:30:00 AM", monday(6, 30, 0)));
    }
};

QTEST_GUILESS_MAIN(TestWakeTrigger)
#include "tst_WakeTrigger.moc"
