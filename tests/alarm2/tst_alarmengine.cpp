// The alarm of both builds without a window, driven through the clock seam:
// late after a sleep or a jump of the clock, the days the clocks change, and
// the fade box while the alarm sounds.
#include "alarm2/AlarmEngine.h"

#include "common/AttenuationPlayer.h"
#include "common/Clock.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <ctime>

using namespace dawn;

namespace {
const Edition &editionNamed(const QString &name)
{
    return name == QLatin1String("dawnbell") ? Edition::dawnbell() : Edition::dawnchorus();
}

QDateTime local(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}
} // namespace

class TestAlarmEngine : public QObject
{
    Q_OBJECT
private:
    // One tick of the clock timer after the clock moved by `msecs`.
    static void tickAfter(AlarmEngine &engine, qint64 msecs)
    {
        kh::Clock::advance(msecs);
        engine.Timer1Tick();
    }
    static void arm(AlarmEngine &engine, const QString &h, const QString &m, const QString &marker)
    {
        engine.setSetTime(STAlarm::parseSetTime(h, m, marker));
    }

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // The daylight-saving days below rely on the zone's real rules.
        QCOMPARE(local("2027-03-28T01:59:59").addSecs(1).time(), QTime(3, 0));
    }
    void cleanup() { kh::Clock::reset(); }

    void lateWakeTime_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("lateSeconds");
        QTest::addColumn<bool>("rings");
        for (const char *program : {"dawnbell", "dawnchorus"}) {
            const QString name = QString::fromLatin1(program);
            QTest::newRow(qPrintable(name + " 4 minutes late rings")) << name << 4 * 60 << true;
            QTest::newRow(qPrintable(name + " 10 minutes late rings")) << name << 10 * 60 << true;
            QTest::newRow(qPrintable(name + " 15 minutes late is missed")) << name << 15 * 60 << false;
        }
    }
    // The machine slept through 7:30 AM: it wakes `lateSeconds` after it.
    void lateWakeTime()
    {
        QFETCH(QString, program);
        QFETCH(int, lateSeconds);
        QFETCH(bool, rings);
        AlarmEngine engine(editionNamed(program));
        QSignalSpy missed(&engine, &AlarmEngine::missed);
        arm(engine, "7", "30", "AM");
        kh::Clock::setNow(local("2027-01-12T07:29:58"));
        engine.Timer1Tick();
        tickAfter(engine, 1000);
        tickAfter(engine, 1000 + qint64(lateSeconds) * 1000);
        // dawnchorus checks the reading of the tick before: one tick more.
        tickAfter(engine, 1000);
        QCOMPARE(engine.alarmisplaying, rings);
        QCOMPARE(engine.Alarm, !rings);
        QCOMPARE(missed.count(), rings ? 0 : 1);
        if (!rings) {
            QCOMPARE(missed.first().at(0).toString(), QStringLiteral("7:30 AM"));
            QVERIFY(missed.first().at(1).toDateTime() >= local("2027-01-12T07:45:00"));
            // Still armed for the next morning.
            kh::Clock::setNow(local("2027-01-13T07:30:00"));
            engine.Timer1Tick();
            tickAfter(engine, 1000);
            QVERIFY(engine.alarmisplaying);
        }
        engine.Reset();
    }

    // The machine sleeps over midnight, maybe for days: the one set time
    // recurs every day, and every day it passed is judged by the late rule.
    void acrossMidnight_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QString>("asleep");
        QTest::addColumn<QString>("woke");
        QTest::addColumn<bool>("rings");
        QTest::addColumn<QList<QDate>>("missedDays");
        for (const char *program : {"dawnbell", "dawnchorus"}) {
            const QString name = QString::fromLatin1(program);
            auto row = [&name](const char *what) { return (name + " " + what).toUtf8(); };
            QTest::newRow(row("11:55 PM, slept 23:50 to 0:03: rings late").constData())
                << name << QStringList{"11", "55", "PM"} << "2027-01-11T23:50:00"
                << "2027-01-12T00:03:00" << true << QList<QDate>{};
            QTest::newRow(row("11:00 PM, slept 22:00 to 5:00: the evening's missed").constData())
                << name << QStringList{"11", "00", "PM"} << "2027-01-11T22:00:00"
                << "2027-01-12T05:00:00" << false << QList<QDate>{QDate(2027, 1, 11)};
            QTest::newRow(row("7:30 AM, slept a day to 7:35: yesterday's missed, today's rings").constData())
                << name << QStringList{"7", "30", "AM"} << "2027-01-11T07:00:00"
                << "2027-01-12T07:35:00" << true << QList<QDate>{QDate(2027, 1, 11)};
            QTest::newRow(row("7:30 AM, slept two days to 8:00: each day's missed").constData())
                << name << QStringList{"7", "30", "AM"} << "2027-01-11T07:00:00"
                << "2027-01-13T08:00:00" << false
                << QList<QDate>{QDate(2027, 1, 11), QDate(2027, 1, 12), QDate(2027, 1, 13)};
            QTest::newRow(row("11:00 PM, spring-forward night, slept 22:00 to 5:00").constData())
                << name << QStringList{"11", "00", "PM"} << "2027-03-27T22:00:00"
                << "2027-03-28T05:00:00" << false << QList<QDate>{QDate(2027, 3, 27)};
        }
    }
    void acrossMidnight()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, set);
        QFETCH(QString, asleep);
        QFETCH(QString, woke);
        QFETCH(bool, rings);
        QFETCH(QList<QDate>, missedDays);
        AlarmEngine engine(editionNamed(program));
        QSignalSpy missed(&engine, &AlarmEngine::missed);
        arm(engine, set.at(0), set.at(1), set.at(2));
        kh::Clock::setNow(QDateTime::fromString(asleep, Qt::ISODate));
        engine.Timer1Tick();
        tickAfter(engine, 1000);
        kh::Clock::setNow(QDateTime::fromString(woke, Qt::ISODate));
        engine.Timer1Tick();
        // dawnchorus checks the reading of the tick before: one tick more.
        for (int i = 0; i < 3; ++i)
            tickAfter(engine, 1000);
        QCOMPARE(engine.alarmisplaying, rings);
        QList<QDate> told;
        for (const QList<QVariant> &call : missed) {
            QCOMPARE(call.at(0).toString(), engine.wakeText());
            told << call.value(2).toDate();
        }
        QCOMPARE(told, missedDays);
        engine.Reset();
    }

    void startedAfterTheWakeTimeSaysNothing()
    {
        AlarmEngine engine(Edition::dawnbell());
        QSignalSpy missed(&engine, &AlarmEngine::missed);
        arm(engine, "7", "30", "AM");
        kh::Clock::setNow(local("2027-01-12T07:45:00"));
        for (int i = 0; i < 5; ++i)
            tickAfter(engine, 1000);
        QVERIFY(!engine.alarmisplaying);
        QVERIFY(engine.Alarm);
        QCOMPARE(missed.count(), 0);
    }

    void springForwardGap_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("ticksAfterGap"); // ticks from 3:00:00 until it sounds
        QTest::newRow("dawnbell") << "dawnbell" << 0;
        QTest::newRow("dawnchorus") << "dawnchorus" << 1;
    }
    // 2:30 AM does not exist on 2027-03-28 in Berlin: it rings at 3:00:00.
    void springForwardGap()
    {
        QFETCH(QString, program);
        QFETCH(int, ticksAfterGap);
        AlarmEngine engine(editionNamed(program));
        arm(engine, "2", "30", "AM");
        kh::Clock::setNow(local("2027-03-28T01:59:57"));
        engine.Timer1Tick();
        tickAfter(engine, 1000);
        tickAfter(engine, 1000);
        QVERIFY(!engine.alarmisplaying);
        tickAfter(engine, 1000);
        QCOMPARE(kh::Clock::now().time(), QTime(3, 0));
        for (int i = 0; i < ticksAfterGap; ++i) {
            QVERIFY(!engine.alarmisplaying);
            tickAfter(engine, 1000);
        }
        QVERIFY(engine.alarmisplaying);
        engine.Reset();
    }

    // 2:30 AM comes twice on 2027-10-31 in Berlin: it rings at the first,
    // and re-armed it stays silent through the second.
    void fallBackRingsOnce()
    {
        AlarmEngine engine(Edition::dawnbell());
        int rings = 0;
        arm(engine, "2", "30", "AM");
        kh::Clock::setNow(local("2027-10-31T02:29:00"));
        engine.Timer1Tick();
        // From 2:29 summer time through the change at 3:00 to 2:32 winter time.
        const int seconds = 31 * 60 + 32 * 60;
        for (int s = 0; s < seconds; ++s) {
            tickAfter(engine, 1000);
            if (engine.alarmisplaying) {
                ++rings;
                // Silenced and set to 2:30 AM again at once.
                engine.Reset();
                arm(engine, "2", "30", "AM");
            }
        }
        QCOMPARE(kh::Clock::now().time(), QTime(2, 32));
        QCOMPARE(rings, 1);
    }

    // Fade off when the alarm starts, the box ticked while it sounds: the
    // volume starts from 0 and rises; the fade timer stops with the alarm.
    void fadeBoxTickedWhileSounding()
    {
        AlarmEngine engine(Edition::dawnchorus());
        QSignalSpy fadeStarted(&engine, &AlarmEngine::fadeStarted);
        arm(engine, "12", "00", "AM");
        engine.setFade(false);
        QCOMPARE(engine.Player->volume(), 100);
        kh::Clock::setNow(local("2027-01-12T23:59:59"));
        engine.Timer1Tick();
        tickAfter(engine, 1000);
        tickAfter(engine, 1000);
        QVERIFY(engine.alarmisplaying);
        QCOMPARE(engine.Player->volume(), 100);
        QVERIFY(!engine.Timer3->isActive());
        QCOMPARE(fadeStarted.count(), 0);

        engine.setFade(true);
        QCOMPARE(engine.Player->volume(), 0);
        QVERIFY(engine.Timer3->isActive());
        QCOMPARE(engine.Timer3->interval(), 1000);
        QCOMPARE(fadeStarted.count(), 1);
        // Each tick of the running fade timer raises it one step.
        for (int tick = 1; tick <= 5; ++tick) {
            engine.Timer3Tick();
            QCOMPARE(engine.Player->volume(), tick);
        }
        engine.Reset();
        QVERIFY(!engine.Timer3->isActive());
        QVERIFY(!engine.alarmisplaying);
    }
};

QTEST_MAIN(TestAlarmEngine)
#include "tst_alarmengine.moc"
