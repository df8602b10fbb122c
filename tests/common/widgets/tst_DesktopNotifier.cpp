// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/widgets/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include "NotificationStandIn.h"

#include <QtTest>

using kh::DesktopNotifier;

// Runs on a private session bus (dbus-run-session) with the stand-in
// notification service of tests/e2e, and once with no bus at all.
class TestDesktopNotifier : public QObject
{
    Q_OBJECT


    NotificationStandIn m_standIn;

    // Tests skip on this because the suite runs both on a session bus and with no bus at all.
    static bool busUp() { return QDBusConnection::sessionBus().isConnected(); }
    // The lines m_standIn logged for the calls it received, tab-separated, with earlier tests'
    // lines kept. serverId and the expected-line checks parse these.
    QStringList record() const { return m_standIn.record(); }


    // The server's id of our n-th notification, from its record.
    uint serverId(int n) const
    {
        // Takes the n-th line that starts with "notify" and returns its second tab field as a
        // uint. value(n) past the end gives an empty string, so the result is 0 until that line
        // exists. withdrawClosesIt waits on exactly that.
        return record().filter(QRegularExpression("^notify\t")).value(n).section('\t', 1, 1).toUInt();
    }

    // Has the service report action `key` for any server id, including one this notifier never
    // sent.
    static void invoke(uint serverId, const QString &key) { NotificationStandIn::invokeAction(serverId, key); }

private slots:
    // m_standIn is started by each test that needs it and stopped once, after the last test.
    void cleanupTestCase() { m_standIn.stop(); }

    // With no bus, notify and notifyMissed both return 0 as the id, and withdraw(0) is taken
    // without complaint. The 500 ms bound shows that none of the three calls blocks waiting for a
    // bus.
    void noBusNothingWaits()
    {
        if (busUp())
            QSKIP("runs where no session bus exists");
        DesktopNotifier notifier;
        QElapsedTimer t;
        t.start();
        QCOMPARE(notifier.notify("wakesong", "Alarm", "7:30:00 AM", DesktopNotifier::stopAction(), true),
                 0);
        notifier.withdraw(0);
        QCOMPARE(notifier.notifyMissed("wakesong", "7:30:00 AM", QDateTime::currentDateTime()), 0);
        QVERIFY(t.elapsed() < 500);
    }

    // Slots run in declaration order, and this one comes before any m_standIn.start(), so the
    // service is still absent. notify must still hand out a positive id at once. The failure
    // arrives later through failed, carrying that same id, after which the notification is no
    // longer open.
    void noServiceFailsWithoutWaiting()
    {
        if (!busUp())
            QSKIP("needs a session bus");
        QVERIFY(!NotificationStandIn::serviceUp());
        DesktopNotifier notifier;
        QSignalSpy failed(&notifier, &DesktopNotifier::failed);
        QElapsedTimer t;
        t.start();
        const int id = notifier.notify("wakesong", "Alarm", "7:30:00 AM", DesktopNotifier::stopAction(), true);
        notifier.withdraw(id);
        QVERIFY(t.elapsed() < 500);
        QVERIFY(id > 0);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 5000);
        QCOMPARE(failed.at(0).at(0).toInt(), id);
        QVERIFY(!notifier.isOpen(id));
    }

    // shown must carry the id notify returned. The expected record line lists the app name, the
    // summary, the body, and the action as key=Label, ending in 0. Its server id is read from the
    // same record, so only the other fields are compared against what notify was given.
    void notifiesWithStopAction()
    {
        if (!busUp())
            QSKIP("needs a session bus");
        QVERIFY(m_standIn.start());
        DesktopNotifier notifier;
        QSignalSpy shown(&notifier, &DesktopNotifier::shown);
        const int id = notifier.notify("wakesong", "Alarm", "Wake time 7:30:00 AM",
                                       DesktopNotifier::stopAction(), true);
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), id);
        QVERIFY(notifier.isOpen(id));
        QCOMPARE(record().last(),
                 QStringLiteral("notify\t%1\twakesong\tAlarm\tWake time 7:30:00 AM\tstop=Stop\t0")
                     .arg(serverId(record().filter(QRegularExpression("^notify")).size() - 1)));
    }

    void actionReachesOnlyItsNotification()
    {
        if (!busUp())
            QSKIP("needs a session bus");
        QVERIFY(m_standIn.start());
        DesktopNotifier notifier;
        QSignalSpy shown(&notifier, &DesktopNotifier::shown);
        QSignalSpy invoked(&notifier, &DesktopNotifier::actionInvoked);
        QSignalSpy closed(&notifier, &DesktopNotifier::closed);
        // Counting earlier notify lines gives the index of this test's own line, because the
        // record keeps every earlier test's lines.
        const int before = record().filter(QRegularExpression("^notify")).size();
        const int id = notifier.notify("dawnchorus", "Alarm", "7:30 AM", DesktopNotifier::stopAction(), true);
        QTRY_COMPARE(shown.size(), 1);
        const uint ours = serverId(before);

        // An action for an id 1000 above ours belongs to no notification of this notifier. invoked
        // must therefore fire only once, for our id and key "stop". After the action the notifier
        // reports closed, and isOpen turns false.
        invoke(ours + 1000, QStringLiteral("stop")); // another program's
        invoke(ours, QStringLiteral("stop"));
        QTRY_COMPARE(invoked.size(), 1);
        QCOMPARE(invoked.at(0).at(0).toInt(), id);
        QCOMPARE(invoked.at(0).at(1).toString(), QStringLiteral("stop"));
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(!notifier.isOpen(id));
    }

    // The server's signals and its answers come through different queues: a
    // choice made before the answer to Notify was taken in is kept for it,
    // and other programs' signals of that moment stay ignored.
    void actionChosenBeforeTheAnswerArrives()
    {
        if (!busUp())
            QSKIP("needs a session bus");
        QVERIFY(m_standIn.start());
        DesktopNotifier notifier;
        QSignalSpy shown(&notifier, &DesktopNotifier::shown);
        QSignalSpy invoked(&notifier, &DesktopNotifier::actionInvoked);
        QSignalSpy closed(&notifier, &DesktopNotifier::closed);
        const int before = record().filter(QRegularExpression("^notify")).size();
        // Uses alarmActions rather than stopAction, so "snooze" is a key this notification
        // carries.
        const int id = notifier.notify("wakesong", "Alarm", "7:30:00 AM", DesktopNotifier::alarmActions(), true);
        // The service has it; this thread has not taken its answer in yet.
        QElapsedTimer waited;
        waited.start();
        // Polls the record with sleeps instead of running the event loop. The service logs the
        // notify call while this thread has not yet taken in the reply, so shown is still 0. The
        // wait is bounded at 5 s.
        while (record().filter(QRegularExpression("^notify")).size() == before && waited.elapsed() < 5000)
            QThread::msleep(10);
        const uint ours = serverId(before);
        QVERIFY(ours > 0);
        QCOMPARE(shown.size(), 0);
        // As the service's signals are delivered: the user chose Snooze at once.
        QVERIFY(QMetaObject::invokeMethod(&notifier, "onActionInvoked", Q_ARG(uint, ours + 1000),
                                          Q_ARG(QString, QStringLiteral("stop"))));
        QVERIFY(QMetaObject::invokeMethod(&notifier, "onActionInvoked", Q_ARG(uint, ours),
                                          Q_ARG(QString, QStringLiteral("snooze"))));
        QVERIFY(QMetaObject::invokeMethod(&notifier, "onClosed", Q_ARG(uint, ours), Q_ARG(uint, 2)));
        // Nothing is emitted while the server id is unknown. Once the reply is taken in, shown
        // fires first, then invoked once with "snooze", then closed once. The foreign "stop" stays
        // dropped.
        QCOMPARE(invoked.size(), 0);
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(invoked.size(), 1);
        QCOMPARE(invoked.at(0).at(0).toInt(), id);
        QCOMPARE(invoked.at(0).at(1).toString(), QStringLiteral("snooze"));
        QCOMPARE(closed.size(), 1);
        QVERIFY(!notifier.isOpen(id));
    }

    // A server may act on a notification before its reply with the id has
    // reached us (and a busy program may take the reply after the server's
    // signals): the answer still reaches the notification, once.
    void answerBeforeTheReplyStillCounts()
    {
        if (!busUp())
            QSKIP("needs a session bus");
        QVERIFY(m_standIn.start());
        // A blocking D-Bus call to the service's own interface with "stop". Because call() waits
        // for its reply, the setting is in place before notify runs.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.kestrelholm.NotificationStandIn"), QStringLiteral("AnswerNextAtOnce"));
        call << QStringLiteral("stop");
        QDBusConnection::sessionBus().call(call);

        DesktopNotifier notifier;
        QSignalSpy invoked(&notifier, &DesktopNotifier::actionInvoked);
        QSignalSpy closed(&notifier, &DesktopNotifier::closed);
        const int id = notifier.notify("wakesong", "Alarm", "7:30:00 AM", DesktopNotifier::stopAction(), true);
        QTRY_COMPARE(invoked.size(), 1);
        QCOMPARE(invoked.at(0).at(0).toInt(), id);
        QCOMPARE(invoked.at(0).at(1).toString(), QStringLiteral("stop"));
        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(closed.at(0).at(0).toInt(), id);
        QVERIFY(!notifier.isOpen(id));

        // Told once only, and a later notification is not answered by it.
        const int next = notifier.notify("wakesong", "Alarm", "7:31:00 AM", DesktopNotifier::stopAction(), true);
        QSignalSpy shown(&notifier, &DesktopNotifier::shown);
        QTRY_COMPARE(shown.size(), 1);
        QTest::qWait(100);
        QCOMPARE(invoked.size(), 1);
        QVERIFY(notifier.isOpen(next));
    }

    // Withdraws either after shown, or before the reply carrying the server id has been read.
    void withdrawClosesIt_data()
    {
        QTest::addColumn<bool>("waitForShown");
        QTest::newRow("shown") << true;
        QTest::newRow("still on its way") << false;
    }
    void withdrawClosesIt()
    {
        QFETCH(bool, waitForShown);
        if (!busUp())
            QSKIP("needs a session bus");
        QVERIFY(m_standIn.start());
        DesktopNotifier notifier;
        QSignalSpy shown(&notifier, &DesktopNotifier::shown);
        const int before = record().filter(QRegularExpression("^notify")).size();
        const int id = notifier.notify("dawnbell", "Alarm", "7:30 AM", DesktopNotifier::stopAction(), true);
        if (waitForShown)
            QTRY_COMPARE(shown.size(), 1);
        notifier.withdraw(id);
        // isOpen must be false right after withdraw only in the shown row.
        QVERIFY(!waitForShown || !notifier.isOpen(id));
        // Waits until the service has logged the notify line, so the server id is known. Then a
        // close line for that id must appear, even in the row that withdrew before the reply.
        QTRY_VERIFY(serverId(before) != 0);
        const QString closing = QStringLiteral("close\t%1").arg(serverId(before));
        QTRY_VERIFY(record().contains(closing));
        QVERIFY(!notifier.isOpen(id));
    }

    // Fields 2 to 4 of the record line are the app name, the summary and the body. The body must
    // hold both the alarm time and the missed time, the latter formatted as 7:45:03 AM.
    void missedAlarmText()
    {
        if (!busUp())
            QSKIP("needs a session bus");
        QVERIFY(m_standIn.start());
        DesktopNotifier notifier;
        QSignalSpy shown(&notifier, &DesktopNotifier::shown);
        notifier.notifyMissed("wakesong", "7:30:00 AM",
                              QDateTime(QDate(2027, 1, 12), QTime(7, 45, 3)));
        QTRY_COMPARE(shown.size(), 1);
        const QStringList fields = record().last().split('\t');
        QCOMPARE(fields.value(2), QStringLiteral("wakesong"));
        QCOMPARE(fields.value(3), QStringLiteral("Missed alarm"));
        QVERIFY2(fields.value(4).contains("7:30:00 AM") && fields.value(4).contains("7:45:03 AM"),
                 qPrintable(fields.value(4)));
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifier)
#include "tst_DesktopNotifier.moc"
