// SPDX-License-Identifier: GPL-3.0-or-later
// The alarm of both builds without a window, driven through the clock seam:
// late after a sleep or a jump of the clock, the days the clocks change, the
// fade box while the alarm sounds, and snoozing. Runs on a private session
// bus with the stand-in notification service.
#include "dawn/AlarmEngine.h"

#include "NotificationStandIn.h"

#include "common/audio/AttenuationPlayer.h"
#include "common/audio/MediaEngine.h"
#include "common/core/Clock.h"
#include "common/widgets/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QRegularExpression>

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <ctime>

using namespace dawn;

namespace {

// How long a notification or a sound may take to arrive before the test
// counts it as lost: long, as it only catches what never comes (a loaded
// machine running sanitizer builds takes seconds for a round trip).
constexpr int kSettleMs = 20000;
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
    NotificationStandIn m_standIn;

    // The server ids of the program's lasting notifications with a body
    // matching `body` and these actions.
    QStringList noted(const QString &program, const QString &body, const QString &actions) const
    {
        const QRegularExpression pattern(body);
        QStringList ids;
        for (const QString &line : m_standIn.record()) {
            const QStringList f = line.split('\t');
            if (f.size() == 7 && f[0] == "notify" && f[2] == program && pattern.match(f[4]).hasMatch()
                && f[5] == actions && f[6] == "0")
                ids << f[1];
        }
        return ids;
    }
    // The newest of those that is still up.
    QString newestOpen(const QString &program, const QString &body, const QString &actions) const
    {
        // Every call sent so far has been taken (the service takes them in
        // order): a notification that replaces another is sent right after it.
        NotificationStandIn::waitForServer();
        const QStringList ids = noted(program, body, actions);
        if (ids.isEmpty() || m_standIn.record().contains("close\t" + ids.last()))
            return QString();
        return ids.last();
    }
    // The user chooses an action of a notification.
    static void invoke(const QString &id, const QString &key) { NotificationStandIn::invokeAction(id.toUInt(), key); }
    // Ticks a second at a time until the alarm sounds (dawnchorus checks
    // the tick before, so it sounds a tick later); false after `most` ticks.
    static bool tickUntilSounding(AlarmEngine &engine, int most = 3)
    {
        for (int i = 0; i < most && !engine.isSounding(); ++i)
            tickAfter(engine, 1000);
        return engine.isSounding();
    }

private:
    // One tick of the clock timer after the clock moved by `msecs`.
    static void tickAfter(AlarmEngine &engine, qint64 msecs)
    {
        kh::Clock::advance(msecs);
        engine.clockTimerTick();
    }
    static void arm(AlarmEngine &engine, const QString &h, const QString &m, const QString &marker)
    {
        engine.setSetTime(AlarmRun::parseSetTime(h, m, marker));
    }

private slots:
    void initTestCase()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // The daylight-saving days below rely on the zone's real rules.
        QCOMPARE(local("2027-03-28T01:59:59").addSecs(1).time(), QTime(3, 0));
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run it with dbus-run-session");
        QVERIFY(m_standIn.start());
    }
    void cleanupTestCase() { m_standIn.stop(); }
    void init() { m_standIn.clearRecord(); }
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
        engine.clockTimerTick();
        tickAfter(engine, 1000);
        tickAfter(engine, 1000 + qint64(lateSeconds) * 1000);
        // dawnchorus checks the reading of the tick before: one tick more.
        tickAfter(engine, 1000);
        QCOMPARE(engine.isSounding(), rings);
        QCOMPARE(engine.isArmed(), !rings);
        QCOMPARE(missed.count(), rings ? 0 : 1);
        if (!rings) {
            QCOMPARE(missed.first().at(0).toString(), QStringLiteral("7:30 AM"));
            QVERIFY(missed.first().at(1).toDateTime() >= local("2027-01-12T07:45:00"));
            // Still armed for the next morning.
            kh::Clock::setNow(local("2027-01-13T07:30:00"));
            engine.clockTimerTick();
            tickAfter(engine, 1000);
            QVERIFY(engine.isSounding());
        }
        engine.reset();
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
        engine.clockTimerTick();
        tickAfter(engine, 1000);
        kh::Clock::setNow(QDateTime::fromString(woke, Qt::ISODate));
        engine.clockTimerTick();
        // dawnchorus checks the reading of the tick before: one tick more.
        for (int i = 0; i < 3; ++i)
            tickAfter(engine, 1000);
        QCOMPARE(engine.isSounding(), rings);
        QList<QDate> told;
        for (const QList<QVariant> &call : missed) {
            QCOMPARE(call.at(0).toString(), engine.wakeText());
            told << call.value(2).toDate();
        }
        QCOMPARE(told, missedDays);
        engine.reset();
    }

    void startedAfterTheWakeTimeSaysNothing()
    {
        AlarmEngine engine(Edition::dawnbell());
        QSignalSpy missed(&engine, &AlarmEngine::missed);
        arm(engine, "7", "30", "AM");
        kh::Clock::setNow(local("2027-01-12T07:45:00"));
        for (int i = 0; i < 5; ++i)
            tickAfter(engine, 1000);
        QVERIFY(!engine.isSounding());
        QVERIFY(engine.isArmed());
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
        engine.clockTimerTick();
        tickAfter(engine, 1000);
        tickAfter(engine, 1000);
        QVERIFY(!engine.isSounding());
        tickAfter(engine, 1000);
        QCOMPARE(kh::Clock::now().time(), QTime(3, 0));
        for (int i = 0; i < ticksAfterGap; ++i) {
            QVERIFY(!engine.isSounding());
            tickAfter(engine, 1000);
        }
        QVERIFY(engine.isSounding());
        engine.reset();
    }

    // 2:30 AM comes twice on 2027-10-31 in Berlin: it rings at the first,
    // and re-armed it stays silent through the second.
    void fallBackRingsOnce()
    {
        AlarmEngine engine(Edition::dawnbell());
        int rings = 0;
        arm(engine, "2", "30", "AM");
        kh::Clock::setNow(local("2027-10-31T02:29:00"));
        engine.clockTimerTick();
        // From 2:29 summer time through the change at 3:00 to 2:32 winter time.
        const int seconds = 31 * 60 + 32 * 60;
        for (int s = 0; s < seconds; ++s) {
            tickAfter(engine, 1000);
            if (engine.isSounding()) {
                ++rings;
                // Silenced and set to 2:30 AM again at once.
                engine.reset();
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
        QCOMPARE(engine.player()->volume(), 100);
        kh::Clock::setNow(local("2027-01-12T23:59:59"));
        engine.clockTimerTick();
        tickAfter(engine, 1000);
        tickAfter(engine, 1000);
        QVERIFY(engine.isSounding());
        QCOMPARE(engine.player()->volume(), 100);
        QVERIFY(!engine.fadeTimer()->isActive());
        QCOMPARE(fadeStarted.count(), 0);

        engine.setFade(true);
        QCOMPARE(engine.player()->volume(), 0);
        QVERIFY(engine.fadeTimer()->isActive());
        QCOMPARE(engine.fadeTimer()->interval(), 1000);
        QCOMPARE(fadeStarted.count(), 1);
        // Each tick of the running fade timer raises it one step.
        for (int tick = 1; tick <= 5; ++tick) {
            engine.fadeTimerTick();
            QCOMPARE(engine.player()->volume(), tick);
        }
        engine.reset();
        QVERIFY(!engine.fadeTimer()->isActive());
        QVERIFY(!engine.isSounding());
    }

    void snoozeFromTheNotification_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("dawnbell") << "dawnbell";
        QTest::newRow("dawnchorus") << "dawnchorus";
    }
    // "Snooze" on the sounding alarm's notification silences it; the
    // notification then says until when and offers "Stop"; ten minutes
    // later it sounds again, with "Stop" and "Snooze"; "Stop" on the snoozed
    // one calls the snooze off as Reset does.
    void snoozeFromTheNotification()
    {
        QFETCH(QString, program);
        AlarmEngine engine(editionNamed(program));
        QSignalSpy snoozeChanged(&engine, &AlarmEngine::snoozeChanged);
        QSignalSpy setTimeReset(&engine, &AlarmEngine::setTimeReset);
        QSignalSpy sounded(&engine, &AlarmEngine::sounded);
        arm(engine, "7", "30", "AM");
        kh::Clock::setNow(local("2027-01-12T07:29:59"));
        engine.clockTimerTick();
        QVERIFY(tickUntilSounding(engine));
        const QDateTime snoozedAt = kh::Clock::now();
        // (No sound can be played here: the body may say so.)
        const QString sounding = "^Wake time 7:30 AM\\. (The alarm is sounding|No sound could be played)\\.$";
        const QString both = QStringLiteral("stop=Stop,snooze=Snooze");
        // Once something plays (the tone here), the notification says all it will.
        QTRY_VERIFY_WITH_TIMEOUT(sounded.count() > 0 && !newestOpen(program, sounding, both).isEmpty(), kSettleMs);

        invoke(newestOpen(program, sounding, both), "snooze");
        QTRY_VERIFY_WITH_TIMEOUT(engine.isSnoozed(), kSettleMs);
        QVERIFY(!engine.isSounding());
        QCOMPARE(engine.player()->playState(), 6);
        // Fired, not re-armed, and the set time stays.
        QVERIFY(!engine.isArmed());
        QCOMPARE(engine.wakeText(), QStringLiteral("7:30 AM"));
        QCOMPARE(setTimeReset.count(), 0);
        QCOMPARE(snoozeChanged.count(), 1);
        QCOMPARE(engine.snoozeText(), QStringLiteral("Snoozed until 7:40 AM"));
        QTRY_COMPARE_WITH_TIMEOUT(noted(program, "^Snoozed until 7:40 AM$", "stop=Stop").size(), 1, kSettleMs);

        kh::Clock::setNow(snoozedAt.addSecs(599));
        engine.clockTimerTick();
        QVERIFY(!engine.isSounding());
        tickAfter(engine, 1000);
        QVERIFY(engine.isSounding());
        QVERIFY(!engine.isSnoozed());
        QCOMPARE(snoozeChanged.count(), 2);
        sounded.clear();
        QTRY_VERIFY_WITH_TIMEOUT(sounded.count() > 0 && !newestOpen(program, sounding, both).isEmpty(), kSettleMs);
        QVERIFY(m_standIn.record().contains("close\t" + noted(program, "^Snoozed until 7:40 AM$", "stop=Stop").at(0)));

        invoke(newestOpen(program, sounding, both), "snooze");
        QTRY_VERIFY_WITH_TIMEOUT(engine.isSnoozed(), kSettleMs);
        QTRY_COMPARE_WITH_TIMEOUT(noted(program, "^Snoozed until 7:50 AM$", "stop=Stop").size(), 1, kSettleMs);
        invoke(noted(program, "^Snoozed until 7:50 AM$", "stop=Stop").at(0), "stop");
        QTRY_VERIFY_WITH_TIMEOUT(!engine.isSnoozed(), kSettleMs);
        QCOMPARE(setTimeReset.count(), 1);
        QVERIFY(engine.isArmed());
        for (int i = 0; i < 700; ++i)
            tickAfter(engine, 1000);
        QVERIFY(!engine.isSounding());
    }

    void snoozeAcrossAClockJump_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("lateSecs");
        QTest::addColumn<bool>("rings");
        for (const char *program : {"dawnbell", "dawnchorus"}) {
            const QString name = QString::fromLatin1(program);
            QTest::newRow(qPrintable(name + " 4 minutes late rings")) << name << 4 * 60 << true;
            QTest::newRow(qPrintable(name + " 10 minutes late rings")) << name << 10 * 60 << true;
            QTest::newRow(qPrintable(name + " 15 minutes late is missed")) << name << 15 * 60 << false;
        }
    }
    // The machine sleeps through the end of a snooze: it rings when it wakes
    // at most ten minutes late, else it is told as a missed alarm.
    void snoozeAcrossAClockJump()
    {
        QFETCH(QString, program);
        QFETCH(int, lateSecs);
        QFETCH(bool, rings);
        AlarmEngine engine(editionNamed(program));
        QSignalSpy missed(&engine, &AlarmEngine::missed);
        arm(engine, "7", "30", "AM");
        kh::Clock::setNow(local("2027-01-12T07:29:59"));
        engine.clockTimerTick();
        QVERIFY(tickUntilSounding(engine));
        kh::Clock::setNow(local("2027-01-12T07:30:30"));
        QVERIFY(engine.snooze());
        QVERIFY(!engine.snooze()); // nothing sounds now
        tickAfter(engine, 1000);
        kh::Clock::setNow(local("2027-01-12T07:40:30").addSecs(lateSecs));
        engine.clockTimerTick();
        QCOMPARE(engine.isSounding(), rings);
        QVERIFY(!engine.isSnoozed());
        QCOMPARE(missed.count(), rings ? 0 : 1);
        if (!rings) {
            QCOMPARE(missed.first().at(0).toString(), QStringLiteral("7:40 AM"));
            QCOMPARE(missed.first().at(1).toDateTime(), kh::Clock::now());
            QTRY_VERIFY_WITH_TIMEOUT(
                !noted(program, "^" + QRegularExpression::escape(kh::missedAlarmBody("7:40 AM", kh::Clock::now())) + "$",
                       QString()).isEmpty(), kSettleMs);
        }
        engine.reset();
    }

    void raisedOutputIsToldInTheNotification_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("dawnbell") << "dawnbell";
        QTest::newRow("dawnchorus") << "dawnchorus";
    }
    // The player raised a muted or quiet output for the alarm: the
    // notification says so, keeping "Stop" and "Snooze".
    void raisedOutputIsToldInTheNotification()
    {
        QFETCH(QString, program);
        AlarmEngine engine(editionNamed(program));
        arm(engine, "7", "30", "AM");
        kh::Clock::setNow(local("2027-01-12T07:29:59"));
        engine.clockTimerTick();
        // Not while silent.
        emit engine.player()->engine().outputRaised();
        QSignalSpy sounded(&engine, &AlarmEngine::sounded);
        QVERIFY(tickUntilSounding(engine));
        const QString both = QStringLiteral("stop=Stop,snooze=Snooze");
        QTRY_VERIFY_WITH_TIMEOUT(sounded.count() > 0 && !newestOpen(program, "^Wake time 7:30 AM\\.", both).isEmpty(),
                                 kSettleMs);
        const QString before = newestOpen(program, "^Wake time 7:30 AM\\.", both);
        const int told = noted(program, "^Wake time", both).size();
        emit engine.player()->engine().outputRaised();
        emit engine.player()->engine().outputRaised();
        const QString raised = "^Wake time 7:30 AM\\. .* The sound was turned on for the alarm\\.$";
        QTRY_COMPARE_WITH_TIMEOUT(noted(program, raised, both).size(), 1, kSettleMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_standIn.record().contains("close\t" + before), kSettleMs);
        // Told once.
        QCOMPARE(noted(program, "^Wake time", both).size(), told + 1);
        engine.reset();
    }
};

QTEST_MAIN(TestAlarmEngine)
#include "tst_AlarmEngine.moc"
