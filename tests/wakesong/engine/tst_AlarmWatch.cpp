// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineTestSupport.h"

#include "common/audio/AttenuationPlayer.h"
#include "common/audio/MediaEngine.h"
#include "common/core/WakeWatch.h"
#include "common/widgets/DesktopNotifier.h"

#include "NotificationStandIn.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace enginetest;
using wakesong::AlarmEngine;

namespace {

// How long a notification or a sound may take to arrive before the test
// counts it as lost: long, as it only catches what never comes (a loaded
// machine running sanitizer builds takes seconds for a round trip).
constexpr int kSettleMs = 20000;

// The engine alone, with an empty playlist (the built-in tone), looked at
// through the clock seam: each look is one tick of the clock timer.
struct Rig
{
    AlarmEngine engine;
    QSignalSpy started{&engine, &AlarmEngine::soundingStarted};
    QSignalSpy missed{&engine, &AlarmEngine::alarmMissed};

    Rig() { engine.load(QStringLiteral("0")); }

    // True when this look started the alarm; the alarm is silenced again.
    bool look(const QString &wakeTime, const QDateTime &at)
    {
        kh::Clock::setNow(at);
        const int before = started.count();
        engine.setWakeTime(wakeTime);
        engine.checkTrigger();
        const bool rang = started.count() > before;
        if (engine.isSounding())
            engine.silence();
        return rang;
    }
    // The first look of a program started at `at`.
    void start(const QDateTime &at, const QString &wakeTime = QString()) { look(wakeTime, at); }
};

QDateTime berlin(const char *iso)
{
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODate);
}

} // namespace

// When today's wake time starts the alarm, is reported missed, or neither.
// Runs on a private session bus with the stand-in notification service, in
// the zone Europe/Berlin (for its daylight-saving days).
class TestAlarmWatch : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> m_box;
    NotificationStandIn m_standIn;

    QStringList record() const { return m_standIn.record(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run it with dbus-run-session");
        QVERIFY(m_standIn.start());
    }
    void cleanupTestCase() { m_standIn.stop(); }
    void init()
    {
        m_box = std::make_unique<Sandbox>();
        m_standIn.clearRecord();
    }
    void cleanup()
    {
        // Whatever a case told the service has reached it before the next
        // case clears the record (the service answers calls in order).
        NotificationStandIn::waitForServer();
        m_box.reset();
    }

    void onlyTheExactClockShapeIsATime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QTime>("time");
        QTest::newRow("morning") << "6:30:00 AM" << true << QTime(6, 30);
        QTest::newRow("midnight") << "12:00:00 AM" << true << QTime(0, 0);
        QTest::newRow("noon") << "12:00:00 PM" << true << QTime(12, 0);
        QTest::newRow("evening") << "11:59:59 PM" << true << QTime(23, 59, 59);
        QTest::newRow("leading zero") << "06:30:00 AM" << false << QTime(6, 30);
        QTest::newRow("one-digit minute") << "7:5:00 AM" << false << QTime(7, 5);
        QTest::newRow("lower case") << "6:30:00 am" << false << QTime(6, 30);
        QTest::newRow("hour 13") << "13:00:00 PM" << false << QTime(13, 0);
        QTest::newRow("hour 0") << "0:30:00 AM" << false << QTime(0, 30);
        QTest::newRow("minute 60") << "6:60:00 AM" << false << QTime(7, 0);
        QTest::newRow("disabled") << "0" << false << QTime(0, 0);
        QTest::newRow("never set") << "" << false << QTime(0, 0);
        QTest::newRow("trailing blank") << "6:30:00 AM " << false << QTime(6, 30);
    }
    // A wake time rings at its second only when written as the clock writes it.
    void onlyTheExactClockShapeIsATime()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QTime, time);
        const QDateTime at(QDate(2026, 12, 14), time);
        Rig rig;
        rig.start(at.addSecs(-2), text);
        QVERIFY(!rig.look(text, at.addSecs(-1)));
        QCOMPARE(rig.look(text, at.addMSecs(2)), valid);
    }

    void firesOnceWhenTheClockReachesTheWakeTime()
    {
        Rig rig;
        rig.start(monday(6, 29, 57));
        QVERIFY(!rig.look("6:30:00 AM", monday(6, 29, 58, 2)));
        QVERIFY(!rig.look("6:30:00 AM", monday(6, 29, 59, 2)));
        QVERIFY(rig.look("6:30:00 AM", monday(6, 30, 0, 2)));
        // Further looks within the same second, and after it, stay quiet:
        // the first song is not restarted, a silenced alarm stays silent.
        QVERIFY(!rig.look("6:30:00 AM", monday(6, 30, 0, 300)));
        QVERIFY(!rig.look("6:30:00 AM", monday(6, 30, 0, 990)));
        QVERIFY(!rig.look("6:30:00 AM", monday(6, 30, 1, 2)));
        // The same time the next day fires again.
        QVERIFY(!rig.look("6:30:00 AM", monday(6, 30, 2).addDays(1).addSecs(-3)));
        QVERIFY(rig.look("6:30:00 AM", monday(6, 30, 0, 5).addDays(1)));
        QCOMPARE(rig.missed.count(), 0);
    }

    void neverFiresForTextsThatAreNotClockTimes_data()
    {
        QTest::addColumn<QString>("wakeTime");
        QTest::newRow("typed with a leading zero") << "06:30:00 AM";
        QTest::newRow("day disabled") << "0";
        QTest::newRow("day never set") << "";
    }
    void neverFiresForTextsThatAreNotClockTimes()
    {
        QFETCH(QString, wakeTime);
        Rig rig;
        rig.start(monday(0, 0, 0));
        for (QDateTime t = monday(0, 0, 0); t < monday(0, 0, 0).addDays(1); t = t.addSecs(1))
            QVERIFY(!rig.look(wakeTime, t));
        QCOMPARE(rig.missed.count(), 0);
    }

    // The machine slept (or the clock was set forward) over the wake time.
    void lateWakeTimeFiresWithinTenMinutes_data()
    {
        QTest::addColumn<int>("lateSecs");
        QTest::addColumn<bool>("fires");
        QTest::newRow("2 s late") << 2 << true;
        QTest::newRow("4 min late") << 240 << true;
        QTest::newRow("exactly 10 min late") << 600 << true;
        QTest::newRow("10 min 1 s late") << 601 << false;
        QTest::newRow("15 min late") << 900 << false;
        QTest::newRow("an hour late") << 3600 << false;
    }
    void lateWakeTimeFiresWithinTenMinutes()
    {
        QFETCH(int, lateSecs);
        QFETCH(bool, fires);
        Rig rig;
        rig.start(monday(6, 29, 49));
        QVERIFY(!rig.look("6:30:00 AM", monday(6, 29, 50)));
        const QDateTime noticed = monday(6, 30, 0).addSecs(lateSecs);
        QCOMPARE(rig.look("6:30:00 AM", noticed), fires);
        QVERIFY(!rig.look("6:30:00 AM", noticed.addSecs(1)));
        // A late alarm that does not ring is reported, once, with the wake
        // time and the time it was noticed.
        QCOMPARE(rig.missed.count(), fires ? 0 : 1);
        if (!fires) {
            QCOMPARE(rig.missed.at(0).at(0).toString(), QStringLiteral("6:30:00 AM"));
            QCOMPARE(rig.missed.at(0).at(1).toDateTime(), noticed);
            const QString line = QStringLiteral("\tWakesong\tMissed alarm\t")
                                 + kh::missedAlarmBody("6:30:00 AM", noticed);
            QTRY_VERIFY_WITH_TIMEOUT(!record().filter(line).isEmpty(), kSettleMs);
        }
    }

    void startingAfterTheWakeTimeDoesNotFire()
    {
        Rig rig;
        rig.start(monday(6, 31, 0, 400), "6:30:00 AM");
        QVERIFY(!rig.look("6:30:00 AM", monday(6, 31, 1, 2)));
        QCOMPARE(rig.started.count(), 0);
        QCOMPARE(rig.missed.count(), 0);
    }

    void startingWithinTheWakeSecondFires()
    {
        Rig rig;
        QVERIFY(rig.look("6:30:00 AM", monday(6, 30, 0, 700)));
    }

    void wakeTimeArrivingJustAfterItsSecondWasLookedAtStillFires()
    {
        // At midnight the day's value may reach the engine a moment after
        // the clock looked at 12:00:00 AM with the old day's value.
        Rig rig;
        rig.start(monday(23, 59, 58).addDays(-1), "0");
        QVERIFY(!rig.look("0", monday(23, 59, 59).addDays(-1)));
        QVERIFY(!rig.look("0", monday(0, 0, 0, 2)));
        QVERIFY(rig.look("12:00:00 AM", monday(0, 0, 0, 5)));
        QVERIFY(!rig.look("12:00:00 AM", monday(0, 0, 1, 2)));
    }

    void settingATimeJustPassedDoesNotFire()
    {
        Rig rig;
        rig.start(monday(6, 39, 59));
        QVERIFY(!rig.look("7:00:00 AM", monday(6, 40, 0)));
        QVERIFY(!rig.look("7:00:00 AM", monday(6, 40, 1)));
        // The user applies a time two minutes ago: it is not "late".
        QVERIFY(!rig.look("6:38:00 AM", monday(6, 40, 1, 500)));
        QVERIFY(!rig.look("6:38:00 AM", monday(6, 40, 2)));
        QCOMPARE(rig.missed.count(), 0);
    }

    void changingTodaysTimeToLaterArmsIt()
    {
        Rig rig;
        rig.start(monday(6, 39, 59));
        QVERIFY(!rig.look("6:00:00 AM", monday(6, 40, 0)));
        QVERIFY(!rig.look("6:45:00 AM", monday(6, 40, 1)));
        QVERIFY(!rig.look("6:45:00 AM", monday(6, 44, 59)));
        QVERIFY(rig.look("6:45:00 AM", monday(6, 45, 0)));
    }

    void clockSetBackLooksAfresh()
    {
        Rig rig;
        rig.start(monday(6, 29, 59));
        QVERIFY(rig.look("6:30:00 AM", monday(6, 30, 0)));
        QVERIFY(!rig.look("6:30:00 AM", monday(6, 20, 0)));
        QVERIFY(!rig.look("6:30:00 AM", monday(6, 29, 59)));
        QVERIFY(rig.look("6:30:00 AM", monday(6, 30, 0)));
    }

    // The clocks go forward: 2:30:00 AM does not exist on that day and
    // rings at the first second after the gap.
    void springForwardRingsAfterTheGap()
    {
        QCOMPARE(berlin("2027-03-28T01:59:59").addSecs(1).time(), QTime(3, 0));
        Rig rig;
        QDateTime t = berlin("2027-03-28T01:59:50");
        rig.start(t);
        QStringList rang;
        for (int i = 0; i < 30; ++i) {
            t = t.addSecs(1);
            if (rig.look("2:30:00 AM", t))
                rang << t.time().toString();
        }
        QCOMPARE(rang, QStringList{"03:00:00"});
        QCOMPARE(rig.missed.count(), 0);
    }

    // The clocks go back: 2:30:00 AM comes twice and rings at the first.
    void fallBackRingsOnce_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("10 min before the second time") << 600;
        QTest::newRow("3 s before the second time") << 3;
    }
    void fallBackRingsOnce()
    {
        QFETCH(int, before);
        Rig rig;
        QStringList rang;
        auto walk = [&](QDateTime t, int secs) {
            for (int i = 0; i < secs; ++i, t = t.addSecs(1))
                if (rig.look("2:30:00 AM", t))
                    rang << t.toString(Qt::ISODate);
        };
        const QDateTime first =
            QDateTime(QDate(2027, 10, 31), QTime(0, 29, 50), Qt::UTC).toLocalTime();
        QCOMPARE(first.time(), QTime(2, 29, 50));
        rig.start(first.addSecs(-1));
        walk(first, 20);
        // An hour on (by UTC), the wall clock reads 2:29:50 again.
        const QDateTime second = first.addSecs(3600);
        QCOMPARE(second.time(), QTime(2, 29, 50));
        walk(second.addSecs(-before), before + 30);
        QCOMPARE(rang, QStringList{first.addSecs(10).toString(Qt::ISODate)});
        QCOMPARE(rig.missed.count(), 0);
    }

    // The machine sleeps (or the clock is set forward) over midnight: each
    // day's stored wake time is judged on its own day, the day before's by
    // the day before's, the new day's by the new day's.
    void acrossMidnight_data()
    {
        QTest::addColumn<QString>("week");
        QTest::addColumn<QDateTime>("asleep");
        QTest::addColumn<QDateTime>("woke");
        QTest::addColumn<QString>("rang");
        QTest::addColumn<QStringList>("told");
        const QDateTime tuesday = monday(0, 0, 0).addDays(1);
        QTest::newRow("Monday off, Tuesday 10:30 PM, slept 22:00 to 7:00: nothing")
            << "mon=0;tue=10:30:00 PM" << monday(22, 0, 0) << tuesday.addSecs(7 * 3600)
            << QString() << QStringList{};
        QTest::newRow("Tuesday 11:55 PM, slept 23:50 to 0:03: nothing")
            << "mon=0;tue=11:55:00 PM" << monday(23, 50, 0) << tuesday.addSecs(3 * 60)
            << QString() << QStringList{};
        QTest::newRow("Monday 11:00 PM, Tuesday 6:00 AM, slept 22:00 to 5:00: Monday's missed")
            << "mon=11:00:00 PM;tue=6:00:00 AM" << monday(22, 0, 0) << tuesday.addSecs(5 * 3600)
            << QString()
            << QStringList{"The alarm set for 11:00:00 PM on 12/14/2026 did not ring. "
                           "Noticed at 5:00:00 AM on 12/15/2026."};
        QTest::newRow("Monday 11:55 PM, slept 23:50 to 0:03: Monday's rings late")
            << "mon=11:55:00 PM;tue=0" << monday(23, 50, 0) << tuesday.addSecs(3 * 60)
            << "11:55:00 PM" << QStringList{};
        QTest::newRow("Monday 11:00 PM, Tuesday 6:00 AM, slept 22:00 to 6:05: both")
            << "mon=11:00:00 PM;tue=6:00:00 AM" << monday(22, 0, 0) << tuesday.addSecs(6 * 3600 + 5 * 60)
            << "6:00:00 AM"
            << QStringList{"The alarm set for 11:00:00 PM on 12/14/2026 did not ring. "
                           "Noticed at 6:05:00 AM on 12/15/2026."};
        // Berlin's clocks go forward in the night to Sunday 28 March 2027.
        QTest::newRow("spring forward: Saturday off, Sunday 10:30 PM, slept 22:00 to 7:00")
            << "sat=0;sun=10:30:00 PM" << berlin("2027-03-27T22:00:00") << berlin("2027-03-28T07:00:00")
            << QString() << QStringList{};
        QTest::newRow("spring forward: Saturday 11:00 PM, Sunday 6:00 AM, slept 22:00 to 5:00")
            << "sat=11:00:00 PM;sun=6:00:00 AM" << berlin("2027-03-27T22:00:00")
            << berlin("2027-03-28T05:00:00") << QString()
            << QStringList{"The alarm set for 11:00:00 PM on 3/27/2027 did not ring. "
                           "Noticed at 5:00:00 AM on 3/28/2027."};
    }
    void acrossMidnight()
    {
        QFETCH(QString, week);
        QFETCH(QDateTime, asleep);
        QFETCH(QDateTime, woke);
        QFETCH(QString, rang);
        QFETCH(QStringList, told);
        for (const QString &day : week.split(';'))
            Sandbox::storeDay(day.section('=', 0, 0), day.section('=', 1));
        Rig rig;
        // The clock timer's ticks, just after each second, the last before
        // the machine slept and the first ones after it woke.
        auto tick = [&](const QDateTime &at) {
            kh::Clock::setNow(at.addMSecs(2));
            rig.engine.clockTick();
        };
        for (int s = -3; s <= 0; ++s)
            tick(asleep.addSecs(s));
        QCOMPARE(rig.started.count(), 0);
        for (int s = 0; s < 3; ++s)
            tick(woke.addSecs(s));

        QCOMPARE(rig.started.count(), rang.isEmpty() ? 0 : 1);
        if (!rang.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(!record().filter("Alarm set to " + rang).isEmpty(), kSettleMs);
            rig.engine.silence();
        }
        QCOMPARE(rig.missed.count(), told.size());
        for (const QString &body : told)
            QTRY_VERIFY_WITH_TIMEOUT(!record().filter("\tMissed alarm\t" + body).isEmpty(), kSettleMs);
        // Nothing more is on its way (the service answers calls in order),
        // and nothing was told twice.
        NotificationStandIn::waitForServer();
        QCOMPARE(record().filter("\tMissed alarm\t").size(), told.size());
        QCOMPARE(record().filter(QRegularExpression("^notify\t")).size(), told.size() + (rang.isEmpty() ? 0 : 1));
    }

    // Sounding shows a notification with "Stop"; choosing it asks for the
    // alarm to be silenced, and silencing takes the notification down.
    void soundingIsNotifiedAndStoppable()
    {
        Rig rig;
        QSignalSpy stop(&rig.engine, &AlarmEngine::stopRequested);
        connect(&rig.engine, &AlarmEngine::stopRequested, &rig.engine, &AlarmEngine::silence);
        rig.start(monday(6, 29, 59));
        kh::Clock::setNow(monday(6, 30, 0));
        rig.engine.setWakeTime(QStringLiteral("6:30:00 AM"));
        rig.engine.checkTrigger();
        QVERIFY(rig.engine.isSounding());
        QTRY_VERIFY_WITH_TIMEOUT(!record().filter(QRegularExpression("^notify\t")).isEmpty(), kSettleMs);
        const QStringList note = record().filter(QRegularExpression("^notify\t")).at(0).split('\t');
        QCOMPARE(note.at(2), QStringLiteral("Wakesong"));
        QVERIFY2(note.at(4).contains("6:30:00 AM"), qPrintable(note.at(4)));
        QCOMPARE(note.at(5), QStringLiteral("stop=Stop,snooze=Snooze"));

        NotificationStandIn::invokeAction(note.at(1).toUInt(), QStringLiteral("stop"));
        QTRY_COMPARE_WITH_TIMEOUT(stop.count(), 1, kSettleMs);
        QVERIFY(!rig.engine.isSounding());

        // Silenced in the program: the next alarm's notification goes away.
        QVERIFY(rig.look("6:30:00 AM", monday(6, 30, 0).addDays(1)));
        QTRY_VERIFY_WITH_TIMEOUT(!record().filter(QRegularExpression("^close\t")).isEmpty(), kSettleMs);
    }

    // "Snooze" on the sounding alarm's notification: the alarm falls silent
    // and the notification says until when, offering "Stop"; ten minutes
    // later the alarm rings with "Stop" and "Snooze" again; "Stop" on a
    // snoozed alarm's notification calls the snooze off.
    void snoozeFromTheNotification()
    {
        Rig rig;
        // What the main window does with the two choices.
        connect(&rig.engine, &AlarmEngine::stopRequested, &rig.engine, &AlarmEngine::silence);
        connect(&rig.engine, &AlarmEngine::snoozeRequested, &rig.engine, &AlarmEngine::snooze);
        rig.start(monday(6, 29, 59));
        kh::Clock::setNow(monday(6, 30, 0));
        rig.engine.startAlarm(QStringLiteral("6:30:00 AM"));
        // (No sound can be played here: the body may say so.)
        const Note sounding{"^Alarm set to 6:30:00 AM( No sound could be played: .*)?$", "stop=Stop,snooze=Snooze"};
        QTRY_VERIFY_WITH_TIMEOUT(!newestOpen(sounding, rig.engine).isEmpty(), kSettleMs);

        invoke(newestOpen(sounding, rig.engine), "snooze");
        QTRY_VERIFY_WITH_TIMEOUT(rig.engine.isSnoozed(), kSettleMs);
        QVERIFY(!rig.engine.isSounding());
        const Note snoozed{"^Snoozed until 6:40:00 AM$", "stop=Stop"};
        QTRY_COMPARE_WITH_TIMEOUT(noted(snoozed).size(), 1, kSettleMs);

        // Ten minutes on (by the clock's ticks) it rings again: the snoozed
        // notification goes, the sounding one comes back.
        QSignalSpy started(&rig.engine, &AlarmEngine::soundingStarted);
        kh::Clock::setNow(monday(6, 39, 59, 2));
        rig.engine.clockTick();
        QCOMPARE(started.count(), 0);
        kh::Clock::setNow(monday(6, 40, 0, 2));
        rig.engine.clockTick();
        QCOMPARE(started.count(), 1);
        QVERIFY(rig.engine.isSounding());
        QTRY_VERIFY_WITH_TIMEOUT(!newestOpen(sounding, rig.engine).isEmpty(), kSettleMs);
        QTRY_VERIFY_WITH_TIMEOUT(record().contains("close\t" + noted(snoozed).at(0)), kSettleMs);

        // Snoozed again, then stopped from the snoozed notification.
        invoke(newestOpen(sounding, rig.engine), "snooze");
        const Note again{"^Snoozed until 6:50:00 AM$", "stop=Stop"};
        QTRY_COMPARE_WITH_TIMEOUT(noted(again).size(), 1, kSettleMs);
        invoke(noted(again).at(0), "stop");
        QTRY_VERIFY_WITH_TIMEOUT(!rig.engine.isSnoozed(), kSettleMs);
        kh::Clock::setNow(monday(6, 50, 0, 2));
        rig.engine.clockTick();
        kh::Clock::setNow(monday(6, 50, 1, 2));
        rig.engine.clockTick();
        QCOMPARE(started.count(), 1);
        QVERIFY(!rig.engine.isSounding());
    }

    // The player raised a muted or quiet output for the alarm: the
    // notification says so, once, keeping its actions; not when silent.
    void raisedOutputIsToldInTheNotification()
    {
        Rig rig;
        rig.start(monday(6, 29, 59));
        kh::Clock::setNow(monday(6, 30, 0));
        rig.engine.startAlarm(QStringLiteral("6:30:00 AM"));
        const Note plain{"^Alarm set to 6:30:00 AM( No sound could be played: .*)?$", "stop=Stop,snooze=Snooze"};
        QTRY_VERIFY_WITH_TIMEOUT(!newestOpen(plain, rig.engine).isEmpty(), kSettleMs);
        const QString before = newestOpen(plain, rig.engine);
        const int told = record().filter(QRegularExpression("^notify\t")).size();
        emit rig.engine.player()->engine().outputRaised();
        emit rig.engine.player()->engine().outputRaised();
        const Note raised{"^Alarm set to 6:30:00 AM The sound was turned on for the alarm\\.( No sound .*)?$",
                          "stop=Stop,snooze=Snooze"};
        QTRY_COMPARE_WITH_TIMEOUT(noted(raised).size(), 1, kSettleMs);
        QTRY_VERIFY_WITH_TIMEOUT(record().contains("close\t" + before), kSettleMs);
        rig.engine.silence();
        emit rig.engine.player()->engine().outputRaised();
        serverBarrier();
        QCOMPARE(record().filter(QRegularExpression("^notify\t")).size(), told + 1);
        // The next alarm starts with a plain notification again.
        rig.engine.startAlarm(QStringLiteral("6:30:00 AM"));
        QTRY_VERIFY_WITH_TIMEOUT(!newestOpen(plain, rig.engine).isEmpty(), kSettleMs);
        rig.engine.silence();
    }

private:
    // A lasting notification of wakesong's, by its body and its actions.
    struct Note
    {
        QString body; // a pattern
        QString actions;
    };
    // The server ids of the notifications recorded so.
    QStringList noted(const Note &note) const
    {
        const QRegularExpression body(note.body);
        QStringList ids;
        for (const QString &line : record()) {
            const QStringList f = line.split('\t');
            if (f.size() == 7 && f[0] == "notify" && f[2] == "Wakesong" && f[3] == "Wakesong"
                && body.match(f[4]).hasMatch() && f[5] == note.actions && f[6] == "0")
                ids << f[1];
        }
        return ids;
    }
    // The newest of those still up, once the alarm has got its sound going
    // (or found that it can play none): by then it has said all it will.
    QString newestOpen(const Note &note, const AlarmEngine &engine) const
    {
        if (!engine.soundless() && engine.player()->playState() != 2)
            return QString();
        // A notification that replaces another is sent right after it.
        serverBarrier();
        const QStringList ids = noted(note);
        if (ids.isEmpty() || record().contains("close\t" + ids.last()))
            return QString();
        return ids.last();
    }
    // The user chooses an action of a notification.
    static void invoke(const QString &id, const QString &key) { NotificationStandIn::invokeAction(id.toUInt(), key); }
    // Every call sent before has been answered (the service takes them in order).
    static void serverBarrier()
    {
        QCoreApplication::processEvents();
        NotificationStandIn::waitForServer();
    }
};

QTEST_MAIN(TestAlarmWatch)
#include "tst_AlarmWatch.moc"
